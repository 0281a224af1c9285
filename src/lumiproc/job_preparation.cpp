#include "job_preparation.h"

#include "job_context.h"
#include "text_convert.h"
#include "user_folders.h"

#include <climits>
#include <stdexcept>
#include <sodium.h>
#include <sys/stat.h>

namespace lumiproc {
namespace {

constexpr int kJobNameLetters = 12;
constexpr int kOptionsNotEncoded = 20;
constexpr int kNoApplicationData = 23;
constexpr size_t kExtensionLength = 4;

void appendNumber(std::string& out, const char* piece, int32_t value)
{
    out += piece;
    out += std::to_string(value);
}

void appendNumbers(std::string& out, const char* piece, std::initializer_list<int32_t> values)
{
    out += piece;
    for (int32_t value : values)
        out += " " + std::to_string(value);
}

const char* seqOutputPiece(int32_t code)
{
    switch (code) {
    case 7: return " -s noseq";
    case 2: return " -s fasta";
    case 4: return " -s fasta_qual";
    default: return "";
    }
}

const char* basecallerPiece(int32_t code)
{
    switch (code) {
    case 0: return " -bc kb";
    case 3: return " -bc pk";
    case 2: return " -bc pf";
    case 4: return " -bc rt";
    default: return "";
    }
}

const char* traceOutputPiece(int32_t code)
{
    switch (code) {
    case 0: return " -t scf";
    case 2: return " -t abi_scf";
    case 3: return " -t abi_kb";
    case 4: return " -t abi_np";
    default: return "";
    }
}

const char* signalStartPiece(int32_t code)
{
    switch (code) {
    case 1: return " -sp first";
    case 2: return " -sp second";
    default: return "";
    }
}

void setCallerPaths(JobContext& job)
{
    const LumicallJobBlock& block = job.block;
    std::u16string input = fieldText(block.inputPath, LM_LONG_TEXT);
    job.inputPath = toUtf8(input);
    job.outputFolder = toUtf8(fieldText(block.outputFolder, LM_LONG_TEXT));
    job.accountCode = toUtf8(fieldText(block.accountCode, LM_SHORT_TEXT));
    size_t slash = input.rfind(u'/');
    job.inputFileName = slash == std::u16string::npos ? input : input.substr(slash + 1);
    // Names too short to carry an extension keep their whole text.
    job.baseName = job.inputFileName.size() > kExtensionLength
        ? job.inputFileName.substr(0, job.inputFileName.size() - kExtensionLength)
        : job.inputFileName;
    job.outputTracePath = job.inOutputFolder(job.inputFileName);
    job.logPath = job.inOutputFolder(std::string("lumicall.log"));
    struct stat info {};
    job.outputMode = stat(job.inputPath.c_str(), &info) == 0 ? (info.st_mode & 0666) : 0666;
}

void setWorkPaths(JobContext& job, const std::string& workFolder)
{
    job.workFolder = workFolder;
    job.jobName = newJobName();
    job.archivePath = workFolder + "/" + job.jobName + ".7z";
    job.stagingFolder = workFolder + "/" + job.jobName + ".out";
}

} // namespace

std::string newJobName()
{
    if (sodium_init() < 0)
        throw std::runtime_error("no random source");
    std::string name;
    for (int i = 0; i < kJobNameLetters; ++i)
        name += static_cast<char>('a' + randombytes_uniform(26));
    return name;
}

std::string buildOptionString(const LumicallJobBlock& b, const std::string& jobName, uint32_t accountNumber)
{
    std::string s = jobName + ".ab1";
    if (b.goodQuality != 20) appendNumber(s, " -q ", b.goodQuality);
    if (b.forceProcessing) s += " -f yes";
    if (b.goodBaseImprovement != -20) appendNumber(s, " -c ", b.goodBaseImprovement);
    s += seqOutputPiece(b.seqOutput);
    if (b.phdOutput == 0) s += " -p phd";
    s += basecallerPiece(b.basecaller);
    if (b.fuseTrace != 1) appendNumber(s, " -ft ", b.fuseTrace);
    if (b.fuseBasecall != 0) appendNumber(s, " -fb ", b.fuseBasecall);
    if (b.noPeakResolution) s += " -np yes";
    if (b.cleanBaseline) s += " -cb yes";
    if (b.extraBaseline != 0) appendNumber(s, " -xb ", b.extraBaseline);
    if (b.extraNormalization) s += " -xn yes";
    if (b.useEditedBasecalls) s += " -eb yes";
    if (b.trimBothEnds == 0) s += " -ts no";
    if (b.simpleMixedBasecall) s += " -smb yes";
    if (b.setAbiLimits == 0) s += " -al no";
    s += traceOutputPiece(b.traceOutput);
    if (b.nThreshold != 5) appendNumber(s, " -n ", b.nThreshold);
    if (b.skipShortPcr != 500) appendNumber(s, " -sm ", b.skipShortPcr);
    if (b.smoothBase != 0 && b.smoothLevel != 0) appendNumbers(s, " -xs", {b.smoothBase, b.smoothLevel});
    if (b.mixedPeak != 0) appendNumber(s, " -m ", b.mixedPeak);
    if (b.stealthMode) s += " -st yes";
    if (b.noiseRawData) s += " -nr yes";
    if (b.skipShortTraces) s += " -ss yes";
    if (b.trueProfile) s += " -tp yes";
    if (b.trimAllTraces == 0) s += " -at no";
    if (b.secondaryNoisePeaks != 0) appendNumber(s, " -nsp ", b.secondaryNoisePeaks);
    if (b.qAvgValue != 0 && b.qAvgWindow != 0) appendNumbers(s, " -wq", {b.qAvgValue, b.qAvgWindow});
    if (b.clearEnd != 0) appendNumbers(s, " -cr", {b.clearStart, b.clearEnd});
    if (b.qCountValue != 0 && b.qCountWindow != 0 && b.qCountBases != 0)
        appendNumbers(s, " -qv", {b.qCountValue, b.qCountWindow, b.qCountBases});
    if (b.nTrimWindow != 0 && b.nTrimBases != 0) appendNumbers(s, " -nb", {b.nTrimWindow, b.nTrimBases});
    s += signalStartPiece(b.signalStart);
    if (b.encryptUploads) s += " -ef yes";
    s += " -lh " + std::to_string(accountNumber);
    return s;
}

std::string base64Encode(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), data, bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1); // the terminator libsodium counts in
    return text;
}

int prepareJob(JobContext& job)
{
    job.retryFiles = true;
    job.optionString.clear();
    job.resultLine.clear();
    job.inputFileName.clear();
    setCallerPaths(job);
    // The application-data folder stands for the user's data home here.
    auto dataHome = tracora::userDataHome();
    if (!dataHome || !tracora::makeFolders(*dataHome, 0700))
        return kNoApplicationData;
    setWorkPaths(job, *dataHome + "/Lumicall 6 RP");
    // Made here like the folders above it: without it every attempt would
    // fail to copy the input.
    if (!tracora::makeFolders(job.workFolder, 0700))
        return kNoApplicationData;
    const bool encrypted = job.block.encryptUploads != 0;
    job.optionString = buildOptionString(job.block, job.jobName, job.config.accountNumber(job.accountCode, encrypted));
    std::string fileName = base64Encode(job.optionString);
    // The encoded options become a file name, which the file system limits.
    if (job.optionString.size() > kLongestOptionString || fileName.size() > NAME_MAX
        || fileName.find('/') != std::string::npos)
        return kOptionsNotEncoded;
    job.workFilePath = job.workFolder + "/" + fileName;
    return 0;
}

} // namespace lumiproc
