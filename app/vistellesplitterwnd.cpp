#include "app/vistellesplitterwnd.h"

#include "platform/framework/msgmap.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CVistelleSplitterWnd, CSplitterWnd)

BEGIN_MESSAGE_MAP(CVistelleSplitterWnd, CSplitterWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// Ideal and minimum sizes of the two panes along one side of the given length.
struct PaneSizes {
    int ideal0, minimum0, ideal1, minimum1;
};

PaneSizes paneSizes(int length, double idealRatio, double minimumRatio)
{
    int a = static_cast<int>(length * idealRatio);
    int b = static_cast<int>(length * minimumRatio);
    return {a, b, std::max(length - a, 0), (length - b) - (length - b) / 2};
}

} // namespace

void CVistelleSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    if (cx != 0 || cy != 0) {
        if (m_nCols > 1) {
            PaneSizes sizes = paneSizes(cx, m_columnIdealRatio, m_columnMinimumRatio);
            SetColumnInfo(0, sizes.ideal0, sizes.minimum0);
            SetColumnInfo(1, sizes.ideal1, sizes.minimum1);
        } else if (m_nRows > 1) {
            PaneSizes sizes = paneSizes(cy, m_rowIdealRatio, m_rowMinimumRatio);
            SetRowInfo(0, sizes.ideal0, sizes.minimum0);
            SetRowInfo(1, sizes.ideal1, sizes.minimum1);
        }
    }
    CSplitterWnd::OnSize(nType, cx, cy);
}

void CVistelleSplitterWnd::StartTracking(int ht)
{
    CSplitterWnd::StartTracking(ht);
    CRect inside;
    GetInsideRect(inside);
    if (ht == FirstColumnBar)
        m_rectLimit.left = static_cast<int>(inside.Width() * m_columnMinimumRatio) + m_cxSplitterGap;
    else if (ht == FirstRowBar)
        m_rectLimit.top = static_cast<int>(inside.Height() * m_rowMinimumRatio) + m_cySplitterGap;
}

void CVistelleSplitterWnd::StopTracking(BOOL bAccept)
{
    const CRect tracker = m_rectTracker;
    CSplitterWnd::StopTracking(bAccept);
    if (!bAccept)
        return;
    CRect inside;
    GetInsideRect(inside);
    if (inside.Width() > 0)
        m_columnIdealRatio = static_cast<double>(tracker.left) / inside.Width();
    if (inside.Height() > 0)
        m_rowIdealRatio = static_cast<double>(tracker.bottom) / inside.Height();
}
