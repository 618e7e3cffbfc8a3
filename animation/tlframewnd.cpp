#include "animation/tlframewnd.h"

#include "animation/timeruler.h"
#include "animation/tldataadapter.h"
#include "animation/tlids.h"
#include "animation/tlineview.h"
#include "animation/tlitemlistview.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/app.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/mdi.h"

#include <cstdio>
#include <cstring>

namespace {

// The views the timeline follows, by exact class name (derived classes do not count).
const char* const kFollowedViews[] = {"CSlideView", "WAnimView", "CSorterView"};

CTLineFrameWnd::PlacementProc& placementProc()
{
    static CTLineFrameWnd::PlacementProc s_pfnProc = nullptr;
    return s_pfnProc;
}

} // namespace

IMPLEMENT_DYNCREATE(CTLineFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CTLineFrameWnd, CFrameWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_COMMAND(tl::ID_TL_LEVEL, OnToggleLevel)
    ON_COMMAND(tl::ID_TL_ZOOM_IN, OnZoomIn)
    ON_COMMAND(tl::ID_TL_ZOOM_OUT, OnZoomOut)
    ON_UPDATE_COMMAND_UI(tl::ID_TL_ZOOM_IN, OnUpdateZoom)
    ON_UPDATE_COMMAND_UI(tl::ID_TL_ZOOM_OUT, OnUpdateZoom)
    ON_CBN_SELCHANGE(tl::ID_FORMAT_COMBO, OnFormatChange)
    ON_WM_CLOSE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CTLineFrameWnd::CTLineFrameWnd()
{
    m_pSmallFont = TLCreateSmallFont();
}

CTLineFrameWnd::~CTLineFrameWnd()
{
    delete m_pSmallFont;
    delete m_pRuler;
}

void CTLineFrameWnd::SetPlacementProc(PlacementProc pfnProc)
{
    placementProc() = pfnProc;
}

RECT CTLineFrameWnd::ParsePlacement(LPCSTR lpszPlacement)
{
    int l = 0;
    int t = 0;
    int r = 0;
    int b = 0;
    if (lpszPlacement && std::sscanf(lpszPlacement, "%d %d %d %d", &l, &t, &r, &b) == 4)
        return RECT{l, t, r, b};
    return kDefaultRect;
}

CTLineFrameWnd* CTLineFrameWnd::CreateFor(CFrameWnd* pMainFrame, CShowDoc* pDoc, const RECT& rect,
                                          CTLineFrameWnd** ppSlot)
{
    auto* pWnd = new CTLineFrameWnd;
    pWnd->m_ppSlot = ppSlot;
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    const DWORD dwStyle = WS_OVERLAPPED | WS_CAPTION | WS_BORDER | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE;
    // A window that fails to be made deletes itself.
    if (!pWnd->Create(nullptr, "", dwStyle, rect, pMainFrame, nullptr, 0, &context))
        return nullptr;
    if (ppSlot)
        *ppSlot = pWnd;
    pWnd->InitialUpdateFrame(pDoc, TRUE);
    return pWnd;
}

BOOL CTLineFrameWnd::OnCreateClient(LPCREATESTRUCT /*lpcs*/, CCreateContext* pContext)
{
    m_pDocument = pContext ? dynamic_cast<CShowDoc*>(pContext->m_pCurrentDoc) : nullptr;
    m_toolBar.Create(this);
    if (m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, tl::ID_STATUS_BAR)) {
        static const UINT indicators[PaneCount] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
        if (m_statusBar.SetIndicators(indicators, PaneCount))
            for (int i = 0; i < PaneCount; ++i)
                m_statusBar.SetPaneInfo(i, ID_SEPARATOR, SBPS_NORMAL, i == PaneName ? 100 : 70);
    }
    m_headerBar.Create(this);
    m_pRuler = new CTLRuler(18, 2);
    if (!m_pRuler->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &m_headerBar, tl::ID_RULER)) {
        delete m_pRuler;
        m_pRuler = nullptr;
        return FALSE;
    }
    if (!m_splitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE))
        return FALSE;
    if (!m_splitter.CreateView(0, 0, RUNTIME_CLASS(CTLItemListView), CSize(200, 50), pContext) ||
        !m_splitter.CreateView(0, 1, RUNTIME_CLASS(CTLineView), CSize(0, 0), pContext))
        return FALSE;
    m_pItemList = dynamic_cast<CTLItemListView*>(m_splitter.GetPane(0, 0));
    m_pBars = dynamic_cast<CTLineView*>(m_splitter.GetPane(0, 1));
    if (!m_pItemList || !m_pBars)
        return FALSE;
    m_pTimeField = &m_toolBar.GetTimeField();
    m_pTimeField->SetTarget(m_pBars);
    m_pFormatCombo = &m_toolBar.GetCombo();
    if (m_pSmallFont) {
        if (m_pFormatCombo->GetSafeHwnd())
            m_pFormatCombo->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pSmallFont->m_hObject), TRUE);
        if (m_headerBar.GetHeader().GetSafeHwnd())
            m_headerBar.GetHeader().SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pSmallFont->m_hObject), TRUE);
    }
    // The time formats show whole in the font the box draws with.
    m_toolBar.FitComboToEntries();
    m_pItemList->SetRowHeight(20);
    m_pBars->SetRowHeight(20);
    m_pItemList->SetHeaderWidths();
    m_pRuler->AttachView(m_pBars);
    m_pRuler->SetView(m_pBars);
    m_pRuler->SetZoom(m_pBars->GetFramesPerPixel(), m_pBars->GetStepWidth(), m_pBars->GetZoom());
    SetActiveView(m_pItemList);
    UpdateTitle();
    return CFrameWnd::OnCreateClient(nullptr, nullptr);
}

