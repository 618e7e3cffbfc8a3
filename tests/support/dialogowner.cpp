#include "tests/support/dialogowner.h"

#include "platform/window/window.h"

namespace testing_support {

namespace {
DialogOwner* g_dialogOwner = nullptr; // the owner whose steps run
} // namespace

DialogOwner::DialogOwner()
{
    m_hwnd = CreateWindow("STATIC", "owner", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    m_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&proc)));
    g_dialogOwner = this;
}

DialogOwner::DialogOwner(HWND existing) : m_hwnd(existing), m_bOwnWindow(false)
{
    m_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&proc)));
    g_dialogOwner = this;
}

DialogOwner::~DialogOwner()
{
    // The control's own procedure ends the window, freeing what the control keeps for it.
    if (IsWindow(m_hwnd))
        SetWindowLongPtr(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previous));
    g_dialogOwner = nullptr;
    if (m_bOwnWindow)
        DestroyWindow(m_hwnd);
}

LRESULT CALLBACK DialogOwner::proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogOwner* owner = g_dialogOwner;
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && owner && !owner->steps.empty()) {
        auto step = owner->steps.front();
        owner->steps.erase(owner->steps.begin());
        step(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return CallWindowProc(owner ? owner->m_previous : DefWindowProc, hwnd, message, wParam, lParam);
}


} // namespace testing_support
