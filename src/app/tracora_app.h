#pragma once
// The application: the document templates (one per window; they only
// grow, and a closed window leaves its template free for the next open)
// and the open routine every way of opening a file goes through.

#include "recent_files.h"

#include "batch/startup_options.h"
#include "platform/command_target.h"
#include "view/print_setup_record.h"

#include <QPointer>
#include <QString>
#include <vector>

class CMainFrame;

class CTracoraApp : public CCmdTarget {
public:
    CTracoraApp();
    ~CTracoraApp();
    CTracoraApp(const CTracoraApp&) = delete;
    CTracoraApp& operator=(const CTracoraApp&) = delete;

    static CTracoraApp* instance();

    // Opens a file (an empty path: a new empty document) in the first
    // template without a document, or in a new one, then applies the
    // options. Null when the file could not be opened (the document said why).
    CMainFrame* OpenDocumentWindow(const QString& path, bool addToRecent, bool makeVisible,
                                   const StartupOptions* options);
    // The template open of an existing window: its document is replaced by
    // the file. The caller has asked to save changes. False when the file
    // could not be opened; the window then shows a new empty document.
    bool openInWindow(CMainFrame& frame, const QString& path, bool addToRecent);
    // The first template, while it has a window.
    CMainFrame* firstWindow() const;
    size_t templateCount() const { return m_templates.size(); }

    RecentFiles& recentFiles() { return m_recentFiles; }
    const RecentFiles& recentFiles() const { return m_recentFiles; }
    // Every window's File menu shows the list again.
    void recentFilesChanged();

    // The printer and page of Print Setup, for every printout of the session.
    PrintSetupRecord& printSetup() { return m_printSetup; }

    bool OnCmdMsg(int id, CommandCode code, CCmdUI* ui) override;
    // Closes every window, the current one last so that its place is the
    // one remembered. False when a window refused.
    bool closeAllWindows();

private:
    void OnNewWindow();
    void OnAppExit();
    void OnHelp();
    void OnBatchLumicall();
    void OnLumicallHelp();
    void OnAbout();
    void OnColors();
    void OnLumicallSettings();    // lumicall_commands.cpp
    void OnLumicallAdvanced();    // lumicall_commands.cpp
    void OnVectorSequences();
    void OnBatch(int id); // the batch conversion and exports
    void OnFont(int id);
    void OnUpdateFont(CCmdUI& ui);
    void OnUpdateAlways(CCmdUI& ui);
    void OnPrintSetup();  // print_setup_dlg.cpp
    void OnBatchPrint();  // batch_print.cpp
    void addToRecentFiles(const QString& path);

    CMainFrame* createWindow(size_t slot);
    void showWindow(CMainFrame& frame, bool makeVisible);
    void applyOptions(CMainFrame& frame, const StartupOptions& options);

    std::vector<QPointer<CMainFrame>> m_templates;
    RecentFiles m_recentFiles;
    PrintSetupRecord m_printSetup;
};

// The window title for a document: its file name, then the program name.
QString frameTitle(const QString& documentTitle);
