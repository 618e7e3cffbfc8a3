#include "colourui/colordialog.h"

#include "colour/cms.h"
#include "colourui/colorctrl.h"
#include "colourui/colourui.h"
#include "colourui/halftonedialog.h"
#include "colourui/paintarea.h"
#include "controls/morebtn.h"
#include "controls/nbx.h"
#include "controls/slider.h"
#include "controls/numbox.h"
#include "foundation/cfg.h"
#include "foundation/help.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/window/menu.h"
#include "tests/colour/profilelibrarybytes.h"
#include "tests/colourui/colourui_fixture.h"
#include "tests/dialogs/dialogshot.h"
#include "tests/support/input.h"
#include "tests/support/tempdir.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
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
        ASSERT_TRUE(MoreBtnRegister());
        ASSERT_TRUE(ClrRegisterPaintAreaClass(ResGetResourceInstance()));
        ASSERT_TRUE(SliderRegister());
    }
    void TearDown() override
    {
        SliderUnregister();
        ClrUnregisterPaintAreaClass(ResGetResourceInstance());
        MoreBtnUnregister(ResGetResourceInstance());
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
        // The RGB view with its three boxes (the main view and the strip are laid out by the
        // view, not where the template puts them).
        ExpectDrawnAsTemplate(dialog, "rgb", {{ClrGroupModels, {7, 7, 44, 10}},
                                              {ClrGroupPalettes, {54, 7, 46, 10}},
                                              {ClrGroupMixers, {103, 7, 40, 10}},
                                              {IDC_CLRDLG_VIEWS, {50, 22, 146, 120}, true},
                                              {IDC_CLRDLG_OPTIONS_BUTTON, {147, 7, 50, 12}},
                                              {IDC_CLRDLG_BOX_A, {260, 22, 40, 13}},
                                              {IDC_CLRDLG_BOX_B, {260, 38, 40, 13}},
                                              {IDC_CLRDLG_BOX_C, {260, 54, 40, 13}},
                                              {IDC_CLRDLG_REF_SWATCH, {212, 114, 115, 7}},
                                              {IDC_CLRDLG_MAKE_REFERENCE, {206, 142, 14, 12}},
                                              {IDC_CLRDLG_PALETTE_BUTTON, {273, 142, 60, 12}},
                                              {IDC_CLRDLG_NAME, {238, 158, 95, 12}},
                                              {IDOK, {224, 259, 50, 14}},
                                              {IDCANCEL, {283, 259, 50, 14}}});
        press(dialog, IDOK);
    });
    EXPECT_EQ(result, TRUE);
    EXPECT_EQ(shownRed, 10);
    EXPECT_TRUE(same(colour, rgb(10, 200, 30)));
    EXPECT_EQ(m_context.dialogByte, ClrViewRgb);
}

