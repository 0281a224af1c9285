#include "fuzz_support.h"

#include "formats/invalid_file_exception.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "platform/ui_services.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <cstdlib>
#include <unistd.h>

namespace {
QString scratch(const char* suffix)
{
    return QDir::tempPath() + QStringLiteral("/tracora-fuzz-%1%2").arg(getpid()).arg(QString::fromLatin1(suffix));
}
} // namespace

QString fuzzInputFile(const uint8_t* data, size_t size)
{
    QString path = scratch(".in");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

QString fuzzOutputFile(const char* suffix)
{
    return scratch(suffix);
}

bool fuzzLoad(const uint8_t* data, size_t size, TraceRecord& record)
{
    static ScriptedUiServices ui; // the raw-data notice must not spam stderr
    setUiServices(&ui);
    ui.messages.clear();
    try {
        loadTrace(fuzzInputFile(data, size), record);
    } catch (const CInvalidFileException&) {
        if (!record.isEmpty())
            std::abort();
        return false;
    }
    return true;
}
