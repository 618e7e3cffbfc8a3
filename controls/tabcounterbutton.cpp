#include "controls/tabcounterbutton.h"

#include "controls/behavior.h"
#include "controls/sheettabs.h"
#include "foundation/res.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

#include <string>

BEGIN_MESSAGE_MAP(WTabCounterButton, CButton)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

WTabCounterButton::WTabCounterButton(WSheetTabWnd* pOwner)
    : m_owner(pOwner)
{
}

WTabCounterButton::~WTabCounterButton()
{
    delete m_gotoBehavior;
    if (m_font)
        DeleteObject(m_font);
}

void WTabCounterButton::SetGotoBehavior(WBehavior* pBehavior)
{
    if (pBehavior == m_gotoBehavior)
        return;
    delete m_gotoBehavior;
    m_gotoBehavior = pBehavior;
}

void WTabCounterButton::RunGoto()
{
    if (m_gotoBehavior)
        m_gotoBehavior->Run();
}

void WTabCounterButton::makeFont()
{
    int height = GetSystemMetrics(SM_CYHSCROLL);
    if (m_font && height == m_fontForHeight)
        return;
    if (m_font)
        DeleteObject(m_font);
    m_font = SheetTabMakeFont(100);
    m_fontForHeight = height;
}

int WTabCounterButton::GetCounterWidth()
{
    makeFont();
    std::string sample = std::string("888") + ResLoadString(SEPARATOR_STRING) + "888";
    DcWindow dc(m_hWnd);
    DcSelect font(dc, m_font);
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, sample.c_str(), static_cast<int>(sample.size()), &size);
    return size.cx + 8;
}

LRESULT WTabCounterButton::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    int current = m_owner ? m_owner->GetCurrentTab() + 1 : 1;
    int total = m_owner ? m_owner->GetTabCount() : 1;
    if (current == m_current && total == m_total)
        return 0;
    m_current = current;
    m_total = total;
    std::string text = std::to_string(current) + ResLoadString(SEPARATOR_STRING) + std::to_string(total);
    SetWindowText(text.c_str());
    Invalidate(FALSE);
    if (m_owner && m_owner->GetSafeHwnd())
        m_owner->LayoutButtons();
    return 0;
}

void WTabCounterButton::OnLButtonDblClk(UINT, CPoint)
{
    RunGoto();
}

void WTabCounterButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (lpDIS->itemAction == ODA_FOCUS)
        return;
    HDC dc = lpDIS->hDC;
    const RECT& r = lpDIS->rcItem;
    bool pressed = (lpDIS->itemAction & ODA_SELECT) && (lpDIS->itemState & ODS_SELECTED) &&
                   !(lpDIS->itemState & ODS_DISABLED);
    SheetTabDrawButtonFace(dc, r, pressed);
    makeFont();
    char text[64];
    int length = GetWindowText(text, sizeof(text));
    DcSelect font(dc, m_font);
    SIZE a{0, 0};
    GetTextExtentPoint32(dc, "A", 1, &a);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_TOP);
    TextOut(dc, (r.right - r.left) / 2, (r.bottom - r.top - a.cy) / 2 + 1, text, length);
    SetTextAlign(dc, oldAlign);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}
