// Recording, undo and redo through the graphics undo history, and the lifetime of the objects
// that transactions keep alive.
#include "graphics/historyreplay.h"
#include "graphics/transaction.h"
#include "graphics/transactionlist.h"

#include "platform/framework/exceptions.h"
#include "tests/graphics/testobjects.h"
#include "tests/support/archivebytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

bool IsAlive(const WObject* pObject)
{
    return g_liveTestObjects.count(pObject) != 0;
}

// A history with one attached item; the step ids are the transactions' name ids.
class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override { m_pItem->SetTransactionList(m_pHistory.get()); }
    void TearDown() override
    {
        m_pHistory.reset();
        if (m_pItem)
            m_pItem->Release();
        EXPECT_TRUE(g_liveTestObjects.empty());
    }

    void Step(LONG nNameId) { m_pHistory->Add(new WTransaction(nNameId, 0)); }
    // Steps 1 to nCount, each setting the item's number to ten times its id.
    void Steps(LONG nCount)
    {
        for (LONG n = 1; n <= nCount; ++n) {
            Step(n);
            m_pItem->SetNumber(n * 10);
        }
    }

    std::unique_ptr<WTransactionList> m_pHistory = std::make_unique<WTransactionList>();
    TestItem* m_pItem = new TestItem(1);
};

TEST_F(HistoryTest, FirstValueOfATransactionWins)
{
    Step(100);
    m_pItem->SetNumber(2);
    m_pItem->SetNumber(3);
    m_pItem->SetNumber(4);
    EXPECT_EQ(m_pHistory->GetAt(0)->FindRecord(m_pItem)->size(), 1u);
    EXPECT_EQ(m_pItem->m_nRefCount, 2);
    m_pHistory->Undo();
    EXPECT_EQ(m_pItem->m_nNumber, 1);
    m_pHistory->Redo();
    EXPECT_EQ(m_pItem->m_nNumber, 4);
    m_pHistory->Undo();
    EXPECT_EQ(m_pItem->m_nNumber, 1);
}

TEST_F(HistoryTest, UndoAndRedoNotifyTheChangeCode)
{
    TestObserver watcher;
    m_pItem->AddObserver(&watcher);
    Step(100);
    m_pItem->SetNumber(2);
    watcher.m_notices.clear();
    m_pHistory->Undo();
    EXPECT_EQ(watcher.m_notices, (std::vector<Notice>{{m_pItem, 1, TestItem::ChangeNumber},
                                                      {m_pItem, 2, TestItem::ChangeNumber}}));
    m_pItem->RemoveObserver(&watcher);
}

// An item whose rectangle its number derives: the setter records the number, then the
// rectangle; exchanging the number derives the rectangle again without recording it.
class DerivingItem : public TestItem {
public:
    void SetNumberAndDerive(LONG nNumber)
    {
        SetNumber(nNumber);
        SetRect(RECT{0, 0, nNumber, nNumber});
    }
    void SetAttribute(int nId, WAttrValue* pValue) override
    {
        TestItem::SetAttribute(nId, pValue);
        if (nId == AttrNumber)
            m_rect = RECT{0, 0, m_nNumber, m_nNumber};
    }
};

