#include "colourui/halftonedialog.h"

#include "controls/nbx.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "tests/colourui/colourui_fixture.h"
#include "tests/dialogs/dialogshot.h"

#include <functional>
#include <string>

namespace colouruitest {
namespace {

constexpr ATOM kRoundDot = 0xC101;
constexpr ATOM kEllipse = 0xC102;

int twoSpotFunctions(int kinds, ClrSpotFunctionProc proc, void* data)
{
    EXPECT_EQ(kinds, 2);
    if (proc(kRoundDot, "Round Dot", data))
        proc(kEllipse, "Ellipse", data);
    return 1;
}

ClrHalftoneScreen screenOf(WORD kind, WORD frequency, LONG angle, WORD spotFunction = 0)
{
    ClrHalftoneScreen screen{};
    screen.kind = kind;
    screen.value = 1.5f;
    screen.frequency = frequency;
    screen.angle = angle;
    screen.spotFunction = spotFunction;
    return screen;
}

bool sameScreen(const ClrHalftoneScreen& a, const ClrHalftoneScreen& b)
{
    return a.kind == b.kind && a.value == b.value && a.angle == b.angle && a.frequency == b.frequency &&
           a.spotFunction == b.spotFunction;
}

class HalftoneDialogTest : public ColourUiTest {
protected:
    void SetUp() override
    {
        ColourUiTest::SetUp();
        ASSERT_TRUE(NbxRegisterClass());
        const ClrSpotFunctionProvider provider{nullptr, nullptr, &twoSpotFunctions};
        ClrSetSpotFunctionProvider(&provider);
    }
    void TearDown() override
    {
        ClrSetSpotFunctionProvider(nullptr);
        NbxUnregisterClass();
        ColourUiTest::TearDown();
    }

    // Runs the dialog on the record; the step acts on the open dialog.
    INT_PTR run(ClrHalftoneScreen* screen, std::function<void(HWND)> step)
    {
        m_parent.m_steps.push_back(std::move(step));
        return ClrHalftoneScreenDialog(m_parent.m_hWnd, screen, 0, FALSE);
    }

    static LRESULT selection(HWND dialog)
    {
        return ::SendDlgItemMessage(dialog, IDC_HALFTONE_LIST, LB_GETCURSEL, 0, 0);
    }
    static void choose(HWND dialog, int entry)
    {
        ::SendDlgItemMessage(dialog, IDC_HALFTONE_LIST, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_HALFTONE_LIST, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_HALFTONE_LIST)));
    }
    static bool boxesEnabled(HWND dialog)
    {
        bool all = true;
        bool none = true;
        for (int id = IDC_HALFTONE_FREQUENCY; id <= IDC_HALFTONE_GROUP; ++id) {
            const bool enabled = ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
            all = all && enabled;
            none = none && !enabled;
        }
        EXPECT_TRUE(all || none);
        return all;
    }
    static void press(HWND dialog, int id) { ::SendMessage(dialog, WM_COMMAND, id, 0); }
};

