#include "invalid_file_exception.h"

namespace {
// Names longer than a classic path buffer are cut, as the messages always were.
constexpr int maxNameLength = 259;
} // namespace

QString RefusalReason::text() const
{
    const QString name = QString::fromLatin1(check);
    return offset < 0 ? name : QStringLiteral("%1 at %2").arg(name).arg(offset);
}

CInvalidFileException::CInvalidFileException(Kind kind, const QString& name, RefusalReason reason)
    : m_kind(kind), m_name(name.left(maxNameLength)), m_reason(reason)
{
}

const char* CInvalidFileException::binHexDecoderAddress()
{
    return "https://www.stuffit.com/";
}

QString CInvalidFileException::message() const
{
    switch (m_kind) {
    case zipArchive:
        return QStringLiteral("\"%1\" is a ZIP archive. The files within it must be extracted with unzipping "
                              "software such as PKUNZIP or WinZip.")
            .arg(m_name);
    case binHex:
        return QStringLiteral("\"%1\" is encoded with BinHex. It can be decoded with Stuffit Expander from ")
                   .arg(m_name) +
               QString::fromLatin1(binHexDecoderAddress());
    case unsupportedAbifVersion:
        return QStringLiteral("\"%1\" is in unsupported version of the ABIF file format.\r\n").arg(m_name);
    case notRecognised:
        break;
    }
    return QStringLiteral("\"%1\" is not a recognised file type or the data is corrupted.").arg(m_name);
}
