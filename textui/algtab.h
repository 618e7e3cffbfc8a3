// CDlgAlgTab: the alignment page of the character sheet. It edits the alignment, the character,
// word and line spacing with the kind of the line spacing, the two character shifts and the
// angle of the sheet's working set, marks what the user changes and shows mixed values blank.
// A change of the spacing kind converts the line spacing and the space before and after
// paragraphs to the new kind.
#pragma once

#include "controls/wpropertypage.h"

class CPSheetChar;

class CDlgAlgTab : public WPropertyPage {
    DECLARE_DYNCREATE(CDlgAlgTab)
public:
    enum : UINT { IDD = 24013 };
    enum : int {
        IDC_ALIGN_FIRST = 96, // 96 to 101: alignments 1, 2, 3, 4, 5, 0
        IDC_ALIGN_LAST = 101,
        IDC_LETTER_SPACING = 86,
        IDC_WORD_SPACING = 90,
        IDC_WIDE_SPACING = 122,
        IDC_LINE_SPACING = 93,
        IDC_SPACING_KIND = 94,
        IDC_SHIFT1 = 75,
        IDC_SHIFT2 = 77,
        IDC_ANGLE = 79,
    };
    // Names of the spacing kinds 0, 1 and 2.
    enum : UINT { IDS_KIND_FIRST = 23642 };

    CDlgAlgTab();
    explicit CDlgAlgTab(CPSheetChar* pSheet);

    // The alignment code of a radio button, and the button of a code (0 outside 0 to 5).
    static LONG AlignmentOfButton(int nId);
    static int ButtonOfAlignment(LONG nAlignment);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnAlignment(UINT nId);
    void OnSpacingKindChange();
    DECLARE_MESSAGE_MAP()

private:
    // Range, unit, step and precision of the line spacing box for the kind, showing the value.
    void setLineSpacingBox(LONG nKind, double dValue);
    // The line spacing as the set holds it, from the box.
    LONG lineSpacingFromBox() const;

    CPSheetChar* m_pSheet = nullptr;
};
