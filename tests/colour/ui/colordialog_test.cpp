#include "colour/ui/colordialog.h"

#include "colour/ui/colourui.h"
#include "colour/ui/halftonedialog.h"
#include "controls/nbx.h"
#include "controls/numbox.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "tests/colour/ui/colourui_fixture.h"

#include <cstring>
#include <functional>
#include <vector>

namespace colouruitest {
namespace {

ColorValue colourOf(WORD model, BYTE b8, BYTE b9, BYTE b10, BYTE b11, WORD type = ClrPaletteUser)
{
    return ColorValue{model, type, 0, {b8, b9, b10, b11}};
}

bool same(const ColorValue& a, const ColorValue& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The values a view shows for a colour, through the dialog's conversion.
ClrComponents shown(int view, const ColorValue& colour, int blendModel = ClrModelRGB)
{
    ClrComponents values{{-1, -1, -1, -1}, -1};
    EXPECT_TRUE(ClrColorToComponents(nullptr, view, blendModel, &colour, &values)) << view;
    return values;
}

// The conversions read the colour settings the fixture seeds.
class ColourDialogViews : public ColourUiTest {
protected:
    void SetUp() override
    {
        ColourUiTest::SetUp();
        // A spot colour's ink library is missing from the test's data folder: a message says so.
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
    }
};

TEST_F(ColourDialogViews, PureRedIsShownInEveryModelAsTheConversionsGiveIt)
{
    // Pure red in each model the dialog shows, by the component formulas of the models.
    const ColorValue red = colourOf(ClrModelRGB, 0, 0, 255, 0);
    struct Case {
        int view;
        LONG a, b, c, d;
    } cases[] = {
        {ClrViewCmyk, 0, 100, 100, 0},
        {ClrViewCmyk255, 0, 255, 255, 0},
        {ClrViewCmy, 0, 255, 255, -1},
        {ClrViewRgb, 255, 0, 0, -1},
        {ClrViewHsb, 0, 100, 100, -1},
        {ClrViewHls, 0, 50, 100, -1},
        {ClrViewRgbPalette, 255, 0, 0, -1},
        {ClrViewRegistration, 100, 100, 100, 100},
    };
    for (const Case& c : cases) {
        const ClrComponents v = shown(c.view, red);
        EXPECT_EQ(v.value[0], c.a) << c.view;
        EXPECT_EQ(v.value[1], c.b) << c.view;
        EXPECT_EQ(v.value[2], c.c) << c.view;
        EXPECT_EQ(v.value[3], c.d) << c.view;
    }
}

TEST_F(ColourDialogViews, ConvertsBetweenEveryModelItShows)
{
    // Each source model into each model view agrees with the colour conversion itself, so the
    // dialog shows what the rest of the program computes.
    const ColorValue sources[] = {
        colourOf(ClrModelRGB, 40, 160, 220, 0),     colourOf(ClrModelCMYK, 10, 60, 30, 5),
        colourOf(ClrModelCMYK255, 30, 140, 90, 12), colourOf(ClrModelCMY, 200, 100, 20, 0),
        colourOf(ClrModelHSB, 90, 0, 200, 180),     colourOf(ClrModelHLS, 200, 0, 120, 90),
        colourOf(ClrModelGrey, 77, 0, 0, 0),        colourOf(ClrModelYIQ, 120, 110, 90, 0),
    };
    struct Target {
        int view;
        WORD model;
    } targets[] = {{ClrViewCmyk, ClrModelCMYK}, {ClrViewCmyk255, ClrModelCMYK255}, {ClrViewCmy, ClrModelCMY},
                   {ClrViewRgb, ClrModelRGB},   {ClrViewHsb, ClrModelHSB},         {ClrViewHls, ClrModelHLS},
                   {ClrViewGrey, ClrModelGrey}, {ClrViewYiq, ClrModelYIQ}};
    for (const ColorValue& source : sources) {
        for (const Target& t : targets) {
            ColorValue converted{};
            if (source.model == t.model) {
                converted = source;
            } else {
                ASSERT_TRUE(ClrConvertForOutput(nullptr, &converted, t.model, &source)) << source.model << "->" << t.model;
            }
            const ClrComponents v = shown(t.view, source);
            // Rebuilding from the values gives the converted colour back at the boxes' precision.
            ColorValue rebuilt{};
            ClrComponentsToColor(t.view, ClrModelRGB, &v, &rebuilt);
            EXPECT_EQ(rebuilt.model, t.model);
            EXPECT_EQ(rebuilt.paletteType, ClrPaletteUser);
            ClrComponents again{{-1, -1, -1, -1}, -1};
            ASSERT_TRUE(ClrColorToComponents(nullptr, t.view, ClrModelRGB, &rebuilt, &again));
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(again.value[i], v.value[i]) << source.model << "->" << t.model << " box " << i;
            switch (t.model) {
            case ClrModelRGB:
                EXPECT_EQ(v.value[0], converted.comp[2]);
                EXPECT_EQ(v.value[1], converted.comp[1]);
                EXPECT_EQ(v.value[2], converted.comp[0]);
                break;
            case ClrModelHSB:
            case ClrModelHLS:
                EXPECT_EQ(v.value[0], static_cast<SHORT>(converted.comp[0] | converted.comp[1] << 8));
                EXPECT_EQ(v.value[1], (converted.comp[2] * 100 + 127) / 255);
                EXPECT_EQ(v.value[2], (converted.comp[3] * 100 + 127) / 255);
                break;
            case ClrModelGrey:
                EXPECT_EQ(v.value[3], converted.comp[0]);
                break;
            default:
                for (int i = 0; i < (t.model == ClrModelCMY || t.model == ClrModelYIQ ? 3 : 4); ++i)
                    EXPECT_EQ(v.value[i], converted.comp[i]) << source.model << "->" << t.model << " box " << i;
                break;
            }
        }
    }
}

TEST_F(ColourDialogViews, TypedValuesKeepOnlyTheBoxesPrecision)
{
    struct Case {
        int view;
        int box;
        LONG typed;
        int byte;
        BYTE stored;
        LONG shownAgain;
    } cases[] = {
        // To the nearest unit both ways, so a value shown comes back unchanged (truncating, 50
        // would store 127 and show 49, and the colour would drift with every pass).
        {ClrViewHsb, 1, 50, 2, 128, 50},
        {ClrViewHsb, 2, 78, 3, 199, 78},
        {ClrViewLab, 1, 60, 1, 127, 60},  // a* 60 is byte 127
        {ClrViewLab, 1, -60, 1, 0x81, -60},
        {ClrViewLab, 0, 100, 0, 255, 100},
        {ClrViewCmyk, 3, 40, 3, 40, 40},  // only black changes
    };
    for (const Case& c : cases) {
        ClrComponents values{{0, 0, 0, 0}, 100};
        values.value[c.box] = c.typed;
        ColorValue colour{};
        ClrComponentsToColor(c.view, 0, &values, &colour);
        EXPECT_EQ(colour.comp[c.byte], c.stored) << c.view << " " << c.typed;
        for (int i = 0; i < 4; ++i) {
            if (i != c.byte) {
                EXPECT_EQ(colour.comp[i], 0) << c.view << " byte " << i;
            }
        }
        ClrComponents back{{0, 0, 0, 0}, 0};
        // The Lab view exists only with colour management; its bytes are read without conversion.
        ASSERT_TRUE(ClrColorToComponents(nullptr, c.view, 0, &colour, &back));
        EXPECT_EQ(back.value[c.box], c.shownAgain) << c.view << " " << c.typed;
    }
}

TEST_F(ColourDialogViews, MixersFollowTheBlendModel)
{
    const ColorValue hsb = colourOf(ClrModelHSB, 0x2C, 0x01, 200, 150);
    const ClrComponents raw = shown(ClrViewBlendGrid, hsb, ClrModelHSB);
    EXPECT_EQ(raw.value[0], 300);
    EXPECT_EQ(raw.value[1], 200); // the bytes, not percentages
    EXPECT_EQ(raw.value[2], 150);
    ClrComponents unknown{{1, 2, 3, 4}, 5};
    EXPECT_FALSE(ClrColorToComponents(nullptr, ClrViewPaintArea, 4, &hsb, &unknown));
    EXPECT_EQ(unknown.value[0], 1);
    ColorValue rebuilt = hsb;
    ClrComponentsToColor(ClrViewPaintArea, 4, &unknown, &rebuilt);
    EXPECT_TRUE(same(rebuilt, colourOf(ClrModelRGB, 0, 0, 0, 0)));
}

TEST_F(ColourDialogViews, SpotViewChangesOnlyTheTintAndPaletteViewsRebuildNothing)
{
    const ColorValue spot = colourOf(ClrModelSpot, 0x39, 0x01, 40, 0, ClrPaletteSpot);
    ClrComponents values = shown(ClrViewSpotInks, spot);
    EXPECT_EQ(values.tint, 40);
    values.tint = 70;
    values.value[0] = 99;
    ColorValue rebuilt = spot;
    ClrComponentsToColor(ClrViewSpotInks, 0, &values, &rebuilt);
    EXPECT_TRUE(same(rebuilt, colourOf(ClrModelSpot, 0x39, 0x01, 70, 0, ClrPaletteSpot)));
    EXPECT_EQ(shown(ClrViewSpotInks, colourOf(ClrModelRGB, 1, 2, 3, 0)).tint, 100);

    const ColorValue library = colourOf(ClrModelCMYK, 1, 2, 3, 4, 2);
    ColorValue kept = library;
    ClrComponentsToColor(ClrViewLibrary2, 0, &values, &kept);
    ClrComponentsToColor(ClrViewRegistration, 0, &values, &kept);
    EXPECT_TRUE(same(kept, library));
}

TEST_F(ColourDialogViews, InitialViewFollowsTheColour)
{
    struct Case {
        ColorValue colour;
        BOOL cmsAbsent;
        int view;
    } cases[] = {
        {colourOf(ClrModelNone, 0, 0, 0, 0), TRUE, ClrViewCmyk},
        {colourOf(ClrModelSpot, 1, 0, 100, 0, 3), TRUE, ClrViewSpotInks},
        {colourOf(ClrModelCMYK, 0, 0, 0, 0, 2), TRUE, ClrViewLibrary2},
        {colourOf(ClrModelCMYK255, 0, 0, 0, 0, 11), TRUE, ClrViewLibrary11},
        {colourOf(ClrModelCMY, 0, 0, 0, 0, 8), TRUE, ClrViewLibrary8},
        {colourOf(ClrModelCMYK255, 0, 0, 0, 0), TRUE, ClrViewCmyk255},
        {colourOf(ClrModelCMY, 0, 0, 0, 0), TRUE, ClrViewCmy},
        {colourOf(ClrModelRGB, 0, 0, 0, 0, 7), TRUE, ClrViewRgbPalette},
        {colourOf(ClrModelHLS, 0, 0, 0, 0), TRUE, ClrViewHls},
        {colourOf(ClrModelBW, 0, 0, 0, 0), TRUE, ClrViewGrey},
        {colourOf(ClrModelYIQ, 0, 0, 0, 0), TRUE, ClrViewYiq},
        {colourOf(ClrModelLab, 0, 0, 0, 0, 9), FALSE, ClrViewLibrary9},
        {colourOf(ClrModelLab, 0, 0, 0, 0), FALSE, ClrViewLab},
        {colourOf(ClrModelRegistration, 100, 100, 100, 100), TRUE, ClrViewRegistration},
        {colourOf(13, 0, 0, 0, 0), TRUE, ClrViewCmyk},
    };
    for (Case c : cases)
        EXPECT_EQ(ClrInitialView(&c.colour, c.cmsAbsent), c.view) << c.colour.model;

    // Without colour management a Lab colour opens as RGB with its bytes unchanged.
    ColorValue lab = colourOf(ClrModelLab, 200, 10, 250, 0, 9);
    EXPECT_EQ(ClrInitialView(&lab, TRUE), ClrViewRgb);
    EXPECT_TRUE(same(lab, colourOf(ClrModelRGB, 200, 10, 250, 0)));
}

TEST_F(ColourDialogViews, ListsLeaveOutColourManagedViewsWithoutIt)
{
    int views[32];
    ASSERT_EQ(ClrGroupViews(ClrGroupModels, TRUE, views, 32), 9);
    EXPECT_EQ(views[0], ClrViewCmy);
    for (int i = 0; i < 9; ++i)
        EXPECT_NE(views[i], ClrViewLab);
    EXPECT_EQ(ClrGroupViews(ClrGroupModels, FALSE, views, 32), 10);
    EXPECT_EQ(ClrGroupViews(ClrGroupPalettes, TRUE, views, 32), 6);
    EXPECT_EQ(ClrGroupViews(ClrGroupPalettes, FALSE, views, 32), 8);
    ASSERT_EQ(ClrGroupViews(ClrGroupMixers, TRUE, views, 32), 2);
    EXPECT_EQ(views[0], ClrViewBlendGrid);
}

class ColourDialogTest : public ColourUiTest {
protected:
    void SetUp() override
    {
        ColourUiTest::SetUp();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        ASSERT_TRUE(NbxRegisterClass());
        ASSERT_TRUE(ClrCtrlRegisterClass(ResGetResourceInstance()));
    }
    void TearDown() override
    {
        ClrCtrlUnregisterClass(ResGetResourceInstance());
        NbxUnregisterClass();
        ColourUiTest::TearDown();
    }
    BOOL run(ColorValue* colour, std::function<void(HWND)> step, BYTE* screen = nullptr)
    {
        m_parent.m_steps.push_back(std::move(step));
        return ClrColorDialog(&m_context, m_parent.m_hWnd, "Fill", colour, screen, 0);
    }
    static void press(HWND dialog, int id) { ::SendMessage(dialog, WM_COMMAND, id, 0); }
    static void type(HWND dialog, int box, double value)
    {
        NbxSetValue(dialog, box, value, 16);
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(box, NBXN_COMMIT),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dialog, box)));
    }
    static void chooseGroup(HWND dialog, int radio)
    {
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(radio, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, radio)));
    }
    static void chooseRow(HWND dialog, int row)
    {
        ::SendDlgItemMessage(dialog, IDC_CLRDLG_VIEWS, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_CLRDLG_VIEWS, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_CLRDLG_VIEWS)));
    }
};

