// The motion path tool of the animation view: picking nodes by click, Shift and Ctrl clicks
// and a rubber band, dragging them, deleting them and drawing a new path, each change one
// undo step restoring the stored bytes; Escape during a gesture leaves the document and the
// screen as they were.
#include "tests/tools/pagetooltest.h"

#include "document/anim/animactor.h"
#include "document/anim/animobject.h"
#include "document/frameselection.h"
#include "foundation/wtime.h"
#include "tools/patheditool.h"
#include "views/animview.h"
#include "views/showtool.h"

#include <cmath>
#include <string>

namespace viewtest {
namespace {

// The nodes the shape's actor starts with: offsets from its rectangle's top-left corner at
// 0, 0.5, 1 and 1.5 seconds.
const AnimPair kNodes[] = {{0, 0}, {300000, -100000}, {600000, -200000}, {900000, -300000}};

class PathEditTest : public PageToolTest {
protected:
    CRuntimeClass* ViewClass() override { return RUNTIME_CLASS(WAnimView); }
    void SetUp() override
    {
        m_nOldRate = WTimeSetFrameRate(10);
        PageToolTest::SetUp();
        if (HasFatalFailure())
            return;
        // The presentation's own rate: its view makes it the program's whenever it takes the
        // focus.
        m_pDoc->SetFrameRate(10);
        setLife(m_pShape);
    }
    void TearDown() override
    {
        PageToolTest::TearDown();
        WTimeSetFrameRate(m_nOldRate);
    }
    // Two seconds of life from the start.
    static void setLife(CFrame* pFrame)
    {
        const WTime zero, end(0, 0, 2);
        pFrame->SetStartTime(&zero);
        pFrame->SetEndTime(&end);
    }
    // With bScaleKeys every node also gets a scale key, as drawn paths have.
    static void animate(CFrame* pFrame, bool bScaleKeys = false)
    {
        auto* pActor = new WAnimActor(pFrame);
        pFrame->SetAnimObject(pActor, 1);
        pActor->Release();
        for (int i = 0; i < 4; ++i) {
            WTime time;
            time.SetFrames(5 * i);
            pActor->SetOffsetKey(kNodes[i], time);
            if (bScaleKeys)
                pActor->SetScaleKey(AnimPair{10000000, 10000000}, time);
        }
    }
    // Selects the frames and makes the tool current with its mode.
    CPathEditTool* startTool(std::initializer_list<CFrame*> frames, int nMode)
    {
        CFrameSelection* pSelection = m_pView->GetSelection();
        pSelection->DeselectAll(1);
        for (CFrame* pFrame : frames)
            pSelection->Select(pFrame, 1, 1, 1);
        auto* pTool = dynamic_cast<CPathEditTool*>(CreateTool(m_pView, ToolPathEdit, 1));
        if (pTool)
            pTool->SetMode(nMode);
        Pump();
        return pTool;
    }
    static POINT origin(CFrame* pFrame)
    {
        const WorldRect r = rectOf(pFrame);
        return POINT{r.left, r.top};
    }
    // The device place of a node of the frame's path.
    POINT node(CFrame* pFrame, int nIndex)
    {
        const AnimPair v = pFrame->GetAnimObject()->Orientation().GetKeyValue(
            nIndex, WOrientation::TrackOffset);
        const POINT o = origin(pFrame);
        return device(POINT{o.x + v.x, o.y + v.y});
    }
    static std::vector<LONG> picked(CFrame* pFrame)
    {
        std::vector<LONG> out;
        const WAnimObject* pAnimation = pFrame->GetAnimObject();
        for (LONG i = 0; i < pAnimation->Orientation().GetKeyCount(WOrientation::TrackOffset); ++i)
            if (pAnimation->IsKeySelected(i))
                out.push_back(i);
        return out;
    }
    void clickWith(int vk, POINT p)
    {
        key(vk, true);
        click(p);
        key(vk, false);
    }
    static LONG keyCount(CFrame* pFrame, int nTrack)
    {
        return pFrame->GetAnimObject()->Orientation().GetKeyCount(nTrack);
    }

    // Every key of the shape's path: times in frames and values, both tracks.
    std::vector<LONG> keys()
    {
        std::vector<LONG> out;
        const WOrientation& o = m_pShape->GetAnimObject()->Orientation();
        for (int nTrack : {WOrientation::TrackOffset, WOrientation::TrackScale}) {
            out.push_back(-1);
            for (LONG i = 0; i < o.GetKeyCount(nTrack); ++i) {
                const AnimPair v = o.GetKeyValue(i, nTrack);
                out.insert(out.end(), {o.GetKeyTime(i, nTrack)->GetTotalFrames(), v.x, v.y});
            }
        }
        return out;
    }
    // Undo and redo twice, the keys going back and forth.
    void expectKeysUndoRedo(const std::vector<LONG>& before, const char* name)
    {
        const std::vector<LONG> after = keys();
        EXPECT_NE(after, before) << name;
        for (int nRound = 0; nRound < 2; ++nRound) {
            command(ID_EDIT_UNDO);
            EXPECT_EQ(keys(), before) << name << " undo " << nRound;
            command(ID_EDIT_REDO);
            EXPECT_EQ(keys(), after) << name << " redo " << nRound;
        }
    }

