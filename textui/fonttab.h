// CDlgFontTab: the font page of the character sheet. It edits the font, style, size, the three
// ruled lines with their kinds and placements, position, capitals and the scale value of the
// sheet's working set, marks each attribute the user changes, shows mixed ones blank and paints
// a sample of the text in the chosen font. CDlgLinePlacement edits the four placements
// (thickness and position) of one ruled line, in world units or relative to the font size.
#pragma once

#include "controls/wpropertypage.h"
#include "text/textattrset.h"
#include "textui/textdialog.h"

class CPSheetChar;

// The four placements of one ruled line: single thin, single thick, first and second line of a
// double line.
constexpr int kLinePlacements = 4;

class CDlgLinePlacement : public CTextDialog {
public:
    enum : UINT { IDD = 24012, IDC_KIND = 73, IDC_HELP_BUTTON = 409 };
    // Titles of the dialog for lines one, two and three; the names of the two kinds, absolute
    // then relative to the font size.
    enum : UINT { IDS_TITLE_LINE1 = 23841, IDS_KIND_ABSOLUTE = 23643 };
    // Thickness and position boxes of each placement, in placement order.
    static constexpr int kThicknessBox[kLinePlacements] = {66, 68, 70, 72};
    static constexpr int kPositionBox[kLinePlacements] = {63, 67, 69, 71};

    // pPlacements (not owned) is edited in place on OK; nFontSize in world units converts
    // between the kinds.
    CDlgLinePlacement(TextLineRecord* pPlacements, LONG nFontSize, LPCSTR pszTitle, CWnd* pParentWnd);

    BOOL IsChanged() const { return m_bChanged; }

protected:
    BOOL OnInitDialog() override;
    // Reads the eight boxes back into the placements.
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnKindChange();
    DECLARE_MESSAGE_MAP()

private:
    // Ranges, unit, step and values of the eight boxes for the current kind.
    void showPlacements();
    BOOL isAbsolute() const { return m_pPlacements[0].unit != 0; }

    char m_szTitle[32] = {};
    TextLineRecord* m_pPlacements;
    LONG m_nFontSize;
    BOOL m_bChanged = FALSE;
};

class CDlgFontTab : public WPropertyPage {
    DECLARE_DYNCREATE(CDlgFontTab)
public:
    enum : UINT { IDD = 24011 };
    // Controls of the template.
    enum : int {
        IDC_FONT_LIST = 106,
        IDC_STYLE_LABEL = 102,
        IDC_STYLE = 103,
        IDC_SIZE_BOX = 82,
        IDC_SIZE_UNITS = 83,
        IDC_SIZE_LABEL = 84,
        IDC_LINE1 = 111,
        IDC_LINE2 = 112,
        IDC_LINE3 = 113,
        IDC_LINE1_LABEL = 117,
        IDC_LINE2_LABEL = 118,
        IDC_LINE3_LABEL = 119,
        IDC_LINE1_BUTTON = 56,
        IDC_LINE2_BUTTON = 55,
        IDC_LINE3_BUTTON = 54,
        IDC_POSITION = 104,
        IDC_POSITION_LABEL = 120,
        IDC_CAPITALS = 105,
        IDC_CAPITALS_LABEL = 121,
        IDC_SCALE = 87,
        IDC_SCALE_LABEL = 85,
        IDC_SCALE_EXTRA = 57,
        IDC_FONT_KIND = 107,
        IDC_PREVIEW = 108,
    };
    // Private message: gives the focus to the control whose id is wParam.
    enum : UINT { WM_FOCUS_CONTROL = 1124 };
    // First strings of the combos and the style names (string + style bit).
    enum : UINT {
        IDS_POSITION_FIRST = 23649,
        IDS_LINE_KIND_FIRST = 23652,
        IDS_CAPITALS_FIRST = 23659,
        IDS_STYLE_FIRST = 23666,
        IDS_KIND_SYSTEM = 23646,
        IDS_KIND_TYPE1 = 23647,
    };

    CDlgFontTab();
    explicit CDlgFontTab(CPSheetChar* pSheet);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFontChange();
    void OnStyleChange();
    void OnLineChange(UINT nId);
    void OnChoiceChange(UINT nId);
    void OnSizeUnitChange();
    void OnLineButton(UINT nId);
    DECLARE_MESSAGE_MAP()

private:
    // Refills the style combo for the working font; TRUE when that changed the style bits.
    BOOL fillStyles();
    // Repaints the preview and shows the kind of the chosen font.
    void refreshPreview();
    // Draws the sample in the working font into the preview control.
    void drawPreview(const DRAWITEMSTRUCT* pDraw);

    CPSheetChar* m_pSheet = nullptr;
    TextLineRecord m_buffer[kLinePlacements] = {};
};
