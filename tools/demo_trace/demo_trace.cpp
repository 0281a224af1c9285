#include "demo_trace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace {

// A pUC19-style cloning site (typed for this demo, not checked base by base
// against the vector), read from the reverse primer towards the insert.
constexpr char vector5[] = "CAGCTATGACCATGATTACGCCAAGCTTGCATGCCTGCAGGTCGACTCTAGAGGATCC";
// An enhanced green fluorescent protein coding sequence, start to stop.
constexpr char insert[] =
    "ATGGTGAGCAAGGGCGAGGAGCTGTTCACCGGGGTGGTGCCCATCCTGGTCGAGCTGGACGGCGACGTAAACGGCCACAAGTTCAGCGTGTCCGGCGAGGGC"
    "GAGGGCGATGCCACCTACGGCAAGCTGACCCTGAAGTTCATCTGCACCACCGGCAAGCTGCCCGTGCCCTGGCCCACCCTCGTGACCACCCTGACCTACGGC"
    "GTGCAGTGCTTCAGCCGCTACCCCGACCACATGAAGCAGCACGACTTCTTCAAGTCCGCCATGCCCGAAGGCTACGTCCAGGAGCGCACCATCTTCTTCAAG"
    "GACGACGGCAACTACAAGACCCGCGCCGAGGTGAAGTTCGAGGGCGACACCCTGGTGAACCGCATCGAGCTGAAGGGCATCGACTTCAAGGAGGACGGCAAC"
    "ATCCTGGGGCACAAGCTGGAGTACAACTACAACAGCCACAACGTCTATATCATGGCCGACAAGCAGAAGAACGGCATCAAGGTGAACTTCAAGATCCGCCAC"
    "AACATCGAGGACGGCAGCGTGCAGCTCGCCGACCACTACCAGCAGAACACCCCCATCGGCGACGGCCCCGTGCTGCTGCCCGACAACCACTACCTGAGCACC"
    "CAGTCCGCCCTGAGCAAAGACCCCAACGAGAAGCGCGATCACATGGTCCTGCTGGAGTTCGTGACCGCCGCCGGGATCACTCTCGGCATGGACGAGCTGTAC"
    "AAGTAA";
// The vector again past the insert, where the read fades out.
constexpr char vector3[] = "GAATTCGTAATCATGGTCATAGCTGTTTCCTGTGTGAAATTGTTATCCGCTCACAATTCCACACAACATACGAGCCGGAAGCATAAAGTG";

constexpr char channelLetters[4] = {'G', 'A', 'T', 'C'};
constexpr int leadIn = 420;  // samples before the first peak: primer and dye front
constexpr int tailOut = 260; // samples after the last peak

int channelOf(char base)
{
    for (int c = 0; c < 4; ++c)
        if (channelLetters[c] == base)
            return c;
    return 0;
}

// Normal deviates from the standard engine by Box-Muller, so the trace is the
// same whatever the standard library.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_engine(seed) {}
    double uniform() { return (double(m_engine()) + 0.5) / 4294967296.0; }
    double normal()
    {
        const double u = uniform();
        const double v = uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

private:
    std::mt19937 m_engine;
};

struct Peak {
    double centre;
    double sigma;
    double height;
    int channel;
};

// The IUPAC letter for two bases under one peak.
char mixedCode(char a, char b)
{
    const auto has = [&](char x) { return a == x || b == x; };
    if (has('A') && has('G'))
        return 'R';
    if (has('C') && has('T'))
        return 'Y';
    if (has('G') && has('T'))
        return 'K';
    if (has('A') && has('C'))
        return 'M';
    if (has('C') && has('G'))
        return 'S';
    return 'W';
}

// Dye terminators leave some bases weak after certain neighbours (a G after an A most of all).
double contextFactor(char previous, char base)
{
    if (previous == 'A' && base == 'G')
        return 0.45;
    if (previous == 'G' && base == 'G')
        return 0.8;
    if (previous == 'C' && base == 'T')
        return 1.25;
    if (base == 'T')
        return 1.1;
    return 1.0;
}

