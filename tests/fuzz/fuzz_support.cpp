#include "fuzz_support.h"

#include "formats/invalid_file_exception.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "platform/ui_services.h"

#include <QDir>
#include <cstdlib>
#include <span>
#include <unistd.h>

QString fuzzOutputFile(const char* suffix)
{
    return QDir::tempPath() + QStringLiteral("/tracora-fuzz-%1%2").arg(getpid()).arg(QString::fromLatin1(suffix));
}

bool fuzzLoad(const uint8_t* data, size_t size, TraceRecord& record)
{
    // Readers report; only the caller shows anything.
    static ScriptedUiServices ui;
    setUiServices(&ui);
    try {
        loadTrace(QStringLiteral("fuzz.in"), std::span<const uint8_t>(data, size), record);
    } catch (const CInvalidFileException&) {
        if (!record.isEmpty())
            std::abort();
        return false;
    }
    if (!ui.messages.empty())
        std::abort();
    return true;
}
