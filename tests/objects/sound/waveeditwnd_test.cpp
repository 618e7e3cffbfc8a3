// The wave editor window: opening it on a sound, its commands and their update rules, the
// waveform view's selection by mouse and the question about unkept edits when it closes.
#include "objects/sound/waveeditwnd.h"

#include "controls/nbx.h"
#include "objects/sound/sampleeffects.h"
#include "objects/sound/sounddevice.h"
#include "objects/sound/sounddoc.h"
#include "objects/sound/soundmixer.h"
#include "objects/sound/soundobject.h"
#include "objects/sound/wavefile.h"
#include "objects/sound/wavetoolbar.h"
#include "objects/sound/waveview.h"
#include "platform/framework/app.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/frameworkids.h"
#include "platform/media/mci.h"
#include "platform/system/modules.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tests/objects/sound/soundtest.h"
#include "tests/support/tempdir.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Steps that act on the editor's modal dialogs once they wait for input: the editor window is
// subclassed so that its WM_ENTERIDLE runs the next step with the dialog.
struct DialogSteps {
    static std::vector<std::function<void(HWND)>>& steps()
    {
        static std::vector<std::function<void(HWND)>> list;
        return list;
    }
    static WNDPROC& previous()
    {
        static WNDPROC proc = nullptr;
        return proc;
    }
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_ENTERIDLE && !steps().empty()) {
            auto step = steps().front();
            steps().erase(steps().begin());
            step(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        return CallWindowProc(previous(), hwnd, msg, wParam, lParam);
    }
    static void attach(CWnd* window)
    {
        steps().clear();
        previous() = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(window->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&proc)));
    }
};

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
        ASSERT_TRUE(NbxRegisterClass());
        hooks.strings[3159] = "Sound Editor";
        hooks.strings[197] = "Keep the changes?";
        hooks.strings[3074] = "Start: %s";
        hooks.strings[3079] = "End: %s";
        hooks.strings[3084] = "%s";
        hooks.strings[3163] = "%2u:%2u:%2u.%3u";
        hooks.strings[914] = "Volume";
        hooks.strings[915] = "Max";
        platform::WinTestClearAnswers();
    }
    void TearDown() override
    {
        m_sounds.clear();
        if (WWaveEditWindow* editor = SndEditorWindow())
            editor->DestroyWindow();
        platform::WinPumpMessages();
        NbxUnregisterClass();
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

// A sound input that cannot be opened.
class NoInput : public platform::CaptureSource {
public:
    bool Start(const WAVEFORMATEX&) override { return false; }
    void Take(std::vector<BYTE>&) override {}
    void Stop() override {}
};

TEST_F(WaveEditorTest, ARecordingThatCannotStartIsToldAndLeavesTheSoundStopped)
{
    platform::MciSetCaptureSource(std::make_unique<NoInput>());
    struct Restore {
        ~Restore()
        {
            platform::MciShutdown();
            platform::MciSetCaptureSource(nullptr);
        }
    } restore;
    WWaveObject* s = sound("Voice", "abcd");
    ASSERT_EQ(1, s->OpenEditor(nullptr));
    WWaveEditWindow* editor = SndEditorWindow();
    platform::WinTestAnswerMessageBox("Sound Editor", IDOK);
    ASSERT_TRUE(probe(editor, ID_SND_RECORD).enabled);
    command(editor, ID_SND_RECORD);
    const auto& boxes = platform::WinTestMessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Sound Editor", boxes[0].caption);
    char expected[256] = {};
    mciGetErrorString(MCIERR_WAVE_INPUTSUNSUITABLE, expected, sizeof expected);
    EXPECT_EQ(expected, boxes[0].text);
    EXPECT_EQ(SND_STATE_STOPPED, s->GetState());
    EXPECT_TRUE(probe(editor, ID_SND_RECORD).enabled);
    EXPECT_FALSE(s->IsModified());
}

// Play tells why a sound does not start, instead of seeming to do nothing; with an output the
// sound plays and nothing is shown.
TEST_F(WaveEditorTest, APlayThatCannotStartIsTold)
{
    hooks.strings[3166] = "No sound output.";
    hooks.strings[3167] = "Not played.";
    struct Case {
        const char* driver;
        std::string file; // where the driver writes what it plays
        int state;
        const char* told;
    };
    // The second and third: no audio driver at all, and a driver whose device does not open.
    const Case cases[] = {
        {"disk", m_audioFile, SND_STATE_PLAYING, nullptr},
        {"no-such-driver", m_audioFile, SND_STATE_STOPPED, "No sound output."},
        {"disk", host("no-such-folder/played.raw"), SND_STATE_STOPPED, "No sound output."},
    };
    for (const Case& c : cases) {
        SndShutdown();
        platform::WaveOutShutdown();
        testing_support::SetEnv("SDL_AUDIODRIVER", c.driver);
        testing_support::SetEnv("SDL_DISKAUDIOFILE", c.file.c_str());
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox("Sound Editor", IDOK);
        WWaveObject* s = sound(c.driver + std::to_string(&c - cases), std::string(8820, '\x90'));
        ASSERT_EQ(1, s->OpenEditor(nullptr)) << c.driver;
        WWaveEditWindow* editor = SndEditorWindow();
        command(editor, ID_SND_PLAY);
        EXPECT_EQ(c.state, s->GetState()) << c.driver;
        const auto& boxes = platform::WinTestMessageBoxes();
        ASSERT_EQ(c.told ? 1u : 0u, boxes.size()) << c.driver;
        if (c.told) {
            EXPECT_EQ("Sound Editor", boxes[0].caption);
            EXPECT_EQ(c.told, boxes[0].text);
        }
        command(editor, ID_SND_STOP);
        editor->DestroyWindow();
        platform::WinPumpMessages();
    }
    testing_support::SetEnv("SDL_AUDIODRIVER", "disk");
    testing_support::SetEnv("SDL_DISKAUDIOFILE", m_audioFile.c_str());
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

// The frame's own strip between the tool bar and the waveform is painted afresh, so that what
// another window left there goes.
TEST_F(WaveEditorTest, TheStripBetweenToolBarAndWaveformIsRepainted)
{
    ASSERT_EQ(1, sound("Strip", "abcd")->OpenEditor(nullptr));
    WWaveEditWindow* editor = SndEditorWindow();
    CRect bar, view;
    editor->GetToolBar()->GetWindowRect(&bar);
    editor->GetWaveView()->GetWindowRect(&view);
    editor->ScreenToClient(&bar);
    editor->ScreenToClient(&view);
    ASSERT_LT(bar.bottom, view.top) << "no strip";
    const CRect strip(view.left, bar.bottom, view.right, view.top);
    HDC dc = ::GetDC(editor->GetSafeHwnd());
    HBRUSH stale = ::CreateSolidBrush(RGB(255, 255, 255));
    ::FillRect(dc, &strip, stale);
    ::DeleteObject(stale);
    ::ReleaseDC(editor->GetSafeHwnd(), dc);
    editor->RedrawWindow(&strip, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    dc = ::GetDC(editor->GetSafeHwnd());
    const COLORREF seen = ::GetPixel(dc, strip.left + 10, strip.top);
    ::ReleaseDC(editor->GetSafeHwnd(), dc);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), seen);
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

// The tool bar: the transport, record and zoom buttons follow the editor's update rules and
// send its commands; the slider beside them sets both channel volumes.
TEST_F(WaveEditorTest, TheToolBarPlaysAndSetsTheVolume)
{
    WWaveObject* s = sound("Bar", std::string(8820, '\x90'));
    ASSERT_EQ(1, s->OpenEditor(nullptr));
    WWaveEditWindow* editor = SndEditorWindow();
    WWaveToolBar* bar = editor->GetToolBar();
    ASSERT_NE(nullptr, bar);
    const std::vector<UINT> ids = {ID_SND_PLAY, ID_SND_PAUSE, ID_SND_STOP, 0, ID_SND_RECORD, 0,
                                   ID_SND_ZOOM_IN, ID_SND_ZOOM_OUT, 0, WWaveToolBar::kSliderPlace};
    ASSERT_EQ(static_cast<int>(ids.size()), bar->GetCount());
    for (int i = 0; i < bar->GetCount(); ++i)
        EXPECT_EQ(ids[i], bar->GetItemID(i)) << i;
    // The view lies below the bar.
    CRect barRect, viewRect;
    bar->GetWindowRect(&barRect);
    editor->GetWaveView()->GetWindowRect(&viewRect);
    EXPECT_LE(barRect.bottom, viewRect.top);

    bar->OnUpdateCmdUI(editor, FALSE);
    const int pause = bar->CommandToIndex(ID_SND_PAUSE);
    EXPECT_TRUE(bar->GetButtonStyle(pause) & TBBS_DISABLED);
    CRect play;
    bar->GetItemRect(bar->CommandToIndex(ID_SND_PLAY), &play);
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(play.CenterPoint().x, play.CenterPoint().y));
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(play.CenterPoint().x, play.CenterPoint().y));
    platform::WinPumpMessages();
    EXPECT_EQ(SND_STATE_PLAYING, s->GetState());
    bar->OnUpdateCmdUI(editor, FALSE);
    EXPECT_FALSE(bar->GetButtonStyle(pause) & TBBS_DISABLED);
    command(editor, ID_SND_STOP);

    CSliderCtrl& slider = bar->GetSlider();
    ASSERT_NE(nullptr, slider.GetSafeHwnd());
    EXPECT_EQ(0, slider.GetRangeMin());
    EXPECT_EQ(100, slider.GetRangeMax());
    EXPECT_EQ(100, slider.GetPos());
    CRect place, sliderRect;
    bar->GetItemRect(bar->CommandToIndex(WWaveToolBar::kSliderPlace), &place);
    slider.GetWindowRect(&sliderRect);
    bar->ScreenToClient(&sliderRect);
    EXPECT_EQ(CRect(place.right + 30, place.top, place.right + 90, place.bottom), sliderRect);
    // Page up moves the slider by its page of 5.
    slider.SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    platform::WinPumpMessages();
    EXPECT_EQ(95, slider.GetPos());
    EXPECT_EQ(95u, s->GetLeft().volume);
    EXPECT_EQ(95u, s->GetRight().volume);
}

