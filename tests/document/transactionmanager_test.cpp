// The transaction manager: steps, the limit on both histories, the clean state, the open
// composite of additions made in the middle of the history, captions, and the stored form of
// transactions.
#include "document/transactionmanager.h"

#include "document/frameselection.h"
#include "graphics/transactionlist.h"
#include "platform/framework/exceptions.h"
#include "tests/document/doctestobjects.h"
#include "tests/document/transactiontest.h"

#include <gtest/gtest.h>

namespace {

class ManagerTest : public ::testing::Test {
protected:
    // Opens a step and adds one logged transaction, done, named like the step.
    void Step(CTransactionManager& manager, int n)
    {
        manager.BeginStep(200 + n);
        AddDone(manager, "t" + std::to_string(n));
    }
    void AddDone(CTransactionManager& manager, const std::string& name)
    {
        auto* pTransaction = new LogTransaction(&m_log, name);
        pTransaction->Do(nullptr);
        manager.Add(pTransaction);
    }
    // The log since the last call.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        log.swap(m_log);
        return log;
    }

    std::vector<std::string> m_log;
};

typedef std::vector<std::string> Log;

TEST_F(ManagerTest, LimitThreeKeepsTheLastThreeStepsAndTheHistoryStaysUnclean)
{
    CTransactionManager manager(3);
    for (int n = 1; n <= 4; ++n)
        Step(manager, n);
    TakeLog();
    EXPECT_EQ(manager.GetUndoStack().GetCount(), 3);
    EXPECT_EQ(manager.GetGraphicsList()->GetCount(), 3);
    EXPECT_TRUE(manager.IsHistoryLost());
    for (int i = 0; i < 3; ++i)
        manager.Undo(nullptr);
    EXPECT_EQ(TakeLog(), (Log{"undo t4", "undo t3", "undo t2"}));
    // The first step is gone: undoing everything left does not make the document clean.
    EXPECT_FALSE(manager.IsClean());
    manager.Undo(nullptr);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ManagerTest, UndoingEveryStepReachesTheCleanStateAndOneRedoLeavesIt)
{
    CTransactionManager manager(5);
    EXPECT_TRUE(manager.IsClean());
    Step(manager, 1);
    Step(manager, 2);
    EXPECT_FALSE(manager.IsClean());
    manager.Undo(nullptr);
    EXPECT_FALSE(manager.IsClean());
    manager.Undo(nullptr);
    EXPECT_TRUE(manager.IsClean());
    manager.Redo(nullptr);
    EXPECT_FALSE(manager.IsClean());
    EXPECT_EQ(TakeLog(), (Log{"do t1", "do t2", "undo t2", "undo t1", "do t1"}));
}

TEST_F(ManagerTest, BeginningAStepAfterAnUndoDeletesTheRedoStepsOfBothHistories)
{
    CTransactionManager manager(5);
    Step(manager, 1);
    Step(manager, 2);
    manager.Undo(nullptr);
    ASSERT_NE(manager.GetGraphicsList()->GetRedoTransaction(), nullptr);
    TakeLog();
    manager.BeginStep(203);
    EXPECT_EQ(TakeLog(), (Log{"delete t2"}));
    EXPECT_TRUE(manager.GetRedoStack().IsEmpty());
    EXPECT_EQ(manager.GetGraphicsList()->GetRedoTransaction(), nullptr);
    EXPECT_EQ(manager.GetGraphicsList()->GetCount(), 2);
    // Redo has nothing left.
    manager.Redo(nullptr);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ManagerTest, ATransactionAddedAfterAnUndoIsRolledBackFirstAndIsNotRedoable)
{
    CTransactionManager manager(5);
    Step(manager, 1);
    Step(manager, 2);
    manager.Undo(nullptr);
    AddDone(manager, "late");
    TakeLog();
    manager.Undo(nullptr);
    EXPECT_EQ(TakeLog(), (Log{"undo late", "delete late", "undo t1"}));
    manager.Redo(nullptr);
    manager.Redo(nullptr);
    EXPECT_EQ(TakeLog(), (Log{"do t1", "do t2"}));
}

TEST_F(ManagerTest, AdditionsInTheMiddleJoinTheNextStepAsItsFirstMember)
{
    CTransactionManager manager(5);
    Step(manager, 1);
    manager.Undo(nullptr);
    AddDone(manager, "early");
    manager.BeginStep(203);
    AddDone(manager, "late");
    TakeLog();
    manager.Undo(nullptr);
    EXPECT_EQ(TakeLog(), (Log{"undo late", "undo early"}));
    manager.Redo(nullptr);
    EXPECT_EQ(TakeLog(), (Log{"do early", "do late"}));
}

TEST_F(ManagerTest, AdditionsAfterARedoToTheNewestStepJoinThatStep)
{
    CTransactionManager manager(5);
    Step(manager, 1);
    manager.Undo(nullptr);
    manager.Redo(nullptr);
    EXPECT_EQ(manager.GetOpenComposite(), nullptr);
    AddDone(manager, "more");
    TakeLog();
    manager.Undo(nullptr);
    EXPECT_EQ(TakeLog(), (Log{"undo more", "undo t1"}));
}

