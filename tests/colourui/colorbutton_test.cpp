#include "colourui/colourui.h"
#include "colourui/mrupicker.h"
#include "controls/dropdngrid.h"
#include "controls/griddropdn.h"
#include "controls/mrudropdn.h"
#include "imaging/imgtypes.h"
#include "tests/colourui/colourui_fixture.h"

#include <algorithm>
#include <string>

namespace colouruitest {
namespace {

constexpr int kItem = 700;
constexpr int kCell = 16;

bool sameColour(const ColorValue& a, const ColorValue& b)
{
    return a.model == b.model && a.paletteType == b.paletteType && a.entry == b.entry &&
           std::equal(a.comp, a.comp + 4, b.comp);
}

// What the colour dialog seam was called with, and what it answers.
struct DialogCall {
    int calls = 0;
    HWND owner = nullptr;
    std::string title;
    DWORD flags = 0;
    BOOL answer = FALSE;
    ColorValue result{};
};
DialogCall g_dialog;

BOOL fakeDialog(ColorContext*, HWND owner, LPCSTR title, ColorValue* colour, BYTE*, DWORD flags)
{
    ++g_dialog.calls;
    g_dialog.owner = owner;
    g_dialog.title = title ? title : "";
    g_dialog.flags = flags;
    if (g_dialog.answer)
        *colour = g_dialog.result;
    return g_dialog.answer;
}

class ColorButtonTest : public ColourUiTest {
protected:
    void SetUp() override
    {
        ColourUiTest::SetUp();
        g_dialog = DialogCall{};
        ClrSetColorDialogProc(nullptr);
        m_item = makeItem(kItem);
    }
    void TearDown() override
    {
        ClrFreeColorButton(m_parent.m_hWnd, kItem);
        ClrSetColorDialogProc(nullptr);
        ColourUiTest::TearDown();
    }

    WDropDnGrid* picker() const { return dynamic_cast<WDropDnGrid*>(CWnd::FromHandlePermanent(m_item)); }
    const ColorValue* block() const
    {
        return reinterpret_cast<const ColorValue*>(::GetWindowLongPtr(m_item, GWLP_USERDATA));
    }
    BOOL command(UINT code, ColorValue* colour, DWORD flags = 0)
    {
        return ClrColorButtonCommand(&m_context, m_parent.m_hWnd, MAKELONG(kItem, code), 0, "Fill colour", colour,
                                     nullptr, flags);
    }
    // A point of the button's one swatch (the current colour).
    static constexpr int kSwatchX = 40;
    static constexpr int kSwatchY = 12;

