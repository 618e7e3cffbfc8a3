// The arrowhead editor: handle geometry, scale factors and move constraints, the transform
// commands, and the dialog's drags, OK and Cancel on a library of one arrowhead, also from the
// pen dialog's arrowhead menu.
#include "fills/arrowedit.h"

#include "fills/arrowlib.h"
#include "fills/pendialog.h"
#include "fills/outlinehandle.h"
#include "fills/penresources.h"
#include "fills/dashstyles.h"
#include "colour/colour.h"
#include "fillstest.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/framework/app.h"
#include "platform/system/littleendian.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/fills/filldialogtemplates.h"
#include "tests/foundation/foundation_test_util.h"
#include "customdialogtest.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Points compare by value here; in the global namespace so that the containers find it.
static bool operator==(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

namespace {

struct Shape {
    LONG lineEnd;
    std::vector<BYTE> types;
    std::vector<POINT> points;
};

MemHandle makeShape(const Shape& shape)
{
    return ArrowShapeCreate(shape.lineEnd, static_cast<WORD>(shape.points.size()), shape.types.data(),
                            shape.points.data());
}

Shape readShape(MemHandle block)
{
    Shape shape = {};
    BYTE* points = nullptr;
    BYTE* types = nullptr;
    if (!ArrowShapeArrays(block, &points, &types))
        return shape;
    const BYTE* data = static_cast<const BYTE*>(MemLock(block, 0));
    shape.lineEnd = static_cast<LONG>(platform::LeGet32(data + kArrowShapeLineEnd));
    WORD count = platform::LeGet16(data + kArrowShapeNodeCount);
    for (WORD i = 0; i < count; ++i) {
        shape.types.push_back(types[i]);
        shape.points.push_back(POINT{static_cast<LONG>(platform::LeGet32(points + 8 * i)),
                                     static_cast<LONG>(platform::LeGet32(points + 8 * i + 4))});
    }
    return shape;
}

std::vector<POINT> pointsOf(MemHandle block)
{
    return readShape(block).points;
}

// A closed triangle pointing right: tip at (300000, 0), the line stopping at -100000.
const Shape kTriangle = {100000, {0x08, 0x40, 0x48}, {{0, 100000}, {300000, 0}, {0, -100000}}};

TEST(ArrowEditGeometryTest, ScaleFactors)
{
    const WorldRect box = {0, 100000, 300000, -100000};
    struct Case {
        const char* what;
        int handle;
        POINT start;
        POINT current;
        double fx;
        double fy;
    };
    const Case cases[] = {
        {"a corner twice as wide and three times as high scales both by 2", 8, {300000, -100000},
         {600000, -500000}, 2, 2},
        {"a corner keeps the smaller factor when shrinking", 2, {300000, 100000}, {150000, 60000}, 0.5, 0.5},
        {"the top middle scales y only", 1, {150000, 100000}, {999999, 300000}, 1, 2},
        {"the right middle scales x only", 5, {300000, 0}, {450000, 777777}, 1.5, 1},
        {"a drag across the anchor shrinks instead of mirroring", 5, {300000, 0}, {-300000, 0}, 0.01, 1},
        {"growth stops at 100", 3, {0, 0}, {-300000000, 0}, 100, 1},
        {"a start on the anchor's line gives 1 on that axis", 3, {300000, 5}, {100000, 5}, 1, 1},
    };
    for (const Case& c : cases) {
        POINT anchor = ArrowHandleAnchor(box, c.handle);
        double fx = 0, fy = 0;
        ArrowScaleFactors(c.handle, anchor, c.start, c.current, &fx, &fy);
        EXPECT_DOUBLE_EQ(fx, c.fx) << c.what;
        EXPECT_DOUBLE_EQ(fy, c.fy) << c.what;
    }
}

TEST(ArrowEditGeometryTest, AnchorsAreTheOppositeSides)
{
    const WorldRect box = {-10, 40, 30, -20};
    const POINT expected[9] = {{30, -20}, {0, -20}, {-10, -20}, {30, 0}, {0, 0}, {-10, 0}, {30, 40}, {0, 40}, {-10, 40}};
    for (int handle = 0; handle < 9; ++handle)
        EXPECT_TRUE(ArrowHandleAnchor(box, handle) == expected[handle]) << "handle " << handle;
}

TEST(ArrowEditGeometryTest, HandlesLieOutsideTheBox)
{
    const WorldRect box = {0, 1000, 3000, -1000};
    const LONG unit = 10; // handles are 120 units wide, 50 units off the box
    struct Case {
        POINT point;
        int handle;
    };
    const Case cases[] = {
        {{-110, 1110}, 0}, {{1500, 1110}, 1}, {{3110, 1110}, 2}, {{-110, 0}, 3}, {{3110, 0}, 5},
        {{-110, -1110}, 6}, {{1500, -1110}, 7}, {{3110, -1110}, 8},
        // The gap between box and handles, the box itself and the far side of a handle miss.
        {{-20, 1020}, -1}, {{1500, 0}, -1}, {{-200, 1110}, -1}, {{3110, -1300}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArrowHitHandle(box, c.point, unit), c.handle) << c.point.x << ", " << c.point.y;
}

TEST(ArrowEditGeometryTest, MovesSnapAndStayWithinFourInches)
{
    const WorldRect box = {0, 100000, 300000, -100000};
    const LONG tolerance = 5000;
    struct Case {
        const char* what;
        POINT start;
        POINT current;
        POINT expected;
    };
    const Case cases[] = {
        {"near the band's top edge lands on it", {0, 100000}, {70000, 67000}, {70000, 63500}},
        {"near the band's bottom edge", {0, -100000}, {20000, -60000}, {20000, -63500}},
        {"near the axis lands on it, and x near 0 on 0", {300000, 0}, {4000, -4999}, {0, 0}},
        {"far from every line moves freely", {300000, 0}, {310000, 20000}, {310000, 20000}},
        {"the box stops at 4 inches to the right", {300000, 0}, {2000000, 20000}, {1016000, 20000}},
        {"and at 4 inches down", {0, -100000}, {0, -3000000}, {0, -1016000}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(ArrowConstrainMove(box, c.start, c.current, tolerance) == c.expected) << c.what;
}

class ArrowEditShapeTest : public FillsTest {};

TEST_F(ArrowEditShapeTest, TransformCommands)
{
    const Shape span = {0, {0x00, 0x40, 0x40}, {{-10, 5}, {31, -7}, {0, 20}}};
    struct Case {
        int command;
        std::vector<POINT> expected;
    };
    const Case cases[] = {
        {IDC_ARROWEDIT_MIRROR_X, {{10, 5}, {-31, -7}, {0, 20}}},
        {IDC_ARROWEDIT_MIRROR_Y, {{-10, -5}, {31, 7}, {0, -20}}},
        // (-10 + 31) / 2 = 10 and (-7 + 20) / 2 = 6, truncated.
        {IDC_ARROWEDIT_CENTRE_X, {{-20, 5}, {21, -7}, {-10, 20}}},
        {IDC_ARROWEDIT_CENTRE_Y, {{-10, -1}, {31, -13}, {0, 14}}},
    };
    for (const Case& c : cases) {
        MemHandle block = makeShape(span);
        ASSERT_NE(block, 0u);
        EXPECT_TRUE(ArrowTransform(block, c.command));
        EXPECT_EQ(pointsOf(block), c.expected) << c.command;
        MemFree(block);
    }
    EXPECT_FALSE(ArrowTransform(0, IDC_ARROWEDIT_MIRROR_X));
    MemHandle notAShape = MemAlloc(0, 0, 5);
    EXPECT_FALSE(ArrowTransform(notAShape, IDC_ARROWEDIT_MIRROR_X));
    MemFree(notAShape);
}

TEST_F(ArrowEditShapeTest, ScalingRoundsHalfAwayFromZero)
{
    MemHandle block = makeShape({0, {0x00, 0x40}, {{3, -3}, {5, 1}}});
    ASSERT_TRUE(ArrowScaleShape(block, POINT{0, 0}, 0.5, 2.5));
    EXPECT_EQ(pointsOf(block), (std::vector<POINT>{{2, -8}, {3, 3}}));
    MemFree(block);
}

// ---- The dialog ----

class ArrowEditDialogTest : public CustomFolderDialogTest {
protected:
    void SetUp() override
    {
        CustomFolderDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        // The library's file names; the test's hooks give the resource strings.
        hooks.strings[22553] = "ORVEXTSL.ARR";
        hooks.strings[22554] = "TEMP.ARR";
        writeLibrary(kTriangle);
        ASSERT_EQ(ArrowLibStart(), 1);
        ASSERT_EQ(ArrowLibCount(), 1);
    }
    void TearDown() override
    {
        ArrowLibStop();
        CustomFolderDialogTest::TearDown();
    }

    std::string libraryFile() { return host("app/custom/ORVEXTSL.ARR"); }

    void writeLibrary(const Shape& shape)
    {
        MemHandle block = makeShape(shape);
        DWORD size = MemSize(block);
        std::string bytes(6, '\0');
        platform::LePut16(reinterpret_cast<BYTE*>(bytes.data()), 1);
        platform::LePut32(reinterpret_cast<BYTE*>(bytes.data()) + 2, 6);
        bytes.append(static_cast<const char*>(MemLock(block, 0)), size);
        MemFree(block);
        testing_support::WriteHostFile(libraryFile(), bytes);
    }

    // The preview's mapping, as the dialog sets it up: world units to client pixels and back.
    struct View {
        POINT centre;
        double scale; // pixels per world unit
    };
    static View view(HWND dialog, LONG extent = kArrowEditExtent)
    {
        RECT area;
        UiGetDlgItemRect(dialog, IDC_ARROWEDIT_PREVIEW, &area);
        LONG side = std::min(area.right - area.left, area.bottom - area.top);
        return View{POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2},
                    static_cast<double>(side) / extent};
    }
    static POINT toClient(const View& v, POINT world)
    {
        return POINT{v.centre.x + static_cast<LONG>(std::lround(world.x * v.scale)),
                     v.centre.y - static_cast<LONG>(std::lround(world.y * v.scale))};
    }
    static void mouse(HWND dialog, UINT message, POINT client)
    {
        ::SendMessage(dialog, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(client.x, client.y));
    }
    static void drag(HWND dialog, POINT from, POINT to)
    {
        mouse(dialog, WM_LBUTTONDOWN, from);
        mouse(dialog, WM_MOUSEMOVE, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
        mouse(dialog, WM_MOUSEMOVE, to);
        mouse(dialog, WM_LBUTTONUP, to);
    }
};

TEST_F(ArrowEditDialogTest, TheLineEndStopsAtTheOriginAndOkReplacesTheEntry)
{
    MemHandle original = ArrowLibGet(0);
    bool previewHidden = false;
    m_owner.m_steps.push_back([&](HWND dialog) {
        previewHidden = !::IsWindowVisible(::GetDlgItem(dialog, IDC_ARROWEDIT_PREVIEW));
        View v = view(dialog);
        // The marker at (-100000, 0) dragged to the right of the origin stores 0.
        drag(dialog, toClient(v, POINT{-100000, 0}), toClient(v, POINT{400000, 0}));
        command(dialog, IDC_ARROWEDIT_MIRROR_Y);
        command(dialog, IDOK);
    });
    ASSERT_EQ(ArrowEditDialog(m_owner.m_hWnd, original), 1);
    EXPECT_TRUE(previewHidden);
    ASSERT_EQ(ArrowLibCount(), 1);
    Shape edited = readShape(ArrowLibGet(0));
    EXPECT_EQ(edited.lineEnd, 0);
    EXPECT_EQ(edited.points, (std::vector<POINT>{{0, -100000}, {300000, 0}, {0, 100000}}));
    EXPECT_EQ(edited.types, kTriangle.types);

    // The file holds the edit: a fresh load reads it back.
    ArrowLibStop();
    ASSERT_EQ(ArrowLibStart(), 1);
    EXPECT_EQ(readShape(ArrowLibGet(0)).points, edited.points);
}

TEST_F(ArrowEditDialogTest, TheMarkerDraggedFarLeftStopsAtFourInches)
{
    m_owner.m_steps.push_back([&](HWND dialog) {
        View v = view(dialog);
        drag(dialog, toClient(v, POINT{-100000, 0}), toClient(v, POINT{-1100000, 0}));
        command(dialog, IDOK);
    });
    ASSERT_EQ(ArrowEditDialog(m_owner.m_hWnd, ArrowLibGet(0)), 1);
    EXPECT_EQ(readShape(ArrowLibGet(0)).lineEnd, kArrowEditLimit);
}

TEST_F(ArrowEditDialogTest, AMovedPointSnapsToTheBandEdge)
{
    m_owner.m_steps.push_back([&](HWND dialog) {
        View v = view(dialog);
        // The top corner, a little more than the way down to the band's edge: within the
        // snapping distance of 63500, so every point moves by exactly -36500.
        POINT from = toClient(v, POINT{0, 100000});
        POINT to = toClient(v, POINT{0, 100000 - 36500 - static_cast<LONG>(2 / v.scale)});
        drag(dialog, from, to);
        command(dialog, IDOK);
    });
    ASSERT_EQ(ArrowEditDialog(m_owner.m_hWnd, ArrowLibGet(0)), 1);
    EXPECT_EQ(pointsOf(ArrowLibGet(0)), (std::vector<POINT>{{0, 63500}, {300000, -36500}, {0, -136500}}));
}

TEST_F(ArrowEditDialogTest, ACornerHandleScalesProportionally)
{
    LONG unit = 0; // world units in a pixel of the preview
    m_owner.m_steps.push_back([&](HWND dialog) {
        View v = view(dialog);
        // Handle 8, the bottom-right corner, anchored at the top-left corner (0, 100000): twice
        // as far in x and three times as far in y scales both axes by about 2.
        unit = static_cast<LONG>(1 / v.scale);
        POINT grab = {300000 + 11 * unit, -100000 - 11 * unit};
        POINT anchor = {0, 100000};
        POINT to = {anchor.x + 2 * (grab.x - anchor.x), anchor.y + 3 * (grab.y - anchor.y)};
        drag(dialog, toClient(v, grab), toClient(v, to));
        command(dialog, IDOK);
    });
    ASSERT_EQ(ArrowEditDialog(m_owner.m_hWnd, ArrowLibGet(0)), 1);
    std::vector<POINT> points = pointsOf(ArrowLibGet(0));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(points[0] == (POINT{0, 100000})) << "the anchor stays";
    // Within what a pixel of the drag makes of the scale.
    EXPECT_NEAR(points[1].x, 600000, unit);
    EXPECT_NEAR(points[1].y, -100000, unit / 3);
    EXPECT_NEAR(points[2].y, -300000, unit);
}

TEST_F(ArrowEditDialogTest, CancelLeavesTheLibraryAndItsFile)
{
    const std::string before = testing_support::ReadHostFile(libraryFile());
    MemHandle entry = ArrowLibGet(0);
    m_owner.m_steps.push_back([&](HWND dialog) {
        command(dialog, IDC_ARROWEDIT_MIRROR_X);
        command(dialog, IDC_ARROWEDIT_ZOOM);
        ExpectDrawnAsTemplate(dialog, "mirrored", kArrowEditorTemplate);
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(ArrowEditDialog(m_owner.m_hWnd, entry), 0);
    EXPECT_EQ(ArrowLibGet(0), entry);
    EXPECT_EQ(pointsOf(entry), kTriangle.points);
    EXPECT_EQ(testing_support::ReadHostFile(libraryFile()), before);
    EXPECT_EQ(ArrowEditDialog(m_owner.m_hWnd, 0), 0);
}

TEST_F(ArrowEditDialogTest, AShapeOutsideTheLibraryIsAppended)
{
    MemHandle own = makeShape(kTriangle);
    platform::WinTestAnswerDialog(IDD_ARROW_EDITOR, IDOK);
    EXPECT_EQ(ArrowEditDialog(m_owner.m_hWnd, own), 1);
    ASSERT_EQ(ArrowLibCount(), 2);
    EXPECT_EQ(pointsOf(ArrowLibGet(1)), kTriangle.points);
    EXPECT_EQ(pointsOf(own), kTriangle.points) << "the caller's block is its own";
    MemFree(own);
}

// The pen dialog's Edit of an arrowhead: the end takes the library's block of the edit, also
// when the record held its own copy of the shape.
TEST_F(ArrowEditDialogTest, ThePenDialogsEditCommandRunsTheEditor)
{
    ASSERT_EQ(PenDlgResourcesStart(), 1);
    FillAttrContext context = {};
    context.widthUnit = 1;
    OutlineRecord record;
    OutlineRecordInitDefault(&record, TRUE);
    MemHandle own = makeShape(kTriangle);
    record.endArrow = own;
    record.startArrow = ArrowLibGet(0);
    m_owner.m_steps.push_back([&](HWND dialog) {
        platform::WinTestAnswerDialog(IDD_ARROW_EDITOR, IDOK);
        command(dialog, ID_PEN_ARROW_EDIT + 1);
        command(dialog, IDOK);
    });
    ASSERT_EQ(PenDialogRun(m_owner.m_hWnd, &context, &record), 1);
    ASSERT_EQ(ArrowLibCount(), 2);
    EXPECT_EQ(record.endArrow, ArrowLibGet(1)) << "the appended edit";
    EXPECT_EQ(record.startArrow, ArrowLibGet(0));

    // The start's library entry is replaced, which frees the block both ends named: both follow.
    record.endArrow = record.startArrow;
    m_owner.m_steps.push_back([&](HWND dialog) {
        platform::WinTestAnswerDialog(IDD_ARROW_EDITOR, IDOK);
        command(dialog, ID_PEN_ARROW_EDIT);
        command(dialog, IDOK);
    });
    ASSERT_EQ(PenDialogRun(m_owner.m_hWnd, &context, &record), 1);
    EXPECT_EQ(record.startArrow, ArrowLibGet(0)) << "the replaced entry's new block";
    EXPECT_EQ(record.endArrow, record.startArrow) << "the other end named the same arrowhead";
    EXPECT_EQ(pointsOf(record.startArrow), kTriangle.points);
    MemFree(own);
    PenDlgResourcesStop();
}

// The arrowhead library and dash styles the program directory ships: every arrowhead is read
// whole, is a closed shape and ends its line where its tip lies (on the path's end); every dash
// style line is read.
class ShippedPenFilesTest : public CustomFolderDialogTest {};

TEST_F(ShippedPenFilesTest, TheArrowheadsAndDashStylesLoadWhole)
{
    hooks.strings[22553] = "ORVEXTSL.ARR";
    std::filesystem::copy_file(std::string(VISTELLE_BIN_DIR) + "/custom/ORVEXTSL.ARR", host("app/custom/ORVEXTSL.ARR"));
    ASSERT_EQ(ArrowLibStart(), 1) << "every record read";
    ASSERT_EQ(ArrowLibCount(), 6);
    for (int i = 0; i < ArrowLibCount(); ++i) {
        SCOPED_TRACE(i);
        const Shape shape = readShape(ArrowLibGet(i));
        ASSERT_GE(shape.points.size(), 3u);
        EXPECT_EQ(shape.types.front(), 0x08);
        EXPECT_EQ(shape.types.back(), 0x48);
        LONG tip = 0;
        for (const POINT& p : shape.points)
            tip = std::max(tip, p.x);
        EXPECT_EQ(shape.lineEnd, tip);
    }
    ArrowLibStop();
    const std::string dashes = host("app/custom/ORVEXTSL.DSH");
    std::filesystem::copy_file(std::string(VISTELLE_BIN_DIR) + "/custom/ORVEXTSL.DSH", dashes);
    EXPECT_EQ(DashTableLoad(platform::PathFromHost(dashes).c_str()), 9);
    DashTableFree();
}

// An outline made from a pen takes the dash style and arrowheads of 1-based numbers: 0 gives
// none, a number beyond the dash table or the library gives none there, and an arrowhead is an
// interned copy of the library's entry (so two such outlines are one attribute).
TEST_F(ArrowEditDialogTest, OutlinesFromAPenTakeDashAndArrowheadsByNumber)
{
    ASSERT_EQ(PenDlgResourcesStart(), 1);
    const std::string dashes = host("app/custom/DASHES.TXT");
    testing_support::WriteHostFile(dashes, "2 40 20\n4 60 20 10 20\n");
    ASSERT_EQ(DashTableLoad(platform::PathFromHost(dashes).c_str()), 2);
    const ColorValue blue = {5, 5, 0, {0, 0, 255, 0}};
    struct Case {
        const char* what;
        int dash, start, end;
        WORD kind;
        WORD dashCount;
        SHORT firstDash;
        bool startArrow, endArrow;
    };
    const Case cases[] = {
        {"plain", 0, 0, 0, OutlineKindSolid, 0, 0, false, false},
        {"second dash, start arrowhead", 2, 1, 0, OutlineKindDashed, 4, 60, true, false},
        {"first dash, end arrowhead", 1, 0, 1, OutlineKindDashed, 2, 40, false, true},
        {"numbers beyond the tables", 3, 2, 2, OutlineKindSolid, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<WOutlineHandle> pen(WOutlineHandle::WOutlineHandleFromPen(7000, &blue, c.dash, c.start, c.end));
        const OutlineRecord* record = pen->GetRecord();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->flags, c.kind);
        EXPECT_EQ(record->width, 7000);
        EXPECT_EQ(record->stretch, 100);
        EXPECT_TRUE(ClrEqual(&record->color, &blue));
        EXPECT_EQ(record->penMatrix.a, 1.0);
        EXPECT_EQ(record->penMatrix.d, 1.0);
        EXPECT_EQ(record->dashCount, c.dashCount);
        EXPECT_EQ(record->dashes[0], c.firstDash);
        for (MemHandle arrow : {record->startArrow, record->endArrow}) {
            const bool expected = arrow == record->startArrow ? c.startArrow : c.endArrow;
            if (!expected) {
                EXPECT_EQ(arrow, 0u);
                continue;
            }
            ASSERT_NE(arrow, 0u);
            EXPECT_NE(arrow, ArrowLibGet(0)) << "the outline holds its own block, not the library's";
            EXPECT_EQ(pointsOf(arrow), kTriangle.points);
        }
        std::unique_ptr<WOutlineHandle> again(WOutlineHandle::WOutlineHandleFromPen(7000, &blue, c.dash, c.start, c.end));
        EXPECT_TRUE(again->SameAs(*pen)) << "equal pens share one attribute";
    }
    PenDlgResourcesStop();
}

} // namespace
