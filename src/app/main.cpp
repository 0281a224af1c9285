#include "platform/memory_tuning.h"
#include "render_command.h"
#include "trace_dump.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
const char* const usage =
    "Usage: tracora [OPTION]... [FILE]...\n"
    "View and edit DNA sequencing chromatograms (ABIF .ab1/.abi, SCF, ZTR).\n"
    "\n"
    "  --dump FILE...   print what is read from each trace file as one JSON\n"
    "                   object per line; exit status 1 when any file failed\n";
const char* const usageTail =
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n";

int usageError(const QString& what)
{
    std::fprintf(stderr, "tracora: %s\nTry 'tracora --help' for more information.\n", what.toUtf8().constData());
    return 2;
}
} // namespace

int main(int argc, char* argv[])
{
    keepFreedMemoryForReuse();
    // Only rendering needs fonts and images; everything else stays on the core application.
    const bool render = argc > 1 && std::strcmp(argv[1], "--render") == 0;
    const std::unique_ptr<QCoreApplication> app =
        render ? makeRenderApplication(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Ornivale"));
    QCoreApplication::setApplicationName(QStringLiteral("Tracora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRACORA_VERSION));

    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.contains(QStringLiteral("--help"))) {
        std::fputs(usage, stdout);
        std::fputs(renderUsage, stdout);
        std::fputs(usageTail, stdout);
        return 0;
    }
    if (args.contains(QStringLiteral("--version"))) {
        std::printf("tracora %s\n", TRACORA_VERSION);
        return 0;
    }
    if (!args.isEmpty() && args.first() == QStringLiteral("--dump")) {
        QStringList files = args.mid(1);
        if (files.isEmpty())
            return usageError(QStringLiteral("--dump needs at least one file"));
        return runDump(files, false);
    }
    if (render)
        return runRender(args.mid(1));
    return usageError(QStringLiteral("the viewer is not available in this build; use --dump"));
}
