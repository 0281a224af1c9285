#include "proxy_settings_dlg.h"

#include "dialog_fields.h"
#include "enhancement_settings.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ServerAndPort splitServerText(const QString& text)
{
    static const QRegularExpression trailingPort(u"^(.*):([0-9]*)$"_s, QRegularExpression::DotMatchesEverythingOption);
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = trailingPort.match(trimmed);
    if (!match.hasMatch())
        return {trimmed, {}};
    return {match.captured(1).trimmed(), match.captured(2)};
}

CProxySettingsDlg::CProxySettingsDlg(QWidget* parent, const ProxySettings& settings)
    : QDialog(parent), m_settings(settings)
{
    setWindowTitle(u"Proxy Options"_s);
    makeControls();
    layOut();
    showSettings();
    connect(m_server, &QLineEdit::editingFinished, this, [this] { splitServerBox(); });
    // Host names are typed in lower case, as the box shows them.
    connect(m_server, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text == text.toLower())
            return;
        const int cursor = m_server->cursorPosition();
        m_server->setText(text.toLower());
        m_server->setCursorPosition(cursor);
    });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { clear(); });
}

void CProxySettingsDlg::makeControls()
{
    m_server = namedControl(new QLineEdit, "proxyServer");
    m_port = namedControl(new QLineEdit, "proxyPort");
    m_port->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), m_port));
    m_port->setMaxLength(5);
    m_user = namedControl(new QLineEdit, "proxyUser");
    m_password = namedControl(new QLineEdit, "proxyPassword");
    m_password->setEchoMode(QLineEdit::Password);
    m_save = namedControl(new QPushButton(u"Save"_s), "save");
    m_save->setDefault(true);
    m_cancel = namedControl(new QPushButton(u"Cancel"_s), "cancel");
    m_clear = namedControl(new QPushButton(u"Clear"_s), "clear");
    m_clear->setAutoDefault(false);
}

void CProxySettingsDlg::layOut()
{
    auto* details = new QGroupBox(u"Proxy Details"_s);
    auto* detailsForm = new QFormLayout(details);
    detailsForm->addRow(u"proxy server"_s, m_server);
    detailsForm->addRow(u"port"_s, m_port);
    auto* logIn = new QGroupBox(u"Proxy Log In Details"_s);
    auto* logInForm = new QFormLayout(logIn);
    logInForm->addRow(u"username"_s, m_user);
    logInForm->addRow(u"password"_s, m_password);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(details);
    layout->addWidget(logIn);
    layout->addLayout(buttons);
    m_server->setMinimumWidth(260);
}

void CProxySettingsDlg::showSettings()
{
    m_server->setText(m_settings.proxyServer);
    m_port->setText(QString::number(m_settings.proxyPort));
    m_user->setText(m_settings.proxyUser);
    m_password->setText(m_settings.proxyPassword);
}

// A port typed after the server name moves to the port box.
void CProxySettingsDlg::splitServerBox()
{
    const ServerAndPort split = splitServerText(m_server->text());
    if (split.port.isEmpty())
        return;
    m_server->setText(split.server);
    m_port->setText(split.port);
}

void CProxySettingsDlg::save()
{
    const std::optional<int32_t> boxPort = readNumber(*m_port, 1, 65535);
    if (!boxPort)
        return;
    const ServerAndPort split = splitServerText(m_server->text());
    int32_t port = *boxPort;
    if (!split.port.isEmpty()) {
        // The number typed after the server goes through the same check as
        // the port box, so no port outside 1–65535 reaches a job.
        m_server->setText(split.server);
        m_port->setText(split.port);
        const std::optional<int32_t> typedPort = readNumber(*m_port, 1, 65535);
        if (!typedPort)
            return;
        port = *typedPort;
    }
    QString server = split.server;
    if (!server.isEmpty() && !server.contains(u"://"_s))
        server.prepend(u"http://"_s);
    enhancementSettings().askProxyDetails = false;
    m_settings.proxyServer = server;
    m_settings.proxyPort = port;
    m_settings.proxyUser = m_user->text();
    m_settings.proxyPassword = m_password->text();
    accept();
}

void CProxySettingsDlg::clear()
{
    m_settings = ProxySettings();
    showSettings();
}
