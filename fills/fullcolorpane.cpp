// The fill page's full-colour pattern pane.
#include "fills/fillpage.h"

#include "fills/fullcolordialog.h"
#include "foundation/uiutil.h"
#include "platform/framework/msgmap.h"

IMPLEMENT_DYNAMIC(WFullColorPatternPane, WFillTypePane)

BEGIN_MESSAGE_MAP(WFullColorPatternPane, WFillTypePane)
    ON_MESSAGE(WM_FILL_REFRESH, OnRefresh)
END_MESSAGE_MAP()

BOOL WFullColorPatternPane::OnInitDialog()
{
    WFillTypePane::OnInitDialog();
    m_preview.SubclassDlgItem(WFillPreviewWnd::IDC_PREVIEW, this);
    return TRUE;
}

bool WFullColorPatternPane::isCurrent() const
{
    return m_pContext && m_pContext->record.header.type == FillTypeFullColorPattern;
}

LRESULT WFullColorPatternPane::OnRefresh(WPARAM, LPARAM)
{
    m_preview.Invalidate(FALSE);
    return 1;
}

// The record's image changed: the remembered record takes over the reference the record holds.
void WFullColorPatternPane::changed()
{
    m_pContext->lastFullColor = m_pContext->record.fullColor;
    SendMessage(WM_FILL_REFRESH, 0, 0);
    markPageModified();
}

BOOL WFullColorPatternPane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (!isCurrent() || (id != IDC_EDIT && id != WFillPreviewWnd::IDC_PREVIEW))
        return WFillTypePane::OnCommand(wParam, lParam);
    HWND pane = m_hWnd;
    bool chosen = false;
    if (id == IDC_EDIT) {
        chosen = FullColorPatternDialog(pane, m_pContext->attrContext, &m_pContext->record.fullColor) != 0;
    } else {
        RECT anchor = {};
        UiGetDlgItemRect(pane, WFillPreviewWnd::IDC_PREVIEW, &anchor);
        chosen = TilePickerChoose(pane, &anchor, &m_pContext->record.fullColor) >= 0;
    }
    if (chosen && ::IsWindow(pane))
        changed();
    return TRUE;
}
