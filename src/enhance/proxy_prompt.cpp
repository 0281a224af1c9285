#include "proxy_prompt.h"

#include "enhancement_settings.h"
#include "proxy_settings.h"
#include "proxy_settings_dlg.h"

bool editProxySettings(QWidget* parent)
{
    CProxySettingsDlg dialog(parent, proxySettings());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setProxySettings(dialog.settings());
    return true;
}

bool runProxyPrompt(QWidget* parent)
{
    EnhancementSettings& flags = enhancementSettings();
    if (!flags.askProxyDetails)
        return true;
    flags.askProxyDetails = false;
    return editProxySettings(parent);
}
