// Print styles in the dialogs: Save As from the options dialog and the style dialog's checks,
// choosing a style in the options dialog, a changed option marking it modified, Delete, and the
// print dialog's style combo.
#include "printman/ui/styledlg.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/window/commctrl.h"
#include "platform/window/controls.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "printman/printstyle.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/printdlg.h"
#include "printman/ui/printoptions.h"
#include "tests/printman/ui/printui_fixture.h"

#include <fstream>
#include <string>
#include <vector>

namespace printui {
namespace {

constexpr int kCropMarks = 5062;     // Flags2 bit 15
constexpr int kRegistration = 5063;  // Flags2 bit 19
constexpr UINT kSectionPrefix = 12688;

class StyleDialogTest : public PrintUiTest {
protected:
    void SetUp() override
    {
        PrintUiTest::SetUp();
        ASSERT_GT(CfgGetPrnIniPath(m_file, sizeof m_file), 0);
        // The tree's check boxes come from the framework's resource module, as in the program.
        m_savedResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ResGetResourceInstance());
    }
    void TearDown() override
    {
        AfxSetResourceHandle(m_savedResources);
        PrintUiTest::TearDown();
    }
    // A style of the crop and registration marks, saved beside the test's job.
    void SaveMarksStyle(const char* name)
    {
        PrintJobBlock* job = PrnJobNew();
        ASSERT_NE(job, nullptr);
        job->Flags2 |= PrnFlag2CropMarks | PrnFlag2Registration;
        PrnStyleSetItem(job, 6, true);
        PrnStyleSetItem(job, 8, true);
        EXPECT_EQ(PrnStyleSave(job, name), 1);
        PrnJobFree(job);
    }
    // The print dialog opens the options, where `options` acts; both are then cancelled.
    void InOptions(std::function<void(HWND)> options)
    {
        Then([](HWND dialog) { PostMessage(dialog, WM_COMMAND, PrnIdOptions, 0); });
        Then(std::move(options));
        Then(PressCancel);
        EXPECT_EQ(ShowPrintDialog(), 0);
    }
    static std::string ComboText(HWND dialog, int id)
    {
        char text[128] = {};
        GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }
    // Saves a style of the given name that records item 6 and, when `recorded`, `item`.
    static void SaveStyleRecording(const char* name, int item, bool recorded)
    {
        PrintJobBlock* saved = PrnJobNew();
        ASSERT_NE(saved, nullptr);
        PrnStyleSetItem(saved, 6, true);
        PrnStyleSetItem(saved, item, recorded);
        ASSERT_EQ(PrnStyleSave(saved, name), 1);
        PrnJobFree(saved);
    }
    // Chooses a saved style in the options' style combo.
    static void ChooseStyle(HWND options, const char* name)
    {
        HWND combo = GetDlgItem(options, PrnIdStyleChoice);
        const LRESULT at =
            SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
        ASSERT_GE(at, 0);
        Choose(options, PrnIdStyleChoice, static_cast<int>(at));
    }
    static std::vector<std::string> Styles()
    {
        std::vector<std::string> names;
        PrnStyleList(&names);
        return names;
    }
    std::string Stored(const char* style, UINT keyId) const
    {
        char value[64] = {};
        const std::string section = std::string(ResLoadString(kSectionPrefix)) + style;
        GetPrivateProfileString(section.c_str(), ResLoadString(keyId), "-", value, sizeof value, m_file);
        return value;
    }
    // The texts of the message boxes after the first `skip`.
    static std::vector<std::string> BoxTexts(size_t skip)
    {
        std::vector<std::string> texts;
        const auto& boxes = platform::WinTestMessageBoxes();
        for (size_t i = skip; i < boxes.size(); ++i)
            texts.push_back(boxes[i].text);
        return texts;
    }

