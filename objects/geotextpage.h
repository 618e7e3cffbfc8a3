// WGeoTextPage: the text attributes page of graphic text, in the object property sheet and in
// the graphic text tool's sheet. It is the text page with one addition: its own Apply button,
// after the page takes its edits, asks the main window to apply the page to the selection
// (command 53420), as the geometry pages do.
//
// The page is loaded with the attributes the whole text shares, graphic-text kind and no
// columns; what it hands back carries only the groups the user changed. Fill and outline never
// come from it: the fill and outline pages own them. The size box's unit is remembered between
// uses for all graphic texts.
#pragma once

#include "textui/textpage.h"

class WPropertyPageSet;
class CPropertySheet;

class WGeoTextPage : public WTextPage {
    DECLARE_DYNCREATE(WGeoTextPage)
public:
    // Sent to the main window (WM_COMMAND, no parameter) to apply the page.
    enum : UINT { ID_APPLY_PAGE = 53420 };

    WGeoTextPage() = default;

    // Loads the attributes of a text (graphic text, no columns), the remembered size unit and
    // shows the page's Apply button.
    void LoadText(const TextAttrSet& set);
    // The user's changes as a set to apply to a text; FALSE when nothing is to be applied.
    // The size unit shown is remembered for the next load.
    BOOL TakeChanges(TextAttrSet* pSet);
    // Whether the sheet's apply of every page should take this page: changed, or forced.
    BOOL ShouldApply() const { return IsModified() || IsForced(); }

    // The size unit remembered from the last page applied (0: the page's default).
    static BYTE GetRememberedUnit();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// Offers the page to the set: one more user of the page already there, else a new page with
// one user.
void GeoTextAddPropertyPage(WPropertyPageSet& pages);
// The sheet's graphic text page, or null.
WGeoTextPage* GeoTextFindPage(const CPropertySheet* pSheet);
