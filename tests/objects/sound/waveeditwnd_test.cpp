// The wave editor window: opening it on a sound, its commands and their update rules, the
// waveform view's selection by mouse and the question about unkept edits when it closes.
#include "objects/sound/waveeditwnd.h"

#include "objects/sound/sounddevice.h"
#include "objects/sound/sounddoc.h"
#include "objects/sound/soundobject.h"
#include "objects/sound/wavefile.h"
#include "objects/sound/waveview.h"
#include "platform/framework/app.h"
#include "platform/framework/cmdtarget.h"
#include "platform/system/modules.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tests/objects/sound/soundtest.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

class ProbeCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        enabled = on;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int check) override { checked = check; }
    BOOL enabled = TRUE;
    int checked = -1;
};

class WaveEditorTest : public SoundWindowTest {
protected:
    void SetUp() override
    {
        SoundWindowTest::SetUp();
        hooks.strings[3159] = "Sound Editor";
        hooks.strings[197] = "Keep the changes?";
        hooks.strings[3074] = "Start: %s";
        hooks.strings[3079] = "End: %s";
        hooks.strings[3084] = "%s";
        hooks.strings[3163] = "%2u:%2u:%2u.%3u";
        platform::WinTestClearAnswers();
    }
    void TearDown() override
    {
        m_sounds.clear();
        if (WWaveEditWindow* editor = SndEditorWindow())
            editor->DestroyWindow();
        platform::WinPumpMessages();
        SoundWindowTest::TearDown();
    }
    WWaveObject* sound(const std::string& name, const std::string& samples)
    {
        m_sounds.push_back(
            std::make_unique<WWaveObject>(CString(writeWave(name + ".wav", 8, 1, 11025, samples).c_str()), 0, 0, 0));
        m_sounds.back()->SetName(name.c_str());
        return m_sounds.back().get();
    }
    static void command(WWaveEditWindow* editor, UINT id)
    {
        editor->SendMessage(WM_COMMAND, id, 0);
        platform::WinPumpMessages();
    }
    static ProbeCmdUI probe(WWaveEditWindow* editor, UINT id)
    {
        ProbeCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(editor, FALSE);
        return ui;
    }

    std::vector<std::unique_ptr<WWaveObject>> m_sounds;
};

TEST_F(WaveEditorTest, OneEditorShowsOneSoundAtATime)
{
    WWaveObject* bell = sound("Bell", "abcdefgh");
    ASSERT_EQ(1, bell->OpenEditor(nullptr));
    WWaveEditWindow* editor = SndEditorWindow();
    ASSERT_NE(nullptr, editor);
    CString title;
    editor->GetWindowText(title);
    EXPECT_STREQ("Sound Editor - Bell", title);
    EXPECT_NE(nullptr, ::GetMenu(editor->GetSafeHwnd()));
    ASSERT_NE(nullptr, editor->GetWaveView());

    WWaveObject* gong = sound("Gong", "12345678");
    ASSERT_EQ(1, gong->OpenEditor(nullptr));
    EXPECT_EQ(editor, SndEditorWindow());
    editor->GetWindowText(title);
    EXPECT_STREQ("Sound Editor - Gong", title);
}

TEST_F(WaveEditorTest, EditCommandsChangeTheSoundAndUndoSwapsBack)
{
    WWaveObject* s = sound("Edit", "abcdefgh");
    ASSERT_EQ(1, s->OpenEditor(nullptr));
    WWaveEditWindow* editor = SndEditorWindow();
    EXPECT_FALSE(probe(editor, ID_SND_UNDO).enabled);
    s->SetSelectionBytes(2, 5);
    command(editor, ID_SND_CUT);
    EXPECT_EQ("abfgh", samplesOf(*s));
    EXPECT_TRUE(probe(editor, ID_SND_UNDO).enabled);
    s->SetSelectionBytes(0, 0);
    command(editor, ID_SND_PASTE);
    EXPECT_EQ("cdeabfgh", samplesOf(*s));
    command(editor, ID_SND_UNDO);
    EXPECT_EQ("abfgh", samplesOf(*s));
    command(editor, ID_SND_SELECT_ALL);
    command(editor, ID_SND_REVERSE);
    EXPECT_EQ("hgfba", samplesOf(*s));
    command(editor, ID_SND_COMMIT);
    EXPECT_FALSE(s->IsModified());
    EXPECT_FALSE(probe(editor, ID_SND_COMMIT).enabled);
}

