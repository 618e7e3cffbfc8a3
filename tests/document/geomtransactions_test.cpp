// Geometric and attribute transactions: move, scale, rotate, fit, rename and retime, on their
// own and inside steps of the transaction manager.
#include "document/geomtransactions.h"

#include "document/frameselection.h"
#include "document/transactionmanager.h"
#include "foundation/wtime.h"
#include "graphics/transactionlist.h"
#include "tests/document/doctestobjects.h"
#include "tests/document/transactiontest.h"

#include <gtest/gtest.h>

namespace {

std::vector<LONG> RectOf(CFrame* pFrame)
{
    WorldRect r;
    pFrame->GetRectAtTime(&r, nullptr);
    return {r.left, r.top, r.right, r.bottom};
}

// A page holding frames, and a selection of them.
class GeomTest : public ::testing::Test {
protected:
    void SetUp() override { m_pPage = new TestGroupFrame; }
    void TearDown() override
    {
        if (m_pSelection)
            m_pSelection->Release();
        m_pPage->Release();
        EXPECT_TRUE(g_liveFrames.empty());
    }

    CFrame* AddFrame(LONG left, LONG top, LONG right, LONG bottom)
    {
        CFrame* pFrame = new TestFrame;
        WorldRect rect = {left, top, right, bottom};
        pFrame->SetRectAtTime(&rect, nullptr);
        m_pPage->InsertChild(pFrame, nullptr, 1);
        pFrame->Release();
        if (!m_pSelection)
            m_pSelection = new CFrameSelection;
        m_pSelection->Select(pFrame, 1, 0, 1);
        return pFrame;
    }

