/*
 * Implements --render and the helpers that --print shares. runRender parses the options and loads
 * the trace the way drawing commands do. It then builds the view state a new window of the
 * requested size would have, lays the options over it, and paints it once into a PNG image or a
 * single-page PDF chosen by the output's extension. Usage errors return 2, and load or write
 * failures return 1, each with a message on standard error. makeRenderApplication picks the
 * offscreen platform when no display is set.
 */
#include "render_command.h"

#include "app_session.h"

#include "analysis/translation.h"
#include "document/new_window.h"
#include "document/trace_file.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "platform/exception.h"
#include "platform/ui_services.h"
#include "platform/settings.h"
#include "view/view_painter.h"
#include "view/view_status.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <optional>

const char* const renderUsage =
    "  --render OUT FILE [OPTION]...\n"
    "                   draw the trace in FILE as a new window would show it\n"
    "                   and save the picture to OUT: PNG, or vector PDF when\n"
    "                   OUT ends in .pdf. Options:\n"
    "      --size WxH        picture size in pixels (default 1600x600)\n"
    "      --x-zoom N        pixels per sample x 2048 (2048: one pixel a\n"
    "                        sample); 0 fits the whole trace\n"
    "      --y-zoom N        curve height x 32 (32: the largest sample fills\n"
    "                        the curve area); 0 lets the tallest peak in\n"
    "                        view fill it\n"
    "      --first S         first sample shown (default 0)\n"
    "      --translation M   none, one-line, three-lines, frame1, frame2 or\n"
    "                        frame3\n"
    "      --original        show the base caller's original sequence row\n"
    "                   Zooms, translation and the rows shown default to the\n"
    "                   saved display settings.\n";

namespace {

// The largest width or height --size accepts, in pixels.
constexpr int maxSide = 16384;
// X zoom is pixels per sample times 2048, so this caps it at 256 pixels per sample.
constexpr int32_t maxXZoom = 2048 * 256;
// Y zoom is curve height times 32, so this caps the factor at 100000.
constexpr int32_t maxYZoom = 32 * 100000;

// An empty optional keeps the value a new window gets from the saved settings.
struct RenderOptions {
    QString output;
    QString input;
    int width = 1600;
    int height = 600;
    std::optional<int32_t> xZoom;
    std::optional<int32_t> yZoom;
    std::optional<int32_t> first;
    std::optional<TranslationMode> translation;
    bool original = false;
};

// usageError and failure differ only in the help line and the status, 2 against 1.
int usageError(const QString& what)
{
    std::fprintf(stderr, "tracora: %s\nTry 'tracora --help' for more information.\n", what.toUtf8().constData());
    return 2;
}

int failure(const QString& what)
{
    std::fprintf(stderr, "tracora: %s\n", what.toUtf8().constData());
    return 1;
}

// The number is read as 64 bits first, so a value beyond 32 bits fails the bounds instead of
// wrapping: "3000000000" with high INT32_MAX gives nullopt.
std::optional<int32_t> parseNumber(const QString& text, int32_t low, int32_t high)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return int32_t(value);
}

std::optional<TranslationMode> parseTranslation(const QString& text)
{
    // The names match exactly and in case; "None" is an invalid value.
    static const std::pair<const char*, TranslationMode> names[] = {
        {"none", TranslationMode::None},       {"one-line", TranslationMode::OneLine},
        {"three-lines", TranslationMode::ThreeLines}, {"frame1", TranslationMode::Frame1},
        {"frame2", TranslationMode::Frame2},   {"frame3", TranslationMode::Frame3},
    };
    for (const auto& [name, mode] : names)
        if (text == QLatin1String(name))
            return mode;
    return std::nullopt;
}

