#include "dialogs/objectsheet.h"

#include "dialogs/backgroundlayoutproperties.h"
#include "dialogs/handoutpropertypage.h"
#include "dialogs/mcipropertypage.h"
#include "dialogs/objectattributespage.h"
#include "dialogs/pathproppage.h"
#include "dialogs/pghdfter.h"
#include "dialogs/slidepropertiespage.h"
#include "dialogs/texttransitionpage.h"
#include "dialogs/transitionproppage.h"
#include "document/frameselection.h"
#include "document/showdoc.h"
#include "objects/objectkind.h"
#include "platform/framework/app.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"
#include "views/backgroundview.h"
#include "views/handoutview.h"
#include "views/masterview.h"
#include "views/showview.h"
#include "views/slideview.h"
#include "views/sorterview.h"
#include "views/speakerview.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// What the object sheet keeps for the whole program: its frame and the caption last set on a
// frame (shared by all sheets, so a caption is only set when it changes).
struct ObjectSheetState {
    CObjectSheetFrame* pFrame = nullptr;
    UINT nLastCaption = 0;
};

ObjectSheetState& sheetState()
{
    static ObjectSheetState state;
    return state;
}

// The sheet's buttons from right to left, 75 by 23 pixels, 7 from the right and bottom edges
// and 5 apart.
struct ButtonSpec {
    UINT nId;
    UINT nCaption;
    DWORD dwStyle;
};
constexpr ButtonSpec kButtons[4] = {
    {ID_SHEET_HELP, CObjectSheet::IDS_HELP, 0},
    {ID_APPLY_NOW, CObjectSheet::IDS_APPLY, 0},
    {IDCLOSE, CObjectSheet::IDS_CLOSE, 0},
    {IDOK, CObjectSheet::IDS_OK, BS_DEFPUSHBUTTON},
};
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonMargin = 7;
constexpr int kButtonGap = 5;

// Per slot: the run-time class name of the page, the page command that brings it to front
// and the undo name of its changes.
struct SlotInfo {
    const char* className;
    UINT nCommand;
    LONG nUndoName;
};
constexpr SlotInfo kSlots[CObjectSheet::SlotCount] = {
    {"CTransitionPropPage", CObjectSheet::ID_PAGE_TRANSITION, 225},
    {"CPathPropPage", CObjectSheet::ID_PAGE_PATH, 11548},
    {"CTextTransitionPage", CObjectSheet::ID_PAGE_TEXT_TRANSITION, 225},
    {"CSlidePropertiesPage", CObjectSheet::ID_PAGE_SLIDE_PROPERTIES, 251},
    {"CPgHdFter", CObjectSheet::ID_PAGE_HEADER_FOOTER, 33126},
    {"CHandoutPropertyPage", CObjectSheet::ID_PAGE_HANDOUT, 253},
    {"CNotesPropertyPage", CObjectSheet::ID_PAGE_NOTES, 252},
    {"CObjectAttributesPage", CObjectSheet::ID_PAGE_OBJECT_ATTRIBUTES, 33128},
    {"CBackgroundLayoutProperties", 0, 0},
    {"CMCIPropertyPage", 0, 254},
};

int selectedCount(CShowView* pView)
{
    CFrameSelection* pSelection = pView->GetSelection();
    return pSelection ? pSelection->GetChildCount() : 0;
}

