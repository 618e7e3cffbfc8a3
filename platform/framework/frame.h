// CFrameWnd: a window that frames views and control bars. It makes its view from the create
// context, keeps track of its active view, routes commands to that view first (then to itself
// and the application), lays out its control bars and the view (RecalcLayout through
// RepositionBars: every child with a control-bar id takes its place through WM_SIZEPARENT, the
// view gets what is left), and keeps its caption in step with the active document.
//
// Frames live on the heap and delete themselves when their window is destroyed.
#pragma once

#include "platform/framework/wnd.h"

#include <vector>

class CControlBar;
class CDocument;
class CMiniDockFrameWnd;
class CView;
struct CCreateContext;

// Frame styles beyond the window styles.
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

// Docking sides of EnableDocking.
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L

// The part of a resource string before its first '\n' (empty when there is no string): a
// command's status-bar prompt.
CString AfxLoadStringFirstLine(UINT nID);

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    // The default position and size of a frame (CW_USEDEFAULT).
    static const CRect rectDefault;

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Makes the frame from one resource id: its title is the first part of the string of that
    // id; menu, accelerators and icon share the id.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    virtual CView* GetActiveView() const { return m_pViewActive; }
    // Makes a view the active one; with bNotify the old and the new view are told.
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The frame whose view is active: this frame, or the active child of an MDI frame.
    virtual CFrameWnd* GetActiveFrame() { return this; }

    // Lays out the control bars and the view (pane AFX_IDW_PANE_FIRST).
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // Shows and activates the frame (nCmdShow -1: shown normally or restored as needed).
    virtual void ActivateFrame(int nCmdShow = -1);
    // Sets the caption: with bAddToTitle (and FWS_ADDTOTITLE) the active document's title joins
    // the frame's own.
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCSTR lpszDocName);
    void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }
    // Asks for a title update / relayout at the next idle time.
    void DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }
    void DelayRecalcLayout(BOOL bNotify = TRUE) { m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0); }
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

    // Control bars (controlbar.h; defined in dockbar.cpp). EnableDocking makes a dock bar for
    // each side given (CBRS_ALIGN_...).
    void EnableDocking(DWORD dwDockStyle);
    DWORD GetDockStyle() const { return m_dwDockStyle; }
    // Docks a bar to the dock bar nDockBarID (0: the first side the bar allows: top, bottom,
    // left, right) at lpRect (screen; NULL: a row of its own), and lays the frame out.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    // Floats a bar in a floating frame at the screen point; a bar alone in a floating frame
    // of a matching alignment only moves that frame.
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
    // Shows or hides a bar; the layout follows at once or (bDelay) at idle time.
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    // The frame's control bar (dock bars included) with the child id, or NULL.
    CControlBar* GetControlBar(UINT nID);
    // Makes the floating frame (of m_pFloatingFrameClass); NULL on failure.
    virtual CMiniDockFrameWnd* CreateFloatingFrame(DWORD dwStyle);
    // The bars register themselves as they are made and destroyed.
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    // The class of the floating frames (NULL: CMiniDockFrameWnd).
    CRuntimeClass* m_pFloatingFrameClass = nullptr;

    // The help/status text of a command: the part before '\n' of the string of its id.
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    // The bar that shows the status texts (the status bar of the top-level frame), or NULL.
    virtual CWnd* GetMessageBar();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Menu items without a command handler are disabled.
    BOOL m_bAutoMenuEnable = TRUE;
    // The frame's number among the frames of its document (-1 when it is the only one).
    int m_nWindow = -1;
    UINT m_nIDHelp = 0;
    // The accelerators of LoadFrame's resource id (owned by the frame).
    HACCEL m_hAccelTable = nullptr;
    // The menu bar the frame was made with; it is put back before the window goes so that the
    // window takes its own menu along (shared menus belong to their templates).
    HMENU m_hMenuDefault = nullptr;

    // The accelerators PreTranslateMessage uses.
    virtual HACCEL GetDefaultAccelerator() { return m_hAccelTable; }

    // While an embedded object is active in place (oleframe.cpp): the shared menu on the
    // frame, the popups of it that are the container's, the object's window that the other
    // commands of that menu go to, the menu the frame had before, and the border widths
    // (left, top, right, bottom) that the object's tools take from the frame's client area.
    HMENU m_hMenuInPlaceShared = nullptr;
    std::vector<HMENU> m_inPlaceContainerPopups;
    HWND m_hWndInPlaceObject = nullptr;
    HMENU m_hMenuBeforeInPlace = nullptr;
    CRect m_rectInPlaceBorder;
    // The bars (CBRS_HIDE_INPLACE) hidden while an object's menus and tools are on the frame.
    std::vector<HWND> m_inPlaceHiddenBars;
    // TRUE when the command is one of the in-place object's menu commands.
    BOOL IsInPlaceObjectCommand(UINT nID) const;
    // Hides the visible bars that stand aside for an in-place object's tools
    // (CBRS_HIDE_INPLACE), or shows again those it hid.
    void ShowInPlaceBars(BOOL bShow);

protected:
    enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };

    // The frame's title: the first part of the string nIDResource.
    void LoadFrameTitle(UINT nIDResource);
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // Makes the view of the context as child nID.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // The create context given with the window's creation data.
    virtual CCreateContext* GetCreateContext(LPCREATESTRUCT lpcs);
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnClose();
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    // Asks every item of a popup menu for its state (CCmdUI) before it opens.
    void OnInitMenuPopup(HMENU hPopupMenu, UINT nIndex, BOOL bSysMenu);
    BOOL OnEraseBkgnd(CDC* pDC);
    // View › Status Bar and View › Toolbar: the bar of the command's id is checked while it is
    // shown, and the command shows or hides it.
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    BOOL OnBarCheck(UINT nID);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    // WM_SETMESSAGESTRING: wParam a string id (AFX_IDS_IDLEMESSAGE for the idle text) or
    // lParam the text itself; shown in the message bar. Returns the id shown before.
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    // The status text follows the menu item under the mouse.
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);

    // The framework's help commands, for the program's message map: the help file's index,
    // its finder, help on help, help for the current context (the focus window's
    // WM_COMMANDHELP, else the active frame's resource), and the context help mode, where the
    // next click names the window to explain.
    void OnHelpIndex();
    void OnHelpFinder();
    void OnHelpUsing();
    void OnHelp();
    void OnContextHelp();

    CView* m_pViewActive = nullptr;
    CString m_strTitle;
    UINT m_nIdleFlags = 0;
    UINT m_nIDLastMessage = 0;
    DWORD m_dwDockStyle = 0;
    // The frame's control bars, docked, floating or neither.
    std::vector<CControlBar*> m_listControlBars;
    // Bars floating in their own frames are not descendants of the frame: they get the idle
    // update from here.
    void UpdateFloatingBars(WPARAM wParam);

    DECLARE_MESSAGE_MAP()
};
