#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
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
