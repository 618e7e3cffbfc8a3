#include "app/forwardcommandcontrol.h"

#include "platform/framework/app.h"
#include "platform/framework/wnd.h"

namespace {

constexpr int kPickTool = 32834;
constexpr int kShapeTool = 32892;
constexpr int kSelectAll = 57642;
constexpr int kRollup = 53430;

} // namespace

int CForwardCommandControl::ForwardedCommand(int id)
{
    if (id == kPickTool)
        return kSelectAll;
    if (id == kShapeTool)
        return kRollup;
    return id;
}

void CForwardCommandControl::OnLButtonDblClk(UINT, CPoint)
{
    if (CWnd* pMain = AfxGetMainWnd())
        PostCommand(pMain->m_hWnd, ForwardedCommand(GetCommandId()));
}
