#pragma once
// One main window per document: the toolbar row (toolbar, horizontal zoom
// slider, two status panes), the vertical zoom slider in a strip on the
// left, and the chromatogram view filling the rest.

#include "main_menu.h"

#include "platform/command_target.h"

#include <QMainWindow>
#include <QRect>
#include <memory>
#include <vector>

class CommandBinder;
class CStatusPanes;
class CTraceFile;
class CTraceView;
class CXZoomSlider;
class CYZoomSlider;
class QAction;
class QMimeData;
class QToolBar;

class CMainFrame : public QMainWindow, public CCmdTarget {
public:
    // The document and its view are made with the window; the caller then
    // opens a file into the document or starts a new one.
    CMainFrame();
    ~CMainFrame() override;

    CTraceFile& document() { return *m_document; }
    CTraceView* view() const { return m_view; }
    CStatusPanes* statusPanes() const { return m_status; }
    QToolBar* toolBar() const { return m_toolBar; }
    CXZoomSlider* xSlider() const { return m_xSlider; }
    CYZoomSlider* ySlider() const { return m_ySlider; }

    // After a file was opened into (or a new document made in) the window:
    // the views' initial update and the window title.
    void initialUpdate();

    // Shows or removes the texts under the toolbar buttons ("BtnText"),
    // then lays the window out again.
    void applyButtonTexts();
    // Positions the toolbar row, the left strip and the view for the
    // current size; nothing while minimised.
    void layoutParts();
    // Moves and sizes a new window: below the other windows, or at the
    // remembered place when it is the first.
    void placeNewWindow();

    // The window's commands: triggered actions run along the route view,
    // document, this window, application.
    CommandBinder& commands() const { return *m_binder; }
    const MainMenu& menu() const { return m_menu; }
    CommandRoute route();
    bool OnCmdMsg(int id, CommandCode code, CCmdUI* ui) override;
    // Files dropped on the window open as the Open command opens them;
    // false when the data holds no local file.
    bool openDroppedFiles(const QMimeData* data);
    // Shows the application's recent files in this window's File menu.
    void showRecentFiles();

    // Print preview hides the horizontal slider and the status panes.
    void setInPrintPreview(bool preview);
    bool inPrintPreview() const { return m_inPrintPreview; }

    // The window that last became active; the parent of the Find dialog and
    // of background messages. Null when no window is open.
    static CMainFrame* current();
    static const std::vector<CMainFrame*>& windows();
    // A hook the program sets to refuse closing (a batch enhancement runs).
    static bool (*closeGuard)();

protected:
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class Client;

    void createToolBar();
    void createClientParts();
    void refreshTitle();

    // Commands of the window.
    void OnFileOpen();
    // The first file by name replaces this window's document (after the
    // save question), each further one opens in a window of its own.
    void openChosenFiles(const QStringList& paths);
    void OnRecentFile(int id);
    void OnUpdateRecentFile(CCmdUI& ui);
    void OnTextOnButtons();
    void OnUpdateTextOnButtons(CCmdUI& ui);
    void OnFileInformation();
    void OnUpdateFileInformation(CCmdUI& ui);
    void OnBlastSearch();
    void OnUpdateBlastSearch(CCmdUI& ui);
    void OnSettings();
    void OnExportCommand(int id); // Export and Export Trace Data
    void OnUpdateExportCommand(CCmdUI& ui);
    void OnEnhanceLumicall();
    void OnUpdateEnhanceLumicall(CCmdUI& ui);
    void leaveWindowList();
    QRect rememberedRect() const;

    std::unique_ptr<CTraceFile> m_document;
    CommandBinder* m_binder = nullptr;
    MainMenu m_menu;
    Client* m_client = nullptr;
    QToolBar* m_toolBar = nullptr;
    CXZoomSlider* m_xSlider = nullptr;
    CYZoomSlider* m_ySlider = nullptr;
    CStatusPanes* m_status = nullptr;
    CTraceView* m_view = nullptr;
    bool m_inPrintPreview = false;
};

// The local files among dropped data; folders and remote addresses are left out.
QStringList droppedFiles(const QMimeData* data);