void CTLineFrameWnd::UpdateTitle()
{
    const CString strFormat = ResLoadString(tl::IDS_TITLE_FORMAT);
    const CString strName = ResLoadString(tl::IDS_TIMELINE);
    const CString strTitle = m_pDocument ? m_pDocument->GetTitle() : CString();
    const std::string args[2] = {static_cast<LPCSTR>(strName), static_cast<LPCSTR>(strTitle)};
    std::string text;
    if (ResFormatStrings(strFormat, args, 2, &text) != 2)
        text = std::string(args[0]) + " - " + args[1];
    SetWindowText(text.c_str());
}

void CTLineFrameWnd::detachPanes(CShowDoc* pDoc)
{
    if (!pDoc)
        return;
    if (m_pBars)
        pDoc->RemoveView(m_pBars);
    if (m_pItemList)
        pDoc->RemoveView(m_pItemList);
}

void CTLineFrameWnd::AttachDocument(CShowDoc* pDoc)
{
    CShowDoc* pOld = dynamic_cast<CShowDoc*>(GetActiveDocument());
    const bool bChanged = pOld != pDoc;
    if (pOld && bChanged)
        detachPanes(pOld);
    m_pDocument = pDoc;
    UpdateTitle();
    if (!pDoc || !m_pBars || !m_pItemList)
        return;
    if (bChanged) {
        pDoc->AddView(m_pBars);
        pDoc->AddView(m_pItemList);
    }
    for (CTimelineView* pPane : {static_cast<CTimelineView*>(m_pBars), static_cast<CTimelineView*>(m_pItemList)}) {
        pPane->GetAdapter()->Attach(pDoc);
        pPane->Invalidate(TRUE);
    }
    m_pBars->ResetZoom();
    m_pBars->RefreshRateDisplays();
    m_pBars->ComputeExtent();
    m_pBars->UpdateScrollSizes();
    m_pItemList->UpdateScrollSizes();
}

LRESULT CTLineFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    auto* pMain = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CMDIChildWnd* pChild = pMain ? pMain->MDIGetActive() : nullptr;
    if (!pChild) {
        PostMessage(WM_SYSCOMMAND, SC_CLOSE);
        return 0;
    }
    CView* pView = pChild->GetActiveView();
    if (pView) {
        const char* pszClass = pView->GetRuntimeClass()->m_lpszClassName;
        bool bFollowed = false;
        for (const char* pszName : kFollowedViews)
            bFollowed = bFollowed || std::strcmp(pszClass, pszName) == 0;
        if (!bFollowed) {
            PostMessage(WM_SYSCOMMAND, SC_CLOSE);
            return 0;
        }
        auto* pDoc = dynamic_cast<CShowDoc*>(pChild->GetActiveDocument());
        if (pDoc && pDoc != m_pDocument && m_pDocument) {
            AttachDocument(pDoc);
            UpdateTitle();
        }
    }
    CFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, wParam, 0, TRUE, TRUE);
    return 0;
}

void CTLineFrameWnd::OnToggleLevel()
{
    if (m_pItemList)
        m_pItemList->ToggleLevel();
    if (m_pBars)
        m_pBars->ToggleLevel();
}

void CTLineFrameWnd::OnZoomIn()
{
    if (m_pBars)
        m_pBars->ZoomIn();
}

void CTLineFrameWnd::OnZoomOut()
{
    if (m_pBars)
        m_pBars->ZoomOut();
}

void CTLineFrameWnd::OnUpdateZoom(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CTLineFrameWnd::OnFormatChange()
{
    if (!m_pFormatCombo)
        return;
    const int nFormat = m_pFormatCombo->GetCurSel();
    if (m_pRuler) {
        m_pRuler->SetLabelFormat(nFormat);
        m_pRuler->Invalidate(TRUE);
    }
    if (m_pBars) {
        m_pBars->SetTimeFormat(nFormat);
        const RECT corner{0, 0, 1, 1};
        m_pBars->InvalidateRect(&corner, TRUE);
        m_pBars->UpdateWindow();
    }
}

void CTLineFrameWnd::OnClose()
{
    if (m_pDocument) {
        detachPanes(m_pDocument);
        m_pDocument = nullptr;
    }
    CFrameWnd::OnClose();
}

void CTLineFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CFrameWnd::OnSize(nType, cx, cy);
    savePlacement();
}

void CTLineFrameWnd::savePlacement()
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(&placement) || !placementProc())
        return;
    const RECT& rc = placement.rcNormalPosition;
    char text[64] = {};
    std::snprintf(text, sizeof(text), "%d %d %d %d", static_cast<int>(rc.left), static_cast<int>(rc.top),
                  static_cast<int>(rc.right), static_cast<int>(rc.bottom));
    placementProc()(text);
}

void CTLineFrameWnd::PostNcDestroy()
{
    if (m_ppSlot && *m_ppSlot == this)
        *m_ppSlot = nullptr;
    CFrameWnd::PostNcDestroy();
}