// Undo and redo, twice over, give a member derived from another the value it had before and
// after the step, whether it is derived within one object or, by an observer, in another
// object that comes before or after the source in the history's order.
TEST(HistoryOrder, DerivedMembersComeBackWithTheMembersTheyFollow)
{
    for (int nCase = 0; nCase < 3; ++nCase) {
        SCOPED_TRACE(nCase);
        auto pHistory = std::make_unique<WTransactionList>();
        auto* pFirst = new DerivingItem;
        auto* pSecond = new TestItem;
        pFirst->SetTransactionList(pHistory.get());
        pSecond->SetTransactionList(pHistory.get());
        pFirst->SetNumberAndDerive(1);
        // Case 1: the source is exchanged first on redo (the lower address); case 2: last.
        TestItem* pLow = pFirst;
        TestItem* pHigh = pSecond;
        if (std::less<const void*>()(pHigh, pLow))
            std::swap(pLow, pHigh);
        TestItem* pSource = nCase == 0 ? pFirst : nCase == 1 ? pLow : pHigh;
        TestItem* pFollower = nCase == 0 ? pFirst : nCase == 1 ? pHigh : pLow;
        if (nCase > 0) {
            pSource->SetNumber(1);
            pFollower->SetRect(RECT{0, 0, 1, 1});
        }
        TestObserver link;
        if (nCase > 0) {
            link.m_action = [&](WObject*, int nPhase, int nChange) {
                if (nPhase == WObject::PhaseAfter && nChange == TestItem::ChangeNumber)
                    pFollower->SetRect(RECT{0, 0, pSource->m_nNumber, pSource->m_nNumber});
            };
            pSource->AddObserver(&link);
        }
        pHistory->Add(new WTransaction(1, 0));
        if (nCase == 0)
            pFirst->SetNumberAndDerive(5);
        else
            pSource->SetNumber(5);
        for (int nRound = 0; nRound < 2; ++nRound) {
            pHistory->Undo();
            EXPECT_EQ(pSource->m_nNumber, 1) << nRound;
            EXPECT_EQ(pFollower->m_rect.right, 1) << nRound;
            pHistory->Redo();
            EXPECT_EQ(pSource->m_nNumber, 5) << nRound;
            EXPECT_EQ(pFollower->m_rect.right, 5) << nRound;
        }
        if (nCase > 0)
            pSource->RemoveObserver(&link);
        pHistory.reset();
        pFirst->Release();
        pSecond->Release();
    }
    EXPECT_TRUE(g_liveTestObjects.empty());
}

// A member counts as given back by the history only while the step that recorded it replays.
TEST_F(HistoryTest, AMemberIsRestoredByTheHistoryOnlyWhileItsStepReplays)
{
    Step(1);
    m_pItem->SetNumber(2);
    EXPECT_EQ(WIsRestoredByHistory(m_pItem, TestItem::AttrNumber), 0);
    m_pHistory->BeginReplay();
    EXPECT_EQ(WIsRestoredByHistory(m_pItem, TestItem::AttrNumber), 1);
    EXPECT_EQ(WIsRestoredByHistory(m_pItem, TestItem::AttrRect), 0);
    m_pHistory->EndReplay();
    m_pHistory->Undo();
    // Nothing is left to undo: no step replays.
    m_pHistory->BeginReplay();
    EXPECT_EQ(WIsRestoredByHistory(m_pItem, TestItem::AttrNumber), 0);
    m_pHistory->EndReplay();
}

TEST_F(HistoryTest, HeapCopiedValuesAreExchangedAndFreed)
{
    Step(100);
    m_pItem->SetRect({1, 2, 3, 4});
    m_pItem->SetRect({5, 6, 7, 8});
    m_pHistory->Undo();
    EXPECT_EQ(m_pItem->m_rect.right, 0);
    m_pHistory->Redo();
    EXPECT_EQ(m_pItem->m_rect.right, 7);
    // The recorded copy is freed with the transaction (the leak checker would see it).
}

struct SkipCase {
    const char* name;
    bool bAttach;
    std::function<void(WTransactionList&, TestItem&)> arrange;
};

class RecordingSkipped : public ::testing::TestWithParam<SkipCase> {};

TEST_P(RecordingSkipped, NothingIsRecorded)
{
    auto pHistory = std::make_unique<WTransactionList>();
    auto* pItem = new TestItem(1);
    if (GetParam().bAttach)
        pItem->SetTransactionList(pHistory.get());
    GetParam().arrange(*pHistory, *pItem);
    pItem->SetNumber(2);
    for (int i = 0; i < pHistory->GetCount(); ++i)
        EXPECT_EQ(pHistory->GetAt(i)->FindRecord(pItem), nullptr);
    EXPECT_EQ(pItem->GetRecordedReferences(), 0);
    EXPECT_EQ(pItem->m_nNumber, 2);
    pHistory.reset();
    pItem->m_nRefCount = 1;
    pItem->Release();
    EXPECT_FALSE(IsAlive(pItem));
}