TEST_F(HalftoneDialogTest, OpensOnTheRecordAndOkWritesTheBoxesBack)
{
    ClrHalftoneScreen screen = screenOf(1, 85, 15500000);
    LRESULT shownSelection = -2;
    double shownFrequency = 0;
    double shownAngle = 0;
    bool enabled = false;
    std::string entries;
    const INT_PTR result = run(&screen, [&](HWND dialog) {
        shownSelection = selection(dialog);
        shownFrequency = NbxGetValue(dialog, IDC_HALFTONE_FREQUENCY, 16);
        shownAngle = NbxGetValue(dialog, IDC_HALFTONE_ANGLE, 11);
        enabled = boxesEnabled(dialog);
        const LRESULT count = ::SendDlgItemMessage(dialog, IDC_HALFTONE_LIST, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[64] = "";
            ::SendDlgItemMessage(dialog, IDC_HALFTONE_LIST, LB_GETTEXT, static_cast<WPARAM>(i),
                                 reinterpret_cast<LPARAM>(text));
            entries += std::string(text) + "|";
        }
        NbxSetValue(dialog, IDC_HALFTONE_FREQUENCY, 133, 16);
        NbxSetValue(dialog, IDC_HALFTONE_ANGLE, -22.5, 11);
        choose(dialog, 2);
        ExpectDrawnAsTemplate(dialog, "line-screen", {{IDC_HALFTONE_LIST, {7, 18, 100, 85}, true},
                                                      {IDC_HALFTONE_GROUP, {114, 7, 115, 60}},
                                                      {IDC_HALFTONE_FREQUENCY, {158, 20, 36, 14}},
                                                      {IDC_HALFTONE_FREQUENCY_UNITS, {197, 22, 24, 8}},
                                                      {IDC_HALFTONE_ANGLE_LABEL, {120, 44, 40, 8}},
                                                      {IDC_HALFTONE_ANGLE, {158, 42, 36, 14}},
                                                      {IDC_HALFTONE_ANGLE_UNITS, {197, 44, 30, 8}},
                                                      {IDOK, {120, 89, 50, 14}},
                                                      {IDCANCEL, {179, 89, 50, 14}}});
        press(dialog, IDOK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shownSelection, 1);
    EXPECT_DOUBLE_EQ(shownFrequency, 85.0);
    EXPECT_DOUBLE_EQ(shownAngle, 15.5);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(entries, "Default Screen|Dot Screen|Line Screen|Round Dot|Ellipse|");
    EXPECT_EQ(screen.kind, 2);
    EXPECT_EQ(screen.frequency, 133);
    EXPECT_EQ(screen.angle, -22500000);
    EXPECT_EQ(screen.value, 1.5f); // only a reset clears it
}

TEST_F(HalftoneDialogTest, AnglesRoundToTheNearestMillionthAndValuesStayInRange)
{
    struct RangeCase {
        double frequency;
        double angle;
        WORD storedFrequency;
        LONG storedAngle;
    };
    const RangeCase cases[] = {
        {60.9, 15.5, 60, 15500000},
        {1500, 360, 1500, 360000000},
        {2000, 400, 1500, 360000000},
        {-5, -400, 0, -360000000},
        // Products just short of a whole number round instead of truncating.
        {0, -268.4, 0, -268400000},
        {7, 4.1, 7, 4100000},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.angle);
        ClrHalftoneScreen screen = screenOf(1, 85, 0);
        run(&screen, [&](HWND dialog) {
            NbxSetValue(dialog, IDC_HALFTONE_FREQUENCY, c.frequency, 16);
            NbxSetValue(dialog, IDC_HALFTONE_ANGLE, c.angle, 11);
            press(dialog, IDOK);
        });
        EXPECT_EQ(screen.frequency, c.storedFrequency);
        EXPECT_EQ(screen.angle, c.storedAngle);
    }
}

TEST_F(HalftoneDialogTest, SpotFunctionsAreChosenByTheirAtoms)
{
    ClrHalftoneScreen screen = screenOf(3, 100, 0, kEllipse);
    LRESULT shown = -2;
    run(&screen, [&](HWND dialog) {
        shown = selection(dialog);
        choose(dialog, 3);
        press(dialog, IDOK);
    });
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(screen.kind, 3);
    EXPECT_EQ(screen.spotFunction, kRoundDot);

    // An atom the module does not list selects nothing and OK keeps the kind and atom.
    ClrHalftoneScreen unknown = screenOf(3, 100, 0, 0xC1FF);
    run(&unknown, [&](HWND dialog) {
        shown = selection(dialog);
        press(dialog, IDOK);
    });
    EXPECT_EQ(shown, LB_ERR);
    EXPECT_EQ(unknown.kind, 3);
    EXPECT_EQ(unknown.spotFunction, 0xC1FF);
}

TEST_F(HalftoneDialogTest, FirstEntryResetsAndDisablesTheBoxes)
{
    ClrHalftoneScreen screen = screenOf(3, 100, 10000000, kRoundDot);
    double frequency = 0;
    double angle = 0;
    bool enabled = true;
    const INT_PTR result = run(&screen, [&](HWND dialog) {
        choose(dialog, 0);
        frequency = NbxGetValue(dialog, IDC_HALFTONE_FREQUENCY, 16);
        angle = NbxGetValue(dialog, IDC_HALFTONE_ANGLE, 11);
        enabled = boxesEnabled(dialog);
        press(dialog, IDOK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_DOUBLE_EQ(frequency, 60.0);
    EXPECT_DOUBLE_EQ(angle, 45.0);
    EXPECT_FALSE(enabled);
    ClrHalftoneScreen defaults = screenOf(0, 60, 45000000);
    defaults.value = 0.0f;
    EXPECT_TRUE(sameScreen(screen, defaults));

    // A record of the first kind opens with the boxes disabled.
    run(&screen, [&](HWND dialog) {
        enabled = boxesEnabled(dialog);
        press(dialog, IDCANCEL);
    });
    EXPECT_FALSE(enabled);
}

TEST_F(HalftoneDialogTest, CancelLeavesTheRecordAloneEvenAfterAReset)
{
    const ClrHalftoneScreen before = screenOf(2, 120, 30000000);
    ClrHalftoneScreen screen = before;
    const INT_PTR result = run(&screen, [&](HWND dialog) {
        choose(dialog, 0);
        NbxSetValue(dialog, IDC_HALFTONE_FREQUENCY, 99, 16);
        press(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(sameScreen(screen, before));
}

TEST_F(HalftoneDialogTest, TellsItsParentWhenItOpensAndCloses)
{
    ClrHalftoneScreen screen = screenOf(1, 85, 0);
    HWND seen = nullptr;
    Forget();
    run(&screen, [&](HWND dialog) {
        seen = dialog;
        press(dialog, IDCANCEL);
    });
    std::vector<std::pair<WPARAM, LPARAM>> notes;
    for (const GridMessage& m : m_parent.m_log)
        if (m.message == CLR_DIALOG_NOTIFY)
            notes.emplace_back(m.wParam, m.lParam);
    ASSERT_NE(seen, nullptr);
    const WPARAM dialog = reinterpret_cast<WPARAM>(seen);
    EXPECT_EQ(notes, (std::vector<std::pair<WPARAM, LPARAM>>{{dialog, CLR_HALFTONE_NOTIFY_VALUE}, {dialog, 0}}));
}

TEST_F(HalftoneDialogTest, AnsweredDialogsAndMissingRecords)
{
    const ClrHalftoneScreen before = screenOf(1, 85, 15500000);
    ClrHalftoneScreen screen = before;
    platform::WinTestAnswerDialog(CLR_HALFTONE_DIALOG_ID, IDOK);
    EXPECT_EQ(ClrHalftoneScreenDialog(m_parent.m_hWnd, &screen, 0, TRUE), 1);
    EXPECT_TRUE(sameScreen(screen, before));
    platform::WinTestAnswerDialog(CLR_HALFTONE_DIALOG_ID, IDCANCEL);
    EXPECT_EQ(ClrHalftoneScreenDialog(m_parent.m_hWnd, &screen, 0, TRUE), 0);
    EXPECT_TRUE(sameScreen(screen, before));
    EXPECT_EQ(ClrHalftoneScreenDialog(m_parent.m_hWnd, nullptr, 0, TRUE), 0);
}

} // namespace
} // namespace colouruitest
