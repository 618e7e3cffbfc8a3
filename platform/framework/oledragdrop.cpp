#include "platform/framework/oledragdrop.h"

#include "platform/framework/view.h"
#include "platform/framework/wnd.h"
#include "platform/ole/hresult.h"
#include "platform/window/dropfiles.h"

#include <algorithm>
#include <vector>

namespace {

struct Registration {
    HWND hWnd;
    COleDropTarget* pTarget;
};

struct DragDropState {
    std::vector<Registration> targets;
};

DragDropState& dragDropState()
{
    static DragDropState state;
    return state;
}

// The pointer may wander this many pixels from the press before a drag without a start
// rectangle begins.
constexpr int kDragMinDist = 2;

constexpr DWORD kMouseKeys = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL;

DWORD currentKeyState()
{
    DWORD dwState = 0;
    const std::pair<int, DWORD> keys[] = {{VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON},
                                          {VK_MBUTTON, MK_MBUTTON}, {VK_SHIFT, MK_SHIFT},
                                          {VK_CONTROL, MK_CONTROL}};
    for (const auto& key : keys)
        if (::GetKeyState(key.first) & 0x8000)
            dwState |= key.second;
    return dwState;
}

// The pointer where the last message retrieved found it: the press that started the drag,
// rather than wherever input already queued will take it.
POINT lastMessagePoint()
{
    const DWORD dwPos = ::GetMessagePos();
    return POINT{static_cast<SHORT>(LOWORD(dwPos)), static_cast<SHORT>(HIWORD(dwPos))};
}

bool isMouseMessage(UINT message)
{
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

bool isKeyMessage(UINT message)
{
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

// The window under the screen point that takes drops: the window there or its nearest
// registered ancestor; null when none.
HWND targetWindowAt(POINT screen)
{
    for (HWND hWnd = ::WindowFromPoint(screen); hWnd; hWnd = ::GetParent(hWnd))
        if (OleGetDropTarget(hWnd))
            return hWnd;
    return nullptr;
}

CPoint clientPoint(HWND hWnd, POINT screen)
{
    ::ScreenToClient(hWnd, &screen);
    return CPoint(screen);
}

// One drag over the targets: which target the pointer is over and what it last proposed. Every
// call looks the target up again by its window, because a target can go away while it is
// called (its window closed by a message the loop dispatched).
class DragSession {
public:
    DragSession(COleDataObject* pData, DWORD dwAllowed, COleDropSource* pSource)
        : m_pData(pData), m_dwAllowed(dwAllowed), m_pSource(pSource)
    {
    }

    void Track(POINT screen, DWORD dwKeyState)
    {
        m_screen = screen;
        m_dwKeyState = dwKeyState;
        HWND hWnd = targetWindowAt(screen);
        if (hWnd != m_hTarget) {
            Leave();
            m_hTarget = hWnd;
            if (COleDropTarget* pTarget = target())
                m_effect = allowed(pTarget->OnDragEnter(CWnd::FromHandle(m_hTarget), m_pData,
                                                        dwKeyState, clientPoint(m_hTarget, screen)));
        }
        // Every step also goes over the target, the entered one too, so that it tracks the
        // pointer from where the drag came in.
        if (COleDropTarget* pTarget = target()) {
            m_effect = allowed(pTarget->OnDragOver(CWnd::FromHandle(m_hTarget), m_pData,
                                                   dwKeyState, clientPoint(m_hTarget, screen)));
        }
        if (!target()) {
            m_hTarget = nullptr;
            m_effect = DROPEFFECT_NONE;
        }
        m_pSource->GiveFeedback(m_effect);
    }

    // The Control or Shift key changed with the pointer still: the target proposes again.
    void Retrack(DWORD dwKeyState) { Track(m_screen, dwKeyState); }

    void Leave()
    {
        if (COleDropTarget* pTarget = target())
            pTarget->OnDragLeave(CWnd::FromHandle(m_hTarget));
        m_hTarget = nullptr;
        m_effect = DROPEFFECT_NONE;
    }

    // Drops where the pointer is when the target proposed an effect; otherwise the target is
    // left. The effect taken, DROPEFFECT_NONE when the target refused.
    DROPEFFECT Drop(POINT screen)
    {
        COleDropTarget* pTarget = target();
        if (!pTarget || m_effect == DROPEFFECT_NONE) {
            Leave();
            return DROPEFFECT_NONE;
        }
        const DROPEFFECT effect = m_effect;
        HWND hWnd = m_hTarget;
        m_hTarget = nullptr;
        m_effect = DROPEFFECT_NONE;
        return pTarget->OnDrop(CWnd::FromHandle(hWnd), m_pData, effect, clientPoint(hWnd, screen))
                   ? effect
                   : DROPEFFECT_NONE;
    }

    POINT Screen() const { return m_screen; }
    DWORD KeyState() const { return m_dwKeyState; }

private:
    COleDropTarget* target() const
    {
        return m_hTarget && ::IsWindow(m_hTarget) ? OleGetDropTarget(m_hTarget) : nullptr;
    }

    // A single effect the source allows: the target's proposal when allowed, else none.
    DROPEFFECT allowed(DROPEFFECT proposed) const
    {
        for (DROPEFFECT effect : {DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_LINK})
            if ((proposed & effect) && (m_dwAllowed & effect))
                return effect;
        return DROPEFFECT_NONE;
    }

    COleDataObject* m_pData;
    DWORD m_dwAllowed;
    COleDropSource* m_pSource;
    HWND m_hTarget = nullptr;
    DROPEFFECT m_effect = DROPEFFECT_NONE;
    POINT m_screen = {0, 0};
    DWORD m_dwKeyState = 0;
};

} // namespace

COleDropTarget* OleGetDropTarget(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    for (const Registration& entry : dragDropState().targets)
        if (entry.hWnd == hWnd)
            return entry.pTarget;
    return nullptr;
}

BOOL OleDropFiles(CWnd* pWnd, HANDLE hDrop)
{
    HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    POINT screen{0, 0};
    DragQueryPoint(hDrop, &screen);
    if (!hWnd || !::ClientToScreen(hWnd, &screen) || !targetWindowAt(screen) || DragQueryFile(hDrop, 0xFFFFFFFFu, nullptr, 0) == 0)
        return FALSE;
    COleDataSource source;
    source.CacheGlobalData(CF_HDROP, platform::DropFilesCreate(platform::DropFilesNames(hDrop), POINT{0, 0}));
    DragFinish(hDrop);
    COleDataObject data;
    data.Attach(&source);
    COleDropSource dropSource;
    DragSession session(&data, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &dropSource);
    session.Track(screen, 0);
    session.Drop(screen);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// COleDropSource

BOOL COleDropSource::OnBeginDrag(CWnd* pWnd)
{
    HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    const POINT cursor = lastMessagePoint();
    if (::IsRectEmpty(&m_rectStartDrag) || !::PtInRect(&m_rectStartDrag, cursor))
        return TRUE;
    MSG msg;
    while (hWnd && ::GetCapture() == hWnd && ::GetMessage(&msg, nullptr, 0, 0)) {
        switch (msg.message) {
        case WM_MOUSEMOVE:
            if (!::PtInRect(&m_rectStartDrag, msg.pt))
                return TRUE;
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            return FALSE;
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE)
                return FALSE;
            break;
        default:
            if (!isMouseMessage(msg.message) && !isKeyMessage(msg.message)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
            break;
        }
    }
    if (msg.message == WM_QUIT)
        ::PostQuitMessage(static_cast<int>(msg.wParam));
    return FALSE;
}

SCODE COleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    if (bEscapePressed)
        return DRAGDROP_S_CANCEL;
    if (!(dwKeyState & MK_LBUTTON))
        return DRAGDROP_S_DROP;
    return S_OK;
}

void COleDropSource::GiveFeedback(DROPEFFECT dropEffect)
{
    LPCSTR lpszCursor = IDC_NO;
    if (dropEffect & DROPEFFECT_MOVE)
        lpszCursor = IDC_SIZEALL;
    else if (dropEffect & DROPEFFECT_COPY)
        lpszCursor = IDC_CROSS;
    else if (dropEffect & DROPEFFECT_LINK)
        lpszCursor = IDC_HAND;
    ::SetCursor(::LoadCursor(nullptr, lpszCursor));
}

// ---------------------------------------------------------------------------------------------
// COleDropTarget

COleDropTarget::~COleDropTarget()
{
    Revoke();
}

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    if (!hWnd || !::IsWindow(hWnd) || OleGetDropTarget(hWnd) || m_hWnd)
        return FALSE;
    dragDropState().targets.push_back(Registration{hWnd, this});
    m_pWnd = pWnd;
    m_hWnd = hWnd;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    auto& targets = dragDropState().targets;
    targets.erase(std::remove_if(targets.begin(), targets.end(),
                                 [this](const Registration& entry) { return entry.pTarget == this; }),
                  targets.end());
    m_pWnd = nullptr;
    m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                       CPoint point)
{
    auto* pView = dynamic_cast<CView*>(pWnd);
    return pView ? pView->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                      CPoint point)
{
    auto* pView = dynamic_cast<CView*>(pWnd);
    return pView ? pView->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (auto* pView = dynamic_cast<CView*>(pWnd))
        pView->OnDragLeave();
}

BOOL COleDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect,
                            CPoint point)
{
    auto* pView = dynamic_cast<CView*>(pWnd);
    return pView ? pView->OnDrop(pDataObject, dropEffect, point) : FALSE;
}