    char m_file[260] = {};
    HINSTANCE m_savedResources = nullptr;
};

TEST_F(StyleDialogTest, SaveAsRecordsTheOptionsAndTheComboOffersTheStyle)
{
    LRESULT treeCount = 0;
    Then([](HWND dialog) { PostMessage(dialog, WM_COMMAND, PrnIdOptions, 0); });
    Then([](HWND options) {
        Click(options, kCropMarks);
        PostMessage(options, WM_COMMAND, PrnIdStyleSaveAs, 0);
    });
    Then([&treeCount](HWND style) {
        treeCount = SendDlgItemMessage(style, PrnIdStyleTree, TVM_GETCOUNT, 0, 0);
        Type(style, PrnIdStyleName, "Proof");
        PressOk(style);
    });
    Then([](HWND options) {
        EXPECT_EQ(ComboText(options, PrnIdStyleChoice), "Proof");
        EXPECT_TRUE(Enabled(options, PrnIdStyleDelete));
        PressOk(options);
    });
    Then([](HWND dialog) {
        EXPECT_TRUE(Visible(dialog, PrnIdStyleCombo));
        EXPECT_GE(SendDlgItemMessage(dialog, PrnIdStyleCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>("Proof")),
                  0);
        PressCancel(dialog);
    });
    EXPECT_EQ(ShowPrintDialog(), 0);
    EXPECT_EQ(treeCount, 6 + PrnStyleItemCount) << "six categories, each with its items";
    EXPECT_EQ(Stored("Proof", 12700), "1") << "crop marks as they were when saved";
    EXPECT_EQ(Stored("Proof", 12691), "-") << "the layout is not a default item";
}

struct RefusedSave {
    const char* name;
    const char* typed;
    int existing;   // styles in the profile before
    UINT message;   // the box shown
};

class RefusedSaveTest : public StyleDialogTest, public ::testing::WithParamInterface<RefusedSave> {};

TEST_P(RefusedSaveTest, KeepsTheStyleDialogOpenWithItsMessage)
{
    const RefusedSave& c = GetParam();
    if (c.existing) {
        // Many sections written at once, as a profile that grew over the years.
        std::ofstream ini(platform::PathToHost(m_file), std::ios::app);
        for (int i = 0; i < c.existing; ++i)
            ini << "[" << ResLoadString(kSectionPrefix) << "Style " << i << "]\n" << ResLoadString(12700) << "=1\n";
    }
    SaveMarksStyle("Proof");
    size_t before = 0, boxes = 0;
    bool stillOpen = false;
    InOptions([&](HWND options) {
        before = Styles().size(); // with the print command's default style
        boxes = platform::WinTestMessageBoxes().size();
        PostMessage(options, WM_COMMAND, PrnIdStyleSaveAs, 0);
        ThenFirst([&](HWND style) {
            Type(style, PrnIdStyleName, c.typed);
            SendMessage(style, WM_COMMAND, IDOK, 0);
            stillOpen = IsWindow(style) && IsWindowVisible(style);
            PressCancel(style);
            // The options dialog waits again after the style dialog.
            ThenFirst(PressCancel);
        });
    });
    EXPECT_TRUE(stillOpen);
    const std::string expected = c.message == 12674 || c.message == 12673
                                     ? [&] {
                                           char text[256];
                                           std::snprintf(text, sizeof text, ResLoadString(c.message), c.typed);
                                           return std::string(text);
                                       }()
                                     : std::string(ResLoadString(c.message));
    EXPECT_EQ(BoxTexts(boxes), std::vector<std::string>{expected});
    EXPECT_EQ(Styles().size(), before);
    EXPECT_EQ(Stored("Proof", 12700), "1") << "the style answered No is kept";
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedSaveTest,
                         ::testing::Values(RefusedSave{"Empty", "", 0, 12679}, RefusedSave{"Bracket", "A[1]", 0, 12679},
                                           RefusedSave{"ExistingAnsweredNo", "proof", 0, 12674},
                                           RefusedSave{"TooMany", "New", 799, 12673}),
                         [](const ::testing::TestParamInfo<RefusedSave>& info) { return std::string(info.param.name); });

TEST_F(StyleDialogTest, ChoosingAStyleShowsItAndAChangedMarkLeavesIt)
{
    SaveMarksStyle("Marks");
    InOptions([](HWND options) {
        // The toggles show the job's mark bits.
        EXPECT_FALSE(PrnDlgJob(options)->Flags2 & PrnFlag2CropMarks);
        HWND combo = GetDlgItem(options, PrnIdStyleChoice);
        const LRESULT at = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>("Marks"));
        ASSERT_GE(at, 0);
        Choose(options, PrnIdStyleChoice, static_cast<int>(at));
        PrintJobBlock* job = PrnDlgJob(options);
        EXPECT_TRUE(job->Flags2 & PrnFlag2CropMarks);
        EXPECT_TRUE(job->Flags2 & PrnFlag2Registration);
        EXPECT_STREQ(job->StyleName, "Marks");
        EXPECT_TRUE(Enabled(options, PrnIdStyleDelete));
        // A recorded mark changed: the style is no longer what the dialog shows.
        Click(options, kRegistration);
        EXPECT_EQ(job->StyleModified, 1);
        EXPECT_EQ(ComboText(options, PrnIdStyleChoice), "");
        EXPECT_FALSE(Enabled(options, PrnIdStyleDelete));
        PressCancel(options);
    });
}

