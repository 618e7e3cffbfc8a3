// Files dropped from another program onto a view of the running program: each is imported
// through the filters onto the slide, all of them in one undo step; a file no filter reads is
// left out without a word.
#include "tests/app/apptestsupport.h"

#include "app/appids.h"
#include "app/mainframe.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/masterpageframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "document/transactionmanager.h"
#include "filters/filterconnection.h"
#include "document/media/mciframe.h"
#include "objects/media/mediaplayer.h"
#include "objects/media/medianame.h"
#include "platform/framework/frameworkids.h"
#include "platform/system/paths.h"
#include "platform/window/clipboard.h"
#include "platform/window/display.h"
#include "platform/window/dropfiles.h"
#include "platform/window/window.h"
#include "tests/support/tempdir.h"
#include "views/showview.h"
#include "views/viewids.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr UINT kFileNew = 33040;

void putLE(Bytes& out, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A 24-bit bitmap file of one colour (0xRRGGBB), rows padded to four bytes.
Bytes bmpFile(int width, int height, unsigned colour)
{
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t pixels = stride * static_cast<uint32_t>(height);
    Bytes out{'B', 'M'};
    putLE(out, 14 + 40 + pixels, 4);
    putLE(out, 0, 4);
    putLE(out, 14 + 40, 4);
    putLE(out, 40, 4);
    putLE(out, static_cast<uint32_t>(width), 4);
    putLE(out, static_cast<uint32_t>(height), 4);
    putLE(out, 1, 2);
    putLE(out, 24, 2);
    putLE(out, 0, 4);
    putLE(out, pixels, 4);
    for (int i = 0; i < 4; ++i)
        putLE(out, 0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.push_back(static_cast<unsigned char>(colour));
            out.push_back(static_cast<unsigned char>(colour >> 8));
            out.push_back(static_cast<unsigned char>(colour >> 16));
        }
        out.resize(out.size() + (stride - static_cast<uint32_t>(width) * 3), 0);
    }
    return out;
}

class FileDropTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        ASSERT_TRUE(Start());
        UseProgramFilters();
        Command(kFileNew);
        m_pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(m_pView, nullptr);
        m_pDoc = m_pView->GetDocument();
        m_pSlide = m_pDoc->GetCurrentSlide();
        ASSERT_NE(m_pSlide, nullptr);
    }
    // A file of the bytes in the test's folder, by the program's name for it.
    std::string write(const char* name, const Bytes& bytes)
    {
        const std::string host = HostPath(name);
        testing_support::WriteHostFile(host, std::string(bytes.begin(), bytes.end()));
        return platform::PathFromHost(host);
    }
    // Drops the files in the middle of the view, as the display does for another program's
    // drop, and lets the program take them.
    void dropOnView(const std::vector<std::string>& names)
    {
        const RECT rect = WindowOnScreen(m_pView->GetSafeHwnd());
        platform::WinInjectFileDrop(names, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        platform::WinPumpMessages();
    }
    int undoSteps() const { return m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(); }
    int redoSteps() const { return m_pDoc->GetTransactionManager()->GetRedoStack().GetCount(); }

    CShowView* m_pView = nullptr;
    CShowDoc* m_pDoc = nullptr;
    CPageFrame* m_pSlide = nullptr;
};

TEST_F(FileDropTest, DroppedPicturesBecomeFramesOnTheSlideInOneUndoStep)
{
    const std::vector<std::string> names = {write("red.bmp", bmpFile(4, 2, 0xFF0000)),
                                            write("blue.bmp", bmpFile(2, 2, 0x0000FF))};
    const int nBefore = m_pSlide->GetChildCount();
    const int nSteps = undoSteps();
    dropOnView(names);
    EXPECT_EQ(m_pSlide->GetChildCount(), nBefore + 2);
    EXPECT_EQ(undoSteps(), nSteps + 1);
    EXPECT_FALSE(SawMessageBox(""));
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pSlide->GetChildCount(), nBefore);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(m_pSlide->GetChildCount(), nBefore + 2);
}

