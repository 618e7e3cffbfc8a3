// The tool helpers of the thumbnail and outline views.
#include "views/toolhelpers.h"

#include "views/thumbnailview.h"

int CThumbnailToolHelper::ShowSelection(LPARAM /*lValue*/, CShowView* pView)
{
    m_pView->DrawVisibleItems(nullptr, TRUE);
    return pView != nullptr;
}

int CThumbnailToolHelper::HideSelection(LPARAM /*lValue*/, CShowView* /*pView*/)
{
    return m_pView->DrawVisibleItems(nullptr, FALSE);
}

int CThumbnailToolHelper::AdjustFeedbackRect(RECT* pRect)
{
    ::InflateRect(pRect, 1, 1);
    return 1;
}

int COutlineToolHelper::AdjustFeedbackRect(RECT* pRect)
{
    ::InflateRect(pRect, 1, 1);
    return 1;
}
