// Vector patterns: files of the pattern folder imported through the program's filters into a
// recorded drawing, which the preview draws; damaged files leave the record as it was.
#include "customdialogtest.h"

#include "fills/fillhandle.h"
#include "fills/fillimport.h"
#include "fills/fillmodule.h"
#include "fills/patternfile.h"
#include "fills/patternimage.h"
#include "fills/refcountfill.h"
#include "fills/patterndialog.h"
#include "fills/tileimage.h"
#include "fills/vecpat.h"
#include "fills/vectorpatterndialog.h"
#include "controls/popupgridpicker.h"
#include "filters/fltmanager.h"
#include "foundation/tmp.h"
#include "gdiutils/gdiutils.h"
#include "platform/gdi/gdi.h"
#include "platform/window/controls.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/dialogs/dialogshot.h"
#include "tests/filters/testmetafiles.h"
#include "tests/fills/nativefiles.h"
#include "tests/support/tempdir.h"
#include "imaging/imgimage.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void put32(std::vector<unsigned char>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// A 24-bit bitmap file of width x height pixels, its left half black and its right half white;
// with oneBit a black and white bitmap, all black.
std::vector<unsigned char> bitmapFile(int width, int height, bool oneBit = false)
{
    const size_t bits = oneBit ? 1 : 24, table = oneBit ? 8 : 0;
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    std::vector<unsigned char> bytes(54 + table + stride * height, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    put32(bytes, 10, static_cast<uint32_t>(54 + table));
    put32(bytes, 14, 40);
    put32(bytes, 18, static_cast<uint32_t>(width));
    put32(bytes, 22, static_cast<uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = static_cast<unsigned char>(bits);
    if (oneBit) {
        put32(bytes, 58, 0xFFFFFF);
        return bytes;
    }
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                bytes[54 + y * stride + x * 3 + c] = 255;
    return bytes;
}

class VecPatTest : public CustomFolderDialogTest {
protected:
    void SetUp() override
    {
        CustomFolderDialogTest::SetUp();
        std::filesystem::create_directories(host("private-tmp"));
        std::filesystem::create_directories(host("app/custom/patterns"));
        // The program's filter configuration and modules, data and fonts, on a drive of their own.
        ASSERT_TRUE(platform::PathSetDriveRoot('B', VISTELLE_BIN_DIR));
        writeAppIni("[Config]\r\nCustomDir=..\\custom\r\nDataDir=B:\\data\r\nFontsDir=B:\\fonts\r\n"
                    "[TempPaths]\r\nCleanup=1\r\n");
        ASSERT_EQ(TmpStartup(), 1);
        // The preview draws through the output pipeline's geometry, which starts on the ink
        // library's fallback ink (the test's strings name no ink file).
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        ASSERT_EQ(GduStartup(), 1);
        FltMgrSetFolders("B:\\config\\", "B:\\modules\\");
        VecPatDefaultRecord(&m_record);
        // The folder's wildcard, as the resource library has it.
        hooks.strings[22559] = "*.*";
        hooks.strings[22561] = "Vector Pattern";
    }
    void TearDown() override
    {
        VecPatFreeRecord(&m_record);
        VecPatDisconnect();
        FltMgrSetFolders("", "");
        GduShutdown();
        platform::PathSetDriveRoot('B', "");
        TmpShutdown();
        CustomFolderDialogTest::TearDown();
    }
    // Writes a file into the pattern folder; its Windows name.
    std::string pattern(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        testing_support::WriteHostFile(host("app/custom/patterns/" + name), std::string(bytes.begin(), bytes.end()));
        char folder[MAX_PATH] = {};
        EXPECT_GT(VecPatGetFolder(folder, MAX_PATH), 0);
        return folder + name;
    }
    // The id of the record's cached preview, 0 for none.
    DWORD cachedPreviewId() const
    {
        DWORD id = 0;
        std::memcpy(&id, static_cast<const BYTE*>(MemLock(m_record.patternObject, 0)) + FILL_PATTERN_NAME_LENGTH,
                    sizeof id);
        return id;
    }
    // The preview drawn into a bitmap of width x height; the pixels row by row, top first.
    static std::vector<COLORREF> preview(const FillPatternTile& record, int width, int height)
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        const RECT rect = {0, 0, width, height};
        VecPatDraw(dc, &rect, &record, nullptr, nullptr, TRUE);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return pixels;
    }

    FillPatternTile m_record = {};
};

// A metafile of the folder becomes the record's drawing: its bounds are the tile rectangle,
// its name is kept, and the preview shows its red left and blue right halves.
TEST_F(VecPatTest, AnImportedFileIsTheDrawingThePreviewShows)
{
    const std::string file = pattern("redblue.wmf", testmeta::RedBlueWmf(true));
    ASSERT_EQ(VecPatImportFile(&m_record, file.c_str()), 1);
    EXPECT_NE(m_record.imageId, 0u);
    EXPECT_EQ(VecPatObjectName(m_record.patternObject), file);
    // The picture's 2 by 1 inches about the origin; the recording's bounds reach one device
    // unit further right and down.
    const LONG bounds[4] = {-254000, 127000, 254000, -127000};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(m_record.tileRect[i], bounds[i], 2540) << i;

    const std::vector<COLORREF> pixels = preview(m_record, 80, 40);
    EXPECT_EQ(pixels[20 * 80 + 20], RGB(255, 0, 0)) << "the left half";
    EXPECT_EQ(pixels[20 * 80 + 60], RGB(0, 0, 255)) << "the right half";
}

// The filters' 48-pixel thumbnail of a picture file imported as a vector pattern becomes the
// cached preview, a second one replacing (and releasing) the first. Of a metafile they make no
// image: the cache stays empty, and the previews draw the recording.
TEST_F(VecPatTest, TheFiltersThumbnailBecomesTheCachedPreview)
{
    EXPECT_FALSE(VecPatCacheThumbnail(&m_record)) << "no file named";
    ASSERT_EQ(VecPatImportFile(&m_record, pattern("picture.bmp", bitmapFile(200, 100)).c_str()), 1);
    ASSERT_TRUE(VecPatCacheThumbnail(&m_record));
    const DWORD first = cachedPreviewId();
    UdxImage* image = FillTileImageGet(first);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(UdxGetImage(image)->image->width, 48);
    EXPECT_EQ(UdxGetImage(image)->image->height, 48);
    ASSERT_TRUE(VecPatCacheThumbnail(&m_record));
    EXPECT_NE(cachedPreviewId(), first);
    EXPECT_EQ(TmpOpen(static_cast<int>(first), 0), nullptr) << "the first thumbnail was released";

    ASSERT_EQ(VecPatImportFile(&m_record, pattern("redblue.wmf", testmeta::RedBlueWmf(true)).c_str()), 1);
    EXPECT_FALSE(VecPatCacheThumbnail(&m_record));
    EXPECT_EQ(cachedPreviewId(), 0u);
    EXPECT_EQ(preview(m_record, 80, 40)[20 * 80 + 20], RGB(255, 0, 0));
}

// A native file's preview of 4 bits a pixel (a red border around a green middle, two colours
// used) is cached at 8 bits a pixel on its own colours, and shows in them.
TEST_F(VecPatTest, AFourBitPreviewShowsInItsColours)
{
    using namespace nativefiles;
    Bytes bits;
    for (int y = 0; y < 4; ++y)
        bits += y == 0 || y == 3 ? Bytes{0, 0, 0, 0} : Bytes{0x01, 0x10, 0, 0};
    const Bytes dib = u32(40) + u32(4) + u32(4) + u16(1) + u16(4) + u32(0) + u32(0) + u32(0) + u32(0) + u32(2) +
                      u32(0) + u32(0x00FF0000) + u32(0x0000FF00) + bits;
    const Bytes file = riff("TSL4", chunk("DISP", u32(8) + dib));
    const std::string name = pattern("four.tsl", std::vector<unsigned char>(file.begin(), file.end()));
    ASSERT_TRUE(VecPatEnsureObject(&m_record));
    std::memcpy(MemLock(m_record.patternObject, 0), name.c_str(), name.size() + 1);
    const std::vector<COLORREF> pixels = preview(m_record, 40, 40);
    EXPECT_EQ(pixels[20 * 40 + 20], RGB(0, 255, 0)) << "the middle";
    EXPECT_EQ(pixels[2 * 40 + 2], RGB(255, 0, 0)) << "the border";
    UdxImage* cached = FillTileImageGet(cachedPreviewId());
    ASSERT_NE(cached, nullptr);
    const ImgImage* image = UdxGetImage(cached)->image;
    EXPECT_EQ(image->bitsPerPixel, 8);
    ASSERT_NE(image->colorTable, nullptr);
    EXPECT_EQ(image->colorTable->count, 2);
}

// A file no filter can read, a missing file and a cut metafile fail the import; the record keeps
// the drawing, name and bounds it had.
TEST_F(VecPatTest, AFileThatCannotBeImportedLeavesTheRecordAsItWas)
{
    const std::string good = pattern("redblue.wmf", testmeta::RedBlueWmf(true));
    ASSERT_EQ(VecPatImportFile(&m_record, good.c_str()), 1);
    const FillPatternTile before = m_record;
    std::vector<unsigned char> cut = testmeta::RedBlueWmf(true);
    cut.resize(40);
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } bad[] = {{"garbage.wmf", std::vector<unsigned char>(300, 0x5A)}, {"cut.wmf", cut}};
    std::vector<std::string> files;
    for (const auto& b : bad)
        files.push_back(pattern(b.name, b.bytes));
    files.push_back(good.substr(0, good.size() - 4) + "-missing.wmf");
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(VecPatImportFile(&m_record, file.c_str()), 0);
        EXPECT_EQ(m_record.imageId, before.imageId);
        EXPECT_EQ(VecPatObjectName(m_record.patternObject), good);
        EXPECT_EQ(std::memcmp(m_record.tileRect, before.tileRect, sizeof before.tileRect), 0);
    }
}

