#include "document/anim/animelement.h"

#include "document/frame.h"
#include "foundation/wtime.h"
#include "platform/framework/archive.h"

// The record names WObject as the base: animation elements do not store the page object part.
IMPLEMENT_SERIAL(WAnimElement, WObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(WAnimProperty, WAnimElement, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(WActorCelInfo, WAnimProperty, VERSIONABLE_SCHEMA | 1)

WAnimElement::WAnimElement(CFrame* pFrame)
{
    if (pFrame)
        SetTimes(pFrame->GetStartTime(), pFrame->GetEndTime());
}

void WAnimElement::SetTimes(WTime* pStart, WTime* pEnd)
{
    m_pStart = pStart;
    m_pEnd = pEnd;
}

BOOL WAnimElement::IsAliveAt(const WTime* pTime) const
{
    if (!pTime || !m_pStart || !m_pEnd)
        return FALSE;
    return pTime->IsGreaterOrEqual(*m_pStart) && pTime->IsLessOrEqual(*m_pEnd);
}

BOOL WAnimElement::CopyFrom(const CObject* pOther)
{
    if (!pOther)
        return FALSE;
    if (pOther->IsKindOf(RUNTIME_CLASS(WAnimElement))) {
        const auto* pElement = static_cast<const WAnimElement*>(pOther);
        SetTimes(pElement->m_pStart, pElement->m_pEnd);
    }
    return TRUE;
}

int WAnimElement::Draw(CDrawEnv* /*pEnv*/)
{
    return 0;
}

void WAnimElement::Serialize(CArchive& ar)
{
    WObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_pStart) << static_cast<const CObject*>(m_pEnd);
        return;
    }
    // The times are the frame's, stored before the element: back-references, not owned here.
    SetTimes(nullptr, nullptr);
    m_pStart = static_cast<WTime*>(ar.ReadBackReference(RUNTIME_CLASS(WTime)));
    m_pEnd = static_cast<WTime*>(ar.ReadBackReference(RUNTIME_CLASS(WTime)));
}
