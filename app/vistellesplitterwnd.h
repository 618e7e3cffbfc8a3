// CVistelleSplitterWnd: the splitter window of a presentation window. Its first pane keeps a
// share of the width (or, split in rows, of the height): three quarters to begin with, then
// wherever the user leaves the bar; the bar cannot be dragged into the first pane's minimum
// share, which stays three quarters.
#pragma once

#include "platform/framework/splitter.h"

class CVistelleSplitterWnd : public CSplitterWnd {
    DECLARE_DYNCREATE(CVistelleSplitterWnd)
public:
    // Hit codes of the first bar between columns and between rows.
    enum : int { FirstColumnBar = 201, FirstRowBar = 101 };

    CVistelleSplitterWnd() = default;

    void StartTracking(int ht) override;
    void StopTracking(BOOL bAccept) override;

    double m_columnIdealRatio = 0.75;
    double m_columnMinimumRatio = 0.75;
    double m_rowIdealRatio = 0.75;
    double m_rowMinimumRatio = 0.75;

protected:
    // The panes' ideal and minimum sizes follow the ratios, then the framework lays out.
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
