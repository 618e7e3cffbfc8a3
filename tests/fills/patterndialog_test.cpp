// The two-colour pattern dialog over a pattern file of the test's own: picking a pattern, the
// tile settings handed back on OK, Cancel, OK without a pattern, and the preview's pixels.
#include "fills/patterndialog.h"

#include "colourdialogcall.h"
#include "colourui/colourui.h"
#include "colourui/halftonedialog.h"
#include "controls/nbx.h"
#include "controls/numbox.h"
#include "controls/popupgridpicker.h"
#include "customdialogtest.h"
#include "fills/blocklists.h"
#include "fills/fillui.h"
#include "fills/patternfile.h"
#include "foundation/res.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/dialogs/dialogshot.h"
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
        FillDialogContextFree(m_context.patternDialogContext);
        FillDlgSupportStop();
        for (int i = 0; i < 4; ++i)
            PatFileShutdown();
        FillFreeBlockLists();
        CustomFolderDialogTest::TearDown();
    }
    int run(BOOL bShowTileSettings = TRUE)
    {
        return PatternDialog(m_owner.m_hWnd, &m_context, &m_record, bShowTileSettings);
    }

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

// The dialog makes the attribute context's pattern dialog context when it first runs and keeps
// it there for the next runs (the attribute context frees it).
TEST_F(PatternDialogTest, TheAttributeContextKeepsThePatternDialogsContext)
{
    ASSERT_EQ(m_context.patternDialogContext, nullptr);
    std::vector<FillDialogContext*> kept;
    for (int i = 0; i < 2; ++i) {
        m_owner.m_steps.push_back([](HWND dialog) { command(dialog, IDCANCEL); });
        EXPECT_EQ(run(), 0);
        kept.push_back(m_context.patternDialogContext);
    }
    EXPECT_NE(kept[0], nullptr);
    EXPECT_EQ(kept[1], kept[0]);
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
        ExpectDrawnAsTemplate(dialog, "tiles", {{IDC_PAT_PREVIEW, {7, 7, 64, 64}},
                                                {IDC_PAT_COLOR1, {112, 7, 40, 14}},
                                                {IDC_PAT_COLOR2, {112, 27, 40, 14}},
                                                {IDC_PAT_CREATE, {80, 55, 72, 14}},
                                                {IDC_PAT_PS_OPTIONS, {160, 7, 72, 14}},
                                                {IDC_PAT_SMALL, {13, 90, 34, 10}},
                                                {IDC_PAT_SMALL + 1, {48, 90, 38, 10}},
                                                {IDC_PAT_LARGE, {88, 90, 34, 10}},
                                                {IDC_PAT_WIDTH, {46, 106, 70, 14}},
                                                {IDC_PAT_HEIGHT, {46, 124, 70, 14}},
                                                {IDC_PAT_PERCENT, {13, 140, 110, 10}},
                                                {IDC_PAT_WITH_OBJECT, {13, 155, 110, 10}},
                                                {IDC_PAT_OFFSET_X, {174, 90, 50, 14}},
                                                {IDC_PAT_OFFSET_Y, {174, 108, 50, 14}},
                                                {IDC_PAT_ROW, {141, 142, 40, 10}},
                                                {IDC_PAT_COLUMN, {184, 142, 50, 10}},
                                                {IDC_PAT_SHIFT, {174, 156, 50, 14}},
                                                {IDC_PAT_DELETE, {7, 181, 44, 14}},
                                                {IDOK, {56, 181, 48, 14}},
                                                {IDCANCEL, {109, 181, 48, 14}},
                                                {IDC_PAT_HELP, {162, 181, 44, 14}}});
        command(dialog, IDOK);
    });
    ColorContext colours; // for the colour buttons, which show the two colours
    m_context.colorContext = &colours;
    ASSERT_EQ(run(), 1);
    ClrUiFreeContext(&colours);
    m_context.colorContext = nullptr;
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

