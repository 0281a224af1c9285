// The two Lumicall settings dialogs offscreen: what a stored profile shows
// after its load checks, the ranges "Save" refuses, Reset, the missing
// output folder, and the Options commands keeping what is saved.

#include "enhance_widget_support.h"

#include "enhance/enhancement_settings.h"
#include "enhance/lumicall_adv_opt_dlg.h"
#include "enhance/lumicall_opt_dlg.h"
#include "enhance/proxy_settings.h"
#include "enhance/proxy_settings_dlg.h"

#include "platform/profile_store.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

template <class Widget>
Widget& control(const QWidget& dialog, const char* name)
{
    auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    if (!widget)
        throw std::runtime_error(std::string("no control ") + name);
    return *widget;
}

QString boxText(const QWidget& dialog, const char* name)
{
    return control<QLineEdit>(dialog, name).text();
}

QString choiceText(const QWidget& dialog, const char* name)
{
    const auto& box = control<QComboBox>(dialog, name);
    return box.currentIndex() < 0 ? QString() : box.currentText();
}

// A profile with folders, texts that differ from the defaults and an
// options block whose one number is set to value.
EnhancementSettings loadStored(int numberIndex, int32_t value)
{
    QTemporaryDir dir;
    const QString path = dir.path() + u"/Tracora.conf"_s;
    {
        CProfileStore store(path);
        store.WriteProfileString(settingsSection, u"Lumicall last dir"_s, u"/data/in"_s);
        store.WriteProfileString(settingsSection, u"Lumicall output"_s, QDir::tempPath());
        store.WriteProfileString(settingsSection, u"Lumicall traceOutput"_s, u"scf"_s);
        store.WriteProfileString(settingsSection, u"Lumicall basecaller"_s, u"picketfence"_s);
        LumicallSettings values;
        values.nThreshold = 9;
        QByteArray block = optionsBlock(values);
        qToLittleEndian<int32_t>(value, reinterpret_cast<uchar*>(block.data()) + 4 * numberIndex);
        store.WriteProfileBinary(settingsSection, u"Lumicall options"_s, block);
        EXPECT_TRUE(store.flush());
    }
    const CProfileStore store(path);
    return loadEnhancementSettings(store);
}

class LumicallDialogs : public ::testing::Test {
protected:
    ScriptedUiServices ui;
    ScopedUiServices useUi {ui};

    std::vector<QString> messages() const
    {
        std::vector<QString> texts;
        for (const auto& message : ui.messages)
            texts.push_back(message.text);
        return texts;
    }
};

constexpr int fuseBasecallIndex = 3;
constexpr int mixedPeakIndex = 1;

TEST_F(LumicallDialogs, AStoredNumberOutOfItsLimitsShowsTheWholeRecordAtItsDefaults)
{
    const EnhancementSettings loaded = loadStored(fuseBasecallIndex, 500);
    CLumicallOptDlg dialog(nullptr, loaded.basic);
    EXPECT_EQ(choiceText(dialog, "traceOutput"), u"ab1"_s);
    EXPECT_EQ(choiceText(dialog, "seqOutput"), u"no seq"_s);
    EXPECT_EQ(choiceText(dialog, "phdOutput"), u"no phd"_s);
    EXPECT_EQ(choiceText(dialog, "basecaller"), u"lumicall/kb"_s);
    EXPECT_EQ(boxText(dialog, "nThreshold"), u"5"_s);
    EXPECT_EQ(boxText(dialog, "fuseBasecall"), u"0"_s);
    EXPECT_TRUE(control<QCheckBox>(dialog, "trim3EndOnly").isChecked());
    dialog.saveButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.settings().lastDir, u"/data/in"_s);
    EXPECT_EQ(dialog.settings().outputDir, QDir::tempPath());
}

TEST_F(LumicallDialogs, AStoredMixedPeakAboveTheDialogsRangeIsKeptButNotSavedAgain)
{
    for (const int32_t stored : {101, 102}) {
        SCOPED_TRACE(stored);
        ui.messages.clear();
        const EnhancementSettings loaded = loadStored(mixedPeakIndex, stored);
        ASSERT_EQ(loaded.basic.mixedPeak, stored);
        EXPECT_EQ(loaded.basic.nThreshold, 9);

        LumicallSettings basic = loaded.basic;
        basic.outputDir.clear();
        CLumicallOptDlg dialog(nullptr, basic);
        EXPECT_EQ(boxText(dialog, "mixedPeak"), QString::number(stored));
        dialog.saveButton()->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(messages(), std::vector<QString> {u"Please enter an integer between 0 and 100."_s});
        EXPECT_EQ(dialog.settings().mixedPeak, stored);

        typeInto(control<QLineEdit>(dialog, "mixedPeak"), u"100"_s);
        dialog.saveButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.settings().mixedPeak, 100);
    }
}

