// The wave editor's dialogs: the effect numbers limited to their ranges, the format choices and
// the output settings of a device.
#include "objects/sound/wavedialogs.h"

#include "controls/nbx.h"
#include "objects/sound/sounddevice.h"
#include "objects/sound/soundmixer.h"
#include "objects/sound/soundobject.h"
#include "objects/sound/waveeditwnd.h"
#include "objects/sound/waveplayer.h"
#include "platform/framework/app.h"
#include "platform/system/modules.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tests/objects/sound/soundtest.h"
#include "tests/platform/framework/dialogfixture.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

class WaveDialogTest : public SoundWindowTest {
protected:
    void SetUp() override
    {
        SoundWindowTest::SetUp();
        ASSERT_TRUE(NbxRegisterClass());
        platform::WinTestClearAnswers();
        ASSERT_TRUE(m_owner.CreateEx(0, CWnd::AfxRegisterWndClass(0), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
            640, 480, nullptr, nullptr));
    }
    void TearDown() override
    {
        m_owner.DestroyWindow();
        platform::WinPumpMessages();
        NbxUnregisterClass();
        SoundWindowTest::TearDown();
    }
    // Runs the dialog; the step acts on it once it waits for input.
    INT_PTR run(CDialog& dialog, std::function<void(HWND)> step)
    {
        m_owner.m_steps.push_back(std::move(step));
        return dialog.DoModal();
    }
    static void press(HWND dialog, int id)
    {
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
    }
    // Text typed into a number box's edit.
    static void type(HWND dialog, int box, const char* text)
    {
        ::SetWindowText(::GetWindow(::GetDlgItem(dialog, box), GW_CHILD), text);
    }
    static bool checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
    static bool enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

    CIdleOwnerWnd m_owner;
};

TEST_F(WaveDialogTest, EffectNumbersAreLimitedToTheirRange)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<WEffectDlg>(CWnd*)> make;
        int box;
        const char* typed;
        LONG expected;
    };
    const Case cases[] = {
        {"amplify 0", [](CWnd* p) { return std::make_unique<WAmplifyDlg>(p); }, 1231, "0", 1},
        {"amplify 5000", [](CWnd* p) { return std::make_unique<WAmplifyDlg>(p); }, 1231, "5000", 1000},
        {"fade in 40", [](CWnd* p) { return std::make_unique<WFadeInDlg>(p); }, 1233, "40", 40},
        {"fade out 2000", [](CWnd* p) { return std::make_unique<WFadeOutDlg>(p); }, 1235, "2000", 1000},
        {"echo past the selection", [](CWnd* p) { return std::make_unique<WEchoDlg>(p, 250); }, 1234, "300", 250},
    };
    for (const Case& c : cases) {
        auto dialog = c.make(&m_owner);
        const INT_PTR result = run(*dialog, [&](HWND d) {
type(d, c.box, c.typed);
            press(d, IDOK);
        });
        EXPECT_EQ(IDOK, result) << c.name;
        EXPECT_EQ(c.expected, dialog->GetValue()) << c.name;
    }
    WAmplifyDlg cancelled(&m_owner);
    EXPECT_EQ(IDCANCEL, run(cancelled, [](HWND d) {
        type(d, 1231, "300");
        press(d, IDCANCEL);
    }));
    EXPECT_EQ(100, cancelled.GetValue());
}

TEST_F(WaveDialogTest, TheFormatDialogStartsFromTheSound)
{
    WWaveObject wide(16, 2, 44100);
    WSoundFormatDlg keep(&m_owner, &wide);
    ASSERT_EQ(IDOK, run(keep, [](HWND d) {
        EXPECT_TRUE(checked(d, 1003));
        EXPECT_TRUE(checked(d, 1005));
        EXPECT_TRUE(checked(d, 1009));
        press(d, IDOK);
    }));
    EXPECT_EQ(16, keep.GetBits());
    EXPECT_EQ(2, keep.GetChannels());
    EXPECT_EQ(44100, keep.GetRate());

    WWaveObject narrow(8, 1, 11025);
    WSoundFormatDlg change(&m_owner, &narrow);
    ASSERT_EQ(IDOK, run(change, [](HWND d) {
        EXPECT_TRUE(checked(d, 1001));
        EXPECT_TRUE(checked(d, 1004));
        EXPECT_TRUE(checked(d, 1008));
        ::CheckRadioButton(d, 1001, 1003, 1002);
        ::CheckRadioButton(d, 1004, 1005, 1005);
        press(d, IDOK);
    }));
    EXPECT_EQ(8, change.GetBits());
    EXPECT_EQ(2, change.GetChannels());
    EXPECT_EQ(22050, change.GetRate());
}

TEST_F(WaveDialogTest, TheOutputDialogWritesTheDeviceSettings)
{
    WWaveObject sound(8, 1, 11025);
    WWaveOutputDialog dialog(&m_owner, &sound);
    ASSERT_EQ(IDOK, run(dialog, [](HWND d) {
        EXPECT_TRUE(checked(d, 3026));
        EXPECT_TRUE(checked(d, 3028));
        EXPECT_TRUE(checked(d, 3030));
        EXPECT_FALSE(checked(d, 3033));
        EXPECT_TRUE(enabled(d, 3027));
        press(d, 3027);
        press(d, 3029);
        press(d, 3031);
        NbxSetValue(d, 3035, 200, 16);
        // Two buffers leave room for a lead of two at most.
        NbxSetValue(d, 3038, 2, 16);
        ::SendMessage(d, WM_COMMAND, MAKEWPARAM(3038, 15), reinterpret_cast<LPARAM>(::GetDlgItem(d, 3038)));
        EXPECT_EQ(2.0, NbxFromItem(d, 3039)->GetMaximum(16));
        NbxSetValue(d, 3039, 2, 16);
        press(d, IDOK);
    }));
    WaveFormatInfo format;
    SndGetDeviceFormat(format, 0);
    EXPECT_TRUE(format.SameFormat(WaveFormatInfo(16, 2, 22050)));
    EXPECT_EQ(200u, SndGetBufferTime(0));
    EXPECT_EQ(2u, SndGetBufferCount(0));
    EXPECT_EQ(2u, SndGetLead(0));
}

TEST_F(WaveDialogTest, WithAdaptationOnlyTheSettingIsStored)
{
    WWaveObject sound(8, 1, 11025);
    SndSetAdaptFormat(1);
    WWaveOutputDialog dialog(&m_owner, &sound);
    ASSERT_EQ(IDOK, run(dialog, [](HWND d) {
        EXPECT_TRUE(checked(d, 3033));
        for (int id = 3026; id <= 3032; ++id)
            EXPECT_FALSE(enabled(d, id)) << id;
        NbxSetValue(d, 3038, 9, 16);
        press(d, IDOK);
    }));
    EXPECT_EQ(1u, SndGetAdaptFormat());
    EXPECT_EQ(4u, SndGetBufferCount(0));
    SndSetAdaptFormat(0);
}

} // namespace
