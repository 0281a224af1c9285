#include "lumicall_single_command.h"

#include "enhancement_settings.h"
#include "lumicall_single_dlg.h"
#include "proxy_prompt.h"

#include "lumiproc/user_folders.h"
#include "platform/ui_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace {

// The job's outputs go to a folder of this job alone: a fixed name in the
// shared temporary folder could be taken over by another user beforehand.
std::unique_ptr<QTemporaryDir> makeOutputFolder()
{
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tracora-lumicall-XXXXXX"));
    if (folder->isValid())
        return folder;
    if (const std::optional<std::string> data = tracora::tracoraDataFolder()) {
        folder = std::make_unique<QTemporaryDir>(QString::fromStdString(*data) + QStringLiteral("/lumicall-XXXXXX"));
        if (folder->isValid())
            return folder;
    }
    return nullptr;
}

// The setting "Use edited basecalls" answers the document's state for one job.
class EditedBasecallsOverride {
public:
    explicit EditedBasecallsOverride(bool edited)
        : m_setting(enhancementSettings().advanced.useEditedBasecalls), m_saved(m_setting)
    {
        m_setting = edited;
    }
    ~EditedBasecallsOverride() { m_setting = m_saved; }
    EditedBasecallsOverride(const EditedBasecallsOverride&) = delete;
    EditedBasecallsOverride& operator=(const EditedBasecallsOverride&) = delete;

private:
    bool& m_setting;
    bool m_saved;
};

int runBehindPleaseWait(QWidget* parent, const QString& path, const QString& outputFolder, bool edited,
                        LumicallResult& result)
{
    const EditedBasecallsOverride override(edited);
    CLumicallSingleDlg wait(path, outputFolder, parent);
    const int code = wait.exec();
    result = wait.result();
    return code;
}

} // namespace

void runLumicallSingleCommand(QWidget* parent, LumicallDocument& document)
{
    if (!document.holdsAbifImage() || !runProxyPrompt(parent))
        return;
    if (document.enhanced()
        && uiServices().messageBox(QStringLiteral("This file has already been processed with Lumicall. Are you sure "
                                                  "you want to process it again?"),
                                   MessageIcon::question, MessageButtons::yesNo)
            != MessageAnswer::yes)
        return;
    const bool edited = document.hasEdits();
    if (!document.saveModified())
        return;
    const std::unique_ptr<QTemporaryDir> folder = makeOutputFolder();
    if (!folder) {
        showLumicallMessage(QStringLiteral("Lumicall runtime error."), MessageIcon::warning);
        return;
    }
    const QString outputFolder = folder->path() + QLatin1Char('/');
    LumicallResult result;
    const int code = runBehindPleaseWait(parent, document.path(), outputFolder, edited, result);
    if (code < 0)
        return;
    const QString enhancedTrace = outputFolder + QFileInfo(document.path()).fileName();
    if (code == 0)
        document.reload(enhancedTrace);
    document.setEnhanced(code == 0);
    QFile::remove(enhancedTrace);
    QFile::remove(outputFolder + QStringLiteral("lumicall.log"));
    document.showStatus(QStringLiteral("Sample: %1   Lumicall: %2, %3 bases in, %4 bases out")
                            .arg(document.sampleName(), result.text, result.inHighQb, result.outHighQb));
}
