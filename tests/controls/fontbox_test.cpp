// The font name and size boxes on a bar window, over a font list of fake faces; the main
// window records the commands the boxes send.

#include "controls/fontbox.h"

#include "platform/framework/app.h"
#include "platform/gdi/gdi.h"
#include "platform/window/controls.h"
#include "platform/window/window.h"
#include "tests/fonts/fonts_fixture.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

class CommandRecorder : public CWnd {
public:
    std::vector<UINT> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && lParam == 0)
            commands.push_back(LOWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

const std::vector<fonttest::FakeFace> kFaces = {
    {"Marlett"}, // a listed name, ahead of the others in the list
    {"Symbol", kFMStyleNormal, true},
    {"Verdana"},
    {"Tahoma"},
    {"Arial"},
    {"Times"},
    {"Courier", kFMStyleNormal, false, false, false, kFMSourceTypeManager},
};

class FontBoxTest : public fonttest::FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        platform::WndRegisterControlClasses();
        ASSERT_EQ(start(kFaces), 1);
        ASSERT_TRUE(m_main.CreateEx(0, CWnd::AfxRegisterWndClass(0), "Main", WS_OVERLAPPEDWINDOW, 0, 0,
                                    400, 300, nullptr, nullptr));
        ASSERT_TRUE(m_bar.CreateEx(0, CWnd::AfxRegisterWndClass(0), "Bar", WS_CHILD | WS_VISIBLE, 0, 0,
                                   400, 40, m_main.m_hWnd, nullptr));
        m_app.m_pMainWnd = &m_main;
    }
    void TearDown() override
    {
        m_boxes.clear();
        m_bar.DestroyWindow();
        m_main.DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        CWnd::DeleteTempMap();
        FontTest::TearDown();
    }

    WTextToolCombo& attach(WTextToolCombo* box, int x = 0)
    {
        m_boxes.emplace_back(box);
        EXPECT_TRUE(box->Attach(&m_bar, x, 0));
        return *box;
    }
    // Face names of the box's entries in order.
    std::vector<std::string> names(WTextToolCombo& box)
    {
        std::vector<std::string> result;
        for (int i = 0; i < box.GetCount(); ++i)
            result.push_back(info(static_cast<FontNumber>(box.GetItemData(i))).faceName);
        return result;
    }
    FontNumber font(const char* face) { return FindFontIndexByName(face); }
    std::string text(WTextToolCombo& box)
    {
        char buffer[64] = {};
        box.GetWindowText(buffer, sizeof buffer);
        return buffer;
    }
    // The notification the bar passes on to the box.
    void notify(WTextToolCombo& box, UINT code)
    {
        m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(box.GetDlgCtrlID(), code),
                          reinterpret_cast<LPARAM>(box.m_hWnd));
    }

    CWinApp m_app;
    CommandRecorder m_main;
    CWnd m_bar;
    std::vector<std::unique_ptr<WTextToolCombo>> m_boxes;
};

TEST_F(FontBoxTest, NameBoxListsTheTextFacesByTheirNumbers)
{
    WTextToolCombo& box = attach(CreateFontNameCombo());
    EXPECT_EQ(box.GetDlgCtrlID(), static_cast<int>(kFontNameComboId));
    EXPECT_EQ(names(box), (std::vector<std::string>{"Arial", "Courier", "Tahoma", "Times", "Verdana"}));
    // Each entry's data is its own font, also behind the listed name and the symbol face.
    for (int i = 0; i < box.GetCount(); ++i)
        EXPECT_EQ(static_cast<FontNumber>(box.GetItemData(i)), font(names(box)[static_cast<size_t>(i)].c_str()));
}

TEST_F(FontBoxTest, FillFontComboBySymbolFlagAndFilter)
{
    struct Case {
        int symbol;
        int filter;
        int added;
    };
    for (const Case& c : {Case{0, 0, 5}, Case{1, 0, 1}, Case{0, 1, 4}}) {
        HWND combo = CreateWindowEx(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                    0, 0, 100, 100, m_bar.m_hWnd, nullptr, nullptr, nullptr);
        EXPECT_EQ(FillFontCombo(combo, 5, c.symbol, c.filter), c.added) << c.symbol << c.filter;
        EXPECT_EQ(::SendMessage(combo, CB_GETCOUNT, 0, 0), c.added);
        DestroyWindow(combo);
    }
}

