// Run-time show export: the player copy with the show's name over its marker, the show saved
// beside it with its fonts, opened again as a run-time show.
#include "app/runtimeexport.h"

#include "document/drawobjectframe.h"
#include "document/groupframe.h"
#include "document/masterpageframe.h"
#include "document/pageframe.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "foundation/cfg.h"
#include "objects/metafileobject.h"
#include "objects/textobject.h"
#include "platform/framework/view.h"
#include "platform/gdi/metafile.h"
#include "platform/system/paths.h"
#include "tests/app/apptestsupport.h"
#include "tests/support/tempdir.h"
#include "views/showview.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kMarker = kRunTimePlayerMarker;

TEST(RunTimeShowName, LosesExactlyThreeCharacters)
{
    const struct {
        const char* chosen;
        const char* path;
        const char* name;
    } cases[] = {
        {"D:\\SHOWS\\DEMO.EXE", "D:\\SHOWS\\DEMO.orp", "DEMO.orp"},
        {"D:\\A\\TALK.E", "D:\\A\\TALorp", "TALorp"},
        {"NOFOLDER.EXE", "NOFOLDER.orp", "NOFOLDER.orp"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.path, RunTimeShowPath(c.chosen)) << c.chosen;
        EXPECT_STREQ(c.name, RunTimeShowName(c.chosen)) << c.chosen;
    }
}

class RunTimeExportTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        m_dir = testing_support::FreshTempDir("runtimeexport");
    }
    std::string file(const std::string& name, const std::string& content) const
    {
        testing_support::WriteHostFile(m_dir + "/" + name, content);
        return platform::PathFromHost(m_dir + "/" + name);
    }
    std::string read(const std::string& name) const { return testing_support::ReadHostFile(m_dir + "/" + name); }
    // The programs folder's player: any bytes around the marker.
    std::string installPlayer(const std::string& content)
    {
        char programs[MAX_PATH + 1] = {};
        CfgGetProgramsDir(programs, sizeof programs);
        m_player = platform::PathToHost((std::string(programs) + kRunTimePlayerFile).c_str());
        testing_support::WriteHostFile(m_player, content);
        return m_player;
    }
    void TearDown() override
    {
        if (!m_player.empty())
            std::filesystem::remove(m_player);
        ShowAppTest::TearDown();
    }

    std::string m_dir;
    std::string m_player;
};

TEST_F(RunTimeExportTest, TheShowNameReplacesTheFirstMarkerOnly)
{
    ASSERT_TRUE(Start());
    const std::string name = "TALK.orp";
    const std::string written = name + '\0' + kMarker.substr(name.size() + 1);
    const struct {
        const char* what;
        std::string before;
        std::string after;
    } cases[] = {
        {"at the start", kMarker + "tail", written + "tail"},
        {"at the end", "head" + kMarker, "head" + written},
        {"twice", "a" + kMarker + "b" + kMarker, "a" + written + "b" + kMarker},
        {"missing", "no marker here", "no marker here"},
        {"cut short", "x" + kMarker.substr(0, 57), "x" + kMarker.substr(0, 57)},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        const std::string path = file("player.exe", c.before);
        EXPECT_TRUE(PatchRuntimePlayer(path.c_str(), name.c_str())) << c.what;
        EXPECT_EQ(c.after, read("player.exe")) << c.what;
    }
    // A copy that cannot be opened is reported with the system's text and counts as done.
    EXPECT_TRUE(PatchRuntimePlayer(platform::PathFromHost(m_dir + "/missing/player.exe").c_str(), name.c_str()));
    EXPECT_TRUE(SawMessageBox("could not open the file"));
    EXPECT_TRUE(SawMessageBox("cannot find the path"));
}

TEST_F(RunTimeExportTest, CopyingNeedsAnActiveViewAPlayerAndRoomForTheName)
{
    ASSERT_TRUE(Start());
    installPlayer("MZ" + kMarker + "rest");
    const std::string target = platform::PathFromHost(m_dir + "/DEMO.EXE");
    // No presentation is open.
    EXPECT_FALSE(CopyRuntimePlayer(target.c_str(), "DEMO.orp"));
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/DEMO.EXE"));

    Command(33040);
    // A name that would run past the marker's 58 bytes is refused before anything is copied.
    EXPECT_FALSE(CopyRuntimePlayer(target.c_str(), std::string(58, 'N').c_str()));
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/DEMO.EXE"));
    // An existing file is overwritten.
    file("DEMO.EXE", "old contents");
    ASSERT_TRUE(CopyRuntimePlayer(target.c_str(), std::string(57, 'N').c_str()));
    EXPECT_EQ("MZ" + std::string(57, 'N') + '\0' + "rest", read("DEMO.EXE"));

    std::filesystem::remove(m_player);
    EXPECT_FALSE(CopyRuntimePlayer(target.c_str(), "DEMO.orp"));
}