void AddStep(WTransactionList& history, TestItem&)
{
    history.Add(new WTransaction(1, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingSkipped,
    ::testing::Values(
        SkipCase{"NoHistory", false, AddStep},
        SkipCase{"EmptyHistory", true, [](WTransactionList&, TestItem&) {}},
        SkipCase{"LockedTransaction", true,
                 [](WTransactionList& history, TestItem&) { history.Add(new WTransaction(1, 1)); }},
        SkipCase{"NoReference", true,
                 [](WTransactionList& history, TestItem& item) {
                     AddStep(history, item);
                     item.m_nRefCount = 0;
                 }}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

// An observer that changes the item while undo runs: the history is busy and records nothing.
TEST_F(HistoryTest, ChangesDuringUndoAreNotRecorded)
{
    auto* pOther = new TestItem(10);
    pOther->SetTransactionList(m_pHistory.get());
    TestObserver watcher;
    watcher.m_action = [&](WObject*, int nPhase, int) {
        if (nPhase == 2)
            pOther->SetNumber(pOther->m_nNumber + 1);
    };
    Step(100);
    m_pItem->SetNumber(2);
    m_pItem->AddObserver(&watcher);
    EXPECT_EQ(pOther->m_nNumber, 10);
    m_pHistory->Undo();
    EXPECT_EQ(pOther->m_nNumber, 11);
    EXPECT_EQ(pOther->GetRecordedReferences(), 0);
    EXPECT_EQ(m_pHistory->GetPending(), nullptr);
    m_pItem->RemoveObserver(&watcher);
    pOther->Release();
}

TEST_F(HistoryTest, UndoRedoPositions)
{
    Steps(3);
    WTransaction* t1 = m_pHistory->GetAt(0);
    WTransaction* t2 = m_pHistory->GetAt(1);
    WTransaction* t3 = m_pHistory->GetAt(2);
    EXPECT_EQ(m_pHistory->GetCurrent(), t3);
    EXPECT_EQ(m_pHistory->GetRedoTransaction(), nullptr);
    m_pHistory->Undo();
    EXPECT_EQ(m_pHistory->GetUndoTransaction(), t2);
    EXPECT_EQ(m_pHistory->GetRedoTransaction(), t3);
    EXPECT_TRUE(t3->IsUndone());
    m_pHistory->Undo();
    m_pHistory->Undo();
    EXPECT_EQ(m_pItem->m_nNumber, 1);
    EXPECT_EQ(m_pHistory->GetUndoTransaction(), nullptr);
    EXPECT_EQ(m_pHistory->GetRedoTransaction(), t1);
    m_pHistory->Undo(); // nothing left
    EXPECT_EQ(m_pItem->m_nNumber, 1);
    m_pHistory->Redo();
    EXPECT_EQ(m_pItem->m_nNumber, 10);
    EXPECT_EQ(m_pHistory->GetUndoTransaction(), t1);
    EXPECT_EQ(m_pHistory->GetRedoTransaction(), t2);
    m_pHistory->Redo();
    m_pHistory->Redo();
    EXPECT_EQ(m_pItem->m_nNumber, 30);
    EXPECT_EQ(m_pHistory->GetRedoTransaction(), nullptr);
    EXPECT_EQ(m_pHistory->GetUndoTransaction(), t3);
    m_pHistory->Redo(); // nothing to redo
    EXPECT_EQ(m_pItem->m_nNumber, 30);
}

TEST_F(HistoryTest, ChangeAfterUndoThenAddDropsTheUndoneSteps)
{
    Steps(2);
    m_pHistory->Undo();
    m_pItem->SetNumber(7);
    ASSERT_NE(m_pHistory->GetPending(), nullptr);
    EXPECT_EQ(m_pHistory->GetPending()->GetNameId(), 0);
    Step(3);
    EXPECT_EQ(m_pHistory->GetCount(), 2);
    EXPECT_EQ(m_pHistory->GetAt(1)->GetNameId(), 3);
    EXPECT_EQ(m_pHistory->GetPending(), nullptr);
    EXPECT_EQ(m_pHistory->GetRedoTransaction(), nullptr);
    // The new step also takes back the change made in between.
    m_pItem->SetNumber(9);
    m_pHistory->Undo();
    EXPECT_EQ(m_pItem->m_nNumber, 10);
    m_pHistory->Undo();
    EXPECT_EQ(m_pItem->m_nNumber, 1);
}

TEST_F(HistoryTest, ChangeAfterUndoIsTakenBackByTheNextUndo)
{
    Steps(2);
    m_pHistory->Undo();
    m_pItem->SetNumber(7);
    m_pHistory->Undo();
    EXPECT_EQ(m_pItem->m_nNumber, 1);
    EXPECT_EQ(m_pHistory->GetPending(), nullptr);
    // Redo does not bring the in-between change back.
    m_pHistory->Redo();
    m_pHistory->Redo();
    EXPECT_EQ(m_pItem->m_nNumber, 20);
}

TEST_F(HistoryTest, ChangeAfterUndoIsTakenBackByRedo)
{
    Steps(1);
    m_pHistory->Undo();
    m_pItem->SetNumber(7);
    m_pHistory->Redo();
    EXPECT_EQ(m_pItem->m_nNumber, 10);
    m_pHistory->Undo();
    EXPECT_EQ(m_pItem->m_nNumber, 1);
}

TEST_F(HistoryTest, ClearDeletesEverythingAndReleasesTheReferences)
{
    Steps(2);
    m_pHistory->Undo();
    m_pItem->SetNumber(4);
    m_pHistory->Clear();
    EXPECT_TRUE(m_pHistory->IsEmpty());
    EXPECT_EQ(m_pHistory->GetPending(), nullptr);
    EXPECT_EQ(m_pHistory->GetCurrent(), nullptr);
    EXPECT_EQ(m_pHistory->GetRedoTransaction(), nullptr);
    EXPECT_EQ(m_pItem->m_nRefCount, 1);
    EXPECT_EQ(m_pItem->m_nNumber, 4);
}

// Releasing the last reference of an attached item.
TEST_F(HistoryTest, LastReferenceSendsGoingAwayTwiceInOrder)
{
    TestObserver first, second;
    auto* pItem = new TestItem;
    pItem->SetTransactionList(m_pHistory.get());
    pItem->AddObserver(&first);
    pItem->AddObserver(&second);
    first.m_notices.clear();
    second.m_notices.clear();
    // The first observer leaves during the going-away walk: the walk goes on, and it misses
    // the deletion notice that follows.
    first.m_action = [&](WObject* pSender, int nPhase, int) {
        if (nPhase == 3)
            pSender->RemoveObserver(&first);
    };
    pItem->Release();
    EXPECT_EQ(first.m_notices, (std::vector<Notice>{{pItem, 3, 1}}));
    EXPECT_EQ(second.m_notices, (std::vector<Notice>{{pItem, 3, 1}, {pItem, 3, 0}}));
    EXPECT_FALSE(IsAlive(pItem));
}

TEST_F(HistoryTest, LastReferenceWithNotifyOffSendsNothing)
{
    TestObserver watcher;
    auto* pItem = new TestItem;
    pItem->SetTransactionList(m_pHistory.get());
    pItem->AddObserver(&watcher);
    watcher.m_notices.clear();
    pItem->m_nNotify = 0;
    pItem->Release();
    EXPECT_TRUE(watcher.m_notices.empty());
    EXPECT_FALSE(IsAlive(pItem));
}

TEST_F(HistoryTest, UnattachedItemSendsOnlyTheDeletion)
{
    TestObserver watcher;
    auto* pItem = new TestItem;
    pItem->AddObserver(&watcher);
    watcher.m_notices.clear();
    pItem->Release();
    EXPECT_EQ(watcher.m_notices, (std::vector<Notice>{{pItem, 3, 0}}));
}

TEST_F(HistoryTest, LimitDropsTheOldestAndWhatOnlyItKeptAlive)
{
    auto* pGroup = new TestGroup;
    pGroup->SetTransactionList(m_pHistory.get());
    auto* pRemoved = new TestItem;
    pGroup->Insert(pRemoved);
    EXPECT_EQ(m_pHistory->GetLimit(), 10u);
    Step(1);
    pGroup->Remove(pRemoved);
    ASSERT_TRUE(IsAlive(pRemoved));
    for (LONG n = 2; n <= 10; ++n) {
        Step(n);
        m_pItem->SetNumber(n);
    }
    EXPECT_EQ(m_pHistory->GetCount(), 10);
    EXPECT_TRUE(IsAlive(pRemoved));
    Step(11);
    EXPECT_EQ(m_pHistory->GetCount(), 10);
    EXPECT_EQ(m_pHistory->GetAt(0)->GetNameId(), 2);
    EXPECT_FALSE(IsAlive(pRemoved));
    m_pHistory->Clear();
    pGroup->Release();
}

TEST_F(HistoryTest, LoweringTheLimitDropsTheOldest)
{
    Steps(5);
    m_pHistory->SetLimit(3);
    ASSERT_EQ(m_pHistory->GetCount(), 3);
    EXPECT_EQ(m_pHistory->GetAt(0)->GetNameId(), 3);
    for (int i = 0; i < 4; ++i)
        m_pHistory->Undo();
    EXPECT_EQ(m_pItem->m_nNumber, 20);
}

TEST_F(HistoryTest, LoweringTheLimitWhileTheOldestIsUndoneDropsAllUndone)
{
    Steps(3);
    for (int i = 0; i < 3; ++i)
        m_pHistory->Undo();
    m_pHistory->SetLimit(2);
    EXPECT_TRUE(m_pHistory->IsEmpty());
    EXPECT_EQ(m_pHistory->GetRedoTransaction(), nullptr);
    EXPECT_EQ(m_pItem->m_nNumber, 1);
}

TEST_F(HistoryTest, LoweringTheLimitCanRemoveTheNextUndo)
{
    Steps(3);
    m_pHistory->Undo();
    m_pHistory->Undo();
    ASSERT_EQ(m_pHistory->GetUndoTransaction(), m_pHistory->GetAt(0));
    m_pHistory->SetLimit(2);
    EXPECT_EQ(m_pHistory->GetCount(), 2);
    EXPECT_EQ(m_pHistory->GetUndoTransaction(), nullptr);
    m_pHistory->Undo();
    EXPECT_EQ(m_pItem->m_nNumber, 10);
    m_pHistory->Redo();
    m_pHistory->Redo();
    EXPECT_EQ(m_pItem->m_nNumber, 30);
}

TEST_F(HistoryTest, LimitIsAtLeastOne)
{
    m_pHistory->SetLimit(0);
    EXPECT_EQ(m_pHistory->GetLimit(), 1u);
    Step(1);
    m_pItem->SetNumber(5);
    Step(2);
    EXPECT_EQ(m_pHistory->GetCount(), 1);
    EXPECT_EQ(m_pHistory->GetAt(0)->GetNameId(), 2);
}

// Deleting an item from its owner as an undoable step, then walking the history in every
// order that deletes the step: the item must be alive exactly while someone holds it.
class DeleteUndoTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        m_pGroup->SetTransactionList(m_pHistory.get());
        m_pGroup->Insert(m_pDeleted);
        Step(1);
        m_pGroup->Remove(m_pDeleted);
    }
    void TearDown() override
    {
        m_pHistory->Clear();
        m_pGroup->Release();
        EXPECT_FALSE(IsAlive(m_pDeleted));
        HistoryTest::TearDown();
    }

    TestGroup* m_pGroup = new TestGroup;
    TestItem* m_pDeleted = new TestItem(5);
};

TEST_F(DeleteUndoTest, RemovedItemStaysAliveForUndo)
{
    ASSERT_TRUE(IsAlive(m_pDeleted));
    EXPECT_FALSE(m_pGroup->Contains(m_pDeleted));
    EXPECT_EQ(m_pDeleted->m_nRefCount, 1);
    m_pHistory->Undo();
    EXPECT_TRUE(m_pGroup->Contains(m_pDeleted));
    EXPECT_EQ(m_pDeleted->m_nRefCount, 2);
    m_pDeleted->SetNumber(6);
    m_pHistory->Redo();
    EXPECT_FALSE(m_pGroup->Contains(m_pDeleted));
    EXPECT_EQ(m_pDeleted->m_nRefCount, 1);
    m_pHistory->Undo();
    EXPECT_EQ(m_pDeleted->m_nNumber, 5);
}

TEST_F(DeleteUndoTest, DroppingTheUndoneDeleteLeavesTheItemToItsOwner)
{
    m_pHistory->Undo();
    Step(2);
    ASSERT_TRUE(IsAlive(m_pDeleted));
    EXPECT_TRUE(m_pGroup->Contains(m_pDeleted));
    EXPECT_EQ(m_pDeleted->m_nRefCount, 1);
    m_pDeleted->SetNumber(8);
    m_pHistory->Undo();
    EXPECT_EQ(m_pDeleted->m_nNumber, 5);
}

TEST_F(DeleteUndoTest, DroppingTheDoneDeleteFreesTheItem)
{
    m_pHistory->Undo();
    m_pHistory->Redo();
    m_pHistory->SetLimit(1);
    Step(2);
    EXPECT_FALSE(IsAlive(m_pDeleted));
    EXPECT_EQ(m_pGroup->GetCount(), 0);
}

TEST_F(DeleteUndoTest, DeleteAgainAfterUndoKeepsTheItemInBothSteps)
{
    m_pHistory->Undo();
    Step(2);
    m_pGroup->Remove(m_pDeleted);
    ASSERT_TRUE(IsAlive(m_pDeleted));
    m_pHistory->Undo();
    EXPECT_TRUE(m_pGroup->Contains(m_pDeleted));
    m_pHistory->Redo();
    m_pHistory->SetLimit(1);
    Step(3);
    EXPECT_FALSE(IsAlive(m_pDeleted));
}

TEST_F(DeleteUndoTest, ClearingTheHistoryInTheUndoneState)
{
    m_pHistory->Undo();
    m_pHistory->Clear();
    ASSERT_TRUE(IsAlive(m_pDeleted));
    EXPECT_EQ(m_pDeleted->m_nRefCount, 1);
    EXPECT_TRUE(m_pGroup->Contains(m_pDeleted));
}

TEST_F(HistoryTest, MergeFromMovesRecordsWithoutReferences)
{
    auto* pOther = new TestItem(20);
    pOther->SetTransactionList(m_pHistory.get());
    Step(1);
    m_pItem->SetNumber(2);
    m_pHistory->Undo();
    m_pItem->SetNumber(3);
    pOther->SetNumber(21);
    WTransaction* pPending = m_pHistory->GetPending();
    ASSERT_NE(pPending, nullptr);
    auto target = std::make_unique<WTransaction>(5, 0);
    target->MergeFrom(pPending);
    EXPECT_TRUE(pPending->IsEmpty());
    EXPECT_EQ(target->GetObjectCount(), 2);
    EXPECT_EQ(pOther->m_nRefCount, 2);
    target->Undo();
    EXPECT_EQ(m_pItem->m_nNumber, 1);
    EXPECT_EQ(pOther->m_nNumber, 20);
    target.reset();
    EXPECT_EQ(pOther->m_nRefCount, 1);
    pOther->Release();
}

TEST_F(HistoryTest, MergeFromReplacesARecordAndGivesBackItsReferences)
{
    Steps(1);
    m_pHistory->Undo();
    m_pItem->SetNumber(7);
    ASSERT_EQ(m_pItem->m_nRefCount, 3);
    WTransaction* pStep = m_pHistory->GetAt(0);
    pStep->MergeFrom(m_pHistory->GetPending());
    EXPECT_EQ(m_pItem->m_nRefCount, 2);
    EXPECT_TRUE(m_pHistory->GetPending()->IsEmpty());
    // The step now holds the value from before the in-between change.
    pStep->Undo();
    EXPECT_EQ(m_pItem->m_nNumber, 1);
}

TEST_F(HistoryTest, AttachingIsForLife)
{
    WTransactionList other;
    EXPECT_EQ(m_pItem->SetTransactionList(nullptr), nullptr);
    EXPECT_EQ(m_pItem->GetTransactionList(), m_pHistory.get());
    EXPECT_EQ(m_pItem->SetTransactionList(&other), &other);
    EXPECT_EQ(m_pItem->GetTransactionList(), &other);
    m_pItem->SetTransactionList(m_pHistory.get());
}

TEST(TransactionStoredForm, NameIdAndLockedFlag)
{
    WTransaction transaction(0x1234, 1);
    Bytes bytes = StoreBytes([&](CArchive& ar) { transaction.Serialize(ar); });
    EXPECT_EQ(bytes, (Bytes{0x34, 0x12, 0, 0, 1, 0, 0, 0}));
    WTransaction loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetNameId(), 0x1234);
    EXPECT_TRUE(loaded.IsLocked());
}

TEST(TransactionListStoredForm, RoundTrip)
{
    WTransactionList list;
    list.SetLimit(7);
    list.Add(new WTransaction(11, 0));
    list.Add(new WTransaction(12, 0));
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &list; });
    Bytes expected = Concat({Bytes{0xFF, 0xFF, 1, 0, 16, 0}, Text("WTransactionList"),
                             Bytes{7, 0, 0, 0, 2, 0},
                             Bytes{0xFF, 0xFF, 1, 0, 12, 0}, Text("WTransaction"),
                             Bytes{11, 0, 0, 0, 0, 0, 0, 0},
                             Bytes{0x03, 0x80, 12, 0, 0, 0, 0, 0, 0, 0}});
    EXPECT_EQ(bytes, expected);
    LoadBytes(bytes, [&](CArchive& ar) {
        CObject* pObject = ar.ReadObject(RUNTIME_CLASS(WTransactionList));
        std::unique_ptr<WTransactionList> loaded(static_cast<WTransactionList*>(pObject));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetLimit(), 7u);
        ASSERT_EQ(loaded->GetCount(), 2);
        EXPECT_EQ(loaded->GetAt(0)->GetNameId(), 11);
        EXPECT_EQ(loaded->GetAt(1)->GetNameId(), 12);
    });
}