void addPeak(std::array<std::vector<double>, 4>& signal, const Peak& peak)
{
    const int points = int(signal[0].size());
    const int from = std::max(0, int(peak.centre - 5 * peak.sigma));
    const int to = std::min(points - 1, int(peak.centre + 5 * peak.sigma) + 1);
    for (int s = from; s <= to; ++s) {
        const double d = (s - peak.centre) / peak.sigma;
        signal[size_t(peak.channel)][size_t(s)] += peak.height * std::exp(-0.5 * d * d);
    }
}

} // namespace

QByteArray demoSequence()
{
    return QByteArray(vector5) + QByteArray(insert) + QByteArray(vector3);
}

int32_t demoVectorLength()
{
    return int32_t(sizeof vector5 - 1);
}

namespace {

struct Layout {
    std::vector<double> centres;
    std::vector<double> sigmas;
    int points = 0;
};

// Spacing widens slowly along the run and wobbles from peak to peak; peaks
// broaden, slowly at first and fast near the end, so resolution fades.
Layout placePeaks(int n, Noise& noise)
{
    Layout layout;
    double x = leadIn;
    for (int i = 0; i < n; ++i) {
        const double along = double(i) / n;
        layout.centres.push_back(x);
        const double frayed = i < 30 ? 1.0 + (30 - i) * 0.08 : 1.0; // smeared start
        layout.sigmas.push_back((1.7 + 1.4 * along + 3.2 * std::pow(along, 4)) * frayed);
        x += 10.6 + 2.6 * along + noise.normal() * (0.35 + 1.2 * along * along);
    }
    layout.points = int(x) + tailOut;
    return layout;
}

// What a base caller would report for the peak near `centre`: the strongest
// channel at the highest point within two samples, a mixed code when a second
// channel stands at least a third as tall, N when nothing stands out.
struct Call {
    char letter;
    int32_t position;
    double top;
    double second;
};

Call callAt(const CTraces& traces, double centre)
{
    Call best{'N', 0, -1.0, 0.0};
    for (int s = int(std::lround(centre)) - 2; s <= int(std::lround(centre)) + 2; ++s) {
        if (s < 0 || s >= traces.pointCount)
            continue;
        std::array<double, 4> v{};
        for (int c = 0; c < 4; ++c)
            v[size_t(c)] = traces.channels[size_t(c)].samples[size_t(s)];
        const int topChannel = int(std::max_element(v.begin(), v.end()) - v.begin());
        if (v[size_t(topChannel)] <= best.top)
            continue;
        const double top = v[size_t(topChannel)];
        v[size_t(topChannel)] = -1.0;
        const int secondChannel = int(std::max_element(v.begin(), v.end()) - v.begin());
        best = {channelLetters[topChannel], s, top, v[size_t(secondChannel)]};
        if (best.second >= top / 3)
            best.letter = mixedCode(channelLetters[topChannel], channelLetters[secondChannel]);
    }
    if (best.top < 70)
        best.letter = 'N';
    return best;
}

// Quality from the peak itself: how far it stands above the other channels,
// how well it is separated from its neighbours, how evenly it is spaced and
// how strong it is, on the 0-60 scale of a base caller.
uint8_t judgeQuality(const Call& call, double sigma, double before, double after)
{
    const double purity = std::max(0.0, 1.0 - 1.5 * std::min(1.0, call.second / std::max(call.top, 1.0)));
    const double resolution = std::clamp(1.55 - 2.6 * sigma / ((before + after) / 2), 0.0, 1.0);
    const double evenness = std::max(0.0, 1.0 - 3.0 * std::abs(before - after) / (before + after));
    const double strength = std::clamp((call.top - 20.0) / 220.0, 0.0, 1.0);
    const double q = 62.0 * purity * resolution * evenness * strength;
    return uint8_t(std::clamp(std::lround(q), 2L, 60L));
}

void callBases(TraceRecord& record, const Layout& layout)
{
    const int n = int(layout.centres.size());
    record.edited.resize(n);
    for (int i = 0; i < n; ++i) {
        const Call call = callAt(record.traces, layout.centres[size_t(i)]);
        const double before = i > 0 ? layout.centres[size_t(i)] - layout.centres[size_t(i - 1)] : 12.0;
        const double after = i + 1 < n ? layout.centres[size_t(i + 1)] - layout.centres[size_t(i)] : 12.0;
        record.edited.bases[size_t(i)] = uint8_t(call.letter);
        // Peaks stay in order even where two calls land on the same sample.
        const int32_t previous = i > 0 ? record.edited.positions[size_t(i - 1)] : -1;
        record.edited.positions[size_t(i)] = std::max(call.position, previous + 1);
        record.edited.quality[size_t(i)] = judgeQuality(call, layout.sigmas[size_t(i)], before, after);
    }
    record.original = record.edited;
    record.hasQuality = record.edited.hasQualityValues();
}

// The run's description: names, dates and the figures a sequencer reports.
void describeRun(TraceRecord& record)
{
    record.sampleName = QStringLiteral("Tracora demo");
    record.comment = QStringLiteral("Simulated by demo_trace: pUC-style cloning site, EGFP insert");
    record.lane = 7;
    record.basecallStart = leadIn - 60;
    record.spacing = record.edited.averageSpacing();
    for (int c = 0; c < 4; ++c) {
        const auto& samples = record.traces.channels[size_t(c)].samples;
        double sum = 0;
        for (int32_t v : samples)
            sum += v;
        record.traces.signal[size_t(c)] = int32_t(sum / std::max<size_t>(samples.size(), 1) * 4);
    }
    record.runStart = RunDateTime{9, 5, 14, 7, 2, 2024};
    record.runStop = RunDateTime{41, 52, 15, 7, 2, 2024};
}

double envelope(int i)
{
    const double rise = 1.0 - std::exp(-(i + 2) / 30.0);
    return 1900.0 * rise * std::exp(-i / 760.0);
}

} // namespace

