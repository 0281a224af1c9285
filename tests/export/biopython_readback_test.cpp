// Biopython, an independent reader, parses our FASTA, FASTQ, EMBL and GenBank
// exports of the shared traces back to the same names, bases and qualities.

#include "export_fixture.h"
#include "support/shared_traces.h"

#include "export/sequence_export.h"
#include "formats/invalid_file_exception.h"
#include "formats/trace_loader.h"
#include "platform/ui_services.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct Written {
    const char* biopythonFormat;
    ExportFormat format;
    QString path;
    bool lowerCased; // the format writes its bases in lower case
    qsizetype nameBytes;
};

// Runs the reader script; an empty array means Biopython is not there.
QJsonArray readWithBiopython(const std::vector<Written>& files, QString& failure)
{
    QStringList args{QStringLiteral(TRACORA_BIOPYTHON_SCRIPT)};
    for (const Written& w : files)
        args << QString::fromLatin1(w.biopythonFormat) << w.path;
    QProcess python;
    python.start(QStringLiteral(TRACORA_SYSTEM_PYTHON), args);
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit) {
        failure = QStringLiteral("could not run ") + QStringLiteral(TRACORA_SYSTEM_PYTHON);
        return {};
    }
    if (python.exitCode() == 2) {
        failure = QStringLiteral(TRACORA_SYSTEM_PYTHON " cannot import Bio (Debian package python3-biopython)");
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

bool biopythonMissing(QString& why)
{
    QProcess python;
    python.start(QStringLiteral(TRACORA_SYSTEM_PYTHON), {QStringLiteral("-c"), QStringLiteral("import Bio")});
    if (python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        return false;
    why = QStringLiteral(TRACORA_SYSTEM_PYTHON " cannot import Bio (Debian package python3-biopython)");
    return true;
}

// Whole characters of the sample name up to the format's byte limit, spaces
// as underscores; the reader drops the padding.
QString expectedName(const QString& sampleName, qsizetype maxBytes)
{
    QString name;
    for (const QChar ch : sampleName) {
        if ((name + ch).toUtf8().size() > maxBytes)
            break;
        name += ch == QLatin1Char(' ') ? QLatin1Char('_') : ch;
    }
    return name.trimmed();
}

void expectReadBack(const QJsonObject& result, const Written& w, const TraceRecord& r)
{
    SCOPED_TRACE(w.biopythonFormat);
    ASSERT_FALSE(result.contains(QLatin1String("error"))) << result.value(QLatin1String("error")).toString().toStdString();
    EXPECT_EQ(result.value(QLatin1String("warnings")).toArray().size(), 0)
        << QJsonDocument(result.value(QLatin1String("warnings")).toArray()).toJson().toStdString();
    const QJsonArray records = result.value(QLatin1String("records")).toArray();
    ASSERT_EQ(records.size(), 1);
    const QJsonObject rec = records[0].toObject();

    QByteArray bases(reinterpret_cast<const char*>(r.edited.bases.data()), r.edited.size());
    QByteArray read = rec.value(QLatin1String("seq")).toString().toLatin1();
    if (w.lowerCased) {
        bases = bases.toUpper();
        read = read.toUpper();
    }
    EXPECT_EQ(read.toStdString(), bases.toStdString());
    EXPECT_EQ(rec.value(QLatin1String("name")).toString(), expectedName(r.sampleName, w.nameBytes));

    if (w.format != ExportFormat::fastq)
        return;
    const QJsonArray quality = rec.value(QLatin1String("quality")).toArray();
    ASSERT_EQ(quality.size(), r.edited.size());
    for (int32_t i = 0; i < r.edited.size(); ++i)
        ASSERT_EQ(quality[i].toInt(), std::min<int>(r.edited.quality[size_t(i)], 93)) << "base " << i;
}

TEST(BiopythonReadBack, SharedTracesInFourFormats)
{
    SKIP_WITHOUT_SHARED_TRACES();
    QString why;
    if (biopythonMissing(why))
        GTEST_SKIP() << why.toStdString();
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    QTemporaryDir dir;
    int checked = 0;
    for (const QString& name : sharedTraceFiles()) {
        SCOPED_TRACE(name.toStdString());
        TraceRecord r;
        try {
            loadTrace(sharedTracePath(name), r);
        } catch (const CInvalidFileException& e) {
            std::cout << "[ note ] " << name.toStdString() << " not exported: " << e.message().toStdString() << "\n";
            continue;
        }
        if (r.edited.empty())
            continue;
        // Every base, so what comes back is the whole call list.
        r.leftTrim = r.rightTrim = -1;
        std::vector<Written> files = {
            {"fasta", ExportFormat::fasta, {}, false, 4094},
            {"fastq", ExportFormat::fastq, {}, false, 254},
            {"embl", ExportFormat::embl, {}, true, 10},
            {"genbank", ExportFormat::genBank, {}, true, 18},
        };
        for (Written& w : files) {
            SequenceExportSettings settings;
            settings.format = w.format;
            const SequenceExportResult result = exportSequence(r, dir.filePath(name), settings);
            ASSERT_TRUE(result.written);
            w.path = result.path;
        }
        QString failure;
        const QJsonArray results = readWithBiopython(files, failure);
        ASSERT_EQ(results.size(), qsizetype(files.size())) << failure.toStdString();
        for (size_t i = 0; i < files.size(); ++i)
            expectReadBack(results[qsizetype(i)].toObject(), files[i], r);
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no shared trace with bases could be opened";
}
} // namespace