TEST_F(ManagerTest, AfterClearAllAdditionsAreDeletedUntilTheNextStep)
{
    CTransactionManager manager(5);
    Step(manager, 1);
    TakeLog();
    manager.ClearAll();
    EXPECT_EQ(TakeLog(), (Log{"delete t1"}));
    EXPECT_FALSE(manager.IsClean());
    AddDone(manager, "lost");
    EXPECT_EQ(TakeLog(), (Log{"do lost", "delete lost"}));

    manager.Reset();
    EXPECT_TRUE(manager.IsClean());
    AddDone(manager, "lost again");
    EXPECT_EQ(TakeLog(), (Log{"do lost again", "delete lost again"}));
    Step(manager, 2);
    manager.Undo(nullptr);
    EXPECT_TRUE(manager.IsClean());
}

// Both histories lose the same steps: the graphics history keeps the limit of steps in all,
// oldest first, and drops every undone step once the oldest left is undone.
TEST_F(ManagerTest, LoweringTheLimitTrimsBothHistoriesAlikeOldestFirst)
{
    CTransactionManager manager(9);
    for (int n = 1; n <= 6; ++n)
        Step(manager, n);
    manager.Undo(nullptr);
    TakeLog();
    manager.SetUndoLimit(3);
    EXPECT_EQ(TakeLog(), (Log{"delete t1", "delete t2", "delete t3"}));
    EXPECT_EQ(manager.GetUndoStack().GetCount(), 2);
    EXPECT_EQ(manager.GetRedoStack().GetCount(), 1);
    EXPECT_EQ(manager.GetGraphicsList()->GetCount(), 3);
    EXPECT_EQ(manager.GetGraphicsList()->GetLimit(), 3u);
    EXPECT_TRUE(manager.IsHistoryLost());
    manager.Redo(nullptr);
    manager.Undo(nullptr);
    manager.Undo(nullptr);
    manager.Undo(nullptr);
    manager.Undo(nullptr);
    EXPECT_EQ(TakeLog(), (Log{"do t6", "undo t6", "undo t5", "undo t4"}));

    // Every step is undone: a limit below their number drops them all in both histories.
    manager.SetUndoLimit(2);
    EXPECT_EQ(TakeLog(), (Log{"delete t4", "delete t5", "delete t6"}));
    EXPECT_TRUE(manager.GetRedoStack().IsEmpty());
    EXPECT_EQ(manager.GetGraphicsList()->GetCount(), 0);
}

TEST_F(ManagerTest, AttributeChangesOfTheStepAreUndoneAndRedoneThroughTheBridge)
{
    CTransactionManager manager(5);
    CFrame* pFrame = new TestFrame;
    pFrame->SetTransactionList(manager.GetGraphicsList());
    manager.BeginStep(203);
    pFrame->SetName("first");
    manager.BeginStep(203);
    pFrame->SetName("second");
    manager.Undo(nullptr);
    EXPECT_EQ(pFrame->GetNameRef(), "first");
    manager.Undo(nullptr);
    EXPECT_EQ(pFrame->GetNameRef(), "");
    manager.Redo(nullptr);
    EXPECT_EQ(pFrame->GetNameRef(), "first");
    // A change made in the middle of the history is taken back by the next undo.
    pFrame->SetName("stray");
    manager.Undo(nullptr);
    EXPECT_EQ(pFrame->GetNameRef(), "");
    manager.Redo(nullptr);
    manager.Redo(nullptr);
    EXPECT_EQ(pFrame->GetNameRef(), "second");
    pFrame->Release();
    manager.ClearAll();
    EXPECT_TRUE(g_liveFrames.empty());
}

TEST_F(ManagerTest, CaptionsNameTheStepOfTheGraphicsHistory)
{
    ResourceLibraryScope resources;
    ASSERT_TRUE(resources.IsLoaded());
    CTransactionManager manager(5);
    CString caption;
    EXPECT_FALSE(manager.GetUndoRedoCaption(250, 1, "\tCtrl+Z", caption));
    EXPECT_EQ(caption, "&Undo \tCtrl+Z");
    manager.BeginStep(212);
    EXPECT_TRUE(manager.GetUndoRedoCaption(250, 1, "\tCtrl+Z", caption));
    EXPECT_EQ(caption, "&Undo Group\tCtrl+Z");
    EXPECT_FALSE(manager.GetUndoRedoCaption(257, 0, "", caption));
    EXPECT_EQ(caption, "&Redo ");
    manager.Undo(nullptr);
    EXPECT_TRUE(manager.GetUndoRedoCaption(257, 0, "", caption));
    EXPECT_EQ(caption, "&Redo Group");

    CCompositeTransaction step;
    EXPECT_EQ(step.GetName(), "Delete");
    EXPECT_EQ(step.GetUndoText(), "Undo Delete");
    EXPECT_EQ(step.GetRedoText(), "Redo Delete");
}

// ---------------------------------------------------------------------------------------------
// Composites

