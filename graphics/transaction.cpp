// One step of the graphics undo history.
#include "graphics/transaction.h"

#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(WTransaction, CObject, 1)

WTransaction::WTransaction(LONG nNameId, LONG bLocked) : m_nNameId(nNameId), m_bLocked(bLocked)
{
}

WTransaction::~WTransaction()
{
    while (!m_records.empty()) {
        WUndoableObject* pObject = m_records.begin()->first;
        pObject->DiscardRecorded(this);
        // A class whose DiscardRecorded kept its record must not stall the loop; the object
        // may be gone, so only the map entry is touched.
        m_records.erase(pObject);
    }
}

// Undo visits the objects backwards, redo forwards: a member that an observer derives from
// another object's member is then given back after that member on both ways, or before it on
// both ways, and either way ends with the value it had.
void WTransaction::Undo()
{
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
        it->first->Undo(this);
    m_bUndone = TRUE;
}

void WTransaction::Redo()
{
    for (auto& entry : m_records)
        entry.first->Redo(this);
    m_bUndone = FALSE;
}

void WTransaction::MergeFrom(WTransaction* pOther)
{
    if (!pOther || pOther == this)
        return;
    while (!pOther->m_records.empty()) {
        auto it = pOther->m_records.begin();
        WUndoableObject* pObject = it->first;
        Record record = std::move(it->second);
        pOther->m_records.erase(it);
        // The record of pOther holds references of its own, so the object outlives the
        // discarding of the record it replaces.
        if (m_records.count(pObject))
            pObject->DiscardRecorded(this);
        m_records[pObject] = std::move(record);
    }
}

WTransaction::Record* WTransaction::FindRecord(const WUndoableObject* pObject)
{
    auto it = m_records.find(const_cast<WUndoableObject*>(pObject));
    return it == m_records.end() ? nullptr : &it->second;
}

WTransaction::Record& WTransaction::RecordFor(WUndoableObject* pObject)
{
    return m_records[pObject];
}

BOOL WTransaction::TakeRecord(WUndoableObject* pObject, Record& rRecord)
{
    rRecord.clear();
    auto it = m_records.find(pObject);
    if (it == m_records.end())
        return FALSE;
    rRecord = std::move(it->second);
    m_records.erase(it);
    return TRUE;
}

void WTransaction::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nNameId << m_bLocked;
    } else {
        ar >> m_nNameId >> m_bLocked;
    }
}
