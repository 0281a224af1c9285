#include "document.h"

#include "file.h"

#include <algorithm>

CView::~CView()
{
    if (m_document)
        m_document->RemoveView(this);
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, nullptr);
}

CDocument::~CDocument()
{
    for (CView* view : m_views)
        view->m_document = nullptr;
}

void CDocument::SetPathName(const QString& path)
{
    m_pathName = path;
    m_title = fileNameOf(path);
}

void CDocument::AddView(CView* view)
{
    if (view->m_document == this)
        return;
    if (view->m_document)
        view->m_document->RemoveView(view);
    m_views.push_back(view);
    view->m_document = this;
}

void CDocument::RemoveView(CView* view)
{
    const auto found = std::find(m_views.begin(), m_views.end(), view);
    if (found == m_views.end())
        return;
    m_views.erase(found);
    view->m_document = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, const CObject* hint)
{
    // Walk a copy, so that a view leaving (or being destroyed) during an
    // update does not disturb the walk; a view is called only while it is
    // still attached.
    const std::vector<CView*> views = m_views;
    for (CView* view : views) {
        if (view != sender && std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->OnUpdate(sender, hint);
    }
}
