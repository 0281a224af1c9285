#pragma once
// The list of settings in their stored order, walked by one visitor per
// task (defaults, load, save), so that names, defaults and checks are
// written down once.

#include "settings.h"

#include <QString>
#include <array>
#include <cstdint>

// How a number is kept in range when it is read.
struct NumberCheck {
    enum Kind {
        none,
        atLeast,        // below a becomes a
        belowBecomes,   // below a becomes b
        clamp,          // limited to a … b
        unsignedAtMost, // above a, compared as unsigned (so also negative), becomes a
        index,          // outside 0 … a − 1 becomes 0
        bits,           // only the bits of mask a are kept
    };
    Kind kind = none;
    int32_t a = 0;
    int32_t b = 0;

    int32_t apply(int32_t value) const;
    // Whether the check needs facts that only the load has.
    bool dependsOnEnvironment() const { return kind == index; }
};

inline NumberCheck checkAtLeast(int32_t minimum) { return {NumberCheck::atLeast, minimum, 0}; }
inline NumberCheck checkBelowBecomes(int32_t limit, int32_t replacement)
{
    return {NumberCheck::belowBecomes, limit, replacement};
}
inline NumberCheck checkClamp(int32_t low, int32_t high) { return {NumberCheck::clamp, low, high}; }
inline NumberCheck checkUnsignedAtMost(int32_t maximum) { return {NumberCheck::unsignedAtMost, maximum, 0}; }
inline NumberCheck checkIndex(int32_t count) { return {NumberCheck::index, count, 0}; }
inline NumberCheck checkBits(int32_t mask) { return {NumberCheck::bits, mask, 0}; }

using ExportExtensions = std::array<QString, sequenceFormatCount>;

// The values that do not fit a plain row know their own names and defaults:
// their reading depends on whether older versions' values are migrated.
class SettingsVisitor {
public:
    virtual ~SettingsVisitor() = default;
    virtual void boolean(const QString& name, bool& value, bool defaultValue) = 0;
    virtual void number(const QString& name, int32_t& value, int32_t defaultValue, NumberCheck check) = 0;
    // A text whose default is empty.
    virtual void text(const QString& name, QString& value) = 0;
    virtual void colours(TraceColors& colors) = 0;
    virtual void translation(TranslationMode& mode, bool& autoFrame) = 0;
    virtual void extensions(ExportExtensions& extensions) = 0;
    virtual void setup(int32_t& setup3) = 0;
};

// Visits every setting in the order in which it is stored.
void visitSettings(SettingsVisitor& visitor, const SettingsEnvironment& environment);

// Stored names of the colours, in the order of traceColors.
QString colourName(int index);
QString exportExtensionName(int format);
// Built-in extension of each export format.
const ExportExtensions& builtInExportExtensions();

inline const QString translate2Name = QStringLiteral("Translate2");
inline const QString autoFrameName = QStringLiteral("Auto Frame");
inline const QString setup3Name = QStringLiteral("Setup3");
constexpr int32_t translate2Default = -1;
constexpr int32_t setup3Default = 1;
// "Translate2" and the old "Translate" give a mode only in 0 … 5.
constexpr int32_t translationModeCount = 6;
