// The BLAST search dialog offscreen: the lists each program offers, the
// database kept across a program change, the typed database ID, what
// "Send" stores and the address the search opens in the browser.

#include "blast/blast_addresses.h"
#include "blast/blast_choices.h"
#include "blast/blast_dlg.h"
#include "blast/blast_search.h"
#include "blast/blast_settings.h"

#include "formats/trace_record.h"
#include "platform/ui_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// The service address stored in every test's settings; URLs opened by a search are expected to
// start with it.
const QString testUrl = u"https://blast.example.org/Blast.cgi"_s;

// Settings left at their defaults except the service address, so each test starts from the same
// state.
BlastSettings testSettings()
{
    BlastSettings settings;
    settings.blastUrl = testUrl;
    return settings;
}

// Collects a combo box's item texts in order, so the whole list can be compared at once.
QStringList items(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

// Expected lists for one program index: its first database entry, the number of database items,
// the word sizes offered, and whether the matrix and gap cost boxes are enabled.
struct ProgramLists {
    int program;
    QString firstDatabase;
    int databaseItems; // the table and "User-specified"
    QStringList wordSizes;
    bool matrixAndGapCosts;
};

TEST(BlastDialog, EachProgramOffersItsDatabasesAndWordSizes)
{
    const ProgramLists cases[] = {
        {0, u"Human genomic plus transcript (Human G+T)"_s, 17, {u"7"_s, u"11"_s, u"15"_s}, false},
        {1, u"Non-redundant protein sequences"_s, 8, {u"2"_s, u"3"_s}, true},
        {2, u"Nucleotide collection"_s, 15, {u"2"_s, u"3"_s}, true},
    };
    // A fresh dialog for each case, so each list follows from one program change alone.
    for (const ProgramLists& c : cases) {
        BlastSettings settings = testSettings();
        CBlastDlg dialog(nullptr, {0, 10}, 10, settings);
        dialog.programBox()->setCurrentIndex(c.program);
        SCOPED_TRACE(c.program);
        EXPECT_EQ(dialog.databaseBox()->itemText(0), c.firstDatabase);
        EXPECT_EQ(dialog.databaseBox()->count(), c.databaseItems);
        // For every program, the last database item is the user-specified entry.
        EXPECT_EQ(dialog.databaseBox()->itemText(c.databaseItems - 1), userSpecifiedItem);
        EXPECT_EQ(items(*dialog.wordSizeBox()), c.wordSizes);
        EXPECT_EQ(dialog.matrixBox()->isEnabled(), c.matrixAndGapCosts);
        EXPECT_EQ(dialog.gapCostsBox()->isEnabled(), c.matrixAndGapCosts);
    }
}

TEST(BlastDialog, OpensWithTheSettingsAndTheRange)
{
    BlastSettings settings = testSettings();
    settings.blastProgram = 1;
    settings.blastDatabase = u"swissprot"_s;
    settings.blastExpect = u"0.5"_s;
    settings.blastMatrix = 2;
    settings.blastGapCosts = 3;
    settings.maskLookupOnly = true;
    // The range {4, 20} shows as "5" to "20": the start is shown one-based and the end as given.
    CBlastDlg dialog(nullptr, {4, 20}, 30, settings);
    EXPECT_EQ(dialog.windowTitle(), u"BLAST Search"_s);
    EXPECT_EQ(dialog.urlEdit()->text(), testUrl);
    EXPECT_EQ(dialog.programBox()->currentIndex(), 1);
    EXPECT_EQ(dialog.fromEdit()->text(), u"5"_s);
    EXPECT_EQ(dialog.toEdit()->text(), u"20"_s);
    EXPECT_EQ(dialog.expectBox()->currentText(), u"0.5"_s);
    // The stored ID "swissprot" selects its table entry, and the ID field still shows the ID
    // itself.
    EXPECT_EQ(dialog.databaseBox()->currentText(), u"Swissprot protein sequences"_s);
    EXPECT_EQ(dialog.databaseIdEdit()->text(), u"swissprot"_s);
    EXPECT_EQ(dialog.matrixBox()->currentText(), u"PAM250"_s);
    EXPECT_EQ(dialog.gapCostsBox()->currentText(), u"Open: 9   Extend: 2"_s);
    EXPECT_TRUE(dialog.lowComplexityBox()->isChecked());
    EXPECT_TRUE(dialog.maskLookupOnlyBox()->isChecked());
}

TEST(BlastDialog, AnEmptyExpectShowsTen)
{
    BlastSettings settings = testSettings();
    CBlastDlg dialog(nullptr, {0, 10}, 10, settings);
    // With no stored expect value the box shows "10"; the word size for program 0 defaults to
    // "11".
    EXPECT_EQ(dialog.expectBox()->currentText(), u"10"_s);
    EXPECT_EQ(dialog.wordSizeBox()->currentText(), u"11"_s);
}

// The stored database ID, the program switched to, then the entry expected to be shown and the ID
// field's text afterwards.
struct ProgramSwitch {
    QString id;
    int program;
    QString shownEntry;
    QString idAfter;
};

TEST(BlastDialog, AProgramChangeKeepsTheCounterpartDatabase)
{
    // An ID that has a counterpart in the new program's table is replaced by it, as refseq_rna by
    // refseq_protein. An ID that matches an entry but has no counterpart falls back to that
    // program's first entry, "nr". An ID found in no table stays in the field under the
    // user-specified entry, and "EST" keeps its upper case.
    const ProgramSwitch cases[] = {
        {u"refseq_rna"_s, 1, u"Reference proteins"_s, u"refseq_protein"_s},
        {u"tsa_all"_s, 1, u"Transcriptome Shotgun Assembly proteins"_s, u"tsa_nr"_s},
        {u"refseq_protein"_s, 2, u"Reference RNA sequences"_s, u"refseq_rna"_s},
        {u"est"_s, 1, u"Non-redundant protein sequences"_s, u"nr"_s},
        {u"EST"_s, 2, u"Expressed sequence tags"_s, u"EST"_s},
        {u"dbindex/9606/allcontig_and_rna"_s, 2, u"Nucleotide collection"_s, u"nr"_s},
        {u"my_own_db"_s, 1, userSpecifiedItem, u"my_own_db"_s},
    };
    for (const ProgramSwitch& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        BlastSettings settings = testSettings();
        settings.blastDatabase = c.id;
        CBlastDlg dialog(nullptr, {0, 10}, 10, settings);
        dialog.programBox()->setCurrentIndex(c.program);
        EXPECT_EQ(dialog.databaseBox()->currentText(), c.shownEntry);
        EXPECT_EQ(dialog.databaseIdEdit()->text(), c.idAfter);
    }
}

TEST(BlastDialog, ChoosingADatabaseShowsItsId)
{
    BlastSettings settings = testSettings();
    CBlastDlg dialog(nullptr, {0, 10}, 10, settings);
    dialog.databaseBox()->setCurrentIndex(6); // "Expressed sequence tags" after the two G+T entries
    EXPECT_EQ(dialog.databaseIdEdit()->text(), u"est"_s);
}

TEST(BlastDialog, UserSpecifiedAsksForTheUsersOwnId)
{
    BlastSettings settings = testSettings();
    CBlastDlg dialog(nullptr, {0, 10}, 10, settings);
    // The last item is the user-specified entry; choosing it clears the ID field and moves the
    // focus there.
    dialog.databaseBox()->setCurrentIndex(dialog.databaseBox()->count() - 1);
    EXPECT_EQ(dialog.databaseIdEdit()->text(), QString()) << "a table's ID is no ID of the user's own";
    EXPECT_EQ(dialog.focusWidget(), dialog.databaseIdEdit());
    // "mine" matches no entry, so the user-specified entry stays selected, and Send stores the
    // typed ID.
    QTest::keyClicks(dialog.databaseIdEdit(), u"mine"_s);
    EXPECT_EQ(dialog.databaseBox()->currentText(), userSpecifiedItem);
    QTest::mouseClick(dialog.sendButton(), Qt::LeftButton);
    EXPECT_EQ(settings.blastDatabase, u"mine"_s);
}

TEST(BlastDialog, TypingAnIdSelectsItsEntry)
{
    // A whole ID selects its entry; "gs" is only the start of "gss" and so selects the
    // user-specified entry.
    const std::pair<QString, QString> cases[] = {
        {u"PDB"_s, u"Protein Data Bank"_s},
        {u"gss"_s, u"Genomic survey sequences"_s},
        {u"gs"_s, userSpecifiedItem},
    };
    for (const auto& [typed, entry] : cases) {
        BlastSettings settings = testSettings();
        CBlastDlg dialog(nullptr, {0, 10}, 10, settings);
        // The field starts with the stored ID, so it is cleared before the typing.
        dialog.databaseIdEdit()->clear();
        QTest::keyClicks(dialog.databaseIdEdit(), typed);
        EXPECT_EQ(dialog.databaseBox()->currentText(), entry) << typed.toStdString();
    }
}

TEST(BlastDialog, DefaultPutsTheServiceAddressBack)
{
    BlastSettings settings = testSettings();
    CBlastDlg dialog(nullptr, {0, 10}, 10, settings);
    dialog.urlEdit()->setText(u"somewhere"_s);
    // Default replaces whatever the address field holds with defaultBlastUrl().
    QTest::mouseClick(dialog.defaultButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.urlEdit()->text(), defaultBlastUrl());
}

TEST(BlastDialog, CtrlASelectsTheWholeText)
{
    BlastSettings settings = testSettings();
    CBlastDlg dialog(nullptr, {0, 10}, 10, settings);
    // The dialog is shown so that focus and key events reach the edits.
    dialog.show();
    for (QLineEdit* edit : {dialog.urlEdit(), dialog.databaseIdEdit(), dialog.fromEdit()}) {
        edit->setFocus();
        // With the cursor at the start nothing is selected, so a full selection can only come from
        // Ctrl+A.
        edit->setCursorPosition(0);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(edit->selectedText(), edit->text()) << edit->objectName().toStdString();
    }
}

TEST(BlastDialog, SendStoresTheChoices)
{
    BlastSettings settings = testSettings();
    CBlastDlg dialog(nullptr, {0, 10}, 10, settings);
    dialog.urlEdit()->setText(u"blast.example.net/cgi"_s);
    dialog.programBox()->setCurrentIndex(1);
    dialog.expectBox()->setCurrentText(u"0.001"_s);
    dialog.wordSizeBox()->setCurrentIndex(1);
    dialog.matrixBox()->setCurrentIndex(7);
    dialog.gapCostsBox()->setCurrentIndex(5);
    dialog.maskLookupOnlyBox()->setChecked(true);
    dialog.fromEdit()->setText(u"3"_s);
    QTest::mouseClick(dialog.sendButton(), Qt::LeftButton);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.blastUrl, u"https://blast.example.net/cgi"_s);
    EXPECT_EQ(settings.blastProgram, 1);
    EXPECT_EQ(settings.blastDatabase, u"nr"_s);
    EXPECT_EQ(settings.blastExpect, u"0.001"_s);
    EXPECT_EQ(settings.otherWordSize, 1);
    EXPECT_EQ(settings.blastWordSize, 1) << "the blastn word size is not the one chosen here";
    EXPECT_EQ(settings.blastMatrix, 7);
    EXPECT_EQ(settings.blastGapCosts, 5);
    EXPECT_TRUE(settings.maskLookupOnly);
    // Program 1 gives blastx, word size item 1 gives "3", matrix item 7 gives BLOSUM90, gap cost
    // item 5 gives "7+2", and masking for lookup only gives FILTER=mL.
    EXPECT_EQ(dialog.requestStart().text,
              "CMD=Put&PROGRAM=blastx&DATABASE=nr&EXPECT=0.001&WORD_SIZE=3&MATRIX=BLOSUM90&GAPCOSTS=7+2&FILTER=mL");
    // From "3" becomes the zero-based start 2; the end stays 10.
    EXPECT_EQ(dialog.requestStart().range, (QueryRange{2, 10}));
}

