// Opening and saving documents: every shared trace opened and saved as ABIF
// and SCF, the plain Save of SCF and ZTR documents, Save As with its names,
// types and overwrite question, failed opens, and the fixed trims.

#include "document_fixture.h"

#include "document/save_dialog.h"
#include "formats/letters.h"
#include "formats/trace_loader.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TraceDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        ASSERT_TRUE(folder.isValid());
    }

    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // The calls of a saved file as our reader finds them.
    static TraceRecord reread(const QString& file, TraceFormat expected)
    {
        TraceRecord record;
        EXPECT_EQ(loadTrace(file, record).format, expected) << file.toStdString();
        return record;
    }

    ScriptedUiServices ui;
    ScopedUiServices scope{ui};
    QTemporaryDir folder;
    CTraceFile doc;
};

void expectSameCalls(const CBaseCalls& actual, const CBaseCalls& expected)
{
    EXPECT_EQ(actual.bases, expected.bases);
    EXPECT_EQ(actual.positions, expected.positions);
    EXPECT_EQ(actual.quality, expected.quality);
}

// SCF keeps a base's quality in the array of its letter, so a base that is
// not A, C, G or T comes back without one.
void expectSameScfCalls(const CBaseCalls& actual, CBaseCalls expected)
{
    for (size_t i = 0; i < expected.bases.size(); ++i) {
        const uint8_t letter = upperBase(expected.bases[i]);
        if (letter != 'A' && letter != 'C' && letter != 'G' && letter != 'T')
            expected.quality[i] = 0;
    }
    expectSameCalls(actual, expected);
}

// The readers only report the raw-data notice; opening shows it, once, as
// an information with the file's name.
TEST_F(TraceDocument, OpeningRawDataShowsTheNotice)
{
    SKIP_WITHOUT_SHARED_TRACES();
    ASSERT_TRUE(doc.OpenFile(copySharedTrace(QStringLiteral("test.fsa"), folder)));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("The file test.fsa contains no processed chromatogram data. Raw data has been loaded "
                             "instead. The usual processing (eg. background removal, end trimming, basecalling) was "
                             "not performed on this data. Processing is normally done by your sequencing facility."));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::information);
    EXPECT_FALSE(doc.IsModified());

    ui.messages.clear();
    ASSERT_TRUE(doc.OpenFile(copySharedTrace(QStringLiteral("3730.ab1"), folder)));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(TraceDocument, OpensEverySharedTraceAndSavesItAsAbifAndScf)
{
    SKIP_WITHOUT_SHARED_TRACES();
    const QStringList names = QDir(sharedTracesDir()).entryList({QStringLiteral("*.ab1"), QStringLiteral("*.scf"),
                                                                QStringLiteral("*.ztr"), QStringLiteral("*.fsa")},
                                                               QDir::Files, QDir::Name);
    ASSERT_GE(names.size(), 10);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString copy = copySharedTrace(name, folder);
        ASSERT_FALSE(copy.isEmpty());
        ui.messages.clear();
        if (name == QLatin1String("fake.ab1")) {
            EXPECT_FALSE(doc.OpenFile(copy));
            continue;
        }
        ASSERT_TRUE(doc.OpenFile(copy));
        EXPECT_FALSE(doc.IsModified());
        EXPECT_FALSE(doc.IsEmpty());
        EXPECT_FALSE(doc.CanUndo());
        EXPECT_EQ(doc.GetPathName(), copy);
        const int32_t savedAs = doc.record().abif.empty() ? 2 : 1;
        EXPECT_EQ(doc.record().saveType, savedAs);

        const QString stem = folder.filePath(QFileInfo(name).completeBaseName() + QStringLiteral("-saved"));
        ui.queueSaveAnswer(stem, kSaveAbif);
        ASSERT_TRUE(doc.DoSave(QString()));
        EXPECT_EQ(doc.GetPathName(), stem + QStringLiteral(".ab1"));
        EXPECT_EQ(settings::saveType, kSaveAbif);
        expectSameCalls(reread(stem + QStringLiteral(".ab1"), TraceFormat::Abif).edited, doc.record().edited);

        ui.queueSaveAnswer(stem, kSaveScf);
        ASSERT_TRUE(doc.DoSave(QString()));
        EXPECT_EQ(doc.GetPathName(), stem + QStringLiteral(".scf"));
        EXPECT_EQ(doc.record().saveType, kSaveScf);
        expectSameScfCalls(reread(stem + QStringLiteral(".scf"), TraceFormat::Scf).edited, doc.record().edited);
        EXPECT_FALSE(doc.IsModified());
    }
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("gen*")}).isEmpty());
}