// The two-colour dialog offers the PostScript options when both colours are spot inks; they open
// the halftone screen dialog on the record's options, and the screen it leaves (here unchanged,
// the dialog answered) is the record's.
TEST_F(PatternDialogTest, PostScriptOptionsOpenTheHalftoneScreenDialog)
{
    const ColorValue ink{ClrModelSpot, ClrPaletteUser, 0, {185, 0, 100, 0}};
    const ColorValue process = m_record.foreground;
    struct Case {
        ColorValue foreground, background;
        bool enabled;
    } cases[] = {
        {process, m_record.background, false},
        {ink, process, false},
        {process, ink, false},
        {ink, ink, true},
    };
    const PSOptions before = m_record.psOptions;
    // The test's data folder has no ink library: the preview's inks say so.
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enabled);
        m_record.foreground = c.foreground;
        m_record.background = c.background;
        bool shown = false, enabled = false;
        m_owner.m_steps.push_back([&](HWND dialog) {
            HWND button = ::GetDlgItem(dialog, IDC_PAT_PS_OPTIONS);
            shown = button && ::IsWindowVisible(button);
            enabled = button && ::IsWindowEnabled(button);
            if (enabled) {
                platform::WinTestAnswerDialog(CLR_HALFTONE_DIALOG_ID, IDCANCEL);
                command(dialog, IDC_PAT_PS_OPTIONS);
            }
            command(dialog, IDOK);
        });
        ASSERT_EQ(run(), 1);
        EXPECT_TRUE(shown);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(std::memcmp(&m_record.psOptions, &before, sizeof before), 0);
    }
}

// Each colour button opens the colour dialog with its own title and the outline and pattern
// pickers' help id; the colour chosen there becomes that colour of the record.
TEST_F(PatternDialogTest, TheColourButtonsOpenTheColourDialogWithTheirTitles)
{
    ColorContext colours;
    m_context.colorContext = &colours;
    const ColourDialogStandIn standIn;
    struct Case {
        int button;
        UINT title;
        const ColorValue& colour;
    } cases[] = {
        {IDC_PAT_COLOR1, 22569, m_record.foreground},
        {IDC_PAT_COLOR2, 22570, m_record.background},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ColourDialogCalls() = ColourDialogCall{};
        m_owner.m_steps.push_back([&](HWND dialog) {
            command(dialog, c.button, CLR_BUTTON_CUSTOM);
            command(dialog, IDOK);
        });
        ASSERT_EQ(run(), 1);
        EXPECT_EQ(ColourDialogCalls().runs, 1);
        EXPECT_EQ(ColourDialogCalls().helpId, 8586u);
        EXPECT_EQ(ColourDialogCalls().title, ResLoadString(c.title));
        EXPECT_TRUE(ClrEqual(&c.colour, &kPickedColour));
    }
    ClrUiFreeContext(&colours);
    m_context.colorContext = nullptr;
}

