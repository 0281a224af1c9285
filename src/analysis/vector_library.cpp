#include "vector_library.h"

#include <chrono>

const VectorEntry* CVectorSeqs::findById(int32_t id) const
{
    for (const VectorEntry& entry : m_entries)
        if (!entry.hidden && entry.id == id)
            return &entry;
    return nullptr;
}

int32_t CVectorSeqs::count() const
{
    int32_t visible = 0;
    for (const VectorEntry& entry : m_entries)
        visible += entry.hidden ? 0 : 1;
    return visible;
}

std::vector<size_t> CVectorSeqs::visibleIndices() const
{
    std::vector<size_t> indices;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i].hidden)
            indices.push_back(i);
    return indices;
}

size_t CVectorSeqs::add(VectorEntry entry)
{
    if (entry.id < 0)
        entry.id = newVectorIdentifier(entry.description);
    m_entries.push_back(std::move(entry));
    return m_entries.size() - 1;
}

bool CVectorSeqs::replace(size_t index, VectorEntry entry)
{
    if (index >= m_entries.size())
        return false;
    if (entry.id < 0)
        entry.id = newVectorIdentifier(entry.description);
    m_entries[index] = std::move(entry);
    return true;
}

bool CVectorSeqs::remove(size_t index)
{
    if (index >= m_entries.size())
        return false;
    m_entries.erase(m_entries.begin() + std::ptrdiff_t(index));
    return true;
}

bool CVectorSeqs::setEnabled(size_t index, bool enabled)
{
    if (index >= m_entries.size())
        return false;
    m_entries[index].enabled = enabled;
    return true;
}

uint32_t descriptionChecksum(const QString& description)
{
    uint32_t crc = 0xFFFFFFFFu;
    auto feed = [&crc](uint8_t byte) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    };
    for (QChar c : description) {
        feed(uint8_t(c.unicode() & 0xFF));
        feed(uint8_t(c.unicode() >> 8));
    }
    return crc;
}

int32_t vectorIdentifier(const QString& description, uint32_t tickMs)
{
    return int32_t((descriptionChecksum(description) ^ tickMs) & 0x7FFFFFFFu);
}

int32_t newVectorIdentifier(const QString& description)
{
    // Milliseconds since an arbitrary start, as a 32-bit tick that wraps.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return vectorIdentifier(description, uint32_t(uint64_t(ms)));
}

CVectorSeqs& applicationVectorSeqs()
{
    static CVectorSeqs library;
    return library;
}
