// The scoped DC guards: each puts back exactly what it changed when its scope ends, including
// when the scope is left early, and a null DC or object is harmless.
#include "tests/support/canvas.h"

#include "platform/gdi/dcscope.h"

#include <stdexcept>

namespace {

TEST(DcScope, SelectPutsBackWhatWasSelectedForEachKind)
{
    Canvas canvas(4, 4);
    HGDIOBJ pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ brush = CreateSolidBrush(RGB(0, 255, 0));
    HGDIOBJ bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    struct Case {
        HGDIOBJ object;
        UINT kind;
    };
    const Case cases[] = {{pen, OBJ_PEN}, {brush, OBJ_BRUSH}, {GetStockObject(ANSI_VAR_FONT), OBJ_FONT}};
    for (const Case& c : cases) {
        HGDIOBJ before = GetCurrentObject(canvas.dc(), c.kind);
        {
            DcSelect select(canvas.dc(), c.object);
            EXPECT_EQ(select.previous(), before) << c.kind;
            EXPECT_EQ(GetCurrentObject(canvas.dc(), c.kind), c.object) << c.kind;
        }
        EXPECT_EQ(GetCurrentObject(canvas.dc(), c.kind), before) << c.kind;
    }
    // A bitmap goes into a DC of its own (the canvas holds its bitmap).
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ stockBitmap = GetCurrentObject(memory, OBJ_BITMAP);
    {
        DcSelect select(memory, bitmap);
        EXPECT_EQ(GetCurrentObject(memory, OBJ_BITMAP), bitmap);
    }
    EXPECT_EQ(GetCurrentObject(memory, OBJ_BITMAP), stockBitmap);
    DeleteDC(memory);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(DcScope, SelectOfNothingOrIntoNothingChangesNothing)
{
    Canvas canvas(4, 4);
    HGDIOBJ pen = GetCurrentObject(canvas.dc(), OBJ_PEN);
    {
        DcSelect none(canvas.dc(), nullptr);
        EXPECT_EQ(none.previous(), nullptr);
        DcSelect nowhere(nullptr, GetStockObject(WHITE_PEN));
        EXPECT_EQ(nowhere.previous(), nullptr);
    }
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), pen);
}

TEST(DcScope, NestedSelectsUnwindInOrder)
{
    Canvas canvas(4, 4);
    HGDIOBJ original = GetCurrentObject(canvas.dc(), OBJ_PEN);
    {
        DcSelect white(canvas.dc(), GetStockObject(WHITE_PEN));
        {
            DcSelect none(canvas.dc(), GetStockObject(NULL_PEN));
            EXPECT_EQ(none.previous(), GetStockObject(WHITE_PEN));
        }
        EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), GetStockObject(WHITE_PEN));
    }
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), original);
}

TEST(DcScope, Rop2PutsBackTheDrawingMode)
{
    Canvas canvas(4, 4);
    SetROP2(canvas.dc(), R2_MASKPEN);
    {
        DcRop2 rop(canvas.dc(), R2_XORPEN);
        EXPECT_EQ(GetROP2(canvas.dc()), R2_XORPEN);
    }
    EXPECT_EQ(GetROP2(canvas.dc()), R2_MASKPEN);
}

TEST(DcScope, SaveRestoresObjectsColoursAndClipAlsoWhenLeftByAnException)
{
    Canvas canvas(8, 8);
    HDC dc = canvas.dc();
    HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    COLORREF text = GetTextColor(dc);
    const int levelBefore = SaveDC(dc);
    RestoreDC(dc, levelBefore);
    try {
        DcSave save(dc);
        EXPECT_GT(save.level(), 0);
        SelectObject(dc, GetStockObject(WHITE_PEN));
        SetTextColor(dc, RGB(1, 2, 3));
        IntersectClipRect(dc, 0, 0, 2, 2);
        throw std::runtime_error("leave the scope early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(GetTextColor(dc), text);
    RECT clip{};
    GetClipBox(dc, &clip);
    EXPECT_EQ(clip.right, 8);
    EXPECT_EQ(clip.bottom, 8);
    // The level is back where it was: the next save gets the same number.
    const int levelAfter = SaveDC(dc);
    EXPECT_EQ(levelAfter, levelBefore);
    RestoreDC(dc, levelAfter);
}

TEST(DcScope, SaveOfNoDcRestoresNothing)
{
    DcSave save(nullptr);
    EXPECT_EQ(save.level(), 0);
}

TEST(DcScope, WindowDcIsReleasedWithTheScope)
{
    HDC held = nullptr;
    {
        DcWindow screen(nullptr);
        held = screen;
        ASSERT_NE(held, nullptr);
        EXPECT_NE(GetObjectType(held), 0u);
        EXPECT_EQ(screen.dc(), held);
    }
    // A common window DC is deleted on release, so its handle is stale now.
    EXPECT_EQ(GetObjectType(held), 0u);
}

} // namespace