// Reads the options; on a usage error returns its message in `error`.
std::optional<RenderOptions> parseOptions(const QStringList& args, QString& error)
{
    RenderOptions options;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString name = args[i];
        // After "--" every word is positional, even "--size".
        if (name == QLatin1String("--")) {
            positional += args.mid(i + 1); // file names that begin with "-"
            break;
        }
        QString value;
        // Every "--" word except --original takes a value. Words without "--", including
        // single-dash ones, are positional.
        const bool takesValue = name != QLatin1String("--original") && name.startsWith(QLatin1String("--"));
        if (takesValue) {
            const qsizetype equals = name.indexOf(QLatin1Char('='));
            // "--size=800x600" splits at the first '='. Without '=', the next word is taken even
            // if it begins with "--", so "--first --size" makes "--size" the value of --first.
            if (equals > 0) {
                value = name.mid(equals + 1);
                name.truncate(equals);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                error = QStringLiteral("%1 needs a value").arg(name);
                return std::nullopt;
            }
        }
        auto bad = [&] {
            error = QStringLiteral("invalid value '%1' for %2").arg(value, name);
            return std::nullopt;
        };
        if (name == QLatin1String("--original")) {
            options.original = true;
        } else if (name == QLatin1String("--size")) {
            // "800x600" splits into two parts; "800X600" or "800x600x2" fails, since the split is
            // on lower-case x only and needs exactly two parts.
            const QStringList parts = value.split(QLatin1Char('x'));
            const auto w = parts.size() == 2 ? parseNumber(parts[0], 1, maxSide) : std::nullopt;
            const auto h = parts.size() == 2 ? parseNumber(parts[1], 1, maxSide) : std::nullopt;
            if (!w || !h)
                return bad();
            options.width = *w;
            options.height = *h;
        } else if (name == QLatin1String("--x-zoom")) {
            // The test is whether the optional is set, not its value, so a zoom of 0 is accepted.
            if (!(options.xZoom = parseNumber(value, 0, maxXZoom)))
                return bad();
        } else if (name == QLatin1String("--y-zoom")) {
            if (!(options.yZoom = parseNumber(value, 0, maxYZoom)))
                return bad();
        } else if (name == QLatin1String("--first")) {
            if (!(options.first = parseNumber(value, 0, INT32_MAX)))
                return bad();
        } else if (name == QLatin1String("--translation")) {
            if (!(options.translation = parseTranslation(value)))
                return bad();
        } else if (takesValue) {
            error = QStringLiteral("unknown option %1").arg(name);
            return std::nullopt;
        } else {
            positional.push_back(name);
        }
    }
    // Exactly two positional words: the output first, then the trace.
    if (positional.size() != 2) {
        error = QStringLiteral("--render needs an output picture and one trace file");
        return std::nullopt;
    }
    options.output = positional[0];
    options.input = positional[1];
    return options;
}

// The state of a new window on the document, with the options on top.
ViewState viewStateFor(CTraceFile& document, const RenderOptions& options)
{
    const TraceRecord& doc = document.record();
    ViewState state = newWindowViewState(document, options.width, options.height);
    // An empty trace keeps the new window's state, and every option is ignored.
    if (doc.isEmpty())
        return state;
    if (options.translation)
        state.translationMode = *options.translation;
    // --original turns the row on only when the record has an original sequence.
    if (options.original)
        state.showOriginal = !doc.original.empty();
    if (options.xZoom) {
        // Zoom 0 fits the width: the zoom is computed for the whole trace instead of taken from
        // the option.
        state.fitWidth = *options.xZoom == 0;
        state.xZoom = state.fitWidth ? wholeTraceXZoom(doc, state) : *options.xZoom;
    }
    // Clamped to the displayed point count after the options above have set the state; --first
    // 50000 on 12000 points scrolls to 12000.
    if (options.first)
        state.scrollPos = std::min(*options.first, displayedTraces(doc, state).pointCount);
    if (options.yZoom) {
        // 0 means automatic; any other value is a fixed zoom.
        state.autoYZoom = *options.yZoom == 0;
        if (!state.autoYZoom)
            state.yZoom = *options.yZoom;
    }
    // Runs last, after the zoom and scroll options are in place.
    applyAutoYZoom(doc, state);
    return state;
}

