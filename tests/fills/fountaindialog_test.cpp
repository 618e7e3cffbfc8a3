// The fountain fill dialog run modally on the resource library's template: what it shows of a
// fountain, typed values, kind and mode switches, the preview drag, the marker bar and the
// position box, and the launcher's OK and Cancel.
#include "fills/fountaindialog.h"
#include "fills/fountainpresets.h"

#include "fillstest.h"
#include "helpnotelistener.h"
#include "pentest.h"

#include "colourui/colourui.h"
#include "platform/window/controls.h"
#include "tests/dialogs/dialogshot.h"

#include <string>
#include <vector>

namespace {

FillFountain TwoColourFountain(WORD kind)
{
    FillFountain fountain = {};
    fountain.header.type = FillTypeFountain;
    fountain.kind = kind;
    PSOptionsInit(&fountain.psOptions);
    fountain.angle = 30000000;
    fountain.centerX = 20;
    fountain.centerY = -10;
    fountain.edgePad = 5;
    fountain.blend = 1;
    fountain.midPointSwitch = 1;
    fountain.midPoint = 50;
    fountain.stopCount = 2;
    fountain.stops[0] = {Rgb(0, 0, 0), 0, 0};
    fountain.stops[1] = {Rgb(255, 255, 255), 100, 0};
    return fountain;
}

class FountainDialogTest : public PenUiTest {
protected:
    void SetUp() override
    {
        PenUiTest::SetUp();
        m_context.fountainPreviewSteps = 50;
        m_context.fountainStepsLimit = 256;
        m_context.colorContext = nullptr;
        m_fountain = TwoColourFountain(2);
        // The presets come from a folder of the test's own.
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
    }
    // Through the launcher, which edits a copy; or straight on m_fountain, so that the steps see
    // every change as the dialog makes it.
    int launch() { return FountainDialogLaunch(m_owner.m_hWnd, &m_context, &m_fountain); }
    int run()
    {
        FountainDialogParams params = {&m_fountain, 50, 256, 15000000, nullptr, 0};
        return FountainDialogRun(m_owner.m_hWnd, &params);
    }

    static void Commit(HWND dialog, int id, double value, UnitType unit = kWorld)
    {
        NbxSetValue(dialog, id, value, unit);
        command(dialog, id, NBXN_COMMIT);
    }
    static void ChooseKind(HWND dialog, WORD kind)
    {
        ::SendDlgItemMessage(dialog, IDC_FOUNTAIN_KIND, CB_SETCURSEL, kind - 1, 0);
        command(dialog, IDC_FOUNTAIN_KIND, CBN_SELCHANGE);
    }
    static bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
    static HWND MarkerBar(HWND dialog) { return ::FindWindowEx(dialog, nullptr, FOUNTAIN_MARKERS_CLASS, nullptr); }