TEST_F(TraceDocument, PlainSaveWritesScfForScfAndZtrAndAbifForAbif)
{
    SKIP_WITHOUT_SHARED_TRACES();
    const std::pair<const char*, TraceFormat> cases[] = {
        {"310_v3.scf", TraceFormat::Scf},
        {"3730_ztr2.ztr", TraceFormat::Scf},
        {"3730.ab1", TraceFormat::Abif},
    };
    for (const auto& [name, written] : cases) {
        SCOPED_TRACE(name);
        const QString copy = copySharedTrace(QString::fromLatin1(name), folder);
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        ASSERT_TRUE(doc.OpenFile(copy));
        doc.ReplaceBase(3, 'N');
        doc.InsertBase(0, 'G', 1);
        ASSERT_TRUE(doc.OnFileSave());
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.GetPathName(), copy);
        EXPECT_TRUE(ui.saveRequests.empty());
        if (written == TraceFormat::Scf)
            expectSameScfCalls(reread(copy, written).edited, doc.record().edited);
        else
            expectSameCalls(reread(copy, written).edited, doc.record().edited);
        EXPECT_EQ(QFile::permissions(copy), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                 QFileDevice::ReadUser | QFileDevice::WriteUser);
    }
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("gen*")}).isEmpty());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(TraceDocument, PlainSaveThroughALinkReplacesTheFileItPointsTo)
{
    SKIP_WITHOUT_SHARED_TRACES();
    QTemporaryDir elsewhere;
    const QString real = copySharedTrace(QStringLiteral("310_v3.scf"), elsewhere);
    const QString link = path("link.scf");
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(doc.OpenFile(link));
    doc.DeleteBases(0, 10);
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    expectSameScfCalls(reread(real, TraceFormat::Scf).edited, doc.record().edited);
}

TEST_F(TraceDocument, PlainSaveThroughAChainOfLinksReplacesTheFileAtItsEnd)
{
    SKIP_WITHOUT_SHARED_TRACES();
    QTemporaryDir elsewhere;
    const QString real = copySharedTrace(QStringLiteral("310_v3.scf"), elsewhere);
    const QByteArray before = fileBytes(real);
    const QString middle = elsewhere.filePath(QStringLiteral("middle.scf"));
    ASSERT_TRUE(QFile::link(real, middle));
    const QString link = path("link.scf");
    ASSERT_TRUE(QFile::link(middle, link));
    ASSERT_TRUE(doc.OpenFile(link));
    doc.DeleteBases(0, 10);
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(middle).isSymLink()) << "the middle link was replaced";
    EXPECT_NE(fileBytes(real), before);
    expectSameScfCalls(reread(real, TraceFormat::Scf).edited, doc.record().edited);
}

