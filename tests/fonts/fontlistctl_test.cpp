// The font list controls on a parent window that answers the owner-draw messages with the font
// manager's operations, over a font list of fake faces.

#include "tests/fonts/fonts_fixture.h"

#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/gdi/gdi.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <string>
#include <vector>

namespace fonttest {
namespace {

constexpr int kComboId = 100;
constexpr int kListId = 101;
constexpr int kPlainComboId = 102; // not sorted: selection by item data

LRESULT CALLBACK ownerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measure->itemHeight = static_cast<UINT>(FMGetFontItemHeight(measure));
        return TRUE;
    }
    case WM_COMPAREITEM:
        return FMCompareFontItems(reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam));
    case WM_DRAWITEM:
        FMDrawFontItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

class FontListControlTest : public FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        platform::WndRegisterControlClasses();
        UiHelpersInit();
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = ownerProc;
            wc.lpszClassName = "FontListOwner";
            ASSERT_NE(RegisterClass(&wc), 0);
            registered = true;
        }
        owner = CreateWindowEx(0, "FontListOwner", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                               nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        const DWORD comboStyle = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED;
        CreateWindowEx(0, "COMBOBOX", "", comboStyle | CBS_SORT, 0, 0, 200, 200, owner,
                       reinterpret_cast<HMENU>(kComboId), nullptr, nullptr);
        CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_SORT, 200,
                       0, 200, 200, owner, reinterpret_cast<HMENU>(kListId), nullptr, nullptr);
        CreateWindowEx(0, "COMBOBOX", "", comboStyle, 0, 220, 200, 200, owner,
                       reinterpret_cast<HMENU>(kPlainComboId), nullptr, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(owner);
        UiHelpersTerm();
        FontTest::TearDown();
    }

    // The face names of the control's items in item order.
    std::vector<std::string> names(int id, int isCombo)
    {
        UINT countMsg = isCombo ? CB_GETCOUNT : LB_GETCOUNT;
        UINT dataMsg = isCombo ? CB_GETITEMDATA : LB_GETITEMDATA;
        std::vector<std::string> result;
        int count = static_cast<int>(SendDlgItemMessage(owner, id, countMsg, 0, 0));
        for (int i = 0; i < count; ++i)
            result.push_back(info(static_cast<FontNumber>(SendDlgItemMessage(owner, id, dataMsg, i, 0))).faceName);
        return result;
    }
    std::string selectedName(int id, int isCombo)
    {
        char name[32] = "unset";
        if (!FMGetListFontName(owner, id, isCombo, name))
            return "";
        return name;
    }
    FontNumber number(const char* face)
    {
        FMFontInfo record;
        int notFound = 1;
        FMFindFontByName(face, &record, &notFound);
        return notFound ? -1 : record.fontNumber;
    }

    HWND owner = nullptr;
};

const std::vector<FakeFace> kFaces = {
    {"Verdana"},
    {"Arial"},
    {"Symbol", kFMStyleNormal, true},
    {"Wingdings", kFMStyleNormal, true, true}, // symbol and text
    {"Marlett"},                                // a listed name
    {"Noto Color Emoji Extra"},                 // begins with a listed name
    {"Courier", kFMStyleNormal, false, false, false, kFMSourceTypeManager},
    {"Times"},
};

TEST_F(FontListControlTest, TextListHoldsTheTextFacesInNameOrder)
{
    ASSERT_EQ(start(kFaces), 1);
    // Listed names are left out without an add.
    EXPECT_EQ(FMFillFontList(owner, kComboId, TRUE, 0, 0), 5);
    EXPECT_EQ(names(kComboId, TRUE),
              (std::vector<std::string>{"Arial", "Courier", "Times", "Verdana", "Wingdings"}));
    EXPECT_EQ(FMFillFontList(owner, kListId, FALSE, 0, 0), 5);
    EXPECT_EQ(names(kListId, FALSE), names(kComboId, TRUE));
}

