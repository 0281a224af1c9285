#include "settings_table.h"

int32_t NumberCheck::apply(int32_t value) const
{
    switch (kind) {
    case none:
        return value;
    case atLeast:
        return value < a ? a : value;
    case belowBecomes:
        return value < a ? b : value;
    case clamp:
        return value < a ? a : (value > b ? b : value);
    case unsignedAtMost:
        return static_cast<uint32_t>(value) > static_cast<uint32_t>(a) ? a : value;
    case index:
        return value < 0 || value >= a ? 0 : value;
    case bits:
        return value & a;
    }
    return value;
}

QString colourName(int index)
{
    static const char* const names[traceColorCount] = {"G colorref",  "A colorref",  "T colorref",
                                                       "C colorref",  "N colorref",  "F0 colorref",
                                                       "F1 colorref", "F2 colorref"};
    return QString::fromLatin1(names[index]);
}

QString exportExtensionName(int format)
{
    return QStringLiteral("Export Extension%1").arg(format);
}

const ExportExtensions& builtInExportExtensions()
{
    static const ExportExtensions extensions = {
        QStringLiteral(".seq"),   QStringLiteral(".txt"), QStringLiteral(".fasta"), QStringLiteral(".fastq"),
        QStringLiteral(".embl"), QStringLiteral(".gb"),  QStringLiteral(".rsf"),
    };
    return extensions;
}

// Each row: stored name, variable, default, check when read.
void visitSettings(SettingsVisitor& v, const SettingsEnvironment& environment)
{
    using namespace settings;
    v.number(QStringLiteral("Update Check Time"), updateCheckTime, 0, {});
    v.number(QStringLiteral("UpdateCheck"), updateCheckBits, 0, checkBits(128 | 256));
    v.number(QStringLiteral("winposX"), winposX, 0, checkAtLeast(0));
    v.number(QStringLiteral("winposY"), winposY, 0, checkAtLeast(0));
    v.number(QStringLiteral("winsizeX"), winsizeX, environment.workAreaRight, {});
    v.number(QStringLiteral("winsizeY"), winsizeY, environment.workAreaRight / 3, {});
    v.boolean(QStringLiteral("BtnText"), btnText, true);
    v.number(QStringLiteral("Font"), font, fontCourier, checkClamp(fontSystemFixed, fontBoldCourier));
    v.colours(traceColors);
    v.number(QStringLiteral("Print X Zoom"), printXZoom, 100, checkBelowBecomes(5, 100));
    v.number(QStringLiteral("Print Y Zoom"), printYZoom, 100, checkBelowBecomes(5, 100));
    v.boolean(QStringLiteral("Print Bold"), printBold, false);
    v.boolean(QStringLiteral("Large Margin"), largeMargin, false);
    v.boolean(QStringLiteral("Print Window Zoom"), printWindowZoom, true);
    v.boolean(QStringLiteral("Print Fit"), printFit, false);
    v.boolean(QStringLiteral("Landscape"), landscape, true);
    v.boolean(QStringLiteral("All Pages"), allPages, true);
    v.number(QStringLiteral("First Page"), firstPage, 1, {});
    v.number(QStringLiteral("Last Page"), lastPage, 1, {});
    v.boolean(QStringLiteral("Print Cutoffs"), printCutoffs, true);
    v.number(QStringLiteral("Picture X-scale"), pictureXScale, 100, {});
    v.number(QStringLiteral("Picture Y-scale"), pictureYScale, 100, {});
    v.number(QStringLiteral("Picture Pen"), picturePen, 3, {});
    v.number(QStringLiteral("Picture Numbering"), pictureNumbering, 1, {});
    v.number(QStringLiteral("Export Format"), exportFormat, 2, checkUnsignedAtMost(sequenceFormatCount - 1));
    v.number(QStringLiteral("Open Type"), openType, 4, checkClamp(1, 5));
    v.number(QStringLiteral("Save Type"), saveType, 1, checkClamp(1, 2));
    v.number(QStringLiteral("Export Block"), exportBlock, 60, checkAtLeast(1));
    v.number(QStringLiteral("Export BPL"), exportBPL, 1, checkAtLeast(1));
    v.boolean(QStringLiteral("Export Numbering"), exportNumbering, false);
    v.boolean(QStringLiteral("Export Trim 5 Opt"), exportTrim5Opt, false);
    v.number(QStringLiteral("Export Trim 5"), exportTrim5, 0, {});
    v.number(QStringLiteral("Export Length"), exportLength, 0, {});
    v.boolean(QStringLiteral("Open Trim Quality"), openTrimQuality, false);
    v.boolean(QStringLiteral("Trim Quality"), trimQuality, false);
    v.boolean(QStringLiteral("Open Trim 5 Opt"), openTrim5Opt, false);
    v.number(QStringLiteral("Export Window"), exportWindow, 10, checkAtLeast(1));
    v.number(QStringLiteral("Export Min Q"), exportMinQ, 15, {});
    v.boolean(QStringLiteral("Use filename"), useFilename, false);
    v.number(QStringLiteral("X Zoom"), xZoom, -1, {});
    v.number(QStringLiteral("Y Zoom"), yZoom, -1, {});
    v.boolean(QStringLiteral("Auto Y Zoom"), autoYZoom, true);
    v.boolean(QStringLiteral("Continuous edit"), continuousEdit, false);
    v.boolean(QStringLiteral("Original Sequence"), originalSequence, false);
    v.boolean(QStringLiteral("Confidence Values"), confidenceValues, true);
    v.boolean(QStringLiteral("Ignore Name"), ignoreName, false);
    v.translation(translationMode, autoFrame);
    v.text(QStringLiteral("Find"), findText);
    v.boolean(QStringLiteral("Enable drag"), enableDrag, true);
    v.extensions(exportExtensions);
    v.number(QStringLiteral("Shortcuts"), shortcuts, 0, checkBits(7));
    v.boolean(QStringLiteral("Find Align"), findAlign, false);
    v.number(QStringLiteral("Find Score"), findScore, 85, {});
    v.boolean(QStringLiteral("Remove vector"), removeVector, false);
    v.boolean(QStringLiteral("Open cutoff"), openCutoff, false);
    v.number(QStringLiteral("Vector Score"), vectorScore, 85, {});
    v.number(QStringLiteral("Genetic code"), geneticCode, 0, checkIndex(environment.geneticCodeCount));
    v.number(QStringLiteral("Files Assocs"), filesAssocs, 9, checkBits(1 | 2 | 8));
    v.setup(setup3);
}
