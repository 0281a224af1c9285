#pragma once
// Document and view: a document holds data and a modified flag and tells
// the views that show it what changed. Views are an interface here, so the
// document layers stay free of widgets; a widget that shows a document
// implements CView as well.

#include <QString>
#include <vector>

// Base of the hint objects a document passes to its views with an update.
class CObject {
public:
    virtual ~CObject() = default;
};

class CDocument;

class CView {
public:
    CView() = default;
    // Leaves the document it was attached to.
    virtual ~CView();
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    CDocument* GetDocument() const { return m_document; }

    // Once, after the view has been attached to a document with its data;
    // by default the same as an update without hint.
    virtual void OnInitialUpdate();
    // The document changed; sender is the view that caused it (or none),
    // hint says what changed (none: everything).
    virtual void OnUpdate(CView* sender, const CObject* hint) = 0;

private:
    friend class CDocument;
    CDocument* m_document = nullptr;
};

class CDocument {
public:
    CDocument() = default;
    // Views still attached are detached, not destroyed: their owners are
    // the windows.
    virtual ~CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    const QString& GetPathName() const { return m_pathName; }
    // Also makes the file name (without folder) the title.
    void SetPathName(const QString& path);
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }

    virtual bool IsModified() const { return m_modified; }
    virtual void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // A view belongs to one document at a time; adding it here takes it
    // from any other.
    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_views; }

    // Calls OnUpdate of every view except the sender, in the order the
    // views were added. A view may leave the document (or be destroyed)
    // while this runs.
    void UpdateAllViews(CView* sender, const CObject* hint = nullptr);

private:
    QString m_pathName;
    QString m_title;
    bool m_modified = false;
    std::vector<CView*> m_views;
};