TEST_F(FontListControlTest, SymbolAndGdiOnlyLists)
{
    ASSERT_EQ(start(kFaces), 1);
    FMFillFontList(owner, kComboId, TRUE, 1, 0);
    EXPECT_EQ(names(kComboId, TRUE), (std::vector<std::string>{"Symbol", "Wingdings"}));
    FMFillFontList(owner, kListId, FALSE, 0, 1);
    EXPECT_EQ(names(kListId, FALSE),
              (std::vector<std::string>{"Arial", "Times", "Verdana", "Wingdings"}))
        << "the Type 1 face is left out";
}

TEST_F(FontListControlTest, SelectionByFontNumberAndItsName)
{
    ASSERT_EQ(start(kFaces), 1);
    for (int id : {kComboId, kPlainComboId}) {
        SCOPED_TRACE(id);
        FMFillFontList(owner, id, TRUE, 0, 0);
        EXPECT_EQ(FMGetListFont(owner, id, TRUE), -1);
        EXPECT_EQ(selectedName(id, TRUE), "");
        ASSERT_EQ(FMSelectListFont(owner, id, TRUE, number("Times")), 1);
        EXPECT_EQ(FMGetListFont(owner, id, TRUE), number("Times"));
        EXPECT_EQ(selectedName(id, TRUE), "Times");
        EXPECT_EQ(FMSelectListFont(owner, id, TRUE, number("Symbol")), 0) << "not in a text list";
        EXPECT_EQ(FMGetListFont(owner, id, TRUE), number("Times"));
    }
    EXPECT_EQ(FMGetFirstListFont(owner, kComboId, TRUE), number("Arial"));
    EXPECT_EQ(FMGetFirstListFont(owner, kPlainComboId, TRUE), number("Verdana")) << "list order";
}

TEST_F(FontListControlTest, RefillKeepsTheSelectionOrNone)
{
    ASSERT_EQ(start(kFaces), 1);
    FMFillFontList(owner, kListId, FALSE, 0, 0);
    FMFillFontList(owner, kListId, FALSE, 0, 0);
    EXPECT_EQ(FMGetListFont(owner, kListId, FALSE), -1) << "no selection stays none";
    FMSelectListFont(owner, kListId, FALSE, number("Wingdings"));
    FMFillFontList(owner, kListId, FALSE, 0, 0);
    EXPECT_EQ(selectedName(kListId, FALSE), "Wingdings");
    // The same face in the symbol list: still there, still selected.
    FMFillFontList(owner, kListId, FALSE, 1, 0);
    EXPECT_EQ(selectedName(kListId, FALSE), "Wingdings");
    FMSelectListFont(owner, kListId, FALSE, number("Symbol"));
    FMFillFontList(owner, kListId, FALSE, 0, 0);
    EXPECT_EQ(FMGetListFont(owner, kListId, FALSE), -1) << "gone from the text list";
}

TEST_F(FontListControlTest, TypeAheadFindsTheNextFaceWithTheLetterAndWraps)
{
    ASSERT_EQ(start({{"Tahoma"}, {"Arial"}, {"Times"}, {"Verdana"}, {"Trebuchet"}}), 1);
    FMFillFontList(owner, kComboId, TRUE, 0, 0);
    // Arial, Tahoma, Times, Trebuchet, Verdana.
    struct Step {
        char typed;
        int expected;
    };
    const Step steps[] = {{'t', 1}, {'t', 2}, {'T', 3}, {'t', 1}, {'A', 0}, {'v', 4}, {'x', -1}};
    for (const Step& step : steps) {
        int found = FMFindListPrefix(owner, kComboId, TRUE, step.typed);
        EXPECT_EQ(found, step.expected) << step.typed;
        if (found >= 0)
            SendDlgItemMessage(owner, kComboId, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    }
    // Outside a search an item id of -1 is an ordinary font number again.
    COMPAREITEMSTRUCT compare{ODT_COMBOBOX, kComboId, nullptr, static_cast<UINT>(-1),
                              static_cast<ULONG_PTR>(number("Times")), 0,
                              static_cast<ULONG_PTR>(number("Times")), 0};
    EXPECT_EQ(FMCompareFontItems(&compare), 0);
}

TEST_F(FontListControlTest, SubclassProcedureAnswersForTheCombo)
{
    ASSERT_EQ(start(kFaces), 1);
    HWND combo = GetDlgItem(owner, kComboId);
    FMFillFontList(owner, kComboId, TRUE, 0, 0);
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(combo, GWLP_WNDPROC));
    LRESULT plain = CallWindowProc(previous, combo, WM_GETDLGCODE, 0, 0);
    EXPECT_EQ(FMFontListProc(combo, WM_GETDLGCODE, 0, 0, kComboId, previous), plain | DLGC_WANTCHARS);
    EXPECT_EQ(FMFontListProc(combo, WM_CHARTOITEM, 'w', 0, kComboId, previous), 4);
    COMPAREITEMSTRUCT compare{ODT_COMBOBOX, kComboId, combo, 0,
                              static_cast<ULONG_PTR>(number("Arial")), 1,
                              static_cast<ULONG_PTR>(number("Times")), 0};
    EXPECT_LT(FMFontListProc(combo, WM_COMPAREITEM, kComboId, reinterpret_cast<LPARAM>(&compare),
                             kComboId, previous), 0);
    EXPECT_EQ(FMFontListProc(combo, CB_GETCOUNT, 0, 0, kComboId, previous), 5);
    DestroyWindow(combo);
    EXPECT_EQ(FMFontListProc(combo, CB_GETCOUNT, 0, 0, kComboId, previous), 0);
}