DemoTrace simulateDemoTrace(uint32_t seed)
{
    DemoTrace demo;
    demo.truth = demoSequence();
    demo.vectorEnd = demoVectorLength();
    const int n = int(demo.truth.size());
    Noise noise(seed);
    const Layout layout = placePeaks(n, noise);

    std::array<std::vector<double>, 4> signal;
    for (auto& channel : signal)
        channel.assign(size_t(layout.points), 0.0);

    // Second bases under a few peaks of the insert, as from a mixed template.
    const int mixedAt[] = {demo.vectorEnd + 143, demo.vectorEnd + 297, demo.vectorEnd + 418, demo.vectorEnd + 566};
    std::vector<char> secondBase(size_t(n), 0);
    for (int i : mixedAt) {
        const char own = demo.truth[i];
        secondBase[size_t(i)] = own == 'A' ? 'G' : own == 'G' ? 'A' : own == 'C' ? 'T' : 'C';
        demo.mixedBases.push_back(i);
    }

    for (int i = 0; i < n; ++i) {
        const char base = demo.truth[i];
        const char previous = i > 0 ? demo.truth[i - 1] : 'N';
        const double height = envelope(i) * contextFactor(previous, base) * std::exp(0.22 * noise.normal());
        const Peak peak{layout.centres[size_t(i)], layout.sigmas[size_t(i)], height, channelOf(base)};
        addPeak(signal, peak);
        if (secondBase[size_t(i)]) {
            const Peak under{peak.centre + 0.4, peak.sigma, height * (0.5 + 0.15 * noise.uniform()),
                             channelOf(secondBase[size_t(i)])};
            addPeak(signal, under);
        }
    }
    // The dye front: a broad blob of unincorporated terminator near the start.
    addPeak(signal, Peak{leadIn + 95.0, 14.0, 700.0, channelOf('T')});
    addPeak(signal, Peak{leadIn - 120.0, 40.0, 450.0, channelOf('G')});

    // Background that rises a little with the signal, and noise that does not.
    auto& traces = demo.record.traces;
    traces.channelCount = 4;
    traces.pointCount = layout.points;
    for (int c = 0; c < 4; ++c) {
        traces.channels[size_t(c)].base = uint8_t(channelLetters[c]);
        auto& samples = traces.channels[size_t(c)].samples;
        samples.resize(size_t(layout.points));
        for (int s = 0; s < layout.points; ++s) {
            const double wander = 12.0 + 10.0 * std::sin(s / 410.0 + c * 1.3);
            const double value = signal[size_t(c)][size_t(s)] + wander + 7.0 * noise.normal();
            samples[size_t(s)] = int32_t(std::lround(std::max(0.0, value)));
        }
    }
    traces.recomputeMax();
    callBases(demo.record, layout);
    describeRun(demo.record);
    return demo;
}