// The wide edit of a box (its context menu's first command) commits what is typed into it when
// it is left, except by Escape; the colour follows the committed value.
TEST_F(ColourDialogTest, AValueCommittedInTheWideEditChangesTheColour)
{
    const struct {
        const char* how;
        int endKey; // 0: a click into the red box instead
        int green;
    } rows[] = {
        {"Enter", VK_RETURN, 200},
        {"a click elsewhere", 0, 200},
        {"Escape", VK_ESCAPE, 20},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        ColorValue colour = rgb(10, 20, 30);
        double shownGreen = -1;
        const BOOL result = run(&colour, [&](HWND dialog) {
            ::SendDlgItemMessage(dialog, IDC_CLRDLG_BOX_B, WM_COMMAND, WNumbox::ID_POPUP_EDIT, 0);
            testing_support::KeyStroke(VK_HOME);
            testing_support::KeyStroke(VK_END, true);
            testing_support::KeyText("200");
            if (row.endKey != 0) {
                testing_support::KeyStroke(row.endKey);
            } else {
                HWND red = ::GetWindow(::GetDlgItem(dialog, IDC_CLRDLG_BOX_A), GW_CHILD);
                testing_support::MousePress(red, 2, 2);
                testing_support::MouseRelease(red, 2, 2);
            }
            m_parent.m_steps.push_back([&](HWND dialog) {
                shownGreen = NbxGetValue(dialog, IDC_CLRDLG_BOX_B, 16);
                press(dialog, IDOK);
            });
        });
        EXPECT_EQ(result, TRUE);
        EXPECT_EQ(shownGreen, row.green);
        EXPECT_TRUE(same(colour, rgb(10, row.green, 30)));
    }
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

// With the 3-D look a repaint shows the frame round the main view in the model views and round
// the paint area, and hides it for the palette lists and the blend grid.
TEST_F(ColourDialogTest, TheFrameFollowsTheView)
{
    ColorValue colour = rgb(255, 0, 0);
    std::vector<bool> framed;
    run(&colour, [&](HWND dialog) {
        auto repaint = [&] {
            ::InvalidateRect(dialog, nullptr, TRUE);
            ::UpdateWindow(dialog);
            framed.push_back(::IsWindowVisible(::GetDlgItem(dialog, IDC_CLRDLG_FRAME)) != FALSE);
        };
        repaint(); // RGB
        chooseGroup(dialog, ClrGroupPalettes);
        repaint();
        chooseGroup(dialog, ClrGroupMixers); // the blend grid
        repaint();
        chooseRow(dialog, 1); // the paint area
        ASSERT_EQ(m_context.dialogByte, ClrViewPaintArea);
        repaint();
        chooseGroup(dialog, ClrGroupModels);
        repaint();
        press(dialog, IDCANCEL);
    });
    EXPECT_EQ(framed, (std::vector<bool>{true, false, false, true, true}));
}

// The registration view hides the options button; the other views show it.
TEST_F(ColourDialogTest, TheRegistrationViewHasNoOptionsButton)
{
    ColorValue colour = rgb(255, 0, 0);
    bool inRgb = false;
    bool inRegistration = true;
    bool backInRgb = false;
    run(&colour, [&](HWND dialog) {
        auto optionsShown = [&] { return ::IsWindowVisible(::GetDlgItem(dialog, IDC_CLRDLG_OPTIONS_BUTTON)) != FALSE; };
        inRgb = optionsShown();
        const int rgbRow = static_cast<int>(::SendDlgItemMessage(dialog, IDC_CLRDLG_VIEWS, CB_GETCURSEL, 0, 0));
        const int registrationRow = static_cast<int>(::SendDlgItemMessage(
            dialog, IDC_CLRDLG_VIEWS, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
            reinterpret_cast<LPARAM>(ResLoadString(14370))));
        ASSERT_GE(registrationRow, 0);
        chooseRow(dialog, registrationRow);
        ASSERT_EQ(m_context.dialogByte, ClrViewRegistration);
        inRegistration = optionsShown();
        chooseRow(dialog, rgbRow);
        backInRgb = optionsShown();
        press(dialog, IDCANCEL);
    });
    EXPECT_TRUE(inRgb);
    EXPECT_FALSE(inRegistration);
    EXPECT_TRUE(backInRgb);
}

// A colour-management engine that opens no profile but the fixed RGB to Lab one, and that one
// only while s_labProfileOpens is set.
bool s_labProfileOpens = false;

DWORD labEngineLoad(const char* path)
{
    const std::string file = ResLoadString(14859);
    const std::string given = path ? path : "";
    return s_labProfileOpens && given.size() >= file.size() &&
                   given.compare(given.size() - file.size(), file.size(), file) == 0
               ? 1
               : 0;
}

const CmsEngineEntries kLabEngine = {
    [] { return 0; },
    [] { return 0; },
    [](const char*) { return 0; },
    [](const float*, int, int, const float*) { return 0; },
    labEngineLoad,
    [](DWORD) {},
    [](DWORD, int, const BYTE* const*, int, BYTE* const*, int) { return 1; },
};

// The views in Lab are offered when the engine opened its fixed RGB to Lab profile as the dialog
// started, not whenever the context has a transform record: a Lab colour then opens in the Lab
// view, and without the profile in the RGB view.
TEST_F(ColourDialogTest, LabViewsNeedTheEnginesLabProfile)
{
    // The colour folder, with the engine's marker, named by the configuration.
    const std::string folder = testing_support::FreshTempDir("colourdialog-cms");
    testing_support::WriteHostFile(folder + "/" CMS_ENGINE_MARKER, "");
    char appIni[MAX_PATH] = {};
    CfgGetAppIniPath(appIni, sizeof appIni);
    ASSERT_TRUE(WritePrivateProfileString("Config", "ColorDir", platform::PathFromHost(folder).c_str(), appIni));
    CmsSetEngine(&kLabEngine);
    const struct {
        bool profile;
        int modelRows;
        int view;
    } cases[] = {{true, 10, ClrViewLab}, {false, 9, ClrViewRgb}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile ? "with the profile" : "without the profile");
        s_labProfileOpens = c.profile;
        m_context.transform = CmsCreateTransform();
        ASSERT_NE(m_context.transform, nullptr);
        ColorValue colour = colourOf(ClrModelLab, 200, 10, 20, 0);
        int rows = 0;
        int view = -1;
        run(&colour, [&](HWND dialog) {
            view = m_context.dialogByte;
            rows = static_cast<int>(::SendDlgItemMessage(dialog, IDC_CLRDLG_VIEWS, CB_GETCOUNT, 0, 0));
            press(dialog, IDCANCEL);
        });
        EXPECT_EQ(rows, c.modelRows);
        EXPECT_EQ(view, c.view);
        EXPECT_TRUE(CmsFreeTransform(m_context.transform));
        m_context.transform = nullptr;
    }
    s_labProfileOpens = false;
    CmsSetEngine(nullptr);
    WritePrivateProfileString("Config", "ColorDir", nullptr, appIni);
}

// An engine whose gamut check finds pure red out of gamut and whose gamut mapping halves each
// channel; it knows its profiles by their contents.
constexpr DWORD kGamutCheck = 21;
constexpr DWORD kGamutMap = 22;

DWORD gamutEngineLoad(const char* path)
{
    const std::string contents = testing_support::ReadHostFile(platform::PathToHost(path));
    return contents == "GAMUT" ? kGamutCheck : contents == "HALVE" ? kGamutMap : 0;
}

int gamutEngineApply(DWORD handle, int count, const BYTE* const* in, int inStride, BYTE* const* out, int outStride)
{
    for (int i = 0; i < count; ++i) {
        const BYTE red = in[0][i * inStride], green = in[1][i * inStride], blue = in[2][i * inStride];
        if (handle == kGamutCheck)
            out[0][i * outStride] = red == 255 && green == 0 && blue == 0 ? 200 : 0;
        else
            for (int k = 0; k < 3; ++k)
                out[k][i * outStride] = static_cast<BYTE>(in[k][i * inStride] / 2);
    }
    return 1;
}

const CmsEngineEntries kGamutEngine = {
    [] { return 0; },
    [] { return 0; },
    [](const char*) { return 0; },
    [](const float*, int, int, const float*) { return 0; },
    gamutEngineLoad,
    [](DWORD) {},
    gamutEngineApply,
};

