// Runs a fuzz entry point over the files named on the command line.

#include <QFile>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        QFile f(QString::fromLocal8Bit(argv[i]));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        QByteArray bytes = f.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        // Every prefix cut at a few places: truncated files must fail cleanly.
        for (qsizetype cut : {qsizetype(0), qsizetype(130), bytes.size() / 3, bytes.size() - 1})
            if (cut >= 0 && cut < bytes.size())
                LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(cut));
    }
    std::printf("replayed %d inputs\n", argc - 1);
    return 0;
}
