#include "app/vistellestatusbar.h"

#include "platform/framework/app.h"
#include "platform/framework/view.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CVistelleStatusBar, WStatusBar)

namespace {

constexpr UINT IDS_STEP_POSITION = 626;
constexpr UINT kSwatchCategory = SB_CAT_SWATCHES;

constexpr SbSlotPair kPanes[] = {{CVistelleStatusBar::CatViewKind, 0},
                                 {CVistelleStatusBar::CatMousePosition, 1},
                                 {CVistelleStatusBar::CatSelectionName, 2},
                                 {CVistelleStatusBar::CatSelectionSize, 3},
                                 {CVistelleStatusBar::CatAnimationFrame, 4},
                                 {kSwatchCategory, 5}};

struct ViewName {
    const char* className;
    UINT nString;
};
constexpr ViewName kViewNames[] = {
    {"CSlideView", 121},        {"CSorterView", 122},          {"CLayoutView", 4000},
    {"CSpeakerView", 4002},     {"CHandoutView", 125},         {"WAnimView", 4003},
    {"CBackgroundView", 123},   {"COutlineView", 128},         {"CMasterView", 129},
    {"CHandoutLayoutView", 130}, {"CSpeakerNoteLayoutView", 4020},
};

CString loadText(UINT nID)
{
    CString text;
    AfxLoadString(nID, text);
    return text;
}

} // namespace

BOOL CVistelleStatusBar::CreateForFrame(CFrameWnd* pFrame)
{
    if (!Create(pFrame))
        return FALSE;
    if (!Setup(kPanes, static_cast<int>(sizeof kPanes / sizeof kPanes[0]), 3, 0x50))
        return FALSE;
    for (UINT nCategory : {CatMousePosition, CatViewKind, CatSelectionName, CatSelectionSize, CatAnimationFrame})
        AddCategory(nCategory);
    ShowCategory(kSwatchCategory, FALSE);
    return TRUE;
}

void CVistelleStatusBar::SetViewName(CView* pView)
{
    CString text;
    const char* className = pView != nullptr ? pView->GetRuntimeClass()->m_lpszClassName : "";
    for (const ViewName& entry : kViewNames)
        if (std::strcmp(entry.className, className) == 0) {
            text = loadText(entry.nString);
            break;
        }
    SetCategoryText(CatViewKind, text);
}

void CVistelleStatusBar::ShowPosition(LPCSTR lpszName, int nPosition, int nTotal)
{
    CString text;
    text.Format(loadText(IDS_STEP_POSITION), lpszName, nPosition, nTotal);
    SetCategoryText(CatSelectionName, text);
}