// ---------------------------------------------------------------------------------------------
// The drag loop

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, const RECT* lpRectStartDrag,
                                      COleDropSource* pDropSource)
{
    COleDropSource defaultSource;
    if (!pDropSource)
        pDropSource = &defaultSource;
    HWND hCapture = ::GetCapture();
    if (!hCapture)
        hCapture = ::GetActiveWindow();
    if (!hCapture)
        return DROPEFFECT_NONE;
    if (::GetCapture() != hCapture)
        ::SetCapture(hCapture);
    POINT cursor = lastMessagePoint();
    if (lpRectStartDrag)
        pDropSource->m_rectStartDrag = *lpRectStartDrag;
    else
        pDropSource->m_rectStartDrag = RECT{cursor.x - kDragMinDist, cursor.y - kDragMinDist,
                                            cursor.x + kDragMinDist + 1, cursor.y + kDragMinDist + 1};
    if (!pDropSource->OnBeginDrag(CWnd::FromHandle(hCapture))) {
        if (::GetCapture() == hCapture)
            ::ReleaseCapture();
        return DROPEFFECT_NONE;
    }

    COleDataObject data;
    data.Attach(this);
    HCURSOR hPrevious = ::GetCursor();
    DragSession session(&data, dwEffects, pDropSource);
    session.Track(lastMessagePoint(), currentKeyState());

    DROPEFFECT result = DROPEFFECT_NONE;
    bool bDone = false;
    MSG msg;
    while (!bDone) {
        if (::GetCapture() != hCapture) {
            // Another window took the mouse: the drag ends where it is, without a drop.
            session.Leave();
            break;
        }
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            session.Leave();
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (isMouseMessage(msg.message)) {
            const DWORD dwKeyState = static_cast<DWORD>(msg.wParam) & kMouseKeys;
            const SCODE sc = pDropSource->QueryContinueDrag(FALSE, dwKeyState);
            if (sc == DRAGDROP_S_DROP) {
                // The target sees the pointer where the button came up before the drop.
                const POINT last = session.Screen();
                if (last.x != msg.pt.x || last.y != msg.pt.y)
                    session.Track(msg.pt, dwKeyState);
                result = session.Drop(msg.pt);
                bDone = true;
            } else if (sc == DRAGDROP_S_CANCEL) {
                session.Leave();
                bDone = true;
            } else {
                session.Track(msg.pt, dwKeyState);
            }
            continue;
        }
        if (isKeyMessage(msg.message)) {
            // The keyboard belongs to the drag: Escape cancels, Control and Shift change the
            // proposed effect, other keys do nothing.
            const bool bDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
            if (bDown && msg.wParam == VK_ESCAPE) {
                if (pDropSource->QueryContinueDrag(TRUE, session.KeyState()) == DRAGDROP_S_CANCEL) {
                    session.Leave();
                    bDone = true;
                }
            } else if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) &&
                       (msg.wParam == VK_CONTROL || msg.wParam == VK_SHIFT)) {
                const DWORD dwMouse = session.KeyState() & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
                session.Retrack(dwMouse | (currentKeyState() & (MK_SHIFT | MK_CONTROL)));
            }
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    if (::GetCapture() == hCapture)
        ::ReleaseCapture();
    ::SetCursor(hPrevious);
    return result;
}
