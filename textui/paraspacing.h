// CPageSpacing: the spacing page of the paragraph sheet. It edits the alignment, three spacing
// values, the line spacing with the space before and after paragraphs in one of three kinds,
// the three values of the justified alignments and the hyphenation settings. It shows the
// sheet's input values (blank where the input does not mark them) and writes the result set,
// marking each group the user sets. A change of the kind converts the three spacing boxes.
#pragma once

#include "controls/wpropertypage.h"
#include "foundation/units.h"

class CPSheetPara;
struct ParaSheetData;

class CPageSpacing : public WPropertyPage {
    DECLARE_DYNCREATE(CPageSpacing)
public:
    enum : UINT { IDD = 24018 };
    enum : int {
        IDC_ALIGN_NONE = 194, // alignment 0; 189 to 193 below
        IDC_SPACING_A = 176,
        IDC_SPACING_B = 208,
        IDC_SPACING_C = 179,
        IDC_LINE = 182,
        IDC_BEFORE = 185,
        IDC_AFTER = 187,
        IDC_BEFORE_KIND = 175,
        IDC_AFTER_KIND = 174,
        IDC_KIND = 183,
        IDC_JUSTIFIED_A = 216,
        IDC_JUSTIFIED_B = 213,
        IDC_JUSTIFIED_C = 210,
        IDC_HYPHENATE = 206,
        IDC_HYPHEN_OPTION = 204,
        IDC_HYPHEN_COUNT1 = 173,
        IDC_HYPHEN_COUNT2 = 200,
        IDC_HYPHEN_COUNT3 = 202,
        IDC_HYPHEN_DISTANCE = 195,
        IDC_HYPHEN_UNITS = 196,
    };
    // Names of the spacing kinds 0, 1 and 2.
    enum : UINT { IDS_KIND_FIRST = 23642 };

    CPageSpacing();
    explicit CPageSpacing(CPSheetPara* pSheet);

    // The alignment code of a radio button (-1 for another id), and the button of a code
    // (codes outside 1 to 5 give the button of 0).
    static LONG AlignmentOfButton(int nId);
    static int ButtonOfAlignment(LONG nAlignment);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnHyphenate();
    void OnHyphenOption();
    void OnKindChange();
    void OnDistanceUnitChange();
    DECLARE_MESSAGE_MAP()

private:
    // Range, unit, step and precision of the three spacing boxes for the kind, each showing
    // its value (already in the kind's shown form).
    void configureSpacingBoxes(LONG nKind, const double* pShown);
    // The three boxes' values into the result, as the kind stores them.
    void storeSpacingBoxes();
    void setKindLabels(LPCSTR pszText);
    void enableJustified(BOOL bEnable);
    void enableHyphenation();

    CPSheetPara* m_pSheet = nullptr;
    ParaSheetData* m_pData = nullptr;
    UnitType m_nDistanceUnit = 1;
    LONG m_nKind = 0;
};
