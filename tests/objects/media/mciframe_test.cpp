// Media clip frames: the media-name list, their placement rules, their stored form and a wave
// clip played in a slide show through SDL's file-writing audio driver.
#include "document/media/mciframe.h"

#include "document/preferences.h"
#include "document/showdoc.h"
#include "foundation/wtime.h"
#include "graphics/affinematrix.h"
#include "objects/drawenv.h"
#include "objects/media/medianame.h"
#include "objects/media/mediaplayer.h"
#include "objects/rendercontext.h"
#include "objects/textservices.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/frame.h"
#include "platform/media/mci.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "tests/objects/sound/soundtest.h"
#include "tests/support/archivebytes.h"
#include "tests/support/clipmaker.h"
#include "tests/support/tempdir.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

class MciFrameTest : public SoundWindowTest {
protected:
    void SetUp() override
    {
        SoundWindowTest::SetUp();
        MciResetFileNames();
        hooks.strings[WMCIFrame::IdsPlayableClip] = ".wav";
        hooks.strings[kIdsMediaFilter] = "Clip";
    }
    void TearDown() override
    {
        if (m_pHost && m_pHost->GetSafeHwnd())
            m_pHost->DestroyWindow();
        platform::MciShutdown();
        MciResetFileNames();
        SoundWindowTest::TearDown();
    }
    // The window of a slide show: the clip's own window is made inside it.
    HWND showWindow()
    {
        m_pHost = new CFrameWnd;
        EXPECT_TRUE(m_pHost->Create(nullptr, "Show", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 640, 480)));
        return m_pHost->GetSafeHwnd();
    }
    void tick(WMCIFrame& frame, const WTime& before, const WTime& now)
    {
        m_env.m_pFirstTime = &before;
        m_env.m_pTime = &now;
        frame.UpdateForTime(&m_env);
        m_env.m_pFirstTime = m_env.m_pTime = nullptr;
    }
    static std::string ramp(size_t n)
    {
        std::string bytes;
        for (size_t i = 0; i < n; ++i)
            bytes += static_cast<char>(0x90 + (i * 7) % 100);
        return bytes;
    }

    CFrameWnd* m_pHost = nullptr;
    CDrawEnv m_env;
};

// A rectangle as "left top right bottom", so that expectations read as numbers.
template <typename R>
std::string text(const R& r)
{
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

// The world size of the wave device's 32-pixel square at the screen's resolution.
SIZE clipSize()
{
    HDC hScreen = GetDC(nullptr);
    const SIZE size{MulDiv(MCI_WAVE_SOURCE_SIZE, 254000, GetDeviceCaps(hScreen, LOGPIXELSX)),
                    MulDiv(MCI_WAVE_SOURCE_SIZE, 254000, GetDeviceCaps(hScreen, LOGPIXELSY))};
    ReleaseDC(nullptr, hScreen);
    return size;
}

// A rectangle of the clip's size with its top-left corner at (x, y).
WorldRect clipAt(LONG x, LONG y)
{
    return WorldRect{x, y, x + clipSize().cx, y - clipSize().cy};
}

std::string rectOf(WMCIFrame& frame)
{
    WorldRect r{};
    frame.GetRectAtTime(&r, nullptr);
    return text(r);
}

TEST_F(MciFrameTest, AFrameFromAFileTakesTheClipsNameSizeAndLength)
{
    // 22050 bytes of 8-bit mono at 11025 Hz: two seconds, 36 frames of the wave device.
    const std::string path = writeWave("Fanfare.WAV", 8, 1, 11025, ramp(22050));
    WMCIFrame frame(path.c_str());
    ASSERT_NE(nullptr, frame.GetPlayer());
    EXPECT_STREQ("c:\\fanfare.wav", frame.GetFileName());
    EXPECT_STREQ("fanfare.wav", frame.GetNameRef());
    // Its size from the start, at the screen's resolution; its window is placed when drawn.
    EXPECT_LT(0, clipSize().cx);
    EXPECT_EQ(text(clipAt(0, 0)), rectOf(frame));
    EXPECT_EQ(WTime(0, 0, 2, 0).GetTotalFrames(), frame.GetEndTime()->GetTotalFrames());
    EXPECT_TRUE(frame.IsPlacementPending());
    // The probe closed the device it opened.
    EXPECT_EQ(0u, frame.GetPlayer()->GetDeviceId());
}

TEST_F(MciFrameTest, TheMediaNameListRefusesAClipPlacedTwice)
{
    const std::string path = writeWave("a.wav", 8, 1, 11025, ramp(100));
    auto first = std::make_unique<WMCIFrame>(path.c_str());
    const struct {
        const char* name;
        const char* candidate;
        BOOL isNew;
    } cases[] = {
        {"same path in other case", "C:\\A.WAV", FALSE},
        {"same file in another folder", "D:\\clips\\a.wav", TRUE},
        {"other file", "C:\\b.wav", TRUE},
    };
    for (const auto& c : cases) {
        CString candidate = c.candidate;
        EXPECT_EQ(c.isNew, MciIsNewFileName(candidate)) << c.name;
    }
    // An entry that is a bare file name matches that name in any folder.
    ASSERT_TRUE(MciAddFileName("Intro.wav"));
    CString elsewhere = "E:\\shows\\intro.wav";
    EXPECT_FALSE(MciIsNewFileName(elsewhere));

    // A second frame for the same file gets neither name nor player.
    WMCIFrame second(path.c_str());
    EXPECT_EQ(nullptr, second.GetPlayer());
    EXPECT_TRUE(second.GetFileName().IsEmpty());

    // Leaving the page frees the name, coming back takes it again; deletion frees it.
    first->OnRemoving();
    CString again = path.c_str();
    EXPECT_TRUE(MciIsNewFileName(again));
    first->OnInserted();
    EXPECT_FALSE(MciIsNewFileName(again));
    // A copy holds no entry: deleting it keeps the original's.
    first->Clone()->Release();
    EXPECT_FALSE(MciIsNewFileName(again));
    first.reset();
    EXPECT_TRUE(MciIsNewFileName(again));
}

TEST_F(MciFrameTest, ClipsWithoutAPlayableExtensionGetNoPlayer)
{
    testing_support::WriteHostFile(host("movie.avi"), "RIFF");
    WMCIFrame frame("C:\\Movie.avi");
    EXPECT_EQ(nullptr, frame.GetPlayer());
    EXPECT_STREQ("c:\\movie.avi", frame.GetFileName());
    // The damaged clip explains itself.
    MCI_OPEN_PARMS open{};
    open.lpstrElementName = "C:\\movie.avi";
    const MCIERROR error = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open));
    EXPECT_EQ(static_cast<MCIERROR>(MCIERR_INVALID_FILE), error);
}

