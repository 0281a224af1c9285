// Plays a second process for the shell tests:
//   handover FOLDER SEPARATE FILE...  a later start: hands the files over;
//                                     prints the files left to open itself;
//                                     exit 0 when it would end now, 3 otherwise
//   hold FOLDER                       a first start that never finishes
//                                     starting: prints "first" or "not first",
//                                     then waits to be killed
//   mimetype FILE                     prints the MIME type the shell sees
#include "app/single_instance.h"

#include <QCoreApplication>
#include <QMimeDatabase>
#include <QThread>
#include <cstdio>

namespace {
int handOver(const QStringList& args)
{
    if (args.size() < 2)
        return 2;
    SingleInstance instance(args[0]);
    StartupOptions options;
    options.goToBase = 120;
    options.frame = -1;
    options.separateInstance = args[1] == QLatin1String("1") ? 1 : 0;
    const HandOverResult result = instance.handOver(options, args.mid(2));
    for (const QString& file : result.filesToOpen)
        std::printf("%s\n", qPrintable(file));
    return result.endNow ? 0 : 3;
}

int hold(const QStringList& args)
{
    if (args.isEmpty())
        return 2;
    SingleInstance instance(args[0]);
    // The socket of a program that dies while starting is left behind too.
    if (instance.isFirstInstance())
        instance.listen([](const InstanceMessage&) { return true; });
    std::printf("%s\n", instance.isFirstInstance() ? "first" : "not first");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return 2;
    const QString command = args[0];
    if (command == QLatin1String("handover"))
        return handOver(args.mid(1));
    if (command == QLatin1String("hold"))
        return hold(args.mid(1));
    if (command == QLatin1String("mimetype") && args.size() == 2) {
        std::printf("%s\n", qPrintable(QMimeDatabase().mimeTypeForFile(args[1]).name()));
        return 0;
    }
    return 2;
}
