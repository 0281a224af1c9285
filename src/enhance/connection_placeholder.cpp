// Stand-ins for the proxy settings and the proxy prompt, until their own
// implementation arrives: a direct connection, and a prompt that never asks.

#include "proxy_prompt.h"
#include "proxy_settings.h"

#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// The library's configuration file: $LUMIPROC_CONFIG, else lumiproc.conf in
// the user's configuration folder.
QString libraryConfigPath()
{
    const QString chosen = qEnvironmentVariable("LUMIPROC_CONFIG");
    if (!chosen.isEmpty())
        return chosen;
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty() || !home.startsWith(QLatin1Char('/')))
        home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + QStringLiteral("/.config");
    return home + QStringLiteral("/Ornivale/lumiproc.conf");
}

// The first account code the configuration names a server for.
QString configuredAccountCode()
{
    QFile file(libraryConfigPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    const QString prefix = QStringLiteral("server.");
    for (int lines = 0; lines < 10000 && !in.atEnd(); ++lines) {
        const QString line = in.readLine(4096).trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!line.startsWith(prefix) || equals < 0)
            continue;
        const QString code = line.mid(prefix.size(), equals - prefix.size()).trimmed();
        if (!code.isEmpty() && code != QStringLiteral("*"))
            return code.left(19);
    }
    return {};
}

} // namespace

LumicallConnection lumicallConnection()
{
    LumicallConnection connection;
    connection.proxyPort = 80;
    connection.accountCode = configuredAccountCode();
    return connection;
}

bool runProxyPrompt(QWidget*)
{
    return true;
}