TEST_F(ColourDialogTest, TypingInABoxChangesTheColourAndOkHandsItBack)
{
    ColorValue colour = rgb(10, 20, 30);
    double shownRed = -1;
    const BOOL result = run(&colour, [&](HWND dialog) {
        shownRed = NbxGetValue(dialog, IDC_CLRDLG_BOX_A, 16);
        type(dialog, IDC_CLRDLG_BOX_B, 200);
        press(dialog, IDOK);
    });
    EXPECT_EQ(result, TRUE);
    EXPECT_EQ(shownRed, 10);
    EXPECT_TRUE(same(colour, rgb(10, 200, 30)));
    EXPECT_EQ(m_context.dialogByte, ClrViewRgb);
}

TEST_F(ColourDialogTest, CancelRestoresPalettesAndViewButKeepsTheOptionToggle)
{
    ColorValue colour = rgb(10, 20, 30);
    const ColorValue before = colour;
    ASSERT_NE(ClrUiGetContext(&m_context), nullptr); // made on first use, which clears the view
    m_context.dialogByte = ClrViewRgb;
    const int count = m_context.userPalette.count;
    const BOOL result = run(&colour, [&](HWND dialog) {
        const ColorValue added = rgb(1, 2, 3);
        PalAppendEntry(&m_context, &added, "Added");
        chooseGroup(dialog, ClrGroupModels);
        chooseRow(dialog, 0); // CMY
        type(dialog, IDC_CLRDLG_BOX_A, 99);
        m_context.savedOption = 1;
        press(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, FALSE);
    EXPECT_TRUE(same(colour, before));
    EXPECT_EQ(m_context.userPalette.count, count);
    EXPECT_EQ(m_context.userPalette.modified, FALSE);
    EXPECT_EQ(m_context.dialogByte, ClrViewRgb);
    EXPECT_EQ(m_context.savedOption, 1);
    ColorValue first{};
    ASSERT_TRUE(PalGetEntry(&m_context, PalTypeUser, count - 1, &first, nullptr, 0));
    EXPECT_TRUE(same(first, cmyk255(0, 0, 255, 0)));
    m_context.savedOption = 0;
}

TEST_F(ColourDialogTest, GroupsAndViewsRelabelAndRefillTheBoxes)
{
    ColorValue colour = rgb(255, 0, 0);
    int rows = 0;
    std::string label;
    double cyan = -1, magenta = -1, black = -1;
    bool blackShown = true;
    run(&colour, [&](HWND dialog) {
        blackShown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_CLRDLG_BOX_D)) != FALSE;
        chooseRow(dialog, 1); // CMYK
        cyan = NbxGetValue(dialog, IDC_CLRDLG_BOX_A, 16);
        magenta = NbxGetValue(dialog, IDC_CLRDLG_BOX_B, 16);
        black = NbxGetValue(dialog, IDC_CLRDLG_BOX_D, 16);
        chooseGroup(dialog, ClrGroupMixers);
        rows = static_cast<int>(::SendDlgItemMessage(dialog, IDC_CLRDLG_VIEWS, CB_GETCOUNT, 0, 0));
        char text[64] = {};
        ::GetDlgItemText(dialog, IDC_CLRDLG_VIEWS_LABEL, text, sizeof text);
        label = text;
        press(dialog, IDCANCEL);
    });
    EXPECT_FALSE(blackShown); // RGB has three boxes
    EXPECT_EQ(cyan, 0);
    EXPECT_EQ(magenta, 100);
    EXPECT_EQ(black, 0);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(label, ResLoadString(14652));
}

