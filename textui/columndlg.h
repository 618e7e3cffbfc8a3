// CColumnDialog: the column layout of a paragraph text, up to eight columns, each with its width
// and the gutter after it. The user sets the count, the widths and gutters (three columns shown
// at a time, scrolled beyond), whether all columns are equal and whether the total width stays
// fixed while columns change; a preview draws lines of text in the columns. The dialog computes
// in inches on a copy of the layout; ColumnRunDialog hands the caller the edited layout on OK.
#pragma once

#include "foundation/units.h"
#include "textui/textdialog.h"

#include <initializer_list>
#include <utility>

// The stored column record (72 bytes): widths and gutters in world units, the last column's
// gutter and the columns beyond the count 0.
struct ColumnLayout {
    LONG count; // 1 to 8; 0 in a layout never set
    LONG equal;
    LONG columns[8][2]; // width, gutter after the column
};

class CColumnDialog : public CTextDialog {
public:
    enum : UINT { IDD = 24009 };
    enum : int {
        IDC_COUNT = 345,
        IDC_WIDTH1 = 346, // 346 to 348: widths of the three rows shown
        IDC_GUTTER1 = 351, // 351, 350, 349: gutters of the three rows shown
        IDC_ROW1 = 352, // 352 to 354: column numbers of the rows
        IDC_UNITS = 355,
        IDC_EQUAL = 356,
        IDC_SCROLL = 357,
        IDC_PREVIEW = 364,
        IDC_UNIT_NAME = 365,
        IDC_TOTAL = 366,
        IDC_KEEP_TOTAL = 367,
        IDC_FREE_TOTAL = 368,
        IDC_HELP_BUTTON = 407,
    };
    enum : int { MaxColumns = 8, ShownRows = 3 };

    // The dialog on a copy of the layout; a count below 1 opens as one column of a quarter inch.
    CColumnDialog(const ColumnLayout& layout, CWnd* pParent, UnitType nUnit);
    ~CColumnDialog() override;

    // The layout as edited (widths and gutters truncated to world units).
    ColumnLayout GetLayout() const;
    BOOL IsChanged() const { return m_bChanged; }
    UnitType GetUnit() const { return m_nUnit; }

    // The edits as the boxes make them, in inches (columns from 0); the dialog's rows follow.
    void ChangeWidth(int nColumn, double dWidth);
    void ChangeGutter(int nColumn, double dGutter);
    void ChangeCount(int nCount);
    void SetEqual(BOOL bEqual);
    void SetKeepTotal(BOOL bKeep);
    int GetCount() const { return m_nCount; }
    double GetWidth(int nColumn) const { return m_width[nColumn]; }
    double GetGutter(int nColumn) const { return m_gutter[nColumn]; }
    double GetTotal() const;
    int GetFirstShown() const { return m_nFirstShown; }
    // Only the count is offered: the columns stay equal, share the total width and have no
    // gutters, for a caller that keeps nothing but the count (set before the dialog runs).
    void SetCountOnly(BOOL bCountOnly) { m_bCountOnly = bCountOnly; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnEqual();
    void OnKeepTotal();
    void OnFreeTotal();
    void OnUnitChange();
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void computeLimits();
    void showRows();
    void enableRows();
    // Takes f inches, a thousandth at a time in turn, from the items of each range in order
    // while they are above 0; what could not be taken is returned.
    static double takeFrom(double dAmount, std::initializer_list<std::pair<double*, int>> ranges);
    void setAll(double dWidth, double dGutter);
    void makeTotal(double dTotal);
    void drawPreview(HDC hDC, const RECT& rect) const;

    double m_width[MaxColumns] = {};
    double m_gutter[MaxColumns] = {};
    int m_nCount = 1;
    BOOL m_bEqual = FALSE;
    BOOL m_bChanged = FALSE;
    UnitType m_nUnit = 1;
    BOOL m_bKeepTotal = TRUE;
    BOOL m_bCountOnly = FALSE;
    int m_nFirstShown = 1;
    double m_dLimit = 1000;
    double m_dWidthTop = 1000;
    double m_dGutterTop = 0;
};

// Runs the dialog on the layout, the resource library the framework's resource module
// meanwhile. On OK, when something changed, the layout becomes the edited one; *pUnit (may be
// null) gives the boxes' unit (inches without it) and receives the one chosen. With
// bCountOnly only the count is offered (see SetCountOnly). TRUE on OK.
BOOL ColumnRunDialog(ColumnLayout* pLayout, HWND hParent, UnitType* pUnit, BOOL bCountOnly = FALSE);
