// WTextPage: the text attributes page. The user sets the font, style, size and alignment of a
// text here and opens the character sheet, the paragraph sheet and the column dialog from it
// (the last two only for paragraph text). The page never touches a story: it edits a copy of
// the text's attribute set, whose marks say what the user changed, and hands it with the column
// layout to its owner through SaveRecord; the owner applies the marked groups.
#pragma once

#include "controls/wpropertypage.h"
#include "foundation/look3d.h"
#include "foundation/units.h"
#include "text/textattrset.h"
#include "textui/columndlg.h"

#include <memory>

class WTextFontCombo;

// What the page loads from and saves to.
struct TextPageRecord {
    TextAttrSet set;
    ColumnLayout columns;
    BYTE sizeUnit;
    LONG modeChoice;
    BOOL graphicText;
    BOOL preview;
};

class WTextPage : public WPropertyPage {
    DECLARE_DYNAMIC(WTextPage)
public:
    enum : UINT { IDD = 24024 };
    enum : int {
        IDC_FONT = 326,
        IDC_STYLE_LABEL = 327,
        IDC_STYLE = 330,
        IDC_MODE = 331,
        IDC_SIZE_BOX = 332,
        IDC_SIZE_UNITS = 343,
        IDC_FORCE = 337,
        IDC_CHARACTER = 340,
        IDC_PARAGRAPH = 341,
        IDC_COLUMNS = 342,
        IDC_APPLY = 59904,
    };
    // Bits of the options word.
    enum : DWORD {
        OptionParagraph = 1u << 0,
        OptionCharacter = 1u << 1,
        OptionColumns = 1u << 2,
        OptionApply = 1u << 3,
    };
    // The refresh message, the alignment buttons' bitmap and the names of the modes and styles.
    enum : UINT { WM_REFRESH_PAGE = 20628, IDB_BUTTONS = 21520, IDS_MODE_FIRST = 23883, IDS_STYLE_FIRST = 23666 };

    WTextPage();
    ~WTextPage() override;

    // Stores the three values; returns the preview flag.
    virtual BOOL SetOptions(LONG nModeChoice, BYTE nSizeUnit, BOOL bPreview);
    virtual void LoadRecord(const TextPageRecord* pRecord);
    // Applies, then writes the result into the record; returns the result's graphic-text flag.
    virtual BOOL SaveRecord(TextPageRecord* pRecord);

    // Takes the set (its marks cleared unless the force flag is on: the page starts with
    // nothing changed), the kind of text and, for paragraph text, the column layout.
    void SetAttributes(const TextAttrSet* pSet, BOOL bGraphicText, const ColumnLayout* pColumns);
    void SetOptionBits(DWORD dwOptions) { m_dwOptions = dwOptions; }
    DWORD GetOptionBits() const { return m_dwOptions; }
    BOOL IsForced() const { return m_bForce; }
    const TextAttrSet& GetEditedSet() const { return m_edited; }
    const ColumnLayout& GetColumns() const { return m_columns; }
    // The column dialog offers only the count (for a text that keeps no more of its columns).
    void SetColumnsCountOnly(BOOL bCountOnly) { m_bColumnsCountOnly = bCountOnly; }
    BYTE GetSizeUnit() const { return m_nSizeUnit; }
    WTextFontCombo* GetFontCombo() const { return m_pFontCombo.get(); }

    // The user's edits put on a full set before a sheet sees it, and a sheet's marked result
    // taken into the edited set.
    static void OverlayEdits(TextAttrSet& target, const TextAttrSet& edited);
    static void MergeResult(TextAttrSet& edited, const TextAttrSet& returned);

    // The result becomes the edited set and layout; the page is no longer modified. TRUE.
    BOOL OnApply() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFontChange();
    void OnStyleChange();
    void OnModeChange();
    void OnSizeUnitChange();
    void OnAlignment(UINT nId);
    void OnForce();
    void OnCharacter();
    void OnParagraph();
    void OnColumns();
    void OnApplyButton() { OnApply(); }
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void refresh();
    void fillStyleCombo();
    void setModifiedApply(BOOL bModified);
    void repaintAlignment();

    DWORD m_dwOptions = OptionParagraph | OptionCharacter | OptionColumns | OptionApply | (1u << 4);
    ColumnLayout m_columns{};
    BOOL m_bColumnsCountOnly = FALSE;
    TextAttrSet m_edited{};
    TextAttrSet m_loaded{};
    BOOL m_bGraphicText = TRUE;
    BOOL m_bForce = FALSE;
    TextAttrSet m_result{};
    ColumnLayout m_resultColumns{};
    BYTE m_nSizeUnit = 0;
    LONG m_nModeChoice = 1;
    BOOL m_bResultGraphicText = TRUE;
    BOOL m_bPreview = TRUE;
    std::unique_ptr<WTextFontCombo> m_pFontCombo;
};

// Runs a sheet holding the page on the paragraph text of a text box, the resource library the
// framework's resource module meanwhile: the set (its marks: the groups uniform over the text)
// and the column layout come in (the column dialog offering only the count, all a box keeps); on OK the set holds the user's changes, marked, the layout the columns and *pSizeUnit
// (may be null) the size box's unit, and TRUE is returned when anything changed. Cancel, or OK
// without a change, leaves all three and returns FALSE.
BOOL TxtRunTextPage(TextAttrSet* pSet, ColumnLayout* pColumns, BYTE* pSizeUnit, HWND hParent);