TEST_F(TraceDocument, ReadOnlyTargetTurnsSaveIntoSaveAs)
{
    SKIP_WITHOUT_SHARED_TRACES();
    const QString copy = copySharedTrace(QStringLiteral("3730.ab1"), folder);
    ASSERT_TRUE(doc.OpenFile(copy));
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QByteArray before = fileBytes(copy);
    settings::saveType = kSaveScf;
    doc.DeleteBases(0, 5);

    ui.queueSaveCancel();
    EXPECT_FALSE(doc.OnFileSave());
    ASSERT_EQ(ui.saveRequests.size(), 1u);
    const SaveFileRequest& request = ui.saveRequests[0];
    EXPECT_EQ(request.fileName, QStringLiteral("3730"));
    EXPECT_EQ(request.folder, folder.path());
    EXPECT_EQ(request.selectedFilter, kSaveScf);
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].description, QStringLiteral("ABI File (*.ab1)"));
    EXPECT_EQ(request.filters[0].pattern, QStringLiteral("*.ab1"));
    EXPECT_EQ(request.filters[1].description, QStringLiteral("SCF File (*.scf)"));
    EXPECT_EQ(request.filters[1].pattern, QStringLiteral("*.scf"));
    EXPECT_TRUE(doc.IsModified());

    // Confirming the read-only file itself does not get round its protection.
    ui.queueSaveAnswer(path("3730"), kSaveAbif);
    EXPECT_FALSE(doc.OnFileSave());
    ASSERT_EQ(ui.messages.size(), 2u); // the overwrite question, then the error
    EXPECT_TRUE(ui.messages[1].text.contains(copy));
    EXPECT_EQ(fileBytes(copy), before);

    ui.queueSaveAnswer(path("copy"), kSaveAbif);
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_EQ(doc.GetPathName(), path("copy.ab1"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(settings::saveType, kSaveAbif);
    EXPECT_EQ(fileBytes(copy), before);
    expectSameCalls(reread(path("copy.ab1"), TraceFormat::Abif).edited, doc.record().edited);
}

TEST_F(TraceDocument, SaveAsProposesTheNameAndPutsTheTypesExtensionOnIt)
{
    const std::pair<const char*, const char*> proposals[] = {
        {"/data/sample.ab1", "sample"}, {"/data/sample.txt", "sample.txt"}, {"/data/S.ZTR", "S"},
        {"/data/a.b.Scf", "a.b"},       {"/data/x.abi", "x"},               {"/data/plain", "plain"},
    };
    for (const auto& [from, proposed] : proposals)
        EXPECT_EQ(proposedSaveName(QString::fromLatin1(from)), QString::fromLatin1(proposed)) << from;

    const std::tuple<const char*, int32_t, const char*> names[] = {
        {"a.scf", kSaveAbif, "a.scf.ab1"}, {"A.AB1", kSaveAbif, "A.ab1"}, {"a", kSaveScf, "a.scf"},
        {"a.Scf", kSaveScf, "a.scf"},      {"a.ab1", kSaveScf, "a.ab1.scf"},
    };
    for (const auto& [name, type, result] : names)
        EXPECT_EQ(withSaveExtension(QString::fromLatin1(name), type), QString::fromLatin1(result)) << name;
}

TEST_F(TraceDocument, SaveAsAsksBeforeOverwritingAndStaysOpenOnCancel)
{
    doc.mutableRecord() = madeUpRecord(50);
    doc.mutableRecord().abif.clear();
    doc.SetPathName(path("made-up.scf"));
    const QString existing = path("target.scf");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }

    ui.queueSaveAnswer(path("target.SCF"), kSaveScf);
    ui.queueAnswer(MessageAnswer::cancel);
    ui.queueSaveCancel();
    EXPECT_FALSE(doc.OnFileSaveAs());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("File \"%1\" already exists. Overwrite?").arg(existing));
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::okCancel);
    ASSERT_EQ(ui.saveRequests.size(), 2u);
    EXPECT_EQ(ui.saveRequests[0].fileName, QStringLiteral("made-up"));
    EXPECT_EQ(ui.saveRequests[1].fileName, QStringLiteral("target.scf"));
    EXPECT_EQ(fileBytes(existing), QByteArray("keep me"));

    ui.queueSaveAnswer(existing, kSaveScf);
    ui.queueAnswer(MessageAnswer::ok);
    EXPECT_TRUE(doc.OnFileSaveAs());
    EXPECT_EQ(doc.GetPathName(), existing);
    expectSameScfCalls(reread(existing, TraceFormat::Scf).edited, doc.record().edited);
}

TEST_F(TraceDocument, WriteErrorsAreReportedAndLeaveFilesAlone)
{
    SKIP_WITHOUT_SHARED_TRACES();
    const QString copy = copySharedTrace(QStringLiteral("3730_ztr1.ztr"), folder);
    ASSERT_TRUE(doc.OpenFile(copy));
    doc.DeleteBases(0, 1);

    // Save As into a folder that does not exist.
    ui.queueSaveAnswer(path("missing/out"), kSaveAbif);
    EXPECT_FALSE(doc.OnFileSaveAs());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(path("missing/out.ab1"))) << ui.messages[0].text.toStdString();
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::warning);
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), copy);

    // A plain Save after the document's folder went away.
    QTemporaryDir gone;
    const QString moved = copySharedTrace(QStringLiteral("3730_ztr1.ztr"), gone);
    ASSERT_TRUE(doc.OpenFile(moved));
    doc.DeleteBases(0, 1);
    ASSERT_TRUE(gone.remove());
    EXPECT_FALSE(doc.OnFileSave());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[1].text.contains(moved));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), moved);
}

