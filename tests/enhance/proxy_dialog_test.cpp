// "Proxy Options" offscreen: a port typed after the server moves to its own
// box, a scheme is added only when there is none, Clear empties everything,
// the port range, and the prompt before the first Lumicall command.

#include "enhance_widget_support.h"

#include "enhance/enhancement_settings.h"
#include "enhance/proxy_prompt.h"
#include "enhance/proxy_settings.h"
#include "enhance/proxy_settings_dlg.h"

#include "platform/ui_services.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Installs scripted message boxes for each test and, on destruction, clears the proxy settings and
// the prompt flag so that no test passes them on to the next.
class ProxyDialog : public ::testing::Test {
protected:
    ~ProxyDialog() override
    {
        setProxySettings({});
        enhancementSettings().askProxyDetails = false;
    }
    ScriptedUiServices ui;
    // Declared after ui, so it is built after the box it installs and undone before it.
    ScopedUiServices useUi {ui};
};

TEST_F(ProxyDialog, APortTypedAfterTheServerMovesToThePortBoxOnLeavingIt)
{
    CProxySettingsDlg dialog(nullptr, ProxySettings());
    // Shown and active so that the Tab press moves focus out of the server box, which is when the
    // port is split off.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Leading and trailing spaces and capitals go, and the port after the colon moves to the port
    // box; Save then adds the http scheme.
    typeInto(*dialog.serverEdit(), u"  Proxy.Example:3128 "_s);
    QTest::keyClick(dialog.serverEdit(), Qt::Key_Tab);
    EXPECT_EQ(dialog.serverEdit()->text(), u"proxy.example"_s);
    EXPECT_EQ(dialog.portEdit()->text(), u"3128"_s);
    dialog.saveButton()->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.settings().proxyServer, u"http://proxy.example"_s);
    EXPECT_EQ(dialog.settings().proxyPort, 3128);
}

TEST_F(ProxyDialog, SaveSplitsThePortAndAddsASchemeOnlyWhereThereIsNone)
{
    struct Case {
        QString server;
        QString port;
        QString savedServer;
        int32_t savedPort;
    };
    // A port in the server text overrides the port box, and an https scheme stays. A colon with no
    // digits keeps the port box value, and an empty server is saved empty with no scheme.
    const Case cases[] = {
        {u"proxy.example:8080"_s, u"80"_s, u"http://proxy.example"_s, 8080},
        {u"https://secure.example"_s, u"443"_s, u"https://secure.example"_s, 443},
        {u"https://secure.example:8443"_s, u"80"_s, u"https://secure.example"_s, 8443},
        {u"proxy.example:"_s, u"81"_s, u"http://proxy.example"_s, 81},
        {u""_s, u"80"_s, u""_s, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server.toStdString());
        CProxySettingsDlg dialog(nullptr, ProxySettings());
        // Set directly rather than typed, so the split happens only at Save.
        dialog.serverEdit()->setText(c.server);
        dialog.portEdit()->setText(c.port);
        dialog.saveButton()->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.settings().proxyServer, c.savedServer);
        EXPECT_EQ(dialog.settings().proxyPort, c.savedPort);
    }
}

TEST_F(ProxyDialog, APortOutsideOneTo65535IsRefused)
{
    // Each refused port shows one message and keeps the dialog from being accepted; the messages
    // are cleared each round so the count covers one port only.
    for (const QString& port : {u"0"_s, u"70000"_s}) {
        ui.messages.clear();
        CProxySettingsDlg dialog(nullptr, ProxySettings());
        dialog.serverEdit()->setText(u"proxy.example"_s);
        typeInto(*dialog.portEdit(), port);
        dialog.saveButton()->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << port.toStdString();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, u"Please enter an integer between 1 and 65535."_s);
    }
    // A port typed after the server goes through the same check.
    CProxySettingsDlg dialog(nullptr, ProxySettings());
    // 99999 after the server's colon is refused just like a port typed in the port box.
    dialog.serverEdit()->setText(u"proxy.example:99999"_s);
    dialog.saveButton()->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(ProxyDialog, TheBoxesTakeLowerCaseServerNamesDigitsOnlyAndHideThePassword)
{
    CProxySettingsDlg dialog(nullptr, ProxySettings());
    // Capitals typed into the server box arrive lower-case, and letters typed into the port box
    // are dropped, so "31a2b8" reads "3128".
    QTest::keyClicks(dialog.serverEdit(), u"PROXY.Example"_s);
    EXPECT_EQ(dialog.serverEdit()->text(), u"proxy.example"_s);
    typeInto(*dialog.portEdit(), u"31a2b8"_s);
    EXPECT_EQ(dialog.portEdit()->text(), u"3128"_s);
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
}

