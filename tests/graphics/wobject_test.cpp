// Observers, notifications and the reference count of WObject.
#include "graphics/wobject.h"

#include "tests/graphics/testobjects.h"
#include "tests/support/archivebytes.h"

#include <gtest/gtest.h>

namespace {

class WObjectTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(g_liveTestObjects.empty()); }
};

TEST_F(WObjectTest, AddObserverSendsAttachEveryTimeButListsOnce)
{
    TestObserver sender;
    TestObserver watcher;
    sender.AddObserver(&watcher);
    sender.AddObserver(&watcher);
    sender.AddObserver(nullptr);
    EXPECT_EQ(sender.GetObserverCount(), 1);
    EXPECT_EQ(watcher.m_notices, (std::vector<Notice>{{&sender, 0, 0}, {&sender, 0, 0}}));
}

TEST_F(WObjectTest, NotifyUsesDataFormOnlyWithData)
{
    TestObserver sender;
    TestObserver watcher;
    sender.AddObserver(&watcher);
    watcher.m_notices.clear();
    watcher.m_data.clear();
    int value = 0;
    sender.NotifyObservers(1, 5, nullptr);
    sender.NotifyObservers(2, 5, &value);
    EXPECT_EQ(watcher.m_notices, (std::vector<Notice>{{&sender, 1, 5}, {&sender, 2, 5}}));
    EXPECT_EQ(watcher.m_data, (std::vector<void*>{nullptr, &value}));
}

TEST_F(WObjectTest, ObserverRemovingItselfStaysForTheRestOfTheWalk)
{
    TestObserver sender;
    TestObserver first, second, third;
    for (TestObserver* p : {&first, &second, &third})
        sender.AddObserver(p);
    second.m_notices.clear();
    third.m_notices.clear();
    first.m_action = [&](WObject* pSender, int, int) {
        pSender->RemoveObserver(&first);
        pSender->RemoveObserver(&second);
    };
    sender.NotifyObservers(1, 0, nullptr);
    EXPECT_EQ(second.m_notices.size(), 1u);
    EXPECT_EQ(third.m_notices.size(), 1u);
    EXPECT_EQ(sender.GetObserverCount(), 1);
    EXPECT_FALSE(sender.IsObservedBy(&first, 0));
    EXPECT_TRUE(sender.IsObservedBy(&third, 0));
}

TEST_F(WObjectTest, ObserverAddedDuringWalkIsAttachedAfterIt)
{
    TestObserver sender;
    TestObserver watcher, late;
    sender.AddObserver(&watcher);
    watcher.m_action = [&](WObject* pSender, int nPhase, int) {
        if (nPhase == 1) {
            pSender->AddObserver(&late);
            EXPECT_TRUE(late.m_notices.empty());
        }
    };
    sender.NotifyObservers(1, 0, nullptr);
    EXPECT_EQ(late.m_notices, (std::vector<Notice>{{&sender, 0, 0}}));
    sender.NotifyObservers(2, 0, nullptr);
    EXPECT_EQ(late.m_notices.back(), (Notice{&sender, 2, 0}));
}

TEST_F(WObjectTest, NestedNotificationDefersChangesToTheOuterWalk)
{
    TestObserver sender;
    TestObserver first, second;
    sender.AddObserver(&first);
    sender.AddObserver(&second);
    second.m_notices.clear();
    first.m_action = [&](WObject* pSender, int nPhase, int) {
        if (nPhase == 1) {
            pSender->RemoveObserver(&second);
            static_cast<WObject*>(pSender)->NotifyObservers(2, 0, nullptr);
        }
    };
    sender.NotifyObservers(1, 0, nullptr);
    // The inner walk reached second, and so did the outer one: removal waits for both.
    EXPECT_EQ(second.m_notices, (std::vector<Notice>{{&sender, 2, 0}, {&sender, 1, 0}}));
    EXPECT_FALSE(sender.IsObservedBy(&second, 0));
}

TEST_F(WObjectTest, IsObservedByRecursive)
{
    TestObserver a, b, c;
    a.AddObserver(&b);
    b.AddObserver(&c);
    EXPECT_EQ(a.IsObservedBy(&b, 0), 1);
    EXPECT_EQ(a.IsObservedBy(&c, 0), 0);
    EXPECT_EQ(a.IsObservedBy(&c, 1), 1);
    EXPECT_EQ(c.IsObservedBy(&a, 1), 0);
}

TEST_F(WObjectTest, ReleaseTellsObserversOnlyAtTheLastReference)
{
    TestObserver watcher;
    auto* pObject = new TestObserver;
    pObject->AddObserver(&watcher);
    watcher.m_notices.clear();
    pObject->m_nRefCount = 2;
    pObject->Release();
    EXPECT_TRUE(watcher.m_notices.empty());
    pObject->Release();
    EXPECT_EQ(watcher.m_notices, (std::vector<Notice>{{pObject, 3, 0}}));
    EXPECT_EQ(g_liveTestObjects.count(pObject), 0u);
}

TEST_F(WObjectTest, ReleaseWithNotifyOffSendsNothing)
{
    TestObserver watcher;
    auto* pObject = new TestObserver;
    pObject->AddObserver(&watcher);
    watcher.m_notices.clear();
    pObject->m_nNotify = 0;
    pObject->Release();
    EXPECT_TRUE(watcher.m_notices.empty());
}

TEST_F(WObjectTest, SwapObjectListsKeepsOrderAndNotifies)
{
    TestObserver sender, watcher;
    TestObserver x1, x2, x3, y1;
    sender.AddObserver(&watcher);
    watcher.m_notices.clear();
    CObList listA, listB;
    listA.AddTail(&x1);
    listA.AddTail(&x2);
    listA.AddTail(&x3);
    listB.AddTail(&y1);
    sender.SwapObjectLists(listA, listB, 3, nullptr);
    ASSERT_EQ(listA.GetCount(), 1);
    EXPECT_EQ(listA.GetHead(), &y1);
    ASSERT_EQ(listB.GetCount(), 3);
    POSITION position = listB.GetHeadPosition();
    EXPECT_EQ(listB.GetNext(position), &x1);
    EXPECT_EQ(listB.GetNext(position), &x2);
    EXPECT_EQ(listB.GetNext(position), &x3);
    EXPECT_EQ(watcher.m_notices, (std::vector<Notice>{{&sender, 1, 3}, {&sender, 2, 3}}));

    sender.m_nNotify = 0;
    sender.SwapObjectLists(listA, listB, 3, nullptr);
    EXPECT_EQ(listA.GetCount(), 3);
    EXPECT_EQ(watcher.m_notices.size(), 2u);
}

TEST_F(WObjectTest, CopyObjectListCopiesPointersInOrder)
{
    TestObserver x1, x2;
    CObList list;
    list.AddTail(&x1);
    list.AddTail(&x2);
    CObList* pCopy = CopyObjectList(list);
    ASSERT_EQ(pCopy->GetCount(), 2);
    EXPECT_EQ(pCopy->GetHead(), &x1);
    EXPECT_EQ(pCopy->GetTail(), &x2);
    EXPECT_EQ(x1.m_nRefCount, 1);
    delete pCopy;
}

TEST_F(WObjectTest, LoadingLeavesNoReference)
{
    TestObserver object;
    Bytes bytes = StoreBytes([&](CArchive& ar) { object.Serialize(ar); });
    EXPECT_TRUE(bytes.empty());
    LoadBytes(bytes, [&](CArchive& ar) { object.Serialize(ar); });
    EXPECT_EQ(object.m_nRefCount, 0);
}

} // namespace
