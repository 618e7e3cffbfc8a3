// The shape edit tool on a host without a window, editing a geometry whose tracker grabs a
// handle at the origin: handle drags, marquees, node commands and keys each write the copy back
// once; clicks and cancelled drags write nothing.
#include "tests/tools/editor/edittesthost.h"
#include "tools/editor/edittoolmanager.h"
#include "tools/editor/shapeedittool.h"

#include "graphics/geocurve.h"
#include "graphics/geoshape.h"
#include "graphics/tracker.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/frameworkids.h"
#include "platform/window/winuser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct TrackerLog {
    std::vector<UINT> commands;
    RECT marquee = {0, 0, 0, 0};
    int nMarquees = 0;
    POINT lastDrag = {0, 0};
};

TrackerLog& trackerLog()
{
    static TrackerLog log;
    return log;
}

// A geometry whose handle sits at the origin; a drag of it moves the right edge by the drag.
class HandleGeometry : public WGeoShape {
public:
    HandleGeometry() : WGeoShape(WorldRect{-100, 100, 100, -100}) {}
    HandleGeometry(const HandleGeometry& other) : WGeoShape(other) {}
    WGeoShape* Clone() const override { return new HandleGeometry(*this); }
    void CreateTracker() override;
};

class HandleTracker : public WTracker {
public:
    explicit HandleTracker(WGeoShape* pGeometry) : WTracker(pGeometry) {}
    int MouseDown(ScaledDC* /*pDC*/, UINT /*nFlags*/, LONG x, LONG y) override
    {
        m_bMoved = 0;
        return std::abs(x) <= 2 && std::abs(y) <= 2;
    }
    int Drag(ScaledDC* /*pDC*/, LONG x0, LONG /*y0*/, LONG x1, LONG y1) override
    {
        WorldRect r{0, 0, 0, 0};
        m_pGeometry->GetBounds(&r);
        r.right = 100 + (x1 - x0);
        m_pGeometry->SetBounds(r);
        trackerLog().lastDrag = POINT{x1, y1};
        m_bMoved = 1;
        return 1;
    }
    int MouseUp(ScaledDC* /*pDC*/) override { return m_bMoved; }
    int SelectInRect(ScaledDC* /*pDC*/, LONG x1, LONG y1, LONG x2, LONG y2) override
    {
        trackerLog().marquee = RECT{x1, y1, x2, y2};
        ++trackerLog().nMarquees;
        return 1;
    }
    int DoCommand(UINT nID) override
    {
        trackerLog().commands.push_back(nID);
        return nID == ID_NODE_ADD || nID == ID_NODE_DELETE ? 0 : -1;
    }

private:
    int m_bMoved = 0;
};

void HandleGeometry::CreateTracker()
{
    SetTracker(new HandleTracker(this));
}

// A curve (which takes right-angle constraints) with the same handle at the origin.
class HandleCurve : public WGeoCurve {
public:
    HandleCurve() { SetBounds(WorldRect{-100, 100, 100, -100}); }
    HandleCurve(const HandleCurve& other) : WGeoCurve(other) {}
    WGeoShape* Clone() const override { return new HandleCurve(*this); }
    void CreateTracker() override { SetTracker(new HandleTracker(this)); }
};

// One selected object with a handle geometry; the geometries written back are kept.
class OneObjectSite : public WEditSelectionSite {
public:
    int GetCount() override { return 1; }
    void GetBounds(RECT* pRect) override { *pRect = RECT{-100, 100, 100, -100}; }
    int HitTestSelectionAtPoint(LONG x, LONG y, int /*nReserved*/) override
    {
        return std::abs(x) <= 100 && std::abs(y) <= 100;
    }
    void DeselectAll() override {}
    int SelectAtPoint(LONG, LONG, int, int, int) override { return 0; }
    int SelectInRect(RECT*, UINT) override { return 0; }
    int IsSingleSelectionOf(const CRuntimeClass*) override { return 0; }
    WGeoShape* CloneSelectedGeometry() override
    {
        return m_bCurve ? static_cast<WGeoShape*>(m_curve.Clone()) : m_geometry.Clone();
    }
    void SetSelectedGeometry(WGeoShape* pGeometry) override
    {
        WorldRect r{0, 0, 0, 0};
        pGeometry->GetBounds(&r);
        m_written.push_back(r);
        m_geometry.SetBounds(r);
    }
    void GetCenter(POINT* pCenter) override { *pCenter = POINT{0, 0}; }
    void SetCenter(LONG, LONG) override {}

    HandleGeometry m_geometry;
    HandleCurve m_curve;
    bool m_bCurve = false;
    std::vector<WorldRect> m_written;
};

class SiteHost : public TestEditHost {
public:
    SiteHost(WEditDocSite* pDocSite, WEditSelectionSite* pSite)
    {
        m_pDocSite = pDocSite;
        m_pSelectionSite = pSite;
    }
};

class ShapeEditToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trackerLog() = TrackerLog{};
        m_pTool = new WShapeEditTool;
        m_manager.Register(&m_host, 13, m_pTool);
    }
    void drag(std::initializer_list<POINT> points, bool bRelease = true, UINT nFlags = 0)
    {
        POINT down = *points.begin();
        m_manager.OnButtonDown(&m_host, nFlags, &down);
        POINT last = down;
        for (POINT p : points) {
            last = p;
            m_manager.OnMouseMove(&m_host, nFlags, &p);
        }
        if (bRelease)
            m_manager.OnButtonUp(&m_host, nFlags, &last);
    }

    OneObjectSite m_site;
    WEditDocSite m_docSite;
    SiteHost m_host{&m_docSite, &m_site};
    WEditToolManager m_manager;
    WShapeEditTool* m_pTool = nullptr;
};

