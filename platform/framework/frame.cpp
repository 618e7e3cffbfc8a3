#include "platform/framework/frame.h"

#include "platform/framework/app.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/controlbar.h"
#include "platform/window/accel.h"
#include "platform/window/resload.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/document.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/view.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATE()
    ON_WM_ERASEBKGND()
    ON_WM_INITMENUPOPUP()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_WM_MENUSELECT()
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd()
{
    if (m_hAccelTable != nullptr)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

void CFrameWnd::PostNcDestroy() { delete this; }

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1)));
    // The document title is the frame's business, not the window system's.
    if ((cs.style & FWS_ADDTOTITLE) && !(cs.style & WS_CHILD))
        cs.style |= FWS_PREFIXTITLE;
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = nullptr;
    if (lpszMenuName != nullptr && !(dwStyle & WS_CHILD)) {
        hMenu = ::LoadMenu(AfxGetResourceHandle(), lpszMenuName);
        if (hMenu == nullptr) {
            PostNcDestroy();
            return FALSE;
        }
    }
    m_hMenuDefault = hMenu;
    m_strTitle = lpszWindowName;
    // The default rectangle leaves position and size to the window system (its width would
    // overflow).
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
    if (rect.left != CW_USEDEFAULT) {
        x = rect.left;
        y = rect.top;
        cx = rect.right - rect.left;
        cy = rect.bottom - rect.top;
    }
    // A frame that fails is gone (PostNcDestroy) together with the menu its window had.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, AfxGetSafeHwnd(pParentWnd),
                    hMenu, pContext);
}

CString AfxLoadStringFirstLine(UINT nID)
{
    CString full;
    if (!AfxLoadString(nID, full))
        return CString();
    int nEnd = full.Find('\n');
    return nEnd >= 0 ? full.Left(nEnd) : full;
}

void CFrameWnd::LoadFrameTitle(UINT nIDResource)
{
    m_nIDHelp = nIDResource;
    CString title = AfxLoadStringFirstLine(nIDResource);
    if (!title.IsEmpty())
        m_strTitle = title;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    LoadFrameTitle(nIDResource);
    // The icon of the same id, when there is one, gives the frame its class.
    LPCSTR lpszClass = nullptr;
    if (HICON hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource)))
        lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                        reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1)), hIcon);
    if (!Create(lpszClass, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCE(nIDResource), 0L,
                pContext))
        return FALSE;
    m_hAccelTable = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
    // Without a context nobody else gives the views their first update.
    if (pContext == nullptr)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