TEST_F(MciFrameTest, ClipsMoveButKeepTheirSize)
{
    WMCIFrame frame(writeWave("a.wav", 8, 1, 11025, ramp(100)).c_str());
    const WorldRect moved = clipAt(100, -50);
    EXPECT_EQ(1, frame.SetRectAtTime(&moved, nullptr));
    EXPECT_EQ(text(moved), rectOf(frame));
    EXPECT_TRUE(frame.IsPlacementPending());
    WorldRect bigger = moved;
    bigger.right += 100;
    EXPECT_EQ(0, frame.SetRectAtTime(&bigger, nullptr));
    EXPECT_EQ(text(moved), rectOf(frame));

    WAffineMatrix scale;
    scale.ScaleAbout(2.0f, 2.0f, 0, 0);
    EXPECT_EQ(1, frame.Transform(&scale, nullptr));
    EXPECT_EQ(text(clipAt(200, -100)), rectOf(frame));
}

TEST_F(MciFrameTest, TheStoredFormHoldsTheFileNameBeforeTheFrame)
{
    WMCIFrame frame(writeWave("clip.wav", 8, 1, 11025, ramp(1000)).c_str());
    const WorldRect placed = clipAt(1000, 2000);
    ASSERT_EQ(1, frame.SetRectAtTime(&placed, nullptr));
    const Bytes stored = StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(&frame); });
    // The class record, then the name as the archive's counted string.
    const std::string bytes(stored.begin(), stored.end());
    EXPECT_NE(std::string::npos, bytes.find(std::string("\x0b") + "c:\\clip.wav"));

    std::unique_ptr<CObject> loaded;
    LoadBytes(stored, [&](CArchive& ar) { loaded.reset(ar.ReadObject(RUNTIME_CLASS(WMCIFrame))); });
    auto* copy = dynamic_cast<WMCIFrame*>(loaded.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("c:\\clip.wav", copy->GetFileName());
    ASSERT_NE(nullptr, copy->GetPlayer());
    EXPECT_EQ(text(placed), rectOf(*copy));
    EXPECT_TRUE(copy->IsPlacementPending());
    EXPECT_EQ(0, copy->IsFullScreen());
    // Loading does not enter the name into the list, and deleting the loaded frame leaves the
    // entry of the frame in memory alone.
    loaded.reset();
    CString name = "c:\\clip.wav";
    EXPECT_FALSE(MciIsNewFileName(name));
}