    HWND m_item = nullptr;
};

TEST_F(ColorButtonTest, SetupMakesAPickerOverThePaletteWithAZeroedBlock)
{
    ASSERT_EQ(ClrSetupColorButton(&m_context, m_parent.m_hWnd, kItem, nullptr, 0, FALSE), 1);
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->GetValueCount(), 4);
    EXPECT_EQ(picker()->GetSetup().style, 520u);
    EXPECT_EQ(picker()->GetSetup().cellSize, kCell);
    EXPECT_NE(MruCtrlGetSel(m_item), CLR_BUTTON_CUSTOM_CELL);
    ASSERT_NE(block(), nullptr);
    EXPECT_TRUE(sameColour(*block(), ColorValue{}));
}

TEST_F(ColorButtonTest, InitialColourSelectsTheCustomCell)
{
    const ColorValue initial = cmyk255(10, 20, 30, 40);
    ASSERT_EQ(ClrSetupColorButton(&m_context, m_parent.m_hWnd, kItem, &initial, 0, TRUE), 1);
    EXPECT_EQ(MruCtrlGetSel(m_item), CLR_BUTTON_CUSTOM_CELL);
    EXPECT_EQ(picker()->GetSetup().style, 1544u);
    ASSERT_NE(block(), nullptr);
    EXPECT_TRUE(sameColour(*block(), initial));
}

TEST_F(ColorButtonTest, MissingItemIsRefused)
{
    EXPECT_EQ(ClrSetupColorButton(&m_context, m_parent.m_hWnd, kItem + 1, nullptr, 0, FALSE), 0);
    EXPECT_EQ(MruCtrlGetSel(m_item), -1); // untouched item has no picker
    EXPECT_EQ(MruCtrlGetSel(nullptr), -1);
    EXPECT_FALSE(MruCtrlSetValue(m_item, 1));
    MruCtrlSetSel(m_item, 1);
    EXPECT_EQ(MruCtrlGetSel(m_item), -1); // still no picker
}

TEST_F(ColorButtonTest, SettingTheColourNeedsTheBlock)
{
    const ColorValue blue = rgb(0, 0, 255);
    EXPECT_FALSE(ClrSetColorButtonColor(m_parent.m_hWnd, kItem, &blue)); // not a button yet
    ASSERT_EQ(ClrSetupColorButton(&m_context, m_parent.m_hWnd, kItem, nullptr, 0, FALSE), 1);
    EXPECT_TRUE(ClrSetColorButtonColor(m_parent.m_hWnd, kItem, &blue));
    EXPECT_TRUE(sameColour(*block(), blue));
    ClrFreeColorButton(m_parent.m_hWnd, kItem);
    EXPECT_EQ(block(), nullptr);
    EXPECT_FALSE(ClrSetColorButtonColor(m_parent.m_hWnd, kItem, &blue));
    ClrFreeColorButton(m_parent.m_hWnd, kItem); // twice: nothing
}

// A click on the button opens the palette grid; a click on a cell reaches the dialog as a
// command, and passing it on sets the colour.
TEST_F(ColorButtonTest, ChoosingAnEntryGivesTheCallerAndTheButtonItsColour)
{
    ASSERT_EQ(ClrSetupColorButton(&m_context, m_parent.m_hWnd, kItem, nullptr, 0, FALSE), 1);
    Pump();
    Forget();
    Press(m_item, kSwatchX, kSwatchY);
    Release(m_item, kSwatchX, kSwatchY);
    WMruDropDn* popup = WDropDnGrid::GetOpenDropDown();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetGrid(), nullptr);
    Press(popup->GetGrid()->m_hWnd, 2 * kCell + kCell / 2, kCell / 2);
    Release(popup->GetGrid()->m_hWnd, 2 * kCell + kCell / 2, kCell / 2);
    Pump();
    EXPECT_EQ(WDropDnGrid::GetOpenDropDown(), nullptr);
    WPARAM chosen = 0;
    for (const GridMessage& m : m_parent.m_log)
        if (m.message == WM_COMMAND && LOWORD(m.wParam) == kItem && HIWORD(m.wParam) == CLR_BUTTON_CHOSEN)
            chosen = m.wParam;
    ASSERT_NE(chosen, 0u);
    ColorValue colour = rgb(1, 2, 3);
    EXPECT_TRUE(ClrColorButtonCommand(&m_context, m_parent.m_hWnd, static_cast<DWORD>(chosen), 0, nullptr, &colour,
                                      nullptr, 0));
    EXPECT_TRUE(sameColour(colour, rgb(0, 0, 255)));
    EXPECT_TRUE(sameColour(*block(), rgb(0, 0, 255)));
}

TEST_F(ColorButtonTest, ChosenWithoutAnEntryAnswersOneAndKeepsTheColour)
{
    const ColorValue initial = rgb(9, 9, 9);
    ASSERT_EQ(ClrSetupColorButton(&m_context, m_parent.m_hWnd, kItem, &initial, 0, FALSE), 1);
    ColorValue colour = rgb(1, 2, 3);
    EXPECT_TRUE(command(CLR_BUTTON_DOUBLECLICK, &colour)); // the custom cell is selected
    EXPECT_TRUE(sameColour(colour, rgb(1, 2, 3)));
    MruCtrlSetValue(m_item, 9); // past the palette's end
    EXPECT_TRUE(command(CLR_BUTTON_CHOSEN, &colour));
    EXPECT_TRUE(sameColour(colour, rgb(1, 2, 3)));
    EXPECT_TRUE(sameColour(*block(), initial));
}

