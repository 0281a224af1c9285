/*
 * Registers the enhancement settings, then a proxy part. Its load sets the proxy and the Lumicall
 * site and starts the first-use check when start is whenDue; its save writes only the proxy.
 */
#include "lumicall_registration.h"

#include "connectivity_check.h"
#include "enhancement_settings.h"
#include "proxy_settings.h"

#include "platform/settings.h"

void registerLumicallSettings(ConnectivityCheckStart start)
{
    registerEnhancementSettings();
    registerSettingsPart(
        SettingsPart::proxy,
        [start](const SettingsLoadContext& context) {
            setProxySettings(loadProxySettings(context.store));
            setLumicallSite(loadLumicallSite(context.store));
            if (start == ConnectivityCheckStart::whenDue)
                startFirstUseCheck();
        },
        [](CProfileStore& store) { saveProxySettings(store, proxySettings()); });
}