// A green target whose mapping puts a clip of the natural size (width, height), placed as it
// is constructed at the screen's resolution, on the device from (10, 20), at that size.
class ClipTarget {
public:
    ClipTarget(int width, int height)
    {
        EXPECT_TRUE(m_context.CreateCompatible(nullptr));
        HDC hScreen = GetDC(nullptr);
        m_hTarget = CreateCompatibleBitmap(hScreen, 100, 100);
        const int nWorldX = MulDiv(width, 254000, GetDeviceCaps(hScreen, LOGPIXELSX));
        const int nWorldY = MulDiv(height, 254000, GetDeviceCaps(hScreen, LOGPIXELSY));
        ReleaseDC(nullptr, hScreen);
        m_hOld = SelectObject(m_context.GetDC(), m_hTarget);
        const RECT all{0, 0, 100, 100};
        HBRUSH hGreen = CreateSolidBrush(RGB(0, 255, 0));
        FillRect(m_context.GetDC(), &all, hGreen);
        DeleteObject(hGreen);
        m_context.SetMapMode(MM_ANISOTROPIC);
        m_context.SetWindowExt(nWorldX, -nWorldY);
        m_context.SetViewportExt(width, height);
        m_context.SetViewportOrg(10, 20);
        m_env.m_pRenderContext = &m_context;
    }
    ~ClipTarget()
    {
        SelectObject(m_context.GetDC(), m_hOld);
        DeleteObject(m_hTarget);
    }
    CDrawEnv* env() { return &m_env; }
    COLORREF at(int x, int y) { return GetPixel(m_context.GetDC(), x, y); }
    // Every 4th pixel of a row: X where the colour is, '.' where green is, '-' otherwise.
    std::string row(int y, COLORREF colour)
    {
        std::string out;
        for (int x = 0; x < 100; x += 4)
            out += at(x, y) == colour ? 'X' : at(x, y) == RGB(0, 255, 0) ? '.' : '-';
        return out;
    }

private:
    CRenderContext m_context;
    HBITMAP m_hTarget = nullptr;
    HGDIOBJ m_hOld = nullptr;
    CDrawEnv m_env;
};

TEST_F(MciFrameTest, EditingViewsShowTheClipsFirstPicture)
{
    // A 64 by 48 clip whose first picture is in one colour; a playable clip is any file name
    // with a dot, as the program's own resource says.
    hooks.strings[WMCIFrame::IdsPlayableClip] = ".";
    testing_support::ClipSpec spec;
    ASSERT_EQ("", testing_support::MakeClip(host("first.avi"), spec));
    WMCIFrame frame(CString("C:\\first.avi"));
    ASSERT_NE(nullptr, frame.GetPlayer());
    ClipTarget target(64, 48);
    EXPECT_EQ(1, frame.Draw(target.env()));
    const testing_support::ClipRgb c = testing_support::ClipPictureColour(0);
    // The colour as the picture's conversion gives it back, within the rounding of its steps.
    const COLORREF shown = target.at(40, 40);
    EXPECT_NEAR(c.r, GetRValue(shown), 6);
    EXPECT_NEAR(c.g, GetGValue(shown), 6);
    EXPECT_NEAR(c.b, GetBValue(shown), 6);
    EXPECT_EQ(".........................", target.row(18, shown));
    EXPECT_EQ("...XXXXXXXXXXXXXXXX......", target.row(20, shown));
    EXPECT_EQ("...XXXXXXXXXXXXXXXX......", target.row(67, shown));
    EXPECT_EQ(".........................", target.row(68, shown));
}

// A clip whose file gives no length is measured: its frame lasts as long as the clip, two
// seconds of twenty pictures, and so it plays in a show.
TEST_F(MciFrameTest, AClipWhoseFileGivesNoLengthLastsAsLongAsItPlays)
{
    hooks.strings[WMCIFrame::IdsPlayableClip] = ".";
    testing_support::ClipSpec spec;
    ASSERT_EQ("", testing_support::MakeClip(host("made.avi"), spec));
    const std::string cut = testing_support::ClipWithoutLength(testing_support::ReadHostFile(host("made.avi")));
    ASSERT_FALSE(cut.empty());
    testing_support::WriteHostFile(host("cut.avi"), cut);
    WMCIFrame frame(CString("C:\\cut.avi"));
    ASSERT_NE(nullptr, frame.GetPlayer());
    EXPECT_EQ(WTime(0, 0, 2, 0).GetTotalFrames(), frame.GetEndTime()->GetTotalFrames());
}

