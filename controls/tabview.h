// WTabView: the strip along the bottom of a page view that holds, side by side, the sheet tabs,
// a small splitter box and the horizontal scroll bar. The page view creates it in place of its
// own horizontal scroll bar and reaches the scroll bar through it. The tabs' share of the width
// is kept as a ratio of the strip's width, which only SetRatio changes.
#pragma once

#include "platform/framework/wnd.h"

#include <memory>

class WBehavior;
class WSheetTabWnd;
class WTabSplitter;
class WUpdateTabBehavior;

class WTabView : public CWnd {
    DECLARE_DYNCREATE(WTabView)
public:
    enum : UINT {
        ID_SCROLLBAR = 59904,
        ID_SPLITTER = 59905,
        ID_SHEETTABS = 59906,
        SPLITTER_WIDTH = 5,
    };

    WTabView();
    ~WTabView() override;

    // Creates the window, then the sheet tabs, the scroll bar and the splitter box; TRUE only
    // when all four were made.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

    // The tabs' minimum width (the width of their button row; 0 without sheet tabs) and the
    // scroll bar's; returns 1.
    virtual int GetMinimumWidths(int* pTabsWidth, int* pScrollWidth);
    // Places the sheet tabs, the splitter box and the scroll bar for the stored ratio.
    virtual void RecalcLayout();

    // Clamps the share as the layout does; stores it and lays out only when it changed.
    BOOL SetRatio(double ratio);
    double GetRatio() const { return m_ratio; }

    // Handed on to the sheet tabs, which own the behaviours from then on.
    void SetTabBehavior(WUpdateTabBehavior* pBehavior);
    void SetGotoBehavior(WBehavior* pBehavior);
    void SetAddBehaviors(WBehavior* pBefore, WBehavior* pAfter);

    // The horizontal scroll bar for SB_HORZ, none for any other bar.
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    WSheetTabWnd* GetSheetTabs() const { return m_sheetTabs.get(); }
    // The number of tabs seen at the last idle update.
    int GetTabCount() const { return m_tabCount; }

    int m_marginX = 0;
    int m_marginY = 0;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The share r raised to the tabs' minimum and lowered to what leaves the scroll bar its
    // minimum, for a strip of width.
    double clampRatio(double r, int width);
    void placeChild(HDWP* batch, CWnd* child, int x, int y, int cx, int cy, bool borderRule);

    std::unique_ptr<WSheetTabWnd> m_sheetTabs;
    std::unique_ptr<CScrollBar> m_scrollBar;
    std::unique_ptr<WTabSplitter> m_splitter;
    double m_ratio = 0.5;
    int m_tabCount = 0;
};
