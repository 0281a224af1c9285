#include "batch_console.h"

#include "batch_convert.h"
#include "batch_export.h"
#include "batch_trace_data.h"

#include "analysis/genetic_code_list.h"
#include "analysis/vector_library.h"
#include "analysis/vector_settings.h"
#include "platform/profile_store.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

#include <QSettings>
#include <algorithm>
#include <array>
#include <optional>

namespace {
// /e: the digits 0 ... 5 choose Line, FASTA, FASTQ, EMBL, GenBank and GCG RSF.
constexpr std::array<int32_t, 6> exportFormatOfDigit = {0, 2, 3, 4, 5, 6};

const QStringList windowGeometry = {QStringLiteral("winsizeX"), QStringLiteral("winsizeY")};

// The settings for one batch: read at the start, written back at the end.
// Without a display there is no work area to size a first window by, and
// the first-run duties (file associations) belong to the window's start,
// so a batch leaves those values as the next window start expects them.
class ConsoleSettings {
public:
    ConsoleSettings() : m_store(CProfileStore::defaultPath())
    {
        setApplicationGeneticCodes(loadGeneticCodes());
        registerVectorLibrarySettings();
        for (const QString& name : windowGeometry)
            if (!m_store.contains(settingsSection, name))
                m_unsizedGeometry << name;
        SettingsEnvironment environment;
        environment.geneticCodeCount = applicationGeneticCodes().size();
        m_firstRun = LoadSettings(m_store, environment);
    }
    ~ConsoleSettings()
    {
        SaveSettings(m_store);
        if (m_firstRun) {
            m_store.WriteProfileInt(settingsSection, QStringLiteral("Setup3"), settings::setup3);
            m_store.flush();
        }
        if (!m_unsizedGeometry.isEmpty())
            forgetValues(m_store.path(), m_unsizedGeometry);
    }
    ConsoleSettings(const ConsoleSettings&) = delete;
    ConsoleSettings& operator=(const ConsoleSettings&) = delete;

private:
    static void forgetValues(const QString& path, const QStringList& names)
    {
        QSettings file(path, QSettings::IniFormat);
        for (const QString& name : names)
            file.remove(settingsSection + QLatin1Char('/') + name);
        file.sync();
    }

    CProfileStore m_store;
    QStringList m_unsizedGeometry; // window sizes the store did not hold
    bool m_firstRun = false;
};

int exitStatus(const BatchResult& result)
{
    return result.failed > 0 ? 1 : 0;
}

OverwriteState consoleOverwrite(const QString& options)
{
    return options.contains(QLatin1Char('w')) ? OverwriteState::always : OverwriteState::never;
}

void showError(const QString& message)
{
    uiServices().messageBox(message, MessageIcon::warning);
}

// --- /c ---

int runConversion(const CommandLine& line)
{
    const bool toScf = std::any_of(line.batchOptions.begin(), line.batchOptions.end(),
                                   [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    COverwriteConfirmation confirmation(nullptr, consoleOverwrite(line.batchOptions));
    const ConsoleSettings session;
    const BatchResult result = convertFiles(line.batchWords, toScf ? ConversionTarget::scf : ConversionTarget::abif,
                                            BatchTrimSettings::fromSettings(), applicationVectorSeqs(), confirmation);
    showBatchSummary(convertedMessage(result.count));
    return exitStatus(result);
}

// --- /e ---

void chooseExportFormat(const QString& options)
{
    for (const QChar c : options)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('5'))
            settings::exportFormat = exportFormatOfDigit[size_t(c.unicode() - '0')];
}

int runSequenceExport(const CommandLine& line)
{
    const QString& options = line.batchOptions;
    const bool oneFile = options.contains(QLatin1Char('a'));
    const QString output = line.batchWords.value(0);
    const QStringList files = line.batchWords.mid(1);
    if (!oneFile && !output.startsWith(QLatin1Char('.')))
        return reportUsageError(QStringLiteral("the output extension \"%1\" does not begin with \".\"").arg(output));
    const ConsoleSettings session;
    chooseExportFormat(options);
    const OverwriteState overwrite = consoleOverwrite(options);
    if (oneFile && overwrite == OverwriteState::never && outputExists(output)) {
        showError(QStringLiteral("\"%1\" already exists; nothing was exported (w replaces it).").arg(output));
        return 1;
    }
    BatchExportSettings settings = BatchExportSettings::fromSettings();
    BatchResult result;
    if (oneFile) {
        result = exportSequencesToOneFile(output, files, settings);
    } else {
        settings.extension = output;
        COverwriteConfirmation confirmation(nullptr, overwrite);
        result = exportSequencesToOwnFiles(files, settings, confirmation);
    }
    showBatchSummary(exportedMessage(result.count));
    return exitStatus(result);
}

// --- -d ---

int runTraceDataExport(const CommandLine& line)
{
    COverwriteConfirmation confirmation(nullptr, consoleOverwrite(line.batchOptions));
    const bool tabs = line.batchOptions.contains(QLatin1Char('t'));
    const ConsoleSettings session;
    const BatchResult result = exportTraceDataFiles(line.batchWords, tabs, confirmation);
    showBatchSummary(exportedMessage(result.count));
    return exitStatus(result);
}

// What each batch needs on the command line before anything is read.
std::optional<QString> missingWords(const CommandLine& line)
{
    const qsizetype files = line.batchWords.size() - (line.action == CommandAction::exportSequences ? 1 : 0);
    if (line.action == CommandAction::exportSequences && line.batchWords.isEmpty())
        return QStringLiteral("-e needs an output (an extension, or a file with a) and trace files");
    if (files <= 0)
        return QStringLiteral("no trace files given");
    return std::nullopt;
}
} // namespace

bool isConsoleBatch(CommandAction action)
{
    return action == CommandAction::convert || action == CommandAction::exportSequences ||
           action == CommandAction::exportTraceData;
}

int runConsoleBatch(const CommandLine& line)
{
    if (const auto missing = missingWords(line))
        return reportUsageError(*missing);
    switch (line.action) {
    case CommandAction::convert:
        return runConversion(line);
    case CommandAction::exportSequences:
        return runSequenceExport(line);
    case CommandAction::exportTraceData:
        return runTraceDataExport(line);
    default:
        return reportUsageError(QStringLiteral("not a batch"));
    }
}