// Draws one item of a list box into a white bitmap and returns its pixels.
class FontItemDrawTest : public FontListControlTest {
protected:
    std::vector<COLORREF> draw(FontNumber font, UINT state)
    {
        HDC hdc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(hdc, kWidth, kHeight);
        HGDIOBJ old = SelectObject(hdc, bitmap);
        RECT all{0, 0, kWidth, kHeight};
        FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DRAWITEMSTRUCT item{ODT_LISTBOX, kListId, 0, ODA_DRAWENTIRE, state, nullptr, hdc,
                            RECT{0, 0, kWidth, kHeight}, static_cast<ULONG_PTR>(font)};
        FMDrawFontItem(&item);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(GetPixel(hdc, x, y));
        SelectObject(hdc, old);
        DeleteObject(bitmap);
        DeleteDC(hdc);
        return pixels;
    }
    // Pixels of columns [from, to).
    static std::vector<COLORREF> columns(const std::vector<COLORREF>& pixels, int from, int to)
    {
        std::vector<COLORREF> out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = from; x < to; ++x)
                out.push_back(pixels[static_cast<size_t>(y * kWidth + x)]);
        return out;
    }
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 16;
};

TEST_F(FontItemDrawTest, IconOfTheSourceAndPrefixOfAnUnverifiedFont)
{
    ASSERT_EQ(start({{"Alpha"}, {"Alpha1", kFMStyleNormal, false, false, false, kFMSourceTypeManager}}), 1);
    std::vector<COLORREF> gdi = draw(number("Alpha"), 0);
    std::vector<COLORREF> typeOne = draw(number("Alpha1"), 0);
    EXPECT_NE(columns(gdi, 0, 20), columns(typeOne, 0, 20)) << "each source has its icon";
    std::vector<COLORREF> blank(static_cast<size_t>(20 * kHeight), RGB(255, 255, 255));
    EXPECT_NE(columns(gdi, 0, 20), blank);
    EXPECT_NE(columns(gdi, 21, kWidth), std::vector<COLORREF>(static_cast<size_t>((kWidth - 21) * kHeight), RGB(255, 255, 255)))
        << "the name is drawn";

    ASSERT_EQ(FMMarkFontsUnverified(), 1);
    std::vector<COLORREF> unverified = draw(number("Alpha"), 0);
    EXPECT_EQ(columns(unverified, 0, 20), columns(gdi, 0, 20));
    EXPECT_NE(columns(unverified, 21, kWidth), columns(gdi, 21, kWidth)) << "the prefix text";

    EXPECT_EQ(draw(99, 0), std::vector<COLORREF>(static_cast<size_t>(kWidth * kHeight), RGB(255, 255, 255)))
        << "no font, nothing drawn";
}

TEST_F(FontItemDrawTest, ItemHeightIsEightDialogUnits)
{
    MEASUREITEMSTRUCT measure{};
    EXPECT_EQ(FMGetFontItemHeight(&measure), UiGetDialogUnitHeight());
    EXPECT_GT(UiGetDialogUnitHeight(), 0);
}

} // namespace
} // namespace fonttest