TEST_F(ProxyDialog, ClearThenSaveGivesADirectConnection)
{
    setProxySettings({u"http://proxy.example"_s, 3128, u"ann"_s, u"secret"_s});
    // ModalAnswer acts on the dialog that editProxySettings opens modally; Clear empties the
    // server and password and sets the port back to 80.
    ModalAnswer<CProxySettingsDlg> answer([](CProxySettingsDlg& dialog) {
        EXPECT_EQ(dialog.userEdit()->text(), u"ann"_s);
        dialog.clearButton()->click();
        EXPECT_EQ(dialog.serverEdit()->text(), QString());
        EXPECT_EQ(dialog.portEdit()->text(), u"80"_s);
        EXPECT_EQ(dialog.passwordEdit()->text(), QString());
        dialog.saveButton()->click();
    });
    // Saving makes editProxySettings return true, and the job's connection snapshot then has no
    // proxy: an empty server, no user and port 80.
    EXPECT_TRUE(editProxySettings(nullptr));
    ASSERT_TRUE(answer.shown());
    const LumicallConnection connection = lumicallConnection();
    EXPECT_EQ(connection.proxyServer, QString());
    EXPECT_EQ(connection.proxyPort, 80);
    EXPECT_EQ(connection.proxyUser, QString());
    EXPECT_EQ(connection.proxyPassword, QString());
}

TEST_F(ProxyDialog, CancelKeepsTheProxyAsItWas)
{
    setProxySettings({u"http://proxy.example"_s, 3128, u"ann"_s, u"secret"_s});
    ModalAnswer<CProxySettingsDlg> answer([](CProxySettingsDlg& dialog) {
        // Cancel after Clear returns false and keeps the stored proxy unchanged.
        dialog.clearButton()->click();
        dialog.cancelButton()->click();
    });
    EXPECT_FALSE(editProxySettings(nullptr));
    ASSERT_TRUE(answer.shown());
    EXPECT_EQ(proxySettings().proxyServer, u"http://proxy.example"_s);
}

TEST_F(ProxyDialog, ThePromptComesOnceAndSavingGoesOnWithTheNewProxy)
{
    enhancementSettings().askProxyDetails = true;
    // With the flag set, the prompt opens the dialog, and saving stores the split server and port
    // and clears the flag.
    ModalAnswer<CProxySettingsDlg> answer([](CProxySettingsDlg& dialog) {
        dialog.serverEdit()->setText(u"proxy.example:3128"_s);
        dialog.saveButton()->click();
    });
    EXPECT_TRUE(runProxyPrompt(nullptr));
    ASSERT_TRUE(answer.shown());
    EXPECT_FALSE(enhancementSettings().askProxyDetails);
    EXPECT_EQ(proxySettings().proxyServer, u"http://proxy.example"_s);
    EXPECT_EQ(proxySettings().proxyPort, 3128);

    // The flag is now off, so the second prompt shows no dialog and still returns true.
    ModalAnswer<CProxySettingsDlg> none([](CProxySettingsDlg& dialog) { dialog.cancelButton()->click(); });
    EXPECT_TRUE(runProxyPrompt(nullptr));
    EXPECT_FALSE(none.shown());
}
} // namespace
