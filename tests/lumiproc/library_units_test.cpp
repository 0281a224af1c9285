// Pieces of the library checked on their own: configuration, text outputs,
// text conversion and the archiver runner.

#include "lumiproc/archiver.h"
#include "lumiproc/file_ops.h"
#include "lumiproc/job_context.h"
#include "lumiproc/library_config.h"
#include "lumiproc/output_naming.h"
#include "lumiproc/result_writer.h"
#include "lumiproc/service_client.h"
#include "lumiproc/text_convert.h"

#include "lumiproc_test_support.h"

#include <chrono>
#include <sys/wait.h>

namespace {
using namespace lumiproc_test;
using lumiproc::parseLibraryConfig;

TEST(LibraryConfig, ServerTableWithFallbackAndDefault)
{
    auto config = parseLibraryConfig("# hosts\n"
                                     "server.ABC = 127.0.0.1:8080 127.0.0.1:8081\n"
                                     "server.ONE=lumi.example\n"
                                     "server.* = https://spare.example:8443\n"
                                     "server.BAD = host/with/path\n");
    auto abc = config.serversFor("ABC");
    ASSERT_TRUE(abc);
    EXPECT_EQ(abc->regular, "http://127.0.0.1:8080");
    EXPECT_EQ(abc->fallback, "http://127.0.0.1:8081");
    // With one address, that address is also the fallback.
    EXPECT_EQ(config.serversFor("ONE")->fallback, "http://lumi.example");
    EXPECT_EQ(config.serversFor("other")->regular, "https://spare.example:8443");
    // A value containing a path is dropped, so BAD falls to the server.* entry.
    EXPECT_EQ(config.serversFor("BAD")->regular, "https://spare.example:8443") << "a bad host line is ignored";
    // With no configuration, no account has servers.
    EXPECT_FALSE(parseLibraryConfig("").serversFor("ABC"));
}

TEST(LibraryConfig, PasswordAccountNumbersAndPauses)
{
    auto defaults = parseLibraryConfig("");
    // With no configuration, the built-in password applies and pauses run at 100 percent.
    EXPECT_EQ(defaults.archivePassword, "Rq8Zv#Lp3Wm@Tk6Yb*Nx2Hd9Gs4Fj7Cu5Ea1Oi0Mw");
    EXPECT_EQ(defaults.pausePercent, 100);
    // An account without a configured number gets the 32-bit FNV-1a hash of its code, so "" gives
    // the offset basis 2166136261. The encrypted flag does not change this default.
    EXPECT_EQ(defaults.accountNumber("", false), 2166136261u) << "FNV-1a of nothing";
    EXPECT_EQ(defaults.accountNumber("a", true), 0xE40C292Cu) << "FNV-1a of \"a\"";

    // A # after a value stays part of the value, as the password "s3cret #1" shows.
    auto config = parseLibraryConfig("archive_password = s3cret #1\n"
                                     "account_number.ABC = 12345\n"
                                     "account_number_encrypted.ABC = 54321\n"
                                     "account_number.XYZ = -4\n"
                                     "pause_percent = 7\n");
    EXPECT_EQ(config.archivePassword, "s3cret #1");
    EXPECT_EQ(config.accountNumber("ABC", false), 12345u);
    EXPECT_EQ(config.accountNumber("ABC", true), 54321u);
    // The negative number is rejected, so both lookups fall back to the same hashed default.
    EXPECT_EQ(config.accountNumber("XYZ", false), config.accountNumber("XYZ", true)) << "bad number ignored";
    EXPECT_EQ(config.pausePercent, 7);
    // A percent above 100 yields 100.
    EXPECT_EQ(parseLibraryConfig("pause_percent = 250").pausePercent, 100);
}

TEST(LibraryConfig, EnvironmentOverridesTheFile)
{
    TempFolder temp;
    writeFile(temp.path() + "/my.conf", "archive_password = from-file\npause_percent = 50\n");
    // LUMIPROC_CONFIG picks the file. Inside the block both overriding variables are unset, so the
    // file's values show through.
    ScopedEnv file("LUMIPROC_CONFIG", temp.path() + "/my.conf");
    {
        ScopedEnv password("LUMIPROC_ARCHIVE_PASSWORD", std::nullopt);
        ScopedEnv pauses("LUMIPROC_PAUSE_PERCENT", std::nullopt);
        auto config = lumiproc::loadLibraryConfig();
        EXPECT_EQ(config.archivePassword, "from-file");
        EXPECT_EQ(config.pausePercent, 50);
    }
    // When set, the environment variables win over the file, and even 0 is taken as a pause
    // percent.
    ScopedEnv password("LUMIPROC_ARCHIVE_PASSWORD", "from-env");
    ScopedEnv pauses("LUMIPROC_PAUSE_PERCENT", "0");
    auto config = lumiproc::loadLibraryConfig();
    EXPECT_EQ(config.archivePassword, "from-env");
    EXPECT_EQ(config.pausePercent, 0);
}

TEST(ServiceAddresses, PathsAndProxy)
{
    // The account code leads both paths, and the download path adds the job id and ".ab1.7z".
    EXPECT_EQ(lumiproc::uploadPath("TRC01"), "/TRC01/putencs.php");
    EXPECT_EQ(lumiproc::downloadPath("TRC01", "abcdefghijkl"), "/TRC01/out/abcdefghijkl.ab1.7z");
    // The code is percent-encoded as one path segment, so "/", " " and "?" cannot change the
    // request path.
    EXPECT_EQ(lumiproc::uploadPath("../a b?"), "/..%2Fa%20b%3F/putencs.php") << "one path segment";
    EXPECT_EQ(lumiproc::proxyAddress("http://proxy.example", 8080), "http://proxy.example:8080");
    // An empty proxy host gives an empty address, whatever the port.
    EXPECT_EQ(lumiproc::proxyAddress("", 8080), "");
}

TEST(ResultTexts, ByCode)
{
    // Several codes share a text. Codes not listed, including -1, give "Out of range".
    const std::pair<int, const char*> table[] = {
        {0, "Success"}, {2, "Cannot open input trace"}, {39, "Cannot open input trace"},
        {40, "Cannot open input trace"}, {41, "Cannot open input trace"}, {3, "Cannot create output trace"},
        {43, "Cannot create output trace"}, {20, "Bad commandline arguments"}, {26, "Bad commandline arguments"},
        {42, "Bad commandline arguments"}, {34, "Processing exceeds time limit"}, {35, "Remote server error"},
        {44, "Remote server error"}, {46, "Remote server error"}, {45, "Cannot connect to remote server"},
        {47, "Trace download error"}, {5, "Out of range"}, {23, "Out of range"}, {-1, "Out of range"}};
    for (const auto& [code, text] : table)
        EXPECT_STREQ(lumiproc::resultText(code), text) << code;
}

TEST(TextOutputs, HeaderLinesNameTheBaseAndLinesEndInCrLf)
{
    // A leading ">" line becomes ">" plus the base name, and every line ends in CRLF without
    // doubling an existing CR. A last line without a newline keeps none.
    EXPECT_EQ(lumiproc::rewriteTextOutput(">job.ab1 comment\nACGT\r\nTT", "sample"), ">sample\r\nACGT\r\nTT");
    // The BEGIN_SEQUENCE line is renamed, and any line containing CHROMAT_FILE becomes
    // "CHROMAT_FILE: " plus the base. Blank lines are kept.
    EXPECT_EQ(lumiproc::rewriteTextOutput("BEGIN_SEQUENCE job.ab1\n\nCHROMAT_FILE: job.ab1\nx CHROMAT_FILE y\n", "s"),
              "BEGIN_SEQUENCE s\r\n\r\nCHROMAT_FILE: s\r\nCHROMAT_FILE: s\r\n");
    EXPECT_EQ(lumiproc::rewriteTextOutput("a > b\n", "s"), "a > b\r\n") << "only a leading > marks a header";
    std::string longHeader = ">" + std::string(600, 'x') + "\nAC\n";
    // 600 characters of header still become the single line ">s".
    EXPECT_EQ(lumiproc::rewriteTextOutput(longHeader, "s"), ">s\r\nAC\r\n") << "a long header stays one line";
}

TEST(TextOutputs, TraceExtensionFollowsTheLastLetter)
{
    EXPECT_EQ(lumiproc::traceExtension(u"a.ab1"), u".ab1");
    EXPECT_EQ(lumiproc::traceExtension(u"a.abd"), u".abd");
    // The extension comes back lower-case. Any other extension, or an empty name, gives an empty
    // result.
    EXPECT_EQ(lumiproc::traceExtension(u"a.ABI"), u".abi");
    EXPECT_EQ(lumiproc::traceExtension(u"a.scf"), u"");
    EXPECT_EQ(lumiproc::traceExtension(u""), u"");
}

TEST(TextConvert, RoundTripsAndReplacesBrokenSequences)
{
    EXPECT_EQ(lumiproc::toUtf8(u"Tr\u00e4ce \U0001F9EC"), "Tr\xc3\xa4" "ce \xf0\x9f\xa7\xac");
    EXPECT_EQ(lumiproc::toUtf16("Tr\xc3\xa4" "ce \xf0\x9f\xa7\xac"), u"Tr\u00e4ce \U0001F9EC");
    // An unpaired high surrogate becomes U+FFFD, encoded as EF BF BD.
    EXPECT_EQ(lumiproc::toUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xef\xbf\xbdx");
    // Each broken sequence becomes U+FFFD: the overlong C0 AF gives two, one per byte, while the
    // encoded surrogate, the value above U+10FFFF and the cut-off E2 82 give one each.
    EXPECT_EQ(lumiproc::toUtf16("\xc0\xaf-\xed\xa0\x80-\xf4\x90\x80\x80-\xe2\x82"), u"\ufffd\ufffd-\ufffd-\ufffd-\ufffd");
    const char16_t field[3] = {u'a', u'b', u'c'};
    EXPECT_EQ(lumiproc::fieldText(field, 3), u"abc") << "no terminator: stops at the field's end";
}

TEST(FileRetries, OneFailureForGoodMakesLaterStepsTryOnce)
{
    TempFolder temp;
    lumiproc::JobContext job;
    // The pause grows by 31 ms per try over ten tries, 31 × 55 = 1705 ms at full length. At 10
    // percent that is about 170 ms, hence the 165 ms lower bound.
    job.config.pausePercent = 10; // 31 ms * (1 + ... + 10) becomes 170 ms
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(lumiproc::copyFileWithRetries(job, temp.path() + "/missing", temp.path() + "/copy", 0644));
    auto firstTook = std::chrono::steady_clock::now() - start;
    EXPECT_GE(firstTook, std::chrono::milliseconds(165));
    // After a step fails for good, retryFiles is cleared for the rest of the job.
    EXPECT_FALSE(job.retryFiles);
    int tries = 0;
    // The step fails on its first try, since ++tries > 1 is false at 1.
    EXPECT_FALSE(lumiproc::withFileRetries(job, temp.path(), temp.path(), [&] { return ++tries > 1; }));
    EXPECT_EQ(tries, 1);
    EXPECT_TRUE(folderEntries(temp.path()).empty()) << "a failed copy leaves nothing behind";

    writeFile(temp.path() + "/source", "trace");
    // The destination is longer than the source, so a correct copy must truncate rather than
    // overwrite in place.
    writeFile(temp.path() + "/copy", "older and longer");
    EXPECT_TRUE(lumiproc::copyFileWithRetries(job, temp.path() + "/source", temp.path() + "/copy", 0644));
    EXPECT_EQ(readFile(temp.path() + "/copy"), "trace");
}

TEST(Archiver, ArgumentsKeepThePasswordOffTheCommandLine)
{
    // Encrypted packing adds -mhe=on to hide file names and a bare -p, which makes 7za read the
    // password instead of taking it as an argument. "--" keeps paths from being read as switches.
    auto pack = lumiproc::packArguments(true, "/w/a.7z", "/w/file");
    EXPECT_EQ(pack, (std::vector<std::string> {"a", "-t7z", "-m0=PPmd", "-mf=Delta:2", "-mhe=on", "-mmt=off", "-p",
                                                "--", "/w/a.7z", "/w/file"}));
    EXPECT_EQ(lumiproc::packArguments(false, "/w/a.7z", "/w/file"),
              (std::vector<std::string> {"a", "-t7z", "-m0=PPmd", "-mf=Delta:2", "-mmt=off", "--", "/w/a.7z", "/w/file"}));
    // "e" extracts without folders, -aoa overwrites existing files and -o is joined to the output
    // folder.
    EXPECT_EQ(lumiproc::unpackArguments(true, "/w/a.7z", "/o"),
              (std::vector<std::string> {"e", "-aoa", "-o/o", "--", "/w/a.7z"}));
}

TEST(Archiver, PasswordReachesTheProgramOnItsInput)
{
    TempFolder temp;
    std::string copy = temp.path() + "/input.txt";
    // tee copies its input to copy, showing the password arrives on stdin followed by a newline.
    auto outcome = lumiproc::runArchiver("/usr/bin/tee", {copy}, "pass #word", std::chrono::seconds(5));
    EXPECT_EQ(outcome, lumiproc::archiverFinished);
    EXPECT_EQ(readFile(copy), "pass #word\n");
}

TEST(Archiver, StopsARunThatTakesTooLong)
{
    auto start = std::chrono::steady_clock::now();
    // A 30 s sleep against a 200 ms limit has to be stopped early.
    auto outcome = lumiproc::runArchiver("/bin/sleep", {"30"}, "", std::chrono::milliseconds(200));
    EXPECT_EQ(outcome, lumiproc::archiverTimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    int status = 0;
    // With no child left, waitpid(-1) returns -1, so no zombie remains.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "the stopped archiver was reaped";
    // A program that cannot be run is reported separately from a timeout.
    EXPECT_EQ(lumiproc::runArchiver("/nonexistent/7za", {}, "", std::chrono::seconds(1)), lumiproc::archiverMissing);
}

TEST(Archiver, RealArchiverEncryptsWithThePasswordFromItsInput)
{
    auto program = lumiproc::findArchiver();
    if (!program)
        GTEST_SKIP() << "7za is not installed";
    TempFolder temp;
    std::string file = temp.path() + "/data.bin";
    // 20000 repeated bytes plus "end" make a file whose contents are easy to check after
    // unpacking.
    writeFile(file, std::string(20000, 'x') + "end");
    std::string archive = temp.path() + "/a.7z";
    ASSERT_EQ(lumiproc::runArchiver(*program, lumiproc::packArguments(true, archive, file), "pw#1",
                                    lumiproc::kArchiverTimeLimit),
              lumiproc::archiverFinished);
    ASSERT_TRUE(exists(archive));
    std::string wrong = temp.path() + "/wrong", right = temp.path() + "/right";
    // A wrong password must leave no extracted file.
    lumiproc::runArchiver(*program, lumiproc::unpackArguments(true, archive, wrong), "pw#2", lumiproc::kArchiverTimeLimit);
    EXPECT_FALSE(exists(wrong + "/data.bin"));
    lumiproc::runArchiver(*program, lumiproc::unpackArguments(false, archive, right), "", lumiproc::kArchiverTimeLimit);
    EXPECT_FALSE(exists(right + "/data.bin")) << "no password, no contents";
    lumiproc::runArchiver(*program, lumiproc::unpackArguments(true, archive, right), "pw#1", lumiproc::kArchiverTimeLimit);
    EXPECT_EQ(readFile(right + "/data.bin"), std::string(20000, 'x') + "end");
}

} // namespace