TEST_F(MciFrameTest, AClipWithoutAPictureIsABoxLabelledWithinItself)
{
    // The wave device's 32-pixel square: a box from (10, 20) to (42, 52) on the target, with
    // a label that would run far past it. The label is the clip's file name, not the text of
    // the clip file filter (empty here).
    hooks.strings[kIdsMediaFilter] = "";
    WMCIFrame frame(writeWave("a-long-name-for-a-short-sound.wav", 8, 1, 11025, ramp(1000)).c_str());
    ASSERT_NE(nullptr, frame.GetPlayer());
    ClipTarget target(MCI_WAVE_SOURCE_SIZE, MCI_WAVE_SOURCE_SIZE);
    EXPECT_EQ(1, frame.Draw(target.env()));
    int inked = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool inside = x >= 10 && x < 42 && y >= 20 && y < 52;
            const bool border = inside && (x == 10 || x == 41 || y == 20 || y == 51);
            if (target.at(x, y) == RGB(0, 255, 0))
                continue;
            EXPECT_TRUE(inside) << "drawn at " << x << "," << y;
            inked += inside && !border;
        }
    }
    // The box's border, and its label inside it.
    EXPECT_EQ("...--------..............", target.row(20, RGB(1, 2, 3)));
    EXPECT_LT(0, inked);
}

// A run-time show that embeds media takes the clip along: it is copied into the current folder
// (from its recorded path, else from beside the presentation) and that path is stored; the
// frame in memory keeps its own. A clip found nowhere fails the save.
TEST_F(MciFrameTest, ARunTimeShowCopiesItsClipsBesideItself)
{
    std::filesystem::create_directories(host("show"));
    std::filesystem::create_directories(host("clips"));
    std::filesystem::create_directories(host("docs"));
    ASSERT_TRUE(SetCurrentDirectory("C:\\show"));
    // The new document's slide texts start the text services, which end with the test.
    struct EndTextServices {
        ~EndTextServices() { EXPECT_TRUE(TextServicesShutdown()); }
    } endTextServices;
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.SetKind(CShowDoc::KindRunTimeShow);
    doc.GetPreferences()->m_bEmbedMedia = 1;
    doc.SetPathName("C:\\docs\\talk.vst", FALSE);
    const auto store = [&](WMCIFrame& frame) {
        const Bytes bytes = StoreBytes([&](CArchive& ar) {
            ar.m_pDocument = &doc;
            frame.Serialize(ar);
        });
        return std::string(bytes.begin(), bytes.end());
    };

    const std::string samples = ramp(300);
    testing_support::WriteHostFile(host("clips/Movie.wav"), testing_support::WaveFileBytes(8, 1, 11025, samples));
    WMCIFrame recorded("C:\\clips\\Movie.wav");
    EXPECT_NE(std::string::npos, store(recorded).find("C:\\show\\movie.wav"));
    EXPECT_EQ(testing_support::WaveFileBytes(8, 1, 11025, samples), testing_support::ReadHostFile(host("show/movie.wav")));
    EXPECT_STREQ("c:\\clips\\movie.wav", recorded.GetFileName());

    testing_support::WriteHostFile(host("docs/beside.wav"), testing_support::WaveFileBytes(8, 1, 11025, samples));
    WMCIFrame beside("C:\\elsewhere\\beside.wav");
    EXPECT_NE(std::string::npos, store(beside).find("C:\\show\\beside.wav"));
    EXPECT_TRUE(std::filesystem::exists(host("show/beside.wav")));

    WMCIFrame lost("C:\\elsewhere\\lost.wav");
    EXPECT_THROW(store(lost), CArchiveException);

    // Without the setting the recorded name is stored as it is.
    doc.GetPreferences()->m_bEmbedMedia = 0;
    EXPECT_NE(std::string::npos, store(lost).find("c:\\elsewhere\\lost.wav"));
}

