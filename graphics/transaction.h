// WTransaction: one step of a document's graphics undo history. It holds, for each object that
// changed during the step, the values its attributes had before their first change in the step;
// each recorded value keeps one reference on its object until the transaction discards it.
#pragma once

#include "graphics/undoableobject.h"
#include "platform/framework/object.h"

#include <map>
#include <vector>

class WTransaction : public CObject {
    DECLARE_SERIAL(WTransaction)
public:
    struct Entry {
        int nId;
        WAttrValue value;
    };
    // The values recorded for one object, at most one entry per attribute id, in the order in
    // which they were recorded (the order in which the object exchanges them).
    typedef std::vector<Entry> Record;

    WTransaction() = default;
    // nNameId: the resource string id of the step's name (0 for a pending transaction). A
    // locked transaction accepts no records.
    WTransaction(LONG nNameId, LONG bLocked);
    // Discards every record, releasing the objects they kept alive.
    ~WTransaction() override;
    WTransaction(const WTransaction&) = delete;
    WTransaction& operator=(const WTransaction&) = delete;

    // Each recorded object exchanges its values (its Undo or Redo); then undone becomes 1 or 0.
    virtual void Undo();
    virtual void Redo();

    // Moves every record of pOther here; an object recorded in both keeps the record of pOther
    // (its own record here is discarded). pOther is left empty.
    void MergeFrom(WTransaction* pOther);

    LONG GetNameId() const { return m_nNameId; }
    void SetNameId(LONG nNameId) { m_nNameId = nNameId; }
    BOOL IsLocked() const { return m_bLocked != 0; }
    BOOL IsUndone() const { return m_bUndone; }
    BOOL IsEmpty() const { return m_records.empty(); }
    int GetObjectCount() const { return static_cast<int>(m_records.size()); }

    // Records, for WUndoableObject. FindRecord answers null when the object has none;
    // RecordFor creates an empty one; TakeRecord moves the object's record out (FALSE when
    // there is none).
    Record* FindRecord(const WUndoableObject* pObject);
    Record& RecordFor(WUndoableObject* pObject);
    BOOL TakeRecord(WUndoableObject* pObject, Record& rRecord);

    // The name id and the locked flag as two 32-bit integers; records are not stored.
    void Serialize(CArchive& ar) override;

private:
    friend class WTransactionList;

    // Objects are visited in address order: a fixed order for a given set of objects.
    std::map<WUndoableObject*, Record> m_records;
    LONG m_nNameId = 0;
    LONG m_bLocked = 0;
    BOOL m_bUndone = FALSE;
    // Set while a WTransactionList owns the transaction, so that no second list takes it.
    BOOL m_bOwned = FALSE;
};