    CGroupFrame* m_pPage = nullptr;
    CFrameSelection* m_pSelection = nullptr;
    // The transactions' names.
    ResourceLibraryScope m_resources;
};

CMatrix MatrixOf(void (*build)(WAffineMatrix&))
{
    CMatrix matrix;
    build(matrix.GetMatrix());
    return matrix;
}

TEST_F(GeomTest, MoveScaleAndRotateUndoAndRedoExactly)
{
    const struct {
        const char* what;
        LONG nType;
        void (*build)(WAffineMatrix&);
        std::vector<LONG> expected;
        const char* name; // what the kind names the transaction
    } cases[] = {
        {"move", CTransformTransaction::TypeMove, [](WAffineMatrix& m) { m.Translate(50, -20); },
         {150, 180, 350, 80}, "Move"},
        {"scale", CTransformTransaction::TypeSize,
         [](WAffineMatrix& m) { m.ScaleAbout(2.0f, 0.5f, 100, 100); }, {100, 150, 500, 100},
         "Size"},
        {"rotate", CTransformTransaction::TypeRotate,
         [](WAffineMatrix& m) { m.RotateAbout(900, 0, 0); }, {-200, 100, -100, 300}, "Rotate"},
    };
    for (const auto& c : cases) {
        CFrame* pFrame = AddFrame(100, 200, 300, 100);
        CMatrix matrix = MatrixOf(c.build);
        CTransformTransaction transform(m_pSelection, TestDocument(), &matrix, c.nType);
        EXPECT_TRUE(transform.IsRepeatable());
        EXPECT_EQ(std::string(transform.GetName()), c.name) << c.what;
        EXPECT_EQ(transform.Do(nullptr), 1) << c.what;
        EXPECT_EQ(RectOf(pFrame), c.expected) << c.what;
        EXPECT_EQ(transform.Undo(nullptr), 1) << c.what;
        EXPECT_EQ(RectOf(pFrame), (std::vector<LONG>{100, 200, 300, 100})) << c.what;
        transform.Do(nullptr);
        EXPECT_EQ(RectOf(pFrame), c.expected) << c.what;
        m_pSelection->DeselectAll(0);
        m_pPage->RemoveChild(pFrame);
    }
}

TEST_F(GeomTest, ASingularMatrixIsRefusedAndLeavesTheFrames)
{
    CFrame* pFrame = AddFrame(100, 200, 300, 100);
    CMatrix collapse;
    collapse.GetMatrix().ScaleAbout(0.0f, 0.0f, 0, 0);
    CTransformTransaction transform(m_pSelection, TestDocument(), &collapse, 1);
    EXPECT_EQ(transform.Do(nullptr), 0);
    EXPECT_EQ(transform.GetState(), CTransaction::StateNew);
    EXPECT_EQ(RectOf(pFrame), (std::vector<LONG>{100, 200, 300, 100}));
    EXPECT_EQ(transform.Undo(nullptr), 1);
    EXPECT_EQ(RectOf(pFrame), (std::vector<LONG>{100, 200, 300, 100}));
}

TEST_F(GeomTest, FittingStretchesTheSelectionOntoThePage)
{
    CFrame* pFrame = AddFrame(100, 600, 1100, 100);
    CFitToTransaction fit(m_pSelection, SIZE{254000, 190500}, TestDocument());
    EXPECT_EQ(fit.Do(nullptr), 1);
    const AffineMatrix& m = fit.GetMatrix().GetMatrix().GetElements();
    EXPECT_EQ(m.a, 254.0);
    EXPECT_EQ(m.d, 381.0);
    std::vector<LONG> rect = RectOf(pFrame);
    EXPECT_EQ(rect[0], -127000);
    EXPECT_EQ(rect[1], 95250);
    EXPECT_EQ(fit.Undo(nullptr), 1);
    EXPECT_EQ(RectOf(pFrame), (std::vector<LONG>{100, 600, 1100, 100}));
}

TEST_F(GeomTest, AZeroWidthSelectionKeepsItsHorizontalScale)
{
    AddFrame(100, 600, 100, 100);
    CFitToTransaction fit(m_pSelection, SIZE{254000, 190500}, TestDocument());
    fit.Do(nullptr);
    EXPECT_EQ(fit.GetMatrix().GetMatrix().GetElements().a, 1.0);
    fit.Undo(nullptr);
}

TEST_F(GeomTest, RenamingAndUndoingRestoresEachOwnName)
{
    CFrame* pA = AddFrame(0, 1, 1, 0);
    CFrame* pB = AddFrame(0, 1, 1, 0);
    pA->SetName("Alpha");
    pB->SetName("Beta");
    CNameTransaction unnamed(m_pSelection, "", TestDocument());
    EXPECT_EQ(unnamed.Do(nullptr), 0);
    EXPECT_EQ(pA->GetNameRef(), "Alpha");

    CNameTransaction rename(m_pSelection, "Gamma", TestDocument());
    EXPECT_EQ(rename.Do(nullptr), 1);
    EXPECT_EQ(pA->GetNameRef(), "Gamma");
    EXPECT_EQ(pB->GetNameRef(), "Gamma");
    EXPECT_EQ(rename.Undo(nullptr), 1);
    EXPECT_EQ(pA->GetNameRef(), "Alpha");
    EXPECT_EQ(pB->GetNameRef(), "Beta");
    // Nothing saved is left to undo twice.
    EXPECT_EQ(rename.Undo(nullptr), 0);
    rename.Do(nullptr);
    EXPECT_EQ(pB->GetNameRef(), "Gamma");
}

TEST_F(GeomTest, RetimingStartAndEndTimesUndoesAndRedoes)
{
    CFrame* pA = AddFrame(0, 1, 1, 0);
    CFrame* pB = AddFrame(0, 1, 1, 0);
    WTime bStart(0, 0, 2);
    pB->SetStartTime(&bStart);
    for (int bStart = 1; bStart >= 0; --bStart) {
        auto timeOf = [bStart](CFrame* pFrame) {
            return bStart ? pFrame->GetStartTime() : pFrame->GetEndTime();
        };
        WTime before[2] = {*timeOf(pA), *timeOf(pB)};
        CTimeTransaction retime(m_pSelection, WTime(0, 1, 0), bStart, TestDocument());
        EXPECT_EQ(retime.Do(nullptr), 1);
        EXPECT_EQ(timeOf(pA)->GetMinutes(), 1);
        EXPECT_EQ(timeOf(pB)->GetMinutes(), 1);
        EXPECT_EQ(retime.Undo(nullptr), 1);
        EXPECT_EQ(timeOf(pA)->GetSeconds(), before[0].GetSeconds());
        EXPECT_EQ(timeOf(pB)->GetSeconds(), before[1].GetSeconds());
        EXPECT_EQ(timeOf(pB)->GetMinutes(), 0);
        retime.Do(nullptr);
        EXPECT_EQ(timeOf(pB)->GetMinutes(), 1);
    }
    EXPECT_EQ(CTimeTransaction().Do(nullptr), 0);
}

// A command's work through the manager: the step's transform and rename, undone and redone
// with the attribute values the graphics history recorded meanwhile.
TEST_F(GeomTest, StepsOfTheManagerUndoAndRedoTransformsAndRenamesExactly)
{
    CTransactionManager manager(5);
    CFrame* pFrame = AddFrame(100, 200, 300, 100);
    m_pPage->SetTransactionList(manager.GetGraphicsList());
    ASSERT_EQ(pFrame->GetTransactionList(), manager.GetGraphicsList());

    manager.BeginStep(203);
    CMatrix move;
    move.GetMatrix().Translate(10, 10);
    auto* pMove = new CTransformTransaction(m_pSelection, TestDocument(), &move, 0);
    pMove->Do(nullptr);
    manager.Add(pMove);
    manager.BeginStep(224);
    auto* pRename = new CNameTransaction(m_pSelection, "Moved", TestDocument());
    pRename->Do(nullptr);
    manager.Add(pRename);

    manager.Undo(nullptr);
    EXPECT_EQ(pFrame->GetNameRef(), "");
    manager.Undo(nullptr);
    EXPECT_EQ(RectOf(pFrame), (std::vector<LONG>{100, 200, 300, 100}));
    EXPECT_TRUE(manager.IsClean());
    manager.Redo(nullptr);
    EXPECT_EQ(RectOf(pFrame), (std::vector<LONG>{110, 210, 310, 110}));
    manager.Redo(nullptr);
    EXPECT_EQ(pFrame->GetNameRef(), "Moved");
    manager.Undo(nullptr);
    manager.Undo(nullptr);
    EXPECT_EQ(RectOf(pFrame), (std::vector<LONG>{100, 200, 300, 100}));

    // A rename in the middle of the history is rolled back by the next undo.
    manager.Redo(nullptr);
    auto* pStray = new CNameTransaction(m_pSelection, "Stray", TestDocument());
    pStray->Do(nullptr);
    manager.Add(pStray);
    manager.Undo(nullptr);
    EXPECT_EQ(pFrame->GetNameRef(), "");
    EXPECT_EQ(RectOf(pFrame), (std::vector<LONG>{100, 200, 300, 100}));
    manager.Redo(nullptr);
    manager.Redo(nullptr);
    EXPECT_EQ(pFrame->GetNameRef(), "Moved");
    EXPECT_EQ(RectOf(pFrame), (std::vector<LONG>{110, 210, 310, 110}));
    m_pSelection->Release();
    m_pSelection = nullptr;
    m_pPage->Release();
    m_pPage = new TestGroupFrame;
    manager.ClearAll();
}

TEST(GeomStoredForm, TransformWritesItsBasePartThenTheMatrix)
{
    CMatrix move;
    move.GetMatrix().Translate(3, 4);
    CTransformTransaction transform(nullptr, TestDocument(), &move, 0);
    transform.SetName("M");
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &transform; });
    Bytes expected = Concat({NewClass("CTransformTransaction"), U16(0), Str("M"), I32(1), I32(0),
                             I32(0)});
    const double elements[6] = {1, 0, 3, 0, 1, 4};
    for (double d : elements) {
        const BYTE* p = reinterpret_cast<const BYTE*>(&d);
        expected.insert(expected.end(), p, p + 8);
    }
    EXPECT_EQ(bytes, expected);
    CObject* pLoaded = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { ar >> pLoaded; });
    auto* pCopy = dynamic_cast<CTransformTransaction*>(pLoaded);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetMatrix().GetMatrix().GetElements().ty, 4.0);
    delete pCopy;
}

} // namespace
