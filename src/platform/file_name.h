#pragma once
// File names as the file system holds them: bytes, usually UTF-8. Qt's own
// decoding replaces bytes that are not UTF-8, so such a name could never be
// opened again. Here every such byte becomes one unpaired low surrogate
// (U+DC80 ... U+DCFF) and encoding turns it back into that byte, so any name
// survives the way through QString unchanged; valid UTF-8 decodes as usual.

#include <QByteArray>
#include <QString>

QString decodeFileName(const QByteArray& bytes);
QByteArray encodeFileName(const QString& name);