// A colour out of gamut: the new colour's swatch stops just inside the top of the in-gamut
// swatch, the note and the button show, and a click on the in-gamut swatch takes the colour
// brought into gamut, after which the swatch covers it again.
TEST_F(ColourDialogTest, TheInGamutSwatchShowsAndTakesTheMappedColour)
{
    const std::string folder = testing_support::FreshTempDir("colourdialog-gamut");
    testing_support::WriteHostFile(folder + "/" CMS_ENGINE_MARKER, "");
    // The library of the program's own form with its header and the gamut profiles, under the
    // chunk names the resource library gives them: the check and the mapping the dialog's
    // setting of the switch picks.
    using colourtest::riffChunk;
    const std::string profiles = riffChunk("phdr", colourtest::profileHeader("Monitor", "Printer", 0, 0, 1)) +
                                 riffChunk("GMUT", "GAMUT") + riffChunk("GMA2", "HALVE");
    testing_support::WriteHostFile(folder + "/lib.plb", colourtest::riffFile("VCPL", profiles));
    char appIni[MAX_PATH] = {};
    CfgGetAppIniPath(appIni, sizeof appIni);
    ASSERT_TRUE(WritePrivateProfileString("Config", "ColorDir", platform::PathFromHost(folder).c_str(), appIni));
    ASSERT_TRUE(WritePrivateProfileString("ColorManagement", "ProfileName", "lib.plb", appIni));
    CmsSetEngine(&kGamutEngine);
    m_context.transform = CmsCreateTransform();
    ASSERT_NE(m_context.transform, nullptr);

    ColorValue colour = rgb(255, 0, 0);
    RECT fresh{}, gamut{};
    bool shownOut = false, shownAfter = true;
    double redAfter = -1;
    const auto rectOf = [](HWND dialog, int id) {
        RECT rect{};
        ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
        return rect;
    };
    const auto shown = [](HWND dialog) {
        return ::IsWindowVisible(::GetDlgItem(dialog, IDC_CLRDLG_GAMUT_NOTE)) &&
               ::IsWindowVisible(::GetDlgItem(dialog, IDC_CLRDLG_TO_GAMUT));
    };
    const BOOL result = run(&colour, [&](HWND dialog) {
        fresh = rectOf(dialog, IDC_CLRDLG_NEW_SWATCH);
        gamut = rectOf(dialog, IDC_CLRDLG_GAMUT_SWATCH);
        shownOut = shown(dialog);
        ExpectDrawnAsTemplate(dialog, "out-of-gamut", {{IDC_CLRDLG_REF_SWATCH, {212, 114, 115, 7}},
                                                       {IDC_CLRDLG_GAMUT_SWATCH, {212, 128, 115, 7}}});
        POINT below{(gamut.left + gamut.right) / 2, gamut.bottom - 2};
        ::ScreenToClient(dialog, &below);
        ::SendMessage(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(below.x, below.y));
        ::SendMessage(dialog, WM_LBUTTONUP, 0, MAKELPARAM(below.x, below.y));
        redAfter = NbxGetValue(dialog, IDC_CLRDLG_BOX_A, 16);
        shownAfter = shown(dialog);
        press(dialog, IDOK);
    });
    EXPECT_TRUE(CmsFreeTransform(m_context.transform));
    m_context.transform = nullptr;
    CmsSetEngine(nullptr);
    WritePrivateProfileString("ColorManagement", "ProfileName", nullptr, appIni);
    WritePrivateProfileString("Config", "ColorDir", nullptr, appIni);

    EXPECT_TRUE(shownOut);
    EXPECT_EQ(fresh.bottom, gamut.top + 3);
    EXPECT_EQ(redAfter, 127);
    EXPECT_FALSE(shownAfter);
    EXPECT_EQ(result, TRUE);
    EXPECT_TRUE(same(colour, rgb(127, 0, 0)));
}

// A click at the middle of a dialog item, as the user makes it.
void clickItem(HWND dialog, int id)
{
    HWND item = ::GetDlgItem(dialog, id);
    RECT rect{};
    ::GetClientRect(item, &rect);
    testing_support::PassDoubleClickTime();
    testing_support::MousePress(item, rect.right / 2, rect.bottom / 2);
    testing_support::MouseRelease(item, rect.right / 2, rect.bottom / 2);
}

// The user types a CMYK colour that no palette holds, looks at the palettes and comes back:
// the typed colour is still the dialog's, in the boxes and after OK. A palette view always has
// one of its entries selected; the colour is not replaced by it.
TEST_F(ColourDialogTest, ATypedColourSurvivesALookAtThePalettes)
{
    ColorValue colour = colourOf(ClrModelCMYK, 0, 100, 100, 0);
    ASSERT_EQ(ClrInitialView(&colour, TRUE), ClrViewCmyk);
    std::vector<double> shown;
    run(&colour, [&](HWND dialog) {
        // Into the cyan box: the whole text replaced by what is typed.
        HWND edit = ::GetWindow(::GetDlgItem(dialog, IDC_CLRDLG_BOX_A), GW_CHILD);
        ASSERT_NE(edit, nullptr);
        testing_support::MousePress(edit, 2, 2);
        testing_support::MouseRelease(edit, 2, 2);
        testing_support::KeyStroke(VK_HOME);
        testing_support::KeyStroke(VK_END, true);
        testing_support::KeyText("37");
        // Each step runs once the dialog has handled the input of the one before.
        m_parent.m_steps.push_back([&](HWND dialog) {
            clickItem(dialog, ClrGroupPalettes);
            m_parent.m_steps.push_back([&](HWND dialog) {
                EXPECT_EQ(::IsDlgButtonChecked(dialog, ClrGroupPalettes), BST_CHECKED);
                // On to the spot inks, a palette that always has entries.
                chooseRow(dialog, 2);
                EXPECT_EQ(m_context.dialogByte, ClrViewSpotInks);
                clickItem(dialog, ClrGroupModels);
                m_parent.m_steps.push_back([&](HWND dialog) {
                    for (int id : {IDC_CLRDLG_BOX_A, IDC_CLRDLG_BOX_B, IDC_CLRDLG_BOX_C, IDC_CLRDLG_BOX_D})
                        shown.push_back(NbxGetValue(dialog, id, 16));
                    press(dialog, IDOK);
                });
            });
        });
    });
    EXPECT_EQ(shown, (std::vector<double>{37, 100, 100, 0}));
    EXPECT_EQ(colour.model, ClrModelCMYK);
    EXPECT_EQ(std::vector<int>(colour.comp, colour.comp + 4), (std::vector<int>{37, 100, 100, 0}));
}

