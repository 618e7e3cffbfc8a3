// CStatusBar: the control bar at the bottom of a frame that shows texts in panes. The panes
// come from an array of indicator ids (SetIndicators): a pane with an id shows the string of
// that id and is as wide as it, the separator id (0) makes the message pane, which takes the
// status texts the frame shows (WM_SETTEXT on the bar, sent by the frame for
// WM_SETMESSAGESTRING and menu selections: the prompt of a command, or the idle text). At idle
// time each pane's id is asked for its state through CCmdUI: SetText changes the text,
// Enable(FALSE) hides it and SetCheck shows the pane raised.
#pragma once

#include "platform/framework/controlbar.h"

#include <vector>

// Pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_OWNERDRAW 0x1000
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

// The customary indicator ids (their strings are the texts the panes show).
#define ID_INDICATOR_EXT 0xE700
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#define ID_INDICATOR_OVR 0xE704
#define ID_INDICATOR_REC 0xE705

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);

    // One pane per id (0: the message pane). The first pane, when it is the message pane, has
    // no borders and takes the space the others leave. FALSE when an indicator's string is
    // missing (its pane stays, empty and of zero width).
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    // The pane's rectangle in the bar's client coordinates (its text goes inside the border).
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    CString GetPaneText(int nIndex) const;
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;

    // The size grip at the right end of a bottom status bar of a sizable frame: hidden when
    // the bar is not at the frame's bottom right or the frame cannot be sized there (set at
    // each layout). A press on it sizes the frame.
    BOOL m_bHideSizeBox = FALSE;
    int m_cxSizeBox = 0;
    // The grip's rectangle in client coordinates (empty while it is hidden).
    void GetSizeBoxRect(LPRECT lpRect) const;

    // The space between two panes and the frame of a pane's text.
    static constexpr int kPaneGap = 2;
    static constexpr int kPaneBorder = 2;

protected:
    struct Pane {
        UINT nID = 0;
        UINT nStyle = 0;
        int cxText = 0;
        CString strText;
    };
    // The rectangles of the panes inside the given client rectangle.
    std::vector<CRect> LayoutPanes(const CRect& rcClient) const;
    // The width of a text in the bar's font.
    int TextWidth(const CString& text) const;
    void InvalidatePane(int nIndex);

    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

    // WM_SETTEXT and WM_GETTEXT: the message pane's text.
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);

    std::vector<Pane> m_panes;
    // The stock interface font (not owned).
    HFONT m_hFont = nullptr;

    DECLARE_MESSAGE_MAP()
};