TEST_F(ColourDialogTest, PickingFromTheUserPaletteStripTakesColourAndName)
{
    ColorValue colour = rgb(10, 20, 30);
    run(&colour, [&](HWND dialog) {
        ::SendDlgItemMessage(dialog, IDC_CLRDLG_STRIP, CCM_SELECTENTRY, 2, 0);
        ::SendMessage(dialog, CCN_COLORCHANGED, IDC_CLRDLG_STRIP, 0);
        press(dialog, IDOK);
    });
    EXPECT_TRUE(same(colour, rgb(0, 0, 255)));
}

TEST_F(ColourDialogTest, AColourButtonsCustomCellOpensTheDialog)
{
    // The path the fill and outline pages take: the custom cell of a colour button.
    const ClrColorDialogProc before = ClrGetColorDialogProc();
    ClrSetColorDialogProc(&ClrColorDialog);
    const int item = 140;
    makeItem(item);
    const ColorValue initial = rgb(100, 100, 100);
    ASSERT_NE(ClrSetupColorButton(&m_context, m_parent.m_hWnd, item, &initial, 0, FALSE), 0);
    ColorValue colour = initial;
    std::string title;
    m_parent.m_steps.push_back([&](HWND dialog) {
        char text[64] = {};
        ::GetWindowText(dialog, text, sizeof text);
        title = text;
        type(dialog, IDC_CLRDLG_BOX_C, 7);
        press(dialog, IDOK);
    });
    const BOOL changed = ClrColorButtonCommand(&m_context, m_parent.m_hWnd, MAKELONG(item, CLR_BUTTON_CUSTOM), 0,
                                               "Fill Color", &colour, nullptr, 0);
    ClrFreeColorButton(m_parent.m_hWnd, item);
    ClrSetColorDialogProc(before);
    EXPECT_TRUE(changed);
    EXPECT_EQ(title, "Fill Color");
    EXPECT_TRUE(same(colour, rgb(100, 100, 7)));
}

} // namespace
} // namespace colouruitest