TEST(TransactionListStoredForm, MalformedInputIsRejected)
{
    Bytes head = Concat({Bytes{0xFF, 0xFF, 1, 0, 16, 0}, Text("WTransactionList")});
    Bytes transaction = Concat({Bytes{0xFF, 0xFF, 1, 0, 12, 0}, Text("WTransaction"),
                                Bytes{11, 0, 0, 0, 0, 0, 0, 0}});
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        // The same transaction twice would be owned, and deleted, twice.
        {"RepeatedTransaction",
         Concat({head, Bytes{7, 0, 0, 0, 2, 0}, transaction, Bytes{4, 0}})},
        {"CountBeyondData", Concat({head, Bytes{7, 0, 0, 0, 0xFF, 0xFF}, transaction})},
        {"WrongClass", Concat({head, Bytes{7, 0, 0, 0, 1, 0}, Bytes{0xFF, 0xFF, 1, 0, 16, 0},
                               Text("WTransactionList"), Bytes{1, 0, 0, 0, 0, 0}})},
        {"Truncated", Concat({head, Bytes{7, 0, 0, 0, 1, 0}, Bytes{0xFF, 0xFF, 1, 0, 12, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool bThrown = false;
        LoadBytes(c.bytes, [&](CArchive& ar) {
            try {
                delete ar.ReadObject(RUNTIME_CLASS(WTransactionList));
            } catch (CException&) {
                bThrown = true;
            }
        });
        EXPECT_TRUE(bThrown);
    }
}

TEST(TransactionListStoredForm, LimitZeroLoadsAsOne)
{
    Bytes bytes = Concat({Bytes{0xFF, 0xFF, 1, 0, 16, 0}, Text("WTransactionList"),
                          Bytes{0, 0, 0, 0, 0, 0}});
    LoadBytes(bytes, [&](CArchive& ar) {
        std::unique_ptr<CObject> loaded(ar.ReadObject(RUNTIME_CLASS(WTransactionList)));
        EXPECT_EQ(static_cast<WTransactionList*>(loaded.get())->GetLimit(), 1u);
    });
}

} // namespace
