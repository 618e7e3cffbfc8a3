// Insert > Media Clip: a chosen clip file becomes a media clip frame on the current slide as one
// undo step; a file already placed is refused, and one that cannot be played says why.
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "objects/media/mciframe.h"
#include "objects/media/medianame.h"
#include "platform/framework/view.h"
#include "platform/system/paths.h"
#include "tests/app/apptestsupport.h"
#include "tests/support/tempdir.h"

#include <string>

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
    std::string m_dir;
};

std::string le(unsigned value, int bytes)
{
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return s;
}

std::string waveFile(const std::string& samples)
{
    const std::string fmt = le(1, 2) + le(1, 2) + le(11025, 4) + le(11025, 4) + le(1, 2) + le(8, 2);
    const std::string body = "WAVEfmt " + le(16, 4) + fmt + "data" + le(static_cast<unsigned>(samples.size()), 4) + samples;
    return "RIFF" + le(static_cast<unsigned>(body.size()), 4) + body;
}

TEST_F(InsertMediaTest, AClipIsPlacedOnceAndItsInsertionUndoes)
{
    ASSERT_TRUE(Start());
    Command(33040);
    CView* pView = MainFrame()->GetActiveChildView();
    ASSERT_NE(nullptr, pView);
    auto* pDoc = dynamic_cast<CShowDoc*>(pView->GetDocument());
    ASSERT_NE(nullptr, pDoc);

    const std::string wave = clip("Chime.wav", waveFile(std::string(2205, '\x90')));
    TypeNameInNextFileDialog(wave.c_str());
    Command(kInsertMediaClip);
    ASSERT_EQ(1, clipsOn(pDoc));
    EXPECT_FALSE(SawMessageBox("cannot be played"));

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

} // namespace
