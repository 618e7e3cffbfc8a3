// The time picture edit: the shown fields, stepping by keys and arrows within the range, the
// repeat timing of a held arrow, refused typing, blank mode and the drawn arrows.
#include "controls/timepicedit.h"
#include "controls_fixture.h"

#include "tests/support/input.h"

#include <string>
#include <vector>

namespace {

constexpr int IDC_TIME = 540;
constexpr int IDC_INNER = 541;

class TimePicEditTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        ASSERT_TRUE(CTimePicEdit::RegisterClass());
        m_hControl = ::CreateWindowEx(0, CTimePicEdit::kClassName, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 110,
                                      120, 24, m_hDialog, reinterpret_cast<HMENU>(IDC_TIME), nullptr, nullptr);
        ASSERT_NE(m_hControl, nullptr);
        m_pControl = dynamic_cast<CTimePicEdit*>(CWnd::FromHandlePermanent(m_hControl));
        ASSERT_NE(m_pControl, nullptr);
        // Rate 25, 2 frame digits, hours hidden.
        ASSERT_TRUE(m_pControl->Setup(IDC_INNER, 64800, 25, 2, 0, 3));
        Pump();
        TakeCommands();
    }

    std::string shown() const
    {
        CString text;
        m_pControl->GetEdit().GetWindowText(text);
        return static_cast<LPCSTR>(text);
    }
    void caretAt(int nPos)
    {
        m_pControl->GetEdit().SetFocus();
        m_pControl->GetEdit().SetSel(nPos, nPos);
    }
    std::vector<int> changes() { return TakeCodes(IDC_TIME); }
    POINT upArrow() const
    {
        RECT rc{};
        ::GetClientRect(m_hControl, &rc);
        return POINT{rc.right - 2 - (rc.bottom + 1) / 4, rc.top + 4};
    }

    HWND m_hControl = nullptr;
    CTimePicEdit* m_pControl = nullptr;
};

TEST_F(TimePicEditTest, ValuesShowAsMinutesSecondsAndFrames)
{
    struct Case {
        int value;
        const char* text;
    } const cases[] = {{1510, "01:00.10"}, {0, "00:00.00"}, {24, "00:00.24"}, {25 * 61 + 3, "01:01.03"}};
    for (const Case& c : cases) {
        m_pControl->SetValue(c.value);
        EXPECT_EQ(shown(), c.text) << c.value;
        EXPECT_EQ(m_pControl->GetValue(), c.value);
    }
    int h = -1, m = -1, s = -1, f = -1;
    m_pControl->SetValue(1510);
    m_pControl->GetFields(&h, &m, &s, &f);
    EXPECT_EQ(std::vector<int>({h, m, s, f}), std::vector<int>({0, 1, 0, 10}));
}

TEST_F(TimePicEditTest, UpAndDownStepTheFieldUnderTheCaret)
{
    struct Case {
        int caret;
        int key;
        int expected;
    } const cases[] = {
        {3, VK_UP, 1510 + 25},       // seconds
        {0, VK_UP, 1510 + 25 * 60},  // minutes
        {6, VK_DOWN, 1510 - 1},      // frames
        {7, VK_UP, 1510 + 1},
    };
    for (const Case& c : cases) {
        m_pControl->SetValue(1510);
        caretAt(c.caret);
        Key(c.key);
        Pump();
        EXPECT_EQ(m_pControl->GetValue(), c.expected) << c.caret;
        EXPECT_EQ(changes(), std::vector<int>{CTimePicEdit::NOTIFY_CHANGED}) << c.caret;
    }
}

TEST_F(TimePicEditTest, StepsBeyondTheRangeAreRefusedSilently)
{
    m_pControl->SetValue(0);
    caretAt(6);
    Key(VK_DOWN);
    Pump();
    EXPECT_EQ(m_pControl->GetValue(), 0);
    EXPECT_TRUE(changes().empty());
    m_pControl->SetValue(64800);
    caretAt(6);
    Key(VK_UP);
    Pump();
    EXPECT_EQ(m_pControl->GetValue(), 64800);
    EXPECT_TRUE(changes().empty());
}