TEST_F(TraceDocument, ATargetThatCannotBeReplacedLeavesTheDocumentUnderTheNewFile)
{
    doc.mutableRecord() = madeUpRecord(30);
    doc.mutableRecord().saveType = kSaveScf;
    const QString target = path("in-the-way.scf");
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inside")));
    doc.SetPathName(target);
    doc.InsertBase(0, 'T', 5);

    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_FALSE(doc.IsModified());
    const QString kept = doc.GetPathName();
    EXPECT_EQ(QFileInfo(kept).absolutePath(), folder.path());
    EXPECT_TRUE(QFileInfo(kept).fileName().startsWith(QLatin1String("gen")));
    expectSameScfCalls(reread(kept, TraceFormat::Scf).edited, doc.record().edited);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(TraceDocument, FailedOpenLeavesAnEmptyDocumentAndSaysWhy)
{
    SKIP_WITHOUT_SHARED_TRACES();
    ASSERT_TRUE(doc.OpenFile(copySharedTrace(QStringLiteral("310.ab1"), folder)));
    doc.DeleteBases(0, 3);
    const QString fake = copySharedTrace(QStringLiteral("fake.ab1"), folder);

    EXPECT_FALSE(doc.OnOpenDocument(fake));
    EXPECT_TRUE(doc.IsEmpty());
    EXPECT_EQ(doc.record().edited.size(), 0);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(doc.IsModified()); // the previous document is gone
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("\"%1\" is not a recognised file type or the data is corrupted.").arg(fake));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::warning);

    EXPECT_FALSE(doc.OpenFile(path("no such file.ab1")));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[1].text.contains(path("no such file.ab1")));
    EXPECT_TRUE(doc.IsEmpty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.GetPathName().isEmpty());
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("Untitled"));
}

TEST_F(TraceDocument, OpeningTakesTheSettingsForNameAndGeneticCode)
{
    SKIP_WITHOUT_SHARED_TRACES();
    settings::ignoreName = true;
    settings::geneticCode = 3;
    ASSERT_TRUE(doc.OpenFile(copySharedTrace(QStringLiteral("310.ab1"), folder)));
    EXPECT_EQ(doc.record().sampleName, QStringLiteral("310"));
    EXPECT_EQ(doc.record().geneticCode, 3);
}

TEST_F(TraceDocument, FixedTrimsCutAtTheStartAndKeepALength)
{
    doc.mutableRecord() = madeUpRecord(900);
    settings::exportTrim5 = 20;
    settings::exportLength = 500;
    doc.ApplyFixedTrims();
    const TraceRecord& r = doc.record();
    EXPECT_EQ(r.edited.indexAtPosition(r.leftTrim), 20);  // bases 0 ... 19 trimmed
    EXPECT_EQ(r.edited.indexAtPosition(r.rightTrim), 520); // 20 ... 519 kept
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.IsModified());

    // An existing trim stays; the length counts from it.
    doc.mutableRecord().leftTrim = 105;
    doc.mutableRecord().leftVector = 8;
    doc.mutableRecord().rightTrim = -1;
    doc.mutableRecord().rightVector = 9;
    doc.ApplyFixedTrims();
    EXPECT_EQ(r.leftTrim, 105);
    EXPECT_EQ(r.leftVector, 8);
    EXPECT_EQ(r.edited.indexAtPosition(r.rightTrim), 510);
    EXPECT_EQ(r.rightVector, -1);

    // Keeping more than there is trims nothing; a cut longer than the read
    // trims it all.
    doc.mutableRecord().leftTrim = doc.mutableRecord().rightTrim = -1;
    settings::exportTrim5 = 1000;
    doc.ApplyFixedTrims();
    EXPECT_EQ(r.leftTrim, r.traces.pointCount);
    EXPECT_EQ(r.rightTrim, -1);

    // On opening, the fixed trims come only when their setting is on.
    doc.mutableRecord().leftTrim = doc.mutableRecord().rightTrim = -1;
    settings::exportTrim5 = 20;
    doc.ApplyOpeningTrims();
    EXPECT_EQ(r.leftTrim, -1);
    settings::openTrim5Opt = true;
    doc.ApplyOpeningTrims();
    EXPECT_EQ(r.edited.indexAtPosition(r.leftTrim), 20);
    EXPECT_FALSE(doc.CanUndo());
}

TEST(ConsoleSaveDialog, CancelsUnlessAnAnswerIsPresetAndUsesItOnce)
{
    ConsoleUiServices console;
    EXPECT_FALSE(console.saveFileDialog({}).has_value());
    console.setSaveFileAnswer({QStringLiteral("/tmp/out.scf"), 2});
    const std::optional<SaveFileChoice> first = console.saveFileDialog({});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->path, QStringLiteral("/tmp/out.scf"));
    EXPECT_EQ(first->filter, 2);
    EXPECT_FALSE(console.saveFileDialog({}).has_value());
}

} // namespace