// A change of the main view while the pointer is over the user palette strip (a colour being
// dragged there) leaves the colour; with the pointer elsewhere the main view's colour is taken.
TEST_F(ColourDialogTest, TheMainViewIsIgnoredWhileThePointerIsOverTheStrip)
{
    ColorValue colour = rgb(10, 20, 30);
    double redOverStrip = -1;
    double redElsewhere = -1;
    run(&colour, [&](HWND dialog) {
        const ColorValue red = rgb(255, 0, 0);
        ClrCtrlSetColor(dialog, IDC_CLRDLG_MAIN, &red, FALSE, TRUE);
        auto pointAtMiddleOf = [&](int id) {
            RECT area{};
            ::GetWindowRect(::GetDlgItem(dialog, id), &area);
            ::SetCursorPos((area.left + area.right) / 2, (area.top + area.bottom) / 2);
        };
        pointAtMiddleOf(IDC_CLRDLG_STRIP);
        ::SendMessage(dialog, CCN_COLORCHANGED, IDC_CLRDLG_MAIN, 0);
        redOverStrip = NbxGetValue(dialog, IDC_CLRDLG_BOX_A, 16);
        pointAtMiddleOf(IDC_CLRDLG_MAIN);
        ::SendMessage(dialog, CCN_COLORCHANGED, IDC_CLRDLG_MAIN, 0);
        redElsewhere = NbxGetValue(dialog, IDC_CLRDLG_BOX_A, 16);
        press(dialog, IDCANCEL);
    });
    EXPECT_EQ(redOverStrip, 10);
    EXPECT_EQ(redElsewhere, 255);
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

// The strip at the dialog's foot shows the user palette's colours in rows tall enough for their
// swatches (the swatch is the cell less two pixels on every side).
TEST_F(ColourDialogTest, TheUserPaletteStripShowsItsColours)
{
    ColorValue colour = rgb(10, 20, 30);
    LONG cellHeight = 0;
    COLORREF third = CLR_INVALID;
    run(&colour, [&](HWND dialog) {
        HWND strip = ::GetDlgItem(dialog, IDC_CLRDLG_STRIP);
        ::UpdateWindow(strip);
        const ColorCtrlState* s = ClrCtrlGetState(strip);
        ASSERT_NE(s, nullptr);
        cellHeight = s->palCellHeight;
        HDC dc = ::GetDC(strip);
        third = ::GetPixel(dc, 1 + 2 * s->palCellWidth + s->palCellWidth / 2, 1 + s->palCellHeight / 2);
        ::ReleaseDC(strip, dc);
        press(dialog, IDCANCEL);
    });
    EXPECT_GE(cellHeight, 9);
    EXPECT_EQ(third, RGB(0, 0, 255)) << "the user palette's third colour";
}

// The strip frames the entry of the colour the dialog opens on, and none when the user palette
// lacks the colour. A framed cell has a white ring between the swatch's black edge and the black
// frame around it; an unframed cell shows its dark sunken edge there.
TEST_F(ColourDialogTest, TheStripFramesTheColoursEntryAndNoneForAColourNotInIt)
{
    struct Case {
        const char* what;
        ColorValue colour;
        int framed; // entry of the user palette, -1 for none
    } cases[] = {
        {"a colour the user palette lacks", rgb(10, 20, 30), -1},
        {"the palette's third colour", rgb(0, 0, 255), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColorValue colour = c.colour;
        LRESULT selection = -2;
        std::vector<int> ringed;
        run(&colour, [&](HWND dialog) {
            HWND strip = ::GetDlgItem(dialog, IDC_CLRDLG_STRIP);
            selection = ::SendMessage(strip, CCM_GETSELECTION, 0, 0);
            ::UpdateWindow(strip);
            const ColorCtrlState* s = ClrCtrlGetState(strip);
            ASSERT_NE(s, nullptr);
            HDC dc = ::GetDC(strip);
            for (int k = 0; k < 4; ++k) {
                // Just left of the swatch (the cell less two pixels), half way down the first row.
                if (::GetPixel(dc, 1 + k * s->palCellWidth + 1, 1 + s->palCellHeight / 2) == RGB(255, 255, 255))
                    ringed.push_back(k);
            }
            ::ReleaseDC(strip, dc);
            press(dialog, IDCANCEL);
        });
        EXPECT_EQ(selection, c.framed);
        EXPECT_EQ(ringed, c.framed < 0 ? std::vector<int>{} : std::vector<int>{c.framed});
    }
}

// A colour of a colour library that the user palette also holds: opening the dialog frames the
// user palette's entry but keeps the colour as it came, so OK gives back the library's colour.
TEST_F(ColourDialogTest, OpeningOnALibraryColourTheStripHoldsKeepsTheLibrarysColour)
{
    const ColorValue libraryBlue = colourOf(ClrModelRGB, 255, 0, 0, 0, 7);
    ColorValue colour = libraryBlue;
    LRESULT selection = -2;
    const BOOL result = run(&colour, [&](HWND dialog) {
        selection = ::SendDlgItemMessage(dialog, IDC_CLRDLG_STRIP, CCM_GETSELECTION, 0, 0);
        press(dialog, IDOK);
    });
    EXPECT_EQ(result, TRUE);
    EXPECT_EQ(selection, 2);
    EXPECT_TRUE(same(colour, libraryBlue)) << "palette type " << colour.paletteType;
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
    int foundAfterDelete = 0;
    ColorValue first{};
    const int count = m_context.userPalette.count;
    run(&colour, [&](HWND dialog) {
        ::SetDlgItemText(dialog, IDC_CLRDLG_NAME, "Dusk");
        press(dialog, ClrCmdNameColour);
        countAfterAdd = m_context.userPalette.count;
        foundNamed = PalFindColorAndName(&m_context, PalTypeUser, &colour, "Dusk");
        // The strip shows the new entry before the user can open the menu again.
        ::UpdateWindow(::GetDlgItem(dialog, IDC_CLRDLG_STRIP));
        platform::WinTestAnswerMessageBox(nullptr, IDYES);
        press(dialog, ClrCmdDeleteColour);
        countAfterDelete = m_context.userPalette.count;
        foundAfterDelete = PalFindColorAndName(&m_context, PalTypeUser, &colour, "Dusk");
        PalGetEntry(&m_context, PalTypeUser, 0, &first, nullptr, 0);
        press(dialog, IDOK);
    });
    EXPECT_EQ(countAfterAdd, count + 1);
    EXPECT_EQ(foundNamed, count);
    EXPECT_EQ(countAfterDelete, count);
    EXPECT_EQ(foundAfterDelete, -1) << "the named colour is the one deleted";
    EXPECT_TRUE(same(first, rgb(255, 0, 0))) << "the first entry stays";
}

// A new user palette: once its name is chosen the context's owner window hears 18436, the strip
// shows the empty palette and the palette is written under the chosen name.
TEST_F(ColourDialogTest, ANewPaletteTellsTheOwnerAndIsWrittenUnderItsName)
{
    const std::string file = testing_support::FreshTempDir("new-user-palette") + "/fresh.cpl";
    m_context.ownerWindow = m_parent.m_hWnd;
    m_context.userPalette.modified = FALSE;
    ColorValue colour = rgb(10, 20, 30);
    int countShown = -1;
    bool writtenWhenShown = false;
    run(&colour, [&](HWND dialog) {
        // The name dialog, over the colour dialog, takes the name typed into it.
        testing_support::KeyText(platform::PathFromHost(file).c_str());
        testing_support::KeyStroke(VK_RETURN);
        Forget();
        press(dialog, ClrCmdNewPalette);
        countShown = m_context.userPalette.count;
        writtenWhenShown = std::filesystem::exists(file);
        press(dialog, IDCANCEL);
    });
    EXPECT_EQ(countShown, 0);
    EXPECT_TRUE(writtenWhenShown);
    bool reloaded = false;
    for (const GridMessage& m : m_parent.m_log)
        reloaded = reloaded || m.message == 18436;
    EXPECT_TRUE(reloaded);
    m_context.ownerWindow = nullptr;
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

namespace colouruitest {
namespace {

constexpr const char* kCaption = "Color Palette"; // the colour messages' caption

// The top level of a menu: command ids, 0 for a separator, -1 for a sub-menu.
std::vector<int> topLevel(HMENU menu)
{
    std::vector<int> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        items.push_back(static_cast<int>(::GetMenuItemID(menu, i)));
    return items;
}

bool checked(HMENU menu, UINT command)
{
    return (::GetMenuState(menu, command, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

bool grayed(HMENU menu, UINT command)
{
    return (::GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

// The options menu is built for the view: the models hold the three common commands, the
// blend grid adds its grid commands and sub-menus, the palettes the names and halftone items,
// and a context menu ends with help.
TEST_F(ColourDialogTest, TheOptionsMenuFollowsTheView)
{
    ColorValue colour = rgb(10, 20, 30);
    std::vector<int> models, grid, palettes, withHelp;
    std::vector<std::string> sizes;
    bool sizeChecked = false;
    run(&colour, [&](HWND dialog) {
        auto* record = reinterpret_cast<ClrColorDialogRecord*>(::GetWindowLongPtr(dialog, DWLP_USER));
        models = topLevel(ClrBuildOptionsMenu(record, FALSE));
        withHelp = topLevel(ClrBuildOptionsMenu(record, TRUE));
        chooseGroup(dialog, ClrGroupMixers);
        HMENU menu = ClrBuildOptionsMenu(record, FALSE);
        grid = topLevel(menu);
        HMENU sizeMenu = ::GetSubMenu(menu, 5);
        for (int i = 0; i < ::GetMenuItemCount(sizeMenu); ++i) {
            char text[16] = {};
            ::GetMenuString(sizeMenu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            sizes.push_back(text);
            EXPECT_EQ(::GetMenuItemID(sizeMenu, i), static_cast<UINT>(ClrCmdGridSize + i));
        }
        ClrCheckOptionsMenu(record);
        sizeChecked = checked(menu, ClrCmdGridSize + 6); // the grid opens at size index 6
        chooseGroup(dialog, ClrGroupPalettes);
        palettes = topLevel(ClrBuildOptionsMenu(record, FALSE));
        press(dialog, IDCANCEL);
    });
    EXPECT_EQ(models, (std::vector<int>{132, 111, 112}));
    EXPECT_EQ(withHelp, (std::vector<int>{132, 111, 112, 0, 113}));
    EXPECT_EQ(grid, (std::vector<int>{132, 131, 111, 112, 0, -1, -1}));
    EXPECT_EQ(sizes, (std::vector<std::string>{"3x3", "4x4", "5x5", "6x6", "7x7", "8x8", "9x9", "10x10", "11x11",
                                               "12x12", "25x25"}));
    EXPECT_TRUE(sizeChecked);
    EXPECT_EQ(palettes, (std::vector<int>{132, 111, 112, 0, 127, 126}));
}

// The options commands from the dialog's command path: the colour and the reference change
// places, the toggle flips with its check mark, the grid takes a size and the mixers a blend
// model that the next dialog remembers, and the palette lists show names.
TEST_F(ColourDialogTest, OptionsCommandsChangeTheDialogAndItsSharedSettings)
{
    ColorValue colour = rgb(10, 20, 30);
    ColorValue reference{};
    bool toggleChecked = false;
    LRESULT gridSize = -1, model = -1, remembered = -1;
    PalListSetup setup;
    run(&colour, [&](HWND dialog) {
        auto* record = reinterpret_cast<ClrColorDialogRecord*>(::GetWindowLongPtr(dialog, DWLP_USER));
        type(dialog, IDC_CLRDLG_BOX_B, 200);
        press(dialog, ClrCmdExchange);
        reference = record->reference;
        press(dialog, ClrCmdKeepOption);
        HMENU menu = ClrBuildOptionsMenu(record, FALSE);
        ClrCheckOptionsMenu(record);
        toggleChecked = checked(menu, ClrCmdKeepOption);
        chooseGroup(dialog, ClrGroupMixers);
        press(dialog, ClrCmdGridSize + 2);
        gridSize = ::SendMessage(record->mainView, CCM_GETGRIDSIZE, 0, 0);
        press(dialog, ClrCmdBlendCmyk);
        model = ::SendMessage(record->mainView, CCM_GETBLENDMODEL, 0, 0);
        chooseGroup(dialog, ClrGroupPalettes);
        press(dialog, ClrCmdShowNames);
        ::SendMessage(record->mainView, CCM_GETSETUP, 0, reinterpret_cast<LPARAM>(&setup));
        press(dialog, ClrCmdShowNames);
        press(dialog, IDOK);
    });
    EXPECT_TRUE(same(colour, rgb(10, 20, 30)));
    EXPECT_TRUE(same(reference, rgb(10, 200, 30)));
    EXPECT_EQ(m_context.savedOption, 1);
    EXPECT_TRUE(toggleChecked);
    EXPECT_EQ(gridSize, 2);
    EXPECT_EQ(model, ClrModelCMYK);
    EXPECT_EQ(setup.namesMode, 1);
    EXPECT_FALSE(ClrShowNamesSetting());
    run(&colour, [&](HWND dialog) {
        chooseGroup(dialog, ClrGroupMixers);
        remembered = ::SendDlgItemMessage(dialog, IDC_CLRDLG_MAIN, CCM_GETBLENDMODEL, 0, 0);
        press(dialog, ClrCmdBlendCmyk + 1); // back to RGB for the other tests
        press(dialog, IDCANCEL);
    });
    EXPECT_EQ(remembered, ClrModelCMYK);
    EXPECT_EQ(ClrMixerBlendModel(), ClrModelRGB);
    m_context.savedOption = 0;
}

// A full user palette: a grid that does not fit is refused with the number of colours too
// many; a single colour is added only when the user agrees.
TEST_F(ColourDialogTest, AddingToAFullPaletteIsRefusedOrAskedFirst)
{
    setPalette(std::vector<ColorValue>(3000, rgb(1, 2, 3)));
    ColorValue colour = rgb(10, 20, 30);
    int afterGrid = 0, afterNo = 0, afterYes = 0;
    ColorValue lastAfterNo{}, lastAfterYes{};
    run(&colour, [&](HWND dialog) {
        chooseGroup(dialog, ClrGroupMixers);
        press(dialog, ClrCmdGridSize); // 3 x 3
        press(dialog, ClrCmdAddGrid);
        afterGrid = m_context.userPalette.count;
        press(dialog, IDCANCEL);
    });
    EXPECT_EQ(afterGrid, 3000);
    ASSERT_FALSE(platform::WinTestMessageBoxes().empty());
    const std::string refusal = platform::WinTestMessageBoxes().back().text;
    EXPECT_NE(refusal.find("3 too many"), std::string::npos) << refusal;

    m_entries = m_context.userPalette.entries; // cancelling put back a copy of the block
    setPalette(std::vector<ColorValue>(PAL_USER_MAX, rgb(1, 2, 3)));
    run(&colour, [&](HWND dialog) {
        platform::WinTestAnswerMessageBoxOnce(kCaption, IDNO);
        press(dialog, ClrCmdAddColour);
        afterNo = m_context.userPalette.count;
        PalGetEntry(&m_context, PalTypeUser, PAL_USER_MAX - 1, &lastAfterNo, nullptr, 0);
        platform::WinTestAnswerMessageBoxOnce(kCaption, IDYES);
        press(dialog, ClrCmdAddColour);
        afterYes = m_context.userPalette.count;
        PalGetEntry(&m_context, PalTypeUser, PAL_USER_MAX - 1, &lastAfterYes, nullptr, 0);
        press(dialog, IDOK);
    });
    m_entries = m_context.userPalette.entries;
    EXPECT_EQ(afterNo, PAL_USER_MAX);
    EXPECT_EQ(afterYes, PAL_USER_MAX);
    EXPECT_TRUE(same(lastAfterNo, rgb(1, 2, 3)));
    EXPECT_TRUE(same(lastAfterYes, colour)); // the full palette's last colour is replaced
}

// The menus' enabling: the colour already named in the user palette cannot be added again but
// can be deleted; the halftone screen needs the spot-ink view and a screen record.
TEST_F(ColourDialogTest, MenuItemsAreEnabledByThePaletteAndTheView)
{
    ColorValue colour = rgb(0, 128, 0); // entry 1
    bool addGrayed = false, deleteGrayed = true, halftoneGrayed = false;
    run(&colour, [&](HWND dialog) {
        auto* record = reinterpret_cast<ClrColorDialogRecord*>(::GetWindowLongPtr(dialog, DWLP_USER));
        ::SetDlgItemText(dialog, IDC_CLRDLG_NAME, "Entry 1");
        chooseGroup(dialog, ClrGroupPalettes);
        HMENU menu = ClrBuildOptionsMenu(record, FALSE);
        ClrEnableColorMenus(record, menu, TRUE);
        addGrayed = grayed(menu, ClrCmdAddColour);
        halftoneGrayed = grayed(menu, ClrCmdHalftone);
        HMENU palette = ::CreatePopupMenu();
        ::AppendMenu(palette, MF_STRING, ClrCmdDeleteColour, "Delete");
        ClrEnableColorMenus(record, palette, FALSE);
        deleteGrayed = grayed(palette, ClrCmdDeleteColour);
        ::DestroyMenu(palette);
        press(dialog, IDCANCEL);
    });
    EXPECT_TRUE(addGrayed);
    EXPECT_FALSE(deleteGrayed);
    EXPECT_TRUE(halftoneGrayed); // not the spot-ink view, and no screen record

    ColorValue spot{ClrModelSpot, 3, 0, {1, 0, 100, 0}};
    BYTE screen[16] = {};
    run(&spot, [&](HWND dialog) {
        auto* record = reinterpret_cast<ClrColorDialogRecord*>(::GetWindowLongPtr(dialog, DWLP_USER));
        HMENU menu = ClrBuildOptionsMenu(record, FALSE);
        ClrEnableColorMenus(record, menu, TRUE);
        halftoneGrayed = grayed(menu, ClrCmdHalftone);
        press(dialog, IDCANCEL);
    }, screen);
    EXPECT_FALSE(halftoneGrayed);
}

// A user palette read from a text palette and changed in the dialog cannot be written back:
// OK asks, No keeps the dialog open, Yes reads the palette from its file again.
TEST_F(ColourDialogTest, OkOnAChangedTextPaletteAsksFirst)
{
    const std::string folder = testing_support::FreshTempDir("colour-dialog-text-palette");
    const std::string file = folder + "/sky.cmy";
    {
        std::FILE* out = std::fopen(file.c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fputs("\"Sky\" 100 20 0 0\n\"Sand\" 0 10 40 0\n", out);
        std::fclose(out);
    }
    ASSERT_TRUE(PalLoadUserPalette(&m_context, platform::PathFromHost(file).c_str(), 0));
    m_entries = m_context.userPalette.entries;
    ASSERT_EQ(m_context.userPalette.count, 2);
    ColorValue colour = rgb(10, 20, 30);
    bool openAfterNo = false;
    const BOOL result = run(&colour, [&](HWND dialog) {
        const ColorValue added = rgb(1, 2, 3);
        PalAppendEntry(&m_context, &added, "Added");
        platform::WinTestAnswerMessageBoxOnce(kCaption, IDNO);
        press(dialog, IDOK);
        openAfterNo = ::IsWindow(dialog) && m_context.userPalette.count == 3;
        platform::WinTestAnswerMessageBoxOnce(kCaption, IDYES);
        press(dialog, IDOK);
    });
    m_entries = m_context.userPalette.entries;
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(result, TRUE);
    EXPECT_EQ(m_context.userPalette.count, 2);
    EXPECT_FALSE(m_context.userPalette.modified);
    const auto& boxes = platform::WinTestMessageBoxes();
    ASSERT_GE(boxes.size(), 2u);
    // The palette file is named as the host system names it.
    EXPECT_NE(boxes[boxes.size() - 1].text.find(file), std::string::npos) << boxes.back().text;
}

// The dialog run on its own (its user-interface context made as it opens) keeps the colour in
// its model and tells the colour's index in its palette.
TEST_F(ColourDialogTest, RunningTheDialogGivesTheColoursIndexInItsPalette)
{
    ColorValue colour = rgb(0, 0, 255); // entry 2
    int index = -5;
    m_parent.m_steps.push_back([&](HWND dialog) { press(dialog, IDOK); });
    EXPECT_EQ(ClrRunColorDialog(&m_context, m_parent.m_hWnd, &colour, nullptr, &index, nullptr, "Fill", 0, 0), IDOK);
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(same(colour, rgb(0, 0, 255)));
    colour = rgb(9, 9, 9);
    m_parent.m_steps.push_back([&](HWND dialog) { press(dialog, IDOK); });
    ClrRunColorDialog(&m_context, m_parent.m_hWnd, &colour, nullptr, &index, nullptr, "Fill", 0, 0);
    EXPECT_EQ(index, -1);
}

// The swatches stand one above the other. While the colour is in gamut the new colour's swatch
// reaches from just inside the reference swatch over the in-gamut swatch, and the note and the
// button that bring a colour into gamut are hidden.
TEST_F(ColourDialogTest, AnInGamutColoursSwatchCoversTheInGamutSwatch)
{
    ColorValue colour = rgb(10, 20, 30);
    RECT fresh{}, reference{}, gamut{};
    bool noteShown = true, buttonShown = true;
    run(&colour, [&](HWND dialog) {
        const auto rectOf = [dialog](int id) {
            RECT rect{};
            ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
            return rect;
        };
        fresh = rectOf(IDC_CLRDLG_NEW_SWATCH);
        reference = rectOf(IDC_CLRDLG_REF_SWATCH);
        gamut = rectOf(IDC_CLRDLG_GAMUT_SWATCH);
        noteShown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_CLRDLG_GAMUT_NOTE)) != FALSE;
        buttonShown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_CLRDLG_TO_GAMUT)) != FALSE;
        press(dialog, IDCANCEL);
    });
    EXPECT_LT(reference.bottom, gamut.top);
    EXPECT_EQ(fresh.top, reference.bottom - 2);
    EXPECT_EQ(fresh.bottom, gamut.bottom);
    EXPECT_FALSE(noteShown);
    EXPECT_FALSE(buttonShown);
}

// The spot functions the halftone screen lists are held while a dialog with a screen record
// runs, and only then.
int g_spotFunctionUsers = 0;
int g_spotFunctionUses = 0;

TEST_F(ColourDialogTest, TheSpotFunctionsAreHeldWhileADialogWithAScreenRuns)
{
    const ClrSpotFunctionProvider provider{
        [] { ++g_spotFunctionUses; return ++g_spotFunctionUsers; },
        [] { return --g_spotFunctionUsers; },
        nullptr};
    ClrSetSpotFunctionProvider(&provider);
    g_spotFunctionUsers = 0;
    g_spotFunctionUses = 0;
    struct Case {
        bool withScreen;
        int usersWhileOpen;
        int uses;
    } const cases[] = {{true, 1, 1}, {false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withScreen);
        g_spotFunctionUses = 0;
        ColorValue colour = rgb(1, 2, 3);
        BYTE screen[16] = {};
        int usersWhileOpen = -1;
        run(&colour, [&](HWND dialog) {
            usersWhileOpen = g_spotFunctionUsers;
            press(dialog, IDCANCEL);
        }, c.withScreen ? screen : nullptr);
        EXPECT_EQ(usersWhileOpen, c.usersWhileOpen);
        EXPECT_EQ(g_spotFunctionUses, c.uses);
        EXPECT_EQ(g_spotFunctionUsers, 0);
    }
    ClrSetSpotFunctionProvider(nullptr);
}

} // namespace
} // namespace colouruitest

namespace colouruitest {
namespace {

// The paint area view: the paint area stands in the main view's place, a colour picked there
// becomes the dialog's colour, and the options menu's picture and brush commands reach it.
TEST_F(ColourDialogTest, ThePaintAreaViewPicksAndTakesItsCommands)
{
    ColorValue colour = rgb(10, 20, 30);
    bool areaShown = false, mainHidden = false;
    LRESULT nibSize = 0, paintTool = 0, densityAtStart = 0, density = 0;
    bool mixEnabled = false;
    ColorValue cleared{};
    const BOOL result = run(&colour, [&](HWND dialog) {
        chooseGroup(dialog, ClrGroupMixers);
        chooseRow(dialog, 1); // the paint area
        HWND area = ::GetDlgItem(dialog, IDC_CLRDLG_PAINT_AREA);
        areaShown = ::IsWindowVisible(area) != FALSE;
        mainHidden = ::IsWindowVisible(::GetDlgItem(dialog, IDC_CLRDLG_MAIN)) == FALSE;
        press(dialog, ClrCmdBrushSmall + 2);
        nibSize = ::SendMessage(area, PAM_GETNIBSIZE, 0, 0);
        press(dialog, ClrCmdClearPicture);
        ::SendMessage(area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        ::SendMessage(area, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        ClrPaintAreaGetColor(dialog, IDC_CLRDLG_PAINT_AREA, &cleared);
        press(dialog, IDC_CLRDLG_PAINT_TOOL);
        paintTool = ::SendMessage(area, PAM_GETTOOL, 0, 0);
        mixEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_CLRDLG_MIX)) != FALSE;
        densityAtStart = ::SendMessage(area, PAM_GETNIBPERCENTB, 0, 0);
        SliderSetPos(dialog, IDC_CLRDLG_MIX, 80);
        press(dialog, IDC_CLRDLG_MIX);
        density = ::SendMessage(area, PAM_GETNIBPERCENTB, 0, 0);
        press(dialog, IDC_CLRDLG_PICK_TOOL);
        // The pick is posted: OK once the dialog has taken it.
        m_parent.m_steps.push_back([](HWND next) { press(next, IDOK); });
    });
    EXPECT_TRUE(areaShown);
    EXPECT_TRUE(mainHidden);
    EXPECT_EQ(nibSize, 40);
    EXPECT_EQ(paintTool, ClrPaintToolPaint);
    EXPECT_TRUE(mixEnabled); // with the paint tool
    EXPECT_EQ(densityAtStart, 50);
    EXPECT_EQ(density, 20); // the nib's density is 100 less the mix
    EXPECT_TRUE(same(cleared, rgb(255, 255, 255)));
    EXPECT_EQ(result, TRUE);
    EXPECT_TRUE(same(colour, rgb(255, 255, 255))); // in the mixers' RGB model
}

} // namespace
} // namespace colouruitest

namespace colouruitest {
namespace {

// A library colour picked in its palette view is named once with the library's prefix.
TEST_F(ColourDialogTest, ALibraryColourIsNamedWithItsPrefixOnce)
{
    MemHandle block = MemAlloc(1, 0, 3 * sizeof(PaletteEntry));
    ASSERT_NE(block, 0u);
    auto* entries = static_cast<PaletteEntry*>(MemLock(block, 0));
    entries[0] = PaletteEntry{rgb(0, 128, 128), "Teal"};
    entries[1] = PaletteEntry{rgb(128, 128, 0), "Olive"};
    MemUnlock(block);
    m_context.libraryPalette.entries = block;
    m_context.libraryPalette.count = 2;
    m_context.libraryPalette.type = PalTypeLibrary7;
    ColorValue colour = rgb(128, 128, 0);
    colour.paletteType = PalTypeLibrary7;
    char name[64] = {};
    run(&colour, [&](HWND dialog) {
        ::GetDlgItemText(dialog, IDC_CLRDLG_NAME, name, sizeof name);
        press(dialog, IDCANCEL);
    });
    EXPECT_STREQ(name, (std::string(ResLoadString(14478)) + "Olive").c_str());
    MemFree(m_context.libraryPalette.entries);
    m_context.libraryPalette = PaletteStore();
}

} // namespace
} // namespace colouruitest

namespace colouruitest {
namespace {

// The help engine stand-in keeps the topics asked for.
std::vector<std::pair<DWORD, DWORD>> g_helpMap;
BOOL keepHelpMap(HWND, LPCSTR, UINT, ULONG_PTR data)
{
    g_helpMap.clear();
    for (const DWORD* pair = reinterpret_cast<const DWORD*>(data); pair[0] != 0; pair += 2)
        g_helpMap.emplace_back(pair[0], pair[1]);
    return TRUE;
}

DWORD topicOf(DWORD item)
{
    for (const auto& [id, topic] : g_helpMap)
        if (id == item)
            return topic;
    return 0;
}

// Help on the dialog's items: the main view's topic is the view's, the swatch group's the
// swatch under the pointer.
TEST_F(ColourDialogTest, HelpFollowsTheViewAndTheSwatchUnderThePointer)
{
    HelpSetEngine(&keepHelpMap);
    ColorValue colour = rgb(10, 20, 30);
    DWORD mainTopic = 0, referenceTopic = 0, groupTopic = 0;
    run(&colour, [&](HWND dialog) {
        HELPINFO info{};
        info.cbSize = sizeof info;
        info.hItemHandle = ::GetDlgItem(dialog, IDC_CLRDLG_MAIN);
        ::SendMessage(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        mainTopic = topicOf(IDC_CLRDLG_MAIN);
        RECT swatch{};
        ::GetWindowRect(::GetDlgItem(dialog, IDC_CLRDLG_REF_SWATCH), &swatch);
        info.hItemHandle = ::GetDlgItem(dialog, IDC_CLRDLG_SWATCH_GROUP);
        info.MousePos = POINT{(swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2};
        ::SendMessage(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        referenceTopic = topicOf(IDC_CLRDLG_SWATCH_GROUP);
        info.MousePos = POINT{swatch.left - 200, swatch.top};
        ::SendMessage(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        groupTopic = topicOf(IDC_CLRDLG_SWATCH_GROUP);
        press(dialog, IDCANCEL);
    });
    HelpSetEngine(nullptr);
    EXPECT_EQ(mainTopic, ClrFindViewInfo(ClrViewRgb)->helpId);
    EXPECT_EQ(referenceTopic, 0x380003fcu);
    EXPECT_EQ(groupTopic, 0x380003fdu);
    EXPECT_EQ(topicOf(IDC_CLRDLG_NAME), 0x380003EDu); // from the dialog's map
}

} // namespace
} // namespace colouruitest

namespace colouruitest {
namespace {

// The context menus from the keyboard: over the user palette strip the palette commands (its
// first, naming the colour into the palette), over the main view the options menu (its first,
// adding the colour).
TEST_F(ColourDialogTest, ContextMenusCarryOutTheChosenCommand)
{
    ColorValue colour = rgb(10, 20, 30);
    const int count = m_context.userPalette.count;
    int afterStrip = 0, afterMain = 0;
    auto chooseFirst = [] {
        testing_support::RunFromTimer(10, [] {
            testing_support::KeyStroke(VK_DOWN);
            testing_support::KeyStroke(VK_RETURN);
        });
    };
    run(&colour, [&](HWND dialog) {
        ::SetDlgItemText(dialog, IDC_CLRDLG_NAME, "Dusk");
        chooseFirst();
        ::SendMessage(dialog, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, IDC_CLRDLG_STRIP)), -1);
        afterStrip = m_context.userPalette.count;
        ::SetDlgItemText(dialog, IDC_CLRDLG_NAME, "Dawn");
        chooseFirst();
        ::SendMessage(dialog, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, IDC_CLRDLG_MAIN)), -1);
        afterMain = m_context.userPalette.count;
        press(dialog, IDCANCEL);
    });
    EXPECT_EQ(afterStrip, count + 1);
    EXPECT_EQ(afterMain, count + 2);
    m_entries = m_context.userPalette.entries; // cancelling put back a copy of the block
}

} // namespace
} // namespace colouruitest