TEST_F(TimePicEditTest, HeldArrowStepsAtOnceAfter200MsThenEvery50)
{
    m_pControl->SetValue(0);
    caretAt(6);
    const POINT pt = upArrow();
    POINT screen = pt;
    ::ClientToScreen(m_hControl, &screen);
    ASSERT_EQ(::WindowFromPoint(screen), m_hControl);
    testing_support::MousePress(m_hControl, pt.x, pt.y);
    Pump();
    EXPECT_EQ(m_pControl->GetValue(), 1);
    Wait(190);
    EXPECT_EQ(m_pControl->GetValue(), 1);
    Wait(10);
    EXPECT_EQ(m_pControl->GetValue(), 2);
    Wait(150);
    EXPECT_EQ(m_pControl->GetValue(), 5);
    EXPECT_TRUE(changes().empty()) << "told only at the release";
    testing_support::MouseRelease(m_hControl, pt.x, pt.y);
    Pump();
    EXPECT_EQ(changes(), std::vector<int>{CTimePicEdit::NOTIFY_CHANGED});
    Wait(200);
    EXPECT_EQ(m_pControl->GetValue(), 5);
}

TEST_F(TimePicEditTest, TypingAnInvalidFieldBeepsAndRestores)
{
    m_pControl->SetValue(1510);
    caretAt(0);
    const size_t nBeeps = platform::WinTestBeeps().size();
    Type("7");
    Pump();
    EXPECT_EQ(shown(), "01:00.10");
    EXPECT_EQ(platform::WinTestBeeps().size(), nBeeps + 1);
    EXPECT_TRUE(changes().empty());
    caretAt(1);
    Type("2");
    Pump();
    EXPECT_EQ(shown(), "02:00.10");
    EXPECT_EQ(changes(), std::vector<int>{CTimePicEdit::NOTIFY_CHANGED});
}

