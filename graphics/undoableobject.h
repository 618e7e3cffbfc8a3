// WUndoableObject: an observable object whose members can be undone. Before a member changes,
// its setter records the member's current value, under the member's attribute id, in the
// current WTransaction of the object's undo history (a WTransactionList); undo and redo exchange
// the recorded values with the live ones.
//
// Attribute ids are distinct along a class chain: each class answers its own ids in
// GetAttribute, SetAttribute and FreeAttribute and passes any other id to its base. The ids are
// never stored. The document model's classes use fixed numbers (AttrRefCount 4 here; the page
// tree's 84 owner, 116 name, 148 rectangle ...); other classes enumerate theirs from 1000 up in
// a block of their own.
//
// The change protocol of every setter of an undoable member:
//     RecordAttribute(id);
//     if (m_nNotify) NotifyObservers(PhaseBefore, change, nullptr);
//     assign the member;
//     if (m_nNotify) NotifyObservers(PhaseAfter, change, nullptr);
//     update what the class derives from the member.
// SetAttribute follows the same order without recording.
//
// Keeping removed objects alive for undo: an object attached to a history that loses its last
// reference first sends (PhaseGoingAway, ChangeLastReference) to its observers. An owner that
// drops its reference as part of an undoable action (delete, combine, convert) answers by
// calling RecordAttribute(AttrRefCount) on the sender: the current transaction then holds a
// reference, the object survives the release, comes back with its owner's recorded member list
// on undo and is deleted when that transaction is deleted.
#pragma once

#include "graphics/wobject.h"

#include <cstdint>

class WTransaction;
class WTransactionList;

// One recorded attribute value: the member itself when it fits (a count, a flag, a pointer to an
// owned sub-object), else a pointer to a heap copy made by GetAttribute and freed by
// FreeAttribute. Pointer-sized, so that it can hold a pointer.
typedef std::intptr_t WAttrValue;

class WUndoableObject : public WObject {
    DECLARE_DYNAMIC(WUndoableObject)
public:
    enum : int {
        // The reference count, not counting the references that recorded values hold (those
        // stay with their transactions whatever state undo and redo leave the object in).
        AttrRefCount = 4,
    };

    WUndoableObject() = default;

    // An object attached to a history whose last reference goes first sends
    // (PhaseGoingAway, ChangeLastReference) when notifying is on.
    void Release() override;

    // Attaches the object to a history when pHistory is non-null and differs from the current
    // one; null leaves it attached. Returns pHistory.
    virtual WTransactionList* SetTransactionList(WTransactionList* pHistory);
    WTransactionList* GetTransactionList() const { return m_pHistory; }

    // Both exchange the values recorded in pTransaction with the live ones.
    virtual void Undo(WTransaction* pTransaction);
    virtual void Redo(WTransaction* pTransaction);
    // Frees this object's record in pTransaction and gives back the references its values
    // held. The object may be deleted by the last of them.
    virtual void DiscardRecorded(WTransaction* pTransaction);
    // Stores the current value of attribute nId in the history's current transaction, once per
    // transaction: the value from before the first change wins. Each recorded value adds one
    // reference. Nothing is recorded without a history, while it is busy or empty, into a
    // locked transaction, or when the reference count is not positive.
    virtual void RecordAttribute(int nId);
    // The current value of nId; the base answers AttrRefCount and 0 for any other id.
    virtual WAttrValue GetAttribute(int nId);
    // Exchanges the member named by nId with *pValue, with the before and after notifications
    // of the member's change code; the base handles AttrRefCount (change code 0).
    virtual void SetAttribute(int nId, WAttrValue* pValue);
    // Frees a recorded value that is no longer needed; empty in the base.
    virtual void FreeAttribute(int nId, WAttrValue value);

    // Exchanges every value of this object's record in pTransaction with the live member; the
    // record then holds the values of the state just left.
    void SwapRecordedAttributes(WTransaction* pTransaction);

    // Number of references held by values recorded in transactions.
    LONG GetRecordedReferences() const { return m_nRecordedRefs; }

private:
    // The history that records this object's changes; not owned.
    WTransactionList* m_pHistory = nullptr;
    LONG m_nRecordedRefs = 0;
};