// The folder is the custom folder's PATTERNS until the setting names another; the list holds the
// folder's files by name, and an entry's name is the folder and the file.
TEST_F(VecPatTest, TheFolderListsItsFilesAndTheSettingMovesIt)
{
    pattern("b.wmf", testmeta::RedBlueWmf(true));
    pattern("a.emf", testmeta::RedBlueEmf());
    char folder[MAX_PATH] = {};
    ASSERT_GT(VecPatGetFolder(folder, MAX_PATH), 0);
    EXPECT_EQ(std::string(folder), "C:\\APP\\CUSTOM\\PATTERNS\\");
    HWND list = CreateWindow("LISTBOX", "", WS_CHILD | LBS_SORT, 0, 0, 10, 10, m_owner.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(VecPatListFiles(list), 2);
    EXPECT_EQ(VecPatFileName(list, 0), "C:\\APP\\CUSTOM\\PATTERNS\\a.emf");
    EXPECT_EQ(VecPatFileName(list, 2), "");

    std::filesystem::create_directories(host("app/other"));
    ASSERT_TRUE(VecPatSetFolder("C:\\APP\\OTHER"));
    ASSERT_GT(VecPatGetFolder(folder, MAX_PATH), 0);
    EXPECT_EQ(std::string(folder), "C:\\APP\\OTHER\\");
    EXPECT_EQ(VecPatListFiles(list), 0);
    DestroyWindow(list);
}

// Nothing to draw: white with both diagonals in black.
TEST_F(VecPatTest, APreviewWithoutDrawingIsCrossed)
{
    const std::vector<COLORREF> pixels = preview(m_record, 20, 20);
    EXPECT_EQ(pixels[0], RGB(0, 0, 0));
    EXPECT_EQ(pixels[19], RGB(0, 0, 0));
    EXPECT_EQ(pixels[5 * 20 + 10], RGB(255, 255, 255));
}

// A copy owns its own pattern object and a reference of the drawing: freeing the original
// leaves the copy's drawing in temporary storage.
TEST_F(VecPatTest, ACopyKeepsTheDrawingWhenTheOriginalGoes)
{
    const std::string file = pattern("redblue.wmf", testmeta::RedBlueWmf(true));
    ASSERT_EQ(VecPatImportFile(&m_record, file.c_str()), 1);
    FillPatternTile copy = {};
    VecPatCopyRecord(&copy, &m_record);
    EXPECT_NE(copy.patternObject, m_record.patternObject);
    const DWORD id = m_record.imageId;
    VecPatFreeRecord(&m_record);
    EXPECT_GT(TmpGetSize(static_cast<int>(id)), 0);
    EXPECT_EQ(VecPatObjectName(copy.patternObject), file);
    VecPatFreeRecord(&copy);
    EXPECT_EQ(TmpOpen(static_cast<int>(id), 0), nullptr) << "the last reference freed the drawing";
}

// The vector pattern dialogs of every attribute context share the filter connection: it stays
// while any context lives, also one the module was given and outlives, and goes with the last.
TEST_F(VecPatTest, TheFiltersStayConnectedUntilTheLastAttributeContextGoes)
{
    ASSERT_EQ(FillAttrContextCount(), 0);
    ASSERT_FALSE(FillImportRunning());
    ColorContext colour;
    FillAttrContext* pGiven = FillAttrContextCreate(&colour);
    ASSERT_NE(pGiven, nullptr);
    ASSERT_EQ(FillStartupWithContexts(&colour, pGiven), 1);
    FillAttrContext* pSecond = FillAttrContextCreate(&colour);
    ASSERT_NE(pSecond, nullptr);
    ASSERT_NE(VecPatConnectFilters(pGiven->appName), 0);
    EXPECT_TRUE(FillImportRunning());
    FillShutdown();
    EXPECT_TRUE(FillImportRunning()) << "the module's stop leaves the contexts it was given connected";
    FillAttrContextFree(pSecond);
    EXPECT_TRUE(FillImportRunning()) << "one context still lives";
    FillAttrContextFree(pGiven);
    EXPECT_FALSE(FillImportRunning()) << "the last context disconnects";
}

// A picture file becomes a new pattern of the pattern file (its sides rounded up to multiples
// of 32) and the record's pattern. A cut file, a whole picture of more pixels than are read
// (a small file in one bit a pixel) and a missing file each give a message and leave the
// record's pattern alone.
TEST_F(VecPatTest, APictureBecomesATwoColourPatternAndABadFileIsReported)
{
    FillTwoColorPattern record = {};
    const int before = PatFileGetCount();
    ASSERT_EQ(PatImportImage(nullptr, &record, pattern("picture.bmp", bitmapFile(40, 20)).c_str()), before);
    ASSERT_NE(record.pattern, MemHandle{0});
    const auto* head = static_cast<const BYTE*>(MemLock(record.pattern, 0));
    EXPECT_EQ(head[4] | head[5] << 8, 64);
    EXPECT_EQ(head[8] | head[9] << 8, 32);
    EXPECT_EQ(PatFileGetCount(), before + 1);

    std::vector<unsigned char> cut = bitmapFile(40, 20);
    cut.resize(70);
    const std::vector<unsigned char> huge = bitmapFile(4100, 4100, true);
    const MemHandle kept = record.pattern;
    for (const std::string& file : {pattern("cut.bmp", cut), pattern("huge.bmp", huge), pattern("x.bmp", {}) + "y"}) {
        SCOPED_TRACE(file);
        const size_t shown = platform::WinTestMessageBoxes().size();
        EXPECT_EQ(PatImportImage(nullptr, &record, file.c_str()), -1);
        EXPECT_EQ(record.pattern, kept);
        EXPECT_EQ(platform::WinTestMessageBoxes().size(), shown + 1) << "the user is told";
    }
    EXPECT_EQ(PatFileGetCount(), before + 1);
}

// The vector pattern dialog shows no colours; its preview button's picker imports a file of the
// folder, Delete removes that file from the folder after asking and the record then shows the
// folder's first file; OK hands back the tile settings, which Cancel would drop.
TEST_F(VecPatTest, TheDialogPicksAndDeletesFilesOfTheFolderAndKeepsTheTilesOnOk)
{
    const std::string first = pattern("a.wmf", testmeta::RedBlueWmf(true));
    const std::string second = pattern("b.emf", testmeta::RedBlueEmf());
    platform::WinTestAnswerDialog(IDD_POPUPGRID, 1);
    bool coloursShown = true, deleteEnabled = false;
    std::string picked, shown;
    m_owner.m_steps.push_back([&](HWND dialog) {
        coloursShown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_PAT_COLOR1)) != FALSE;
        command(dialog, IDC_PAT_PREVIEW);
        picked = VecPatObjectName(m_record.patternObject);
        deleteEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_PAT_DELETE)) != FALSE;
        command(dialog, IDC_PAT_DELETE);
        shown = VecPatObjectName(m_record.patternObject);
        command(dialog, IDC_PAT_SMALL);
        // The pattern dialog's template without the colours, PostScript and Create (its preview
        // centred and the import buttons beside it, where the dialog puts them).
        char title[64] = "";
        ::GetWindowText(dialog, title, sizeof title);
        EXPECT_STREQ(title, "Vector Pattern");
        ExpectDrawnAsTemplate(dialog, "small", {{IDC_PAT_SMALL, {13, 90, 34, 10}},
                                                {IDC_PAT_WIDTH, {46, 106, 70, 14}},
                                                {IDC_PAT_HEIGHT, {46, 124, 70, 14}},
                                                {IDC_PAT_OFFSET_X, {174, 90, 50, 14}},
                                                {IDC_PAT_SHIFT, {174, 156, 50, 14}},
                                                {IDC_PAT_DELETE, {7, 181, 44, 14}},
                                                {IDOK, {56, 181, 48, 14}},
                                                {IDCANCEL, {109, 181, 48, 14}},
                                                {IDC_PAT_HELP, {162, 181, 44, 14}}});
        command(dialog, IDOK);
    });
    ASSERT_EQ(VectorPatternDialog(m_owner.m_hWnd, nullptr, &m_record, TRUE), 1);
    EXPECT_FALSE(coloursShown);
    EXPECT_EQ(picked, second);
    EXPECT_TRUE(deleteEnabled);
    EXPECT_FALSE(std::filesystem::exists(host("app/custom/patterns/b.emf")));
    EXPECT_EQ(shown, first);
    EXPECT_EQ(m_record.tile.tileWidth, kPatternPresets[0]);
    EXPECT_EQ(m_record.tile.tileHeight, kPatternPresets[0]);
}