namespace colouruitest {
namespace {

TEST_F(ColourDialogTest, PaletteMenuNamesAndDeletesTheColourInTheUserPalette)
{
    ColorValue colour = rgb(10, 20, 30);
    int countAfterAdd = 0;
    int foundNamed = -1;
    int countAfterDelete = 0;
    const int count = m_context.userPalette.count;
    run(&colour, [&](HWND dialog) {
        ::SetDlgItemText(dialog, IDC_CLRDLG_NAME, "Dusk");
        press(dialog, ClrCmdNameColour);
        countAfterAdd = m_context.userPalette.count;
        foundNamed = PalFindColorAndName(&m_context, PalTypeUser, &colour, "Dusk");
        platform::WinTestAnswerMessageBox(nullptr, IDYES);
        press(dialog, ClrCmdDeleteColour);
        countAfterDelete = m_context.userPalette.count;
        press(dialog, IDOK);
    });
    EXPECT_EQ(countAfterAdd, count + 1);
    EXPECT_EQ(foundNamed, count);
    EXPECT_EQ(countAfterDelete, count);
}

TEST_F(ColourDialogTest, DeletingAsksFirstAndNoKeepsTheEntry)
{
    ColorValue colour = rgb(0, 128, 0); // the palette's second entry
    int after = 0;
    int afterYes = 0;
    const int count = m_context.userPalette.count;
    run(&colour, [&](HWND dialog) {
        char name[PAL_NAME_SIZE] = {};
        PalGetEntry(&m_context, PalTypeUser, 1, nullptr, name, sizeof name);
        ::SetDlgItemText(dialog, IDC_CLRDLG_NAME, name);
        platform::WinTestAnswerMessageBox(nullptr, IDNO);
        press(dialog, ClrCmdDeleteColour);
        after = m_context.userPalette.count;
        platform::WinTestAnswerMessageBox(nullptr, IDYES);
        press(dialog, ClrCmdDeleteColour);
        afterYes = m_context.userPalette.count;
        press(dialog, IDCANCEL);
    });
    EXPECT_EQ(after, count);
    EXPECT_EQ(afterYes, count - 1);
    EXPECT_EQ(m_context.userPalette.count, count); // cancelled: the entry is back
}

} // namespace
} // namespace colouruitest

