#pragma once
// The form encoding of the texts in a BLAST request that may hold any
// character (the database ID and the query's header line).

#include <QByteArray>

// A space becomes "+"; control bytes, bytes from 0x80 up and the characters
// that mean something in an address or a form become "%" and two upper-case
// hexadecimal digits; every other byte stays as it is.
QByteArray blastEncoded(const QByteArray& text);
