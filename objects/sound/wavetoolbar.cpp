#include "objects/sound/wavetoolbar.h"

#include "foundation/res.h"
#include "objects/sound/waveeditwnd.h"
#include "platform/framework/msgmap.h"
#include "platform/window/commctrl.h"

#include <iterator>

IMPLEMENT_DYNCREATE(WWaveToolBar, CToolBar)

namespace {

constexpr UINT IDB_WAVE_TOOLBAR = 474;
constexpr UINT IDS_VOLUME_LEFT = 914;
constexpr UINT IDS_VOLUME_RIGHT = 915;
constexpr UINT kLabelId = 0xFFFF;

constexpr UINT kEditorButtons[] = {ID_SND_PLAY,    ID_SND_PAUSE,    ID_SND_STOP,
                                   ID_SEPARATOR,   ID_SND_RECORD,   ID_SEPARATOR,
                                   ID_SND_ZOOM_IN, ID_SND_ZOOM_OUT, ID_SEPARATOR,
                                   WWaveToolBar::kSliderPlace};

} // namespace

BEGIN_MESSAGE_MAP(WWaveToolBar, CToolBar)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

BOOL WWaveToolBar::SetEditorButtons()
{
    return LoadBitmap(IDB_WAVE_TOOLBAR) && SetButtons(kEditorButtons, static_cast<int>(std::size(kEditorButtons)));
}

BOOL WWaveToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (!CToolBar::SetButtons(lpIDArray, nIDCount))
        return FALSE;
    const int index = CommandToIndex(kSliderPlace);
    if (index < 0)
        return TRUE;
    CRect r;
    GetItemRect(index, &r);
    if (!m_leftLabel.Create(ResLoadString(IDS_VOLUME_LEFT), WS_CHILD | WS_VISIBLE | SS_RIGHT,
            CRect(r.left, r.top, r.right + 30, r.bottom), this, kLabelId))
        return FALSE;
    if (!m_slider.Create(WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS | TBS_ENABLESELRANGE,
            CRect(r.right + 30, r.top, r.right + 90, r.bottom), this, kSliderId))
        return FALSE;
    m_slider.SetRange(0, 100);
    m_slider.SetTicFreq(10);
    m_slider.SetPos(100);
    m_slider.SetPageSize(5);
    if (!m_rightLabel.Create(ResLoadString(IDS_VOLUME_RIGHT), WS_CHILD | WS_VISIBLE,
            CRect(r.right + 90, r.top, r.right + 120, r.bottom), this, kLabelId))
        return FALSE;
    // The labels write in the bars' font: in the system font the left one's text is wider than
    // its place and, right-aligned, loses its first letter.
    CFont* pFont = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    m_leftLabel.SetFont(pFont, FALSE);
    m_rightLabel.SetFont(pFont, FALSE);
    return TRUE;
}

void WWaveToolBar::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (m_slider.GetSafeHwnd()) {
        if (auto* editor = dynamic_cast<WSndEditWindow*>(GetParentFrame()))
            editor->SetVolume(m_slider.GetPos());
    }
    CToolBar::OnHScroll(nSBCode, nPos, pScrollBar);
}
