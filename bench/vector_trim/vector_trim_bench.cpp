// Vector trimming of the shared reads against a library of 20 entries, and
// the alignment search of a 25-base query over the same reads, in reads per
// second of processor time. Then the same with the reads made 2 and 4 times
// longer and the library 2 and 4 times larger: both should cost time in
// proportion.
// Usage: vector_trim_bench [TRACE_FOLDER]

#include "analysis/sequence_search.h"
#include "analysis/vector_library.h"
#include "analysis/vector_trim.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "platform/exception.h"
#include "platform/ui_services.h"

#include <QDir>

#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kLibrarySize = 20;
constexpr int kEntryLength = 25;
constexpr int kQueryLength = 25;
constexpr int kVectorScore = 85;
constexpr double kMinSeconds = 0.5;

std::string randomBases(size_t count, std::mt19937& generator)
{
    static constexpr char kBases[] = "ACGT";
    std::string bases(count, 'A');
    for (char& base : bases)
        base = kBases[generator() % 4];
    return bases;
}

// Entries of every kind of location, none of which occurs in the reads, so
// every alignment runs over the whole of its end of the read.
CVectorSeqs libraryOf(int size, unsigned seed)
{
    std::mt19937 generator(seed);
    CVectorSeqs library;
    for (int i = 0; i < size; ++i) {
        VectorEntry entry;
        entry.description = QStringLiteral("entry %1").arg(i);
        entry.sequence = QByteArray::fromStdString(randomBases(kEntryLength, generator));
        entry.location = i % kVectorLocationCount;
        entry.id = i;
        library.add(entry);
    }
    return library;
}

std::vector<TraceRecord> sharedReads(const QString& folder)
{
    std::vector<TraceRecord> reads;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (name.endsWith(QLatin1String(".json")) || name.endsWith(QLatin1String(".md")))
            continue;
        TraceRecord record;
        try {
            loadTrace(dir.filePath(name), record);
        } catch (const CException&) {
            continue;
        }
        if (record.edited.size() >= 100)
            reads.push_back(std::move(record));
    }
    return reads;
}

// The read repeated: the same bases and qualities, peaks carried on.
TraceRecord repeated(const TraceRecord& read, int times)
{
    TraceRecord longer;
    longer.traces.channelCount = read.traces.channelCount;
    longer.traces.pointCount = read.traces.pointCount * times;
    const CBaseCalls& calls = read.edited;
    for (int t = 0; t < times; ++t) {
        longer.edited.bases.insert(longer.edited.bases.end(), calls.bases.begin(), calls.bases.end());
        longer.edited.quality.insert(longer.edited.quality.end(), calls.quality.begin(), calls.quality.end());
        for (int32_t p : calls.positions)
            longer.edited.positions.push_back(p + t * read.traces.pointCount);
    }
    return longer;
}

// Processor seconds per read of work(read), over as many rounds as fill
// kMinSeconds.
double secondsPerRead(const std::vector<TraceRecord>& reads, const std::function<int64_t(const TraceRecord&)>& work)
{
    int64_t sink = 0;
    int64_t count = 0;
    const std::clock_t start = std::clock();
    double seconds = 0;
    do {
        for (const TraceRecord& read : reads) {
            sink += work(read);
            ++count;
        }
        seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    } while (seconds < kMinSeconds);
    if (sink == 42)
        std::fputc(' ', stderr); // keeps the work from being optimised away
    return seconds / double(count);
}

void printGrowth(const char* what, const char* scale, const std::vector<double>& times)
{
    std::printf("%-34s", what);
    for (size_t i = 0; i < times.size(); ++i)
        std::printf("  %s x%d: %8.1f us", scale, 1 << i, times[i] * 1e6);
    std::printf("   growth:");
    for (size_t i = 1; i < times.size(); ++i)
        std::printf(" %.2f", times[i] / times[0]);
    std::printf("  (linear: 2.00 4.00)\n");
}

} // namespace

int main(int argc, char* argv[])
{
    ScriptedUiServices quiet; // the readers' notes would only clutter the output
    setUiServices(&quiet);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TRACORA_SHARED_TRACES);
    const std::vector<TraceRecord> reads = sharedReads(folder);
    if (reads.empty()) {
        std::fprintf(stderr, "no reads in %s\n", qPrintable(folder));
        return 1;
    }
    int64_t bases = 0;
    for (const TraceRecord& read : reads)
        bases += read.edited.size();
    std::mt19937 generator(2024);
    const std::string query = randomBases(kQueryLength, generator);
    const BaseSpan querySpan(reinterpret_cast<const uint8_t*>(query.data()), query.size());

    auto trimWith = [](const CVectorSeqs& library) {
        return [&library](const TraceRecord& read) -> int64_t {
            return vectorTrim(read, library, kVectorScore).trims.leftTrim;
        };
    };
    auto search = [querySpan](const TraceRecord& read) -> int64_t {
        const BaseSpan sequence(read.edited.bases.data(), read.edited.bases.size());
        return findAlignment(sequence, querySpan, kVectorScore, 0, SearchDirection::forward, true);
    };

    std::vector<CVectorSeqs> libraries;
    for (int factor = 1; factor <= 4; factor *= 2)
        libraries.push_back(libraryOf(kLibrarySize * factor, 7));
    std::vector<std::vector<TraceRecord>> lengthened;
    for (int factor = 1; factor <= 4; factor *= 2) {
        std::vector<TraceRecord> longer;
        for (const TraceRecord& read : reads)
            longer.push_back(repeated(read, factor));
        lengthened.push_back(std::move(longer));
    }

    std::printf("%zu shared reads, %.0f bases on average; library of %d entries of %d bases\n", reads.size(),
                double(bases) / double(reads.size()), kLibrarySize, kEntryLength);
    const double trim = secondsPerRead(reads, trimWith(libraries[0]));
    const double find = secondsPerRead(reads, search);
    std::printf("vector trim:                      %10.0f reads/s\n", 1.0 / trim);
    std::printf("alignment search, %d-base query:  %10.0f reads/s\n", kQueryLength, 1.0 / find);

    std::vector<double> byLength, byLibrary, searchByLength;
    for (const auto& longer : lengthened) {
        byLength.push_back(secondsPerRead(longer, trimWith(libraries[0])));
        searchByLength.push_back(secondsPerRead(longer, search));
    }
    for (const CVectorSeqs& library : libraries)
        byLibrary.push_back(secondsPerRead(reads, trimWith(library)));
    printGrowth("vector trim, read length", "length", byLength);
    printGrowth("vector trim, library size", "entries", byLibrary);
    printGrowth("alignment search, read length", "length", searchByLength);
    return 0;
}