struct CustomCase {
    const char* name;
    bool dialogInstalled;
    int selection;
    BOOL dialogAnswer;
    BOOL expected;
    int expectedCalls;
    bool colourChanges;
};

TEST_F(ColorButtonTest, CustomCellRunsTheColourDialog)
{
    const CustomCase cases[] = {
        {"no dialog yet", false, CLR_BUTTON_CUSTOM_CELL, TRUE, FALSE, 0, false},
        {"dialog OK", true, CLR_BUTTON_CUSTOM_CELL, TRUE, TRUE, 1, true},
        {"dialog cancelled", true, CLR_BUTTON_CUSTOM_CELL, FALSE, FALSE, 1, false},
        {"an entry is selected", true, 1, TRUE, FALSE, 0, false},
    };
    const ColorValue initial = rgb(10, 10, 10);
    const ColorValue edited = cmyk255(1, 2, 3, 4);
    for (const CustomCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ClrSetupColorButton(&m_context, m_parent.m_hWnd, kItem, &initial, 0, FALSE), 1);
        MruCtrlSetValue(m_item, c.selection);
        ClrSetColorDialogProc(c.dialogInstalled ? &fakeDialog : nullptr);
        g_dialog = DialogCall{};
        g_dialog.answer = c.dialogAnswer;
        g_dialog.result = edited;
        ColorValue colour = initial;
        EXPECT_EQ(command(CLR_BUTTON_CUSTOM, &colour, 0x80000005u), c.expected);
        EXPECT_EQ(g_dialog.calls, c.expectedCalls);
        EXPECT_TRUE(sameColour(colour, c.colourChanges ? edited : initial));
        EXPECT_TRUE(sameColour(*block(), c.colourChanges ? edited : initial));
        if (g_dialog.calls == 1) {
            EXPECT_EQ(g_dialog.owner, m_parent.m_hWnd);
            EXPECT_EQ(g_dialog.title, "Fill colour");
            EXPECT_EQ(g_dialog.flags, 5u); // the top bit is the caller's own
        }
    }
}

TEST_F(ColorButtonTest, OpeningTellsThePickerTheCurrentCount)
{
    ASSERT_EQ(ClrSetupColorButton(&m_context, m_parent.m_hWnd, kItem, nullptr, 0, FALSE), 1);
    setPalette({rgb(1, 1, 1), rgb(2, 2, 2), rgb(3, 3, 3), rgb(4, 4, 4), rgb(5, 5, 5), rgb(6, 6, 6)});
    ColorValue colour = rgb(1, 2, 3);
    EXPECT_FALSE(command(CLR_BUTTON_OPENING, &colour));
    EXPECT_EQ(picker()->GetValueCount(), 6);
    EXPECT_TRUE(sameColour(colour, rgb(1, 2, 3)));
}

TEST_F(ColorButtonTest, OtherNotificationsAreNotTheButtons)
{
    ASSERT_EQ(ClrSetupColorButton(&m_context, m_parent.m_hWnd, kItem, nullptr, 0, FALSE), 1);
    MruCtrlSetValue(m_item, 0);
    ClrSetColorDialogProc(&fakeDialog);
    for (UINT code : {0u, 2u, 4u, 10u, 12u}) {
        ColorValue colour = rgb(1, 2, 3);
        EXPECT_FALSE(command(code, &colour)) << code;
        EXPECT_TRUE(sameColour(colour, rgb(1, 2, 3))) << code;
    }
    EXPECT_EQ(g_dialog.calls, 0);
}