namespace colouruitest {
namespace {

TEST(ColourDialogBlendGrid, TheGridIsASquareOfWholeCellsCentredInTheFrame)
{
    struct Case {
        RECT frame;
        int button, corner, columns;
        RECT grid;
    } cases[] = {
        // a = min(220 - 20, 200) = 200; half side ((200 - 32) div 25) x 25 div 2 = 75.
        {{10, 20, 210, 240}, 20, 16, 25, {35, 45, 186, 196}},
        // A wide frame: the height less the button decides; 3 x 3 cells of 50.
        {{0, 0, 400, 200}, 20, 15, 3, {125, 15, 276, 166}},
    };
    for (const Case& c : cases) {
        const RECT grid = ClrBlendGridRect(c.frame, c.button, c.corner, c.columns);
        EXPECT_EQ(grid.left, c.grid.left);
        EXPECT_EQ(grid.top, c.grid.top);
        EXPECT_EQ(grid.right, c.grid.right);
        EXPECT_EQ(grid.bottom, c.grid.bottom);
    }
}

TEST_F(ColourDialogTest, AColourDroppedOnACornerButtonBecomesThatCorner)
{
    ColorValue colour = rgb(12, 34, 56);
    ColorValue corner3{};
    ColorValue corner1Before{}, corner1After{};
    bool buttonsShown = false;
    run(&colour, [&](HWND dialog) {
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(ClrGroupMixers, BN_CLICKED), 0);
        HWND main = ::GetDlgItem(dialog, IDC_CLRDLG_MAIN);
        buttonsShown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_CLRDLG_CORNER1 + 2)) != FALSE;
        ::SendMessage(main, CCM_GETCORNER, 1, reinterpret_cast<LPARAM>(&corner1Before));
        RECT rect{};
        ::GetWindowRect(::GetDlgItem(dialog, IDC_CLRDLG_CORNER1 + 2), &rect);
        ::SendMessage(dialog, CCM_DROP, static_cast<WPARAM>((rect.left + rect.right) / 2),
                      static_cast<LPARAM>((rect.top + rect.bottom) / 2));
        // A point on no button changes nothing.
        ::SendMessage(dialog, CCM_DROP, static_cast<WPARAM>(-500), static_cast<LPARAM>(-500));
        ::SendMessage(main, CCM_GETCORNER, 3, reinterpret_cast<LPARAM>(&corner3));
        ::SendMessage(main, CCM_GETCORNER, 1, reinterpret_cast<LPARAM>(&corner1After));
        press(dialog, IDCANCEL);
    });
    EXPECT_TRUE(buttonsShown);
    EXPECT_TRUE(same(corner3, rgb(12, 34, 56)));
    EXPECT_TRUE(same(corner1After, corner1Before));
}

} // namespace
} // namespace colouruitest

