// WSheetTabWnd: the row of page tabs at the bottom of a page view. Slanted tabs hang from the
// top edge, one per page, the current one highlighted; left of them five owner-drawn buttons
// (first, previous, a counter of the current and total tab numbers, next, last). What the tabs
// mean is decided by behaviours the page view hands in: an update behaviour that rebuilds the
// tabs at idle time and carries the click behaviours, a go-to behaviour for the counter and two
// add-page behaviours that the previous and next buttons run at either end of the row.
#pragma once

#include "controls/tabcounterbutton.h"
#include "platform/framework/cstring.h"
#include "platform/framework/ctrls.h"
#include "platform/framework/wnd.h"

#include <vector>

class WBehavior;
class WUpdateTabBehavior;

// What the click behaviours read while they run.
struct SheetTabClick {
    UINT keyFlags = 0;
    int x = 0;
    int y = 0;
    int doubleClick = 0;
    int index = -1; // the tab hit, -1 when none
};

struct SheetTab {
    CString text;
    int left = 0;  // tab coordinates
    int right = 0; // inclusive
};

class WSheetTabWnd : public CWnd {
    DECLARE_DYNCREATE(WSheetTabWnd)
public:
    enum : UINT {
        ID_FIRST = 59396,
        ID_PREVIOUS = 59392,
        ID_COUNTER = 59394,
        ID_NEXT = 59393,
        ID_LAST = 59395,
        GLYPH_FIRST = 21686,
        GLYPH_PREVIOUS = 21584,
        GLYPH_NEXT = 21585,
        GLYPH_ADD = 21684,
        GLYPH_LAST = 21685,
        GLYPH_SIZE = 12,
        REPEAT_PERIOD = 100, // ms between auto-repeat steps
        REPEAT_DELAY = 250,  // ms from the press to the first step
        NOTIFY_CLICK = 1,    // WM_COMMAND code of a click no behaviour took
    };

    WSheetTabWnd();
    ~WSheetTabWnd() override;

    // The class name is ignored; the window gets WS_CLIPCHILDREN and no title.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

    // The tab list, as the update behaviour rebuilds it. index -1 or past the end appends.
    void InsertTab(int index, LPCSTR text);
    void SetTabText(int index, LPCSTR text);
    void DeleteTab(int index);
    void DeleteAllTabs();
    // Makes a tab current (-1: none); the new current index, or -1 for an index out of range.
    int SelectTab(int index);
    int GetTabCount() const { return m_count; }
    int GetCurrentTab() const { return m_selected; }
    LPCSTR GetTabText(int index) const;

    // Behaviours; the sheet tabs own them from now on and delete the ones they replace.
    void SetTabBehavior(WUpdateTabBehavior* pBehavior);
    void SetGotoBehavior(WBehavior* pBehavior);
    void SetAddBehaviors(WBehavior* pBefore, WBehavior* pAfter);
    const SheetTabClick& GetLastClick() const { return m_lastClick; }

    // The x where the tab area begins: the width of the button row.
    int GetTabOrigin() const { return m_tabOrigin; }
    // Geometry, also for the tests: the tab under a client point (-1 when none), a tab's four
    // corners in window coordinates, and the tabs' own records.
    int HitTest(POINT point) const;
    void GetTabCorners(int index, POINT corners[4]) const;
    const std::vector<SheetTab>& GetTabs() const { return m_tabs; }
    int GetFirstVisible() const { return m_firstVisible; }
    int GetScrollOffset() const { return m_scrollOffset; }
    int GetSlant() const { return m_slant; }
    int GetTabHeight() const { return m_tabHeight; }
    // Moves the first shown tab by n tabs (negative: to the left).
    void ScrollTabs(int n);

    // The buttons laid out again for the counter's width.
    void LayoutButtons();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnButton(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    void makeFonts();
    void recalcWidths(int from);
    int visibleWidth() const;
    int windowX(int tabX) const { return tabX + m_tabOrigin - m_scrollOffset; }
    RECT tabRect(int index) const;
    void invalidateTab(int index);
    void setFirstVisible(int first);
    void scrollIntoView(int index);
    // A click on tab index (hit -1 for none) of the given kind (0 left, 1 double, 2 right).
    void clickTab(int index, UINT flags, POINT point, int kind);
    void runBehavior(WBehavior* pBehavior);
    UINT previousGlyph() const;
    UINT nextGlyph() const;
    bool firstIsCurrent() const { return m_selected == 0 || m_selected == -1; }
    bool lastIsCurrent() const { return m_selected == m_count - 1 || m_count == 0; }

    CButton m_first;
    CButton m_previous;
    WTabCounterButton m_counter;
    CButton m_next;
    CButton m_last;
    HFONT m_normalFont = nullptr;
    HFONT m_boldFont = nullptr;
    int m_tabHeight = 0;
    int m_textTop = 0;
    int m_slant = 0;
    int m_tabOrigin = 0;
    int m_selected = -1;
    int m_count = 0;
    int m_firstVisible = 0;
    int m_scrollOffset = 0;
    int m_textPad = 8;
    UINT_PTR m_timerId = 0;
    DWORD m_pressTick = 0;
    SheetTabClick m_lastClick;
    std::vector<SheetTab> m_tabs;
    WUpdateTabBehavior* m_updateBehavior = nullptr;
    WBehavior* m_addBefore = nullptr;
    WBehavior* m_addAfter = nullptr;
    // What the last idle update saw, to redraw the end buttons when it changes.
    bool m_sawFirstCurrent = false;
    bool m_sawLastCurrent = false;
};

// The 3-D face of a sheet-tab button in rect: a black line along the top, right and bottom,
// then the released or pressed edges and the button face.
void SheetTabDrawButtonFace(HDC dc, const RECT& rect, bool pressed);
// A font of the shared dialog font's face for the scroll-bar height, with weight (falling back
// to the dialog font's own weight, then to the stock ANSI_VAR_FONT).
HFONT SheetTabMakeFont(int weight);