    FillFountain m_fountain = {};
};

TEST_F(FountainDialogTest, TheDialogShowsTheFountainAndCancelKeepsIt)
{
    LRESULT kind = -1;
    bool angle = true;
    bool centre = false;
    bool custom = true;
    double steps = 0;
    std::string typed;
    m_owner.m_steps.push_back([&](HWND dialog) {
        kind = ::SendDlgItemMessage(dialog, IDC_FOUNTAIN_KIND, CB_GETCURSEL, 0, 0);
        angle = Enabled(dialog, IDC_FOUNTAIN_ANGLE);
        centre = Enabled(dialog, IDC_FOUNTAIN_CENTER_X);
        custom = visible(dialog, IDC_FOUNTAIN_POSITION);
        steps = NbxGetValue(dialog, IDC_FOUNTAIN_STEPS, 22);
        // The presets box takes a typed name (a new preset's).
        ::SetDlgItemText(dialog, IDC_FOUNTAIN_PRESETS, "Dusk");
        char name[32] = "";
        ::GetDlgItemText(dialog, IDC_FOUNTAIN_PRESETS, name, sizeof name);
        typed = name;
        Commit(dialog, IDC_FOUNTAIN_EDGE_PAD, 30);
        ChooseKind(dialog, FountainConical);
        ExpectDrawnAsTemplate(dialog, "conical", {{IDC_FOUNTAIN_KIND, {44, 7, 70, 80}, true},
                                                  {IDC_FOUNTAIN_ANGLE, {44, 26, 50, 14}},
                                                  {IDC_FOUNTAIN_STEPS, {44, 44, 50, 14}},
                                                  {IDC_FOUNTAIN_STEPS_LOCK, {100, 44, 13, 13}},
                                                  {IDC_FOUNTAIN_CENTER_X, {56, 72, 45, 14}},
                                                  {IDC_FOUNTAIN_CENTER_Y, {56, 89, 45, 14}},
                                                  {IDC_FOUNTAIN_EDGE_PAD, {44, 113, 45, 14}},
                                                  {IDC_FOUNTAIN_PREVIEW_FRAME, {136, 7, 90, 90}},
                                                  {IDC_FOUNTAIN_PREVIEW, {139, 10, 84, 84}},
                                                  {IDC_FOUNTAIN_TWO_COLOR_MODE, {13, 146, 50, 10}},
                                                  {IDC_FOUNTAIN_CUSTOM_MODE, {13, 160, 50, 10}},
                                                  {IDC_FOUNTAIN_FROM, {92, 144, 40, 14}},
                                                  {IDC_FOUNTAIN_TO, {92, 162, 40, 14}},
                                                  {IDC_FOUNTAIN_BLEND_DIRECT, {140, 144, 16, 12}},
                                                  {IDC_FOUNTAIN_BLEND_1, {140, 157, 16, 12}},
                                                  {IDC_FOUNTAIN_BLEND_2, {140, 170, 16, 12}},
                                                  {IDC_FOUNTAIN_WHEEL, {164, 140, 48, 48}},
                                                  {IDC_FOUNTAIN_MIDPOINT, {222, 158, 88, 16}},
                                                  {IDC_FOUNTAIN_PRESETS, {234, 18, 77, 80}, true},
                                                  {IDC_FOUNTAIN_PS_OPTIONS, {7, 242, 90, 14}},
                                                  {IDOK, {186, 242, 60, 14}},
                                                  {IDCANCEL, {251, 242, 60, 14}}});
        command(dialog, IDCANCEL);
    });
    ColorContext colours; // for the colour buttons, which show the two colours
    m_context.colorContext = &colours;
    const FillFountain before = m_fountain;
    EXPECT_EQ(launch(), 0);
    ClrUiFreeContext(&colours);
    m_context.colorContext = nullptr;
    EXPECT_EQ(kind, 1);
    EXPECT_FALSE(angle) << "a radial fountain has no angle";
    EXPECT_TRUE(centre);
    EXPECT_FALSE(custom) << "a two-colour blend shows no stop controls";
    EXPECT_DOUBLE_EQ(steps, 50) << "a fountain without steps shows the default";
    EXPECT_EQ(typed, "Dusk");
    EXPECT_EQ(std::memcmp(&before, &m_fountain, sizeof m_fountain), 0);
}

// The window of the colour context hears of the dialog, with its help id, while it is open, and
// with 0 when it closes.
TEST_F(FountainDialogTest, TheColourContextsWindowHearsOfTheDialogWhileItIsOpen)
{
    CWnd colourWindow;
    ASSERT_TRUE(colourWindow.CreateEx(0, DialogOwnerClass(), "Colours", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                      nullptr));
    ColorContext colours;
    colours.ownerWindow = colourWindow.m_hWnd;
    m_context.colorContext = &colours;
    std::vector<HelpNoteListener::Note> whileOpen;
    HWND shown = nullptr;
    {
        HelpNoteListener help(colourWindow.m_hWnd);
        m_owner.m_steps.push_back([&](HWND dialog) {
            shown = dialog;
            whileOpen = help.notes();
            command(dialog, IDCANCEL);
        });
        EXPECT_EQ(launch(), 0);
        const std::vector<HelpNoteListener::Note> expected = {{WPARAM(shown), 22532}, {WPARAM(shown), 0}};
        EXPECT_EQ(help.notes(), expected);
    }
    const std::vector<HelpNoteListener::Note> opened = {{WPARAM(shown), 22532}};
    EXPECT_EQ(whileOpen, opened);
    ClrUiFreeContext(&colours);
    m_context.colorContext = nullptr;
    colourWindow.DestroyWindow();
}

TEST_F(FountainDialogTest, TypedValuesAreStoredRounded)
{
    struct Case {
        const char* name;
        int box;
        double value;
        LONG FillFountain::*field;
        WORD FillFountain::*word;
        long expected;
    } cases[] = {
        {"angle with a fraction", IDC_FOUNTAIN_ANGLE, 15.5, &FillFountain::angle, nullptr, 15500000},
        {"angle below half a millionth", IDC_FOUNTAIN_ANGLE, -0.0000004, &FillFountain::angle, nullptr, 0},
        {"the default steps are no steps", IDC_FOUNTAIN_STEPS, 50, nullptr, &FillFountain::steps, 0},
        {"other steps", IDC_FOUNTAIN_STEPS, 30, nullptr, &FillFountain::steps, 30},
        {"centre x", IDC_FOUNTAIN_CENTER_X, -40, &FillFountain::centerX, nullptr, -40},
        {"edge pad", IDC_FOUNTAIN_EDGE_PAD, 12, nullptr, &FillFountain::edgePad, 12},
    };
    for (const Case& c : cases) {
        m_fountain = TwoColourFountain(FountainSquare);
        m_fountain.steps = 20;
        m_owner.m_steps.push_back([&](HWND dialog) {
            Commit(dialog, c.box, c.value, c.box == IDC_FOUNTAIN_STEPS ? 22 : kWorld);
            command(dialog, IDOK);
        });
        ASSERT_EQ(launch(), 1) << c.name;
        long stored = c.field ? m_fountain.*c.field : m_fountain.*c.word;
        EXPECT_EQ(stored, c.expected) << c.name;
    }
}

TEST_F(FountainDialogTest, KindsClearWhatTheyDoNotUse)
{
    m_fountain = TwoColourFountain(FountainConical);
    FillFountain linear = {};
    m_owner.m_steps.push_back([&](HWND dialog) {
        ChooseKind(dialog, FountainLinear);
        linear = m_fountain;
        ChooseKind(dialog, FountainRadial);
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(linear.angle, 30000000) << "linear keeps the angle";
    EXPECT_EQ(linear.centerX, 0) << "and drops the centre";
    EXPECT_EQ(linear.centerY, 0);
    EXPECT_EQ(m_fountain.kind, FountainRadial);
    EXPECT_EQ(m_fountain.angle, 0) << "radial drops the angle";
}

TEST_F(FountainDialogTest, TheTwoColourModeComesBackWithItsBlend)
{
    std::vector<WORD> blends;
    bool bar = false;
    m_owner.m_steps.push_back([&](HWND dialog) {
        command(dialog, IDC_FOUNTAIN_BLEND_2);
        blends.push_back(m_fountain.blend);
        click(dialog, IDC_FOUNTAIN_CUSTOM_MODE);
        blends.push_back(m_fountain.blend);
        bar = ::IsWindowVisible(MarkerBar(dialog)) != FALSE;
        click(dialog, IDC_FOUNTAIN_TWO_COLOR_MODE);
        blends.push_back(m_fountain.blend);
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(blends, (std::vector<WORD>{2, 3, 2}));
    EXPECT_TRUE(bar) << "custom mode shows the marker bar";
}

TEST_F(FountainDialogTest, PostScriptOptionsNeedSpotStopsOnly)
{
    struct Case {
        const char* name;
        BYTE firstModel;
        BYTE lastModel;
        bool enabled;
    } cases[] = {
        {"both spot", 1, 1, true},
        {"one RGB", 1, ClrModelRGB, false},
    };
    for (const Case& c : cases) {
        m_fountain.stops[0].color.model = c.firstModel;
        m_fountain.stops[1].color.model = c.lastModel;
        bool enabled = !c.enabled;
        m_owner.m_steps.push_back([&](HWND dialog) {
            enabled = Enabled(dialog, IDC_FOUNTAIN_PS_OPTIONS);
            command(dialog, IDCANCEL);
        });
        EXPECT_EQ(launch(), 0);
        EXPECT_EQ(enabled, c.enabled) << c.name;
    }
}

TEST_F(FountainDialogTest, DraggingTheRadialPreviewMovesTheCentre)
{
    m_fountain.centerX = m_fountain.centerY = 0;
    RECT rect = {};
    m_owner.m_steps.push_back([&](HWND dialog) {
        HWND preview = ::GetDlgItem(dialog, IDC_FOUNTAIN_PREVIEW);
        ::GetClientRect(preview, &rect);
        int x = rect.right / 2 + rect.right / 4;
        int y = rect.bottom / 2 + rect.bottom / 4;
        ::SendMessage(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rect.right / 2, rect.bottom / 2));
        ::SendMessage(preview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessage(preview, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        command(dialog, IDOK);
    });
    ASSERT_EQ(launch(), 1);
    EXPECT_EQ(m_fountain.centerX, (rect.right / 4) * 100 / rect.right);
    EXPECT_EQ(m_fountain.centerY, -((rect.bottom / 4) * 100 / rect.bottom)) << "down the preview is negative";
    EXPECT_EQ(m_fountain.angle, 0);
}

TEST(FountainDragTest, AnglesTurnCounterClockwiseAndSnapWithCtrl)
{
    const POINT centre = {50, 50};
    struct Case {
        const char* name;
        POINT point;
        BOOL snap;
        LONG expected;
    } cases[] = {
        {"right", {90, 50}, FALSE, 0},
        {"up", {50, 10}, FALSE, 90000000},
        {"down", {50, 90}, FALSE, -90000000},
        {"left", {10, 50}, FALSE, 180000000},
        {"20 degrees snaps down to 15", {50 + 94, 50 - 34}, TRUE, 15000000},
        {"minus 25 degrees snaps to minus 30", {50 + 90, 50 + 42}, TRUE, -30000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FountainDragAngle(centre, c.point, c.snap, 15000000), c.expected) << c.name;
    EXPECT_EQ(FountainDragAngle(centre, POINT{144, 16}, TRUE, 0), FountainDragAngle(centre, POINT{144, 16}, FALSE, 0))
        << "no step, no snapping";
}

TEST(FountainDragTest, CentreOffsetsStayWithinTheRangeAndSnapToTens)
{
    struct Case {
        const char* name;
        POINT offset;
        BOOL snap;
        LONG x;
        LONG y;
    } cases[] = {
        {"quarter right, quarter down", {25, 25}, FALSE, 25, -25},
        {"far outside", {400, -400}, FALSE, 100, 100},
        {"snapped", {37, -58}, TRUE, 30, 50},
        {"snapped negative", {-37, 58}, TRUE, -30, -50},
    };
    for (const Case& c : cases) {
        LONG x = 0;
        LONG y = 0;
        FountainDragCentre(100, 100, c.offset, c.snap, &x, &y);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
    }
}

TEST_F(FountainDialogTest, TheMarkerBarAndPositionBoxEditTheStops)
{
    m_fountain.blend = 3;
    std::vector<int> afterDoubleClick;
    std::vector<int> afterMove;
    std::vector<int> afterAdd;
    auto positions = [&] {
        std::vector<int> result;
        for (int i = 0; i < m_fountain.stopCount; ++i)
            result.push_back(m_fountain.stops[i].position);
        return result;
    };
    m_owner.m_steps.push_back([&](HWND dialog) {
        HWND bar = MarkerBar(dialog);
        ASSERT_NE(bar, nullptr);
        RECT rect = {};
        ::GetClientRect(bar, &rect);
        // Markers of half-width e: the track runs from 2e to W - 2e.
        RECT place = {};
        ::GetWindowRect(::GetDlgItem(dialog, IDC_FOUNTAIN_STRIP), &place);
        RECT barPlace = {};
        ::GetWindowRect(bar, &barPlace);
        int half = (place.left - barPlace.left) / 2;
        int left = 2 * half;
        int width = rect.right - 4 * half;
        // The first x whose track position is 40.
        int x40 = left + (40 * width + 99) / 100;
        ::SendMessage(bar, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x40, rect.bottom / 2));
        afterDoubleClick = positions();
        // The new stop is selected: the position box moves it.
        Commit(dialog, IDC_FOUNTAIN_POSITION, 60);
        afterMove = positions();
        // With the first stop selected the box adds a stop.
        ::SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
        ::SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
        Commit(dialog, IDC_FOUNTAIN_POSITION, 30);
        afterAdd = positions();
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(afterDoubleClick, (std::vector<int>{0, 40, 100}));
    EXPECT_EQ(afterMove, (std::vector<int>{0, 60, 100}));
    EXPECT_EQ(afterAdd, (std::vector<int>{0, 30, 60, 100}));
    EXPECT_EQ(m_fountain.stopCount, 4);
}

} // namespace
