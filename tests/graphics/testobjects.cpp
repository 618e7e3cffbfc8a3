#include "tests/graphics/testobjects.h"

#include <utility>

std::set<const WObject*> g_liveTestObjects;

TestObserver::TestObserver()
{
    g_liveTestObjects.insert(this);
}

TestObserver::~TestObserver()
{
    g_liveTestObjects.erase(this);
}

void TestObserver::OnNotify(WObject* pSender, int nPhase, int nChange)
{
    m_notices.push_back({pSender, nPhase, nChange});
    m_data.push_back(nullptr);
    if (m_action)
        m_action(pSender, nPhase, nChange);
}

void TestObserver::OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData)
{
    m_notices.push_back({pSender, nPhase, nChange});
    m_data.push_back(pData);
    if (m_action)
        m_action(pSender, nPhase, nChange);
}

TestItem::TestItem(LONG nNumber) : m_nNumber(nNumber)
{
    g_liveTestObjects.insert(this);
}

TestItem::~TestItem()
{
    g_liveTestObjects.erase(this);
}

void TestItem::Changing(int nChange, const std::function<void()>& change)
{
    if (m_nNotify)
        NotifyObservers(PhaseBefore, nChange, nullptr);
    change();
    if (m_nNotify)
        NotifyObservers(PhaseAfter, nChange, nullptr);
}

void TestItem::SetNumber(LONG nNumber)
{
    RecordAttribute(AttrNumber);
    Changing(ChangeNumber, [&] { m_nNumber = nNumber; });
}

void TestItem::SetRect(const RECT& rect)
{
    RecordAttribute(AttrRect);
    Changing(ChangeGeneral, [&] { m_rect = rect; });
}

WAttrValue TestItem::GetAttribute(int nId)
{
    switch (nId) {
    case AttrNumber:
        return m_nNumber;
    case AttrRect:
        return reinterpret_cast<WAttrValue>(new RECT(m_rect));
    default:
        return WUndoableObject::GetAttribute(nId);
    }
}

void TestItem::SetAttribute(int nId, WAttrValue* pValue)
{
    switch (nId) {
    case AttrNumber:
        Changing(ChangeNumber, [&] {
            LONG nFormer = m_nNumber;
            m_nNumber = static_cast<LONG>(*pValue);
            *pValue = nFormer;
        });
        break;
    case AttrRect:
        Changing(ChangeGeneral, [&] { std::swap(m_rect, *reinterpret_cast<RECT*>(*pValue)); });
        break;
    default:
        WUndoableObject::SetAttribute(nId, pValue);
    }
}

void TestItem::FreeAttribute(int nId, WAttrValue value)
{
    if (nId == AttrRect)
        delete reinterpret_cast<RECT*>(value);
    else
        WUndoableObject::FreeAttribute(nId, value);
}

TestGroup::~TestGroup()
{
    while (!m_members.IsEmpty()) {
        auto* pItem = static_cast<TestItem*>(m_members.RemoveHead());
        pItem->RemoveObserver(this);
        pItem->Release();
    }
    g_liveTestObjects.erase(this);
}

void TestGroup::Insert(TestItem* pItem)
{
    RecordAttribute(AttrMembers);
    m_members.AddTail(pItem);
    pItem->SetTransactionList(GetTransactionList());
    pItem->AddObserver(this);
}

void TestGroup::Remove(TestItem* pItem)
{
    POSITION position = m_members.Find(pItem);
    if (!position)
        return;
    RecordAttribute(AttrMembers);
    m_members.RemoveAt(position);
    // The last reference is the undoable case: OnNotify keeps the item and stops watching it.
    if (pItem->m_nRefCount > 1)
        pItem->RemoveObserver(this);
    pItem->Release();
}

void TestGroup::OnNotify(WObject* pSender, int nPhase, int nChange)
{
    if (nPhase == PhaseGoingAway && nChange == ChangeLastReference) {
        auto* pItem = static_cast<TestItem*>(pSender);
        pItem->RecordAttribute(AttrRefCount);
        // The group watches its members only; undo makes it watch the item again.
        pItem->RemoveObserver(this);
    }
}

WAttrValue TestGroup::GetAttribute(int nId)
{
    if (nId == AttrMembers)
        return reinterpret_cast<WAttrValue>(CopyObjectList(m_members));
    return WUndoableObject::GetAttribute(nId);
}

void TestGroup::SetAttribute(int nId, WAttrValue* pValue)
{
    if (nId != AttrMembers) {
        WUndoableObject::SetAttribute(nId, pValue);
        return;
    }
    CObList& other = *reinterpret_cast<CObList*>(*pValue);
    SwapObjectLists(m_members, other, ChangeMembers, nullptr);
    // Watch exactly the members the group holds now.
    for (POSITION position = other.GetHeadPosition(); position;) {
        CObject* pObject = other.GetNext(position);
        if (!m_members.Find(pObject))
            static_cast<WObject*>(pObject)->RemoveObserver(this);
    }
    for (POSITION position = m_members.GetHeadPosition(); position;)
        static_cast<WObject*>(m_members.GetNext(position))->AddObserver(this);
}

void TestGroup::FreeAttribute(int nId, WAttrValue value)
{
    if (nId == AttrMembers)
        delete reinterpret_cast<CObList*>(value);
    else
        WUndoableObject::FreeAttribute(nId, value);
}