TEST_F(FontBoxTest, FindFontByNameIgnoresCaseAndSkipsSymbolFaces)
{
    FMFontInfo record{};
    FMGetFontInfo(FindFontIndexByName("tAHOMA"), &record);
    EXPECT_STREQ(record.faceName, "Tahoma");
    EXPECT_EQ(FindFontIndexByName("Symbol"), -1);
    EXPECT_EQ(FindFontIndexByName("Tahom"), -1);
    EXPECT_EQ(FindFontIndexByName(nullptr), -1);
}

TEST_F(FontBoxTest, ChoosingAFontInOneBoxShowsItInEvery)
{
    char name[32] = "unset";
    FontNumber selected = -1;
    EXPECT_FALSE(FontComboGetSelectedName(name)) << "no box";
    EXPECT_FALSE(FontComboGetSelectedFont(&selected));
    ASSERT_TRUE(FontComboSelectFont(font("Arial"))) << "without boxes only the current font";

    WTextToolCombo& first = attach(CreateFontNameCombo());
    WTextToolCombo& second = attach(CreateFontNameCombo(), 150);
    EXPECT_EQ(names(first)[static_cast<size_t>(first.GetCurSel())], "Arial") << "the current font";
    first.SetCurSel(3); // Times
    notify(first, CBN_SELENDOK);
    EXPECT_EQ(m_main.commands, std::vector<UINT>{kFontNameCommand});
    EXPECT_EQ(second.GetCurSel(), 3);
    ASSERT_TRUE(FontComboGetSelectedName(name));
    EXPECT_STREQ(name, "Times");
    ASSERT_TRUE(FontComboGetSelectedFont(&selected));
    EXPECT_EQ(selected, font("Times"));

    // A font missing from the second box: the current font stays.
    second.DeleteString(0); // Arial
    EXPECT_FALSE(FontComboSelectFont(font("Arial")));
    EXPECT_EQ(first.GetCurSel(), 0) << "the box visited first keeps it";
    EXPECT_EQ(second.GetCurSel(), 2);
    notify(first, CBN_SELENDCANCEL);
    EXPECT_EQ(first.GetCurSel(), 3) << "cancel goes back to the current font";
}

TEST_F(FontBoxTest, NameTypeAheadFindsTheNextFaceAndWraps)
{
    WTextToolCombo& box = attach(CreateFontNameCombo());
    // Arial, Courier, Tahoma, Times, Verdana.
    struct Step {
        char typed;
        int caret;
        LRESULT expected;
    };
    const Step steps[] = {{'t', 0, 2}, {'t', 2, 3}, {'T', 3, 2}, {'a', 0, -1}, {'a', 4, 0}, {'x', 1, -1}};
    for (const Step& step : steps)
        EXPECT_EQ(box.SendMessage(WM_CHARTOITEM, MAKEWPARAM(step.typed, step.caret), 0), step.expected)
            << step.typed << step.caret;
}

