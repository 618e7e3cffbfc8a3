// CPageEffects: the effects page of the paragraph sheet. It chooses one paragraph effect: a
// bullet (a character of a font, picked from a grid of five by five characters), a second effect
// with only its measurements, or none, and sets the effect's size, indent and vertical shift.
// It writes the result's bullet record (mark 26), bullet indent (mark 27) and second effect
// record (second-word mark 0).
#pragma once

#include "controls/wpropertypage.h"
#include "platform/system/types.h"

class CPSheetPara;
struct ParaSheetData;
struct TextAttrSet;

// Words of the second effect record that the page edits.
enum : int { kParaEffectOn = 0, kParaEffectSize = 1, kParaEffectShift = 2, kParaEffectIndent = 3 };

class CPageEffects : public WPropertyPage {
    DECLARE_DYNCREATE(CPageEffects)
public:
    enum : UINT { IDD = 24021 };
    enum : UINT {
        IDS_SECOND_SIZE = 23876,
        IDS_SECOND_INDENT = 23877,
        IDS_SHIFT = 23878,
        IDS_BULLET_SIZE = 23879,
        IDS_BULLET_INDENT = 23880,
        IDS_NO_SYMBOL_FONT = 23882,
        IDS_WARNING_CAPTION = 23553,
    };
    enum : int {
        IDC_SIZE_BOX = 258,
        IDC_INDENT_BOX = 259,
        IDC_UNITS = 260,
        IDC_SHIFT_BOX = 261,
        IDC_BULLET_LABEL = 262,
        IDC_CODE = 263,
        IDC_GRID = 264,
        IDC_GRID_SCROLL = 265,
        IDC_INDENT_UNIT = 266,
        IDC_FONT = 267,
        IDC_FONT_LABEL = 268,
        IDC_BULLET = 269,
        IDC_SECOND = 270,
        IDC_NONE = 271,
        IDC_SIZE_LABEL = 272,
        IDC_INDENT_LABEL = 273,
        IDC_SHIFT_LABEL = 274,
        IDC_SIZE_UNIT = 275,
    };
    static constexpr int kGridCells = 5;

    CPageEffects();
    explicit CPageEffects(CPSheetPara* pSheet);

    // The radio button of the effect chosen.
    int GetEffect() const { return m_nEffect; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnBullet();
    void OnSecond();
    void OnNone();
    void OnUnitChange();
    void OnFontChange();
    void OnCodeChange();
    DECLARE_MESSAGE_MAP()

private:
    // The font's range of characters (at least from 33) and its flags, into the sheet's record.
    void takeGlyphRange(LONG font);
    // Lays the grid out in square cells that fit its template rectangle, the scroll bar beside.
    void layOutGrid();
    void resetScrollBar();
    // The value boxes show the chosen effect's size, shift and indent, or blank.
    void showValues();
    void setLabels();
    void enableControls();
    // The cell rectangle of a grid index on the visible page.
    RECT cellRect(int nIndex) const;
    void drawGrid(HDC hDC);
    // Inverts the frame of the selected cell, when it is on the visible page.
    void invertSelection(HDC hDC);
    void moveSelection(int nIndex);
    void scrollRows(int nRows);
    void onGridClick(POINT point);
    // The boxes' three values of the effect chosen, and their marks.
    void storeValue(int nId, LONG nValue);

    CPSheetPara* m_pSheet = nullptr;
    ParaSheetData* m_pData = nullptr;
    int m_nEffect = IDC_NONE;
    BOOL m_bSymbolFonts = FALSE;
    // The code the page shows at its start is no change of the user's.
    BOOL m_bStarted = FALSE;
};
