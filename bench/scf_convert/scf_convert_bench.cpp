// Converts traces to SCF through the full open path (detection, reader,
// record) and the SCF writer, from a list of "input output" lines: the same
// list io_lib's convert_trace -fofn takes, so both do the same work.
// Usage: scf_convert_bench FOFN
// Prints the number of files converted; timing is taken from outside.

#include "formats/invalid_file_exception.h"
#include "formats/scf_writer.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "platform/memory_tuning.h"
#include "platform/ui_services.h"

#include <QFile>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOFN\n", argv[0]);
        return 2;
    }
    keepFreedMemoryForReuse(); // as the program itself does at start-up
    ScriptedUiServices quiet;
    setUiServices(&quiet);
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    long converted = 0;
    long failed = 0;
    while (!list.atEnd()) {
        const QList<QByteArray> names = list.readLine().simplified().split(' ');
        if (names.size() != 2)
            continue;
        const QString input = QString::fromLocal8Bit(names[0]);
        try {
            TraceRecord record;
            loadTrace(input, record);
            writeScf(QString::fromLocal8Bit(names[1]), record, input);
            ++converted;
        } catch (const CException& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            ++failed;
        }
    }
    std::printf("%ld\n", converted);
    return failed == 0 ? 0 : 1;
}
