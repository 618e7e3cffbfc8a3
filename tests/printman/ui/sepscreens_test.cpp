// The halftone screens dialog: screen values from a set file, the checks of angles and
// frequencies, the custom entry after an edit, the resolution of the device chosen, and Cancel.
#include "printman/ui/sepscreens.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "printman/printprofile.h"
#include "printman/printrun.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/printoptions.h"
#include "psengine/psengine.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/printman/ui/printui_fixture.h"

#include <cstdlib>
#include <string>

namespace printui {
namespace {

constexpr Angle kDegree = 1000000;

TEST(SepScreenValuesTest, EightNumbersGiveTheProcessPlatesAndTheSpotsBlacksScreen)
{
    PSPlateList plates;
    plates.count = 5;
    EXPECT_EQ(SepLoadScreenValues("15, 75, 0, 45, 133, 133, 133, 133.7", &plates), 1);
    EXPECT_EQ(plates.entries[0].screenAngle, 15 * kDegree);
    EXPECT_EQ(plates.entries[0].screenFrequency, 133);
    EXPECT_EQ(plates.entries[1].screenAngle, 75 * kDegree);
    EXPECT_EQ(plates.entries[4].screenAngle, 45 * kDegree);
    EXPECT_EQ(plates.entries[4].screenFrequency, 133);
    const struct {
        const char* name;
        const char* text;
    } refused[] = {{"TooFew", "15,75,0,45,133"}, {"Junk", "fine"}, {"Empty", ""}, {"Huge", "1e300,0,0,0,0,0,0,0"}};
    for (const auto& c : refused) {
        EXPECT_EQ(SepLoadScreenValues(c.text, &plates), 0) << c.name;
        EXPECT_EQ(plates.entries[0].screenAngle, 15 * kDegree) << c.name;
    }
}

TEST(SepScreenValuesTest, TheLastBadPlateIsNamed)
{
    PSPlateList plates;
    plates.count = 5;
    EXPECT_EQ(SepFindBadAngle(&plates), -1);
    plates.entries[1].screenAngle = 400 * kDegree;
    plates.entries[3].screenAngle = -361 * kDegree;
    plates.entries[2].screenFrequency = -1;
    EXPECT_EQ(SepFindBadAngle(&plates), 3);
    EXPECT_EQ(SepFindBadFrequency(&plates), 2);
    plates.entries[3].screenAngle = -360 * kDegree;
    EXPECT_EQ(SepFindBadAngle(&plates), 1);
}

class SepScreenDialogTest : public PrintUiTest {
protected:
    INT_PTR run(std::function<void(HWND)> step)
    {
        Then(std::move(step));
        return SepRunScreenDialog(m_owner, m_request->Job);
    }
    void TearDown() override
    {
        PrnEngineStop(m_request->Job);
        PrintUiTest::TearDown();
    }
    static void choosePlate(HWND dialog, int row)
    {
        SendDlgItemMessage(dialog, 6241, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(6241, LBN_SELCHANGE), 0);
    }
};

TEST_F(SepScreenDialogTest, ASetFileGivesTheScreensOfTheDevicesResolution)
{
    char profile[260], data[260];
    ASSERT_TRUE(PrnProfilePath(profile, sizeof profile));
    ASSERT_GT(CfgGetDataDir(data, sizeof data), 0);
    const std::string setFile = std::string(data) + "fine.ini";
    WritePrivateProfileString("PSScreenSets", "fine.ini", "Fine screens", profile);
    WritePrivateProfileString("300", "Coarse", "15,75,0,45,60,60,60,60", setFile.c_str());
    WritePrivateProfileString("1200", "Fine", "15,75,0,45,150,150,150,150", setFile.c_str());
    // A set named with a path is not looked for outside the folders.
    WritePrivateProfileString("PSScreenSets", "..\\\\fine.ini", "Elsewhere", profile);
    PSPlateList* plates = StartWithPlates(0x1F, 1);
    ASSERT_NE(plates, nullptr);
    m_request->Job->DpiX = 1200;
    platform::WinTestAnswerMessageBox(m_title, IDOK);
    EXPECT_EQ(run([](HWND dialog) {
                  ExpectTemplateLayout(dialog, SepScreenTemplate, "halftonescreens");
                  Choose(dialog, 6222, 1);
                  char text[32] = {};
                  GetDlgItemText(dialog, 6224, text, sizeof text);
                  EXPECT_STREQ(text, "1200");
                  Choose(dialog, 6222, 2);
                  PressOk(dialog);
              }),
              IDOK);
    EXPECT_EQ(plates->entries[0].screenFrequency, 150);
    EXPECT_EQ(plates->entries[4].screenAngle, 45 * kDegree);
    EXPECT_TRUE(SepCustomScreensChosen(m_request->Job, plates));
    bool missing = false;
    for (const auto& box : platform::WinTestMessageBoxes())
        missing = missing || box.text.find("..") != std::string::npos;
    EXPECT_TRUE(missing);
    WritePrivateProfileString("PSScreenSets", nullptr, nullptr, profile);
}

TEST_F(SepScreenDialogTest, ABadAngleKeepsItsPlateAndAnEditMakesTheSetCustom)
{
    PSPlateList* plates = StartWithPlates(0x1F, 1);
    ASSERT_NE(plates, nullptr);
    const PSPlateList before = *plates;
    platform::WinTestAnswerMessageBox(m_title, IDOK);
    EXPECT_EQ(run([plates](HWND dialog) {
                  choosePlate(dialog, 1);
                  Type(dialog, 6242, "400");
                  choosePlate(dialog, 2);
                  EXPECT_EQ(SendDlgItemMessage(dialog, 6241, LB_GETCURSEL, 0, 0), 1);
                  Type(dialog, 6242, "30");
                  Type(dialog, 6243, "99");
                  choosePlate(dialog, 2);
                  EXPECT_EQ(plates->entries[1].screenAngle, 30 * kDegree);
                  char set[64] = {};
                  GetDlgItemText(dialog, 6222, set, sizeof set);
                  EXPECT_STREQ(set, ResLoadString(12460));
                  // The custom entry's combos are refilled: the device's resolution and the job's
                  // frequency, or the first plate's when the job has none.
                  const PrintJobBlock* job = PrnDlgJob(dialog);
                  const LONG frequency = job->ScreenFrequency ? job->ScreenFrequency : plates->entries[0].screenFrequency;
                  char resolution[32] = {}, screen[32] = {};
                  GetDlgItemText(dialog, 6224, resolution, sizeof resolution);
                  GetDlgItemText(dialog, 6225, screen, sizeof screen);
                  EXPECT_EQ(std::atol(resolution), job->DpiX);
                  EXPECT_EQ(std::atol(screen), frequency);
                  EXPECT_EQ(SendDlgItemMessage(dialog, 6225, CB_GETCOUNT, 0, 0), 1);
                  // Overprints of the shown plate.
                  Click(dialog, 6244);
                  EXPECT_TRUE(Checked(dialog, 6245));
                  PressCancel(dialog);
              }),
              IDCANCEL);
    bool warned = false;
    for (const auto& box : platform::WinTestMessageBoxes())
        warned = warned || box.text == ResLoadString(12463);
    EXPECT_TRUE(warned);
    // Cancel gives every plate back.
    for (DWORD i = 0; i < plates->count; ++i) {
        EXPECT_EQ(plates->entries[i].screenAngle, before.entries[i].screenAngle) << i;
        EXPECT_EQ(plates->entries[i].screenFrequency, before.entries[i].screenFrequency) << i;
        EXPECT_EQ(plates->entries[i].flags, before.entries[i].flags) << i;
    }
}

} // namespace
} // namespace printui
