// WObject: the root of the graphics layer's objects. It carries a reference count and tells the
// objects that watch it (its observers) when it is attached to them, before and after each of
// its changes and when it goes away.
#pragma once

#include "platform/framework/lists.h"
#include "platform/framework/object.h"

#include <vector>

class WObject : public CObject {
    DECLARE_DYNAMIC(WObject)
public:
    // Notification phases.
    enum : int {
        PhaseAttached = 0,  // sent to a new observer by AddObserver, change code 0
        PhaseBefore = 1,    // before a change
        PhaseAfter = 2,     // after it
        PhaseGoingAway = 3, // the object goes away
    };
    // Change codes. Derived classes add their own: graphic objects 2 for their bounds, the
    // document model from 1001 up.
    enum : int {
        ChangeGeneral = 0,
        // With PhaseGoingAway: 0 the object is being deleted; 1 the last reference of an object
        // attached to an undo history is being released (see WUndoableObject::Release).
        ChangeDeleted = 0,
        ChangeLastReference = 1,
    };

    WObject() = default;
    // Nothing is sent; the observer lists are freed.
    ~WObject() override = default;
    WObject(const WObject&) = delete;
    WObject& operator=(const WObject&) = delete;

    // Drops one reference; the last one tells the observers (PhaseGoingAway, ChangeDeleted) when
    // notifying is on and deletes the object.
    virtual void Release();
    // Frees the object, as its last Release would, when no counted reference holds it.
    BOOL DeleteUnheld() override;
    // Appends the observer unless it is already there and sends it PhaseAttached in either
    // case. While the object notifies, the request waits until the walk has ended.
    virtual void AddObserver(WObject* pObserver);
    // Removes the observer (after the walk when the object is notifying).
    virtual void RemoveObserver(WObject* pObserver);
    // Called on an observer; empty here. The first is used when the notification carries data.
    virtual void OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData);
    virtual void OnNotify(WObject* pSender, int nPhase, int nChange);

    // Sends one notification to every observer in list order. Callers test m_nNotify
    // themselves before the before and after phases. Observers added or removed meanwhile
    // (also by nested notifications) take effect when the outermost walk has ended.
    void NotifyObservers(int nPhase, int nChange, void* pData);
    // 1 when pObject observes this object; with bRecursive, also when it observes (at any
    // depth) one of this object's observers.
    int IsObservedBy(const WObject* pObject, int bRecursive) const;
    BOOL IsNotifying() const { return m_nNotifyDepth > 0; }
    int GetObserverCount() const { return static_cast<int>(m_observers.size()); }

    // Stores and reads nothing. A loaded object has no reference: whoever keeps it adds one.
    void Serialize(CArchive& ar) override;

    // Exchanges the contents of two lists of object pointers, for list-valued attributes, with
    // the before and after notifications of nChange. Each list keeps its elements' order.
    void SwapObjectLists(CObList& listA, CObList& listB, int nChange, void* pData);

    // The reference count: 1 for a new object. A holder takes a reference by adding one here;
    // Release gives it back.
    LONG m_nRefCount = 1;
    // While 0 the object sends no before, after or going-away notifications.
    LONG m_nNotify = 1;

private:
    struct PendingObserver {
        WObject* pObserver;
        BOOL bAdd;
    };

    void ReplayPendingObservers();

    // Observers in the order they were added, each at most once; neither owned nor referenced.
    std::vector<WObject*> m_observers;
    std::vector<PendingObserver> m_pending;
    // Depth of NotifyObservers walks in progress.
    int m_nNotifyDepth = 0;
};

// A new list (block size 10) with the same pointers in the same order; no references are taken.
// Classes use it for the recorded copy of a list-valued attribute. The caller owns the list.
CObList* CopyObjectList(const CObList& list);
