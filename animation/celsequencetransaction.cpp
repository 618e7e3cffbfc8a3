#include "animation/celsequencetransaction.h"

#include "document/actorgroupframe.h"
#include "document/anim/celsequence.h"

CCelSequenceTransaction::CCelSequenceTransaction(WActorGroupFrame* pGroup, WCelSequence* pSequence,
                                                 CShowDoc* pDocument)
    : CTransaction(pDocument), m_pGroup(pGroup), m_pHeld(pSequence)
{
}

CCelSequenceTransaction::~CCelSequenceTransaction()
{
    delete m_pHeld;
}

void CCelSequenceTransaction::exchange()
{
    WCelSequence* pOld = m_pGroup->GetCelSequence();
    m_pGroup->SetCelSequence(m_pHeld);
    m_pHeld = pOld;
    if (WCelSequence* pNow = m_pGroup->GetCelSequence())
        pNow->MarkDirty();
    m_pGroup->NotifyChanged();
}

int CCelSequenceTransaction::Do(CObject* pContext)
{
    if (!m_pGroup)
        return 0;
    const int bResult = CTransaction::Do(pContext);
    exchange();
    return bResult;
}

int CCelSequenceTransaction::Undo(CObject* pContext)
{
    if (!m_pGroup)
        return 0;
    const int bResult = CTransaction::Undo(pContext);
    exchange();
    return bResult;
}

void CCelSequenceTransaction::Serialize(CArchive& /*ar*/)
{
}
