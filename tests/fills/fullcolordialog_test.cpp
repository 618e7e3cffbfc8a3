// The full-colour pattern dialog over a tile list of the test's own: a tile picked and the tile
// settings handed back on OK, Cancel, Delete, the default tile, and a missing tile list.
#include "fills/fullcolordialog.h"

#include "controls/nbx.h"
#include "controls/numbox.h"
#include "controls/popupgridpicker.h"
#include "filters/ui/fltdlgids.h"
#include "customdialogtest.h"
#include "fills/fillui.h"
#include "fills/patterndialog.h"
#include "fills/tileimage.h"
#include "fills/tiles.h"
#include "foundation/res.h"
#include "foundation/tmp.h"
#include "platform/window/commdlg.h"
#include "platform/window/testhooks.h"
#include "tests/dialogs/dialogshot.h"
#include "tests/fills/tilefiles.h"
#include "udx/udximage.h"
#include "imaging/imgimage.h"
#include "tests/support/canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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
        hooks.strings[22573] = "Full-Color Pattern";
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
        importShown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_PAT_IMPORT_FILE)) != FALSE;
        coloursShown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_PAT_COLOR1)) != FALSE;
        platform::WinTestAnswerDialog(IDD_POPUPGRID, 1);
        command(dialog, IDC_PAT_PREVIEW);
        command(dialog, IDC_PAT_LARGE);
        NbxSetValue(dialog, IDC_PAT_OFFSET_Y, 40, 21);
        command(dialog, IDC_PAT_OFFSET_Y, NBXN_COMMIT);
        // The pattern dialog's template, its tile settings shown, without the colours and with
        // Import in the place of Create.
        command(dialog, IDC_PAT_EXPAND);
        char title[64] = "";
        ::GetWindowText(dialog, title, sizeof title);
        EXPECT_STREQ(title, "Full-Color Pattern");
        ExpectDrawnAsTemplate(dialog, "tile-1", {{IDC_PAT_PREVIEW, {7, 7, 64, 64}},
                                                 {IDC_PAT_IMPORT_FILE, {80, 55, 72, 14}},
                                                 {IDC_PAT_LARGE, {88, 90, 34, 10}},
                                                 {IDC_PAT_WIDTH, {46, 106, 70, 14}},
                                                 {IDC_PAT_HEIGHT, {46, 124, 70, 14}},
                                                 {IDC_PAT_OFFSET_X, {174, 90, 50, 14}},
                                                 {IDC_PAT_OFFSET_Y, {174, 108, 50, 14}},
                                                 {IDC_PAT_SHIFT, {174, 156, 50, 14}},
                                                 {IDC_PAT_DELETE, {7, 181, 44, 14}},
                                                 {IDOK, {56, 181, 48, 14}},
                                                 {IDCANCEL, {109, 181, 48, 14}},
                                                 {IDC_PAT_HELP, {162, 181, 44, 14}}});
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