// The labels beside the slider show their whole texts: the left one is right-aligned, so a
// text wider than its place would lose its first letters.
TEST_F(WaveEditorTest, TheVolumeLabelsShowTheirWholeTexts)
{
    WWaveObject* s = sound("Labels", std::string(100, '\x80'));
    ASSERT_EQ(1, s->OpenEditor(nullptr));
    WWaveToolBar* bar = SndEditorWindow()->GetToolBar();
    ASSERT_NE(nullptr, bar);
    std::vector<std::string> texts;
    for (HWND label = ::GetWindow(bar->m_hWnd, GW_CHILD); label; label = ::GetWindow(label, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(label) != 0xFFFF)
            continue;
        char text[64] = "";
        ::GetWindowText(label, text, sizeof text);
        texts.push_back(text);
        RECT client;
        ::GetClientRect(label, &client);
        HDC dc = ::GetDC(label);
        HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessage(label, WM_GETFONT, 0, 0));
        HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(SYSTEM_FONT));
        SIZE extent{};
        ::GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &extent);
        ::SelectObject(dc, old);
        ::ReleaseDC(label, dc);
        EXPECT_LE(extent.cx, client.right) << text;
    }
    EXPECT_EQ((std::vector<std::string>{"Volume", "Max"}), texts);
}