    LONG m_nOldRate = 18;
};

TEST_F(PathEditTest, FactoryMakesTheToolAndASingleUnanimatedFrameStartsDrawing)
{
    // Activation alone decides the mode here: the creating command sets its own afterwards.
    m_pView->GetSelection()->Select(m_pShape, 0, 1, 1);
    auto* pTool = dynamic_cast<CPathEditTool*>(CreateTool(m_pView, ToolPathEdit, 1));
    ASSERT_NE(pTool, nullptr);
    EXPECT_EQ(GetCurrentToolType(m_pView), ToolPathEdit);
    EXPECT_EQ(pTool->GetMode(), CPathEditTool::DrawPath);
    animate(m_pShape);
    pTool = dynamic_cast<CPathEditTool*>(CreateTool(m_pView, ToolPathEdit, 1));
    ASSERT_NE(pTool, nullptr);
    EXPECT_EQ(pTool->GetMode(), CPathEditTool::PickNodes);
}

TEST_F(PathEditTest, StrokeBecomesAPathSpreadByLength)
{
    ASSERT_NE(startTool({m_pShape}, CPathEditTool::DrawPath), nullptr);
    const std::vector<BYTE> before = storedBytes();
    const POINT a = device(POINT{0, 0});
    const POINT b{a.x + 60, a.y}, c{a.x + 60, a.y + 60};
    drag({a, b, c}, false);
    MouseRelease(m_hView, c.x, c.y);
    Pump();
    ASSERT_NE(m_pShape->GetAnimObject(), nullptr);
    const WOrientation& o = m_pShape->GetAnimObject()->Orientation();
    ASSERT_EQ(o.GetKeyCount(WOrientation::TrackOffset), 3);
    const POINT from = origin(m_pShape);
    const POINT points[] = {a, b, c};
    // The middle node where the first leg's share of the length puts it.
    const POINT wa = world(a), wb = world(b), wc = world(c);
    const double first = std::hypot(double(wb.x - wa.x), double(wb.y - wa.y));
    const double second = std::hypot(double(wc.x - wb.x), double(wc.y - wb.y));
    const LONG frames[] = {0, LONG(20 * (first / (first + second))), 20};
    EXPECT_GE(frames[1], 9);
    EXPECT_LE(frames[1], 10);
    for (int i = 0; i < 3; ++i) {
        const POINT w = world(points[i]);
        EXPECT_EQ(o.GetKeyTime(i, WOrientation::TrackOffset)->GetTotalFrames(), frames[i]) << i;
        const AnimPair v = o.GetKeyValue(i, WOrientation::TrackOffset);
        EXPECT_EQ(v.x, w.x - from.x) << i;
        EXPECT_EQ(v.y, w.y - from.y) << i;
    }
    // Scale keys go with the path keys by default.
    EXPECT_EQ(o.GetKeyCount(WOrientation::TrackScale), 3);
    expectUndoRedo(before, "stroke");
    command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pShape->GetAnimObject(), nullptr);
}

// As from the View menu: Draw Motion Path draws a path for the frame; Edit Nodes then picks a
// node of that path and drags it, the other nodes staying where the stroke put them.
TEST_F(PathEditTest, EditNodesAfterAPathWasDrawnDragsItsNodes)
{
    m_pView->GetSelection()->Select(m_pShape, 0, 1, 1);
    command(ID_ANIM_PATH_DRAW);
    const POINT a = device(POINT{0, 0});
    const POINT b{a.x + 60, a.y}, c{a.x + 60, a.y + 60};
    drag({a, b, c}, false);
    MouseRelease(m_hView, c.x, c.y);
    Pump();
    ASSERT_NE(m_pShape->GetAnimObject(), nullptr);
    ASSERT_EQ(keyCount(m_pShape, WOrientation::TrackOffset), 3);
    command(ID_ANIM_PATH_EDIT);
    auto* pTool = dynamic_cast<CPathEditTool*>(m_pView->GetCurrentTool());
    ASSERT_NE(pTool, nullptr);
    EXPECT_EQ(pTool->GetMode(), CPathEditTool::PickNodes);
    std::vector<AnimPair> drawn;
    for (int i = 0; i < 3; ++i)
        drawn.push_back(m_pShape->GetAnimObject()->Orientation().GetKeyValue(i, WOrientation::TrackOffset));
    const POINT from = node(m_pShape, 1);
    click(from);
    EXPECT_EQ(picked(m_pShape), (std::vector<LONG>{1}));
    const POINT to{from.x + 20, from.y + 30};
    drag({from, POINT{from.x + 10, from.y + 10}, to}, false);
    MouseRelease(m_hView, to.x, to.y);
    Pump();
    ASSERT_EQ(keyCount(m_pShape, WOrientation::TrackOffset), 3);
    const POINT moved{world(to).x - world(from).x, world(to).y - world(from).y};
    const WOrientation& o = m_pShape->GetAnimObject()->Orientation();
    for (int i = 0; i < 3; ++i) {
        const AnimPair v = o.GetKeyValue(i, WOrientation::TrackOffset);
        EXPECT_EQ(v.x, drawn[size_t(i)].x + (i == 1 ? moved.x : 0)) << i;
        EXPECT_EQ(v.y, drawn[size_t(i)].y + (i == 1 ? moved.y : 0)) << i;
    }
}

TEST_F(PathEditTest, StrokeOfOnePointMakesNoPath)
{
    ASSERT_NE(startTool({m_pShape}, CPathEditTool::DrawPath), nullptr);
    const std::vector<BYTE> before = storedBytes();
    const POINT a = device(POINT{0, 0});
    drag({a, a}, false);
    MouseRelease(m_hView, a.x, a.y);
    Pump();
    EXPECT_EQ(m_pShape->GetAnimObject(), nullptr);
    EXPECT_EQ(storedBytes(), before);
    command(ID_EDIT_UNDO); // nothing of the stroke to undo: the frame keeps its bytes
    EXPECT_EQ(storedBytes(), before);
}

TEST_F(PathEditTest, ClicksPickNodes)
{
    animate(m_pShape);
    ASSERT_NE(startTool({m_pShape}, CPathEditTool::PickNodes), nullptr);
    click(node(m_pShape, 0));
    EXPECT_EQ(picked(m_pShape), (std::vector<LONG>{0}));
    // Shift-clicking the last selects the run between.
    clickWith(VK_SHIFT, node(m_pShape, 3));
    EXPECT_EQ(picked(m_pShape), (std::vector<LONG>{0, 1, 2, 3}));
    // Ctrl-clicking a selected node lets it go.
    clickWith(VK_CONTROL, node(m_pShape, 2));
    EXPECT_EQ(picked(m_pShape), (std::vector<LONG>{0, 1, 3}));
    // A click on nothing empties the selection.
    click(device(POINT{900000, -600000}));
    EXPECT_TRUE(picked(m_pShape).empty());
}

TEST_F(PathEditTest, ClickWithoutMovementChangesNothing)
{
    animate(m_pShape);
    ASSERT_NE(startTool({m_pShape}, CPathEditTool::PickNodes), nullptr);
    const std::vector<BYTE> before = storedBytes();
    click(node(m_pShape, 1));
    click(node(m_pShape, 1)); // on the selected node now
    EXPECT_EQ(picked(m_pShape), (std::vector<LONG>{1}));
    EXPECT_EQ(storedBytes(), before);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(storedBytes(), before);
}

TEST_F(PathEditTest, RubberBandPicksNodesOfEveryFrame)
{
    animate(m_pShape);
    // The title, below the shape and flush with it on the left.
    CFrame* pSecond = nullptr;
    for (int i = 0; i < m_pSlide->GetChildCount(); ++i) {
        CFrame* pChild = m_pSlide->GetChildAt(i);
        if (pChild != m_pShape && rectOf(pChild).left == kShapeRect.left)
            pSecond = pChild;
    }
    ASSERT_NE(pSecond, nullptr);
    setLife(pSecond);
    animate(pSecond);
    CPathEditTool* pTool = startTool({m_pShape, pSecond}, CPathEditTool::PickNodes);
    ASSERT_NE(pTool, nullptr);
    // A band around the first two nodes of both paths.
    const POINT o1 = origin(m_pShape), o2 = origin(pSecond);
    const LONG left = std::min(o1.x, o2.x) - 50000, top = std::max(o1.y, o2.y) + 50000;
    const LONG right = std::max(o1.x, o2.x) + kNodes[1].x + 50000;
    const LONG bottom = std::min(o1.y, o2.y) + kNodes[1].y - 50000;
    // Not beyond the third nodes.
    ASSERT_LT(right, std::min(o1.x, o2.x) + kNodes[2].x);
    drag({device(POINT{left, top}), device(POINT{(left + right) / 2, top}),
          device(POINT{right, bottom})});
    EXPECT_EQ(pTool->GetEditedFrames().size(), 2u);
    EXPECT_EQ(picked(m_pShape), (std::vector<LONG>{0, 1}));
    EXPECT_EQ(picked(pSecond), (std::vector<LONG>{0, 1}));
}

// The selected nodes move by the pointer's offset, each axis by its own share: a drag along
// one axis leaves the other where it was (no nudge of a unit stands in for no movement).
TEST_F(PathEditTest, DraggedNodesMoveInOneStep)
{
    const struct {
        LONG dx, dy;
    } rows[] = {{40, 20}, {40, 0}, {0, -30}};
    for (const auto& row : rows) {
        const std::string name = std::to_string(row.dx) + "," + std::to_string(row.dy);
        animate(m_pShape, true);
        ASSERT_NE(startTool({m_pShape}, CPathEditTool::PickNodes), nullptr);
        click(node(m_pShape, 1));
        clickWith(VK_SHIFT, node(m_pShape, 2));
        ASSERT_EQ(picked(m_pShape), (std::vector<LONG>{1, 2})) << name;
        const std::vector<LONG> before = keys();
        const POINT from = node(m_pShape, 2);
        const POINT to{from.x + row.dx, from.y + row.dy};
        drag({from, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, to}, false);
        SavePng("held");
        MouseRelease(m_hView, to.x, to.y);
        Pump();
        const POINT a = world(from), b = world(to);
        const AnimPair moved{b.x - a.x, b.y - a.y};
        const WOrientation& o = m_pShape->GetAnimObject()->Orientation();
        ASSERT_EQ(o.GetKeyCount(WOrientation::TrackOffset), 4) << name;
        for (int i = 0; i < 4; ++i) {
            const bool bMoved = i == 1 || i == 2;
            const AnimPair v = o.GetKeyValue(i, WOrientation::TrackOffset);
            EXPECT_EQ(v.x, kNodes[i].x + (bMoved ? moved.x : 0)) << name << " node " << i;
            EXPECT_EQ(v.y, kNodes[i].y + (bMoved ? moved.y : 0)) << name << " node " << i;
        }
        expectKeysUndoRedo(before, name.c_str());
    }
}

TEST_F(PathEditTest, DeleteRemovesSelectedNodesAndTheirScaleKeys)
{
    animate(m_pShape);
    // Node 2 also has a scale key at its time.
    WTime second;
    second.SetFrames(10);
    m_pShape->GetAnimObject()->SetScaleKey(AnimPair{5000000, 5000000}, second);
    const LONG nScales = keyCount(m_pShape, WOrientation::TrackScale);
    ASSERT_NE(startTool({m_pShape}, CPathEditTool::PickNodes), nullptr);
    click(node(m_pShape, 1));
    clickWith(VK_SHIFT, node(m_pShape, 3));
    ASSERT_EQ(picked(m_pShape), (std::vector<LONG>{1, 2, 3}));
    const std::vector<LONG> before = keys();
    key(VK_DELETE, true);
    key(VK_DELETE, false);
    EXPECT_EQ(keyCount(m_pShape, WOrientation::TrackOffset), 1);
    EXPECT_EQ(keyCount(m_pShape, WOrientation::TrackScale), nScales - 1);
    EXPECT_TRUE(picked(m_pShape).empty());
    // The frame is still there: the tool took the key.
    EXPECT_EQ(m_pShape->GetParent(), m_pSlide);
    expectKeysUndoRedo(before, "delete nodes");
}

struct EscapeCase {
    const char* name;
    int nMode;
    bool bPickFirst;
};

TEST_F(PathEditTest, EscapeLeavesDocumentAndScreen)
{
    const EscapeCase cases[] = {
        {"node drag", CPathEditTool::PickNodes, true},
        {"rubber band", CPathEditTool::PickNodes, false},
        {"stroke", CPathEditTool::DrawPath, false},
    };
    animate(m_pShape);
    for (const EscapeCase& c : cases) {
        ASSERT_NE(startTool({m_pShape}, c.nMode), nullptr) << c.name;
        if (c.bPickFirst)
            click(node(m_pShape, 1));
        m_pView->Invalidate();
        Pump();
        const std::vector<BYTE> before = storedBytes();
        const std::vector<COLORREF> screen = pixels();
        const POINT from = c.bPickFirst ? node(m_pShape, 1) : device(POINT{600000, -500000});
        drag({from, POINT{from.x + 30, from.y + 5}, POINT{from.x + 60, from.y + 30}}, false);
        if (c.nMode == CPathEditTool::DrawPath || c.bPickFirst) {
            EXPECT_NE(pixels(), screen) << c.name << ": the gesture shows";
        }
        key(VK_ESCAPE, true);
        key(VK_ESCAPE, false);
        MouseRelease(m_hView, from.x + 60, from.y + 30);
        Pump();
        EXPECT_EQ(storedBytes(), before) << c.name;
        EXPECT_EQ(pixels(), screen) << c.name;
    }
}

} // namespace
} // namespace viewtest