TEST_F(ShapeEditToolTest, AHandleDragWritesTheMovedGeometryBackOnce)
{
    ASSERT_NE(m_pTool->GetGeometry(), nullptr);
    ASSERT_NE(m_pTool->GetGeometry()->GetTracker(), nullptr);
    drag({{0, 0}, {10, 0}, {30, 0}});
    ASSERT_EQ(m_site.m_written.size(), 1u);
    EXPECT_EQ(m_site.m_written[0].right, 130);
    EXPECT_EQ(m_manager.GetCurrentTool(), m_pTool);
}

// Ctrl holds a curve's handle drag to right angles about the press; a geometry that is not a
// curve follows the pointer.
TEST_F(ShapeEditToolTest, CtrlHoldsACurvesHandleDragToRightAngles)
{
    struct Case {
        const char* name;
        bool bCurve;
        UINT nFlags;
        POINT to;
        POINT expected;
    };
    const Case cases[] = {
        {"curve, Ctrl, 34 degrees turns to 0", true, MK_CONTROL, {30, 20}, {36, 0}},
        {"curve, Ctrl, 83 degrees turns to 90", true, MK_CONTROL, {5, 40}, {0, 40}},
        {"curve, Ctrl, 150 degrees turns to 180", true, MK_CONTROL, {-30, 17}, {-34, 0}},
        {"curve without Ctrl", true, 0, {30, 20}, {30, 20}},
        {"other geometry, Ctrl", false, MK_CONTROL, {30, 20}, {30, 20}},
    };
    for (const Case& c : cases) {
        m_site.m_bCurve = c.bCurve;
        m_site.m_written.clear();
        m_pTool->Activate(&m_host);
        drag({{0, 0}, {10, 0}, c.to}, true, c.nFlags);
        EXPECT_EQ(trackerLog().lastDrag.x, c.expected.x) << c.name;
        EXPECT_EQ(trackerLog().lastDrag.y, c.expected.y) << c.name;
        EXPECT_EQ(m_site.m_written.size(), 1u) << c.name;
    }
}

TEST_F(ShapeEditToolTest, AClickOnAHandleWritesNothing)
{
    drag({{0, 0}, {2, 1}});
    EXPECT_TRUE(m_site.m_written.empty());
}

TEST_F(ShapeEditToolTest, APressAwayFromTheHandlesSelectsHandlesInTheDraggedRectangle)
{
    drag({{50, 50}, {60, 60}, {80, 70}});
    EXPECT_EQ(trackerLog().nMarquees, 1);
    EXPECT_EQ(trackerLog().marquee.left, 50);
    EXPECT_EQ(trackerLog().marquee.right, 80);
    EXPECT_TRUE(m_site.m_written.empty());
}

TEST_F(ShapeEditToolTest, EscapeDuringAHandleDragLeavesTheObjectAndRetakesTheCopy)
{
    drag({{0, 0}, {10, 0}, {40, 0}}, false);
    EXPECT_EQ(m_manager.OnKeyDown(&m_host, VK_ESCAPE, 1, 0), 1);
    EXPECT_TRUE(m_site.m_written.empty());
    WorldRect r{0, 0, 0, 0};
    m_pTool->GetGeometry()->GetBounds(&r);
    EXPECT_EQ(r.right, 100);
}

TEST_F(ShapeEditToolTest, NodeCommandsAndTheirKeysWriteBackWhileClipboardCommandsAreTaken)
{
    struct Case {
        const char* name;
        UINT nCommand; // 0: the key instead
        UINT nKey;
        UINT nExpected; // the node command run, 0 for none
        int nWritten;
    };
    const Case cases[] = {
        {"delete becomes the delete node command", ID_EDIT_CLEAR, 0, ID_NODE_DELETE, 1},
        {"keypad plus adds a node", 0, VK_ADD, ID_NODE_ADD, 1},
        {"keypad minus deletes a node", 0, VK_SUBTRACT, ID_NODE_DELETE, 1},
        {"a node command the geometry does not take", 53450, 0, 53450, 0},
        {"copy is swallowed", ID_EDIT_COPY, 0, 0, 0},
    };
    for (const Case& c : cases) {
        trackerLog().commands.clear();
        m_site.m_written.clear();
        const int nAnswer = c.nCommand ? m_manager.OnCommand(&m_host, c.nCommand)
                                       : m_manager.OnKeyUp(&m_host, c.nKey, 1, 0);
        EXPECT_EQ(nAnswer, 1) << c.name;
        if (c.nExpected) {
            ASSERT_EQ(trackerLog().commands.size(), 1u) << c.name;
            EXPECT_EQ(trackerLog().commands[0], c.nExpected) << c.name;
        } else {
            EXPECT_TRUE(trackerLog().commands.empty()) << c.name;
        }
        EXPECT_EQ(static_cast<int>(m_site.m_written.size()), c.nWritten) << c.name;
    }
    CCmdUI paste;
    paste.m_nID = ID_EDIT_PASTE;
    EXPECT_EQ(m_manager.OnUpdateCommand(&paste), 1);
    CCmdUI other;
    other.m_nID = 57600;
    EXPECT_EQ(m_manager.OnUpdateCommand(&other), 0);
}

} // namespace
