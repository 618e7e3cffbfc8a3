// CToolBar: a control bar of buttons drawn from one bitmap strip (images of m_sizeImage side by
// side) and described by an array of command ids, with separators between groups. A click on
// a button sends WM_COMMAND with its id to the bar's owner; check boxes toggle as they are
// clicked. At idle time every button asks the owner frame for its state through CCmdUI
// (Enable, SetCheck, SetRadio), so the buttons follow the same update handlers as the menus.
//
// Docked at the top or bottom (or floating) the buttons run in one row; docked at the left or
// right they run in one column, separators becoming gaps between them.
#pragma once

#include "platform/framework/controlbar.h"

#include <vector>

// Button styles and states (GetButtonStyle/SetButtonStyle, GetButtonInfo/SetButtonInfo).
#define TBBS_BUTTON 0x0000L
#define TBBS_SEPARATOR 0x0001L
#define TBBS_CHECKBOX 0x0002L
#define TBBS_GROUP 0x0004L
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_CHECKED 0x00010000L
#define TBBS_PRESSED 0x00020000L
#define TBBS_DISABLED 0x00040000L
#define TBBS_HIDDEN 0x00080000L
#define TBBS_INDETERMINATE 0x00100000L

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);

    // The size of a button and of its image (a button is at least 7 x 6 larger than its image).
    // FALSE (and nothing changed) for sizes that do not fit.
    BOOL SetSizes(SIZE sizeButton, SIZE sizeImage);
    // The image strip: a bitmap resource of the resource module, or a bitmap the bar takes over
    // (and deletes). FALSE when there is none.
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
    BOOL SetBitmap(HBITMAP hbmImageWell);
    // The buttons: one per id, ID_SEPARATOR for a separator; the buttons take the images of the
    // strip in order. A null array makes nIDCount separators (for SetButtonInfo to fill in).
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    // The index of the first button with the id, or -1.
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    // The button's rectangle in the bar's client coordinates (empty for a bad index).
    virtual void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    // A separator's image is its width in pixels.
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);

    // The button under the point (its id and rectangle).
    int OnToolHitTest(CPoint point, CRect* pRectHint) const override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;

    // The index of the button under a client point, or -1 (separators and hidden buttons are
    // never hit).
    int HitTest(CPoint point) const;

    // The separator width SetButtons gives.
    static constexpr int kSeparatorWidth = 8;

protected:
    struct Button {
        UINT nID = 0;
        UINT nStyle = 0;
        int iImage = 0;
    };
    // The rectangles of the buttons laid out in one row (bHorz) or one column.
    std::vector<CRect> LayoutButtons(BOOL bHorz) const;
    void InvalidateButton(int nIndex);
    void DrawButton(CDC* pDC, const CRect& rect, const Button& button);

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCancelMode();

    std::vector<Button> m_buttons;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    HBITMAP m_hbmImageWell = nullptr;
    // The button held down by the mouse (-1: none).
    int m_iButtonCapture = -1;

    DECLARE_MESSAGE_MAP()
};