// A whole session: cut and paste, each effect with its dialog answered as the user would, each
// undone and redone, a change of format, and the kept sound read by Python's wave module.
TEST_F(WaveEditorTest, AnEditingSessionEndsInAWaveFileForAnotherReader)
{
    if (!HavePythonWave())
        GTEST_SKIP() << "no Python wave module";
    std::string samples;
    for (int i = 0; i < 1000; ++i)
        samples += static_cast<char>(40 + (i * 13) % 170);
    WWaveObject* s = sound("Session", samples);
    ASSERT_EQ(1, s->OpenEditor(nullptr));
    WWaveEditWindow* editor = SndEditorWindow();
    DialogSteps::attach(editor);

    s->SetSelectionBytes(100, 300);
    command(editor, ID_SND_CUT);
    s->SetSelectionBytes(0, 0);
    command(editor, ID_SND_PASTE);
    std::string expected = samples.substr(100, 200) + samples.substr(0, 100) + samples.substr(300);
    ASSERT_EQ(expected, samplesOf(*s));

    const WaveFormatInfo format(8, 1, 11025);
    using Effect = std::function<int(BYTE*, DWORD)>;
    struct Case {
        const char* name;
        UINT command;
        int box;           // the number box of its dialog, 0 without one
        const char* typed; // what is typed into it
        Effect effect;
    };
    const Case cases[] = {
        {"silence", ID_SND_SILENCE, 0, nullptr, [&](BYTE* b, DWORD n) { return SndSilence(b, n, format); }},
        {"reverse", ID_SND_REVERSE, 0, nullptr, [&](BYTE* b, DWORD n) { return SndReverse(b, n, format); }},
        {"amplify", ID_SND_AMPLIFY, 1231, "150", [&](BYTE* b, DWORD n) { return SndAmplify(b, n, format, 150); }},
        {"echo", ID_SND_ECHO, 1234, "20", [&](BYTE* b, DWORD n) { return SndEcho(b, n, format, 20, 11025); }},
        {"fade in", ID_SND_FADE_IN, 1233, "10", [&](BYTE* b, DWORD n) { return SndFade(b, n, format, 10, 100); }},
        {"fade out", ID_SND_FADE_OUT, 1235, "30", [&](BYTE* b, DWORD n) { return SndFade(b, n, format, 100, 30); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s->SetSelectionBytes(200, 700);
        const std::string before = samplesOf(*s);
        std::string after = before;
        ASSERT_EQ(SND_EFFECT_APPLIED, c.effect(reinterpret_cast<BYTE*>(&after[200]), 500));
        if (c.box) {
            DialogSteps::steps().push_back([&](HWND dialog) {
                ::SetWindowText(::GetWindow(::GetDlgItem(dialog, c.box), GW_CHILD), c.typed);
                ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
            });
        }
        command(editor, c.command);
        EXPECT_TRUE(DialogSteps::steps().empty());
        EXPECT_EQ(after, samplesOf(*s));
        command(editor, ID_SND_UNDO);
        EXPECT_EQ(before, samplesOf(*s));
        command(editor, ID_SND_UNDO);
        EXPECT_EQ(after, samplesOf(*s));
        expected = after;
    }
    command(editor, ID_SND_COMMIT);
    EXPECT_FALSE(s->IsModified());
    std::string hex;
    for (unsigned char c : expected) {
        static const char digits[] = "0123456789abcdef";
        hex += {digits[c >> 4], digits[c & 15]};
    }
    EXPECT_EQ("1 1 11025 1000\n" + hex + "\n", pythonWave(hostFileOf(*s)));

    // 16 bits, stereo, 22050 samples per second from the format dialog, which has no parent
    // of its own: the program's main window owns it.
    CWinApp app;
    app.m_pMainWnd = editor;
    DialogSteps::steps().push_back([](HWND dialog) {
        // Clicks on 22050, 16 bits and stereo.
        for (int id : {1002, 1009, 1005})
            ::SendMessage(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    command(editor, ID_SND_FORMAT);
    app.m_pMainWnd = nullptr;
    EXPECT_TRUE(DialogSteps::steps().empty());
    command(editor, ID_SND_COMMIT);
    EXPECT_EQ("2 2 22050 2000\n", pythonWaveFormat(hostFileOf(*s)));
}

// The pane texts come from a library a user may replace: a format with any conversion but
// "%s" is not handed to a formatter, and its pane stays empty.
TEST_F(WaveEditorTest, PaneFormatsTakeOnlyText)
{
    hooks.strings[3074] = "Start: %s %n%d";
    WWaveObject* s = sound("Panes", "abcdefgh");
    ASSERT_EQ(1, s->OpenEditor(nullptr));
    auto* bar = dynamic_cast<CStatusBar*>(SndEditorWindow()->GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE));
    ASSERT_NE(nullptr, bar);
    EXPECT_STREQ("", bar->GetPaneText(1));
    EXPECT_STRNE("", bar->GetPaneText(2));
}

} // namespace
