// The bullet dialog: chooses the bullet of text paragraphs. A symbol font from a combo box, a
// character of that font picked in a grid of the characters 32 to 255 (with a magnifier over
// the current cell), a size in a number box, and a check box. The caller sets the four values,
// runs the dialog and reads them back after IDOK.
//
// CBulletSymbolGrid is the grid: 32 columns and 7 rows of 15-pixel cells. While it has the
// focus, the current cell shows a 48-pixel magnifier drawn on the dialog around the grid, whose
// background it saves and puts back.
#pragma once

#include "controls/showdialog.h"
#include "platform/framework/cstring.h"
#include "platform/framework/gdiobjects.h"

class CBulletAttributes;

class CBulletSymbolGrid : public CWnd {
public:
    static constexpr int kColumns = 32;
    static constexpr int kRows = 7;
    static constexpr int kCell = 15;
    static constexpr int kWidth = kColumns * kCell + 1;
    static constexpr int kHeight = kRows * kCell + 1;
    static constexpr int kFirstChar = 32;
    // The magnifier: a box 48 pixels square whose corner lies 18 pixels left of and above the
    // cell's, and its saved background with the 2-pixel shadow.
    static constexpr int kMagnifier = 48;
    static constexpr int kMagnifierOffset = 18;
    static constexpr int kBackground = 50;
    enum : UINT { IDS_DEFAULT_FACE = 559 };

    CBulletSymbolGrid();
    ~CBulletSymbolGrid() override;

    // The window, then the background bitmap and its memory context.
    BOOL Create(const RECT& rect, CWnd* pParent, UINT nId);
    // The grid draws in this face from now on; the magnifier's background is saved anew.
    void SetFace(LPCSTR lpszFace);
    LPCSTR GetFace() const { return m_font.lfFaceName; }
    void SetCurrentCell(int nCell) { m_nCurrent = nCell; }
    // 0 to 223 (row x 32 + column), -1 for none.
    int GetCurrentCell() const { return m_nCurrent; }

protected:
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnKillFocus(CWnd* pNewWnd);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    int cellAt(CPoint point) const;
    // The magnifier's box for a cell, in the grid's client coordinates.
    RECT magnifierRect(int nCell) const;
    // The parent's pixels under the magnifier of a cell into the background, and back.
    void saveBackground(int nCell);
    void restoreBackground(int nCell);
    void drawMagnifier(int nCell);
    void moveMagnifier();
    // The offset of the grid's client area in the parent's client area.
    POINT originInParent() const;

    LOGFONT m_font{};
    int m_nCurrent = -1;
    int m_nShown = -1;
    HDC m_hdcBackground = nullptr;
    HBITMAP m_hbmBackground = nullptr;
    HGDIOBJ m_hbmPrevious = nullptr;
    BOOL m_bRefreshBackground = TRUE;
};

class CBulletDialog : public CShowDialog {
    DECLARE_DYNAMIC(CBulletDialog)
public:
    enum : UINT { IDD = 385, IDC_BULLET_FONT = 32994, IDC_BULLET_CHECK = 32995, IDC_GRID_PLACE = 32997, IDC_BULLET_SIZE = 1185,
                  IDC_BULLET_SIZE_LABEL = 1186, IDC_BULLET_GRID = 32998 };

    explicit CBulletDialog(CWnd* pParent);
    ~CBulletDialog() override;

    int m_nChar = 0;
    CString m_strFace;
    UINT m_nSize = 0;
    int m_nCheck = 0;

    CBulletSymbolGrid* GetGrid() const { return m_pGrid; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnFontChange();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    LRESULT OnCompareItem(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CBulletSymbolGrid* m_pGrid = nullptr;
};

// The bullet dialog on the change's bullet font, size, switch and character; on OK they come
// back marked (both bullet marks, the font and the size). FALSE when cancelled. The views run it
// as TextRunBulletDialog once it is registered (dialogs/viewdialogs.h).
BOOL RunBulletDialog(CWnd* pParent, CBulletAttributes& change);
