// Format detection over the first bytes, the input file's bounds and the
// load messages.

#include "formats/byte_order.h"
#include "formats/detect_format.h"
#include "formats/input_file.h"
#include "formats/invalid_file_exception.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray scfHeaderAt(int prefix, uint32_t samples, uint32_t samplesOffset, uint32_t sampleSize)
{
    QByteArray b(prefix, 'x');
    QByteArray h(128, 0);
    h.replace(0, 4, ".scf");
    writeBE32(reinterpret_cast<uint8_t*>(h.data()) + 4, samples);
    writeBE32(reinterpret_cast<uint8_t*>(h.data()) + 8, samplesOffset);
    writeBE32(reinterpret_cast<uint8_t*>(h.data()) + 40, sampleSize);
    return b + h;
}

class Detection : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString write(const QByteArray& bytes, const char* name = "t.bin")
    {
        QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    TraceFormat detect(const QByteArray& bytes, uint32_t* base = nullptr, uint32_t* length = nullptr)
    {
        CInputFile file(write(bytes));
        TraceFormat format = detectFormat(file);
        if (base)
            *base = file.baseOffset;
        if (length)
            *length = file.dataLength;
        return format;
    }
};

TEST_F(Detection, Table)
{
    const QByteArray ztr("\xAE\x5A\x54\x52\x0D\x0A\x1A\x0A\x01\x02", 10);
    struct Case {
        const char* name;
        QByteArray bytes;
        TraceFormat format;
        uint32_t base;
    } cases[] = {
        {"empty", QByteArray(), TraceFormat::Unrecognised, 0},
        {"zip holding an ABIF file", QByteArray("PK\x03\x04") + QByteArray(60, 0) + "ABIF", TraceFormat::Zip, 0},
        {"ztr signature", ztr + "ABIF", TraceFormat::Ztr, 0},
        {"ABIF at start", QByteArray("ABIF") + QByteArray(200, 0), TraceFormat::Abif, 0},
        {"ABIF behind 128 bytes", QByteArray(128, 'm') + "ABIF" + QByteArray(200, 0), TraceFormat::Abif, 128},
        {"ABIF text anywhere in 512 bytes", QByteArray(400, ' ') + "ABIF", TraceFormat::Abif, 400},
        {"ABIF past 512 bytes", QByteArray(510, ' ') + "ABIF", TraceFormat::Unrecognised, 0},
        {"BinHex", QByteArray("(This file must be converted with BinHex 4.0)"), TraceFormat::BinHex, 0},
        {"text mentioning .scf", QByteArray("see file.scf for the trace") + QByteArray(300, ' '),
         TraceFormat::Unrecognised, 0},
        {"SCF header", scfHeaderAt(0, 10, 128, 2) + QByteArray(200, 0), TraceFormat::Scf, 0},
        {"SCF behind 128 bytes", scfHeaderAt(128, 10, 128, 2) + QByteArray(200, 0), TraceFormat::Scf, 128},
        {"SCF samples past the end", scfHeaderAt(0, 1000, 128, 2), TraceFormat::Unrecognised, 0},
        {"SCF product would wrap", scfHeaderAt(0, 0x40000000, 128, 0x40000000) + QByteArray(200, 0),
         TraceFormat::Unrecognised, 0},
    };
    for (const auto& c : cases) {
        uint32_t base = 99;
        uint32_t length = 0;
        EXPECT_EQ(detect(c.bytes, &base, &length), c.format) << c.name;
        if (c.format == TraceFormat::Abif || c.format == TraceFormat::Scf) {
            EXPECT_EQ(base, c.base) << c.name;
            EXPECT_EQ(length, uint32_t(c.bytes.size()) - c.base) << c.name;
        } else {
            EXPECT_EQ(length, uint32_t(c.bytes.size())) << c.name;
        }
    }
}

TEST_F(Detection, ReadAtIsBoundedByDataLength)
{
    CInputFile file(write(QByteArray(128, 'm') + "ABIF0123456789", "wrapped.ab1"));
    ASSERT_EQ(detectFormat(file), TraceFormat::Abif);
    char buffer[8] = {};
    file.readAt(4, buffer, 4);
    EXPECT_EQ(QByteArray(buffer, 4), QByteArray("0123"));
    file.readAt(10, buffer, 4); // the last bytes
    try {
        file.readAt(11, buffer, 4);
        FAIL() << "read past the end";
    } catch (const CInvalidFileException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("\"wrapped.ab1\" is not a recognised file type or the data is corrupted."));
        EXPECT_EQ(e.reason().text(), QStringLiteral("file.pastEnd at 11"));
    }
    EXPECT_THROW(file.readAt(0xFFFFFFF0u, buffer, 0x20), CInvalidFileException) << "sum wraps 32 bits";
}

TEST_F(Detection, MissingFileRaisesFileException)
{
    EXPECT_THROW(CInputFile(dir.filePath(QStringLiteral("none.ab1"))), CFileException);
}

TEST_F(Detection, LoadMessagesNameThePathForArchivesAndUnknownFiles)
{
    struct Case {
        QByteArray bytes;
        QString message;
        QString reason;
    } cases[] = {
        {QByteArray("PK\x03\x04rest"),
         QStringLiteral("\"%1\" is a ZIP archive. The files within it must be extracted with unzipping software "
                        "such as PKUNZIP or WinZip."),
         "detect.zip at 0"},
        {QByteArray("BinHex 4.0 stuff"),
         QStringLiteral("\"%1\" is encoded with BinHex. It can be decoded with Stuffit Expander from "
                        "https://www.stuffit.com/"),
         "detect.binHex"},
        {QByteArray("hello"), QStringLiteral("\"%1\" is not a recognised file type or the data is corrupted."),
         "detect.unrecognised"},
    };
    for (const auto& c : cases) {
        QString path = write(c.bytes, "odd.ab1");
        TraceRecord r;
        r.lane = 5;
        try {
            loadTrace(path, r);
            ADD_FAILURE() << "loaded " << c.bytes.constData();
        } catch (const CInvalidFileException& e) {
            EXPECT_EQ(e.message(), c.message.arg(path));
            EXPECT_EQ(e.reason().text(), c.reason);
        }
        EXPECT_EQ(r.lane, -1) << "record cleared";
    }
}

TEST(InvalidFileException, LongNamesAreCut)
{
    CInvalidFileException e(CInvalidFileException::notRecognised, QString(300, QLatin1Char('n')), {"test", 7});
    EXPECT_EQ(e.name().size(), 259);
    EXPECT_EQ(e.reason().text(), QStringLiteral("test at 7"));
    EXPECT_EQ(CInvalidFileException(CInvalidFileException::unsupportedAbifVersion, QStringLiteral("a.ab1"),
                                    {"abif.version", 4})
                  .message(),
              QStringLiteral("\"a.ab1\" is in unsupported version of the ABIF file format.\r\n"));
}
} // namespace
