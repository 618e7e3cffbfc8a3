// CVistelleStatusBar: the main frame's status bar. To the configurable status bar of the tool
// bar layer it adds the program's reports, each into its category: the kind of the active view
// (116), the mouse position in page units (11532), the name (117) and size (118) of the
// selection, a step-through position (117) and an animation view's time (120). The views call these operations when a
// view is activated, the mouse moves or the selection changes.
#pragma once

#include "bars/statusbar/statusbar.h"
#include "views/viewstatus.h"

class CView;
class WTime;

class CVistelleStatusBar : public WStatusBar, public WViewStatus {
    DECLARE_DYNCREATE(CVistelleStatusBar)
public:
    enum : UINT {
        CatViewKind = 116,
        CatMousePosition = 11532,
        CatSelectionName = 117,
        CatSelectionSize = 118,
        CatAnimationFrame = 120,
    };

    CVistelleStatusBar() = default;

    // Makes the bar's window on the frame with its pane table and categories; FALSE when the
    // window or the panes cannot be made.
    BOOL CreateForFrame(CFrameWnd* pFrame);

    // The kind of the view (by its class name) into category 116; empty for another class.
    void SetViewName(CView* pView);
    // The fill and the outline that the selected object has or the next drawing would use, in
    // the swatch pane (category 53302, enabled only while there is something to show). NULL
    // means the main frame's active view; only page views with a page show anything.
    void UpdateFillSwatch(CView* pView);
    void UpdateOutlineSwatch(CView* pView);
    // What the view's selection is (117) and how big it is (118); an animation view tells of
    // its object's transitions instead. Nothing for an animation preview.
    void UpdateSelectionName(CView* pView);
    void UpdateSelectionSize(CView* pView);
    // String 626 with the name, the position and the total into 117.
    void ShowPosition(LPCSTR lpszName, int nPosition, int nTotal);

    // The views' reports: the view's kind (116), a page view's cursor position (string 620
    // with the two values, 11532), the slide position (117); clearing empties 11532, 118 and
    // 117.
    void ShowViewName(CView* pView) override { SetViewName(pView); }
    void ShowCursorPosition(CView* pView, POINT client) override;
    void ShowSlidePosition(LPCSTR lpszName, int nNumber, int nCount) override
    {
        ShowPosition(lpszName, nNumber, nCount);
    }
    void ClearPageReports() override;
    void RefreshSelectionReports(CView* pView) override;
    void RefreshSwatches(CView* pView) override;
    void ShowAnimationFrame(CView* pView) override;
    void ShowPageEndTime(CView* pView) override;
    void ShowPrompt(LPCSTR lpszText) override { SetWindowText(lpszText); }

private:
    // String 61338 with the time's seconds and frame number into 120.
    void showTime(const WTime& time);
    // The fill swatch shows the bitmap of the resource library with the label string (none for
    // 0).
    void showFillPicture(UINT nBitmap, UINT nLabel);

public:
    // The three members construction clears and nothing reads.
    LONG m_nReserved[3] = {};
};
