// The sound editor inside the program: its shortcut keys reach the editor, not the presentation
// behind it, and its tool bar follows the sound's state.
#include "app/mainframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "objects/sound/sounddevice.h"
#include "objects/sound/sounddoc.h"
#include "objects/sound/soundobject.h"
#include "objects/sound/waveeditwnd.h"
#include "objects/sound/wavetoolbar.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/statusbar.h"
#include "platform/framework/toolbar.h"
#include "platform/framework/app.h"
#include "platform/framework/view.h"
#include "platform/window/display.h"
#include "tests/app/apptestsupport.h"
#include "tests/support/tempdir.h"

namespace {

constexpr UINT kNewSound = 33091;

class SoundEditorKeysTest : public ShowAppTest {
protected:
    // Edits make temporary files, whose names other running instances of the program must
    // not decide: the instance count is this test's own.
    void SetUp() override
    {
        testing_support::SetEnv("VISTELLE_NAMED_OBJECTS", testing_support::FreshTempDir("soundkeys").c_str());
        ShowAppTest::SetUp();
    }
    void TearDown() override
    {
        ShowAppTest::TearDown();
        testing_support::SetEnv("VISTELLE_NAMED_OBJECTS", nullptr);
    }
    // The sound frames of the current slide.
    static int soundsOn(CShowDoc* pDoc)
    {
        int n = 0;
        CPageFrame* pSlide = pDoc->GetCurrentSlide();
        for (int i = 0; pSlide && i < pSlide->GetChildCount(); ++i)
            n += pSlide->GetChildAt(i)->IsKind(KindSoundObjectFrame) ? 1 : 0;
        return n;
    }
    // A key with Ctrl held, as the program's message loop hands it over before dispatching.
    static void ctrlKey(HWND hwnd, int vk)
    {
        platform::WinInjectKey(VK_CONTROL, true);
        platform::WinPumpMessages();
        MSG msg{};
        msg.hwnd = hwnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = static_cast<WPARAM>(vk);
        if (!AfxGetApp()->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        platform::WinInjectKey(VK_CONTROL, false);
        platform::WinPumpMessages();
    }
};

TEST_F(SoundEditorKeysTest, UndoInTheEditorLeavesThePresentationAlone)
{
    ASSERT_TRUE(Start());
    Command(33040);
    CView* pView = MainFrame()->GetActiveChildView();
    ASSERT_NE(nullptr, pView);
    auto* pDoc = dynamic_cast<CShowDoc*>(pView->GetDocument());
    ASSERT_NE(nullptr, pDoc);
    Command(kNewSound);
    ASSERT_EQ(1, soundsOn(pDoc));
    WWaveEditWindow* pEditor = SndEditorWindow();
    ASSERT_NE(nullptr, pEditor);
    ASSERT_NE(nullptr, pEditor->GetWaveDoc());
    WWaveObject* pSound = pEditor->GetWaveDoc()->GetSound();
    ASSERT_NE(nullptr, pSound);
    // An edit of the sound that Ctrl+Z takes back: the new sound's empty selection gets a
    // pasted second of samples.
    pSound->SetSelectionBytes(0, 0);
    ASSERT_EQ(1, pSound->ReplaceSelection(std::string(11025, '\x90').data(), 11025));
    ASSERT_EQ(11025u, pSound->GetDataBytes());

    ctrlKey(pEditor->GetSafeHwnd(), 'Z');
    EXPECT_EQ(0u, pSound->GetDataBytes());
    EXPECT_EQ(1, soundsOn(pDoc));
    EXPECT_EQ(pEditor, SndEditorWindow());

    // The same key in the presentation's window still undoes the presentation's last step.
    ctrlKey(pView->GetSafeHwnd(), 'Z');
    EXPECT_EQ(0, soundsOn(pDoc));
}

// The buttons that the editor's update rules switch, as the tool bar shows them after the
// program's idle time.
TEST_F(SoundEditorKeysTest, TheToolBarFollowsTheSound)
{
    ASSERT_TRUE(Start());
    Command(33040);
    Command(kNewSound);
    WWaveEditWindow* pEditor = SndEditorWindow();
    ASSERT_NE(nullptr, pEditor);
    WWaveObject* pSound = pEditor->GetWaveDoc()->GetSound();
    WWaveToolBar* pBar = pEditor->GetToolBar();
    ASSERT_NE(nullptr, pBar);
    auto enabled = [&](UINT id) {
        AfxGetApp()->OnIdle(0);
        const int index = pBar->CommandToIndex(id);
        EXPECT_GE(index, 0) << id;
        return (pBar->GetButtonStyle(index) & TBBS_DISABLED) == 0;
    };
    struct Case {
        const char* when;
        UINT id;
        bool on;
    };
    // A new sound is empty: nothing to play; stopped: nothing to pause; at zoom 1.
    for (const Case& c : {Case{"empty", ID_SND_PLAY, false}, Case{"stopped", ID_SND_PAUSE, false},
             Case{"zoom 1", ID_SND_ZOOM_OUT, false}, Case{"zoom 1", ID_SND_ZOOM_IN, true},
             Case{"stopped", ID_SND_RECORD, true}})
        EXPECT_EQ(c.on, enabled(c.id)) << c.when << " " << c.id;
    pSound->SetSelectionBytes(0, 0);
    ASSERT_EQ(1, pSound->ReplaceSelection(std::string(11025, '\x90').data(), 11025));
    pSound->SetSelectionBytes(0, 11025);
    EXPECT_TRUE(enabled(ID_SND_PLAY));
    // The status bar keeps showing its panes, which have no update rule.
    auto* pStatus = dynamic_cast<CStatusBar*>(pEditor->GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE));
    ASSERT_NE(nullptr, pStatus);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(0u, pStatus->GetPaneStyle(i) & SBPS_DISABLED) << i;
        EXPECT_FALSE(pStatus->GetPaneText(i).IsEmpty()) << i;
    }
    pEditor->SendMessage(WM_COMMAND, ID_SND_ZOOM_IN);
    EXPECT_TRUE(enabled(ID_SND_ZOOM_OUT));
}

} // namespace
