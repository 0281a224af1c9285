#pragma once
// Raised for every file that cannot be read as a trace.

#include "platform/exception.h"

#include <cstdint>

// Which check refused a file, kept beside the user's message so that tests
// and `--dump` can tell one refusal from another: a stable name of the check
// ("abif.directoryOffset") and the byte position of the field that failed
// it, counted from where the trace data starts (-1 when the check concerns
// the data as a whole).
struct RefusalReason {
    const char* check = "";
    int64_t offset = -1;

    // "abif.directoryOffset at 26", or just the check without an offset.
    QString text() const;
};

class CInvalidFileException : public CException {
public:
    enum Kind { notRecognised, zipArchive, binHex, unsupportedAbifVersion };

    // The name is what the message shows: a path or a bare file name.
    CInvalidFileException(Kind kind, const QString& name, RefusalReason reason);

    Kind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    const RefusalReason& reason() const { return m_reason; }
    QString message() const override;

    static const char* binHexDecoderAddress();

private:
    Kind m_kind;
    QString m_name;
    RefusalReason m_reason;
};
