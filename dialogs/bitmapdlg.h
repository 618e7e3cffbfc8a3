// CBitmapDlg: the direction picker of a CDirectionButton, a small popup below the button with a
// 3 x 3 grid of direction pictures (the centre cell the middle direction) and a "none" button.
// It holds the mouse from its creation: the next press anywhere picks the cell under it (when
// it lies on the picker), reaches the window under it as well, and closes the picker. The
// picker deletes itself when its window goes.
#pragma once

#include "controls/showdialog.h"
#include "platform/framework/gdiobjects.h"

class CDirectionButton;

class CBitmapDlg : public CShowDialog {
    DECLARE_DYNAMIC(CBitmapDlg)
public:
    enum : UINT { IDD = 249 };
    enum : int { IDC_NONE = 1013 };
    enum : int { kColumns = 3, kRows = 3 };

    // For the button, whose kind gives the pictures and whose direction is shown inverted.
    CBitmapDlg(CDirectionButton* pButton, int nKind, int nDirection);

    // Makes the popup from its template as a window owned by the button; FALSE when it failed
    // (the object is then deleted).
    BOOL CreatePicker();
    // The cell (row x 3 + column) at a client point, -1 outside the grid.
    int CellAt(POINT point) const;
    // A cell's rectangle (one pitch wide and high) in client coordinates.
    CRect CellRect(int nCell) const;
    int GetHighlight() const { return m_nHighlight; }

protected:
    BOOL OnInitDialog() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnPaint();
    void OnMouseMove(UINT nFlags, CPoint point);
    LRESULT OnMousePress(WPARAM wParam, LPARAM lParam);
    void OnNone();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    // Picks a direction for the button and ends the picker.
    void finish(int nDirection);
    void invertCell(int nCell);

    CBitmap m_pictures[kColumns * kRows];
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nPitchX = 0;
    int m_nPitchY = 0;
    int m_nMarginX = 0;
    int m_nMarginY = 0;
    int m_nHighlight = -1;
    CDirectionButton* m_pButton;
    int m_nKind;
    int m_nDirection;
};