TEST(BlastDialog, CancelLeavesTheSettings)
{
    BlastSettings settings = testSettings();
    settings.blastDatabase = u"refseq_rna"_s;
    CBlastDlg dialog(nullptr, {0, 10}, 10, settings);
    dialog.programBox()->setCurrentIndex(1);
    dialog.urlEdit()->setText(u"elsewhere"_s);
    // Rejecting after edits writes nothing: only Send stores the choices.
    dialog.reject();
    EXPECT_EQ(settings.blastDatabase, u"refseq_rna"_s);
    EXPECT_EQ(settings.blastProgram, 0);
    EXPECT_EQ(settings.blastUrl, testUrl);
}

TEST(BlastDialog, TheBrowserChoiceShowsAndKeepsItsSetting)
{
    for (const bool browser : {false, true}) {
        SCOPED_TRACE(browser);
        BlastSettings settings = testSettings();
        settings.blastBrowser = browser;
        CBlastDlg dialog(nullptr, {0, 10}, 10, settings);
        dialog.show();
        EXPECT_TRUE(dialog.browserBox()->isEnabled());
        EXPECT_EQ(dialog.browserBox()->isChecked(), browser);
        // Clicks near the check box's left edge at mid height to toggle it.
        QTest::mouseClick(dialog.browserBox(), Qt::LeftButton, {}, QPoint(4, dialog.browserBox()->height() / 2));
        QTest::mouseClick(dialog.sendButton(), Qt::LeftButton);
        // Send stores the toggled browser choice.
        EXPECT_EQ(settings.blastBrowser, !browser);
    }
}

