// The bar configuration file "vstbars.cfg": the layout written when the main frame closes comes
// back at the next start; the header's bytes; damaged, foreign, other-version and read-only
// files each give their message, and the built-in bars are used where the file cannot be.
#include "tests/bars/barframe_fixture.h"

#include "bars/toolbar/barconfig.h"
#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "bars/uiappinfo.h"
#include "platform/framework/dockbar.h"
#include "platform/window/testhooks.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

using bars_test::BarFrameTest;

class BarConfigTest : public BarFrameTest {
protected:
    std::string FilePath() const { return host("vstbars.cfg"); }
    std::string FileBytes() const { return testing_support::ReadHostFile(FilePath()); }
    void WriteBytes(const std::string& bytes) const { testing_support::WriteHostFile(FilePath(), bytes); }
    // The boxes shown since the last call, as "caption|text".
    std::vector<std::string> TakeBoxes()
    {
        std::vector<std::string> boxes;
        for (const auto& box : platform::WinTestMessageBoxes())
            boxes.push_back(box.caption + "|" + box.text);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        return boxes;
    }
    // The built-in layout: the standard bar docked at the top, 13 bars.
    void ExpectBuiltInBars()
    {
        ASSERT_EQ(BarListOf(Frame())->bars.size(), 13u);
        EXPECT_FALSE(Bar(11550)->IsFloating());
        EXPECT_EQ(Bar(11550)->m_dockState, BAR_STATE_TOP);
        EXPECT_TRUE(Bar(11550)->IsWindowVisible());
        EXPECT_FALSE(Bar(11552)->IsWindowVisible());
    }
};

const char kHeader[] = "\x0FOrvex Vistelle!\x04"
                       "6.00\x1AToolbar Configuration File\x56\x55\xC9\x1C\x05\x00";
constexpr size_t kHeaderSize = 54;

TEST_F(BarConfigTest, TheLayoutComesBackAtTheNextStart)
{
    // Float the standard bar, dock a flyout bar at the bottom, show a view-mode bar.
    BarFloat(Frame(), Bar(11550), 320, 280, CBRS_ALIGN_TOP);
    WOrvexToolBar* zoom = Bar(32987);
    zoom->ShowBar(TRUE, FALSE);
    BarDock(Frame(), zoom, AFX_IDW_DOCKBAR_BOTTOM, nullptr);
    Bar(11552)->ShowBar(TRUE, FALSE);
    Bar(518)->ShowBar(FALSE, FALSE);
    Bar(32990)->SetSizeMode(1);
    Pump();
    CloseFrame(TRUE);

    const std::string bytes = FileBytes();
    ASSERT_GE(bytes.size(), kHeaderSize + 4);
    EXPECT_EQ(bytes.substr(0, kHeaderSize), std::string(kHeader, kHeaderSize));
    EXPECT_EQ(bytes.substr(kHeaderSize, 4), std::string("\x0D\x00\x00\x00", 4));

    OpenFrame();
    EXPECT_TRUE(TakeBoxes().empty());
    WOrvexToolBar* standard = Bar(11550);
    ASSERT_TRUE(standard->IsFloating());
    CRect floating;
    standard->m_pDockBar->GetParent()->GetWindowRect(&floating);
    EXPECT_EQ(floating.TopLeft(), CPoint(320, 280));
    EXPECT_TRUE(standard->m_pDockBar->GetParent()->IsWindowVisible());
    EXPECT_EQ(standard->m_prevDockState, BAR_STATE_TOP);
    zoom = Bar(32987);
    EXPECT_TRUE(zoom->IsWindowVisible());
    EXPECT_EQ(zoom->m_dockState, BAR_STATE_BOTTOM);
    // The bars the views switch are stored in their default visibility.
    EXPECT_FALSE(Bar(11552)->IsWindowVisible());
    EXPECT_TRUE(Bar(518)->IsWindowVisible());
    EXPECT_EQ(Bar(32990)->m_sizeMode, 1);
    EXPECT_EQ(Bar(11550)->GetItemCount(), 29);
}