// A time typed after a click or a triple click: a single click selects the field under the
// caret and the typing fills on from there; a triple click selects the whole time. Separators
// typed where the picture has them pass without a beep.
TEST_F(TimePicEditTest, ATimeTypedAfterAClickFillsTheFields)
{
    struct Case {
        const char* name;
        int clicks;
        const char* typed;
        const char* text;
        int value;
    } const cases[] = {
        {"triple click, separators typed", 3, "00:02.00", "00:02.00", 2 * 25},
        {"triple click, digits only", 3, "000200", "00:02.00", 2 * 25},
        {"one click in the seconds", 1, "02.00", "01:02.00", 62 * 25},
    };
    HWND hEdit = m_pControl->GetEdit().GetSafeHwnd();
    RECT rc{};
    ::GetClientRect(hEdit, &rc);
    // The middle of the edit: the seconds of the centred "mm:ss.ff".
    const POINT mid{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    for (const Case& c : cases) {
        m_pControl->SetValue(1510);
        Pump();
        testing_support::PassDoubleClickTime();
        for (int i = 0; i < c.clicks; ++i) {
            testing_support::MousePress(hEdit, mid.x, mid.y);
            testing_support::MouseRelease(hEdit, mid.x, mid.y);
            Pump();
        }
        const size_t nBeeps = platform::WinTestBeeps().size();
        Type(c.typed);
        Pump();
        EXPECT_EQ(shown(), c.text) << c.name;
        EXPECT_EQ(m_pControl->GetValue(), c.value) << c.name;
        EXPECT_EQ(platform::WinTestBeeps().size(), nBeeps) << c.name;
        changes();
    }
}

TEST_F(TimePicEditTest, TypedValuesObeyTheRangeOfTheSteps)
{
    ::DestroyWindow(m_hControl);
    m_hControl = ::CreateWindowEx(0, CTimePicEdit::kClassName, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 110, 120, 24,
                                  m_hDialog, reinterpret_cast<HMENU>(IDC_TIME), nullptr, nullptr);
    m_pControl = dynamic_cast<CTimePicEdit*>(CWnd::FromHandlePermanent(m_hControl));
    ASSERT_NE(m_pControl, nullptr);
    // Minimum 100 frames, 1000 above it.
    ASSERT_TRUE(m_pControl->Setup(IDC_INNER, 1000, 25, 2, 100, 3));
    struct Case {
        int start;
        int caret;
        const char* typed;
        int expected;
    } const cases[] = {
        {1000, 4, "2", 1050}, // 0:42 is above the length but within minimum + length
        {1000, 4, "5", 1000}, // 0:45 passes minimum + length: refused
        {150, 4, "0", 150},   // 0:00 lies below the minimum: refused
    };
    for (const Case& c : cases) {
        m_pControl->SetValue(c.start);
        caretAt(c.caret);
        Type(c.typed);
        Pump();
        EXPECT_EQ(m_pControl->GetValue(), c.expected) << c.start << " " << c.typed;
    }
}

TEST(TimePicEditFormat, OnlyIntegerConversionsPass)
{
    struct Case {
        const char* format;
        int count;
        BOOL ok;
    } const cases[] = {
        {"%%%dd:%%%dd:%%%dd.%%%dd", 4, TRUE},
        {"%2d:%2d:%2d.%2d", 4, TRUE},
        {"%d:%d:%d", 4, FALSE},
        {"%d:%d:%d.%d:%d", 4, FALSE},
        {"%s:%d:%d.%d", 4, FALSE},
        {"%d:%d:%d.%n", 4, FALSE},
        {"100%% %d %d %d %d", 4, TRUE},
        {"%d %d %d %", 4, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTimePicEdit::IsIntegerFormat(c.format, c.count), c.ok) << c.format;
}

TEST_F(TimePicEditTest, DeletingNeverShiftsTheDigits)
{
    m_pControl->SetValue(1510);
    caretAt(0);
    Key(VK_DELETE);
    Key(VK_BACK);
    Pump();
    EXPECT_EQ(shown(), "01:00.10");
}

TEST_F(TimePicEditTest, BlankModeShowsOnePositionAndUpLeavesIt)
{
    m_pControl->SetValue(1510);
    m_pControl->SetBlank(TRUE);
    EXPECT_TRUE(m_pControl->IsBlank());
    EXPECT_EQ(shown(), " ");
    // Losing the focus keeps a blank field blank.
    caretAt(0);
    ::SetFocus(m_hDialog);
    Pump();
    EXPECT_TRUE(m_pControl->IsBlank());
    m_pControl->GetEdit().SetFocus();
    m_pControl->GetEdit().SetSel(0, 0);
    Key(VK_UP);
    Pump();
    EXPECT_FALSE(m_pControl->IsBlank());
    EXPECT_EQ(m_pControl->GetValue(), 1510 + 25 * 60);
}

TEST_F(TimePicEditTest, ArrowsAreDrawnAndSetupNeedsAnId)
{
    ::UpdateWindow(m_hControl);
    HDC hdc = ::GetDC(m_hControl);
    const POINT pt = upArrow();
    bool bDrawn = false;
    for (int x = pt.x - 3; x <= pt.x + 3 && !bDrawn; ++x)
        for (int y = pt.y - 2; y <= pt.y + 3 && !bDrawn; ++y)
            bDrawn = ::GetPixel(hdc, x, y) == RGB(0, 0, 0);
    ::ReleaseDC(m_hControl, hdc);
    EXPECT_TRUE(bDrawn) << "the up arrow's glyph";

    HWND hNoId = ::CreateWindowEx(0, CTimePicEdit::kClassName, "", WS_CHILD, 0, 40, 100, 24, m_hDialog, nullptr,
                                  nullptr, nullptr);
    auto* pNoId = dynamic_cast<CTimePicEdit*>(CWnd::FromHandlePermanent(hNoId));
    ASSERT_NE(pNoId, nullptr);
    EXPECT_FALSE(pNoId->Setup(IDC_INNER, 100, 25, 2, 0, 3));
    ::DestroyWindow(hNoId);
}

} // namespace
