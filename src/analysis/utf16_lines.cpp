#include "utf16_lines.h"

#include <QString>

namespace {
constexpr qsizetype kMaxLineLength = 1 << 20;
constexpr qint64 kReadBlockSize = 1 << 16;
constexpr char16_t kByteOrderMark = 0xFEFF;

class LineSplitter {
public:
    explicit LineSplitter(const std::function<bool(QStringView)>& onLine) : m_onLine(onLine) {}

    // False once the reader asked to stop.
    bool addByte(uint8_t byte)
    {
        if (!m_haveLowByte) {
            m_lowByte = byte;
            m_haveLowByte = true;
            return true;
        }
        m_haveLowByte = false;
        const char16_t unit = char16_t(m_lowByte | (byte << 8));
        if (unit == u'\n')
            return finishLine();
        if (m_line.size() < kMaxLineLength)
            m_line.append(QChar(unit));
        else
            m_overlong = true;
        return true;
    }

    bool finishLine()
    {
        QStringView line(m_line);
        if (line.startsWith(QChar(kByteOrderMark)))
            line = line.sliced(1);
        const bool more = m_overlong || m_onLine(line);
        m_line.clear();
        m_overlong = false;
        return more;
    }

    bool lineStarted() const { return !m_line.isEmpty() || m_overlong; }

private:
    const std::function<bool(QStringView)>& m_onLine;
    QString m_line;
    bool m_overlong = false;
    uint8_t m_lowByte = 0;
    bool m_haveLowByte = false;
};
} // namespace

void readUtf16Lines(QIODevice& device, const std::function<bool(QStringView)>& onLine)
{
    LineSplitter lines(onLine);
    for (;;) {
        const QByteArray block = device.read(kReadBlockSize);
        if (block.isEmpty())
            break;
        for (char byte : block)
            if (!lines.addByte(uint8_t(byte)))
                return;
    }
    if (lines.lineStarted())
        lines.finishLine(); // a last line without a line feed
}
