// The fill and outline pages that every graphic shape puts into the object property sheet:
// WGSFillPage edits one working fill shared by all such pages, WGSOutlinePage a working outline
// record. A shape shows its own fill and outline in them when the sheet is filled (unless the
// user already changed the page) and takes them back when the page is applied (graphicshape.h).
// Both ask their owner window to apply them with command 53420.
#pragma once

#include "fills/fillpage.h"
#include "fills/outlinepage.h"

class WFillHandle;

class WGSFillPage : public WFillPage {
    DECLARE_DYNCREATE(WGSFillPage)
public:
    static constexpr UINT ID_APPLY_PAGE = 53420;

    WGSFillPage() = default;
    // Releases the working fill.
    ~WGSFillPage() override;

    // Binds the page to the owner window that receives the apply command and to the attribute
    // context (the program's; the fill module's for null).
    void Init(CWnd* pOwner, FillAttrContext* pContext);
    // The working fill becomes a copy of the handle (none for null) and the page shows it.
    void SetFill(const WFillHandle* pFill);
    // The working fill, first taken from what the page shows when the user changed it; null
    // when there is none. The page keeps it.
    const WFillHandle* GetFill();

    // The working fill's record, which a refresh shows.
    const FillRecord* GetFillRecord() override;
    // The page's Apply, then the apply command to the owner, when the page was changed.
    void Apply() override;

private:
    // The fill page's callback: the working fill is made from the edited record.
    static void fillChanged(const FillRecord* pRecord);
    static WFillHandle*& workingFill();

    CWnd* m_pOwner = nullptr;
    BOOL m_bInApply = FALSE;
};

class WGSOutlinePage : public WOutlinePage {
    DECLARE_DYNCREATE(WGSOutlinePage)
public:
    static constexpr UINT ID_APPLY_PAGE = 53420;

    WGSOutlinePage() = default;

    // Binds the page to the owner window that receives the apply command and to the attribute
    // context (the program's; the fill module's for null).
    void Init(CWnd* pOwner, FillAttrContext* pContext);
    // The working record becomes a copy of the record and the page shows it.
    void ShowOutline(const OutlineRecord& record);
    // The working record, first read from the page's controls when the user changed them (the
    // page stays marked as changed for the other objects it is applied to).
    const OutlineRecord& GetOutline();

protected:
    // Sends the apply command to the owner.
    void Apply() override;

private:
    BOOL m_bInApply = FALSE;
};
