// The number box's settings dialog, run modally from the box's command and answered by the
// test's steps while it waits for input.
#include "controls_fixture.h"

#include "controls/nbxsettingsdialog.h"
#include "tests/dialogs/dialogshot.h"

namespace {

constexpr double kInch = 254000;
const UnitType kLengths[] = {UNIT_INCH, UNIT_MILLIMETRE, -1};

class NbxSettingsTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        ASSERT_TRUE(Box().Setup(nullptr, 0, IDC_CAPTION, -1, -1, nullptr));
        ASSERT_TRUE(Box().SetRange(0, 10 * kInch, kInch, kLengths, UNIT_MILLIMETRE, 0, kInch / 10, -1));
        TakeCommands();
    }
    static std::string Item(HWND hDlg, int id)
    {
        char text[64] = "";
        ::GetDlgItemText(hDlg, id, text, sizeof(text));
        return text;
    }
    void OpenSettings() { Box().SendMessage(WM_COMMAND, WNumbox::ID_SETTINGS, 0); }
};

TEST_F(NbxSettingsTest, TheDialogShowsTheRangeAndStepInTheBoxsUnit)
{
    std::vector<std::string> seen;
    m_owner.m_steps.push_back([&](HWND hDlg) {
        char title[64] = "";
        ::GetWindowText(hDlg, title, sizeof(title));
        seen = {title, Item(hDlg, 108), Item(hDlg, 109), Item(hDlg, 110), Item(hDlg, 1007), Item(hDlg, 111),
                Item(hDlg, 114)};
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    OpenSettings();
    EXPECT_EQ(seen, (std::vector<std::string>{"Width   Settings", "25.400", "0.000", "254.000", "2.540", "Millimeters",
                                              "Millimeters"}));
    EXPECT_EQ(TakeCodes(IDC_BOX), std::vector<int>{});
}

TEST_F(NbxSettingsTest, OkHandsTheTypedValueToTheBoxWhichClampsIt)
{
    m_owner.m_steps.push_back([&](HWND hDlg) {
        ::SetDlgItemText(hDlg, WNbxSettingsDialog::IDC_VALUE, "300");
        ExpectDrawnAsTemplate(hDlg, "typed", {{WNbxSettingsDialog::IDC_VALUE, {50, 7, 70, 12}},
                                              {WNbxSettingsDialog::IDC_UNIT_FIRST, {124, 9, 56, 8}},
                                              {WNbxSettingsDialog::IDC_MINIMUM, {50, 27, 70, 8}},
                                              {WNbxSettingsDialog::IDC_MAXIMUM, {50, 39, 70, 8}},
                                              {WNbxSettingsDialog::IDC_STEP, {50, 51, 70, 8}},
                                              {IDOK, {76, 71, 50, 14}},
                                              {IDCANCEL, {131, 71, 50, 14}}});
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    OpenSettings();
    EXPECT_EQ(BoxText(), "254.000");
    EXPECT_DOUBLE_EQ(Box().GetValue(-1), 10 * kInch);
    EXPECT_EQ(TakeCodes(IDC_BOX), std::vector<int>{NBXN_COMMIT});
}

TEST_F(NbxSettingsTest, LeavingTheValueFieldShowsTheClampedValue)
{
    std::string afterLeaving;
    m_owner.m_steps.push_back([&](HWND hDlg) {
        ::SetFocus(::GetDlgItem(hDlg, 108));
        ::SetDlgItemText(hDlg, 108, "300");
        ::SetFocus(::GetDlgItem(hDlg, IDCANCEL));
        afterLeaving = Item(hDlg, 108);
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    OpenSettings();
    EXPECT_EQ(afterLeaving, "254.000");
    // Cancel leaves the box alone.
    EXPECT_EQ(BoxText(), "25.400");
    EXPECT_EQ(TakeCodes(IDC_BOX), std::vector<int>{});
}

TEST_F(NbxSettingsTest, PlainNumbersHaveNoUnitNames)
{
    Box().SetRange(0, 50, 5, nullptr, 21, 0, 0, -1);
    std::string unitName = "?";
    m_owner.m_steps.push_back([&](HWND hDlg) {
        unitName = Item(hDlg, 111) + Item(hDlg, 112) + Item(hDlg, 113) + Item(hDlg, 114);
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    OpenSettings();
    EXPECT_EQ(unitName, "");
}

TEST_F(NbxSettingsTest, AnAnswerRegisteredForTheTemplateEndsItUntouched)
{
    platform::WinTestAnswerDialog(WNbxSettingsDialog::IDD, IDOK);
    OpenSettings();
    EXPECT_EQ(BoxText(), "25.400");
    EXPECT_EQ(TakeCodes(IDC_BOX), std::vector<int>{});
}

} // namespace
