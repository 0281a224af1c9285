#include "blast_search.h"

#include "blast_direct.h"
#include "blast_dlg.h"
#include "blast_settings.h"

#include "formats/trace_record.h"
#include "platform/ui_services.h"

void runBlastSearch(const TraceRecord& record, QWidget* owner)
{
    const QByteArray bases = queryBases(record);
    BlastSettings& settings = blastSettings();
    CBlastDlg dialog(owner, offeredQueryRange(record), int32_t(bases.size()), settings);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const BlastRequestStart& start = dialog.requestStart();
    QByteArray request = blastRequestText(start.text, bases, record.sampleName, start.range);
    if (!settings.blastBrowser) {
        startBlastSubmission({std::move(request), settings.blastUrl});
        return;
    }
    // The browser takes the whole request in the address; the service
    // accepts it there as it would a posted form.
    uiServices().openUrl(settings.blastUrl + u'?' + QString::fromLatin1(request));
}
