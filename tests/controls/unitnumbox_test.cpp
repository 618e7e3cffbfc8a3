// The unit number box: filtered typing, reading back, spinning and its notifications.
#include "controls_fixture.h"

namespace {

class UnitNumBoxTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        m_hBox = ::GetDlgItem(m_hDialog, IDC_UNIT_BOX);
        ASSERT_NE(m_hBox, nullptr);
        m_state = UnitNumBoxGetState(m_hBox);
        ASSERT_NE(m_state, nullptr);
        m_hEdit = ::GetDlgItem(m_hBox, kUnitNumBoxEditId);
        ASSERT_EQ(m_hEdit, m_state->edit);
    }
    std::string Text() const
    {
        char text[64] = "";
        ::GetWindowText(m_hEdit, text, sizeof(text));
        return text;
    }
    void Scroll(WORD code, WORD extra = 0) { ::SendMessage(m_hBox, WM_VSCROLL, MAKEWPARAM(code, extra), 0); }
    std::vector<int> Codes() { return TakeCodes(IDC_UNIT_BOX); }
    // The centre of the up arrow (upper half of the spin strip).
    POINT UpArrow() const
    {
        RECT client;
        ::GetClientRect(m_hBox, &client);
        return {client.right - 3, client.top + 2};
    }

    HWND m_hBox = nullptr;
    HWND m_hEdit = nullptr;
    UnitNumBoxState* m_state = nullptr;
};

TEST_F(UnitNumBoxTest, ANewBoxIsEmptyAndCountsUpByOne)
{
    EXPECT_EQ(Text(), "");
    Scroll(SB_LINEUP);
    EXPECT_EQ(Text(), "1");
    Scroll(SB_LINEUP);
    EXPECT_EQ(Text(), "2");
    Scroll(SB_LINEUP, 4);
    EXPECT_EQ(Text(), "7");
    Scroll(SB_LINEDOWN, 99);
    EXPECT_EQ(Text(), "0");
    // Spinning writes the text itself: no change notification for it.
    EXPECT_EQ(Codes(), std::vector<int>{});
}

TEST_F(UnitNumBoxTest, TheParentHearsOnceHalfASecondAfterABurst)
{
    Scroll(SB_LINEUP);
    Wait(300);
    Scroll(SB_LINEUP);
    Scroll(SB_LINEUP);
    Wait(490);
    EXPECT_EQ(Codes(), std::vector<int>{});
    Wait(20);
    EXPECT_EQ(Codes(), std::vector<int>{UNBN_CHANGE});
    Wait(1000);
    EXPECT_EQ(Codes(), std::vector<int>{});
    // The end of a spin run tells at once, and the timer is stopped.
    Scroll(SB_LINEUP);
    Scroll(SB_ENDSCROLL);
    EXPECT_EQ(Codes(), std::vector<int>{UNBN_CHANGE});
    Wait(600);
    EXPECT_EQ(Codes(), std::vector<int>{});
}

TEST_F(UnitNumBoxTest, HoldingTheUpArrowRepeatsUpToTheMaximum)
{
    Press(m_hBox, UpArrow());
    Pump();
    EXPECT_EQ(Text(), "1");
    Wait(490);
    EXPECT_EQ(Text(), "1");
    Wait(10);
    EXPECT_EQ(Text(), "2");
    Wait(100);
    EXPECT_EQ(Text(), "3");
    Wait(20000);
    EXPECT_EQ(Text(), "100");
    Codes();
    Release(m_hBox, UpArrow());
    Pump();
    EXPECT_EQ(Codes(), std::vector<int>{UNBN_CHANGE});
}

TEST_F(UnitNumBoxTest, TypingTakesDigitsOnly)
{
    ::SetFocus(m_hBox);
    Pump();
    EXPECT_EQ(::GetFocus(), m_hEdit);
    Codes();
    Type("4");
    Pump();
    EXPECT_EQ(Text(), "4");
    EXPECT_EQ(Codes(), std::vector<int>{UNBN_CHANGE});
    size_t beeps = platform::WinTestBeeps().size();
    // Letters, a minus sign (the minimum is 0) and a point (no unit) are refused.
    Type("a-.");
    Pump();
    EXPECT_EQ(Text(), "4");
    EXPECT_EQ(platform::WinTestBeeps().size(), beeps + 3);
    Type("2");
    Pump();
    // The typed text is where the next step starts.
    Scroll(SB_LINEUP);
    EXPECT_EQ(Text(), "43");
}

TEST_F(UnitNumBoxTest, LeavingTheBoxReadsTheTextBack)
{
    const struct {
        const char* typed;
        const char* after;
        bool beeps;
    } rows[] = {
        {"250", "100", false},
        {"42", "42", false},
        // Pasted text that is no number: the value's own text returns, with a beep.
        {"abc", "42", true},
        {"1.2.3", "42", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        ::SetFocus(m_hEdit);
        Pump();
        ::SetWindowText(m_hEdit, row.typed);
        size_t beeps = platform::WinTestBeeps().size();
        ::SetFocus(::GetDlgItem(m_hDialog, IDC_OTHER_EDIT));
        Pump();
        EXPECT_EQ(Text(), row.after);
        EXPECT_EQ(platform::WinTestBeeps().size() > beeps, row.beeps);
        if (std::string(row.after) == row.typed) {
            // An accepted text becomes the value at the next step.
            Scroll(SB_LINEUP);
            Scroll(SB_LINEDOWN);
            EXPECT_EQ(Text(), row.after);
        }
    }
}

TEST_F(UnitNumBoxTest, FocusNotificationsFollowTheFlag)
{
    ::SetFocus(m_hBox);
    ::SetFocus(::GetDlgItem(m_hDialog, IDC_OTHER_EDIT));
    Pump();
    EXPECT_EQ(Codes(), std::vector<int>{});
    m_state->focusNotify = 1;
    ::SetFocus(m_hBox);
    ::SetFocus(::GetDlgItem(m_hDialog, IDC_OTHER_EDIT));
    Pump();
    EXPECT_EQ(Codes(), (std::vector<int>{UNBN_SETFOCUS, UNBN_KILLFOCUS}));
}

TEST_F(UnitNumBoxTest, WithAUnitTheValueStepsInTheUnit)
{
    // A box made with a unit: millimetres, medium steps (index 1: 0.5 mm), range 0..1 inch.
    m_state->unit = UNIT_MILLIMETRE;
    m_state->maximum = 254000;
    m_state->spinNotify = 1;
    Scroll(SB_LINEUP);
    EXPECT_EQ(Text(), "0.500");
    EXPECT_DOUBLE_EQ(m_state->value, 5000);
    EXPECT_EQ(Codes(), std::vector<int>{UNBN_CHANGE});
    Scroll(SB_LINEUP, 99);
    EXPECT_EQ(Text(), "25.400");
    Codes();
    ::SetFocus(m_hEdit);
    ::SendMessage(m_hEdit, EM_SETSEL, 0, -1);
    Pump();
    Type("3.5");
    Pump();
    EXPECT_EQ(Text(), "3.5");
    ::SetWindowText(m_hEdit, "-3");
    ::SetFocus(::GetDlgItem(m_hDialog, IDC_OTHER_EDIT));
    Pump();
    EXPECT_EQ(Text(), "0.000");
}

TEST_F(UnitNumBoxTest, TheRecordGoesWithTheWindow)
{
    EXPECT_EQ(UnitNumBoxGetState(m_hEdit), nullptr);
    ::DestroyWindow(m_hBox);
    EXPECT_EQ(UnitNumBoxGetState(m_hBox), nullptr);
}

} // namespace
