// The owner window of the dialog tests.
#include "dialogfixture.h"

#include "platform/framework/msgmap.h"

BEGIN_MESSAGE_MAP(CIdleOwnerWnd, CWnd)
    ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
END_MESSAGE_MAP()

LRESULT CIdleOwnerWnd::OnEnterIdle(WPARAM, LPARAM lParam)
{
    if (!m_steps.empty()) {
        auto step = m_steps.front();
        m_steps.erase(m_steps.begin());
        step(reinterpret_cast<HWND>(lParam));
    }
    return 0;
}
