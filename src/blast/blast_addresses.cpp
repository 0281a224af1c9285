#include "blast_addresses.h"

using namespace Qt::StringLiterals;

QString defaultBlastUrl()
{
    return u"https://blast.ncbi.nlm.nih.gov/Blast.cgi"_s;
}

const QStringList& earlierDefaultBlastUrls()
{
    // The service's own host name came in later; before it, the program sat
    // under the main NCBI site, first spelled with an upper-case folder.
    // All of them were plain HTTP, which the service no longer answers.
    static const QStringList urls = {
        u"http://www.ncbi.nlm.nih.gov/BLAST/Blast.cgi"_s,
        u"http://www.ncbi.nlm.nih.gov/blast/Blast.cgi"_s,
        u"http://blast.ncbi.nlm.nih.gov/Blast.cgi"_s,
    };
    return urls;
}

QString withCurrentDefault(const QString& storedUrl)
{
    return earlierDefaultBlastUrls().contains(storedUrl) ? defaultBlastUrl() : storedUrl;
}

QString withScheme(const QString& urlText)
{
    return urlText.contains(u"://"_s) ? urlText : u"https://"_s + urlText;
}
