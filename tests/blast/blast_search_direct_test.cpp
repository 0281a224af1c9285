// The search command with the browser route turned off, as the window runs
// it: the dialog's request posted to the stand-in service, and its results
// page handed to the desktop, which a recorder stands in for here.

#include "blast_double_process.h"

#include "blast/blast_direct.h"
#include "blast/blast_dlg.h"
#include "blast/blast_search.h"
#include "blast/blast_settings.h"

#include "formats/trace_record.h"
#include "platform/ui/qt_ui_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Stands in for the browser: records the addresses the desktop would open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

TEST(BlastSearchDirect, SendPostsTheRequestAndOpensItsResults)
{
    BlastDoubleProcess service;
    ASSERT_TRUE(service.started()) << "the stand-in BLAST service did not start";
    const BlastSettings saved = blastSettings();
    blastSettings() = BlastSettings();
    blastSettings().blastUrl = service.url(u"rid/command"_s);
    UrlRecorder browser;
    QDesktopServices::setUrlHandler(u"http"_s, &browser, "open");
    QtUiServices desktop;
    const ScopedUiServices use(desktop);

    TraceRecord record;
    const QByteArray bases = "AC-GT TGCA";
    record.edited.resize(int32_t(bases.size()));
    std::copy(bases.begin(), bases.end(), record.edited.bases.begin());
    record.sampleName = u"my sample"_s;
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<CBlastDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->browserBox()->setChecked(false);
        QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    });
    runBlastSearch(record, nullptr);
    const bool opened = QTest::qWaitFor([&] { return !browser.urls.empty(); }, 30000);
    const bool ended = QTest::qWaitFor([] { return runningBlastSubmissions() == 0; }, 30000);
    QDesktopServices::unsetUrlHandler(u"http"_s);
    const QString blastUrl = blastSettings().blastUrl;
    const bool browserSetting = blastSettings().blastBrowser;
    blastSettings() = saved;

    EXPECT_TRUE(ended) << "the submission never ended";
    ASSERT_TRUE(opened) << "no results page was opened";
    EXPECT_EQ(browser.urls.size(), 1);
    EXPECT_EQ(browser.urls[0].toString(QUrl::FullyEncoded).section(u'?', 0, 0), blastUrl);
    EXPECT_TRUE(browser.urls[0].query().startsWith(u"CMD=Get&RID=DOUBLE"_s))
        << browser.urls[0].toString().toStdString();
    EXPECT_FALSE(browserSetting);
    const std::vector<QJsonObject> requests = service.requests(u"rid/command"_s);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0][u"body"_s].toString(),
              u"CMD=Put&PROGRAM=blastn&DATABASE=nr&EXPECT=10&WORD_SIZE=11&FILTER=L&FORMAT_TYPE=HTML&NCBI_GI=T"
              "&QUERY=%3Emy_sample%0AACGTTGCA"_s);
}
} // namespace

#include "blast_search_direct_test.moc"
