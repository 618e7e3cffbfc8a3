// Insert > Media Clip: a chosen clip file becomes a media clip frame on the current slide as one
// undo step; a file already placed is refused, and one that cannot be played says why.
#include "app/mainframe.h"
#include "app/vistellestatusbar.h"
#include "document/frameselection.h"
#include "document/media/mciframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "objects/media/medianame.h"
#include "platform/framework/view.h"
#include "platform/media/mci.h"
#include "platform/system/paths.h"
#include "platform/window/display.h"
#include "tests/app/apptestsupport.h"
#include "tests/support/tempdir.h"
#include "views/showview.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kInsertMediaClip = 33090;

class InsertMediaTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        m_dir = testing_support::FreshTempDir("insertmedia");
        MciResetFileNames();
    }
    std::string clip(const std::string& name, const std::string& content) const
    {
        testing_support::WriteHostFile(m_dir + "/" + name, content);
        return platform::PathFromHost(m_dir + "/" + name);
    }
    // The media clip frames of the current slide.
    static int clipsOn(CShowDoc* pDoc)
    {
        int n = 0;
        CPageFrame* pSlide = pDoc->GetCurrentSlide();
        for (int i = 0; pSlide && i < pSlide->GetChildCount(); ++i)
            n += pSlide->GetChildAt(i)->IsKind(KindMCIFrame) ? 1 : 0;
        return n;
    }
    static CFrame* clipOn(CShowDoc* pDoc)
    {
        CPageFrame* pSlide = pDoc->GetCurrentSlide();
        for (int i = 0; pSlide && i < pSlide->GetChildCount(); ++i)
            if (pSlide->GetChildAt(i)->IsKind(KindMCIFrame))
                return pSlide->GetChildAt(i);
        return nullptr;
    }
    std::string m_dir;
};

TEST_F(InsertMediaTest, AClipIsPlacedOnceAndItsInsertionUndoes)
{
    ASSERT_TRUE(Start());
    Command(33040);
    CView* pView = MainFrame()->GetActiveChildView();
    ASSERT_NE(nullptr, pView);
    auto* pDoc = dynamic_cast<CShowDoc*>(pView->GetDocument());
    ASSERT_NE(nullptr, pDoc);

    const std::string wave = clip("Chime.wav", testing_support::WaveFileBytes(8, 1, 11025, std::string(2205, '\x90')));
    TypeNameInNextFileDialog(wave.c_str());
    Command(kInsertMediaClip);
    ASSERT_EQ(1, clipsOn(pDoc));
    EXPECT_FALSE(SawMessageBox("cannot be played"));
    // Selected, the new clip reports its size: the wave device's square at the screen's
    // resolution.
    CFrameSelection* pSelection = static_cast<CShowView*>(pView)->GetSelection();
    pSelection->DeselectAll(1);
    pSelection->Select(clipOn(pDoc), 1, 0, 1);
    pSelection->EndChange();
    platform::WinPumpMessages();
    HDC hScreen = GetDC(nullptr);
    CString size;
    size.Format("%.2f x %.2f Inches", static_cast<double>(MCI_WAVE_SOURCE_SIZE) / GetDeviceCaps(hScreen, LOGPIXELSX),
                static_cast<double>(MCI_WAVE_SOURCE_SIZE) / GetDeviceCaps(hScreen, LOGPIXELSY));
    ReleaseDC(nullptr, hScreen);
    EXPECT_STREQ(size, MainFrame()->GetStatusBar()->CategoryText(CVistelleStatusBar::CatSelectionSize));

    // The same file again is refused.
    TypeNameInNextFileDialog(wave.c_str());
    Command(kInsertMediaClip);
    EXPECT_EQ(1, clipsOn(pDoc));
    EXPECT_TRUE(SawMessageBox("already in the presentation"));

    // Undo takes the clip away and frees its name.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(0, clipsOn(pDoc));
    CString name = wave.c_str();
    EXPECT_TRUE(MciIsNewFileName(name));
    Command(ID_EDIT_REDO);
    EXPECT_EQ(1, clipsOn(pDoc));
    EXPECT_FALSE(MciIsNewFileName(name));

    // A video clip is placed with its placeholder, and the user learns that it cannot play.
    TypeNameInNextFileDialog(clip("talk.avi", "RIFF....AVI ").c_str());
    Command(kInsertMediaClip);
    EXPECT_EQ(2, clipsOn(pDoc));
    EXPECT_TRUE(SawMessageBox("cannot be played"));
}

// A sound clip's box is small: its placeholder label stays inside it instead of running across
// the slide. Everything the inserted clip changes on the screen lies within its box.
TEST_F(InsertMediaTest, AClipsLabelStaysInsideItsBox)
{
    ASSERT_TRUE(Start());
    Command(33040);
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(nullptr, pView);
    auto* pDoc = dynamic_cast<CShowDoc*>(pView->GetDocument());
    ASSERT_NE(nullptr, pDoc);
    const RECT client = ClientOnScreen(pView->GetSafeHwnd());
    auto screen = [&] {
        std::vector<COLORREF> pixels;
        for (int y = client.top; y < client.bottom; ++y)
            for (int x = client.left; x < client.right; ++x)
                pixels.push_back(ScreenPixel(x, y));
        return pixels;
    };
    const std::vector<COLORREF> before = screen();

    TypeNameInNextFileDialog(clip("Chime.wav", testing_support::WaveFileBytes(8, 1, 11025, std::string(2205, '\x90'))).c_str());
    Command(kInsertMediaClip);
    CFrame* pClip = clipOn(pDoc);
    ASSERT_NE(nullptr, pClip);
    // Without the handles of the selection, only the clip itself is drawn.
    pView->GetSelection()->DeselectAll(1);
    pView->GetSelection()->EndChange();
    platform::WinPumpMessages();
    const std::vector<COLORREF> after = screen();

    WorldRect world{0, 0, 0, 0};
    pClip->GetRectAtTime(&world, nullptr);
    RECT box{world.left, world.top, world.right, world.bottom};
    pView->LPtoDPRect(&box);
    ::InflateRect(&box, 1, 1);
    int nChanged = 0, nOutside = 0;
    const int nWidth = client.right - client.left;
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i])
            continue;
        ++nChanged;
        const POINT p{static_cast<LONG>(i % static_cast<size_t>(nWidth)), static_cast<LONG>(i / static_cast<size_t>(nWidth))};
        if (!::PtInRect(&box, p))
            ++nOutside;
    }
    EXPECT_GT(nChanged, 0);
    EXPECT_EQ(0, nOutside) << "box " << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom;
}

} // namespace