// ---------------------------------------------------------------------------------------------
// Drawing

TEST_F(ColourUiTest, NoColourIsACrossedFaceCell)
{
    makeCanvas(24, 24, RGB(255, 255, 255));
    const RECT cell{2, 2, 22, 22};
    ClrDrawPaletteCell(m_canvas, &cell, -1, &m_context);
    EXPECT_EQ(canvasPixel(10, 10), RGB(0, 0, 0));         // on the diagonal
    EXPECT_EQ(canvasPixel(12, 11), RGB(0, 0, 0));         // on the other diagonal
    EXPECT_EQ(canvasPixel(11, 4), ::GetSysColor(COLOR_BTNFACE)); // between them
    EXPECT_EQ(canvasPixel(1, 1), RGB(255, 255, 255));     // outside
    EXPECT_EQ(canvasPixel(22, 22), RGB(255, 255, 255));
}

TEST_F(ColourUiTest, PaletteCellShowsTheEntryInTheRectangle)
{
    const int indexes[] = {0, 1, 2, 3};
    for (int index : indexes) {
        SCOPED_TRACE(index);
        makeCanvas(24, 24, RGB(255, 255, 255));
        const RECT cell{3, 4, 19, 20};
        ClrDrawPaletteCell(m_canvas, &cell, index, &m_context);
        ColorValue entry{};
        ASSERT_TRUE(PalGetEntry(&m_context, PalTypeUser, index, &entry, nullptr, 0));
        const COLORREF expected = ClrToColorRef(&m_context, &entry, FALSE);
        for (POINT p : {POINT{3, 4}, POINT{18, 19}, POINT{10, 12}})
            EXPECT_EQ(canvasPixel(p.x, p.y), expected) << p.x << "," << p.y;
        for (POINT p : {POINT{2, 4}, POINT{19, 19}, POINT{10, 20}, POINT{10, 3}})
            EXPECT_EQ(canvasPixel(p.x, p.y), RGB(255, 255, 255)) << p.x << "," << p.y;
        dropCanvas();
    }
}

TEST_F(ColourUiTest, IndexPastThePaletteDrawsNothing)
{
    makeCanvas(24, 24, RGB(255, 255, 255));
    const RECT cell{2, 2, 22, 22};
    ClrDrawPaletteCell(m_canvas, &cell, 4, &m_context);
    EXPECT_EQ(canvasPixel(10, 10), RGB(255, 255, 255));
}

TEST_F(ColourUiTest, CustomCellDrawsItsColourAndNothingForModelZero)
{
    makeCanvas(24, 24, RGB(255, 255, 255));
    const RECT cell{2, 2, 22, 22};
    const ColorValue none{};
    EXPECT_TRUE(ClrDrawCustomCell(m_canvas, &cell, &none, 0, &m_context));
    EXPECT_EQ(canvasPixel(10, 10), RGB(255, 255, 255));
    const ColorValue green = rgb(0, 255, 0);
    EXPECT_TRUE(ClrDrawCustomCell(m_canvas, &cell, &green, 0, &m_context));
    EXPECT_EQ(canvasPixel(10, 10), ClrToColorRef(&m_context, &green, FALSE));
}

