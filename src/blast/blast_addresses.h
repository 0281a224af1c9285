#pragma once
// Where BLAST queries go: the public service's address, the addresses that
// earlier versions of the program offered as default, and the completion
// of an address that the user typed without a scheme.

#include <QString>
#include <QStringList>

// The public service's Blast.cgi address.
QString defaultBlastUrl();

// Addresses that were once the default; a stored one is out of date.
const QStringList& earlierDefaultBlastUrls();

// The stored address to use: the current default in place of an earlier
// one, else the address unchanged.
QString withCurrentDefault(const QString& storedUrl);

// An address without "://" gets "https://" in front.
QString withScheme(const QString& urlText);