struct RangeCase {
    const char* box;
    QString typed;
    QString message; // empty: accepted
};

TEST_F(LumicallDialogs, SaveRefusesNumbersOutsideEachBoxsRange)
{
    const RangeCase cases[] = {
        {"nThreshold", u"99"_s, {}},
        {"nThreshold", u"100"_s, u"Please enter an integer between 0 and 99."_s},
        {"nThreshold", u"-1"_s, u"Please enter an integer between 0 and 99."_s},
        {"fuseTrace", u"1000"_s, u"Please enter an integer between 0 and 999."_s},
        {"fuseBasecall", u"300"_s, {}},
        {"fuseBasecall", u"301"_s, u"Please enter an integer between 0 and 300."_s},
        {"qAvgWindow", u"2001"_s, u"Please enter an integer between 0 and 2000."_s},
        {"qCountBases", u"12x"_s, u"Please enter an integer."_s},
        {"qCountWindow", u""_s, u"Please enter an integer."_s},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed.toStdString());
        ui.messages.clear();
        CLumicallOptDlg dialog(nullptr, LumicallSettings());
        typeInto(control<QLineEdit>(dialog, c.box), c.typed);
        dialog.saveButton()->click();
        if (c.message.isEmpty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(ui.messages.empty());
            continue;
        }
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(messages(), std::vector<QString> {c.message});
    }
}

TEST_F(LumicallDialogs, ResetShowsTheDefaultsAndKeepsTheFoldersAndTheProxy)
{
    const ProxySettings proxy {u"http://proxy.example"_s, 3128, u"ann"_s, u"secret"_s};
    setProxySettings(proxy);
    LumicallSettings basic;
    basic.lastDir = u"/data/in"_s;
    basic.outputDir = QDir::tempPath();
    basic.seqOutputText = u"fasta"_s;
    basic.qAvgValue = 30;
    basic.cleanBaseline = false;
    CLumicallOptDlg dialog(nullptr, basic);
    typeInto(control<QLineEdit>(dialog, "nTrimBases"), u"44"_s);
    dialog.resetButton()->click();
    EXPECT_EQ(choiceText(dialog, "seqOutput"), u"no seq"_s);
    EXPECT_EQ(boxText(dialog, "qAvgValue"), u"12"_s);
    EXPECT_EQ(boxText(dialog, "nTrimBases"), u"0"_s);
    EXPECT_TRUE(control<QCheckBox>(dialog, "cleanBaseline").isChecked());
    dialog.saveButton()->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.settings().lastDir, u"/data/in"_s);
    EXPECT_EQ(dialog.settings().outputDir, QDir::tempPath());
    EXPECT_EQ(dialog.settings().qAvgValue, 12);
    const ProxySettings after = proxySettings();
    EXPECT_EQ(after.proxyServer, proxy.proxyServer);
    EXPECT_EQ(after.proxyPort, proxy.proxyPort);
    EXPECT_EQ(after.proxyPassword, proxy.proxyPassword);
    setProxySettings({});
}

TEST_F(LumicallDialogs, AProxySavedFromTheSettingsDialogHoldsEvenWhenThatIsCancelled)
{
    setProxySettings({});
    CLumicallOptDlg dialog(nullptr, LumicallSettings());
    ModalAnswer<CProxySettingsDlg> answer([](CProxySettingsDlg& proxy) {
        proxy.serverEdit()->setText(u"proxy.example:8080"_s);
        proxy.saveButton()->click();
    });
    dialog.proxyButton()->click();
    ASSERT_TRUE(answer.shown());
    dialog.cancelButton()->click();
    EXPECT_EQ(proxySettings().proxyServer, u"http://proxy.example"_s);
    EXPECT_EQ(proxySettings().proxyPort, 8080);
    setProxySettings({});
}

TEST_F(LumicallDialogs, AMissingOutputFolderKeepsTheDialogOpen)
{
    LumicallSettings basic;
    basic.outputDir = u"/no/such/folder/here"_s;
    CLumicallOptDlg dialog(nullptr, basic);
    dialog.saveButton()->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages(), std::vector<QString> {u"Folder is not accessible or does not exist."_s});
}

TEST_F(LumicallDialogs, AChoiceTheListDoesNotOfferShowsNoneAndSavesAnEmptyText)
{
    LumicallSettings basic;
    basic.basecallerText = u"RelTrace"_s;
    CLumicallOptDlg dialog(nullptr, basic);
    const auto& box = control<QComboBox>(dialog, "basecaller");
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.findText(u"RelTrace"_s), -1);
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    EXPECT_EQ(items, (QStringList {u"abi/kb"_s, u"lumicall"_s, u"lumicall/kb"_s, u"picketfence"_s}));
    dialog.saveButton()->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.settings().basecallerText, QString());
}

