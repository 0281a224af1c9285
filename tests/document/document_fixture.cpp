#include "document_fixture.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <ostream>

TraceRecord madeUpRecord(int32_t n)
{
    static const char letters[] = "ACGTACGGTCAN";
    TraceRecord record;
    record.edited.resize(n);
    for (int32_t i = 0; i < n; ++i) {
        record.edited.bases[size_t(i)] = uint8_t(letters[i % 12]);
        record.edited.positions[size_t(i)] = 10 * i + 10;
        record.edited.quality[size_t(i)] = uint8_t(2 + (i * 7) % 50);
    }
    record.original = record.edited.copyRun(0, std::max(n - 3, 0));
    for (auto& base : record.original.bases)
        base = 'G';
    record.traces.channelCount = 4;
    record.traces.pointCount = n * 10 + 20;
    for (int c = 0; c < 4; ++c) {
        auto& channel = record.traces.channels[size_t(c)];
        channel.base = uint8_t("ACGT"[c]);
        channel.samples.resize(size_t(record.traces.pointCount));
        for (size_t x = 0; x < channel.samples.size(); ++x)
            channel.samples[x] = int32_t((x * (c + 3)) % 997);
    }
    record.traces.recomputeMax();
    record.abif.entries.resize(1);
    record.abif.entryCount = 1;
    record.hasQuality = true;
    return record;
}

RecordSnapshot::RecordSnapshot(const TraceRecord& record)
    : edited(record.edited),
      original(record.original),
      leftTrim(record.leftTrim),
      rightTrim(record.rightTrim),
      leftVector(record.leftVector),
      rightVector(record.rightVector),
      reversed(record.reversed),
      firstChannel(record.traces.channels[0].samples),
      firstBase(record.traces.channels[0].base)
{
}

bool RecordSnapshot::operator==(const RecordSnapshot& o) const
{
    auto sameCalls = [](const CBaseCalls& a, const CBaseCalls& b) {
        return a.bases == b.bases && a.positions == b.positions && a.quality == b.quality;
    };
    return sameCalls(edited, o.edited) && sameCalls(original, o.original) && leftTrim == o.leftTrim &&
           rightTrim == o.rightTrim && leftVector == o.leftVector && rightVector == o.rightVector &&
           reversed == o.reversed && firstChannel == o.firstChannel && firstBase == o.firstBase;
}

void PrintTo(const RecordSnapshot& s, std::ostream* out)
{
    *out << "{" << s.edited.size() << " bases \""
         << std::string(s.edited.bases.begin(), s.edited.bases.begin() + std::min<int32_t>(s.edited.size(), 40))
         << "\" trims " << s.leftTrim << "/" << s.rightTrim << " vectors " << s.leftVector << "/"
         << s.rightVector << (s.reversed ? " reversed" : "") << "}";
}

void RecordingView::OnUpdate(CView*, const CObject* hint)
{
    const auto* range = dynamic_cast<const CRange*>(hint);
    updates.push_back({range != nullptr, range ? *range : CRange()});
}

QString sharedTracesDir()
{
    const QString dir = QStringLiteral(TRACORA_SHARED_TRACES);
    return QDir(dir).exists() ? dir : QString();
}

QString copySharedTrace(const QString& name, const QTemporaryDir& folder)
{
    const QString copy = folder.filePath(name);
    QFile::remove(copy);
    if (!QFile::copy(QDir(sharedTracesDir()).filePath(name), copy))
        return {};
    // The shared files are read-only; the copies must not be.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);
    return copy;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
