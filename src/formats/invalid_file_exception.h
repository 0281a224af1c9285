#pragma once
// Raised for every file that cannot be read as a trace.

#include "platform/exception.h"

class CInvalidFileException : public CException {
public:
    enum Kind { notRecognised, zipArchive, binHex, unsupportedAbifVersion };

    // The name is what the message shows: a path or a bare file name.
    CInvalidFileException(Kind kind, const QString& name);

    Kind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    QString message() const override;

    static const char* binHexDecoderAddress();

private:
    Kind m_kind;
    QString m_name;
};