// A wave clip in a slide show: its window waits far to the right until the clip starts, the
// samples reach the audio device, and the end time stops the clip and closes its device.
TEST_F(MciFrameTest, AWaveClipPlaysInTheShowFromItsStartToItsEndTime)
{
    const std::string samples = ramp(4410);
    WMCIFrame frame(writeWave("show.wav", 8, 1, 11025, samples).c_str());
    WMCIWindowPlayer* player = frame.GetPlayer();
    ASSERT_NE(nullptr, player);
    player->SetWindowRect(RECT{10, 20, 42, 52});
    const WTime start(0, 0, 1, 0);
    ASSERT_EQ(1, frame.SetStartTime(&start));
    const WTime end(0, 0, 2, 0);
    ASSERT_EQ(1, frame.SetEndTime(&end));

    // Without a show window (the animation view) nothing opens.
    ASSERT_EQ(1, frame.OnAnimEvent(CFrame::AnimEventStart, &m_env));
    EXPECT_EQ(0u, player->GetDeviceId());

    m_env.m_hOtherWnd = showWindow();
    ASSERT_EQ(1, frame.OnAnimEvent(CFrame::AnimEventStart, &m_env));
    EXPECT_NE(0u, player->GetDeviceId());
    const HWND own = player->GetOwnWindow();
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(m_env.m_hOtherWnd, GetParent(own));
    EXPECT_FALSE(IsWindowVisible(own));
    RECT waiting{};
    GetWindowRect(own, &waiting);
    MapWindowPoints(nullptr, m_env.m_hOtherWnd, reinterpret_cast<POINT*>(&waiting), 2);
    EXPECT_EQ(10 + 100000, waiting.left);

    tick(frame, WTime(0, 0, 0, 17), start);
    EXPECT_FALSE(player->IsPlaying());
    tick(frame, start, WTime(0, 0, 1, 1));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(IsWindowVisible(own));
    RECT shown{};
    GetWindowRect(own, &shown);
    MapWindowPoints(nullptr, m_env.m_hOtherWnd, reinterpret_cast<POINT*>(&shown), 2);
    EXPECT_EQ("10 20 42 52", text(shown));
    // A copy shares the player; its going away leaves the clip playing.
    frame.Clone()->Release();
    EXPECT_TRUE(player->IsPlaying());

    run(500);
    tick(frame, end, WTime(0, 0, 2, 1));
    EXPECT_TRUE(player->IsStopped());
    EXPECT_EQ(0u, player->GetDeviceId());
    EXPECT_EQ(nullptr, player->GetOwnWindow());
    ASSERT_EQ(1, frame.OnAnimEvent(CFrame::AnimEventStop, &m_env));

    platform::WaveOutShutdown();
    const std::string out = played('\x80');
    ASSERT_GE(out.size(), samples.size());
    EXPECT_EQ(samples, out.substr(0, samples.size()));
}

TEST_F(MciFrameTest, PlayersFollowTheirStateTable)
{
    WMCIPlayer player;
    // Without a device the state changes and the commands fail.
    EXPECT_FALSE(player.Play());
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(player.Play());
    EXPECT_FALSE(player.Stop());
    EXPECT_TRUE(player.Stop());
    EXPECT_TRUE(player.Freeze());
    EXPECT_TRUE(player.IsStopped());
    EXPECT_TRUE(player.IsAtEnd());
    // A window player does not even start without a device.
    WMCIWindowPlayer windowed;
    EXPECT_FALSE(windowed.Play());
    EXPECT_TRUE(windowed.IsStopped());

    // SeekTo beyond the length seeks to the length.
    WMCIPlayer clip;
    const std::string path = writeWave("seek.wav", 8, 1, 11025, ramp(11025));
    ASSERT_TRUE(clip.Open(path.c_str()));
    EXPECT_EQ(1000u, clip.GetLength());
    EXPECT_EQ(55u, clip.GetFramePeriod());
    EXPECT_TRUE(clip.SeekTo(5000));
    EXPECT_EQ(1000u, clip.GetPosition());
    EXPECT_TRUE(clip.Close());
    EXPECT_TRUE(WMCIPlayer::IsDeviceInstalled("waveaudio"));
    EXPECT_FALSE(WMCIPlayer::IsDeviceInstalled("WaveAudio"));
}

TEST_F(MciFrameTest, ThePlaybackTimerRunsAtLeastEveryTenMilliseconds)
{
    const HWND hWnd = showWindow();
    const struct {
        UINT asked;
        DWORD firstTick;
    } cases[] = {{0, 10}, {9, 10}, {10, 10}, {55, 55}};
    for (const auto& c : cases) {
        int ticks = 0;
        ASSERT_EQ(42u, PlaybackSetTimer(hWnd, c.asked, 0));
        DWORD waited = 0;
        while (ticks == 0 && waited < 100) {
            platform::ClockAdvance(5);
            waited += 5;
            MSG msg;
            while (PeekMessage(&msg, hWnd, WM_TIMER, WM_TIMER, PM_REMOVE))
                ticks += msg.wParam == 42;
        }
        EXPECT_EQ(c.firstTick, waited) << c.asked;
        EXPECT_TRUE(PlaybackKillTimer(hWnd, 42));
    }
}

} // namespace