TEST_F(BarConfigTest, UnusableFilesGiveTheirMessageAndTheBuiltInBars)
{
    CloseFrame(TRUE);
    const std::string good = FileBytes();
    ASSERT_GT(good.size(), kHeaderSize + 200);
    const std::string intro = "Toolbar Configuration|Configuration file:\n";
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    std::string otherTitle = good;
    otherTitle[1] = 'X';
    std::string otherMagic = good;
    otherMagic[49] = '\x57';
    std::string version4 = good;
    version4[52] = '\x04';
    std::string version6 = version4;
    version6[52] = '\x06';
    version6[1] = 'X'; // identity strings are not looked at when the version differs
    std::string hugeCount = good;
    hugeCount.replace(kHeaderSize, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    const Case cases[] = {
        {"other title", otherTitle, "The file is not a configuration file of this program, or it is damaged."},
        {"other magic", otherMagic, "The file is not a configuration file of this program, or it is damaged."},
        {"short header", good.substr(0, 30), "The file is not a configuration file of this program, or it is damaged."},
        {"version 4", version4, "The file was written by another version of the program."},
        {"version 6", version6, "The file was written by another version of the program."},
        {"cut inside the third bar", good.substr(0, kHeaderSize + 4 + 250),
         "The file is not a configuration file of this program, or it is damaged."},
        {"bar count beyond any file", hugeCount,
         "The file is not a configuration file of this program, or it is damaged."},
    };
    for (const Case& c : cases) {
        WriteBytes(c.bytes);
        TakeBoxes();
        OpenFrame();
        const std::vector<std::string> boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0], intro + "D:\\vstbars.cfg\n\n" + c.reason + "\n\nThe standard toolbars are used.") << c.name;
        ExpectBuiltInBars();
        EXPECT_EQ(FileBytes(), c.bytes) << c.name << ": the damaged file is left as it was";
        CloseFrame(FALSE);
    }
}

TEST_F(BarConfigTest, ARefusedFileStaysUntilTheUserSavesALayout)
{
    const std::string damaged = std::string(kHeader, kHeaderSize).substr(0, 30);
    WriteBytes(damaged);
    CloseFrame(FALSE);
    for (int start = 1; start <= 2; ++start) {
        TakeBoxes();
        OpenFrame();
        EXPECT_EQ(TakeBoxes().size(), 1u) << "start " << start;
        ExpectBuiltInBars();
        EXPECT_FALSE(BarSaveBars(nullptr, nullptr, Frame())) << "start " << start;
        CloseFrame(TRUE);
        EXPECT_EQ(FileBytes(), damaged) << "closing leaves the refused file, start " << start;
    }
    TakeBoxes();
    OpenFrame();
    TakeBoxes();
    BarUserSavedLayout();
    CloseFrame(TRUE);
    EXPECT_NE(FileBytes(), damaged);
    OpenFrame();
    EXPECT_TRUE(TakeBoxes().empty()) << "the layout the user saved is read again";
}

TEST_F(BarConfigTest, AReadOnlyFileIsUsedButNotReplaced)
{
    BarFloat(Frame(), Bar(11550), 300, 300, CBRS_ALIGN_TOP);
    CloseFrame(TRUE);
    const std::string saved = FileBytes();
    ASSERT_EQ(::chmod(FilePath().c_str(), 0444), 0);
    TakeBoxes();
    OpenFrame();
    std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("The file is read-only.\n\nIt is used, but changes to the toolbars cannot be saved."),
              std::string::npos);
    EXPECT_TRUE(Bar(11550)->IsFloating());
    // Closing cannot save: the saving message, and the file stays as it was.
    BarDock(Frame(), Bar(11550), AFX_IDW_DOCKBAR_TOP, nullptr);
    CloseFrame(TRUE);
    boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Toolbar Configuration|Configuration file:\nD:\\vstbars.cfg\n\nThe file is read-only.\n\n"
                        "The toolbar layout is not saved.");
    EXPECT_EQ(FileBytes(), saved);
    ::chmod(FilePath().c_str(), 0644);
}

TEST_F(BarConfigTest, LongCaptionsTakeTheThreeByteLengthPrefix)
{
    const std::string caption(300, 'C');
    Bar(11552)->SetWindowText(caption.c_str());
    CloseFrame(TRUE);
    const std::string bytes = FileBytes();
    const std::string prefixed = std::string("\xFF\x2C\x01", 3) + caption;
    EXPECT_NE(bytes.find(prefixed), std::string::npos);
    OpenFrame();
    CString text;
    Bar(11552)->GetWindowText(text);
    EXPECT_EQ(std::string(text), caption);
}

TEST_F(BarConfigTest, WithoutTheLayerRecordNothingIsTouched)
{
    UiClearAppInfo();
    EXPECT_EQ(BarSaveBars(nullptr, nullptr, Frame()), FALSE);
    EXPECT_FALSE(hostExists("vstbars.cfg"));
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(BarConfigTest, VisibilityListsOverrideTheSavedVisibility)
{
    const int visible[] = {11552, 901, 0};
    const int hidden[] = {901, 0};
    int value = 0;
    Bar(11552)->OverrideVisibility(visible, hidden, value);
    EXPECT_EQ(value, 1);
    value = 1;
    Bar(901)->OverrideVisibility(visible, hidden, value);
    EXPECT_EQ(value, 0) << "the hidden list wins";
    value = 1;
    Bar(518)->OverrideVisibility(visible, hidden, value);
    EXPECT_EQ(value, 1);
}

}  // namespace