TEST_F(LumicallDialogs, TheOptionsCommandKeepsWhatIsSavedAndCancelKeepsNothing)
{
    EnhancementSettings& settings = enhancementSettings();
    const EnhancementSettings before = settings;
    settings.basic.outputDir.clear();
    {
        ModalAnswer<CLumicallOptDlg> answer([](CLumicallOptDlg& dialog) {
            typeInto(control<QLineEdit>(dialog, "fuseTrace"), u"250"_s);
            control<QComboBox>(dialog, "traceOutput").setCurrentText(u"ab1+np"_s);
            control<QCheckBox>(dialog, "trueProfile").click();
            dialog.cancelButton()->click();
        });
        runLumicallOptDlg(nullptr);
        ASSERT_TRUE(answer.shown());
        EXPECT_EQ(settings.basic.fuseTrace, 1);
    }
    {
        ModalAnswer<CLumicallOptDlg> answer([](CLumicallOptDlg& dialog) {
            typeInto(control<QLineEdit>(dialog, "fuseTrace"), u"250"_s);
            control<QComboBox>(dialog, "traceOutput").setCurrentText(u"ab1+np"_s);
            control<QCheckBox>(dialog, "trueProfile").click();
            dialog.saveButton()->click();
        });
        runLumicallOptDlg(nullptr);
        ASSERT_TRUE(answer.shown());
    }
    EXPECT_EQ(settings.basic.fuseTrace, 250);
    EXPECT_EQ(settings.basic.traceOutputText, u"ab1+np"_s);
    EXPECT_TRUE(settings.basic.trueProfile);
    settings = before;
}

TEST_F(LumicallDialogs, AdvancedSaveChecksItsRangesAndResetRestoresTheDefaults)
{
    const RangeCase cases[] = {
        {"goodBaseImprovement", u"-999"_s, {}},
        {"goodBaseImprovement", u"-1000"_s, u"Please enter an integer between -999 and 999."_s},
        {"smoothLevel", u"0"_s, u"Please enter an integer between 1 and 9."_s},
        {"smoothLevel", u"9"_s, {}},
        {"clearEnd", u"2001"_s, u"Please enter an integer between 0 and 2000."_s},
        {"extraBaseline", u"100"_s, u"Please enter an integer between 0 and 99."_s},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed.toStdString());
        ui.messages.clear();
        CLumicallAdvOptDlg dialog(nullptr, LumicallAdvancedSettings());
        typeInto(control<QLineEdit>(dialog, c.box), c.typed);
        dialog.saveButton()->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.message.isEmpty());
        EXPECT_EQ(messages(), c.message.isEmpty() ? std::vector<QString> {} : std::vector<QString> {c.message});
    }

    LumicallAdvancedSettings advanced;
    advanced.signalStartText = u"second"_s;
    advanced.smoothBase = 50;
    advanced.encryptUploads = true;
    CLumicallAdvOptDlg dialog(nullptr, advanced);
    EXPECT_EQ(choiceText(dialog, "signalStart"), u"second"_s);
    EXPECT_TRUE(control<QCheckBox>(dialog, "encryptUploads").isChecked());
    dialog.resetButton()->click();
    dialog.saveButton()->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.settings().signalStartText, u"auto"_s);
    EXPECT_EQ(dialog.settings().smoothBase, 1000);
    EXPECT_FALSE(dialog.settings().encryptUploads);
}

TEST_F(LumicallDialogs, CtrlASelectsAWholeAdvancedBox)
{
    CLumicallAdvOptDlg dialog(nullptr, LumicallAdvancedSettings());
    auto& box = control<QLineEdit>(dialog, "skipShortPcr");
    box.setFocus();
    box.setCursorPosition(1);
    box.deselect();
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box.selectedText(), u"700"_s);
}

TEST_F(LumicallDialogs, TheAdvancedCommandKeepsWhatIsSaved)
{
    EnhancementSettings& settings = enhancementSettings();
    const EnhancementSettings before = settings;
    ModalAnswer<CLumicallAdvOptDlg> answer([](CLumicallAdvOptDlg& dialog) {
        typeInto(control<QLineEdit>(dialog, "goodQuality"), u"33"_s);
        control<QCheckBox>(dialog, "stealthMode").click();
        dialog.saveButton()->click();
    });
    runLumicallAdvOptDlg(nullptr);
    ASSERT_TRUE(answer.shown());
    EXPECT_EQ(settings.advanced.goodQuality, 33);
    EXPECT_TRUE(settings.advanced.stealthMode);
    settings = before;
}
} // namespace