TEST_F(FontBoxTest, SizeParsing)
{
    struct Case {
        const char* text;
        int size;
    };
    const Case cases[] = {
        {"12", 12},        {"  14", 14},    {"10.5", 10},  {"7pt", 7},       {"+9", 9},
        {"0", 0},          {"-3", 0},       {"", 0},       {"abc", 0},       {".5", 0},
        {"2147483647", INT_MAX}, {"2147483648", 0}, {"99999999999999999999", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontSizeParse(c.text), c.size) << c.text;
    EXPECT_EQ(FontSizeParse(nullptr), 0);
    EXPECT_EQ(FontSizePresetIndex(8), 0);
    EXPECT_EQ(FontSizePresetIndex(72), 15);
    EXPECT_EQ(FontSizePresetIndex(13), -1);
}

TEST_F(FontBoxTest, TypedSizeBecomesCurrentInEveryBox)
{
    ASSERT_TRUE(FontSizeComboSelect(12));
    auto& first = static_cast<WFontSizeCombo&>(attach(CreateFontSizeCombo()));
    auto& second = static_cast<WFontSizeCombo&>(attach(CreateFontSizeCombo(), 60));
    EXPECT_EQ(first.GetCount(), 16);
    EXPECT_EQ(first.GetCurSel(), 4) << "12 is the fifth preset";

    first.SetCurSel(-1);
    first.SetWindowText("13");
    first.Apply();
    int size = 0;
    ASSERT_TRUE(FontSizeComboGetCurrent(&size));
    EXPECT_EQ(size, 13);
    EXPECT_EQ(second.GetCurSel(), -1) << "13 is no preset";
    second.Update();
    EXPECT_EQ(text(second), "13");
    EXPECT_EQ(m_main.commands, std::vector<UINT>{kFontSizeCommand});

    for (const char* rejected : {"0", "abc", "-4"}) {
        m_main.commands.clear();
        first.SetWindowText(rejected);
        first.Apply();
        EXPECT_EQ(text(first), "13") << rejected;
        EXPECT_TRUE(m_main.commands.empty());
    }

    // A preset chosen from the list.
    m_main.commands.clear();
    second.SetCurSel(FontSizePresetIndex(24));
    second.Apply();
    ASSERT_TRUE(FontSizeComboGetCurrent(&size));
    EXPECT_EQ(size, 24);
    EXPECT_EQ(first.GetCurSel(), FontSizePresetIndex(24));
    EXPECT_EQ(m_main.commands, std::vector<UINT>{kFontSizeCommand});
}

TEST_F(FontBoxTest, EscapeReturnsToTheRememberedEntry)
{
    auto& box = attach(CreateFontSizeCombo());
    box.SetCurSel(5);
    box.OnEnterKey();
    EXPECT_TRUE(box.IsChanged());
    box.SetCurSel(9);
    box.SendMessage(WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_EQ(box.GetCurSel(), 5);
}

TEST_F(FontBoxTest, EscapeInTheEditFieldReturnsToTheRememberedEntry)
{
    auto& box = attach(CreateFontSizeCombo());
    m_main.ShowWindow(SW_SHOW);
    // The edit field is taken over when it first asks the combo for its colours.
    HWND edit = ::GetWindow(box.m_hWnd, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    ::RedrawWindow(box.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    box.SetCurSel(2);
    ::SendMessage(edit, WM_KEYUP, VK_RETURN, 0);
    EXPECT_TRUE(box.IsChanged());
    box.SetCurSel(7);
    ::SendMessage(edit, WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_EQ(box.GetCurSel(), 2);
}

// The first request for the selection field after creation is left out; entries of the list
// are drawn from the first request on, so the open list shows every entry.
TEST_F(FontBoxTest, SizeEntriesAreSixteenPixelsAndDrawnFromTheFirstRequest)
{
    auto& box = attach(CreateFontSizeCombo());
    EXPECT_EQ(box.SendMessage(CB_GETITEMHEIGHT, 0, 0), 16);
    auto drawn = [&](int index, UINT state = 0) {
        HDC hdc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(hdc, 50, 16);
        HGDIOBJ old = SelectObject(hdc, bitmap);
        RECT all{0, 0, 50, 16};
        FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        DRAWITEMSTRUCT item{ODT_COMBOBOX, kFontSizeComboId, static_cast<UINT>(index), ODA_DRAWENTIRE, state,
                            box.m_hWnd, hdc, all, box.GetItemData(index)};
        m_bar.SendMessage(WM_DRAWITEM, kFontSizeComboId, reinterpret_cast<LPARAM>(&item));
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 50; ++x)
                pixels.push_back(GetPixel(hdc, x, y));
        SelectObject(hdc, old);
        DeleteObject(bitmap);
        DeleteDC(hdc);
        return pixels;
    };
    const std::vector<COLORREF> untouched(50 * 16, RGB(0, 0, 0));
    std::vector<COLORREF> eight = drawn(0);
    EXPECT_NE(eight, untouched) << "the list's first request after creation";
    EXPECT_EQ(drawn(0, ODS_COMBOBOXEDIT), untouched) << "the field's first request after creation";
    EXPECT_EQ(drawn(0, ODS_COMBOBOXEDIT), eight) << "the field's second request";
    EXPECT_NE(drawn(15), eight) << "72 is drawn as its own text";
}

TEST_F(FontBoxTest, SizeTypeAheadTakesDigitsOnly)
{
    WTextToolCombo& box = attach(CreateFontSizeCombo());
    // 8 9 10 11 12 14 16 18 20 22 24 26 28 36 48 72
    struct Step {
        char typed;
        int caret;
        LRESULT expected;
    };
    const Step steps[] = {{'1', 0, 2}, {'1', 2, 3}, {'1', 7, 2}, {'2', 15, 8}, {'9', 1, 1}, {'9', 0, 1}, {'x', 0, -1}, {'5', 0, -1}};
    for (const Step& step : steps)
        EXPECT_EQ(box.SendMessage(WM_CHARTOITEM, MAKEWPARAM(step.typed, step.caret), 0), step.expected)
            << step.typed << step.caret;
}

TEST(FontBoxWithoutBoxes, GettersAnswerFalseAndSelectsSetTheCurrentValue)
{
    int size = 0;
    EXPECT_FALSE(FontSizeComboGetCurrent(&size));
    EXPECT_TRUE(FontSizeComboSelect(31));
    EXPECT_TRUE(FontSizeComboSelect(31));
}

} // namespace