// The search command with the dialog answered by act once it shows.
class BlastSearchCommand : public ::testing::Test {
protected:
    // The search reads the global settings, so they are saved and replaced with the test settings,
    // then restored in TearDown.
    void SetUp() override
    {
        saved = blastSettings();
        blastSettings() = testSettings();
    }
    void TearDown() override { blastSettings() = saved; }

    // runBlastSearch shows the dialog modally. The zero-delay timer fires inside the dialog's
    // event loop, finds the dialog as the active modal widget and hands it to act, which must
    // close it for the search to return. shown stays false if the timer never found a dialog.
    void search(const TraceRecord& record, const std::function<void(CBlastDlg&)>& act)
    {
        // The scripted services take the place of the real ones only for this call, so opened URLs
        // land in ui.openedUrls.
        const ScopedUiServices use(ui);
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CBlastDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = true;
            act(*dialog);
        });
        runBlastSearch(record, nullptr);
        EXPECT_TRUE(shown) << "the dialog did not open";
    }

    // Builds a record whose edited bases are the given bytes, resized first so the copy fits.
    static TraceRecord record(const QByteArray& bases, const QString& sample)
    {
        TraceRecord r;
        r.edited.resize(int32_t(bases.size()));
        std::copy(bases.begin(), bases.end(), r.edited.bases.begin());
        r.sampleName = sample;
        return r;
    }

    static void send(CBlastDlg& dialog) { QTest::mouseClick(dialog.sendButton(), Qt::LeftButton); }

    ScriptedUiServices ui;
    BlastSettings saved;
};

