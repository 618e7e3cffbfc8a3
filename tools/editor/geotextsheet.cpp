// The property sheet of the graphic text tool: the fill, the outline and the text attributes of
// the text's selection, applied page by page as steps of the story's undo.
#include "tools/editor/geotexttool.h"

#include "controls/wpropertysheet.h"
#include "document/showshell.h"
#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "foundation/res.h"
#include "graphics/shapepages.h"
#include "objects/geotext.h"
#include "objects/geotextpage.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "text/texteditops.h"

#include <memory>

namespace {

// The sheet's OK and Apply ask the main window to apply the changed pages (the tool of the
// active view does it) before the pages take their own edits.
class TextPropertySheet : public WPropertySheet {
public:
    TextPropertySheet(LPCSTR pszCaption, CWnd* pParent) : WPropertySheet(pszCaption, pParent, 0) {}

protected:
    void OnOK() override
    {
        applyChanged();
        WPropertySheet::OnOK();
    }
    void OnApplyNow()
    {
        applyChanged();
        WPropertySheet::OnApply();
    }
    DECLARE_MESSAGE_MAP()

private:
    void applyChanged()
    {
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->SendMessage(WM_COMMAND, ID_GEOTEXT_APPLY_ALL, 0);
    }
};

BEGIN_MESSAGE_MAP(TextPropertySheet, WPropertySheet)
    ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
END_MESSAGE_MAP()

} // namespace

void WGeoTextTool::TextProperties(WEditHost* pHost)
{
    if (!m_pText || !pHost || m_pSheet)
        return;
    CWnd* pParent = pHost->GetWindow();
    const char* pszCaption = ResLoadString(IDS_GEOTEXT_PROPERTIES);
    TextPropertySheet sheet(pszCaption ? pszCaption : "", pParent);
    WGSFillPage fillPage;
    WGSOutlinePage outlinePage;
    WGeoTextPage textPage;
    CShowShell* pShell = ShowShell();
    FillAttrContext* pContext = pShell ? pShell->GetFillAttrContext() : nullptr;
    fillPage.Init(pParent, pContext);
    outlinePage.Init(pParent, pContext);
    sheet.AddPage(&fillPage);
    sheet.AddPage(&outlinePage);
    sheet.AddPage(&textPage);

    TextAttrSet set{};
    (void)GetTextAttributes(&set, 0);
    if (set.marks & kTxtMarkFill)
        fillPage.SetFill(set.fill);
    if ((set.marks & kTxtMarkOutline) && set.outline && set.outline->GetRecord())
        outlinePage.ShowOutline(*set.outline->GetRecord());
    textPage.LoadText(set);

    m_pSheet = &sheet;
    sheet.DoModal();
    m_pSheet = nullptr;
}

void WGeoTextTool::ApplySheetPage(WEditHost* pHost, CPropertyPage* pPage, BOOL bOnlyChanged)
{
    if (!pPage)
        return;
    TextAttrSet set{};
    std::unique_ptr<WFillHandle> pFill;
    std::unique_ptr<WOutlineHandle> pOutline;
    // A fill or outline page the user left alone may stand for several different ones: it is
    // never applied. The text page hands over only what was changed on it.
    if (auto* pFillPage = dynamic_cast<WGSFillPage*>(pPage)) {
        const WFillHandle* pWorking = pFillPage->IsModified() ? pFillPage->GetFill() : nullptr;
        if (!pWorking)
            return;
        pFill.reset(WFillHandle::WFillHandleCopy(*pWorking));
        set.fill = pFill.get();
        set.marks = kTxtMarkFill;
    } else if (auto* pOutlinePage = dynamic_cast<WGSOutlinePage*>(pPage)) {
        if (!pOutlinePage->IsModified())
            return;
        pOutline.reset(WOutlineHandle::WOutlineHandleFromRecord(&pOutlinePage->GetOutline(), FALSE));
        set.outline = pOutline.get();
        set.marks = kTxtMarkOutline;
    } else if (auto* pTextPage = dynamic_cast<WGeoTextPage*>(pPage)) {
        if ((bOnlyChanged && !pTextPage->ShouldApply()) || !pTextPage->TakeChanges(&set))
            return;
    } else {
        return;
    }
    ApplyTextAttributes(pHost, set);
    // Applied once: the sheet's OK does not give it again.
    pPage->SetModified(FALSE);
}
