// The fill page's full-colour pattern pane.
#include "fills/fillpage.h"

#include "fills/fullcolordialog.h"

IMPLEMENT_DYNAMIC(WFullColorPatternPane, WPickerFillPane)

// The picker of the tile list.
bool WFullColorPatternPane::Pick(const RECT* anchor)
{
    return TilePickerChoose(m_hWnd, anchor, &m_pContext->record.fullColor) >= 0;
}

int WFullColorPatternPane::Edit()
{
    return FullColorPatternDialog(m_hWnd, m_pContext->attrContext, &m_pContext->record.fullColor) != 0 ? 1 : 0;
}

// The remembered record takes over the reference of the image that the record holds.
void WFullColorPatternPane::Remember()
{
    m_pContext->lastFullColor = m_pContext->record.fullColor;
}
