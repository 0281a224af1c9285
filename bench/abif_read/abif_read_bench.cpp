// Reads the given trace files ROUNDS times through the full open path
// (detection, ABIF load, record) and prints milliseconds of processor time
// per file (processor time, so other load on the machine does not skew it).
// Usage: abif_read_bench ROUNDS FILE...

#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "platform/memory_tuning.h"
#include "platform/ui_services.h"

#include <ctime>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ROUNDS FILE...\n", argv[0]);
        return 2;
    }
    keepFreedMemoryForReuse(); // as the program itself does at start-up
    ScriptedUiServices quiet;
    setUiServices(&quiet);
    const int rounds = std::atoi(argv[1]);
    long reads = 0;
    long bases = 0;
    const std::clock_t start = std::clock();
    for (int r = 0; r < rounds; ++r) {
        for (int i = 2; i < argc; ++i) {
            TraceRecord record;
            loadTrace(QString::fromLocal8Bit(argv[i]), record);
            bases += record.edited.size();
            ++reads;
        }
    }
    double ms = double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
    std::printf("%.4f\n", ms / double(reads));
    std::fprintf(stderr, "tracora: %ld reads, %ld bases\n", reads, bases);
    return 0;
}
