// The two-colour pattern dialog over a pattern file of the test's own: picking a pattern, the
// tile settings handed back on OK, Cancel, OK without a pattern, and the preview's pixels.
#include "fills/patterndialog.h"

#include "controls/nbx.h"
#include "controls/numbox.h"
#include "controls/popupgridpicker.h"
#include "customdialogtest.h"
#include "fills/blocklists.h"
#include "fills/fillui.h"
#include "fills/patternfile.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "tests/support/canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UnitType kWorld = 21;

// A 16 x 16 pattern whose rows are all the same 16 bits.
MemHandle patternOfRow(WORD row)
{
    BYTE bits[32];
    for (int y = 0; y < 16; ++y) {
        bits[2 * y] = static_cast<BYTE>(row >> 8);
        bits[2 * y + 1] = static_cast<BYTE>(row & 0xFF);
    }
    return PatternCreate(16, 16, bits);
}

std::vector<BYTE> bytesOf(MemHandle block)
{
    const BYTE* data = static_cast<const BYTE*>(MemLock(block, 0));
    return data ? std::vector<BYTE>(data, data + MemSize(block)) : std::vector<BYTE>();
}

class PatternDialogTest : public CustomFolderDialogTest {
protected:
    void SetUp() override
    {
        CustomFolderDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        // Two patterns: vertical stripes of two pixels, then the left half black.
        for (WORD row : {WORD{0x3333}, WORD{0x00FF}}) {
            MemHandle block = patternOfRow(row);
            ASSERT_GE(PatFileAdd(block), 0);
            MemFree(block);
        }
        std::memset(&m_context, 0, sizeof m_context);
        PatternDefaultRecord(&m_record);
    }
    void TearDown() override
    {
        FillDlgSupportStop();
        for (int i = 0; i < 4; ++i)
            PatFileShutdown();
        FillFreeBlockLists();
        CustomFolderDialogTest::TearDown();
    }
    int run() { return PatternDialog(m_owner.m_hWnd, &m_context, &m_record); }

    FillAttrContext m_context;
    FillTwoColorPattern m_record = {};
};

TEST_F(PatternDialogTest, TheDefaultIsTheFirstPatternInOneInchTiles)
{
    MemHandle first = PatFileLoad(0);
    EXPECT_EQ(bytesOf(m_record.pattern), bytesOf(first));
    MemFree(first);
    EXPECT_EQ(m_record.header.type, FillTypeTwoColorPattern);
    EXPECT_EQ(m_record.tile.tileWidth, 254000);
    EXPECT_EQ(m_record.tile.tileHeight, 254000);
    EXPECT_EQ(m_record.foreground.comp[3], 100) << "black on white";
}

TEST_F(PatternDialogTest, APickedPatternAndTheTileSettingsOnOk)
{
    bool largeChecked = false, mediumChecked = false;
    m_owner.m_steps.push_back([&](HWND dialog) {
        largeChecked = ::IsDlgButtonChecked(dialog, IDC_PAT_LARGE) == BST_CHECKED;
        platform::WinTestAnswerDialog(IDD_POPUPGRID, 1);
        command(dialog, IDC_PAT_PREVIEW);
        command(dialog, IDC_PAT_SMALL + 1);
        mediumChecked = ::IsDlgButtonChecked(dialog, IDC_PAT_SMALL + 1) == BST_CHECKED;
        NbxSetValue(dialog, IDC_PAT_OFFSET_X, 30, kWorld);
        command(dialog, IDC_PAT_OFFSET_X, NBXN_COMMIT);
        NbxSetValue(dialog, IDC_PAT_SHIFT, 50, kWorld);
        command(dialog, IDC_PAT_SHIFT, NBXN_COMMIT);
        ::CheckRadioButton(dialog, IDC_PAT_ROW, IDC_PAT_COLUMN, IDC_PAT_COLUMN);
        command(dialog, IDC_PAT_COLUMN);
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_TRUE(largeChecked) << "one-inch square tiles show the large preset";
    EXPECT_TRUE(mediumChecked);
    MemHandle second = PatFileLoad(1);
    EXPECT_EQ(bytesOf(m_record.pattern), bytesOf(second));
    MemFree(second);
    EXPECT_EQ(m_record.tile.tileWidth, 127000);
    EXPECT_EQ(m_record.tile.tileHeight, 127000);
    EXPECT_EQ(m_record.tile.firstOffsetX, 30);
    EXPECT_EQ(m_record.tile.rowColumnOffset, 50);
    EXPECT_EQ(m_record.tile.tileFlags, FillTileColumnOffset);
}

TEST_F(PatternDialogTest, CancelKeepsTheTileButNotThePickedPattern)
{
    const FillTileParams tile = m_record.tile;
    m_owner.m_steps.push_back([&](HWND dialog) {
        platform::WinTestAnswerDialog(IDD_POPUPGRID, 1);
        command(dialog, IDC_PAT_PREVIEW);
        command(dialog, IDC_PAT_SMALL);
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(std::memcmp(&tile, &m_record.tile, sizeof tile), 0);
    MemHandle second = PatFileLoad(1);
    EXPECT_EQ(bytesOf(m_record.pattern), bytesOf(second)) << "patterns change in place as they are picked";
    MemFree(second);
}

TEST_F(PatternDialogTest, OkNeedsAPattern)
{
    m_record.pattern = 0;
    bool okEnabled = true;
    m_owner.m_steps.push_back([&](HWND dialog) {
        okEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDOK)) != FALSE;
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(okEnabled);
}

TEST_F(PatternDialogTest, ThePreviewStretchesOneTileInTheTwoColours)
{
    FillTwoColorPattern red = m_record;
    red.pattern = patternOfRow(0x00FF); // left half bits 0: the front colour
    red.foreground = ColorValue{ClrModelRGB, ClrPaletteUser, 0, {0, 0, 255, 0}};
    red.background = ColorValue{ClrModelRGB, ClrPaletteUser, 0, {255, 0, 0, 0}};
    Canvas canvas(32, 8);
    const RECT rect = {0, 0, 32, 8};
    PatternPreviewDraw(canvas.dc(), &rect, &red, nullptr);
    EXPECT_EQ(canvas.pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(15, 7), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(16, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.pixel(31, 7), RGB(0, 0, 255));
    MemFree(red.pattern);

    // Without a pattern: white with a black diagonal.
    red.pattern = 0;
    PatternPreviewDraw(canvas.dc(), &rect, &red, nullptr);
    EXPECT_EQ(canvas.pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.pixel(31, 0), RGB(255, 255, 255));
}

} // namespace
