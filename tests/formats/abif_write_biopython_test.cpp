// Biopython, an independent ABIF reader, reads what we write: the base
// calls, peaks, quality values and channels come out as the record held them.

#include "abif_fixture.h"
#include "abif_write_checks.h"
#include "formats/abif_writer.h"
#include "support/shared_traces.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Debian's Biopython lives with the system interpreter, not with whatever
// python3 comes first on PATH.
const QString python = QStringLiteral("/usr/bin/python3");

// Prints, for each file named on the command line, the raw values of its
// base call, channel, order and name entries as JSON lists of numbers.
const char* const dumpScript = R"(
import json, sys
from Bio import SeqIO
out = {}
for path in sys.argv[1:]:
    record = SeqIO.read(path, "abi")
    raw = record.annotations["abif_raw"]
    entries = {}
    for key, value in raw.items():
        if key[:4] not in ("PBAS", "PLOC", "PCON", "DATA", "FWO_", "SMPL"):
            continue
        if isinstance(value, (bytes, tuple)):
            value = list(value)
        elif isinstance(value, int):
            value = [value]
        entries[key] = value
    out[path] = entries
print(json.dumps(out))
)";

bool biopythonMissing(std::string* why)
{
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral("import Bio.SeqIO.AbiIO")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = (python + QStringLiteral(" cannot import Bio (Debian package python3-biopython): ") +
                QString::fromLocal8Bit(p.readAllStandardError()).trimmed() + p.errorString())
                   .toStdString();
        return true;
    }
    return false;
}

QJsonObject dumpWithBiopython(const QStringList& files)
{
    QProcess p;
    p.start(python, QStringList{QStringLiteral("-c"), QString::fromLatin1(dumpScript)} + files);
    EXPECT_TRUE(p.waitForFinished(300000));
    const QByteArray errors = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << errors.toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

template <typename T>
void expectList(const QJsonObject& entries, const QString& key, const std::vector<T>& expected)
{
    SCOPED_TRACE(key.toStdString());
    ASSERT_TRUE(entries.contains(key));
    const QJsonArray list = entries.value(key).toArray();
    ASSERT_EQ(size_t(list.size()), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        if (list[qsizetype(i)].toInteger() != int64_t(expected[i])) {
            ADD_FAILURE() << "element " << i << ": " << list[qsizetype(i)].toInteger() << " != " << int64_t(expected[i]);
            return;
        }
}

void expectCalls(const QJsonObject& entries, int number, const CBaseCalls& calls)
{
    expectList(entries, QStringLiteral("PBAS%1").arg(number), calls.bases);
    expectList(entries, QStringLiteral("PLOC%1").arg(number), calls.positions);
    if (calls.hasQualityValues())
        expectList(entries, QStringLiteral("PCON%1").arg(number), calls.quality);
}

// What Biopython found in the file written from `r` matches the record.
void expectReadAsWritten(const QJsonObject& entries, const TraceRecord& r, int32_t firstData)
{
    const bool fromAbif = r.sourceKind() == SourceKind::abif;
    expectCalls(entries, 1, r.edited);
    expectCalls(entries, 2, fromAbif ? r.original : r.edited);
    for (int32_t c = 0; c < r.traces.channelCount; ++c)
        expectList(entries, QStringLiteral("DATA%1").arg(firstData + c), r.traces.channels[size_t(c)].samples);
    std::vector<uint8_t> letters;
    for (int32_t c = 0; c < r.traces.channelCount; ++c)
        letters.push_back(r.traces.channels[size_t(c)].base);
    expectList(entries, QStringLiteral("FWO_1"), letters);
    const QByteArray name = r.sampleName.toUtf8();
    expectList(entries, QStringLiteral("SMPL1"), std::vector<uint8_t>(name.begin(), name.end()));
}

TEST(AbifWriteBiopython, ReadsOurFilesWithTheSameCallsAndChannels)
{
    std::string why;
    if (biopythonMissing(&why))
        GTEST_SKIP() << why;
    QTemporaryDir dir;
    struct Written {
        QString path;
        TraceRecord record;
        int32_t firstData;
    };
    std::vector<Written> written;
    auto write = [&](const QString& name, TraceRecord r) {
        const QString path = dir.filePath(name);
        writeAbif(path, r);
        const int32_t first = r.sourceKind() == SourceKind::abif ? r.abif.dataBase : 9;
        written.push_back({path, std::move(r), first});
    };

    // Every shared ABIF file saved again, and one of them edited and reversed.
    for (const QString& name : sharedTraceFiles()) {
        if (!name.endsWith(QLatin1String(".ab1")) && !name.endsWith(QLatin1String(".fsa")))
            continue;
        if (name == QLatin1String("fake.ab1"))
            continue;
        TraceRecord r = readTrace(sharedTracePath(name));
        if (name == QLatin1String("3730.ab1")) {
            TraceRecord edited = readTrace(sharedTracePath(name));
            edited.edited.splice(10, 5, 0);
            edited.sampleName = QStringLiteral("Échantillon ß");
            edited.reverseComplement();
            write(QStringLiteral("edited.ab1"), std::move(edited));
        }
        write(name, std::move(r));
    }
    // A trace built by hand as the SCF reader would leave it, with long channels.
    TraceRecord scf;
    scf.traces = makeTraces(3000, 60);
    scf.edited = makeCalls({10, 20, 30, 40, 50});
    scf.sampleName = QStringLiteral("from SCF");
    scf.runStart.year = 2020;
    scf.runStart.month = 11;
    scf.runStart.day = 30;
    scf.runStart.hour = 23;
    scf.scfComments = QByteArray("MACH=3730\nDYEP=Z\nBCSW=KB\n");
    write(QStringLiteral("scf.ab1"), std::move(scf));

    QStringList paths;
    for (const Written& w : written)
        paths << w.path;
    const QJsonObject dump = dumpWithBiopython(paths);
    for (const Written& w : written) {
        SCOPED_TRACE(w.path.toStdString());
        ASSERT_TRUE(dump.contains(w.path));
        expectReadAsWritten(dump.value(w.path).toObject(), w.record, w.firstData);
    }
}
} // namespace