TEST_F(WaveEditorTest, TransportAndLoopFollowTheSound)
{
    WWaveObject* s = sound("Play", std::string(8820, '\x90'));
    ASSERT_EQ(1, s->OpenEditor(nullptr));
    WWaveEditWindow* editor = SndEditorWindow();
    EXPECT_TRUE(probe(editor, ID_SND_PLAY).enabled);
    EXPECT_FALSE(probe(editor, ID_SND_PAUSE).enabled);
    command(editor, ID_SND_PLAY);
    EXPECT_EQ(SND_STATE_PLAYING, s->GetState());
    EXPECT_FALSE(probe(editor, ID_SND_PLAY).enabled);
    EXPECT_TRUE(probe(editor, ID_SND_PAUSE).enabled);
    command(editor, ID_SND_STOP);
    EXPECT_EQ(SND_STATE_STOPPED, s->GetState());
    // An empty selection cannot be played.
    s->SetSelectionBytes(100, 100);
    EXPECT_FALSE(probe(editor, ID_SND_PLAY).enabled);

    EXPECT_EQ(0, probe(editor, ID_SND_LOOP).checked);
    command(editor, ID_SND_LOOP);
    EXPECT_EQ(1, probe(editor, ID_SND_LOOP).checked);
    command(editor, ID_SND_LOOP);
    EXPECT_EQ(0, probe(editor, ID_SND_LOOP).checked);
}

TEST_F(WaveEditorTest, ZoomStopsAtOneAndAtTheWidestScrollArea)
{
    WWaveObject* s = sound("Zoom", std::string(2000, '\x90'));
    ASSERT_EQ(1, s->OpenEditor(nullptr));
    WWaveEditWindow* editor = SndEditorWindow();
    WWaveView* view = editor->GetWaveView();
    EXPECT_FALSE(probe(editor, ID_SND_ZOOM_OUT).enabled);
    int steps = 0;
    while (probe(editor, ID_SND_ZOOM_IN).enabled && steps < 1000) {
        command(editor, ID_SND_ZOOM_IN);
        ++steps;
    }
    CRect client;
    view->GetClientRect(&client);
    EXPECT_GT((view->GetZoom() + 1) * client.Width(), 32767);
    EXPECT_LE(view->GetZoom() * client.Width(), 32767);
    EXPECT_TRUE(probe(editor, ID_SND_ZOOM_OUT).enabled);
}

// A click without a drag selects the whole sound; a drag selects the points it crosses.
TEST_F(WaveEditorTest, TheMouseSelectsInTheWaveform)
{
    WWaveObject* s = sound("Mouse", std::string(400, '\x90'));
    ASSERT_EQ(1, s->OpenEditor(nullptr));
    WWaveView* view = SndEditorWindow()->GetWaveView();
    s->SetSelectionBytes(10, 20);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(30, 40));
    EXPECT_EQ(0u, s->GetSelectionStartBytes());
    EXPECT_EQ(400u, s->GetSelectionEndBytes());

    // More points than pixels: the drag's pixels scale to points.
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 40));
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 40));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 40));
    const long total = view->GetTotalSize().cx;
    const long extent = std::max(400L, total);
    EXPECT_EQ(static_cast<DWORD>(10 * extent / total), s->GetSelectionStartBytes());
    EXPECT_EQ(static_cast<DWORD>(20 * extent / total), s->GetSelectionEndBytes());
}

TEST_F(WaveEditorTest, ClosingAsksAboutUnkeptEdits)
{
    struct Case {
        const char* name;
        int answer;
        bool stillOpen;
        const char* samples;
    };
    const Case cases[] = {
        {"cancel keeps the window and the edits", IDCANCEL, true, "hgfedcba"},
        {"no throws the edits away", IDNO, false, "abcdefgh"},
        {"yes keeps them", IDYES, false, "hgfedcba"},
    };
    for (const Case& c : cases) {
        WWaveObject* s = sound(std::string("Close") + std::to_string(c.answer), "abcdefgh");
        ASSERT_EQ(1, s->OpenEditor(nullptr)) << c.name;
        WWaveEditWindow* editor = SndEditorWindow();
        command(editor, ID_SND_SELECT_ALL);
        command(editor, ID_SND_REVERSE);
        platform::WinTestAnswerMessageBox("Sound Editor", c.answer);
        editor->SendMessage(WM_CLOSE);
        platform::WinPumpMessages();
        EXPECT_EQ(c.stillOpen, SndEditorWindow() != nullptr) << c.name;
        EXPECT_EQ(c.samples, samplesOf(*s)) << c.name;
        if (SndEditorWindow()) {
            s->CommitEdits("");
            SndEditorWindow()->SendMessage(WM_CLOSE);
            platform::WinPumpMessages();
        }
        ASSERT_EQ(nullptr, SndEditorWindow()) << c.name;
    }
}

