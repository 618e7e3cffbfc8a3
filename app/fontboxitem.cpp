#include "app/fontboxitem.h"

#include "bars/toolbar/orvextoolbar.h"
#include "controls/fontbox.h"

WToolBarItem* CFontBoxItem::MakeNameBox()
{
    WTextToolCombo* pBox = CreateFontNameCombo();
    return pBox != nullptr ? new CFontBoxItem(pBox) : nullptr;
}

WToolBarItem* CFontBoxItem::MakeSizeBox()
{
    WTextToolCombo* pBox = CreateFontSizeCombo();
    return pBox != nullptr ? new CFontBoxItem(pBox) : nullptr;
}

CFontBoxItem::CFontBoxItem(WTextToolCombo* pBox) : m_pBox(pBox) {}

CFontBoxItem::~CFontBoxItem()
{
    if (m_pBox->GetSafeHwnd() != nullptr)
        m_pBox->DestroyWindow();
}

void CFontBoxItem::Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow,
                          int imageColumn, int x, int y)
{
    WToolBarControl::Attach(bar, horizontal, horizontalId, verticalId, imageRow, imageColumn, x, y);
    if (m_pBox->Attach(bar, x, y))
        m_control = m_pBox.get();
}

void CFontBoxItem::AfterUpdate()
{
    if (m_control != nullptr)
        m_pBox->Update();
}

void CFontBoxItem::TakeFocus()
{
    if (m_control != nullptr)
        m_pBox->Focus();
}

void CFontBoxItem::ApplyValue()
{
    if (m_control == nullptr)
        return;
    // The box commits what it shows: the size box a typed size or an entry chosen with the
    // arrow keys. Telling the main frame may re-enter, so the window is looked up again.
    m_pBox->Apply();
    if (::IsWindow(m_pBox->GetSafeHwnd()))
        m_pBox->OnEnterKey();
}

void CFontBoxItem::RestoreValue()
{
    if (m_control != nullptr)
        m_pBox->OnEscapeKey();
}