TEST_F(StyleDialogTest, DeleteAsksAndRemovesTheStyle)
{
    SaveMarksStyle("Old");
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        platform::WinTestAnswerMessageBox(m_title, answer);
        InOptions([](HWND options) {
            HWND combo = GetDlgItem(options, PrnIdStyleChoice);
            SetWindowText(combo, "Old");
            SendMessage(options, WM_COMMAND, MAKEWPARAM(PrnIdStyleChoice, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(combo));
            EXPECT_TRUE(Enabled(options, PrnIdStyleDelete));
            Click(options, PrnIdStyleDelete);
            PressCancel(options);
        });
        EXPECT_EQ(PrnStyleFind("Old").empty(), answer == IDYES);
    }
}

TEST_F(StyleDialogTest, ThePrintDialogWarnsOfAStyleItCannotLoad)
{
    const std::string section = std::string(ResLoadString(kSectionPrefix)) + "Broken";
    ASSERT_TRUE(WritePrivateProfileString(section.c_str(), ResLoadString(12743), "1", m_file)); // flatness 0.01
    DWORD flags2 = 0;
    size_t boxes = 0;
    Then([&](HWND dialog) {
        boxes = platform::WinTestMessageBoxes().size();
        HWND combo = GetDlgItem(dialog, PrnIdStyleCombo);
        const LRESULT at = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>("Broken"));
        ASSERT_GE(at, 0);
        flags2 = PrnDlgJob(dialog)->Flags2;
        Choose(dialog, PrnIdStyleCombo, static_cast<int>(at));
        EXPECT_EQ(PrnDlgJob(dialog)->Flags2, flags2);
        PressCancel(dialog);
    });
    EXPECT_EQ(ShowPrintDialog(), 0);
    EXPECT_EQ(BoxTexts(boxes), std::vector<std::string>{ResLoadString(12682)});
}

TEST_F(StyleDialogTest, APageOptionLeavesTheStyleOnlyWhenTheStyleRecordsIt)
{
    constexpr int kTile = 5244; // the Layout page's tile check: item 16
    for (bool recordsTile : {false, true}) {
        SCOPED_TRACE(recordsTile);
        SaveStyleRecording("Layout", 16, recordsTile);
        InOptions([recordsTile](HWND options) {
            ChooseStyle(options, "Layout");
            Click(PrnTabsPage(options, PrnTabLayout), kTile);
            SelectTab(options, 1); // the page's values are checked when the page changes
            EXPECT_EQ(PrnDlgJob(options)->StyleModified, recordsTile ? 1 : 0);
            EXPECT_EQ(ComboText(options, PrnIdStyleChoice), recordsTile ? "" : "Layout");
            PressCancel(options);
        });
    }
}

// The PostScript preferences' OK leaves the style at once when a setting the style records
// changed; the same change leaves a style that does not record it.
TEST_F(StyleDialogTest, PostScriptPreferencesLeaveTheStyleOnlyWhenTheStyleRecordsThem)
{
    constexpr int kPsPreferences = 7008;
    constexpr int kLevel2 = 1001;
    constexpr int kLevel2Item = 44;
    for (bool recordsLevel2 : {false, true}) {
        SCOPED_TRACE(recordsLevel2);
        SaveStyleRecording("Prefs", kLevel2Item, recordsLevel2);
        InOptions([recordsLevel2](HWND options) {
            ChooseStyle(options, "Prefs");
            HWND prepress = PrnTabsPage(options, PrnTabPrepress);
            SelectTab(options, PrnTabsIndexOf(options, PrnTabPrepress));
            PostMessage(prepress, WM_COMMAND, kPsPreferences, 0);
            ThenFirst([recordsLevel2](HWND again) {
                EXPECT_EQ(PrnDlgJob(again)->StyleModified, recordsLevel2 ? 1 : 0);
                EXPECT_EQ(ComboText(again, PrnIdStyleChoice), recordsLevel2 ? "" : "Prefs");
                PressCancel(again);
            });
            ThenFirst([](HWND prefs) {
                Click(prefs, kLevel2);
                PressOk(prefs);
            });
        });
    }
}

} // namespace
} // namespace printui
