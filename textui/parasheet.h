// CPSheetPara: the paragraph formatting sheet. Its pages (spacing and alignment, tab stops,
// indents, paragraph effects) edit one data block that the sheet owns: they read the values of the set handed in
// and write the result set, setting one mark for each group the user set. A result with no
// mark means the user changed nothing. ParaRunSheet runs it modally.
#pragma once

#include "controls/wpropertysheet.h"
#include "foundation/units.h"
#include "text/textattrset.h"

#include <memory>

class CPageEffects;
class CPageIndents;
class CPageSpacing;
class CPageTabs;

// The effects page's record of the bullet font: its range of characters and two of its flags.
struct ParaGlyphRange {
    LONG font = 0;
    LONG height = 0; // the character height the font was opened at
    LONG style = 0;
    LONG doubleByte = 0;
    LONG verified = 0;
    WORD first = 0;
    WORD last = 0;
};

// The effects page's character grid: rows and columns of square cells over the range.
struct ParaGridState {
    LONG rows = 0;
    LONG columns = 0;
    LONG cellWidth = 0; // pixels, the same as the height
    LONG cellHeight = 0;
    LONG count = 0;    // characters after the first (last - first)
    LONG firstShown = 0;
    LONG selected = 0;
};

// The block the pages share.
struct ParaSheetData {
    // Graphic text: spacing before and after paragraphs and hyphenation do not apply.
    BOOL bGraphicText = FALSE;
    // Only the effects page is shown.
    BOOL bEffectsOnly = FALSE;
    // The set handed in: its values and the marks of the groups that are uniform.
    TextAttrSet input{};
    // What the pages write: values plus a mark for each group the user set.
    TextAttrSet result{};
    // The unit of the lengths: 1 to 4 as given, else points.
    UnitType nUnit = 4;
    // The unit the indents and tabs pages share; 0 until one of them opens.
    UnitType nSharedUnit = 0;
    // The effects page: its boxes' unit, its bullet font's range and grid, and whether the
    // grid itself is writing the character code.
    UnitType nEffectsUnit = 4;
    ParaGlyphRange glyphRange;
    ParaGridState grid;
    BOOL bGridClick = FALSE;
    // Controls of groups that are not uniform in the input are disabled.
    BOOL bLock = FALSE;
    char szHelpFile[260] = {};
};

class CPSheetPara : public WPropertySheet {
    DECLARE_DYNAMIC(CPSheetPara)
public:
    // The sheet's caption in the resource library.
    enum : UINT { IDS_CAPTION = 23875 };

    // Makes the pages: spacing, tabs, indents and effects, in that order, or the effects page
    // alone; buttons OK, Cancel and Help.
    CPSheetPara(BOOL bEffectsOnly, LPCSTR pszCaption, CWnd* pParentWnd);
    ~CPSheetPara() override;

    // Takes the set and the options: the paragraph groups of the set are copied into the
    // result without their marks, so the pages start from the set's values (in effects-only
    // mode only the bullet and the indents, which are all its page edits).
    void Load(const TextAttrSet& set, BOOL bGraphicText, BOOL bEffectsOnly, UnitType nUnit, BOOL bLock);
    void GetResult(TextAttrSet* pSet) const { *pSet = m_data.result; }

    ParaSheetData& Data() { return m_data; }
    CPageSpacing* GetSpacingPage() const { return m_pSpacing.get(); }
    CPageTabs* GetTabsPage() const { return m_pTabs.get(); }
    CPageIndents* GetIndentsPage() const { return m_pIndents.get(); }
    CPageEffects* GetEffectsPage() const { return m_pEffects.get(); }

protected:
    // Help shows the active page's topic.
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    // The font description, alignment, spacing, tabs and hyphenation of the set go into the
    // result, without their marks.
    void loadParagraphGroups(const TextAttrSet& set);

    ParaSheetData m_data;
    std::unique_ptr<CPageSpacing> m_pSpacing;
    std::unique_ptr<CPageTabs> m_pTabs;
    std::unique_ptr<CPageIndents> m_pIndents;
    std::unique_ptr<CPageEffects> m_pEffects;
};

// Runs the sheet on the set, the resource library the framework's resource module meanwhile.
// On OK the set becomes the result (its marks say what the user set) and TRUE is returned;
// on Cancel the set is left as it was.
BOOL ParaRunSheet(TextAttrSet* pSet, BOOL bGraphicText, UnitType nUnit, BOOL bLock, HWND hParent);