TEST_F(ColorButtonTest, DrawCallBackTakesMinusThreeFromTheButton)
{
    ASSERT_EQ(ClrSetupColorButton(&m_context, m_parent.m_hWnd, kItem, nullptr, 0, FALSE), 1);
    makeCanvas(24, 24, RGB(255, 255, 255));
    const RECT cell{2, 2, 22, 22};
    ClrColorButtonDraw(m_item, m_canvas, CLR_BUTTON_CUSTOM_CELL, &cell, &m_context);
    EXPECT_EQ(canvasPixel(10, 10), RGB(255, 255, 255)); // the block holds no colour yet
    const ColorValue custom = rgb(200, 100, 50);
    ASSERT_TRUE(ClrSetColorButtonColor(m_parent.m_hWnd, kItem, &custom));
    ClrColorButtonDraw(m_item, m_canvas, CLR_BUTTON_CUSTOM_CELL, &cell, &m_context);
    EXPECT_EQ(canvasPixel(10, 10), ClrToColorRef(&m_context, &custom, FALSE));
    ClrColorButtonDraw(m_item, m_canvas, 2, &cell, &m_context);
    EXPECT_EQ(canvasPixel(10, 10), RGB(0, 0, 255));
    ClrColorButtonDraw(m_item, m_canvas, -2, &cell, &m_context);
    EXPECT_EQ(canvasPixel(8, 4), ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(ColourUiTest, SameSizedCellsReuseTheCellImages)
{
    makeCanvas(64, 24, RGB(255, 255, 255));
    const RECT first{0, 0, 16, 16};
    const RECT second{16, 0, 32, 16};
    const RECT larger{32, 0, 52, 20};
    ClrDrawPaletteCell(m_canvas, &first, 0, &m_context);
    ClrUiContext* ui = ClrUiGetContext(&m_context);
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->imageB, nullptr);
    ASSERT_NE(ui->imageC, nullptr);
    // Marks that a new image would not carry (an address could be reused).
    ui->imageB->xResolution = 1234;
    ui->imageC->xResolution = 5678;
    ClrDrawPaletteCell(m_canvas, &second, 3, &m_context);
    EXPECT_EQ(ui->imageB->xResolution, 1234);
    EXPECT_EQ(ui->imageC->xResolution, 5678);
    EXPECT_EQ(m_context.cachedRect.left, 16);
    ClrDrawPaletteCell(m_canvas, &larger, 1, &m_context);
    ASSERT_NE(ui->imageB, nullptr);
    EXPECT_EQ(ui->imageB->width, 20);
    EXPECT_EQ(ui->imageB->height, 20);
    EXPECT_EQ(ui->imageB->type, IMG_TYPE_RGB);
    EXPECT_EQ(ui->imageC->width, 20);
    EXPECT_EQ(ui->imageC->type, IMG_TYPE_QUAD);
    EXPECT_EQ(m_context.cachedRect.right, 52);
    const ColorValue green = rgb(0, 128, 0);
    EXPECT_EQ(canvasPixel(40, 10), ClrToColorRef(&m_context, &green, FALSE));
}

TEST_F(ColorButtonTest, ButtonShowsTheChosenEntryInItsSwatch)
{
    ASSERT_EQ(ClrSetupColorButton(&m_context, m_parent.m_hWnd, kItem, nullptr, 0, FALSE), 1);
    ::UpdateWindow(m_item);
    Pump();
    EXPECT_EQ(Pixel(m_item, kSwatchX, kSwatchY), RGB(255, 0, 0)); // entry 0 at first
    MruCtrlSetValue(m_item, 2);
    ::UpdateWindow(m_item);
    Pump();
    EXPECT_EQ(Pixel(m_item, kSwatchX, kSwatchY), RGB(0, 0, 255));
}

TEST_F(ColorButtonTest, InitialColourShowsAsTheNewestSwatch)
{
    const ColorValue initial = rgb(200, 100, 50);
    ASSERT_EQ(ClrSetupColorButton(&m_context, m_parent.m_hWnd, kItem, &initial, 0, FALSE), 1);
    ::UpdateWindow(m_item);
    Pump();
    const std::vector<int>& recent = picker()->GetRecentValues();
    ASSERT_FALSE(recent.empty());
    ASSERT_EQ(recent.back(), CLR_BUTTON_CUSTOM_CELL);
    EXPECT_EQ(recent.size(), 1u); // entry 0 dropped out
    EXPECT_EQ(Pixel(m_item, kSwatchX, kSwatchY), ClrToColorRef(&m_context, &initial, FALSE));
}

} // namespace
} // namespace colouruitest
