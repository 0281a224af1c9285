#include "support/shared_traces.h"

#include "formats/base_calls.h"
#include "formats/traces.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

QString sharedTracesDir()
{
    QDir dir(QStringLiteral(TRACORA_SHARED_TRACES));
    return dir.exists() ? dir.absolutePath() : QString();
}

QStringList sharedTraceFiles()
{
    QString dir = sharedTracesDir();
    if (dir.isEmpty())
        return {};
    QStringList out;
    for (const QString& name : QDir(dir).entryList(QDir::Files, QDir::Name))
        if (!name.endsWith(QLatin1String(".json")) && !name.endsWith(QLatin1String(".md")))
            out << name;
    return out;
}

QString sharedTracePath(const QString& name)
{
    return sharedTracesDir() + QLatin1Char('/') + name;
}

QString copySharedTrace(const QString& name, const QString& target)
{
    QFile::copy(sharedTracePath(name), target);
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

QJsonObject expectedFor(const QString& name)
{
    QFile f(sharedTracePath(name) + QStringLiteral(".json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

void expectCallsMatch(const CBaseCalls& calls, const QJsonObject& expected, const QString& what)
{
    SCOPED_TRACE(what.toStdString());
    QByteArray bases(reinterpret_cast<const char*>(calls.bases.data()), calls.size());
    EXPECT_EQ(bases.toStdString(), expected.value(QLatin1String("bases")).toString().toStdString());
    QJsonArray positions = expected.value(QLatin1String("positions")).toArray();
    QJsonArray quality = expected.value(QLatin1String("quality")).toArray();
    ASSERT_EQ(calls.positions.size(), size_t(positions.size()));
    ASSERT_EQ(calls.quality.size(), size_t(quality.size()));
    for (int i = 0; i < positions.size(); ++i) {
        EXPECT_EQ(calls.positions[size_t(i)], positions[i].toInt()) << "position " << i;
        EXPECT_EQ(int(calls.quality[size_t(i)]), quality[i].toInt()) << "quality " << i;
        if (::testing::Test::HasFailure())
            return;
    }
}

void expectChannelMatches(const TraceChannel& channel, const QJsonObject& summary, const QString& what)
{
    SCOPED_TRACE(what.toStdString());
    const auto& s = channel.samples;
    int64_t sum = 0;
    uint64_t weighted = 0;
    int32_t largest = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += s[i];
        weighted += uint64_t(i) * uint64_t(int64_t(s[i]));
        largest = std::max(largest, s[i]);
    }
    EXPECT_EQ(QString(QChar(channel.base)), summary.value(QLatin1String("base")).toString());
    EXPECT_EQ(int64_t(s.size()), summary.value(QLatin1String("count")).toInteger());
    EXPECT_EQ(sum, summary.value(QLatin1String("sum")).toInteger());
    // wsum may pass 2^53, where JSON numbers are doubles: compare as doubles.
    EXPECT_EQ(double(weighted), summary.value(QLatin1String("wsum")).toDouble());
    EXPECT_EQ(largest, summary.value(QLatin1String("max")).toInt());
    QJsonArray first = summary.value(QLatin1String("first")).toArray();
    QJsonArray last = summary.value(QLatin1String("last")).toArray();
    for (int i = 0; i < first.size() && size_t(i) < s.size(); ++i)
        EXPECT_EQ(s[size_t(i)], first[i].toInt()) << "first " << i;
    for (int i = 0; i < last.size() && size_t(i) < s.size(); ++i)
        EXPECT_EQ(s[s.size() - size_t(last.size()) + size_t(i)], last[i].toInt()) << "last " << i;
}

void expectTracesMatch(const CTraces& traces, const QJsonValue& expected, const QString& what)
{
    QJsonArray list = expected.toArray();
    ASSERT_EQ(traces.channelCount, list.size()) << what.toStdString();
    for (int c = 0; c < list.size(); ++c)
        expectChannelMatches(traces.channels[size_t(c)], list[c].toObject(),
                             what + QStringLiteral(" channel %1").arg(c));
}

void expectTracesByLetter(const CTraces& traces, const QJsonValue& expected, const QString& what)
{
    QJsonArray list = expected.toArray();
    ASSERT_EQ(traces.channelCount, list.size()) << what.toStdString();
    for (const QJsonValue& v : list) {
        QJsonObject summary = v.toObject();
        QString letter = summary.value(QLatin1String("base")).toString();
        int slot = -1;
        for (int c = 0; c < traces.channelCount; ++c)
            if (QString(QChar(traces.channels[size_t(c)].base)) == letter)
                slot = c;
        ASSERT_GE(slot, 0) << what.toStdString() << ": no channel " << letter.toStdString();
        expectChannelMatches(traces.channels[size_t(slot)], summary, what + QLatin1Char(' ') + letter);
    }
}
