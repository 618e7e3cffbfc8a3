// Small undoable classes and an observer that records what it is told, for the graphics tests.
#pragma once

#include "graphics/undoableobject.h"
#include "platform/framework/lists.h"

#include <functional>
#include <set>
#include <vector>

// Objects of these classes that are alive, so that tests can see what was deleted.
extern std::set<const WObject*> g_liveTestObjects;

struct Notice {
    const WObject* pSender;
    int nPhase;
    int nChange;
    bool operator==(const Notice& other) const
    {
        return pSender == other.pSender && nPhase == other.nPhase && nChange == other.nChange;
    }
};

// Records every notification; an optional action runs inside OnNotify.
class TestObserver : public WObject {
public:
    TestObserver();
    ~TestObserver() override;
    void OnNotify(WObject* pSender, int nPhase, int nChange) override;
    void OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData) override;

    std::vector<Notice> m_notices;
    std::vector<void*> m_data;
    std::function<void(WObject* pSender, int nPhase, int nChange)> m_action;
};

// An undoable object with a number (a word value, change code 7) and a rectangle (a heap copy).
class TestItem : public WUndoableObject {
public:
    enum : int { AttrNumber = 1000, AttrRect = 1001 };
    enum : int { ChangeNumber = 7 };

    explicit TestItem(LONG nNumber = 0);
    ~TestItem() override;

    void SetNumber(LONG nNumber);
    void SetRect(const RECT& rect);

    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;

    LONG m_nNumber;
    RECT m_rect = {0, 0, 0, 0};

private:
    // The before and after notifications around a change of the member.
    void Changing(int nChange, const std::function<void()>& change);
};

// An owner of items: it holds one reference per member, records its member list for undo
// (change code 3) and keeps a member alive for undo when it releases the member's last
// reference, by answering (PhaseGoingAway, ChangeLastReference) with RecordAttribute(AttrRefCount).
class TestGroup : public WUndoableObject {
public:
    enum : int { AttrMembers = 1100 };
    enum : int { ChangeMembers = 3 };

    TestGroup() { g_liveTestObjects.insert(this); }
    // Releases every member.
    ~TestGroup() override;

    // Takes over the caller's reference.
    void Insert(TestItem* pItem);
    // Unlinks the member and releases the group's reference (an undoable delete).
    void Remove(TestItem* pItem);
    BOOL Contains(const TestItem* pItem) const { return m_members.Find(const_cast<TestItem*>(pItem)) != nullptr; }
    int GetCount() const { return m_members.GetCount(); }

    void OnNotify(WObject* pSender, int nPhase, int nChange) override;
    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;

private:
    CObList m_members;
};