namespace colouruitest {
namespace {

TEST_F(ColourDialogViews, SearchingANumberPrefersAMatchThatStartsANumber)
{
    struct Case {
        std::vector<const char*> names;
        const char* text;
        int found;
    } cases[] = {
        {{"PANTONE 1185 CV", "PANTONE 185 CV"}, "185", 1},
        {{"PANTONE 1185 CV", "Sky"}, "185", 0},      // only a match after a digit: taken
        {{"Deep Blue", "Blue"}, "blue", 0},          // a word: the first match
        {{"Red", "Green"}, "violet", 3},             // no match: the current entry stays
        {{"PANTONE 185-2 CV", "Red"}, "1852", 0},    // hyphens in names are passed over
    };
    for (const Case& c : cases) {
        std::vector<ColorValue> colours;
        for (size_t i = 0; i < c.names.size(); ++i)
            colours.push_back(rgb(static_cast<BYTE>(i), 0, 0));
        setPalette(colours);
        for (size_t i = 0; i < c.names.size(); ++i) {
            ColorValue colour = colours[i];
            ASSERT_EQ(PalSetEntry(&m_context, static_cast<int>(i), &colour, c.names[i]), static_cast<int>(i));
        }
        EXPECT_EQ(ClrFindEntryByName(&m_context, PalTypeUser, c.text, 3), c.found) << c.text;
    }
}

} // namespace
} // namespace colouruitest
