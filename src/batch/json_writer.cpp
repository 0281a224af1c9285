/*
 * Builds JSON text into a byte array as the calls arrive. Each begin call pushes a "nothing
 * written yet" flag for its container, and each end call pops the innermost one, so begins and
 * ends must pair up. separate(), called before every key, value and container, writes the comma
 * that goes between items. After a key it writes nothing, so the next value follows the colon
 * directly.
 */
#include "json_writer.h"

#include <charconv>
#include <cmath>

void JsonWriter::separate()
{
    // The comma for this item was already handled when its key was written.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // At the top level, with no container open, no comma is written.
    if (!m_first.empty()) {
        if (!m_first.back())
            m_out += ',';
        m_first.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject()
{
    separate();
    m_out += '{';
    m_first.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject()
{
    m_out += '}';
    m_first.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray()
{
    separate();
    m_out += '[';
    m_first.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray()
{
    m_out += ']';
    m_first.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(const char* name)
{
    separate();
    m_out += '"';
    m_out += name;
    m_out += "\":";
    m_afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::value(int64_t v)
{
    separate();
    m_out += QByteArray::number(qlonglong(v));
    return *this;
}

JsonWriter& JsonWriter::value(uint64_t v)
{
    separate();
    m_out += QByteArray::number(qulonglong(v));
    return *this;
}

JsonWriter& JsonWriter::value(float v)
{
    // NaN and the infinities have no JSON form and are written as null.
    if (!std::isfinite(v))
        return null();
    separate();
    char buffer[32];
    // to_chars with no format gives the shortest text that reads back to the same float, for
    // example "0.1" for 0.1f; 32 characters is enough for any float.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    m_out.append(buffer, result.ptr - buffer);
    return *this;
}

JsonWriter& JsonWriter::value(bool v)
{
    separate();
    m_out += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null()
{
    separate();
    m_out += "null";
    return *this;
}

JsonWriter& JsonWriter::value(const QString& text)
{
    separate();
    m_out += '"';
    for (unsigned char c : text.toUtf8()) {
        switch (c) {
        case '"':
            m_out += "\\\"";
            break;
        case '\\':
            m_out += "\\\\";
            break;
        case '\n':
            m_out += "\\n";
            break;
        case '\r':
            m_out += "\\r";
            break;
        case '\t':
            m_out += "\\t";
            break;
        default:
            if (c < 0x20)
                m_out += QByteArray("\\u00") + QByteArray::number(c, 16).rightJustified(2, '0');
            else
                m_out += char(c);
        }
    }
    m_out += '"';
    return *this;
}

JsonWriter& JsonWriter::valueBytes(const QByteArray& latin1)
{
    // Each byte is taken as one Latin-1 character, then written as UTF-8 by value(QString).
    return value(QString::fromLatin1(latin1));
}