// Without the show-tile-settings flag the tile settings wait behind Tile >>; with it Tile >>
// never shows. The owner hears of the dialog's help.
TEST_F(PatternDialogTest, WithoutTheFlagTheTileSettingsWaitBehindTile)
{
    expectTileSettingsBehindTile([this](BOOL flag) { return run(flag); }, IDC_PAT_COLOR1, 8533);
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

// The size in percent of the object: 219 swaps the length boxes for the percent boxes, whose
// values and presets then make the tile; a record in percent opens with them.
TEST_F(PatternDialogTest, TheTileSizeInPercentOfTheObject)
{
    struct Shown {
        bool lengths = false, percents = false, checked = false, small = false;
    };
    auto shownIn = [](HWND dialog) {
        Shown shown;
        shown.lengths = ::IsWindowVisible(::GetDlgItem(dialog, IDC_PAT_WIDTH)) != FALSE;
        shown.percents = ::IsWindowVisible(::GetDlgItem(dialog, IDC_PAT_WIDTH_PERCENT)) != FALSE &&
                         ::IsWindowVisible(::GetDlgItem(dialog, IDC_PAT_HEIGHT_PERCENT)) != FALSE;
        shown.checked = ::IsDlgButtonChecked(dialog, IDC_PAT_PERCENT) == BST_CHECKED;
        shown.small = ::IsDlgButtonChecked(dialog, IDC_PAT_SMALL) == BST_CHECKED;
        return shown;
    };
    Shown atStart, switched;
    FillTileParams afterSwitch = {};
    m_owner.m_steps.push_back([&](HWND dialog) {
        atStart = shownIn(dialog);
        ::CheckDlgButton(dialog, IDC_PAT_PERCENT, BST_CHECKED);
        command(dialog, IDC_PAT_PERCENT);
        switched = shownIn(dialog);
        // The percent boxes start at 100 and 100: one tile the size of the object.
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    afterSwitch = m_record.tile;
    EXPECT_TRUE(atStart.lengths);
    EXPECT_FALSE(atStart.percents);
    EXPECT_FALSE(atStart.checked);
    EXPECT_FALSE(switched.lengths);
    EXPECT_TRUE(switched.percents);
    EXPECT_EQ(afterSwitch.tileWidth, 100);
    EXPECT_EQ(afterSwitch.tileHeight, 100);
    EXPECT_EQ(afterSwitch.tileFlags, FillTileRelativeSize);

    // A record in percent: 25 by 25 is the small preset; medium and a typed width follow.
    m_record.tile.tileWidth = m_record.tile.tileHeight = 25;
    Shown reopened;
    bool mediumChecked = false;
    m_owner.m_steps.push_back([&](HWND dialog) {
        reopened = shownIn(dialog);
        command(dialog, IDC_PAT_SMALL + 1);
        mediumChecked = ::IsDlgButtonChecked(dialog, IDC_PAT_SMALL + 1) == BST_CHECKED;
        NbxSetValue(dialog, IDC_PAT_WIDTH_PERCENT, 30, kWorld);
        command(dialog, IDC_PAT_WIDTH_PERCENT, NBXN_COMMIT);
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_TRUE(reopened.percents);
    EXPECT_TRUE(reopened.checked);
    EXPECT_TRUE(reopened.small);
    EXPECT_TRUE(mediumChecked);
    EXPECT_EQ(m_record.tile.tileWidth, 30);
    EXPECT_EQ(m_record.tile.tileHeight, 50);

    // Back to lengths: the length boxes' one inch, the flag cleared.
    m_owner.m_steps.push_back([&](HWND dialog) {
        ::CheckDlgButton(dialog, IDC_PAT_PERCENT, BST_UNCHECKED);
        command(dialog, IDC_PAT_PERCENT);
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(m_record.tile.tileWidth, 254000);
    EXPECT_EQ(m_record.tile.tileHeight, 254000);
    EXPECT_EQ(m_record.tile.tileFlags, 0);
}

// Delete removes the pattern last picked from the pattern file, after the question; the record
// then takes the first pattern left, and none once the file is empty (OK then disabled).
TEST_F(PatternDialogTest, DeleteRemovesThePickedPatternFromTheFile)
{
    hooks.strings[22563] = "choose first";
    hooks.strings[22567] = "delete it?";
    hooks.strings[22568] = "Delete Pattern";
    MemHandle first = PatFileLoad(0);
    const std::vector<BYTE> stripes = bytesOf(first);
    MemFree(first);
    bool enabledAtStart = true, okAtEnd = true, deleteAtEnd = true;
    int afterCancel = 0, afterFirst = 0;
    std::vector<BYTE> afterFirstPattern;
    m_owner.m_steps.push_back([&](HWND dialog) {
        enabledAtStart = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_PAT_DELETE)) != FALSE;
        // Nothing picked: only a message.
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        command(dialog, IDC_PAT_DELETE);
        // The second pattern picked; the question answered with Cancel keeps it.
        platform::WinTestAnswerDialog(IDD_POPUPGRID, 1);
        command(dialog, IDC_PAT_PREVIEW);
        platform::WinTestAnswerMessageBox(nullptr, IDCANCEL);
        command(dialog, IDC_PAT_DELETE);
        afterCancel = PatFileGetCount();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        command(dialog, IDC_PAT_DELETE);
        afterFirst = PatFileGetCount();
        afterFirstPattern = bytesOf(m_record.pattern);
        // The first pattern is now the chosen one; deleting it empties the file.
        command(dialog, IDC_PAT_DELETE);
        okAtEnd = ::IsWindowEnabled(::GetDlgItem(dialog, IDOK)) != FALSE;
        deleteAtEnd = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_PAT_DELETE)) != FALSE;
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(enabledAtStart);
    // A plain message without a pick, then the question at each Delete.
    const auto& boxes = platform::WinTestMessageBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, "choose first");
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, UINT{MB_OK});
    for (size_t i = 1; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].text, "delete it?");
        EXPECT_EQ(boxes[i].caption, "Delete Pattern");
        EXPECT_EQ(boxes[i].type & MB_TYPEMASK, UINT{MB_OKCANCEL});
    }
    EXPECT_EQ(afterCancel, 2);
    EXPECT_EQ(afterFirst, 1);
    EXPECT_EQ(afterFirstPattern, stripes);
    EXPECT_EQ(PatFileGetCount(), 0);
    EXPECT_EQ(m_record.pattern, MemHandle{0});
    EXPECT_FALSE(okAtEnd);
    EXPECT_FALSE(deleteAtEnd);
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