bool writePng(const QString& path, const TraceRecord& doc, const ViewState& state, const DisplayLook& look)
{
    // The image is null when it cannot be allocated; at 16384x16384 in 32-bit pixels it needs 1
    // GiB.
    QImage image(state.clientWidth, state.clientHeight, QImage::Format_RGB32);
    if (image.isNull())
        return false;
    {
        // The painter is scoped so it finishes before the image is saved.
        QPainter painter(&image);
        paintView(painter, image.rect(), doc, state, look);
    }
    return image.save(path, "PNG");
}

// One page exactly the picture's size, one device pixel a picture pixel.
bool writePdf(const QString& path, const TraceRecord& doc, const ViewState& state, const DisplayLook& look)
{
    // At 96 dpi one pixel is 0.75 point: a 1600x600 picture gives a 1200x450 point page.
    constexpr int dpi = 96;
    QPdfWriter writer(path);
    writer.setResolution(dpi);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const QSizeF points(state.clientWidth * 72.0 / dpi, state.clientHeight * 72.0 / dpi);
    // ExactMatch keeps the computed size instead of letting it snap to a standard page size.
    writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setTitle(QFileInfo(path).completeBaseName());
    writer.setCreator(QStringLiteral("Tracora"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    paintViewDirect(painter, QRect(0, 0, state.clientWidth, state.clientHeight), doc, state, look);
    return painter.end();
}

} // namespace

void loadTraceForDrawing(const QString& path, TraceRecord& doc)
{
    LoadOptions load;
    // The name handling comes from the saved settings, as when a file opens in a window.
    load.ignoreName = settings::ignoreName;
    // The reader's notice (raw data shown for want of processed data) is
    // the user's to see here too, as when the file opens in a window.
    const LoadedTrace loaded = loadTrace(path, doc, load);
    // The notice is shown as information, and the load still goes on.
    if (!loaded.notice.isEmpty())
        uiServices().messageBox(loaded.notice, MessageIcon::information);
    // Set after the load, so the saved genetic code replaces whatever the load left in the record.
    doc.geneticCode = settings::geneticCode;
}

ViewState newWindowViewState(CTraceFile& document, int width, int height)
{
    const TraceRecord& doc = document.record();
    ViewState state = initialViewState(doc, width, height);
    if (doc.isEmpty())
        return state;
    // A nonzero frame from 1 to 3 maps onto Frame1 and the modes after it: frame 3 gives Frame1 +
    // 2.
    if (const int32_t frame = prepareForNewWindow(document))
        state.translationMode = TranslationMode(int32_t(TranslationMode::Frame1) + frame - 1);
    return state;
}

std::unique_ptr<QCoreApplication> makeRenderApplication(int& argc, char** argv)
{
    // Only when none of the three variables is set; a platform the user chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc goes by reference because Qt keeps referring to it while the application lives.
    return std::make_unique<QGuiApplication>(argc, argv);
}

int runRender(const QStringList& args)
{
    QString error;
    const std::optional<RenderOptions> options = parseOptions(args, error);
    if (!options)
        return usageError(error);

    // The session lives until runRender returns.
    const AppSession session(SessionKind::readOnly);
    CTraceFile document;
    TraceRecord& doc = document.mutableRecord();
    try {
        loadTraceForDrawing(options->input, doc);
    } catch (const CException& e) {
        return failure(e.message()); // the message names the file
    }

    const ViewState state = viewStateFor(document, *options);
    const DisplayLook look = displayLookFromSettings();
    // Only ".pdf" in any case chooses PDF; every other name, whatever its extension, gets PNG.
    const bool pdf = options->output.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    const bool written = pdf ? writePdf(options->output, doc, state, look) : writePng(options->output, doc, state, look);
    if (!written)
        return failure(QStringLiteral("cannot write %1").arg(options->output));
    return 0;
}
