/*
 * Implements --print. Each named trace is loaded with the view state of a new 1600x600 window. All
 * of them are then painted one after another into one A4 PDF at printDotsPerInch, using the saved
 * display look and print options. A trace that fails to read is reported on standard error and
 * left out. The exit status is 1 when any trace failed or the PDF could not be written, and 2 for
 * a usage error.
 */
#include "print_command.h"

#include "app_session.h"
#include "render_command.h"

#include "document/trace_file.h"
#include "formats/trace_record.h"
#include "platform/exception.h"
#include "view/print_job.h"
#include "view/view_status.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <memory>
#include <vector>

const char* const printUsage =
    "  --print OUT.pdf FILE...\n"
    "                   print each FILE into the PDF OUT, one printout after\n"
    "                   the other, on A4 paper at 600 dots per inch, with the\n"
    "                   saved print options (Print Fit, zooms, margins, bold\n"
    "                   font, trims); the window zoom is that of a new\n"
    "                   1600x600 window.\n";

namespace {

// The window whose zooms "Use Window Zoom" prints with.
constexpr int windowWidth = 1600;
// Both sizes go to newWindowViewState, so "Use Window Zoom" gives the same zooms on every run.
constexpr int windowHeight = 600;

void report(const QString& what)
{
    std::fprintf(stderr, "tracora: %s\n", what.toUtf8().constData());
}

// Each trace is kept behind a unique_ptr, so its document stays at one address while the vector
// grows; PrintJob later holds a pointer to its record.
struct LoadedTrace {
    CTraceFile document;
    QString fileName;
    ViewState state;
};

// The traces that read; the others are reported.
std::vector<std::unique_ptr<LoadedTrace>> loadTraces(const QStringList& paths, bool& allRead)
{
    std::vector<std::unique_ptr<LoadedTrace>> traces;
    allRead = true;
    for (const QString& path : paths) {
        auto trace = std::make_unique<LoadedTrace>();
        try {
            // The trace loads into the document's record directly; the file name and view state
            // are set only after a load that did not throw.
            loadTraceForDrawing(path, trace->document.mutableRecord());
        } catch (const CException& e) {
            report(e.message());
            allRead = false;
            continue;
        }
        // Only the file name, without its folders, goes into the print job.
        trace->fileName = QFileInfo(path).fileName();
        trace->state = newWindowViewState(trace->document, windowWidth, windowHeight);
        traces.push_back(std::move(trace));
    }
    return traces;
}

bool printAll(const QString& output, const std::vector<std::unique_ptr<LoadedTrace>>& traces)
{
    QPdfWriter writer(output);
    writer.setResolution(printDotsPerInch);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QFileInfo(output).completeBaseName());
    writer.setCreator(QStringLiteral("Tracora"));
    QPainter painter;
    // When the painter cannot begin on the writer, nothing is printed and the caller reports the
    // output.
    if (!painter.begin(&writer))
        return false;
    // True only before the first trace, telling printPages that the current page is still empty.
    bool freshPage = true;
    const DisplayLook look = displayLookFromSettings();
    for (const auto& trace : traces) {
        // The print options are read from the settings again for each trace.
        const PrintJob job{&trace->document.record(), trace->fileName, trace->state, look, printOptionsFromSettings()};
        const PrintLayout layout = beginPrinting(job, writer);
        // Pages 1 through layout.pageCount of each trace; a failure on any trace stops the whole
        // PDF.
        if (!printPages(painter, writer, job, layout, 1, layout.pageCount, freshPage))
            return false;
        freshPage = false;
    }
    return painter.end();
}

} // namespace

int runPrint(const QStringList& args)
{
    QStringList words = args;
    // Only the first "--" is removed; the first remaining word is the output PDF.
    words.removeOne(QStringLiteral("--"));
    if (words.size() < 2) {
        std::fputs("tracora: --print needs an output PDF and at least one trace file\n"
                   "Try 'tracora --help' for more information.\n",
                   stderr);
        return 2;
    }
    const AppSession session(SessionKind::readOnly);
    bool allRead = true;
    const auto traces = loadTraces(words.mid(1), allRead);
    // No trace read, so no PDF is written.
    if (traces.empty())
        return 1;
    if (!printAll(words.first(), traces)) {
        report(QStringLiteral("cannot write %1").arg(words.first()));
        return 1;
    }
    // A PDF holding only some of the traces still gives status 1.
    return allRead ? 0 : 1;
}
