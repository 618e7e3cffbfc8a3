#include "views/backgroundview.h"

#include "platform/framework/msgmap.h"
#include "document/backgroundpageframe.h"
#include "document/pageframe.h"

IMPLEMENT_DYNCREATE(CBackgroundView, CSlideView)

// clang-format off
BEGIN_MESSAGE_MAP(CBackgroundView, CSlideView)
    ON_UPDATE_COMMAND_UI(32948, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(33108, 33113, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(33174, 33175, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(162, 163, OnUpdateDisabled)
END_MESSAGE_MAP()
// clang-format on

CPageFrame* CBackgroundView::GetActivePage()
{
    CPageFrame* pSlide = CSlideView::GetActivePage();
    return pSlide ? pSlide->GetBackground() : nullptr;
}

CRuntimeClass* CBackgroundView::GetPageFrameClass()
{
    return RUNTIME_CLASS(CBackgroundPageFrame);
}

void CBackgroundView::OnUpdateDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
