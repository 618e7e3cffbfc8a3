// The arcball's off-screen frame.
#include "controls/arcballmemdc.h"

WArcballMemDC::~WArcballMemDC()
{
    if (m_hDC != nullptr && m_hOldBitmap != nullptr)
        ::SelectObject(m_hDC, m_hOldBitmap);
}

BOOL WArcballMemDC::Begin(CDC* target, const RECT& rect)
{
    // A second Begin while open makes a fresh memory context for the bitmap it keeps.
    if (m_hDC != nullptr) {
        ::SelectObject(m_hDC, m_hOldBitmap);
        DeleteDC();
    }
    if (!CreateCompatibleDC(target))
        return FALSE;
    if (!m_pBitmap) {
        m_pBitmap = std::make_unique<CBitmap>();
        m_rect = rect;
        if (!m_pBitmap->CreateCompatibleBitmap(target, rect.right - rect.left, rect.bottom - rect.top))
            m_pBitmap.reset();
    }
    if (!m_pBitmap) {
        DeleteDC();
        m_rect = RECT{0, 0, 1, 1};
        return FALSE;
    }
    m_hOldBitmap = ::SelectObject(m_hDC, m_pBitmap->GetSafeHandle());
    m_pTarget = target;
    return TRUE;
}

int WArcballMemDC::Blit()
{
    if (m_pTarget == nullptr)
        return 0;
    m_pTarget->BitBlt(m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, this, 0, 0,
                      SRCCOPY);
    return 1;
}

CDC* WArcballMemDC::End()
{
    if (m_hDC != nullptr) {
        if (m_hOldBitmap != nullptr)
            ::SelectObject(m_hDC, m_hOldBitmap);
        DeleteDC();
    }
    m_hOldBitmap = nullptr;
    CDC* target = m_pTarget;
    m_pTarget = nullptr;
    m_pBitmap.reset();
    m_rect = RECT{0, 0, 1, 1};
    return target;
}
