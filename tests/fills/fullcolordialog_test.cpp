// The full-colour pattern dialog over a tile list of the test's own: a tile picked and the tile
// settings handed back on OK, Cancel, Delete, the default tile, and a missing tile list.
#include "fills/fullcolordialog.h"

#include "controls/nbx.h"
#include "controls/numbox.h"
#include "controls/popupgridpicker.h"
#include "customdialogtest.h"
#include "fills/fillui.h"
#include "fills/patterndialog.h"
#include "fills/tileimage.h"
#include "fills/tiles.h"
#include "foundation/res.h"
#include "foundation/tmp.h"
#include "platform/window/testhooks.h"
#include "tests/fills/tilefiles.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

class FullColorDialogTest : public CustomFolderDialogTest {
protected:
    void SetUp() override
    {
        CustomFolderDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        writeAppIni("[Config]\r\nCustomDir=..\\custom\r\nTessalineDir=..\\draw\r\n");
        std::filesystem::create_directories(host("app/custom/tiles"));
        ASSERT_EQ(TileInitPaths(), 1);
        ASSERT_EQ(TmpStartup(), 1);
        // Three tiles told apart by their widths.
        for (int width : {10, 20, 30})
            tilefiles::Write(host("app/custom/tiles/t" + std::to_string(width) + ".bmp"),
                             tilefiles::Bmp(width, 8, 0x3366CC));
        writeList("nTiles=3\r\n0=t10.bmp\r\n1=t20.bmp\r\n2=t30.bmp\r\ndefaultTile=2\r\n");
        FullColorDefaultRecord(&m_record);
    }
    void TearDown() override
    {
        FillTileImageRelease(m_record.imageId);
        FillDlgSupportStop();
        TmpShutdown();
        CustomFolderDialogTest::TearDown();
    }
    void writeList(const std::string& text) const
    {
        const std::string list = "[Tiles]\r\n" + text;
        tilefiles::Write(host("app/custom/tiles/tiles.ini"), std::vector<unsigned char>(list.begin(), list.end()));
    }
    int run() { return FullColorPatternDialog(m_owner.m_hWnd, &m_context, &m_record); }
    // The width of the record's tile image, 0 without one.
    LONG imageWidth() const
    {
        UdxImage* image = FillTileImageGet(m_record.imageId);
        return image ? UdxGetImage(image)->image->width : 0;
    }

    tilefiles::ProgramFilters m_filters;
    FillAttrContext m_context = {};
    FillPatternTile m_record = {};
};

TEST_F(FullColorDialogTest, APickedTileAndTheTileSettingsOnOk)
{
    bool deleteEnabled = true, importShown = false, coloursShown = true;
    m_owner.m_steps.push_back([&](HWND dialog) {
        deleteEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_PAT_DELETE)) != FALSE;
        importShown = ::IsWindowVisible(::GetDlgItem(dialog, 215)) != FALSE;
        coloursShown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_PAT_COLOR1)) != FALSE;
        platform::WinTestAnswerDialog(IDD_POPUPGRID, 1);
        command(dialog, IDC_PAT_PREVIEW);
        command(dialog, IDC_PAT_LARGE);
        NbxSetValue(dialog, IDC_PAT_OFFSET_Y, 40, 21);
        command(dialog, IDC_PAT_OFFSET_Y, NBXN_COMMIT);
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_FALSE(deleteEnabled) << "the default tile is shown, but no entry is picked";
    EXPECT_TRUE(importShown);
    EXPECT_FALSE(coloursShown);
    EXPECT_EQ(imageWidth(), 20) << "tile 1";
    EXPECT_EQ(m_record.tile.tileWidth, 254000);
    EXPECT_EQ(m_record.tile.tileHeight, 254000);
    EXPECT_EQ(m_record.tile.firstOffsetY, 40);
    EXPECT_EQ(TileGetDefault(), 1) << "the tile chosen becomes the default";
}

TEST_F(FullColorDialogTest, WithoutAnImageTheDefaultTileIsTakenOnOk)
{
    m_owner.m_steps.push_back([&](HWND dialog) { command(dialog, IDOK); });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(imageWidth(), 30);
    EXPECT_EQ(TileGetDefault(), 2);
}

TEST_F(FullColorDialogTest, CancelChangesNothing)
{
    m_owner.m_steps.push_back([&](HWND dialog) { command(dialog, IDOK); });
    ASSERT_EQ(run(), 1);
    const FillPatternTile before = m_record;
    m_owner.m_steps.push_back([&](HWND dialog) {
        platform::WinTestAnswerDialog(IDD_POPUPGRID, 0);
        command(dialog, IDC_PAT_PREVIEW);
        command(dialog, IDC_PAT_SMALL);
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(std::memcmp(&before, &m_record, sizeof before), 0);
    EXPECT_EQ(imageWidth(), 30);
    EXPECT_EQ(TileGetDefault(), 2);
}

TEST_F(FullColorDialogTest, DeleteRemovesThePickedTileAndShowsTheFirst)
{
    platform::WinTestAnswerMessageBox(ResLoadString(22576), IDOK);
    bool deleteEnabledAfter = false;
    m_owner.m_steps.push_back([&](HWND dialog) {
        platform::WinTestAnswerDialog(IDD_POPUPGRID, 2);
        command(dialog, IDC_PAT_PREVIEW);
        command(dialog, IDC_PAT_DELETE);
        deleteEnabledAfter = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_PAT_DELETE)) != FALSE;
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(TileGetCount(), 2);
    EXPECT_EQ(imageWidth(), 10) << "tile 0 took the deleted one's place";
    EXPECT_TRUE(deleteEnabledAfter);
    EXPECT_EQ(TileGetDefault(), 0);
}

TEST_F(FullColorDialogTest, WithoutATileListTheDialogSaysSoAndDoesNotOpen)
{
    std::filesystem::remove(host("app/custom/tiles/tiles.ini"));
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::WinTestMessageBoxes()[0].caption, std::string(ResLoadString(22573)));
    EXPECT_EQ(platform::WinTestMessageBoxes()[0].text, std::string(ResLoadString(22574)));
    EXPECT_EQ(m_record.imageId, 0u);
}

} // namespace