// Frames pasted on a master page are not placed there, and the paste leaves no empty Paste
// step behind: the history, its redo step included, and the saved state stay as they were.
TEST_F(FileDropTest, FramesPastedOnAMasterLeaveTheHistoryAsItWas)
{
    constexpr LONG kFirstMasterId = 9150;
    CDrawObjectFrame* pShape = AddRedRectangle(m_pView, WorldRect{-254000, 254000, 254000, -254000});
    ASSERT_NE(pShape, nullptr);
    m_pView->GetSelection()->Select(pShape, 1, 1, 0);
    Command(ID_EDIT_COPY);
    const int nOnSlide = m_pSlide->GetChildCount();
    Command(ID_EDIT_PASTE);
    ASSERT_EQ(m_pSlide->GetChildCount(), nOnSlide + 1);
    Command(ID_EDIT_UNDO);
    ASSERT_EQ(m_pSlide->GetChildCount(), nOnSlide);
    ASSERT_EQ(redoSteps(), 1);
    const int nSteps = undoSteps();

    CPageFrame* pMaster = m_pSlide->GetMaster();
    ASSERT_NE(pMaster, nullptr);
    Command(ID_VIEW_MASTER1 + static_cast<UINT>(pMaster->GetTemplateId() - kFirstMasterId));
    auto* pMasterView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pMasterView, nullptr);
    ASSERT_EQ(pMasterView->GetActivePage(), pMaster);
    const int nOnMaster = pMaster->GetChildCount();
    m_pDoc->SetModifiedFlag(FALSE);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(pMaster->GetChildCount(), nOnMaster);
    EXPECT_EQ(undoSteps(), nSteps);
    EXPECT_EQ(redoSteps(), 1);
    EXPECT_FALSE(m_pDoc->IsModified());
    Command(ID_EDIT_REDO);
    EXPECT_EQ(m_pSlide->GetChildCount(), nOnSlide + 1);
}

// A damaged picture, a file of no known kind and a missing file among the dropped ones are
// left out; the pictures that read are placed.
TEST_F(FileDropTest, FilesThatNoFilterReadsAreLeftOut)
{
    Bytes damaged = bmpFile(4, 4, 0x00FF00);
    damaged.resize(30);
    const std::vector<std::string> names = {write("damaged.bmp", damaged), write("notes.dat", Bytes{0xC8, 0xC9}),
                                            platform::PathFromHost(HostPath("missing.bmp")),
                                            write("green.bmp", bmpFile(2, 2, 0x00FF00))};
    const int nBefore = m_pSlide->GetChildCount();
    dropOnView(names);
    EXPECT_EQ(m_pSlide->GetChildCount(), nBefore + 1);
    EXPECT_FALSE(SawMessageBox(""));
}