TEST_F(BlastSearchCommand, SendOpensTheRequestInTheBrowser)
{
    // "ACG-T" from sample "my sample" gives the query "%3Emy_sample%0AACGT": the gap is dropped,
    // the space becomes '_', and '>' and the line feed are percent-encoded.
    search(record("ACG-T", u"my sample"_s), send);
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    EXPECT_EQ(ui.openedUrls[0], testUrl + u"?CMD=Put&PROGRAM=blastn&DATABASE=nr&EXPECT=10&WORD_SIZE=11"
                                          "&FILTER=L&FORMAT_TYPE=HTML&NCBI_GI=T&QUERY=%3Emy_sample%0AACGT"_s);
}

TEST_F(BlastSearchCommand, APartOfTheSequenceGoesAsQueryRange)
{
    // Program 1 sends blastx with its default matrix and gap costs. From 2 to 9 adds
    // QUERY_FROM=2&QUERY_TO=9, while the whole sequence still goes as QUERY.
    search(record("ACGTACGTAC", u"s"_s), [](CBlastDlg& dialog) {
        dialog.programBox()->setCurrentIndex(1);
        dialog.fromEdit()->setText(u"2"_s);
        dialog.toEdit()->setText(u"9"_s);
        send(dialog);
    });
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    EXPECT_EQ(ui.openedUrls[0], testUrl + u"?CMD=Put&PROGRAM=blastx&DATABASE=nr&EXPECT=10&WORD_SIZE=2"
                                          "&MATRIX=BLOSUM62&GAPCOSTS=11+1&FILTER=L&FORMAT_TYPE=HTML&NCBI_GI=T"
                                          "&QUERY_FROM=2&QUERY_TO=9&QUERY=%3Es%0AACGTACGTAC"_s);
    // The program chosen in the dialog is written back to the global settings.
    EXPECT_EQ(blastSettings().blastProgram, 1);
}

TEST_F(BlastSearchCommand, CancelOpensNothing)
{
    // Rejecting the dialog ends the search without opening any URL.
    search(record("ACGT", u"s"_s), [](CBlastDlg& dialog) { dialog.reject(); });
    EXPECT_TRUE(ui.openedUrls.empty());
}
} // namespace
