#pragma once
// A loaded ABIF file: the whole image from the "ABIF" signature on and its
// directory with the numeric fields converted to native order.

#include <QString>
#include <array>
#include <memory>
#include <utility>
#include <cstdint>
#include <vector>

class CInputFile;

// Leaves new elements uninitialised: a file image is overwritten by the read
// at once, and zeroing a few hundred kilobytes per file shows in batch runs.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) { ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...); }
};

using ByteImage = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

// ABIF element types this program understands.
enum AbiElementType : uint16_t {
    abiByte = 1,
    abiChar = 2,
    abiWord = 3,
    abiShort = 4,
    abiLong = 5,
    abiFloat = 7,
    abiBool = 13,
    abiPString = 18,
};

struct AbiEntry {
    std::array<char, 4> tag{};       // file order
    int32_t number = 0;
    uint16_t elementType = 0;
    uint16_t elementSize = 0;
    int32_t elementCount = 0;
    int32_t dataSize = 0;
    std::array<uint8_t, 4> offset{}; // file order; the data itself when inline
    uint32_t entryOffset = 0;        // where the 28 bytes sit in the image

    bool isInline() const { return uint32_t(dataSize) <= 4; }
    uint32_t dataOffset() const;
    bool hasTag(const char* name) const;
};

class CAbiRead {
public:
    static constexpr int32_t entrySize = 28;

    int64_t imageLength = 0;
    int32_t entryCount = 0;
    int32_t cursor = 0;
    int32_t dataBase = 9;
    std::vector<AbiEntry> entries;
    ByteImage image;

    void clear();
    bool empty() const { return entryCount == 0; }

    // Reads and validates the file; raises CInvalidFileException and leaves
    // nothing loaded on failure.
    void load(CInputFile& file);
    // The same checks over an image already in memory; fileName names the
    // file in messages.
    void loadImage(ByteImage bytes, const QString& fileName);

    int32_t find(const char* tag, int32_t number);
    std::vector<int32_t> values(int32_t index, int32_t count) const;
    int32_t value(int32_t index) const;
    float floatValue(int32_t index) const;
    int32_t bytes(int32_t index, uint8_t* buffer, int32_t size) const;
    int32_t text(int32_t index, char* buffer, int32_t size) const;
    QString wideText(int32_t index) const;
    const uint8_t* dataPointer(int32_t index) const;
    // Bytes of the entry's data that really exist from dataPointer on.
    uint32_t dataAvailable(int32_t index) const;

private:
    bool valid(int32_t index) const { return index >= 0 && index < entryCount; }
};