CCreateContext* CFrameWnd::GetCreateContext(LPCREATESTRUCT lpcs)
{
    return static_cast<CCreateContext*>(lpcs->lpCreateParams);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!OnCreateClient(lpcs, GetCreateContext(lpcs)))
        return -1;
    RecalcLayout();
    // The status bar, made after this, starts with the idle text.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    if (pObject == nullptr)
        return nullptr;
    if (!pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete pObject;
        return nullptr;
    }
    CWnd* pView = static_cast<CWnd*>(pObject);
    // A view that fails to be made deletes itself (PostNcDestroy).
    if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return pView;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = nullptr;
    if (GetActiveView() == nullptr) {
        CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(pWnd);
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView != nullptr)
            pView->OnActivateFrame(WA_INACTIVE, this);
        ActivateFrame(-1);
        if (pView != nullptr)
            pView->OnActivateView(TRUE, pView, pView);
    }
    if (pDoc != nullptr)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    // No view is active while the old one is told it is not any more.
    m_pViewActive = nullptr;
    if (pViewOld != nullptr && bNotify)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (pViewNew != nullptr && bNotify)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
    DelayUpdateFrameTitle();
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView != nullptr ? pView->GetDocument() : nullptr;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (m_hWnd == nullptr)
        return;
    m_nIdleFlags &= ~static_cast<UINT>(idleLayout | idleNotify);
    // An object active in place may hold border space for its tools.
    CRect border = m_rectInPlaceBorder;
    const bool bBorder = border.left || border.top || border.right || border.bottom;
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, bBorder ? reposExtra : reposDefault, bBorder ? &border : nullptr,
                   nullptr, TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    if (!(GetStyle() & WS_CHILD)) {
        BringWindowToTop();
        SetActiveWindow();
    }
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    m_nIdleFlags &= ~static_cast<UINT>(idleTitle);
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && pDocument != nullptr)
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR lpszDocName)
{
    CString title;
    if (lpszDocName != nullptr && *lpszDocName != '\0') {
        CString docPart(lpszDocName);
        if (m_nWindow > 0) {
            CString number;
            number.Format(":%d", m_nWindow);
            docPart += number;
        }
        // "document - application", or the reverse without FWS_PREFIXTITLE.
        if (GetStyle() & FWS_PREFIXTITLE)
            title = docPart + " - " + m_strTitle;
        else
            title = m_strTitle + " - " + docPart;
    } else {
        title = m_strTitle;
    }
    CString current;
    GetWindowText(current);
    if (current != title)
        SetWindowText(title);
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const { rMessage = AfxLoadStringFirstLine(nID); }

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The commands of an object active in place go to the object's window.
    if (m_hWndInPlaceObject != nullptr && IsInPlaceObjectCommand(nID)) {
        if (nCode == CN_COMMAND && pExtra == nullptr)
            ::SendMessage(m_hWndInPlaceObject, WM_COMMAND, nID, 0);
        else if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra != nullptr)
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
        return TRUE;
    }
    // The active view (and through it the document) first, then the frame itself.
    CView* pView = GetActiveView();
    if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The application comes last, after the top-level frame.
    if (GetParentFrame() != nullptr)
        return FALSE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        HACCEL hAccel = GetDefaultAccelerator();
        return hAccel != nullptr && ::TranslateAccelerator(m_hWnd, hAccel, pMsg);
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CFrameWnd::OnInitMenuPopup(HMENU hPopupMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu)
        return;
    CMenu* pMenu = CMenu::FromHandle(hPopupMenu);
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_nIndexMax = pMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0)
            continue; // a separator
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A popup item is asked through its first item, and never disabled for lack of a
            // handler.
            CMenu* pSub = pMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
            if (pSub == nullptr || (state.m_nID = pSub->GetMenuItemID(0)) == 0 || state.m_nID == static_cast<UINT>(-1))
                continue;
            state.m_pSubMenu = pSub;
            state.DoUpdate(this, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // A handler may have added or removed items: go on after the item just updated.
        UINT nCount = pMenu->GetMenuItemCount();
        if (nCount < state.m_nIndexMax) {
            state.m_nIndex -= state.m_nIndexMax - nCount;
            while (state.m_nIndex < nCount && pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = nCount;
    }
}

void CFrameWnd::OnClose()
{
    CDocument* pDocument = GetActiveDocument();
    if (pDocument != nullptr && !pDocument->CanCloseFrame(this))
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        // Closing the main window closes every document, each asked to save first.
        if (pDocument == nullptr && !pApp->SaveAllModified())
            return;
        pApp->CloseAllDocuments(FALSE);
        if (pApp->m_pMainWnd == nullptr)
            return;
    }
    if (pDocument != nullptr && pDocument->m_bAutoDelete) {
        // The last frame of a document closes the document (which destroys this frame).
        bool bOtherFrame = false;
        for (POSITION pos = pDocument->GetFirstViewPosition(); pos != nullptr;) {
            CView* pView = pDocument->GetNextView(pos);
            if (pView->GetParentFrame() != this) {
                bOtherFrame = true;
                break;
            }
        }
        if (!bOtherFrame) {
            pDocument->OnCloseDocument();
            return;
        }
        pDocument->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    m_pViewActive = nullptr;
    if (m_hMenuDefault != nullptr && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::SetMenu(m_hWnd, m_hMenuDefault);
    CWinApp* pApp = AfxGetApp();
    // The end of the main window is the end of the message loop.
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        pApp->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    CWnd::OnDestroy();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // The focus belongs to the active view.
    if (m_pViewActive != nullptr && m_pViewActive->m_hWnd != nullptr)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    CFrameWnd* pActiveFrame = GetActiveFrame();
    CView* pActiveView = pActiveFrame != nullptr ? pActiveFrame->GetActiveView() : nullptr;
    if (pActiveView != nullptr) {
        pActiveView->OnActivateFrame(nState, pActiveFrame);
        if (nState != WA_INACTIVE && !bMinimized)
            pActiveView->OnActivateView(TRUE, pActiveView, pActiveView);
    }
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC)
{
    // The view covers the client area: erasing under it would only flicker.
    if (m_pViewActive != nullptr)
        return TRUE;
    return CWnd::OnEraseBkgnd(pDC);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    UpdateFloatingBars(wParam);
    if (m_nIdleFlags & idleLayout)
        RecalcLayout(m_nIdleFlags & idleNotify);
    if (m_nIdleFlags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    return 0;
}

CWnd* CFrameWnd::GetMessageBar()
{
    CFrameWnd* pTop = GetTopLevelFrame();
    return (pTop != nullptr ? pTop : this)->GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    UINT nIDLast = m_nIDLastMessage;
    m_nIDLastMessage = static_cast<UINT>(wParam);
    CWnd* pMessageBar = GetMessageBar();
    if (pMessageBar == nullptr)
        return nIDLast;
    CString text;
    if (lParam != 0) {
        text = reinterpret_cast<LPCSTR>(lParam);
    } else if (wParam != 0) {
        if (wParam == AFX_IDS_IDLEMESSAGE)
            AfxLoadString(AFX_IDS_IDLEMESSAGE, text);
        else
            GetMessageString(static_cast<UINT>(wParam), text);
    }
    pMessageBar->SetWindowText(text);
    return nIDLast;
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    // The menu closed, or the item is a separator or a popup: the idle text.
    UINT nID = AFX_IDS_IDLEMESSAGE;
    if (!(nFlags == 0xFFFF && hSysMenu == nullptr) && !(nFlags & (MF_SEPARATOR | MF_POPUP)) && nItemID != 0)
        nID = nItemID;
    SendMessage(WM_SETMESSAGESTRING, nID, 0);
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (pBar == nullptr) {
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* pBar = GetControlBar(nID);
    if (pBar == nullptr)
        return FALSE;
    ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

void CFrameWnd::OnHelpIndex() { WinHelp(0, HELP_INDEX); }
void CFrameWnd::OnHelpFinder() { WinHelp(0, HELP_FINDER); }
void CFrameWnd::OnHelpUsing() { WinHelp(0, HELP_HELPONHELP); }

void CFrameWnd::OnHelp()
{
    // The windows from the focus up to this frame may know better (WM_COMMANDHELP).
    for (HWND hWnd = ::GetFocus(); hWnd != nullptr && hWnd != m_hWnd; hWnd = ::GetParent(hWnd)) {
        if (FromHandlePermanent(hWnd) != nullptr && ::SendMessage(hWnd, WM_COMMANDHELP, 0, 0) != 0)
            return;
    }
    CFrameWnd* pFrame = GetActiveFrame();
    WinHelp(HID_BASE_RESOURCE + (pFrame != nullptr ? pFrame->m_nIDHelp : m_nIDHelp), HELP_CONTEXT);
}

void CFrameWnd::OnContextHelp()
{
    // The help cursor until a click: the window clicked (or its WM_HELPHITTEST answer) names
    // the help context. Escape or the right button leaves the mode.
    HWND hWndFrame = m_hWnd;
    ::SetCapture(hWndFrame);
    ::SetCursor(::LoadCursor(nullptr, IDC_HELP));
    DWORD_PTR dwContext = 0;
    MSG msg;
    while (::GetCapture() == hWndFrame && ::GetMessage(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        if (msg.message == WM_RBUTTONDOWN)
            break;
        if (msg.message == WM_LBUTTONDOWN) {
            POINT pt = msg.pt;
            HWND hWndHit = ::WindowFromPoint(pt);
            for (HWND hWnd = hWndHit; hWnd != nullptr && dwContext == 0; hWnd = ::GetParent(hWnd)) {
                POINT ptClient = pt;
                ::ScreenToClient(hWnd, &ptClient);
                dwContext = static_cast<DWORD_PTR>(::SendMessage(hWnd, WM_HELPHITTEST, 0, MAKELPARAM(ptClient.x, ptClient.y)));
                if (hWnd == hWndFrame)
                    break;
            }
            // A control of a dialog is explained by its id.
            if (dwContext == 0 && hWndHit != nullptr && hWndHit != hWndFrame && FromHandlePermanent(hWndHit) == nullptr &&
                (::GetWindowLong(hWndHit, GWL_STYLE) & WS_CHILD) && ::GetDlgCtrlID(hWndHit) != 0)
                dwContext = HID_BASE_CONTROL + static_cast<UINT>(::GetDlgCtrlID(hWndHit));
            if (dwContext == 0) {
                CFrameWnd* pFrame = GetActiveFrame();
                dwContext = HID_BASE_RESOURCE + (pFrame != nullptr ? pFrame->m_nIDHelp : m_nIDHelp);
            }
            break;
        }
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Everything but the mouse and the keyboard goes on as usual.
        if ((msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) &&
            (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    if (::GetCapture() == hWndFrame)
        ::ReleaseCapture();
    if (dwContext != 0 && ::IsWindow(hWndFrame))
        WinHelp(dwContext, HELP_CONTEXT);
}
