// The fill dialogs' interface resources: counted starts, what the first start makes and the last
// stop takes away, and the once-only start of the dialogs' support.
#include "fills/fillui.h"

#include "fills/fountaindialog.h"
#include "fills/texture.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "customdialogtest.h"
#include "pentest.h"

namespace {

class FillUiTest : public PenUiTest {
protected:
    void SetUp() override
    {
        PenUiTest::SetUp();
        // A level of our own keeps the blocks of other tests alive when the last stop closes
        // the interface's level.
        MemInit();
    }
    void TearDown() override
    {
        MemTerm();
        PenUiTest::TearDown();
    }
    static bool markersRegistered()
    {
        WNDCLASS wc = {};
        return ::GetClassInfo(ResGetResourceInstance(), FOUNTAIN_MARKERS_CLASS, &wc) != FALSE;
    }
};

TEST_F(FillUiTest, TheFirstStartMakesTheResourcesAndTheLastStopTakesThemAway)
{
    const int before = FillUiGetUseCount();
    ASSERT_EQ(before, 0) << "another test left the interface started";
    EXPECT_EQ(FillUiStartup(), 1);
    EXPECT_NE(FillUiGetButtonCache(), 0u);
    EXPECT_TRUE(markersRegistered());
    EXPECT_EQ(FillUiStartup(), 1);
    EXPECT_EQ(FillUiGetUseCount(), 2);
    FillUiShutdown();
    EXPECT_TRUE(markersRegistered()) << "one user is left";
    FillUiShutdown();
    EXPECT_EQ(FillUiGetUseCount(), 0);
    EXPECT_EQ(FillUiGetButtonCache(), 0u);
    EXPECT_FALSE(markersRegistered());
    FillUiShutdown();
    EXPECT_EQ(FillUiGetUseCount(), 0) << "a stop too many is harmless";
}

TEST_F(FillUiTest, TheDialogSupportStartsOnce)
{
    EXPECT_EQ(FillDlgSupportStart(), 1);
    EXPECT_EQ(FillDlgSupportStart(), 1);
    EXPECT_EQ(FillUiGetUseCount(), 1);
    FillDlgSupportStop();
    EXPECT_EQ(FillUiGetUseCount(), 0);
    FillDlgSupportStop();
    EXPECT_EQ(FillUiGetUseCount(), 0);
}

// The interface's start builds the texture library paths in the custom folder and reads the
// styles library's name, so that what reads textures before any texture dialog ran (a stored
// texture fill being loaded) finds them; a missing styles file is reported there, once.
class FillUiPathsTest : public CustomFolderDialogTest {
protected:
    void TearDown() override
    {
        TxrReset();
        CustomFolderDialogTest::TearDown();
    }
};

TEST_F(FillUiPathsTest, TheStartBuildsTheTexturePathsAndReportsAMissingStylesFile)
{
    const struct {
        bool bStyles;
        size_t nMessages;
    } cases[] = {{true, 0}, {false, 1}};
    for (const auto& c : cases) {
        if (!c.bStyles)
            std::filesystem::remove(host("app/custom/orvextsl.txr"));
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        TxrReset();
        ASSERT_EQ(FillUiStartup(), 1);
        EXPECT_EQ(TxrStylesFile(), "C:\\APP\\CUSTOM\\orvextsl.txr") << c.bStyles;
        EXPECT_EQ(TxrUserFile(), "C:\\APP\\CUSTOM\\library.txr") << c.bStyles;
        EXPECT_EQ(TxrStylesLibraryName().empty(), !c.bStyles);
        FillUiShutdown();
        const auto& boxes = platform::WinTestMessageBoxes();
        ASSERT_EQ(boxes.size(), c.nMessages) << c.bStyles;
        if (c.nMessages) {
            EXPECT_EQ(boxes[0].text, ResLoadString(22548));
            EXPECT_EQ(boxes[0].caption, ResLoadString(22536));
        }
    }
}

} // namespace
