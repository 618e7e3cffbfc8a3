#include "app/recentcolorpicker.h"

#include "app/mainframe.h"
#include "app/preferencesstore.h"
#include "app/showapp.h"
#include "app/vistellestatusbar.h"
#include "document/frameselection.h"
#include "document/preferences.h"
#include "fills/fillhandle.h"
#include "foundation/res.h"
#include "views/showview.h"

#include <cstdio>

namespace {

CMainFrame* mainFrame()
{
    CWinApp* pApp = AfxGetApp();
    return pApp ? dynamic_cast<CMainFrame*>(pApp->m_pMainWnd) : nullptr;
}

} // namespace

CRecentColorPicker::~CRecentColorPicker()
{
    CMainFrame* pFrame = mainFrame();
    if (pFrame && pFrame->GetPreferencesStore())
        pFrame->GetPreferencesStore()->GetPreferences()->SetRecentColors(RingText());
}

CString CRecentColorPicker::RingText()
{
    const std::vector<int> recent = RecentValues();
    CString strText;
    strText.Format(ResLoadString(IDS_RING_FORMAT), recent[0], recent[1], recent[2], recent[3]);
    return strText;
}

void CRecentColorPicker::LoadRecentColors(const CPreferences* pPreferences)
{
    if (!pPreferences)
        return;
    RecentColourShared& s = RecentColourState();
    const CString strText = pPreferences->GetRecentColors();
    int read[kRecent] = {s.ring[0], s.ring[1], s.ring[2], s.ring[3]};
    const int nRead = std::sscanf(strText, ResLoadString(IDS_RING_FORMAT), &read[0], &read[1], &read[2], &read[3]);
    for (int i = 0; i < nRead && i < kRecent; ++i)
        s.ring[i] = read[i];
    int shown[kRecent] = {};
    for (int i = 0; i < kRecent; ++i)
        shown[i] = s.ring[i] < kPaletteValues ? s.ring[i] : 0;
    for (CRecentColourPicker* pPicker : s.pickers) {
        if (pPicker->m_hWnd)
            pPicker->SetValues(shown, kRecent);
    }
}

void CRecentColorPicker::UseApplicationPalette()
{
    auto* pApp = dynamic_cast<CShowApp*>(AfxGetApp());
    SetPalette(pApp ? pApp->m_pColorContext : nullptr);
}

void CRecentColorPicker::OnValueChosen()
{
    UseApplicationPalette();
    CRecentColourPicker::OnValueChosen();
    ApplyToSelection();
}

void CRecentColorPicker::OnOtherChosen()
{
    UseApplicationPalette();
    CRecentColourPicker::OnOtherChosen();
    UseApplicationPalette();
    ApplyToSelection();
}

void CRecentColorPicker::DrawValue(HDC hdc, int value, int left, int top, int right, int bottom)
{
    UseApplicationPalette();
    CRecentColourPicker::DrawValue(hdc, value, left, top, right, bottom);
}

void CRecentColorPicker::ApplyToSelection()
{
    CMainFrame* pFrame = mainFrame();
    auto* pView = pFrame ? dynamic_cast<CShowView*>(pFrame->GetActiveChildView()) : nullptr;
    CFrameSelection* pSelection = pView ? pView->GetSelection() : nullptr;
    if (!pSelection || pSelection->GetChildCount() == 0)
        return;
    ColorValue colour{};
    GetColour(&colour);
    // The view opens the step the members' changes are recorded in.
    pView->ApplyFillToSelection(WFillHandle::WFillHandleFromColor(&colour));
    if (pFrame->GetStatusBar())
        pFrame->GetStatusBar()->UpdateFillSwatch(pView);
}