TEST_F(WaveEditorTest, TheDisplayModelThinsLongSounds)
{
    WWaveObject* s = sound("Long", std::string(70000, '\x90'));
    ASSERT_EQ(1, s->OpenEditor(nullptr));
    WWaveDoc* doc = SndEditorWindow()->GetWaveDoc();
    const SIZE extent = doc->GetDisplayExtent();
    EXPECT_EQ(2u, doc->GetDecimation());
    EXPECT_EQ(35000, extent.cx);
    EXPECT_EQ(256, extent.cy);
    BYTE points[10] = {};
    EXPECT_EQ(10u, doc->ReadDisplayPoints(points, 5, 15));
    EXPECT_EQ(0x90, points[9]);
}

// 8-bit sound is drawn with 0 at the bottom and 255 at the top of the 155 pixels, around a
// black line at 128; the selection taken from the sound is inverted.
TEST_F(WaveEditorTest, TheWaveformIsDrawnOverItsCentreLine)
{
    WWaveObject* s = sound("Draw", std::string(400, '\x90'));
    ASSERT_EQ(1, s->OpenEditor(nullptr));
    WWaveView* view = SndEditorWindow()->GetWaveView();
    auto column = [&](int x) {
        view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        std::string rows;
        HDC dc = ::GetDC(view->GetSafeHwnd());
        for (int y = 0; y < 155; ++y) {
            const COLORREF c = ::GetPixel(dc, x, y);
            rows += c == RGB(192, 192, 192) ? '.' : c == RGB(0, 255, 0) ? 'g' : c == RGB(0, 0, 0) ? 'k'
                : c == RGB(63, 63, 63) ? ',' : c == RGB(255, 0, 255) ? 'G' : c == RGB(255, 255, 255) ? 'K' : '?';
        }
        ::ReleaseDC(view->GetSafeHwnd(), dc);
        return rows;
    };
    // 0x90 = 144 lies 144 / 256 of the height up: row 155 - 87 = 68; 128 at row 77.
    std::string plain = column(50);
    EXPECT_EQ(std::string::npos, plain.find_first_not_of(".gk")) << plain;
    EXPECT_NEAR(68, static_cast<int>(plain.find('g')), 1) << plain;
    EXPECT_NEAR(77, static_cast<int>(plain.find('k')), 1) << plain;
    s->SetSelectionBytes(0, 400);
    SndEditorWindow()->OnSoundNotify(SND_NOTIFY_CHANGED);
    std::string inverted = column(50);
    EXPECT_EQ(std::string::npos, inverted.find_first_not_of(",GK")) << inverted;
}

// A sound that goes away takes its editor with it.
TEST_F(WaveEditorTest, TheEditorGoesWithItsSound)
{
    WWaveObject* s = sound("Gone", "abcd");
    ASSERT_EQ(1, s->OpenEditor(nullptr));
    m_sounds.clear();
    platform::WinPumpMessages();
    EXPECT_EQ(nullptr, SndEditorWindow());
}

// An editor destroyed without its close protocol stops being the editor, so a sound closed
// afterwards does not reach the deleted window.
TEST_F(WaveEditorTest, AnEditorDestroyedDirectlyIsForgotten)
{
    WWaveObject* s = sound("Direct", "abcd");
    ASSERT_EQ(1, s->OpenEditor(nullptr));
    SndEditorWindow()->DestroyWindow();
    platform::WinPumpMessages();
    EXPECT_EQ(nullptr, SndEditorWindow());
    m_sounds.clear();
    platform::WinPumpMessages();
}

} // namespace