// Every selected frame answers the kind (all), or some does (any).
bool selectionKinds(CShowView* pView, int nKind, bool bAll)
{
    CFrameSelection* pSelection = pView->GetSelection();
    const int nCount = pSelection ? pSelection->GetChildCount() : 0;
    for (int i = 0; i < nCount; ++i) {
        CFrame* pFrame = pSelection->GetChildAt(i);
        const bool bIs = pFrame && pFrame->IsKind(nKind);
        if (bIs != bAll)
            return !bAll;
    }
    return bAll && nCount > 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The frame

BEGIN_MESSAGE_MAP(CObjectSheetFrame, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CObjectSheetFrame* CObjectSheetFrame::GetCurrent()
{
    return sheetState().pFrame;
}

CObjectSheetFrame* CObjectSheetFrame::Open(CView* pView, UINT nCommand)
{
    CObjectSheetFrame* pFrame = sheetState().pFrame;
    if (!pFrame) {
        pFrame = new CObjectSheetFrame;
        CString strTitle;
        AfxLoadString(IDS_TITLE, strTitle);
        if (!pFrame->Create(nullptr, strTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU, RECT{0, 0, 0, 0}, pView)) {
            // A frame whose window failed has deleted itself.
            return nullptr;
        }
        pFrame->CenterWindow();
        sheetState().pFrame = pFrame;
    }
    if (!pFrame->IsWindowVisible())
        pFrame->ShowWindow(SW_SHOW);
    pFrame->m_pSheet->RefreshPages();
    if (nCommand != CObjectSheet::ID_PROPERTIES)
        pFrame->m_pSheet->SelectPageByCommand(nCommand);
    return pFrame;
}

CObjectSheetFrame::~CObjectSheetFrame()
{
    delete m_pSheet;
}

int CObjectSheetFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A new frame shows its title, whatever caption an earlier frame was given last.
    sheetState().nLastCaption = 0;
    m_pSheet = new CObjectSheet(this);
    if (!m_pSheet->Create(this, WS_CHILD | WS_VISIBLE | WS_SYSMENU))
        return -1;
    // The frame takes the sheet's size.
    CRect rcSheet;
    m_pSheet->GetWindowRect(&rcSheet);
    CRect rcFrame(0, 0, rcSheet.Width(), rcSheet.Height());
    ::AdjustWindowRectEx(&rcFrame, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, rcFrame.Width(), rcFrame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pSheet->SetWindowPos(nullptr, 0, 0, rcSheet.Width(), rcSheet.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void CObjectSheetFrame::OnClose()
{
    for (int s = 0; m_pSheet && s < CObjectSheet::SlotCount; ++s)
        if (auto* pPage = dynamic_cast<CFrameObjectPropPage*>(m_pSheet->GetSlotPage(static_cast<CObjectSheet::Slot>(s))))
            pPage->StopPreview();
    DestroyWindow();
}

void CObjectSheetFrame::OnSetFocus(CWnd*)
{
    if (m_pSheet && m_pSheet->GetSafeHwnd())
        m_pSheet->SetFocus();
}

void CObjectSheetFrame::PostNcDestroy()
{
    if (sheetState().pFrame == this)
        sheetState().pFrame = nullptr;
    delete this;
}

// ---------------------------------------------------------------------------------------------
// The sheet

IMPLEMENT_DYNAMIC(CObjectSheet, CShowPropertySheet)

BEGIN_MESSAGE_MAP(CObjectSheet, CShowPropertySheet)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_COMMAND(IDCLOSE, OnCloseSheet)
    ON_COMMAND(ID_APPLY_NOW, OnApplyButton)
    ON_COMMAND(ID_SHEET_HELP, OnHelpButton)
END_MESSAGE_MAP()

CObjectSheet::CObjectSheet(CWnd* pParent) : CShowPropertySheet(CObjectSheetFrame::IDS_TITLE, pParent, 0)
{
    CShowView* pView = GetActiveView();
    m_pages[SlotTransition] = new CTransitionPropPage(pView);
    m_pages[SlotPath] = new CPathPropPage(pView);
    m_pages[SlotTextTransition] = new CTextTransitionPage(pView);
    m_pages[SlotSlideProperties] = new CSlidePropertiesPage;
    m_pages[SlotHeaderFooter] = new CPgHdFter(FALSE);
    m_pages[SlotHandout] = new CHandoutPropertyPage;
    m_pages[SlotNotes] = new CNotesPropertyPage;
    m_pages[SlotObjectAttributes] = new CObjectAttributesPage;
    m_pages[SlotBackgroundLayout] = new CBackgroundLayoutProperties;
    m_pages[SlotMediaClip] = new CMCIPropertyPage;
}

CShowView* CObjectSheet::GetActiveView()
{
    auto* pMain = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* pFrame = pMain ? pMain->GetActiveFrame() : nullptr;
    return pFrame ? dynamic_cast<CShowView*>(pFrame->GetActiveView()) : nullptr;
}

CObjectSheet::~CObjectSheet()
{
    for (CShowPropertyPage* pPage : m_pages)
        delete pPage;
}

int CObjectSheet::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CShowPropertySheet::OnCreate(lpCreateStruct) == -1)
        return -1;
    rebuild();
    if (GetPageCount() == 0)
        return -1;
    if (GetActiveIndex() < 0)
        SetActivePage(0);
    LOGFONT lf{};
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    CString strFace;
    AfxLoadString(CShowPropertyPage::IDS_PAGE_FONT_FACE, strFace);
    lstrcpyn(lf.lfFaceName, strFace, LF_FACESIZE);
    m_font.CreateFontIndirect(&lf);
    // The framework's buttons give way to the sheet's own.
    for (UINT nId : {IDOK, IDCANCEL, ID_APPLY_NOW, ID_SHEET_HELP})
        if (CWnd* pButton = GetDlgItem(nId))
            pButton->DestroyWindow();
    for (int i = 0; i < 4; ++i) {
        CString strCaption;
        AfxLoadString(kButtons[i].nCaption, strCaption);
        if (!m_buttons[i].Create(strCaption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kButtons[i].dwStyle,
                                 RECT{0, 0, kButtonWidth, kButtonHeight}, this, kButtons[i].nId))
            return -1;
        m_buttons[i].SetFont(&m_font);
    }
    placeButtons();
    return 0;
}

void CObjectSheet::placeButtons()
{
    CRect rc;
    GetClientRect(&rc);
    int x = rc.right - kButtonMargin - kButtonWidth;
    const int y = rc.bottom - kButtonMargin - kButtonHeight;
    for (CButton& button : m_buttons) {
        if (button.GetSafeHwnd())
            button.SetWindowPos(nullptr, x, y, kButtonWidth, kButtonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        x -= kButtonWidth + kButtonGap;
    }
}

void CObjectSheet::addPage(Slot slot)
{
    if (!m_pages[slot] || m_bInSheet[slot])
        return;
    AddPage(m_pages[slot]);
    m_bInSheet[slot] = GetPageIndex(m_pages[slot]) >= 0;
}

void CObjectSheet::removePage(Slot slot)
{
    if (!m_bInSheet[slot])
        return;
    RemovePage(m_pages[slot]);
    m_bInSheet[slot] = FALSE;
}

void CObjectSheet::setCaption(UINT nCaption)
{
    if (sheetState().nLastCaption == nCaption)
        return;
    sheetState().nLastCaption = nCaption;
    CString strCaption;
    AfxLoadString(nCaption, strCaption);
    if (CWnd* pFrame = GetParent())
        pFrame->SetWindowText(strCaption);
}

void CObjectSheet::rebuild()
{
    CShowView* pView = CObjectSheet::GetActiveView();
    if (!pView)
        return;
    std::vector<Slot> wanted;
    UINT nCaption = IDS_CAPTION_OBJECTS;
    const int nSelected = selectedCount(pView);
    if (pView->IsKindOf(RUNTIME_CLASS(CBackgroundView)) || pView->IsKindOf(RUNTIME_CLASS(CMasterView))) {
        wanted = {SlotBackgroundLayout};
        nCaption = IDS_CAPTION_SLIDES;
    } else if (pView->IsKindOf(RUNTIME_CLASS(CSlideView))) {
        if (nSelected == 0) {
            wanted = {SlotTransition, SlotSlideProperties, SlotHeaderFooter};
            nCaption = IDS_CAPTION_SLIDES;
        } else if (selectionKinds(pView, KindMCIFrame, true)) {
            wanted = {SlotMediaClip};
        } else if (selectionKinds(pView, KindTemplateObject, true)) {
            wanted = {SlotObjectAttributes};
        } else {
            wanted = {SlotTransition, SlotPath};
            if (selectionKinds(pView, KindTextObject, false))
                wanted.push_back(SlotTextTransition);
            wanted.push_back(SlotObjectAttributes);
            if (selectionKinds(pView, KindMCIFrame, false))
                wanted.push_back(SlotMediaClip);
        }
    } else if (pView->IsKindOf(RUNTIME_CLASS(CHandoutView))) {
        wanted = nSelected > 0 ? std::vector<Slot>{SlotObjectAttributes} : std::vector<Slot>{SlotHeaderFooter, SlotHandout};
        nCaption = nSelected > 0 ? IDS_CAPTION_OBJECTS : IDS_CAPTION_HANDOUT;
    } else if (pView->IsKindOf(RUNTIME_CLASS(CSpeakerView))) {
        wanted = nSelected > 0 ? std::vector<Slot>{SlotObjectAttributes} : std::vector<Slot>{SlotNotes, SlotHeaderFooter};
        nCaption = nSelected > 0 ? IDS_CAPTION_OBJECTS : IDS_CAPTION_NOTES;
    } else if (pView->IsKindOf(RUNTIME_CLASS(CSorterView))) {
        wanted = {SlotTransition, SlotSlideProperties};
        nCaption = IDS_CAPTION_SLIDES;
    } else {
        return;
    }
    for (int s = 0; s < SlotCount; ++s) {
        const Slot slot = static_cast<Slot>(s);
        if (std::find(wanted.begin(), wanted.end(), slot) == wanted.end())
            removePage(slot);
    }
    for (Slot slot : wanted)
        addPage(slot);
    setCaption(nCaption);
    if (GetPageCount() > 0 && GetActiveIndex() < 0)
        SetActivePage(0);
    placeButtons();
    if (CWnd* pFrame = GetParent()) {
        CRect rcSheet;
        GetWindowRect(&rcSheet);
        CRect rcFrame(0, 0, rcSheet.Width(), rcSheet.Height());
        ::AdjustWindowRectEx(&rcFrame, pFrame->GetStyle(), FALSE, pFrame->GetExStyle());
        pFrame->SetWindowPos(nullptr, 0, 0, rcFrame.Width(), rcFrame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    if (m_strPending.IsEmpty())
        return;
    int nPage = 0;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* pPage = GetPage(i);
        if (pPage && m_strPending == pPage->GetRuntimeClass()->m_lpszClassName) {
            nPage = i;
            break;
        }
    }
    if (GetPageCount() > 0) {
        SetActivePage(nPage);
        if (CWnd* pTab = GetTabControl())
            pTab->SetFocus();
    }
    m_strPending.Empty();
}

void CObjectSheet::SelectPageByCommand(UINT nCommand)
{
    for (const SlotInfo& info : kSlots)
        if (info.nCommand != 0 && info.nCommand == nCommand)
            m_strPending = info.className;
    rebuild();
}

void CObjectSheet::RefreshPages()
{
    for (CShowPropertyPage* pPage : m_pages)
        if (pPage && pPage->GetSafeHwnd())
            pPage->RefreshFromSelection(TRUE);
}

void CObjectSheet::ApplyPages()
{
    int nModified = 0;
    LONG nUndoName = IDS_UNDO_SEVERAL;
    for (int s = 0; s < SlotCount; ++s) {
        if (m_bInSheet[s] && m_pages[s]->IsModified()) {
            ++nModified;
            nUndoName = kSlots[s].nUndoName;
        }
    }
    if (nModified == 0)
        return;
    if (nModified > 1)
        nUndoName = IDS_UNDO_SEVERAL;
    CShowView* pView = CObjectSheet::GetActiveView();
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    if (!pDoc)
        return;
    pDoc->BeginUndoStep(nUndoName);
    // Every page is asked; each writes only what it changed.
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* pPage = dynamic_cast<CShowPropertyPage*>(GetPage(i)))
            pPage->Apply();
    pDoc->UpdateAllViews(nullptr);
}

void CObjectSheet::closeFrame()
{
    if (CWnd* pFrame = GetParent())
        pFrame->PostMessage(WM_CLOSE);
}

void CObjectSheet::OnOK()
{
    ApplyPages();
    closeFrame();
}

void CObjectSheet::OnCancel()
{
    closeFrame();
}

void CObjectSheet::OnCloseSheet()
{
    closeFrame();
}

void CObjectSheet::OnApplyButton()
{
    ApplyPages();
}

void CObjectSheet::OnHelpButton()
{
    if (CPropertyPage* pPage = GetActivePage())
        pPage->SendMessage(WM_COMMANDHELP);
}

LRESULT CObjectSheet::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    CShowView* pView = CObjectSheet::GetActiveView();
    if (!pView || !::IsWindow(pView->m_hWnd)) {
        closeFrame();
        return 0;
    }
    if (pView->IsKindOf(RUNTIME_CLASS(CSorterView)) && selectedCount(pView) == 0) {
        closeFrame();
        return 0;
    }
    rebuild();
    // A view for which no page of the sheet fits leaves nothing to show, as at opening.
    if (GetPageCount() == 0) {
        closeFrame();
        return 0;
    }
    if (auto* pPage = dynamic_cast<CShowPropertyPage*>(GetActivePage()))
        pPage->RefreshFromSelection(FALSE);
    return 0;
}
