#include "lumicall_job.h"

#include "enhancement_settings.h"
#include "lumicall_job_fill.h"
#include "proxy_settings.h"

#include "lumiproc/lumiproc.h"
#include "lumiproc/seal.h"
#include "lumiproc/secret_memory.h"
#include "lumiproc/user_folders.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace {

constexpr int resultFieldCount = 7;
const QString workFolderName = QStringLiteral("Lumicall 6 RP");

// The library needs its work folder before the job starts.
bool makeWorkFolder()
{
    const std::optional<std::string> dataHome = tracora::userDataHome();
    return dataHome && tracora::makeFolders(*dataHome + "/" + workFolderName.toStdString(), 0700);
}

int leadingNumber(const QString& field)
{
    qsizetype end = 0;
    if (end < field.size() && (field[end] == QLatin1Char('-') || field[end] == QLatin1Char('+')))
        ++end;
    while (end < field.size() && field[end].isDigit() && field[end].unicode() < 128 && end < 10)
        ++end;
    bool ok = false;
    const int value = field.left(end).toInt(&ok);
    return ok ? value : 0;
}

struct LibraryText {
    void operator()(LmChar* text) const { lmRemoteFree(text); }
};

// The job itself; -1 when there is no usable answer.
int runJob(const QString& inputPath, const QString& outputFolder, LumicallResult& result, bool singleFile)
{
    makeWorkFolder(); // the library reports a missing folder with a code of its own
    // The plain block holds the proxy password: it lives in pages kept out
    // of core dumps and is wiped when they go, before the long call.
    auto plain = std::make_unique<std::vector<LumicallJobBlock, tracora::SecretAllocator<LumicallJobBlock>>>(1);
    LumicallJobBlock& block = plain->front();
    copyJobText(block.inputPath, inputPath);
    copyJobText(block.outputFolder, outputFolder);
    const EnhancementSettings& settings = enhancementSettings();
    fillJobBlock(block, singleFile, settings.basic, settings.advanced, lumicallConnection());
    // Sealing failed: the library gets no bytes and answers with null.
    const std::vector<unsigned char> sealed =
        tracora::sealBytes(&block, sizeof block).value_or(std::vector<unsigned char> {});
    plain.reset();
    const JobRecord record {sealed.empty() ? nullptr : sealed.data(), static_cast<uint32_t>(sealed.size())};
    const std::unique_ptr<LmChar, LibraryText> text(lmRemoteRun(&record));
    if (!text)
        return -1;
    return parseLumicallResultLine(QString::fromUtf16(text.get()), result);
}

} // namespace

int parseLumicallResultLine(const QString& line, LumicallResult& result)
{
    if (!line.contains(QLatin1Char('\t')))
        return -1;
    const QStringList fields = line.split(QLatin1Char('\t'));
    QString* targets[resultFieldCount] = {&result.code, &result.text, &result.inHighQb,
                                          &result.outHighQb, &result.time, &result.date,
                                          &result.tracePath};
    for (int i = 0; i < resultFieldCount; ++i)
        *targets[i] = i < fields.size() ? fields[i] : QString();
    if (fields.size() > resultFieldCount)
        result.tracePath = fields.mid(resultFieldCount - 1).join(QLatin1Char('\t'));
    return leadingNumber(result.code);
}

int RunLumicallJob(const QString& inputPath, const QString& outputFolder, LumicallResult& result, bool singleFile)
{
    if (outputFolder.isEmpty())
        return -1;
    int code = -1;
    try {
        // Codes are never negative; anything else is no usable answer.
        code = std::max(runJob(inputPath, outputFolder, result, singleFile), -1);
    } catch (const std::exception&) {
        code = -1;
    }
    if (code < 0)
        showLumicallMessage(QStringLiteral("Lumicall runtime error."), MessageIcon::warning);
    return code;
}

void showLumicallMessage(const QString& text, MessageIcon icon)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        uiServices().messageBox(text, icon);
        return;
    }
    QMetaObject::invokeMethod(app, [text, icon] { uiServices().messageBox(text, icon); }, Qt::QueuedConnection);
}
