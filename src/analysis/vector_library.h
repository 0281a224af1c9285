#pragma once
// The user's library of vector and adapter sequences, each with the end of
// the read at which it is expected. One library serves the whole program:
// loaded at start-up, changed by the vector dialogs, saved at exit.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Where in the read a library sequence is looked for.
enum VectorLocation : int32_t {
    kVectorAt5Prime = 0,
    kVectorAt5PrimeAnchored = 1, // must end close to the read start
    kVectorAt3Prime = 2,
    kVectorAtEitherEnd = 3,      // 5' or 3', in either orientation
};
constexpr int32_t kVectorLocationCount = 4;

struct VectorEntry {
    int32_t id = -1;              // stored in documents as leftVector/rightVector
    QString description;
    QByteArray sequence;          // UTF-8 of what the user typed; any letters
    bool enabled = true;          // trimming uses enabled entries only
    bool hidden = false;          // kept and saved, but never listed, searched or found
    int32_t location = kVectorAt5Prime;

    bool isSearchable() const { return enabled && !hidden && !sequence.isEmpty(); }
    bool isLookedForAt5Prime() const
    {
        return location == kVectorAt5Prime || location == kVectorAt5PrimeAnchored || location == kVectorAtEitherEnd;
    }
    bool isLookedForAt3Prime() const { return location == kVectorAt3Prime || location == kVectorAtEitherEnd; }
    bool operator==(const VectorEntry&) const = default;
};

class CVectorSeqs {
public:
    CVectorSeqs() = default;
    explicit CVectorSeqs(std::vector<VectorEntry> entries) : m_entries(std::move(entries)) {}
    virtual ~CVectorSeqs() = default;
    CVectorSeqs(const CVectorSeqs&) = default;
    CVectorSeqs& operator=(const CVectorSeqs&) = default;

    // Every entry, hidden ones included, in file and addition order.
    const std::vector<VectorEntry>& entries() const { return m_entries; }
    // The first entry that is not hidden with that id, or nullptr.
    const VectorEntry* findById(int32_t id) const;
    // Entries that are not hidden: what the user sees and "Trim Vector
    // Sequences" needs at least one of.
    int32_t count() const;
    // Positions in entries() of the entries that are not hidden, in order.
    std::vector<size_t> visibleIndices() const;

    // An entry without an id gets a new one. Returns its position.
    size_t add(VectorEntry entry);
    // Replaces the entry at a position of entries(); false when there is none.
    bool replace(size_t index, VectorEntry entry);
    bool remove(size_t index);
    // The dialog toggles this on its own.
    bool setEnabled(size_t index, bool enabled);

private:
    std::vector<VectorEntry> m_entries;
};

// CRC-32 (polynomial 0xEDB88320, start 0xFFFFFFFF) without the final
// inversion, over the UTF-16LE bytes of the text.
uint32_t descriptionChecksum(const QString& description);
// An identifier made of the description's checksum and a millisecond tick,
// kept positive.
int32_t vectorIdentifier(const QString& description, uint32_t tickMs);
// The same with the current tick.
int32_t newVectorIdentifier(const QString& description);

// The program's one library.
CVectorSeqs& applicationVectorSeqs();
