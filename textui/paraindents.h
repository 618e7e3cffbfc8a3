// CPageIndents: the indents page of the paragraph sheet. Three number boxes and the knobs of a
// ruler strip edit the paragraph's right indent, first-line indent and left indent (the
// bullet indent is not edited here); one units combo serves all three and the strip, and is
// the unit the tabs page shares. A mixed indent shows blank.
#pragma once

#include "controls/wpropertypage.h"
#include "textui/pararulerstrip.h"

class CPSheetPara;
struct ParaSheetData;

class CPageIndents : public WPropertyPage {
    DECLARE_DYNCREATE(CPageIndents)
public:
    enum : UINT { IDD = 24019 };
    enum : int {
        IDC_FIRST = 221, // first-line indent, with the units combo
        IDC_UNITS = 222,
        IDC_FIRST_CAPTION = 223,
        IDC_LEFT = 224,
        IDC_FIRST_UNIT = 225,
        IDC_LEFT_CAPTION = 226,
        IDC_RIGHT = 227,
        IDC_RIGHT_UNIT = 220,
        IDC_RIGHT_CAPTION = 229,
    };

    CPageIndents();
    explicit CPageIndents(CPSheetPara* pSheet);

    ParaRulerStrip& GetRulerStrip() { return m_strip; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnUnitChange();
    LRESULT OnRulerNotify(WPARAM wParam, LPARAM lParam);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void setUnitLabels(LPCSTR pszText);
    // The result's four indents onto the strip.
    void updateRuler();

    CPSheetPara* m_pSheet = nullptr;
    ParaSheetData* m_pData = nullptr;
    ParaRulerStrip m_strip;
    // The strip's indent record as last given or read; its last four words are the set's four
    // indents.
    RulerIndents m_rulerIndents;
    BOOL m_bInitialising = FALSE;
};
