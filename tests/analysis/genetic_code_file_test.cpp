#include "analysis/genetic_code_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Qt::StringLiterals;

namespace {

const QString kStandard = QStringLiteral("FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG");

QByteArray utf16le(const QString& text, bool bom)
{
    QByteArray bytes;
    const QString all = bom ? QChar(0xFEFF) + text : text;
    for (QChar ch : all) {
        bytes.append(char(ch.unicode() & 0xFF));
        bytes.append(char(ch.unicode() >> 8));
    }
    return bytes;
}

void writeFile(const QString& folder, const QByteArray& bytes)
{
    QFile file(QDir(folder).filePath(QStringLiteral("Tracora.gc")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

CGeneticCodeList loadText(const QString& text, bool bom = true)
{
    QTemporaryDir dir;
    writeFile(dir.path(), utf16le(text, bom));
    return loadGeneticCodes({dir.path()});
}

std::string aminoAcidsOf(const CGeneticCode& code)
{
    std::string letters;
    for (int c = 0; c < kCodonCount; ++c)
        letters += char(code.aminoAcid(c));
    return letters;
}

std::string startMarksOf(const CGeneticCode& code)
{
    std::string marks;
    for (int c = 0; c < kCodonCount; ++c)
        marks += code.isStart(c) ? 'M' : '-';
    return marks;
}

std::string marks(std::initializer_list<int> startCodons)
{
    std::string m(kCodonCount, '-');
    for (int c : startCodons)
        m[size_t(c)] = 'M';
    return m;
}

void expectBuiltInOnly(const CGeneticCodeList& list)
{
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.code(0).name(), QStringLiteral("Standard"));
    EXPECT_EQ(aminoAcidsOf(list.code(0)), kStandard.toStdString());
    EXPECT_EQ(startMarksOf(list.code(0)), marks({3, 19, 35}));
}

TEST(GeneticCodeFile, LineRules)
{
    QString lowByteLetter = kStandard;
    lowByteLetter[0] = QChar(0x0146); // only the low byte, "F", counts
    const QString text =
        u"A comment needs no semicolon\r\n"_s
        + u"First Code  ; "_s + kStandard + u" ---M---------------M---------------M\r\n"_s
        + u"   ; "_s + kStandard + u"\r\n"_s                                  // name only spaces
        + u"Short; "_s + kStandard.left(63) + u"\r\n"_s                       // 63 letters
        + u"Bad letter; "_s + kStandard.left(20) + u"1"_s + kStandard.mid(21) + u"\r\n"_s
        + u"Lower; "_s + kStandard.toLower() + u" --M-xMMM\r\n"_s             // marks stop at x
        + u"Name; with; semicolons;"_s + kStandard + u"\n"_s
        + u"\uFEFFMid BOM; "_s + kStandard + u"\r\n"_s
        + u"Tight;"_s + kStandard + u"M-M\r\n"_s                              // no space: no marks
        + u"Junk after; "_s + kStandard + u"xy  M\r\n"_s
        + u"Low byte; "_s + lowByteLetter + u"\r\n"_s
        + u"Last; "_s + kStandard;                                         // no line feed
    const CGeneticCodeList list = loadText(text);

    const std::vector<std::pair<QString, std::string>> expected = {
        {u"First Code"_s, marks({3, 19, 35})},
        {u"Lower"_s, marks({2})},
        {u"Name; with; semicolons"_s, marks({})},
        {u"Mid BOM"_s, marks({})},
        {u"Tight"_s, marks({})},
        {u"Junk after"_s, marks({0})},
        {u"Low byte"_s, marks({})},
        {u"Last"_s, marks({})},
    };
    ASSERT_EQ(list.size(), int32_t(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const CGeneticCode& code = list.code(int32_t(i));
        EXPECT_EQ(code.name(), expected[i].first);
        EXPECT_EQ(aminoAcidsOf(code), kStandard.toStdString()) << code.name().toStdString();
        EXPECT_EQ(startMarksOf(code), expected[i].second) << code.name().toStdString();
    }
}

TEST(GeneticCodeFile, OneCodeWithoutStartMarksReplacesTheBuiltInCode)
{
    const CGeneticCodeList list = loadText(u"Test;"_s + kStandard + u"\r\n"_s, false);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.code(0).name(), QStringLiteral("Test"));
    EXPECT_EQ(startMarksOf(list.code(0)), marks({}));
}

TEST(GeneticCodeFile, AtMostFiftyCodesAreRead)
{
    QString text = u"Broken; "_s + kStandard.left(40) + u"\r\n"_s;
    for (int i = 1; i <= 60; ++i)
        text += QStringLiteral("Code %1; %2\r\n").arg(i).arg(kStandard);
    const CGeneticCodeList list = loadText(text);
    ASSERT_EQ(list.size(), kMaxGeneticCodes);
    EXPECT_EQ(list.code(0).name(), QStringLiteral("Code 1"));
    EXPECT_EQ(list.code(49).name(), QStringLiteral("Code 50"));
}

TEST(GeneticCodeFile, AnOddLastByteIsIgnored)
{
    QTemporaryDir dir;
    writeFile(dir.path(), utf16le(u"Odd; "_s + kStandard, true) + QByteArray(1, 'M'));
    const CGeneticCodeList list = loadGeneticCodes({dir.path()});
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.code(0).name(), QStringLiteral("Odd"));
}

TEST(GeneticCodeFile, MissingOrUselessFileGivesTheBuiltInCode)
{
    QTemporaryDir empty;
    expectBuiltInOnly(loadGeneticCodes({empty.path()}));
    expectBuiltInOnly(loadGeneticCodes({}));
    expectBuiltInOnly(loadText(u"No codes here\r\nShort; FFLL\r\n"_s));
    expectBuiltInOnly(loadText(QString()));
}

TEST(GeneticCodeFile, TheFirstFolderHoldingTheFileWins)
{
    QTemporaryDir missing, first, second;
    writeFile(first.path(), utf16le(u"One; "_s + kStandard, true));
    writeFile(second.path(), utf16le(u"Two; "_s + kStandard, true));
    EXPECT_EQ(loadGeneticCodes({missing.path(), second.path(), first.path()}).code(0).name(), u"Two"_s);
    EXPECT_EQ(loadGeneticCodes({first.path(), second.path()}).code(0).name(), u"One"_s);
}

TEST(GeneticCodeFile, DefaultFoldersAreTheProgramFolderThenTheDataFolder)
{
    const QStringList withoutApp = defaultGeneticCodeFolders();
    ASSERT_EQ(withoutApp.size(), 1);
    EXPECT_TRUE(withoutApp[0].endsWith(u"/share/tracora"_s)) << withoutApp[0].toStdString();

    int argc = 1;
    char name[] = "analysis_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const QStringList withApp = defaultGeneticCodeFolders();
    ASSERT_EQ(withApp.size(), 2);
    EXPECT_EQ(withApp[0], QCoreApplication::applicationDirPath());
    EXPECT_EQ(withApp[1], withoutApp[0]);
}

TEST(GeneticCodeList, IsNeverEmptyAndMapsUnknownIndicesToTheFirstCode)
{
    const CGeneticCode other = *parseGeneticCodeLine(u"Other; "_s + kStandard);
    const CGeneticCodeList list(std::vector<CGeneticCode>(60, other));
    EXPECT_EQ(list.size(), kMaxGeneticCodes);
    expectBuiltInOnly(CGeneticCodeList(std::vector<CGeneticCode>{}));
    const CGeneticCodeList two({other, builtInGeneticCode()});
    EXPECT_EQ(&two.code(1), &two.codes()[1]);
    EXPECT_EQ(&two.code(2), &two.codes()[0]);
    EXPECT_EQ(&two.code(-1), &two.codes()[0]);

    expectBuiltInOnly(applicationGeneticCodes());
    setApplicationGeneticCodes(two);
    EXPECT_EQ(applicationGeneticCodes().code(0).name(), u"Other"_s);
    setApplicationGeneticCodes(CGeneticCodeList());
}

// The shipped codes as the plain table in tools/gencode gives them:
// table id -> (name, amino acids, start marks with "*" read as "-").
struct TableCode {
    int id;
    QString name;
    std::string aminoAcids;
    std::string starts;
};

std::vector<TableCode> sourceTable()
{
    std::vector<TableCode> codes;
    QFile file(QStringLiteral(TRACORA_RESOURCES "/../tools/gencode/ncbi_genetic_codes.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return codes;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList f = line.split(u'|');
        if (f.size() == 4)
            codes.push_back({f[0].toInt(), f[1], f[2].toStdString(), QString(f[3]).replace(u'*', u'-').toStdString()});
    }
    return codes;
}

void expectShippedCodes(const CGeneticCodeList& list)
{
    const std::vector<TableCode> table = sourceTable();
    ASSERT_EQ(table.size(), 27u);
    ASSERT_EQ(list.size(), 27);
    for (size_t i = 0; i < table.size(); ++i) {
        const CGeneticCode& code = list.code(int32_t(i));
        EXPECT_EQ(code.name(), table[i].name);
        EXPECT_EQ(aminoAcidsOf(code), table[i].aminoAcids) << table[i].id;
        EXPECT_EQ(startMarksOf(code), table[i].starts) << table[i].id;
    }
    EXPECT_EQ(list.code(0).name(), u"Standard"_s);
    EXPECT_EQ(aminoAcidsOf(list.code(0)), aminoAcidsOf(builtInGeneticCode()));
}

TEST(ShippedGeneticCodes, FileHoldsTheTableItWasMadeFrom)
{
    QFile file(QStringLiteral(TRACORA_RESOURCES "/Tracora.gc"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(2) == QByteArray("\xFF\xFE", 2)) << "byte-order mark";
    expectShippedCodes(loadGeneticCodes({QStringLiteral(TRACORA_RESOURCES)}));
}

TEST(ShippedGeneticCodes, BuildPutsTheFileNextToTheProgram)
{
    expectShippedCodes(loadGeneticCodes({QStringLiteral(TRACORA_APP_DIR)}));
}

TEST(ShippedGeneticCodes, AgreeWithBiopythonsNcbiTables)
{
    const std::vector<TableCode> table = sourceTable();
    QStringList arguments{QStringLiteral(TRACORA_BIOPYTHON_CODES_SCRIPT)};
    for (const TableCode& code : table)
        arguments << QString::number(code.id);
    QProcess python;
    python.start(QStringLiteral(TRACORA_SYSTEM_PYTHON), arguments);
    if (!python.waitForStarted())
        GTEST_SKIP() << TRACORA_SYSTEM_PYTHON " cannot be started";
    python.waitForFinished(60000);
    if (python.exitCode() != 0)
        GTEST_SKIP() << "Biopython is not available: " << python.readAllStandardError().toStdString();

    std::map<int, std::pair<std::string, std::string>> biopython;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 3)
            biopython[f[0].toInt()] = {f[1].toStdString(), f[2].toStdString()};
    }
    const CGeneticCodeList list = loadGeneticCodes({QStringLiteral(TRACORA_RESOURCES)});
    ASSERT_EQ(list.size(), int32_t(table.size()));
    for (size_t i = 0; i < table.size(); ++i) {
        const auto found = biopython.find(table[i].id);
        ASSERT_NE(found, biopython.end()) << "table " << table[i].id;
        EXPECT_EQ(aminoAcidsOf(list.code(int32_t(i))), found->second.first) << "table " << table[i].id;
        EXPECT_EQ(startMarksOf(list.code(int32_t(i))), found->second.second) << "table " << table[i].id;
    }
}

} // namespace
