// The number box's spin arrows, strip and keys on the virtual clock.
#include "controls_fixture.h"

namespace {

class NumboxSpinTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        Make(0);
    }
    // A box of known size (80 x 22 pixels) from 0 to 10000 showing 10.
    void Make(DWORD style)
    {
        m_hBox = MakeBox(style).m_hWnd;
        ASSERT_TRUE(Sized().SetRange(0, 10000, 10, nullptr, 21, 0, 0, -1));
        Pump();
        TakeCommands();
    }
    std::string Text() const { return BoxText(IDC_MADE_BOX); }
    std::vector<int> Codes() { return TakeCodes(IDC_MADE_BOX); }
    POINT Centre(const RECT& rect) const { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }
    WNumbox& Sized() const { return Box(IDC_MADE_BOX); }

    HWND m_hBox = nullptr;
};

TEST_F(NumboxSpinTest, TheSpinAreaIsLaidOutFromTheClientRectangle)
{
    const RECT& edit = Sized().GetEditRect();
    const RECT& up = Sized().GetUpRect();
    const RECT& down = Sized().GetDownRect();
    const RECT& strip = Sized().GetStripRect();
    EXPECT_EQ(edit.right, 66);
    // Spin height 16: an up arrow of 7 rows, a strip of 2, a down arrow of 7.
    EXPECT_EQ(up.left, 66);
    EXPECT_EQ(up.right, 78);
    EXPECT_EQ(up.top, 3);
    EXPECT_EQ(up.bottom, 10);
    EXPECT_EQ(strip.top, 10);
    EXPECT_EQ(strip.bottom, 12);
    EXPECT_EQ(down.top, 12);
    EXPECT_EQ(down.bottom, 19);
}

TEST_F(NumboxSpinTest, HoldingAnArrowRepeatsAfter600msThenEvery100msAndSpeedsUp)
{
    Press(m_hBox, Centre(Sized().GetUpRect()));
    Pump();
    EXPECT_EQ(Text(), "11");
    EXPECT_EQ(Codes(), std::vector<int>{NBXN_STEP});
    Wait(590);
    EXPECT_EQ(Text(), "11");
    Wait(10);
    EXPECT_EQ(Text(), "12");
    Wait(100);
    EXPECT_EQ(Text(), "13");
    // Steps 4 to 29 of the repeat: one each; from the 30th (3500 ms after the press) ten each.
    Wait(2700);
    EXPECT_EQ(Text(), "40");
    Wait(100);
    EXPECT_EQ(Text(), "50");
    Codes();
    Release(m_hBox, Centre(Sized().GetUpRect()));
    Pump();
    EXPECT_EQ(Codes(), (std::vector<int>{NBXN_RELEASE, NBXN_COMMIT}));
    Wait(500);
    EXPECT_EQ(Text(), "50");
}

TEST_F(NumboxSpinTest, LeavingThePressedArrowPausesTheRepeat)
{
    Press(m_hBox, Centre(Sized().GetDownRect()));
    Pump();
    EXPECT_EQ(Text(), "9");
    Wait(700);
    EXPECT_EQ(Text(), "7");
    Move(m_hBox, POINT{5, 5});
    Pump();
    Wait(500);
    EXPECT_EQ(Text(), "7");
    Move(m_hBox, Centre(Sized().GetDownRect()));
    Pump();
    Wait(100);
    EXPECT_EQ(Text(), "6");
    Release(m_hBox, Centre(Sized().GetDownRect()));
    Pump();
}

TEST_F(NumboxSpinTest, DraggingTheStripStepsWithoutStepNotifications)
{
    const RECT& strip = Sized().GetStripRect();
    POINT start{(strip.left + strip.right) / 2, strip.top};
    Press(m_hBox, start);
    Pump();
    EXPECT_EQ(Text(), "10");
    Move(m_hBox, POINT{start.x, start.y - 10});
    Pump();
    EXPECT_EQ(Text(), "20");
    Move(m_hBox, POINT{start.x, start.y - 6});
    Pump();
    EXPECT_EQ(Text(), "16");
    EXPECT_EQ(Codes(), std::vector<int>{});
    Release(m_hBox, POINT{start.x, start.y - 6});
    Pump();
    EXPECT_EQ(Codes(), (std::vector<int>{NBXN_RELEASE, NBXN_COMMIT}));
}

TEST_F(NumboxSpinTest, HoldingUpInTheEditActsLikeTheUpArrow)
{
    ::SetFocus(InlineEdit(IDC_MADE_BOX));
    Pump();
    Codes();
    platform::WinInjectKey(VK_UP, true);
    Pump();
    EXPECT_EQ(Text(), "11");
    // The keyboard's own repeat is ignored.
    platform::WinInjectKey(VK_UP, true);
    Pump();
    EXPECT_EQ(Text(), "11");
    Wait(600);
    EXPECT_EQ(Text(), "12");
    EXPECT_EQ(Codes(), (std::vector<int>{NBXN_STEP, NBXN_STEP}));
    platform::WinInjectKey(VK_UP, false);
    Pump();
    EXPECT_EQ(Codes(), (std::vector<int>{NBXN_RELEASE, NBXN_COMMIT}));
    Key(VK_DOWN);
    Pump();
    EXPECT_EQ(Text(), "11");
}

TEST_F(NumboxSpinTest, KeyStyleAndHiddenValueStopTheSteps)
{
    Make(NBXS_NOKEYSTEP);
    ::SetFocus(Sized().m_hWnd);
    Pump();
    Key(VK_UP);
    Pump();
    EXPECT_EQ(Text(), "10");
    EXPECT_EQ(Codes(), std::vector<int>{});

    Sized().SetValueShown(FALSE);
    Press(m_hBox, Centre(Sized().GetUpRect()));
    Pump();
    Wait(700);
    Release(m_hBox, Centre(Sized().GetUpRect()));
    Pump();
    EXPECT_EQ(Text(), "");
    // Neither steps nor release notifications while no value is shown.
    EXPECT_EQ(Codes(), std::vector<int>{});
    Sized().SetValueShown(TRUE);
    EXPECT_EQ(Text(), "10");
}

TEST_F(NumboxSpinTest, AHeldArrowClampsWithoutWarning)
{
    Make(NBXS_WARN);
    Sized().SetRange(0, 11, 10, nullptr, 21, 0, 0, -1);
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    Press(m_hBox, Centre(Sized().GetUpRect()));
    Pump();
    Wait(700);
    Release(m_hBox, Centre(Sized().GetUpRect()));
    Pump();
    EXPECT_EQ(Text(), "11");
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
}

TEST_F(NumboxSpinTest, StepsUseTheIncrementOrTheUnitsDefaultStep)
{
    const UnitType lengths[] = {UNIT_INCH, UNIT_MILLIMETRE, -1};
    const struct {
        DWORD style;
        UnitType unit;
        double increment;
        const char* after;
    } rows[] = {
        {0, UNIT_INCH, 0, "1.01000"},
        {NBXS_MEDIUMSTEP, UNIT_INCH, 0, "1.05000"},
        {NBXS_LARGESTEP | NBXS_MEDIUMSTEP, UNIT_MILLIMETRE, 0, "26.400"},
        {0, UNIT_MILLIMETRE, 5080, "25.908"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.after);
        Make(row.style);
        Sized().SetRange(0, 2540000, 254000, lengths, row.unit, 0, row.increment, -1);
        Press(m_hBox, Centre(Sized().GetUpRect()));
        Pump();
        Release(m_hBox, Centre(Sized().GetUpRect()));
        Pump();
        EXPECT_EQ(Text(), row.after);
    }
}

} // namespace
