// Recording, exchanging and discarding the attribute values of undoable objects.
#include "graphics/undoableobject.h"
#include "graphics/historyreplay.h"

#include "graphics/transaction.h"
#include "graphics/transactionlist.h"

IMPLEMENT_DYNAMIC(WUndoableObject, WObject)

void WUndoableObject::Release()
{
    if (m_nRefCount == 1 && m_pHistory && m_nNotify)
        NotifyObservers(PhaseGoingAway, ChangeLastReference, nullptr);
    WObject::Release();
}

WTransactionList* WUndoableObject::SetTransactionList(WTransactionList* pHistory)
{
    if (pHistory && pHistory != m_pHistory)
        m_pHistory = pHistory;
    return pHistory;
}

namespace {

void swapRecorded(WUndoableObject* pObject, WTransaction* pTransaction, bool bBackwards)
{
    WTransaction::Record* pRecord = pTransaction->FindRecord(pObject);
    if (!pRecord)
        return;
    // Exchange a copy: an observer may record into this transaction while SetAttribute
    // notifies, which would move the record's entries.
    WTransaction::Record changed = *pRecord;
    if (bBackwards) {
        for (auto it = changed.rbegin(); it != changed.rend(); ++it)
            pObject->SetAttribute(it->nId, &it->value);
    } else {
        for (WTransaction::Entry& entry : changed)
            pObject->SetAttribute(entry.nId, &entry.value);
    }
    pRecord = pTransaction->FindRecord(pObject);
    if (!pRecord)
        return;
    for (const WTransaction::Entry& done : changed) {
        for (WTransaction::Entry& entry : *pRecord) {
            if (entry.nId == done.nId)
                entry.value = done.value;
        }
    }
}

} // namespace

// Undo exchanges the values backwards, redo forwards. A setter records the member it changes
// before the members derived from it (a shape's geometry before its bounds): undoing the derived
// member first keeps, for redo, the value it had after the step, and redoing the member it
// derives from first lets the recorded derived value have the last word.
void WUndoableObject::Undo(WTransaction* pTransaction)
{
    swapRecorded(this, pTransaction, true);
}

void WUndoableObject::Redo(WTransaction* pTransaction)
{
    swapRecorded(this, pTransaction, false);
}

void WUndoableObject::RecordAttribute(int nId)
{
    if (!m_pHistory || m_pHistory->IsBusy() || m_pHistory->IsEmpty() || m_nRefCount <= 0)
        return;
    WTransaction* pTransaction = m_pHistory->CurrentTransaction();
    if (!pTransaction || pTransaction->IsLocked())
        return;
    WTransaction::Record& record = pTransaction->RecordFor(this);
    for (const WTransaction::Entry& entry : record) {
        if (entry.nId == nId)
            return;
    }
    record.push_back({nId, GetAttribute(nId)});
    ++m_nRefCount;
    ++m_nRecordedRefs;
}

WAttrValue WUndoableObject::GetAttribute(int nId)
{
    if (nId == AttrRefCount)
        return m_nRefCount - m_nRecordedRefs;
    return 0;
}

void WUndoableObject::SetAttribute(int nId, WAttrValue* pValue)
{
    if (nId != AttrRefCount)
        return;
    if (m_nNotify)
        NotifyObservers(PhaseBefore, ChangeGeneral, nullptr);
    // The references of recorded values are not part of the exchange: they belong to
    // transactions that exist in the undone and the redone state alike.
    WAttrValue former = m_nRefCount - m_nRecordedRefs;
    m_nRefCount = static_cast<LONG>(*pValue) + m_nRecordedRefs;
    *pValue = former;
    if (m_nNotify)
        NotifyObservers(PhaseAfter, ChangeGeneral, nullptr);
}

void WUndoableObject::FreeAttribute(int /*nId*/, WAttrValue /*value*/)
{
}

void WUndoableObject::SwapRecordedAttributes(WTransaction* pTransaction)
{
    swapRecorded(this, pTransaction, false);
}

void WUndoableObject::DiscardRecorded(WTransaction* pTransaction)
{
    WTransaction::Record record;
    if (!pTransaction->TakeRecord(this, record))
        return;
    // Each release gives back the reference of one recorded value; the last one may delete
    // this object, so nothing touches it after the loop.
    for (const WTransaction::Entry& entry : record) {
        FreeAttribute(entry.nId, entry.value);
        --m_nRecordedRefs;
        Release();
    }
}

int WIsRestoredByHistory(WUndoableObject* pObject, int nId)
{
    WTransactionList* pHistory = pObject ? pObject->GetTransactionList() : nullptr;
    if (!pHistory || !pHistory->IsBusy())
        return 0;
    WTransaction* pStep = pHistory->GetUndoTransaction();
    const WTransaction::Record* pRecord = pStep ? pStep->FindRecord(pObject) : nullptr;
    if (!pRecord)
        return 0;
    for (const WTransaction::Entry& entry : *pRecord) {
        if (entry.nId == nId)
            return 1;
    }
    return 0;
}