// The owner hears of the dialog's help id while it is open, and of 0 when it closes.
TEST_F(FullColorDialogTest, WithoutAnImageTheDefaultTileIsTakenOnOk)
{
    HelpNoteListener help(m_owner.m_hWnd);
    HWND shown = nullptr;
    m_owner.m_steps.push_back([&](HWND dialog) {
        shown = dialog;
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(imageWidth(), 30);
    EXPECT_EQ(TileGetDefault(), 2);
    const std::vector<HelpNoteListener::Note> expected = {{WPARAM(shown), 8537}, {WPARAM(shown), 0}};
    EXPECT_EQ(help.notes(), expected);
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

// The file dialog that Import opens is owned by the full-colour dialog: its idle step runs
// there, once.
std::function<void(HWND)> g_fileDialogStep;
WNDPROC g_dialogProc = nullptr;
LRESULT CALLBACK fileDialogOwner(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE && g_fileDialogStep) {
        auto step = std::move(g_fileDialogStep);
        g_fileDialogStep = nullptr;
        step(reinterpret_cast<HWND>(lParam));
    }
    return ::CallWindowProc(g_dialogProc, dialog, message, wParam, lParam);
}

// The file is chosen in the filter file dialog as a user does: its folder opened, the file
// selected in the list, and the dialog's own OK button.
void chooseFile(HWND fileDialog, const std::string& folder, const char* name)
{
    ::SetDlgItemText(fileDialog, IDC_FILE_NAME, folder.c_str());
    ::SendMessage(fileDialog, WM_COMMAND, IDOK, 0);
    HWND list = ::GetDlgItem(fileDialog, IDC_FILE_LIST);
    const LRESULT index = ::SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(name));
    ASSERT_NE(index, LB_ERR) << name;
    ::SendMessage(list, LB_SETCURSEL, WPARAM(index), 0);
    ::SendMessage(fileDialog, WM_COMMAND, MAKEWPARAM(IDC_FILE_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    for (HWND child = ::GetWindow(fileDialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (HWND ok = ::GetDlgItem(child, IDC_FLT_OK)) {
            ::SendMessage(child, WM_COMMAND, MAKEWPARAM(IDC_FLT_OK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
            return;
        }
    ADD_FAILURE() << "no OK button of the filter dialog";
}

// Import: an image from outside the tiles folder joins the list by its full path and becomes the
// pattern's image; a damaged file is reported and changes nothing.
TEST_F(FullColorDialogTest, ImportAddsAnImageFileAndRefusesADamagedOne)
{
    std::filesystem::create_directories(host("app/pics"));
    tilefiles::Write(host("app/pics/wide.bmp"), tilefiles::Bmp(40, 8, 0x11AA33));
    std::vector<unsigned char> damaged = tilefiles::Bmp(40, 8, 0x11AA33);
    damaged.resize(60);
    tilefiles::Write(host("app/pics/damaged.bmp"), damaged);
    struct Case {
        const char* file;
        int count;        // entries of the list after OK
        LONG width;       // of the record's image after OK
        size_t messages;  // boxes shown
    } cases[] = {{"wide.bmp", 4, 40, 0}, {"damaged.bmp", 3, 30, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeList("nTiles=3\r\n0=t10.bmp\r\n1=t20.bmp\r\n2=t30.bmp\r\ndefaultTile=2\r\n");
        FillTileImageRelease(m_record.imageId);
        FullColorDefaultRecord(&m_record);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        bool deleteEnabled = false;
        m_owner.m_steps.push_back([&](HWND dialog) {
            g_dialogProc = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtr(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&fileDialogOwner)));
            g_fileDialogStep = [&](HWND fileDialog) { chooseFile(fileDialog, "C:\\APP\\PICS", c.file); };
            command(dialog, 215);
            deleteEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_PAT_DELETE)) != FALSE;
            command(dialog, IDOK);
        });
        ASSERT_EQ(run(), 1);
        EXPECT_EQ(TileGetCount(), c.count);
        EXPECT_EQ(imageWidth(), c.width);
        EXPECT_EQ(platform::WinTestMessageBoxes().size(), c.messages);
        EXPECT_EQ(deleteEnabled, c.messages == 0) << "the imported tile is current";
        if (c.messages) {
            EXPECT_EQ(platform::WinTestMessageBoxes()[0].text, std::string(ResLoadString(22581)));
            continue;
        }
        char name[MAX_PATH] = {};
        TileGetFileName(name, 3);
        EXPECT_STREQ(name, "C:\\APP\\PICS\\wide.bmp") << "listed with its full path";
        EXPECT_EQ(TileGetDefault(), 3);
    }
}

// The dialog starts collapsed (presets and buttons only) unless the attribute context's
// auxiliary colour context is set; Tile >> shows the settings and gives the dialog its height.
TEST_F(FullColorDialogTest, TheTileSettingsWaitBehindTileUnlessTheContextAsksForThem)
{
    struct Shown {
        bool widthBox = false, percentBox = true, expandButton = false;
        LONG height = 0, okTop = 0;
    };
    auto shown = [](HWND dialog) {
        RECT window = {}, ok = {};
        ::GetWindowRect(dialog, &window);
        ::GetWindowRect(::GetDlgItem(dialog, IDOK), &ok);
        return Shown{::IsWindowVisible(::GetDlgItem(dialog, IDC_PAT_WIDTH)) != FALSE,
                     ::IsWindowVisible(::GetDlgItem(dialog, IDC_PAT_WIDTH_PERCENT)) != FALSE,
                     ::IsWindowVisible(::GetDlgItem(dialog, IDC_PAT_EXPAND)) != FALSE &&
                         ::IsWindowEnabled(::GetDlgItem(dialog, IDC_PAT_EXPAND)) != FALSE,
                     window.bottom - window.top, ok.top - window.top};
    };
    // Only whether the slot is set counts.
    ColorContext* aux = reinterpret_cast<ColorContext*>(&m_record);
    Shown full, collapsed, expanded;
    m_context.auxColorContext = aux;
    m_owner.m_steps.push_back([&](HWND dialog) {
        full = shown(dialog);
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), 0);
    m_context.auxColorContext = nullptr;
    m_owner.m_steps.push_back([&](HWND dialog) {
        collapsed = shown(dialog);
        command(dialog, IDC_PAT_EXPAND);
        expanded = shown(dialog);
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(full.widthBox);
    EXPECT_FALSE(full.percentBox);
    EXPECT_FALSE(full.expandButton);
    EXPECT_FALSE(collapsed.widthBox);
    EXPECT_FALSE(collapsed.percentBox);
    EXPECT_TRUE(collapsed.expandButton);
    EXPECT_LT(collapsed.height, full.height);
    EXPECT_LT(collapsed.okTop, full.okTop);
    EXPECT_TRUE(expanded.widthBox);
    EXPECT_FALSE(expanded.percentBox) << "only the boxes of the size's mode";
    EXPECT_FALSE(expanded.expandButton);
    EXPECT_EQ(expanded.height, full.height);
    EXPECT_EQ(expanded.okTop, full.okTop);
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

// The dialog's preview lays the tiles as the settings say: a 20 by 8 image, red on its left half
// and blue on its right, over a 64 by 32 rectangle.
TEST(TileDrawPreviewTest, TheTilesFollowTheirSizeOffsetsAndShift)
{
    ImgImage* pixels = ImgCreate(IMG_TYPE_RGB, 20, 8, 0, 0);
    ASSERT_NE(pixels, nullptr);
    for (LONG y = 0; y < 8; ++y)
        for (LONG x = 0; x < 20; ++x) {
            BYTE* bgr = ImgPixelAddress(pixels, x, y);
            bgr[0] = x < 10 ? 0 : 255;
            bgr[1] = 0;
            bgr[2] = x < 10 ? 255 : 0;
        }
    UdxImage* image = UdxCreateImageCopy(pixels);
    ImgDestroy(pixels);
    ASSERT_NE(image, nullptr);
    auto tiles = [](LONG width, LONG height, WORD offsetX, WORD shift, WORD flags) {
        return FillTileParams{width, height, offsetX, 0, shift, static_cast<WORD>(flags | FillTileRelativeSize)};
    };
    struct Case {
        const char* what;
        bool tiled;
        FillTileParams tile;
        const char* colours; // at x 4, 20, 36, 52 on the rows y 4 and y 20: r red, b blue
    } cases[] = {
        {"one tile fills the rectangle", false, {}, "rrbb" "rrbb"},
        {"two tiles across, in percent", true, tiles(50, 100, 0, 0, 0), "rbrb" "rbrb"},
        {"the first tile moved by half a tile", true, tiles(50, 100, 50, 0, 0), "brbr" "brbr"},
        {"every second row shifted by half a tile", true, tiles(50, 50, 0, 50, 0), "rbrb" "brbr"},
        {"a column offset leaves the rows alone", true, tiles(50, 100, 0, 50, FillTileColumnOffset), "rbrb" "rbrb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(64, 32);
        const RECT rect = {0, 0, 64, 32};
        TileDrawPreview(canvas.dc(), &rect, image, c.tiled ? &c.tile : nullptr);
        std::string seen;
        for (int y : {4, 20})
            for (int x : {4, 20, 36, 52}) {
                const COLORREF pixel = canvas.pixel(x, y);
                seen += GetRValue(pixel) > 200 && GetBValue(pixel) < 60   ? 'r'
                        : GetBValue(pixel) > 200 && GetRValue(pixel) < 60 ? 'b'
                                                                            : '?';
            }
        EXPECT_EQ(seen, c.colours);
    }
    UdxReleaseImage(image);
}

} // namespace
