#include "settings_adapter.h"

#include "platform/settings.h"

#include <algorithm>

QualityTrimParams qualityTrimParamsFromSettings()
{
    QualityTrimParams params;
    params.window = uint32_t(std::max(settings::exportWindow, 1));
    params.minQuality = uint32_t(settings::exportMinQ);
    return params;
}

OpeningTrimOptions openingTrimOptionsFromSettings()
{
    OpeningTrimOptions options;
    options.vectorTrim = settings::openCutoff;
    options.vectorScore = settings::vectorScore;
    options.qualityTrim = settings::openTrimQuality;
    options.quality = qualityTrimParamsFromSettings();
    options.fixedTrims = settings::openTrim5Opt;
    options.trim5 = settings::exportTrim5;
    options.length = settings::exportLength;
    return options;
}

BatchTrimSettings BatchTrimSettings::fromSettings()
{
    BatchTrimSettings trims;
    trims.removeVector = settings::removeVector;
    trims.vectorScore = settings::vectorScore;
    trims.trimQuality = settings::trimQuality;
    trims.quality = qualityTrimParamsFromSettings();
    trims.fixedTrims = settings::exportTrim5Opt;
    trims.trim5 = settings::exportTrim5;
    trims.length = settings::exportLength;
    return trims;
}
