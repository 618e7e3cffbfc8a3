#include "app/nodeeditrollup.h"

#include "bars/rollups/wgroup.h"
#include "platform/framework/archive.h"
#include "platform/framework/frame.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"

IMPLEMENT_SERIAL(WNodeEditRollup, WRollup, 1)

BEGIN_MESSAGE_MAP(WNodeEditRollup, WRollup)
    ON_WM_DRAWITEM()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace {

// The strip of 16 by 16 pixel button images the buttons take their cells from.
constexpr UINT kButtonImages = 21520;
constexpr int kCell = 16;
// Commands of the curve tracker that the roll-up passes on.
constexpr UINT kFirstNodeCommand = 53440;
constexpr UINT kLastNodeCommand = 53453;
// Draw states of a button image.
constexpr UINT kDrawNormal = 32;
constexpr UINT kDrawPressed = 34;
constexpr UINT kDrawDisabled = 36;

// Each button: its command, the string of its tool tip and its cell (column, row) of the strip.
struct NodeButton {
    UINT command;
    UINT tipString;
    int column;
    int row;
};
constexpr NodeButton kButtons[] = {
    {53440, 25376, 0, 13}, {53441, 25377, 1, 13}, {53442, 25378, 2, 13}, {53443, 25379, 3, 13},
    {53444, 25380, 4, 13}, {53445, 25381, 5, 13}, {53446, 25382, 6, 13}, {53449, 25383, 7, 13},
    {53450, 25384, 8, 13}, {53451, 25385, 9, 13},
};

// The image cell of a command: the buttons' own, (5, 14) for 53452, (0, 0) otherwise.
POINT cellOf(UINT command)
{
    for (const NodeButton& button : kButtons)
        if (button.command == command)
            return POINT{button.column, button.row};
    if (command == 53452)
        return POINT{5, 14};
    return POINT{0, 0};
}

} // namespace

WNodeEditRollup::WNodeEditRollup() : WRollup(nullptr, kRollupId, kTemplateId, kOpenCommand, 0, 0, 0, 0) {}

WNodeEditRollup::WNodeEditRollup(BtnCache cache)
    : WRollup(nullptr, kRollupId, kTemplateId, kOpenCommand, 0, 0, 0, 0), m_cache(cache)
{
}

CCmdTarget* WNodeEditRollup::GetCommandTarget() const
{
    if (m_pGroup != nullptr && dynamic_cast<CFrameWnd*>(m_pGroup->m_pFrame) != nullptr)
        return m_pGroup->m_pFrame;
    return HasWindow() ? GetParentFrame() : nullptr;
}

BOOL WNodeEditRollup::OnInitDialog()
{
    WRollup::OnInitDialog();
    for (const NodeButton& button : kButtons)
        AddToolTip(button.command, button.tipString);
    return TRUE;
}

BOOL WNodeEditRollup::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id >= kFirstNodeCommand && id <= kLastNodeCommand) {
        ReturnFocus();
        auto* target = dynamic_cast<CWnd*>(GetCommandTarget());
        if (target != nullptr && target->GetSafeHwnd() != nullptr)
            target->SendMessage(WM_COMMAND, id, 0);
        return TRUE;
    }
    return WRollup::OnCommand(wParam, lParam);
}

void WNodeEditRollup::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct == nullptr || lpDrawItemStruct->CtlType != ODT_BUTTON)
        return;
    const POINT cell = cellOf(lpDrawItemStruct->CtlID);
    UINT state = kDrawNormal;
    if (lpDrawItemStruct->itemState & ODS_DISABLED)
        state = kDrawDisabled;
    else if (lpDrawItemStruct->itemState & ODS_SELECTED)
        state = kDrawPressed;
    BtnDrawBitmapButton(m_cache, lpDrawItemStruct->hDC, &lpDrawItemStruct->rcItem, kButtonImages, cell.x * kCell,
                        cell.y * kCell, kCell, kCell, state);
}

LRESULT WNodeEditRollup::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    CCmdTarget* target = GetCommandTarget();
    if (target == nullptr)
        return 0;
    for (const NodeButton& button : kButtons) {
        CWnd* control = GetDlgItem(static_cast<int>(button.command));
        if (control == nullptr)
            continue;
        CCmdUI state;
        state.m_nID = button.command;
        state.m_pOther = control;
        state.DoUpdate(target, TRUE);
    }
    return 0;
}