// Without the show-tile-settings flag the tile settings wait behind Tile >>; the import buttons
// show in either form. The owner hears of the dialog's help.
TEST_F(VecPatTest, TheDialogCollapsesWithoutTheFlagAndTellsTheOwnerItsHelp)
{
    expectTileSettingsBehindTile(
        [this](BOOL flag) { return VectorPatternDialog(m_owner.m_hWnd, nullptr, &m_record, flag); },
        IDC_PAT_IMPORT_FOLDER, 8532);
}

// A fill handle's editor of the current type opens the dialog of that type: the vector pattern
// dialog for a vector pattern, the pattern dialog for both two-colour types; the PostScript
// texture has none. Cancel changes nothing.
TEST_F(VecPatTest, TheHandlesCurrentEditorIsTheDialogOfItsType)
{
    // The dialog that opened, by the control only its form shows.
    enum class Opened { None, Vector, TwoColour };
    struct Case {
        WORD type;
        Opened opened;
    } cases[] = {
        {FillTypeVectorPattern, Opened::Vector},
        {FillTypeTwoColorPattern, Opened::TwoColour},
        {FillTypeTwoColorPatternAlt, Opened::TwoColour},
        {FillTypePostScript, Opened::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        union {
            FillRecord header;
            FillTwoColorPattern twoColor;
            FillPatternTile vector;
            BYTE bytes[sizeof(FillTexture)];
        } record = {};
        if (c.type == FillTypeVectorPattern)
            VecPatDefaultRecord(&record.vector);
        else
            PatternDefaultRecord(&record.twoColor);
        record.header.type = c.type;
        std::unique_ptr<WFillHandle> fill(WFillHandle::WFillHandleFromRecord(&record.header, FALSE));
        ASSERT_EQ(fill->GetType(), c.type);
        const WRefCountFill* before = fill->GetAttribute();
        Opened opened = Opened::None;
        m_owner.m_steps.push_back([&](HWND dialog) {
            const bool folder = ::IsWindowVisible(::GetDlgItem(dialog, IDC_PAT_IMPORT_FOLDER)) != FALSE;
            const bool colour = ::IsWindowVisible(::GetDlgItem(dialog, IDC_PAT_COLOR1)) != FALSE;
            if (folder != colour)
                opened = folder ? Opened::Vector : Opened::TwoColour;
            command(dialog, IDCANCEL);
        });
        EXPECT_EQ(fill->EditCurrent(m_owner.m_hWnd), 0);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(fill->GetAttribute(), before);
        m_owner.m_steps.clear();
    }
}

} // namespace
