#pragma once
// A small streaming JSON writer: exact 64-bit integers, which QJsonValue
// cannot carry, and keys in the order they are written.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(const char* name);
    JsonWriter& value(int64_t v);
    JsonWriter& value(uint64_t v);
    JsonWriter& value(int32_t v) { return value(int64_t(v)); }
    JsonWriter& value(float v);
    JsonWriter& value(bool v);
    JsonWriter& value(const QString& text);
    JsonWriter& valueBytes(const QByteArray& latin1);
    JsonWriter& null();

    template <typename Container>
    JsonWriter& array(const Container& items)
    {
        beginArray();
        for (auto v : items)
            value(static_cast<int64_t>(v));
        return endArray();
    }

    const QByteArray& text() const { return m_out; }

private:
    void separate();
    QByteArray m_out;
    std::vector<bool> m_first; // per open container: nothing written yet
    bool m_afterKey = false;
};
