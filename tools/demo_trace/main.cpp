// Writes the demonstration trace as an ABIF file: demo_trace OUT.ab1 [SEED]
#include "demo_trace.h"
#include "formats/abif_writer.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char* argv[])
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "Usage: demo_trace OUT.ab1 [SEED]\n");
        return 2;
    }
    const uint32_t seed = argc == 3 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 20240307;
    try {
        const DemoTrace demo = simulateDemoTrace(seed);
        writeAbif(QString::fromLocal8Bit(argv[1]), demo.record);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demo_trace: %s\n", e.what());
        return 1;
    }
    return 0;
}
