#include "export_session.h"

#include "platform/settings.h"

ExportSession& exportSession()
{
    static ExportSession session;
    return session;
}

QString storedExportExtension(const QString& typed)
{
    QString bare = typed.trimmed();
    if (bare.startsWith(QLatin1Char('.')))
        bare.remove(0, 1);
    if (bare.isEmpty())
        return {};
    return (QLatin1Char('.') + bare).left(exportExtensionMaxLength);
}
