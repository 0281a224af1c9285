#include "trace_file.h"

#include "range.h"

#include "analysis/fixed_trims.h"
#include "analysis/opening_trims.h"
#include "analysis/settings_adapter.h"
#include "analysis/vector_library.h"
#include "formats/trace_loader.h"
#include "platform/exception.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

#include <algorithm>
#include <new>
#include <utility>

CTraceFile::CTraceFile()
{
    m_record.clear(settings::geneticCode);
}

CTraceFile::~CTraceFile()
{
    // The actions refer to this document; they go before its data does.
    ClearHistory(0);
}

void CTraceFile::DeleteContents()
{
    ClearHistory(0);
    m_record.clear(settings::geneticCode);
    dragStart = 0;
    enhanced = false;
}

bool CTraceFile::OnOpenDocument(const QString& path)
{
    QString failure;
    try {
        DeleteContents();
        // Set while loading: should reading fail, the previous document is
        // gone and whoever opened the file must not take this one for it.
        SetModifiedFlag(true);
        LoadOptions options;
        options.ignoreName = settings::ignoreName;
        const LoadedTrace loaded = loadTrace(path, m_record, options);
        SetModifiedFlag(false);
        if (!loaded.notice.isEmpty())
            uiServices().messageBox(loaded.notice, MessageIcon::information);
        return true;
    } catch (const CException& error) {
        failure = error.message();
    } catch (const std::bad_alloc&) {
        failure = QStringLiteral("Out of memory.");
    }
    DeleteContents();
    SetModifiedFlag(true);
    uiServices().messageBox(failure, MessageIcon::warning);
    return false;
}

void CTraceFile::OnNewDocument()
{
    DeleteContents();
    SetModifiedFlag(false);
    SetPathName(QString());
    SetTitle(QStringLiteral("Untitled"));
}

bool CTraceFile::OpenFile(const QString& path)
{
    if (!OnOpenDocument(path)) {
        OnNewDocument();
        return false;
    }
    SetPathName(path);
    return true;
}

void CTraceFile::UpdateRange(int64_t first, int64_t end, uint8_t kind)
{
    const int64_t n = m_record.edited.size();
    const int64_t count = std::max<int64_t>(std::min(end, n), 0) - first;
    sendHint(kind, std::max<int64_t>(first, 0), count, count);
}

void CTraceFile::sendHint(uint8_t kind, int64_t start, int64_t oldCount, int64_t newCount)
{
    const CRange hint(kind, start, oldCount, newCount);
    UpdateAllViews(nullptr, &hint);
}

void CTraceFile::ApplyFixedTrims()
{
    applyFixedTrims(m_record, settings::exportTrim5, settings::exportLength);
}

void CTraceFile::ApplyOpeningTrims()
{
    ::ApplyOpeningTrims(m_record, applicationVectorSeqs(), openingTrimOptionsFromSettings());
}

CTraceFile::CTrimAction::CTrimAction(CTraceFile& document, int32_t leftTrim, int32_t rightTrim)
    : m_document(document), m_leftTrim(leftTrim), m_rightTrim(rightTrim)
{
}

void CTraceFile::CTrimAction::Apply(CRange&)
{
    std::swap(m_leftTrim, m_document.m_record.leftTrim);
    std::swap(m_rightTrim, m_document.m_record.rightTrim);
    m_document.UpdateAllViews(nullptr);
}