TEST_F(ManagerTest, CompositeRepeatsItsMembersAndIsRepeatableOnlyWhenAllAre)
{
    CTransactionList list;
    auto* pA = new CTransaction;
    auto* pB = new CTransaction;
    pA->SetRepeatable();
    list.Append(pA);
    list.Append(pB);
    CCompositeTransaction composite(TestDocument(), list);
    EXPECT_FALSE(composite.IsRepeatable());
    pB->SetRepeatable();
    EXPECT_TRUE(composite.IsRepeatable());
    composite.SetName("Both");
    CFrameSelection selection;
    CTransaction* pRepeat = composite.CreateRepeat(&selection);
    ASSERT_NE(pRepeat, nullptr);
    EXPECT_EQ(pRepeat->GetName(), "Both");
    auto* pRepeatComposite = static_cast<CCompositeTransaction*>(pRepeat);
    EXPECT_EQ(pRepeatComposite->GetTransactions().GetCount(), 2);
    EXPECT_EQ(pRepeatComposite->GetTransactions().GetTransactionAt(0), nullptr);
    delete pRepeat;
    EXPECT_TRUE(CCompositeTransaction().IsRepeatable());
}

// ---------------------------------------------------------------------------------------------
// Stored form

Bytes TransactionBase(const std::string& name, LONG repeatable, LONG doneOnce, LONG state)
{
    return Concat({U16(0), Str(name), I32(repeatable), I32(doneOnce), I32(state)});
}

TEST(TransactionStoredForm, CompositeWritesItsMemberListOnly)
{
    CTransactionList list;
    auto* pA = new CTransaction;
    pA->SetName("A");
    pA->SetRepeatable();
    pA->Do(nullptr);
    list.Append(pA);
    list.Append(new CTransaction);
    CCompositeTransaction composite(TestDocument(), list);
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &composite; });
    Bytes expected = Concat({NewClass("CCompositeTransaction"), U16(2),
                             NewClass("CTransaction"), TransactionBase("A", 1, 1, 1),
                             U16(0x8000 | 3), TransactionBase("", 0, 0, 0), I32(2)});
    EXPECT_EQ(bytes, expected);

    CObject* pLoaded = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { ar >> pLoaded; });
    auto* pCopy = dynamic_cast<CCompositeTransaction*>(pLoaded);
    ASSERT_NE(pCopy, nullptr);
    ASSERT_EQ(pCopy->GetTransactions().GetCount(), 2);
    CTransaction* pFirst = pCopy->GetTransactions().GetTransactionAt(0);
    EXPECT_EQ(pFirst->GetName(), "A");
    EXPECT_TRUE(pFirst->IsRepeatable());
    EXPECT_EQ(pFirst->GetState(), CTransaction::StateDone);
    delete pCopy;
}

TEST(TransactionStoredForm, FlagsBecomeOneForAnyNonZeroValue)
{
    Bytes bytes = Concat({NewClass("CTransaction"), TransactionBase("x", 7, -3, 2)});
    CObject* pLoaded = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { ar >> pLoaded; });
    auto* pTransaction = dynamic_cast<CTransaction*>(pLoaded);
    ASSERT_NE(pTransaction, nullptr);
    EXPECT_EQ(pTransaction->IsRepeatable(), 1);
    EXPECT_EQ(pTransaction->IsDoneOnce(), 1);
    EXPECT_EQ(pTransaction->GetState(), CTransaction::StateUndone);
    delete pTransaction;
}

// Damaged composites: each must fail as an archive error and leave nothing behind.
TEST(TransactionStoredForm, DamagedCompositesAreRefused)
{
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"member written twice (one object, two owners)",
         Concat({NewClass("CCompositeTransaction"), U16(2), NewClass("CTransaction"),
                 TransactionBase("", 0, 0, 0), U16(3), I32(2)})},
        {"member of another class",
         Concat({NewClass("CCompositeTransaction"), U16(1), NewClass("WTime"), I32(0), I32(0),
                 I32(0), I32(0), I32(1)})},
        {"count that does not match",
         Concat({NewClass("CCompositeTransaction"), U16(1), NewClass("CTransaction"),
                 TransactionBase("", 0, 0, 0), I32(5)})},
        {"schema of another version",
         Concat({U16(0xFFFF), U16(2), U16(12), Text("CTransaction"),
                 TransactionBase("", 0, 0, 0)})},
        {"target of another class",
         Concat({NewClass("CTransaction"), NewClass("WTime"), I32(0), I32(0), I32(0), I32(0),
                 Str(""), I32(0), I32(0), I32(0)})},
        {"count beyond the data", Concat({NewClass("CCompositeTransaction"), U16(40000)})},
    };
    for (const auto& c : cases) {
        CObject* pLoaded = nullptr;
        EXPECT_THROW(LoadBytes(c.bytes, [&](CArchive& ar) { ar >> pLoaded; }), CArchiveException)
            << c.what;
        EXPECT_EQ(pLoaded, nullptr) << c.what;
    }
}

} // namespace