// Saving with the player: the player copy under the chosen name, the show beside it as a
// run-time show with its fonts; the presentation keeps its name and is a presentation again.
TEST_F(RunTimeExportTest, ASaveWithThePlayerWritesBothFilesAndTheShowOpensAsARunTimeShow)
{
    ASSERT_TRUE(Start());
    installPlayer("MZ player " + kMarker + " end");
    Command(33040);
    CView* pView = MainFrame()->GetActiveChildView();
    ASSERT_NE(nullptr, pView);
    auto* pDoc = dynamic_cast<CShowDoc*>(pView->GetDocument());
    ASSERT_NE(nullptr, pDoc);
    const CString ownPath = pDoc->GetPathName();
    // A text on the slide, in the presentation's default font.
    auto* pText = new CTextObject(WorldRect{-500000, 300000, 500000, 100000});
    pText->SetText("Quarterly results");
    auto* pFrame = new CDrawObjectFrame(pText);
    const WorldRect rect{-500000, 300000, 500000, 100000};
    pFrame->SetRectAtTime(&rect, nullptr);
    ASSERT_TRUE(pDoc->AddFrameToGroup(pFrame, pDoc->GetSlide(0), nullptr));

    // Cancelling the options writes the player but no show.
    const std::string chosen = platform::PathFromHost(m_dir + "/DEMO.EXE");
    RunInNextDialog([](HWND hDlg) { ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_FALSE(pDoc->SaveInFormat(chosen.c_str(), CShowDoc::FormatRunTimeWithPlayer, TRUE));
    EXPECT_TRUE(std::filesystem::exists(m_dir + "/DEMO.EXE"));
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/DEMO.orp"));
    EXPECT_EQ(CShowDoc::KindPresentation, pDoc->GetKind());

    // OK with the fonts box checked.
    RunInNextDialog([](HWND hDlg) {
        ::CheckDlgButton(hDlg, rtoption::IDC_EMBED_FONTS, BST_CHECKED);
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(pDoc->SaveInFormat(chosen.c_str(), CShowDoc::FormatRunTimeWithPlayer, TRUE));
    EXPECT_EQ("MZ player DEMO.orp" + std::string(1, '\0') + kMarker.substr(9) + " end", read("DEMO.EXE"));
    ASSERT_TRUE(std::filesystem::exists(m_dir + "/DEMO.orp"));
    EXPECT_EQ(1u, OleStreams(m_dir + "/DEMO.orp").count("Contents")) << OleListing(m_dir + "/DEMO.orp");
    // The fonts of the slides' text travel as portable font resources.
    const std::string stored = read("DEMO.orp");
    EXPECT_NE(std::string::npos, stored.find("PFR0"));
    EXPECT_NE(std::string::npos, stored.find("$PFR$"));
    EXPECT_EQ(1, pDoc->GetPreferences()->m_bEmbedFonts);
    EXPECT_EQ(0, pDoc->GetPreferences()->m_bEmbedMedia);
    EXPECT_EQ(CShowDoc::KindPresentation, pDoc->GetKind());
    EXPECT_STREQ(ownPath, pDoc->GetPathName());

    // The show opens as a run-time show.
    const std::string show = platform::PathFromHost(m_dir + "/DEMO.orp");
    CShowDoc runTime;
    runTime.SetKind(CShowDoc::KindRunTimeShow);
    EXPECT_TRUE(runTime.OnOpenDocument(show.c_str()));
    EXPECT_FALSE(SawMessageBox("could not create the demo file"));
}

// The run-time show holds what its player draws: each frame's picture in place of its content
// (text and shapes as the metafiles made when the slides were started for playback, a group
// with its own picture), slides without their notes and pages without their masters. The
// presentation in memory keeps its own content.
TEST_F(RunTimeExportTest, TheShowStoresThePicturesPreparedForItsPlayer)
{
    ASSERT_TRUE(Start());
    Command(33040);
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(nullptr, pView);
    CShowDoc* pDoc = pView->GetDocument();
    auto* pSlide = dynamic_cast<CSlideFrame*>(pDoc->GetSlide(0));
    ASSERT_NE(nullptr, pSlide);
    ASSERT_NE(nullptr, pSlide->GetMaster());
    auto* pText = new CTextObject(WorldRect{-500000, 300000, 500000, 100000});
    pText->SetText("Quarterly results");
    auto* pTextFrame = new CDrawObjectFrame(pText);
    const WorldRect textRect{-500000, 300000, 500000, 100000};
    pTextFrame->SetRectAtTime(&textRect, nullptr);
    ASSERT_TRUE(pDoc->AddFrameToGroup(pTextFrame, pSlide, nullptr));
    CDrawObjectFrame* pBox = AddRedRectangle(pView, WorldRect{-600000, -100000, -300000, -400000});
    ASSERT_NE(nullptr, pBox);
    auto* pGroup = new CGroupFrame;
    ASSERT_TRUE(pDoc->AddFrameToGroup(pGroup, pSlide, nullptr));
    ASSERT_TRUE(pDoc->AddFrameToGroup(NewRectangle(WorldRect{100000, -100000, 300000, -300000}, RGB(0, 0, 255)),
                                      pGroup, nullptr));
    pSlide->GetSpeakerNotesText()->SetText("Remember the coffee");

    RunInNextDialog([](HWND hDlg) { ::SendMessage(hDlg, WM_COMMAND, IDOK, 0); });
    const std::string show = platform::PathFromHost(m_dir + "/TALK.orp");
    ASSERT_TRUE(pDoc->SaveInFormat(show.c_str(), CShowDoc::FormatRunTimeShow, TRUE));
    // The presentation in memory is as it was, with the pictures its frames made.
    EXPECT_EQ(pText, pTextFrame->GetContent());
    ASSERT_TRUE(pTextFrame->GetSnapshot() && pTextFrame->GetSnapshot()->IsKindOf(RUNTIME_CLASS(CMetafileObject)));
    ASSERT_TRUE(pGroup->GetSnapshot() && pGroup->GetSnapshot()->IsKindOf(RUNTIME_CLASS(CMetafileObject)));
    EXPECT_EQ(std::string::npos, read("TALK.orp").find("Remember the coffee"));

    CShowDoc runTime;
    runTime.SetKind(CShowDoc::KindRunTimeShow);
    ASSERT_TRUE(runTime.OnOpenDocument(show.c_str()));
    auto* pShown = dynamic_cast<CSlideFrame*>(runTime.GetSlide(0));
    ASSERT_NE(nullptr, pShown);
    EXPECT_EQ(nullptr, pShown->GetMaster());
    // The slide keeps the notes it was made with: empty ones.
    ASSERT_NE(nullptr, pShown->GetSpeakerNotesText());
    EXPECT_STREQ("", pShown->GetSpeakerNotesText()->GetText());
    // Each frame reads back as the picture it stored, byte for byte.
    const auto bits = [](const CDrawObject* pObject) {
        const auto* pPicture = dynamic_cast<const CMetafileObject*>(pObject);
        std::vector<BYTE> bytes;
        if (!pPicture || !pPicture->GetMetafile())
            return bytes;
        bytes.resize(GetEnhMetaFileBits(pPicture->GetMetafile(), 0, nullptr));
        GetEnhMetaFileBits(pPicture->GetMetafile(), static_cast<UINT>(bytes.size()), bytes.data());
        return bytes;
    };
    const int nIndex[] = {pSlide->IndexOfChild(pTextFrame), pSlide->IndexOfChild(pBox)};
    for (int i : nIndex) {
        auto* pMine = dynamic_cast<CDrawObjectFrame*>(pSlide->GetChildAt(i));
        auto* pStored = dynamic_cast<CDrawObjectFrame*>(pShown->GetChildAt(i));
        ASSERT_NE(nullptr, pStored) << i;
        const std::vector<BYTE> stored = bits(pStored->GetContent());
        EXPECT_FALSE(stored.empty()) << i;
        EXPECT_EQ(bits(pMine->GetSnapshot()), stored) << i;
    }
    auto* pStoredGroup = dynamic_cast<CGroupFrame*>(pShown->GetChildAt(pSlide->IndexOfChild(pGroup)));
    ASSERT_NE(nullptr, pStoredGroup);
    EXPECT_EQ(bits(pGroup->GetSnapshot()), bits(pStoredGroup->GetSnapshot()));
    EXPECT_FALSE(bits(pStoredGroup->GetSnapshot()).empty());
}

} // namespace