// Files named on the clipboard (as another instance's copy of dropped files leaves them):
// pasted into the step the first import opens; nothing imported opens no step.
TEST_F(FileDropTest, PastedFileNamesImportInOneStepOrNone)
{
    Bytes damaged = bmpFile(4, 4, 0x00FF00);
    damaged.resize(30);
    struct Case {
        const char* name;
        std::vector<std::string> files;
        int nFrames;
        int nSteps;
    };
    const Case cases[] = {
        {"a file no filter reads", {write("damaged.bmp", damaged)}, 0, 0},
        {"two pictures", {write("red.bmp", bmpFile(4, 2, 0xFF0000)), write("blue.bmp", bmpFile(2, 2, 0x0000FF))}, 2, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        SetClipboardData(CF_HDROP, platform::DropFilesCreate(c.files, POINT{0, 0}));
        CloseClipboard();
        const int nBefore = m_pSlide->GetChildCount();
        const int nSteps = undoSteps();
        Command(ID_EDIT_PASTE);
        EXPECT_EQ(m_pSlide->GetChildCount(), nBefore + c.nFrames) << c.name;
        EXPECT_EQ(undoSteps(), nSteps + c.nSteps) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Media files dropped on the view

class MediaDropTest : public FileDropTest {
protected:
    void SetUp() override
    {
        MciResetFileNames();
        FileDropTest::SetUp();
    }
    void TearDown() override
    {
        FileDropTest::TearDown();
        MciResetFileNames();
    }
    std::vector<WMCIFrame*> clips() const
    {
        std::vector<WMCIFrame*> found;
        for (int i = 0; i < m_pSlide->GetChildCount(); ++i)
            if (auto* pClip = dynamic_cast<WMCIFrame*>(m_pSlide->GetChildAt(i)))
                found.push_back(pClip);
        return found;
    }
    std::string wave(const char* name)
    {
        const std::string bytes = testing_support::WaveFileBytes(8, 1, 11025, std::string(1102, '\x90'));
        return write(name, Bytes(bytes.begin(), bytes.end()));
    }
};

TEST_F(MediaDropTest, ADroppedWaveBecomesAPlayableClipOnceInOneUndoStep)
{
    const std::string path = wave("Chime.WAV");
    const int nSteps = undoSteps();
    dropOnView({path});
    ASSERT_EQ(clips().size(), 1u);
    WMCIFrame* pClip = clips()[0];
    CString lower = path.c_str();
    lower.MakeLower();
    EXPECT_STREQ(pClip->GetFileName(), lower);
    EXPECT_NE(pClip->GetPlayer(), nullptr);
    EXPECT_EQ(undoSteps(), nSteps + 1);
    EXPECT_FALSE(SawMessageBox(""));

    // Undo takes the clip away and frees its name; redo puts both back.
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(clips().empty());
    CString name = path.c_str();
    EXPECT_TRUE(MciIsNewFileName(name));
    Command(ID_EDIT_REDO);
    EXPECT_EQ(clips().size(), 1u);
    EXPECT_FALSE(MciIsNewFileName(name));

    // The same file again is refused with the message of a clip already placed.
    dropOnView({path});
    EXPECT_EQ(clips().size(), 1u);
    EXPECT_TRUE(SawMessageBox("already in the presentation"));
}

TEST_F(MediaDropTest, AClipThatCannotPlayIsPlacedAndTheUserToldWhy)
{
    dropOnView({write("talk.avi", Bytes{'R', 'I', 'F', 'F'}), write("theme.MID", Bytes{'M', 'T', 'h', 'd'})});
    // Only the first dropped file is taken, as a clip whose player has no device: it keeps its
    // placeholder of no size.
    ASSERT_EQ(clips().size(), 1u);
    ASSERT_NE(clips()[0]->GetPlayer(), nullptr);
    EXPECT_EQ(clips()[0]->GetPlayer()->GetDeviceId(), 0u);
    EXPECT_TRUE(SawMessageBox("cannot be played"));
}

// A media file named on the clipboard is pasted as a clip in a paste step of its own.
TEST_F(MediaDropTest, AMediaFileOnTheClipboardPastesAsAClipInItsOwnStep)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_HDROP, platform::DropFilesCreate({wave("pasted.wav")}, POINT{0, 0}));
    CloseClipboard();
    const int nSteps = undoSteps();
    Command(ID_EDIT_PASTE);
    ASSERT_EQ(clips().size(), 1u);
    EXPECT_EQ(undoSteps(), nSteps + 1);
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(clips().empty());
    // Pasted again: the clip is already there, and nothing opens a step.
    Command(ID_EDIT_REDO);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(clips().size(), 1u);
    EXPECT_EQ(undoSteps(), nSteps + 1);
    EXPECT_TRUE(SawMessageBox("already in the presentation"));
}

// A refused drop opens no undo step: the history, its redo step included, and the document's
// saved state stay as they were.
TEST_F(MediaDropTest, ARefusedDropLeavesTheHistoryAsItWas)
{
    const std::string path = wave("bell.wav");
    dropOnView({path});
    ASSERT_EQ(clips().size(), 1u);
    const int nSteps = undoSteps();
    dropOnView({path});
    EXPECT_TRUE(SawMessageBox("already in the presentation"));
    EXPECT_EQ(undoSteps(), nSteps);

    Command(ID_EDIT_UNDO);
    ASSERT_EQ(redoSteps(), 1);
    m_pDoc->SetModifiedFlag(FALSE);
    dropOnView({path.substr(0, path.rfind('\\')) + "\\missing.wav"});
    EXPECT_TRUE(SawMessageBox("was not found"));
    EXPECT_EQ(undoSteps(), nSteps - 1);
    EXPECT_EQ(redoSteps(), 1);
    EXPECT_FALSE(m_pDoc->IsModified());
    Command(ID_EDIT_REDO);
    EXPECT_EQ(clips().size(), 1u);
}

// Dropped names are anyone's: a clip is made only of a plain full path to an existing file.
TEST_F(MediaDropTest, NamesThatDoNotPlainlyNameAFileAreRefused)
{
    const std::string real = wave("real.wav");
    const std::string folder = real.substr(0, real.rfind('\\'));
    std::filesystem::create_directory(HostPath("folder.wav"));
    const struct {
        const char* what;
        std::string name;
    } cases[] = {
        {"a missing file", folder + "\\missing.wav"},
        {"a way round through ..", folder + "\\sub\\..\\real.wav"},
        {"a name relative to the current folder", "real.wav"},
        {"a folder", folder + "\\folder.wav"},
        {"doubled separators", folder + "\\\\real.wav"},
    };
    for (const auto& c : cases) {
        dropOnView({c.name});
        EXPECT_TRUE(clips().empty()) << c.what;
        EXPECT_TRUE(SawMessageBox("was not found")) << c.what;
    }
    dropOnView({real});
    EXPECT_EQ(clips().size(), 1u);
}

} // namespace
