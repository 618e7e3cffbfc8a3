// File Import in the running program: a picture chosen in the file dialog becomes one bitmap
// frame on the current slide in one undo step; a damaged file is reported and changes nothing.
#include "tests/app/apptestsupport.h"
#include "tests/support/program.h"

#include "app/appids.h"
#include "colour/colour.h"
#include "document/actorgroupframe.h"
#include "document/anim/animactor.h"
#include "document/anim/orientation.h"
#include "document/anim/transition.h"
#include "document/drawobjectframe.h"
#include "document/groupframe.h"
#include "document/media/soundframe.h"
#include "document/pageformat.h"
#include "document/pageframe.h"
#include "document/preferences.h"
#include "document/placeholdertext.h"
#include "document/oleobject.h"
#include "document/showcntritem.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "document/transactionmanager.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "filters/filterconnection.h"
#include "filters/fltmanager.h"
#include "filters/fltmanager_internal.h"
#include "filters/importsink.h"
#include "fonts/fontmanager.h"
#include "foundation/tmp.h"
#include "foundation/wtime.h"
#include "imaging/imgtypes.h"
#include "objects/bitmapobject.h"
#include "objects/drawobject.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "objects/minitextobject.h"
#include "objects/rendercontext.h"
#include "objects/sound/soundobject.h"
#include "objects/sound/wavefile.h"
#include "platform/framework/app.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/oleexchange.h"
#include "platform/gdi/gdi.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/window/commdlg.h"
#include "platform/window/testhooks.h"
#include "players/rtfplyr/rtfparse.h"
#include "tests/filters/testmetafiles.h"
#include "tests/support/objectserver/serverclient.h"
#include "tests/support/tempdir.h"
#include "text/textattrset.h"
#include "text/textpara.h"
#include "text/textstory.h"
#include "udx/udximage.h"
#include "udx/udxstage.h"
#include "views/showview.h"
#include "views/viewids.h"

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr UINT kFileNew = 33040;

void appendBytes(png_structp png, png_bytep data, size_t count)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// An RGB PNG at 96 dots an inch; rows top first, pixels as 0xRRGGBB.
Bytes writePng(int width, int height, const std::vector<unsigned>& pixels)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        Bytes row(static_cast<size_t>(width) * 3);
        for (int x = 0; x < width; ++x) {
            const unsigned p = pixels[static_cast<size_t>(y * width + x)];
            unsigned char* rgb = &row[static_cast<size_t>(x) * 3];
            rgb[0] = static_cast<unsigned char>(p >> 16);
            rgb[1] = static_cast<unsigned char>(p >> 8);
            rgb[2] = static_cast<unsigned char>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

const std::vector<unsigned> kPicture = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,  // top row
                                        0x000000, 0xFFFF00, 0x00FFFF, 0xFF00FF}; // bottom row

// The pixels of a bitmap object, top row first, as 0xRRGGBB.
std::vector<unsigned> pixelsOf(WBitmapObject& bitmap)
{
    std::vector<unsigned> pixels;
    CBitmap* pBitmap = bitmap.GetBitmap();
    if (!pBitmap) return pixels;
    SIZE size = bitmap.GetSize();
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, pBitmap->GetSafeHandle());
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            COLORREF c = GetPixel(hdc, x, y);
            pixels.push_back((unsigned(GetRValue(c)) << 16) | (unsigned(GetGValue(c)) << 8) | GetBValue(c));
        }
    }
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    return pixels;
}

class ImportCommandTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        ASSERT_TRUE(Start());
        // The application's filter connection finds the program directory's configuration and
        // modules; the test executable lives elsewhere.
        FltMgrSetFolders((platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/config") + "\\").c_str(),
                         (platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/modules") + "\\").c_str());
        Command(kFileNew);
        m_pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(m_pView, nullptr);
        m_pDoc = m_pView->GetDocument();
        m_pSlide = m_pDoc->GetCurrentSlide();
        ASSERT_NE(m_pSlide, nullptr);
    }
    void TearDown() override
    {
        ShowAppTest::TearDown();
        FltMgrSetFolders("", "");
    }

    std::string write(const char* name, const Bytes& bytes)
    {
        std::string host = HostPath(name);
        std::ofstream(host, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        return platform::PathFromHost(host);
    }
    void importFile(const std::string& path)
    {
        TypeNameInNextFileDialog(path.c_str());
        Command(ID_FILE_IMPORT);
    }
    // The screen pixel at a page point of the view.
    COLORREF pagePixel(POINT at) const
    {
        m_pView->LPtoDP(&at);
        const RECT client = ClientOnScreen(m_pView->m_hWnd);
        return ScreenPixel(client.left + at.x, client.top + at.y);
    }

    // The file imported through the command: the frame it added to the slide, whose content is
    // a bitmap; null (with a failure) otherwise.
    CDrawObjectFrame* importBitmap(const char* name, const Bytes& file, WBitmapObject** ppBitmap)
    {
        const int nBefore = m_pSlide->GetChildCount();
        importFile(write(name, file));
        EXPECT_FALSE(SawMessageBox(""));
        EXPECT_EQ(m_pSlide->GetChildCount(), nBefore + 1);
        auto* pFrame = m_pSlide->GetChildCount() == nBefore + 1 ? dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetLastChild())
                                                                 : nullptr;
        *ppBitmap = pFrame ? dynamic_cast<WBitmapObject*>(pFrame->GetContent()) : nullptr;
        EXPECT_NE(*ppBitmap, nullptr);
        return *ppBitmap ? pFrame : nullptr;
    }

    CShowView* m_pView = nullptr;
    CShowDoc* m_pDoc = nullptr;
    CPageFrame* m_pSlide = nullptr;
};

TEST_F(ImportCommandTest, APictureBecomesOneBitmapFrameOnTheSlideUndoneInOneStep)
{
    const int nBefore = m_pSlide->GetChildCount();
    WBitmapObject* pBitmap = nullptr;
    CDrawObjectFrame* pFrame = importBitmap("picture.png", writePng(4, 2, kPicture), &pBitmap);
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pBitmap->GetPixelWidth(), 4);
    EXPECT_EQ(pBitmap->GetPixelHeight(), 2);
    EXPECT_EQ(pixelsOf(*pBitmap), kPicture);
    // Four pixels at 96 dots an inch are 4/96 inch wide, centred on the slide's middle.
    WorldRect rect{};
    pFrame->GetRectAtTime(&rect, nullptr);
    EXPECT_EQ(rect.left, -5291);
    EXPECT_EQ(rect.top, 2645);
    EXPECT_EQ(rect.right, 5291);
    EXPECT_EQ(rect.bottom, -2645);

    Command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pSlide->GetChildCount(), nBefore);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(m_pSlide->GetChildCount(), nBefore + 1);
}

// A name given by the caller (a dropped file) is imported without the dialog, and a failure
// shows nothing: the caller decides what to do with the file.
// What the drawing table's bitmap call got, noted while the drawing runs.
struct DrawnRaster {
    int kind = 0;
    LONG companion = 0;
    std::string companionFile; // the file behind the companion block during the drawing
    bool linked = false;
    std::string reference;
    bool colours = false;
    WORD fillType = 0;
    LONG outlineWidth = 0;
    BYTE fillComponent = 0xAA, outlineComponent = 0xAA; // first component of each colour
};

LONG noteRaster(void* receiver, const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect*,
                const AffineMatrix*, const WorldRect*, LONG companion, LONG)
{
    auto* drawn = static_cast<DrawnRaster*>(receiver);
    drawn->kind = kind;
    drawn->companion = companion;
    char buffer[260] = {};
    if (companion && TmpGetFileName(companion, buffer, sizeof buffer)) drawn->companionFile = buffer;
    drawn->linked = UdxHasLinkedImage(image) != 0;
    char reference[260] = {};
    if (UdxGetImageReference(image, reference, sizeof reference)) drawn->reference = reference;
    drawn->colours = pair && pair->fill && pair->outline;
    if (drawn->colours) {
        drawn->fillType = pair->fill->type;
        drawn->fillComponent = reinterpret_cast<const FillUniform*>(pair->fill)->color.comp[0];
        drawn->outlineWidth = pair->outline->width;
        drawn->outlineComponent = pair->outline->color.comp[0];
    }
    return 0;
}

// A raster result drawn with a mask file beside its raster file gets the raster file as its
// companion: linked under the source's name, handed to the drawing and released after it. A
// one-bit result comes with its black fill and white outline.
TEST_F(ImportCommandTest, RasterResultWithMaskFileDrawsItsCompanion)
{
    // The application has started the temporary storage; its filter connection starts the
    // manager, whose services the drawing uses.
    ASSERT_EQ(m_app->GetFilterConnection().Start(), 1);
    const std::string rasterFile = write("result.tmp", Bytes(16, 0));
    ASSERT_FALSE(rasterFile.empty());
    struct Case {
        const char* name;
        const char* maskFileName;
        LONG bitsPerPixel;
    } cases[] = {{"mask file", "result.msk", 24}, {"no mask file", nullptr, 24}, {"one bit", nullptr, 1}};
    for (const Case& c : cases) {
        DrawnRaster drawn;
        FilterDrawingTable table{};
        table.receiver = &drawn;
        table.DrawBitmap = &noteRaster;
        FilterRequest request{};
        request.size = FILTER_REQUEST_SIZE;
        request.services = FltMgrGetServiceTable();
        request.drawTarget = &drawn;
        request.drawTable = &table;
        request.width = request.height = 2;
        request.bitsPerPixel = c.bitsPerPixel;
        request.fileName = "C:\\pictures\\photo.bmp";
        std::vector<char> tempFileName(rasterFile.c_str(), rasterFile.c_str() + rasterFile.size() + 1);
        request.tempFileName = tempFileName.data();
        request.maskFileName = c.maskFileName;
        request.resultObject = UdxCreateImage(c.bitsPerPixel == 1 ? IMG_TYPE_BIT : IMG_TYPE_RGB, nullptr, 2, 2, 0, 0);
        ASSERT_EQ(FilterDrawRasterResult(&request), 1) << c.name;
        EXPECT_EQ(request.resultObject, nullptr) << c.name;
        const bool withMask = c.maskFileName != nullptr;
        EXPECT_EQ(drawn.companion != 0, withMask) << c.name;
        EXPECT_EQ(drawn.companionFile, withMask ? rasterFile : "") << c.name;
        EXPECT_EQ(drawn.linked, withMask) << c.name;
        EXPECT_EQ(drawn.reference, withMask ? request.fileName : "") << c.name;
        char buffer[260];
        if (withMask) {
            EXPECT_EQ(TmpGetFileName(drawn.companion, buffer, sizeof buffer), 0) << "released after the drawing";
        }
        EXPECT_EQ(drawn.kind, c.bitsPerPixel == 1 ? 2 : 5) << c.name;
        EXPECT_EQ(drawn.colours, c.bitsPerPixel == 1) << c.name;
        if (drawn.colours) {
            EXPECT_EQ(drawn.fillType, FillTypeUniform);
            EXPECT_EQ(drawn.fillComponent, 0); // black
            EXPECT_EQ(drawn.outlineWidth, 1);
            EXPECT_EQ(drawn.outlineComponent, 255); // white
        }
    }
}

// A 32-bit bit-field bitmap of another program's encoder comes in through File Import as one
// bitmap frame in its colours (its long header cut to the info header that detection takes).
TEST_F(ImportCommandTest, ABitFieldBitmapComesInInItsColours)
{
    auto read = [](const char* name) {
        std::ifstream in(std::string(VISTELLE_TEST_DATA) + "/fixtures/filters/" + name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    Bytes file = read("bitfields32.bmp");
    const Bytes rgb = read("bitfields32.rgb");
    ASSERT_GT(file.size(), 18u);
    ASSERT_EQ(rgb.size(), 9u * 6 * 3);
    file[14] = 40;
    WBitmapObject* pBitmap = nullptr;
    ASSERT_NE(importBitmap("fields.bmp", file, &pBitmap), nullptr);
    ASSERT_EQ(pBitmap->GetPixelWidth(), 9);
    ASSERT_EQ(pBitmap->GetPixelHeight(), 6);
    std::vector<unsigned> expected;
    for (size_t i = 0; i < rgb.size(); i += 3) expected.push_back(unsigned(rgb[i]) << 16 | unsigned(rgb[i + 1]) << 8 | rgb[i + 2]);
    EXPECT_EQ(pixelsOf(*pBitmap), expected);
}

// With a background page active, an import onto the current slide makes a new background page
// for the slide that starts as a copy of the active one (its frames and fill); onto a new slide
// the new background page starts empty. Undo brings the old background back.
TEST_F(ImportCommandTest, ABackgroundPageActiveGetsANewBackgroundForTheSlide)
{
    Command(ID_VIEW_BACKGROUND);
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    CPageFrame* pOld = pView->GetActivePage();
    ASSERT_NE(pOld, nullptr);
    ASSERT_EQ(m_pSlide->GetBackground(), pOld);
    // A picture on the active background itself first, so that there is a frame to copy.
    WritePrivateProfileString("Import Dialog", "Placement", "2", AfxGetApp()->m_pszProfileName);
    importFile(write("first.png", writePng(4, 2, kPicture)));
    const int nOld = pOld->GetChildCount();
    ASSERT_GE(nOld, 1);
    const struct {
        const char* placement;
        int copied;
    } cases[] = {{"1", nOld}, {"0", 0}};
    for (const auto& c : cases) {
        WritePrivateProfileString("Import Dialog", "Placement", c.placement, AfxGetApp()->m_pszProfileName);
        importFile(write("picture.png", writePng(4, 2, kPicture)));
        EXPECT_FALSE(SawMessageBox("")) << c.placement;
        CPageFrame* pNew = m_pSlide->GetBackground();
        ASSERT_NE(pNew, pOld) << c.placement;
        ASSERT_NE(pNew, nullptr) << c.placement;
        EXPECT_TRUE(pNew->IsKind(KindBackgroundPageFrame)) << c.placement;
        EXPECT_EQ(pNew->GetChildCount(), c.copied + 1) << c.placement;
        EXPECT_NE(dynamic_cast<CDrawObjectFrame*>(pNew->GetLastChild()), nullptr) << c.placement;
        if (c.copied && pOld->GetFillFrame()) {
            EXPECT_NE(pNew->GetFillFrame(), nullptr);
            EXPECT_NE(pNew->GetFillFrame(), pOld->GetFillFrame());
        }
        EXPECT_EQ(pOld->GetChildCount(), nOld) << c.placement;
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(m_pSlide->GetBackground(), pOld) << c.placement;
    }
}

// Files chosen together in the dialog are imported one after the other, each as an undo step
// of its own; one that no filter reads is reported and the others still come in.
TEST_F(ImportCommandTest, SeveralChosenFilesAreImportedInTurn)
{
    const std::string first = write("first.png", writePng(4, 2, kPicture));
    write("second.png", writePng(4, 2, kPicture));
    write("notes.xyz", Bytes{0x80, 0x81, 0x82, 0x83, 0x84});
    const std::string folder = first.substr(0, first.rfind('\\'));
    struct Case {
        const char* name;
        const char* typed;
        int added;
        bool reported;
    };
    const Case cases[] = {
        {"two pictures", "\"first.png\" \"second.png\"", 2, false},
        {"a file no filter reads between two pictures", "\"first.png\" \"notes.xyz\" \"second.png\"", 2, true},
    };
    for (const Case& c : cases) {
        const int nBefore = m_pSlide->GetChildCount();
        const size_t nBoxes = platform::WinTestMessageBoxes().size();
        const std::string typed = c.typed;
        // The names are typed in the folder that holds them, as a user picks them there.
        RunInNextDialog([folder, typed](HWND hDlg) {
            ::SetDlgItemText(hDlg, IDC_FILE_NAME, folder.c_str());
            ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
            ::SetDlgItemText(hDlg, IDC_FILE_NAME, typed.c_str());
            ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
        });
        Command(ID_FILE_IMPORT);
        EXPECT_EQ(platform::WinTestMessageBoxes().size(), nBoxes + (c.reported ? 1 : 0)) << c.name;
        ASSERT_EQ(m_pSlide->GetChildCount(), nBefore + c.added) << c.name;
        for (int i = 0; i < c.added; ++i) {
            auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetChildAt(nBefore + i));
            ASSERT_NE(pFrame, nullptr) << c.name;
            EXPECT_NE(dynamic_cast<WBitmapObject*>(pFrame->GetContent()), nullptr) << c.name;
        }
        for (int i = 0; i < c.added; ++i) Command(ID_EDIT_UNDO);
        EXPECT_EQ(m_pSlide->GetChildCount(), nBefore) << c.name;
    }
}

// The connection starts the manager with the application's colour context: every request of an
// import receives the record of its palette.
TEST_F(ImportCommandTest, TheConnectionHandsTheApplicationsColourContextToTheManager)
{
    ColorContext* pColours = CRenderContext::GetApplicationColorContext();
    ASSERT_NE(pColours, nullptr);
    // A stand-in for the palette a palette screen realises; the manager only passes it on.
    const HPALETTE hScreen = pColours->palette;
    const auto hStandIn = reinterpret_cast<HPALETTE>(0x3003);
    pColours->palette = hStandIn;
    ASSERT_EQ(m_app->GetFilterConnection().Start(), 1);
    pColours->palette = hScreen;
    const std::string path = write("picture.png", writePng(4, 2, kPicture));
    FilterRequest request{};
    request.size = FILTER_REQUEST_SIZE;
    request.flags = FLT_IMPORT_COMMAND_FLAGS;
    request.fileName = path.c_str();
    EXPECT_NE(FltMgrOpenSource(&request), 0);
    EXPECT_EQ(request.paletteRecord, hStandIn);
    (void)FltMgrCloseSource(&request);
}

TEST_F(ImportCommandTest, AGivenNameImportsWithoutDialogAndFailsSilently)
{
    CFilterConnection& connection = m_app->GetFilterConnection();
    const int nBefore = m_pSlide->GetChildCount();
    EXPECT_NE(connection.Import(m_pView, write("dropped.png", writePng(4, 2, kPicture)).c_str()), 0);
    EXPECT_EQ(m_pSlide->GetChildCount(), nBefore + 1);
    EXPECT_EQ(connection.Import(m_pView, write("notes.xyz", Bytes{0x80, 0x81, 0x82, 0x83, 0x84}).c_str()), 0);
    EXPECT_EQ(m_pSlide->GetChildCount(), nBefore + 1);
    EXPECT_FALSE(SawMessageBox(""));
}

// A Windows metafile (placeable or plain) and an enhanced metafile, each a red square left of a
// blue one, come in as one group of two shapes at the picture's size, centred on the slide, and
// show there; each is one undo step.
TEST_F(ImportCommandTest, MetafilesBecomeOneGroupAtTheirSizeOnTheSlide)
{
    struct Case {
        const char* name;
        const char* file;
        Bytes bytes;
        WorldRect rect;
    };
    const Case cases[] = {
        {"placeable Windows metafile, 2 by 1 inches", "picture.wmf", testmeta::RedBlueWmf(true),
         {-254000, 127000, 254000, -127000}},
        {"plain Windows metafile, 6 inches wide", "plain.wmf", testmeta::RedBlueWmf(false),
         {-762000, 381000, 762000, -381000}},
        {"enhanced metafile, 2 by 1 inches", "picture.emf", testmeta::RedBlueEmf(), {-254000, 127000, 254000, -127000}},
    };
    for (const Case& c : cases) {
        const int nBefore = m_pSlide->GetChildCount();
        importFile(write(c.file, c.bytes));
        EXPECT_FALSE(SawMessageBox("")) << c.name;
        ASSERT_EQ(m_pSlide->GetChildCount(), nBefore + 1) << c.name;
        CFrame* pFrame = m_pSlide->GetLastChild();
        auto* pGroup = dynamic_cast<CGroupFrame*>(pFrame);
        ASSERT_NE(pGroup, nullptr) << c.name;
        EXPECT_EQ(pGroup->GetChildCount(), 2) << c.name;
        WorldRect rect{};
        pFrame->GetRectAtTime(&rect, nullptr);
        // The shapes' outer edges may differ from the picture's by one unit of the file.
        const LONG unit = (c.rect.right - c.rect.left) / 150;
        EXPECT_NEAR(rect.left, c.rect.left, unit) << c.name;
        EXPECT_NEAR(rect.top, c.rect.top, unit) << c.name;
        EXPECT_NEAR(rect.right, c.rect.right, unit) << c.name;
        EXPECT_NEAR(rect.bottom, c.rect.bottom, unit) << c.name;
        const LONG quarter = (c.rect.right - c.rect.left) / 4;
        EXPECT_EQ(pagePixel(POINT{-quarter, 0}), RGB(255, 0, 0)) << c.name;
        EXPECT_EQ(pagePixel(POINT{quarter, 0}), RGB(0, 0, 255)) << c.name;
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(m_pSlide->GetChildCount(), nBefore) << c.name;
        EXPECT_NE(pagePixel(POINT{-quarter, 0}), RGB(255, 0, 0)) << c.name;
    }
}

// Text in a metafile does not stop its import: the shapes come in beside it.
TEST_F(ImportCommandTest, TextInAMetafileLeavesItsShapesToComeIn)
{
    const int nBefore = m_pSlide->GetChildCount();
    importFile(write("text.wmf", testmeta::RedSquareAndTextWmf()));
    EXPECT_FALSE(SawMessageBox(""));
    ASSERT_EQ(m_pSlide->GetChildCount(), nBefore + 1);
    EXPECT_EQ(pagePixel(POINT{-381000, 0}), RGB(255, 0, 0));
}

// A cut metafile is reported and leaves the slide and the undo steps as they were.
TEST_F(ImportCommandTest, ACutMetafileIsReportedAndChangesNothing)
{
    const int nBefore = m_pSlide->GetChildCount();
    const int nSteps = m_pDoc->GetTransactionManager()->GetUndoStack().GetCount();
    Bytes cut = testmeta::RedBlueEmf();
    cut.resize(cut.size() - 20);
    importFile(write("cut.emf", cut));
    EXPECT_TRUE(SawMessageBox(""));
    EXPECT_EQ(m_pSlide->GetChildCount(), nBefore);
    EXPECT_EQ(m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(), nSteps);
}

// A plain wave file of samples at 11025 Hz holding the bytes of sample data.
Bytes waveOf(size_t bytes, uint16_t formatTag = 1, uint16_t channels = 1, uint16_t bits = 8)
{
    Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0};
    auto put = [&b](uint32_t v, int count) {
        for (int i = 0; i < count; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    const uint32_t rate = 11025, align = channels * bits / 8u;
    put(formatTag, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * align, 4);
    put(align, 2);
    put(bits, 2);
    for (char c : {'d', 'a', 't', 'a'}) b.push_back(static_cast<unsigned char>(c));
    put(static_cast<uint32_t>(bytes), 4);
    for (size_t i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(128 + (i % 32) * 2));
    const size_t riff = b.size() - 8;
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<unsigned char>(riff >> (8 * i));
    return b;
}

// A text file comes in as one body text over the slide, a paragraph for each line, and shows
// there; one undo step takes it away.
TEST_F(ImportCommandTest, ATextFileBecomesOneBodyTextOfItsLines)
{
    const int nBefore = m_pSlide->GetChildCount();
    const std::string text = "Agenda\r\nFirst point\r\nSecond point\r\n";
    importFile(write("agenda.txt", Bytes(text.begin(), text.end())));
    EXPECT_FALSE(SawMessageBox(""));
    ASSERT_EQ(m_pSlide->GetChildCount(), nBefore + 1);
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetLastChild());
    ASSERT_NE(pFrame, nullptr);
    auto* pText = dynamic_cast<CBodyTextObject*>(pFrame->GetContent());
    ASSERT_NE(pText, nullptr);
    EXPECT_STREQ(static_cast<LPCSTR>(pText->GetText()), "Agenda\rFirst point\rSecond point");
    CPageFormat* pFormat = m_pSlide->GetPageFormat();
    ASSERT_NE(pFormat, nullptr);
    WorldRect rect{};
    pFrame->GetRectAtTime(&rect, nullptr);
    EXPECT_EQ(rect.left, -pFormat->GetPageWidth() / 2);
    EXPECT_EQ(rect.top, pFormat->GetPageHeight() / 2);
    EXPECT_EQ(rect.right, pFormat->GetPageWidth() / 2);
    EXPECT_EQ(rect.bottom, -pFormat->GetPageHeight() / 2);
    // The first line shows at the page's top left corner.
    POINT corners[2] = {{rect.left, rect.top}, {rect.left + 254000, rect.top - 76200}};
    m_pView->LPtoDP(&corners[0]);
    m_pView->LPtoDP(&corners[1]);
    const RECT client = ClientOnScreen(m_pView->m_hWnd);
    EXPECT_TRUE(HasPixelOf(RECT{client.left + corners[0].x, client.top + corners[0].y, client.left + corners[1].x,
                                client.top + corners[1].y},
                           RGB(0, 0, 0)));
    Shoot("text");
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pSlide->GetChildCount(), nBefore);
}

// A wave file comes in as a sound of the slide named after the file, from the slide's start for
// the sound's length (no longer than the slide), its samples kept in whole sample frames.
TEST_F(ImportCommandTest, AWaveFileBecomesASoundOfTheSlide)
{
    const struct {
        const char* name;
        Bytes file;
        DWORD bytes;
        LONG milliseconds;
    } cases[] = {
        {"8-bit mono, two seconds", waveOf(22050), 22050, 2000},
        // A cut file keeps the samples it holds, to the last whole frame of two 16-bit samples.
        {"16-bit stereo, cut", [] {
             Bytes b = waveOf(44100, 1, 2, 16);
             b.resize(b.size() - 3);
             return b;
         }(),
         44096, 999},
    };
    for (const auto& c : cases) {
        const int nBefore = m_pSlide->GetChildCount();
        importFile(write("tone.wav", c.file));
        EXPECT_FALSE(SawMessageBox("")) << c.name;
        ASSERT_EQ(m_pSlide->GetChildCount(), nBefore + 1) << c.name;
        auto* pFrame = dynamic_cast<WSoundObjectFrame*>(m_pSlide->GetLastChild());
        ASSERT_NE(pFrame, nullptr) << c.name;
        CString name;
        pFrame->GetName(name);
        EXPECT_STREQ(static_cast<LPCSTR>(name), "tone.wav") << c.name;
        auto* pSound = dynamic_cast<WWaveObject*>(pFrame->GetSound());
        ASSERT_NE(pSound, nullptr) << c.name;
        EXPECT_EQ(pSound->GetDataBytes(), c.bytes) << c.name;
        ASSERT_NE(pFrame->GetStartTime(), nullptr) << c.name;
        ASSERT_NE(pFrame->GetEndTime(), nullptr) << c.name;
        EXPECT_EQ(pFrame->GetStartTime()->GetTotalFrames(), 0) << c.name;
        LONG nEnd = std::max<LONG>(c.milliseconds * WTime::GetFrameRate() / 1000, 1);
        if (const WTime* pSlideEnd = m_pSlide->GetEndTime()) nEnd = std::min(nEnd, pSlideEnd->GetTotalFrames());
        EXPECT_EQ(pFrame->GetEndTime()->GetTotalFrames(), nEnd) << c.name;
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(m_pSlide->GetChildCount(), nBefore) << c.name;
    }
}

// Imported onto the current page, a sound is the presentation's: it goes into the sounds of the
// presentation, for its length but not beyond the end of the slides, in one undo step.
TEST_F(ImportCommandTest, AWaveFileOnTheCurrentPageBecomesASoundOfThePresentation)
{
    WritePrivateProfileString("Import Dialog", "Placement", "2", AfxGetApp()->m_pszProfileName);
    CGroupFrame* pSounds = m_pDoc->GetSoundGroup();
    ASSERT_NE(pSounds, nullptr);
    const int nSounds = pSounds->GetChildCount();
    const int nBefore = m_pSlide->GetChildCount();
    importFile(write("theme.wav", waveOf(11025 * 30))); // thirty seconds
    EXPECT_FALSE(SawMessageBox(""));
    EXPECT_EQ(m_pSlide->GetChildCount(), nBefore);
    ASSERT_EQ(pSounds->GetChildCount(), nSounds + 1);
    auto* pFrame = dynamic_cast<WSoundObjectFrame*>(pSounds->GetLastChild());
    ASSERT_NE(pFrame, nullptr);
    LONG nSlidesEnd = 0;
    bool bTimed = false;
    for (int i = 0; i < m_pDoc->GetSlideCount(); ++i)
        if (const WTime* pEnd = m_pDoc->GetSlide(i)->GetEndTime()) {
            nSlidesEnd += pEnd->GetTotalFrames();
            bTimed = true;
        }
    LONG nEnd = 30 * WTime::GetFrameRate();
    if (bTimed) nEnd = std::min(nEnd, nSlidesEnd);
    ASSERT_NE(pFrame->GetEndTime(), nullptr);
    EXPECT_EQ(pFrame->GetEndTime()->GetTotalFrames(), nEnd);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(pSounds->GetChildCount(), nSounds);
}

unsigned le16(const unsigned char* p) { return p[0] | p[1] << 8; }
unsigned le32(const unsigned char* p) { return le16(p) | le16(p + 2) << 16; }

// The bytes of a sound's temporary-storage block: its wave file.
Bytes blockBytes(int block)
{
    const LONG size = TmpGetSize(block);
    HMMIO mmio = size > 0 ? TmpOpen(block, 0) : nullptr;
    if (!mmio) return {};
    Bytes bytes(static_cast<size_t>(size));
    const LONG read = TmpRead(mmio, reinterpret_cast<HPSTR>(bytes.data()), size);
    TmpClose(mmio);
    return read == size ? bytes : Bytes{};
}

// sox reads the file into samples of the bits the sound has; more than two channels are mixed
// down as the import does: left and right speakers to their side, the centre half to each, the
// low-frequency channel to neither, each side scaled by its shares' sum.
std::string soxSamples(const std::string& hostPath, unsigned bits, unsigned fileChannels)
{
    std::vector<std::string> argv = {"/usr/bin/sox", "-D", hostPath, "-t", "raw", "-e", bits == 8 ? "unsigned" : "signed",
                                     "-b", std::to_string(bits), "-L", "-"};
    if (fileChannels == 6)
        argv.insert(argv.end(), {"remix", "1v0.4,3v0.2,5v0.4", "2v0.4,3v0.2,6v0.4"});
    else if (fileChannels == 3)
        argv.insert(argv.end(), {"remix", "1v0.6667,3v0.3333", "2v0.6667,3v0.3333"});
    else if (fileChannels == 4)
        argv.insert(argv.end(), {"remix", "1v0.5,3v0.5", "2v0.5,4v0.5"});
    std::string output;
    return testing_support::RunProgram(argv, &output) == 0 ? output : std::string();
}

// Sounds of every encoding sox writes into wave files (variedfiles.py writes the set: A-law,
// mu-law, IMA and Microsoft ADPCM, GSM, 8-, 16-, 24- and 32-bit integers, 32- and 64-bit floating
// point, the extensible format of more than two channels, many rates) become sounds of the slide
// whose samples are what sox reads: plain PCM as it is, the rest as 16-bit PCM, more than two
// channels mixed down to two.
TEST_F(ImportCommandTest, WaveFilesOfEveryEncodingBecomeSoundsAsSoxReadsThem)
{
    std::string output;
    if (testing_support::RunProgram({"/usr/bin/env", "sox", "--version"}, &output) != 0) GTEST_SKIP() << "sox is not installed";
    const std::string folder = HostPath("wav");
    ASSERT_EQ(testing_support::RunProgram({"/usr/bin/python3", std::string(VISTELLE_TEST_DATA) + "/filters/variedfiles.py",
                                           "wav", folder},
                                          &output, true),
              0)
        << output;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 30u);
    size_t matched = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = folder + "/" + name;
        const int nBefore = m_pSlide->GetChildCount();
        importFile(platform::PathFromHost(path));
        if (SawMessageBox("") || m_pSlide->GetChildCount() != nBefore + 1) {
            ADD_FAILURE() << "refused";
            continue;
        }
        auto* pFrame = dynamic_cast<WSoundObjectFrame*>(m_pSlide->GetLastChild());
        auto* pSound = pFrame ? dynamic_cast<WWaveObject*>(pFrame->GetSound()) : nullptr;
        WWaveFileObject* pFile = pSound ? pSound->GetFile() : nullptr;
        const Bytes file = pFile ? blockBytes(pFile->GetBlock()) : Bytes{};
        const unsigned bits = pFile ? unsigned(pFile->GetFormat().bits) : 0;
        const unsigned channels = pFile ? unsigned(pFile->GetFormat().channels) : 0;
        const unsigned rate = pFile ? unsigned(pFile->GetFormat().rate) : 0;
        Command(ID_EDIT_UNDO);
        ASSERT_GE(file.size(), 44u);
        // The samples: the data chunk of the block's wave file.
        size_t at = 12, samples = 0, bytes = 0;
        while (at + 8 <= file.size() && !samples) {
            const size_t size = le32(&file[at + 4]);
            if (std::equal(file.begin() + long(at), file.begin() + long(at) + 4, "data")) {
                samples = at + 8;
                bytes = std::min(size, file.size() - samples);
            }
            at += 8 + size + (size & 1);
        }
        ASSERT_TRUE(bits == 8 || bits == 16);
        ASSERT_TRUE(channels == 1 || channels == 2);
        ASSERT_EQ(testing_support::RunProgram({"/usr/bin/soxi", "-c", path}, &output), 0);
        const std::string reference = soxSamples(path, bits, unsigned(std::stoul(output)));
        ASSERT_EQ(testing_support::RunProgram({"/usr/bin/soxi", "-r", path}, &output), 0);
        const unsigned fileRate = unsigned(std::stoul(output));
        // Block-coded sounds (GSM) may end in the padding of their last block, which libsndfile
        // keeps and sox cuts.
        const double frameBytes = bits / 8 * channels, padding = 512;
        if (rate != fileRate) {
            // The sound engine plays 11025, 22050 and 44100 Hz: a sound of another rate is
            // converted as it is made, to as many frames as its time takes at the new rate.
            const double expected = double(reference.size()) / frameBytes * rate / fileRate;
            const double frames = double(bytes) / frameBytes;
            if (frames < expected - 2 || frames > expected + padding * rate / fileRate)
                ADD_FAILURE() << bytes << " bytes of samples at " << rate << " Hz, sox's " << reference.size() << " at "
                              << fileRate << " Hz";
            else
                ++matched;
            continue;
        }
        if (bytes < reference.size() || double(bytes - reference.size()) / frameBytes > padding) {
            ADD_FAILURE() << bytes << " bytes of samples, sox's " << reference.size();
            continue;
        }
        // Decoders narrow 24 bits and floating point to 16 bits by cutting or rounding, and sox
        // scales floating point by 32768, libsndfile by 32767.
        bool same = true;
        const auto* theirs = reinterpret_cast<const unsigned char*>(reference.data());
        for (size_t i = 0; same && i < reference.size(); i += bits / 8) {
            const int a = bits == 8 ? file[samples + i] : int16_t(le16(&file[samples + i]));
            const int b = bits == 8 ? theirs[i] : int16_t(le16(theirs + i));
            if (std::abs(a - b) > 2) {
                ADD_FAILURE() << "sample " << i / (bits / 8) << " is " << a << ", sox's " << b;
                same = false;
            }
        }
        if (same) ++matched;
    }
    std::printf("wav: %zu of %zu files import and match\n", matched, names.size());
}

// Damaged sounds are reported and leave the slide and the undo steps as they were.
TEST_F(ImportCommandTest, ADamagedWaveFileIsReportedAndChangesNothing)
{
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"compressed samples", waveOf(100, 2)},
        {"cut in its format", [] {
             Bytes b = waveOf(100);
             b.resize(30);
             return b;
         }()},
        {"no samples", waveOf(0)},
    };
    for (const auto& c : cases) {
        const int nBefore = m_pSlide->GetChildCount();
        const int nSteps = m_pDoc->GetTransactionManager()->GetUndoStack().GetCount();
        const size_t nBoxes = platform::WinTestMessageBoxes().size();
        importFile(write("broken.wav", c.bytes));
        EXPECT_EQ(platform::WinTestMessageBoxes().size(), nBoxes + 1) << c.name;
        EXPECT_EQ(m_pSlide->GetChildCount(), nBefore) << c.name;
        EXPECT_EQ(m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(), nSteps) << c.name;
    }
}

// A filter drawing straight into a sink on the view, as a conversion does.
class ImportSinkOnSlideTest : public ImportCommandTest {
protected:
    void SetUp() override
    {
        ImportCommandTest::SetUp();
        m_image = UdxCreateImage(IMG_TYPE_RGB, nullptr, 2, 2, 0, 0);
        ASSERT_NE(m_image, nullptr);
    }
    void TearDown() override
    {
        UdxReleaseImage(m_image);
        ImportCommandTest::TearDown();
    }
    // A group record that makes a placeholder (keyed by the id, over a square of 200 units
    // about the origin) or uses the next one.
    static FilterObjectRecord placeholderRecord(LONG code, LONG id = 0)
    {
        FilterObjectRecord record{};
        record.type = 3;
        record.id = id;
        record.placeholder = code;
        if (code == IMPORT_MAKE_PLACEHOLDER)
            record.rect[0] = -100, record.rect[1] = 100, record.rect[2] = 100, record.rect[3] = -100;
        return record;
    }
    // The storage image of a new picture of the tests' object server (registered here), which
    // the caller frees; null with a failure when it cannot be made.
    HGLOBAL newPictureImage()
    {
        testing_support::UseFreshRegistry(testing_support::TestTempDir());
        testing_support::RegisterTestServer(0);
        auto* pSource = new CShowCntrItem(m_pDoc);
        EXPECT_TRUE(pSource->CreateNewItem(test_server::kPictureClass));
        HGLOBAL hImage = OleItemStorageImage(pSource);
        pSource->Delete();
        EXPECT_NE(hImage, nullptr);
        return hImage;
    }
    LONG draw(FilterDrawingTable* table, LONG left)
    {
        const WorldRect rect{left, 100, left + 100, 0};
        return table->DrawBitmap(table->receiver, nullptr, m_image, 5, &rect, nullptr, nullptr, 0, 0);
    }
    // The frames of the slide after the ones it had.
    int added(CPageFrame* pSlide, int nBefore) const { return pSlide->GetChildCount() - nBefore; }
    // Draws into a sink on the current slide and places what it drew: the one frame added, or
    // null (with a failure) when it is not exactly one.
    CFrame* drawOneFrame(const std::function<LONG(FilterDrawingTable*)>& draw, const char* name)
    {
        const int nBefore = m_pSlide->GetChildCount();
        CImportSink sink;
        FilterDrawingTable* table = sink.Begin(m_pView, IMPORT_PLACE_CURRENT_SLIDE, 0, 0);
        EXPECT_NE(table, nullptr) << name;
        if (!table) return nullptr;
        EXPECT_EQ(draw(table), 0) << name;
        EXPECT_EQ(sink.PlaceFrames(0), 1) << name;
        EXPECT_EQ(added(m_pSlide, nBefore), 1) << name;
        return added(m_pSlide, nBefore) == 1 ? m_pSlide->GetLastChild() : nullptr;
    }

    // Replays the rich text file into a sink on the current slide: the one text object it added,
    // or null (with a failure).
    CTextObject* replayRichText(const std::string& path)
    {
        const int nBefore = m_pSlide->GetChildCount();
        {
            CImportSink sink;
            EXPECT_NE(sink.Begin(m_pView, IMPORT_PLACE_CURRENT_SLIDE, 0, 0), nullptr);
            EXPECT_EQ(CFilterConnection::ReplayRichText(sink, path.c_str()), 1);
            EXPECT_EQ(sink.PlaceFrames(0), 1);
        }
        EXPECT_EQ(added(m_pSlide, nBefore), 1);
        auto* pFrame = added(m_pSlide, nBefore) == 1 ? dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetLastChild()) : nullptr;
        return pFrame ? dynamic_cast<CTextObject*>(pFrame->GetContent()) : nullptr;
    }

    UdxImage* m_image = nullptr;
};

// The text of a graphic text object's first paragraph.
std::string graphicTextOf(const CFrame* pFrame)
{
    auto* pDraw = dynamic_cast<const CDrawObjectFrame*>(pFrame);
    auto* pObject = pDraw ? dynamic_cast<CMiniTextObject*>(pDraw->GetContent()) : nullptr;
    WGraphicText* pText = pObject ? pObject->GetText() : nullptr;
    if (!pText || !pText->GetGeoText()) return "(no graphic text)";
    std::string s;
    const CTextPara& para = *pText->GetGeoText()->GetStory()->Paragraph(0);
    for (LONG i = 0; i < para.length(); ++i) s.push_back(static_cast<char>(para.CellAt(i)->code));
    return s;
}

// Text drawn outside a text definition becomes graphic text at the text matrix's translation,
// in the pair's fill; 8-bit text is cut at 64 characters.
TEST_F(ImportSinkOnSlideTest, DrawnTextBecomesGraphicTextAtItsMatrix)
{
    AffineMatrix matrix;
    MatSetIdentity(&matrix);
    matrix.tx = 5000;
    matrix.ty = -3000;
    FillUniform red{};
    red.header.type = FillTypeUniform;
    ClrInitRgbBlack(&red.color);
    red.color.comp[2] = 255;
    PSOptionsInit(&red.psOptions);
    const UdxAttributePair pair = {&red.header, nullptr, nullptr, 0, nullptr};
    const std::string longText(100, 'x');
    const WORD wide[] = {'H', 'i', 0x141};
    const struct {
        const char* name;
        std::function<LONG(FilterDrawingTable*)> draw;
        std::string text;
    } cases[] = {
        {"8-bit, cut at 64",
         [&](FilterDrawingTable* t) {
             return t->DrawTextA(t->receiver, &pair, 0, 0, 24, 0, &matrix, nullptr, longText.c_str(), 100, nullptr);
         },
         std::string(64, 'x')},
        // 16-bit characters keep their low byte.
        {"16-bit",
         [&](FilterDrawingTable* t) {
             return t->DrawTextW(t->receiver, &pair, 0, 0, 24, 0, &matrix, nullptr, wide, 3, nullptr);
         },
         "HiA"},
    };
    for (const auto& c : cases) {
        CFrame* pFrame = drawOneFrame(c.draw, c.name);
        ASSERT_NE(pFrame, nullptr) << c.name;
        EXPECT_EQ(graphicTextOf(pFrame), c.text) << c.name;
        WorldRect rect{};
        pFrame->GetRectAtTime(&rect, nullptr);
        EXPECT_GT(rect.right, rect.left) << c.name;
        EXPECT_LE(std::abs(rect.left - 5000), 2000) << c.name;
        auto* pText = dynamic_cast<CMiniTextObject*>(static_cast<CDrawObjectFrame*>(pFrame)->GetContent())->GetText();
        TextAttrSet set{};
        ASSERT_TRUE(pText->GetGeoText()->GetTextAttributes(&set)) << c.name;
        ASSERT_TRUE((set.marks & kTxtMarkFill) && set.fill) << c.name;
    }
}

// Whether the frame or any frame inside it holds content of exactly the class CDrawObject: an
// import's placeholder.
bool holdsPlaceholder(const CFrame* pFrame)
{
    if (auto* pDraw = dynamic_cast<const CDrawObjectFrame*>(pFrame))
        if (pDraw->GetContent() && typeid(*pDraw->GetContent()) == typeid(CDrawObject)) return true;
    if (auto* pGroup = dynamic_cast<const CGroupFrame*>(pFrame))
        for (int i = 0; i < pGroup->GetChildCount(); ++i)
            if (holdsPlaceholder(pGroup->GetChildAt(i))) return true;
    return false;
}

// A placeholder group keeps an empty frame at its rectangle; a group that uses it puts its
// first frame in the placeholder's place. Placeholders that nothing took leave the slide when
// the import ends; using one when none is left fails.
TEST_F(ImportSinkOnSlideTest, PlaceholdersAreTakenByTheNextFrameOrRemoved)
{
    const FilterObjectRecord make = placeholderRecord(IMPORT_MAKE_PLACEHOLDER, 0x10005);
    const FilterObjectRecord use = placeholderRecord(IMPORT_USE_PLACEHOLDER);
    for (bool bUsed : {true, false}) {
        const int nBefore = m_pSlide->GetChildCount();
        {
            CImportSink sink;
            FilterDrawingTable* t = sink.Begin(m_pView, IMPORT_PLACE_CURRENT_SLIDE, 0, 0);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->BeginObject(t->receiver, &make), 0);
            EXPECT_EQ(t->EndObject(t->receiver), 0);
            EXPECT_EQ(t->DrawRectangle(t->receiver, nullptr, 500, 500, 10, 10, 0, 0, nullptr, nullptr), 0);
            if (bUsed) {
                EXPECT_EQ(t->BeginObject(t->receiver, &use), 0);
                EXPECT_EQ(draw(t, 0), 0);
                EXPECT_EQ(t->EndObject(t->receiver), 0);
                EXPECT_EQ(t->BeginObject(t->receiver, &use), 1) << "none left";
                EXPECT_EQ(t->EndObject(t->receiver), 0);
            }
            EXPECT_EQ(sink.PlaceFrames(0), 1);
            ASSERT_EQ(added(m_pSlide, nBefore), 1);
            auto* pGroup = dynamic_cast<CGroupFrame*>(m_pSlide->GetLastChild());
            ASSERT_NE(pGroup, nullptr);
            ASSERT_EQ(pGroup->GetChildCount(), 2);
            // The bitmap stands where the placeholder stood, before the rectangle.
            auto* pFirst = dynamic_cast<CDrawObjectFrame*>(pGroup->GetChildAt(0));
            ASSERT_NE(pFirst, nullptr);
            EXPECT_EQ(dynamic_cast<WBitmapObject*>(pFirst->GetContent()) != nullptr, bUsed);
            EXPECT_EQ(holdsPlaceholder(pGroup), !bUsed);
        }
        EXPECT_FALSE(holdsPlaceholder(m_pSlide->GetLastChild())) << (bUsed ? "used" : "left over");
        // The removal belongs to the import's undo step.
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(m_pSlide->GetChildCount(), nBefore);
    }
}

// A text definition inside a slide text group becomes the current slide's speaker notes, not a
// frame on the slide.
TEST_F(ImportSinkOnSlideTest, SlideTextBecomesTheSlidesSpeakerNotes)
{
    auto* pSlide = dynamic_cast<CSlideFrame*>(m_pSlide);
    ASSERT_NE(pSlide, nullptr);
    ASSERT_NE(pSlide->GetSpeakerNotesText(), nullptr);
    const int nBefore = m_pSlide->GetChildCount();
    CImportSink sink;
    FilterDrawingTable* t = sink.Begin(m_pView, IMPORT_PLACE_CURRENT_SLIDE, 0, 0);
    ASSERT_NE(t, nullptr);
    FilterObjectRecord slideText{};
    slideText.type = kGroupSlideText;
    const WORD first[] = {'S', 'a', 'y', ' ', 'h', 'i'}, second[] = {'T', 'h', 'e', 'n', ' ', 'g', 'o'};
    EXPECT_EQ(t->BeginObject(t->receiver, &slideText), 0);
    EXPECT_EQ(t->BeginTextDefinition(t->receiver, nullptr), 0);
    EXPECT_EQ(t->AddCharacters(t->receiver, 6, first, nullptr), 0);
    EXPECT_EQ(t->EndParagraph(t->receiver), 0);
    EXPECT_EQ(t->AddCharacters(t->receiver, 7, second, nullptr), 0);
    EXPECT_EQ(t->EndParagraph(t->receiver), 0);
    EXPECT_EQ(t->EndTextDefinition(t->receiver), 0);
    EXPECT_EQ(t->EndObject(t->receiver), 0);
    EXPECT_EQ(sink.PlaceFrames(0), 1);
    EXPECT_EQ(added(m_pSlide, nBefore), 0);
    EXPECT_STREQ(static_cast<LPCSTR>(pSlide->GetSpeakerNotesText()->GetText()), "Say hi\rThen go");
}

// Rich text that a filter leaves in its intermediate file is played into the sink as the
// filter's drawing: its paragraphs become one body text on the slide. A file that is not there
// fails the replay.
TEST_F(ImportSinkOnSlideTest, RichTextLeftByAFilterIsReplayedIntoTheSink)
{
    const std::string text = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Agenda\\par First point\\par}";
    const std::string path = write("left.rtf", Bytes(text.begin(), text.end()));
    CTextObject* pText = replayRichText(path);
    ASSERT_NE(pText, nullptr);
    EXPECT_STREQ(static_cast<LPCSTR>(pText->GetText()), "Agenda\rFirst point");
    CImportSink sink;
    ASSERT_NE(sink.Begin(m_pView, IMPORT_PLACE_CURRENT_SLIDE, 0, 0), nullptr);
    EXPECT_EQ(CFilterConnection::ReplayRichText(sink, (path + ".gone").c_str()), 0);
    EXPECT_FALSE(sink.HasFrames());
}

// The look a character of a story's paragraph shows: its paragraph's, changed by the
// attributes its record sets.
struct CharacterLook {
    LONG font = 0;
    DWORD style = 0;
    LONG size = 0;
    const FillRecord* fill = nullptr;
};

CharacterLook lookOf(const CTextPara& para, LONG offset)
{
    CharacterLook look;
    TextAttrSet set{};
    EXPECT_TRUE(para.ResolveStyle(set));
    look = CharacterLook{set.font, set.styleWord, set.size, set.fill ? set.fill->GetRecord() : nullptr};
    const LONG index = TxtCellRecord(*para.CellAt(offset));
    if (index <= 0 || !para.records().IsLive(index)) return look;
    const CharAttrRecord& record = para.records().Record(index);
    if (record.flags & kCharFont) look.font = record.font;
    if (record.flags & kCharStyleWord) look.style = record.styleWord;
    if (record.flags & kCharSize) look.size = record.size;
    if ((record.flags & kCharFill) && record.fill) look.fill = record.fill->GetRecord();
    return look;
}

// The red, green and blue of a uniform fill, or -1 for none.
LONG rgbOf(const FillRecord* pFill)
{
    if (!pFill || pFill->type != FillTypeUniform) return -1;
    const auto& colour = reinterpret_cast<const FillUniform*>(pFill)->color;
    return LONG(colour.comp[2]) << 16 | LONG(colour.comp[1]) << 8 | colour.comp[0];
}

FontNumber fontNamed(const char* face)
{
    FontNumber font = -1;
    uint32_t styles = 0;
    EXPECT_TRUE(FMFindFontNumber(face, &font, &styles)) << face;
    return font;
}

// Weight 700 upright and weight 400 italic in the font manager's style mask.
constexpr DWORD kBold = 0x1000;
constexpr DWORD kItalic = 0x80;
// 24 and 12 points in world units.
constexpr LONG kPoints24 = 24 * 254000 / 72;
constexpr LONG kPoints12 = 12 * 254000 / 72;

// Rich text comes in with the looks of its paragraphs (alignment, font, size) and of its runs
// (bold, italic, colour), not as plain characters.
TEST_F(ImportSinkOnSlideTest, ImportedRichTextKeepsItsParagraphAndCharacterStyles)
{
    const std::string path =
        platform::PathFromHost(std::string(VISTELLE_TEST_DATA) + "/fixtures/filters/styled.rtf");
    CTextObject* pText = replayRichText(path);
    ASSERT_NE(pText, nullptr);
    EXPECT_STREQ(static_cast<LPCSTR>(pText->GetText()), "Agenda\rPlain bold red");
    CTextStory* pStory = pText->GetStory();
    ASSERT_EQ(pStory->ParagraphCount(), 2);
    const CTextPara& title = *pStory->Paragraph(0);
    const CTextPara& body = *pStory->Paragraph(1);
    TextAttrSet titleSet{}, bodySet{};
    ASSERT_TRUE(title.ResolveStyle(titleSet));
    ASSERT_TRUE(body.ResolveStyle(bodySet));
    // The reader's alignments: 2 centred, 1 left.
    EXPECT_EQ(titleSet.alignment, 2u);
    EXPECT_EQ(bodySet.alignment, 1u);
    const FontNumber sans = fontNamed("Liberation Sans"), serif = fontNamed("Liberation Serif");
    ASSERT_NE(sans, serif);
    const struct {
        const CTextPara& para;
        LONG offset;
        const char* what;
        FontNumber font;
        DWORD style;
        LONG size;
        LONG rgb; // -1: not red
    } cases[] = {
        {title, 0, "A of Agenda", sans, 0, kPoints24, -1},
        {body, 0, "P of Plain", serif, 0, kPoints12, -1},
        {body, 6, "b of bold", serif, kBold, kPoints12, -1},
        {body, 11, "r of red", serif, kItalic, kPoints12, 0xFF0000},
    };
    for (const auto& c : cases) {
        const CharacterLook look = lookOf(c.para, c.offset);
        EXPECT_EQ(look.font, c.font) << c.what;
        EXPECT_EQ(look.style & (kBold | kItalic), c.style) << c.what;
        EXPECT_NEAR(look.size, c.size, 1) << c.what;
        EXPECT_EQ(rgbOf(look.fill) == 0xFF0000, c.rgb == 0xFF0000) << c.what;
    }
}

// A text definition given a record fills no text object: its characters become graphic text at
// its frame's top left corner (through the current matrix), in the look of its paragraph style
// with the size scaled by the frame's vertical scale.
TEST_F(ImportSinkOnSlideTest, ADefinitionWithARecordBecomesGraphicTextInItsParagraphsLook)
{
    RtfParagraphStyle style{};
    const FontNumber serif = fontNamed("Liberation Serif");
    style.fields[kRtfParaFont] = serif;
    style.fields[kRtfParaSize] = kPoints12;
    style.fields[kRtfParaStyle] = int32_t(kItalic);
    const int definitionFlag = 1;
    AffineMatrix doubled;
    MatSetIdentity(&doubled);
    doubled.a = doubled.d = 2;
    const WorldRect frame{1000, 2000, 5000, -2000};
    const WORD word[] = {'N', 'o', 't', 'e'};
    CFrame* pFrame = drawOneFrame(
        [&](FilterDrawingTable* t) {
            LONG result = t->PushTransform(t->receiver, &doubled);
            result |= t->BeginTextDefinition(t->receiver, &definitionFlag);
            result |= t->AddTextFrame(t->receiver, &frame, 0, 0, nullptr);
            result |= t->BeginParagraph(t->receiver, &style);
            result |= t->AddCharacters(t->receiver, 4, word, nullptr);
            result |= t->EndParagraph(t->receiver);
            result |= t->EndTextDefinition(t->receiver);
            return result;
        },
        "definition with a record");
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(graphicTextOf(pFrame), "Note");
    WGraphicText* pText = static_cast<CMiniTextObject*>(static_cast<CDrawObjectFrame*>(pFrame)->GetContent())->GetText();
    TextAttrSet set{};
    ASSERT_TRUE(pText->GetGeoText()->GetTextAttributes(&set));
    EXPECT_EQ(set.font, serif);
    EXPECT_EQ(set.styleWord & (kBold | kItalic), kItalic);
    EXPECT_NEAR(set.size, 2 * kPoints12, 1);
    WorldRect rect{};
    pFrame->GetRectAtTime(&rect, nullptr);
    EXPECT_NEAR(rect.left, 2 * frame.left, 2 * kPoints12 / 4);
}

// The graphic text frames in a frame and the groups inside it, in order.
void collectGraphicText(CFrame* pFrame, std::vector<CDrawObjectFrame*>& found)
{
    if (auto* pGroup = dynamic_cast<CGroupFrame*>(pFrame)) {
        for (int i = 0; i < pGroup->GetChildCount(); ++i) collectGraphicText(pGroup->GetChildAt(i), found);
        return;
    }
    auto* pDraw = dynamic_cast<CDrawObjectFrame*>(pFrame);
    if (pDraw && dynamic_cast<CMiniTextObject*>(pDraw->GetContent())) found.push_back(pDraw);
}

// Text in Windows and enhanced metafiles that another program wrote (tests/fixtures/filters/
// foreign, maketext.py) comes in as graphic text at its place, in its face, weight or slant,
// size and colour. The expected sizes and places follow from each file's mapping: the Windows
// metafile's window of 200 by 100 comes in six inches wide (7620 world units a unit), the
// enhanced one's pixel is 0.1 mm (1000 units); both are centred on the page.
TEST_F(ImportCommandTest, TextInAMetafileComesInAsGraphicTextInItsFontsSizesAndColours)
{
    struct Line {
        const char* text;
        const char* face;
        DWORD style;
        LONG size;
        LONG left, top; // the text's top left corner as the file places it
        LONG rgb;
    };
    const struct {
        const char* file;
        Line lines[2];
    } cases[] = {
        {"wmf-text.wmf",
         {{"Title", "Liberation Sans", kBold, 20 * 7620, (10 - 100) * 7620, (50 - 10) * 7620, 0xFF0000},
          {"body", "Liberation Serif", kItalic, 10 * 7620, (10 - 100) * 7620, (50 - 60) * 7620, 0x0000FF}}},
        {"emf-text.emf",
         {{"Title", "Liberation Sans", kBold, 50 * 1000, 20 * 1000 - 500000, 250000 - 20 * 1000, 0xFF0000},
          {"body", "Liberation Serif", kItalic, 30 * 1000, 20 * 1000 - 500000, 250000 - 300 * 1000, 0x0000FF}}},
    };
    for (const auto& c : cases) {
        std::ifstream in(std::string(VISTELLE_TEST_DATA) + "/fixtures/filters/foreign/" + c.file, std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(bytes.empty()) << c.file;
        const int nBefore = m_pSlide->GetChildCount();
        importFile(write(c.file, bytes));
        EXPECT_FALSE(SawMessageBox("")) << c.file;
        ASSERT_EQ(m_pSlide->GetChildCount(), nBefore + 1) << c.file;
        std::vector<CDrawObjectFrame*> texts;
        collectGraphicText(m_pSlide->GetLastChild(), texts);
        ASSERT_EQ(texts.size(), 2u) << c.file;
        for (size_t i = 0; i < 2; ++i) {
            const Line& line = c.lines[i];
            EXPECT_EQ(graphicTextOf(texts[i]), line.text) << c.file;
            WGraphicText* pText = static_cast<CMiniTextObject*>(texts[i]->GetContent())->GetText();
            TextAttrSet set{};
            ASSERT_TRUE(pText->GetGeoText()->GetTextAttributes(&set)) << c.file << " " << line.text;
            EXPECT_EQ(set.font, fontNamed(line.face)) << c.file << " " << line.text;
            EXPECT_EQ(set.styleWord & (kBold | kItalic), line.style) << c.file << " " << line.text;
            // The size the file gives, through a float scale.
            EXPECT_NEAR(set.size, line.size, 2) << c.file << " " << line.text;
            EXPECT_EQ(rgbOf(set.fill ? set.fill->GetRecord() : nullptr), line.rgb) << c.file << " " << line.text;
            // The text starts at the file's place, give or take a side bearing, and its first
            // line lies below the top the file gives it, within a line.
            WorldRect rect{};
            texts[i]->GetRectAtTime(&rect, nullptr);
            EXPECT_NEAR(rect.left, line.left, line.size / 4) << c.file << " " << line.text;
            EXPECT_LE(rect.top, line.top + line.size / 4) << c.file << " " << line.text;
            EXPECT_GT(rect.top, line.top - line.size) << c.file << " " << line.text;
        }
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(m_pSlide->GetChildCount(), nBefore) << c.file;
    }
}

// An actor group becomes an actor of its name and times whose motion keys step one frame at a
// time through the path's offsets; the bitmaps drawn inside it become its cels, sized by their
// pixels, with the actor's times.
TEST_F(ImportSinkOnSlideTest, AnActorGroupTakesItsBitmapsAsCelsAndItsPathAsKeys)
{
    const int nBefore = m_pSlide->GetChildCount();
    {
        CImportSink sink;
        FilterDrawingTable* t = sink.Begin(m_pView, IMPORT_PLACE_CURRENT_SLIDE, 0, 0);
        ASSERT_NE(t, nullptr);
        const FilterDocumentRecord document{601, {0, 0}, 0, 0, 0, nullptr, 0}; // times as they are
        EXPECT_EQ(t->BeginDocument(t->receiver, &document), 0);
        const LONG keys[] = {0, 0, 1000, 0, 2000, -500};
        FilterActorPath path{};
        path.period = 100;
        path.keyCount = 3;
        path.width = 5000;
        path.height = 4000;
        path.keys = keys;
        const FilterTimingBlock timing{10, 40, nullptr, nullptr};
        FilterObjectRecord actor{};
        actor.type = kGroupActor;
        actor.name = "Walker";
        actor.timing = &timing;
        actor.actorPath = &path;
        EXPECT_EQ(t->BeginObject(t->receiver, &actor), 0);
        EXPECT_EQ(draw(t, 0), 0);
        EXPECT_EQ(draw(t, 300), 0);
        EXPECT_EQ(t->EndObject(t->receiver), 0);
        EXPECT_EQ(sink.PlaceFrames(0), 1);
    }
    ASSERT_EQ(added(m_pSlide, nBefore), 1);
    auto* pActor = dynamic_cast<WActorGroupFrame*>(m_pSlide->GetLastChild());
    ASSERT_NE(pActor, nullptr);
    CString name;
    pActor->GetName(name);
    EXPECT_STREQ(static_cast<LPCSTR>(name), "Walker");
    ASSERT_NE(pActor->GetStartTime(), nullptr);
    ASSERT_NE(pActor->GetEndTime(), nullptr);
    EXPECT_EQ(pActor->GetStartTime()->GetTotalFrames(), 10);
    EXPECT_EQ(pActor->GetEndTime()->GetTotalFrames(), 40);
    ASSERT_EQ(pActor->GetChildCount(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* pCel = dynamic_cast<CDrawObjectFrame*>(pActor->GetChildAt(i));
        ASSERT_NE(pCel, nullptr);
        EXPECT_NE(dynamic_cast<WBitmapObject*>(pCel->GetContent()), nullptr);
        ASSERT_NE(pCel->GetStartTime(), nullptr);
        EXPECT_EQ(pCel->GetStartTime()->GetTotalFrames(), 10);
        WorldRect rect{};
        pCel->GetRect(&rect, nullptr);
        // Two pixels at the screen's resolution, the bottom right corner at the origin.
        HDC hScreen = GetDC(nullptr);
        const LONG dpi = GetDeviceCaps(hScreen, LOGPIXELSX);
        ReleaseDC(nullptr, hScreen);
        EXPECT_EQ(rect.right, 0);
        EXPECT_EQ(rect.bottom, 0);
        EXPECT_EQ(rect.left, -2 * 254000 / dpi);
    }
    // The actor's own rectangle, placed at (0, 0) by its path's size, takes its first cel's
    // size and keeps its right and bottom edges.
    HDC hScreen = GetDC(nullptr);
    const LONG celWidth = 2 * 254000 / GetDeviceCaps(hScreen, LOGPIXELSX);
    const LONG celHeight = 2 * 254000 / GetDeviceCaps(hScreen, LOGPIXELSY);
    ReleaseDC(nullptr, hScreen);
    WorldRect own{};
    pActor->CFrame::GetRect(&own, nullptr);
    EXPECT_EQ(own.left, 5000 - celWidth);
    EXPECT_EQ(own.top, 4000 - celHeight);
    EXPECT_EQ(own.right, 5000);
    EXPECT_EQ(own.bottom, 4000);
    auto* pAnimation = dynamic_cast<WAnimActor*>(pActor->GetAnimObject());
    ASSERT_NE(pAnimation, nullptr);
    WOrientation orientation;
    pAnimation->GetOrientation(&orientation);
    EXPECT_EQ(orientation.GetSetting(0), 0) << "the first option is off";
    EXPECT_EQ(orientation.GetSetting(1), 0);
    ASSERT_EQ(orientation.GetKeyCount(WOrientation::TrackOffset), 3);
    for (LONG i = 0; i < 3; ++i) {
        EXPECT_EQ(orientation.GetKeyTime(i, WOrientation::TrackOffset)->GetTotalFrames(), i);
        const AnimPair value = orientation.GetKeyValue(i, WOrientation::TrackOffset);
        EXPECT_EQ(value.x, 1000 * i);
        EXPECT_EQ(value.y, i == 2 ? -500 : 0);
    }
}

// With the document's times in milliseconds, an actor's times count in its path's own frames
// (four a second for a period of 250 ms), taken from its timing block or, for a multi-layer
// file, from the slide's times; a timed group after it is back on the document's scale.
TEST_F(ImportSinkOnSlideTest, AnActorsTimesCountInItsPathsFrames)
{
    const LONG savedRate = WTime::GetFrameRate();
    WTimeSetFrameRate(10);
    const WTime slideStart(0, 0, 0, 2), slideEnd(0, 0, 0, 5);
    m_pSlide->SetStartTime(&slideStart);
    m_pSlide->SetEndTime(&slideEnd);
    const struct {
        int multiLayer;
        LONG actorStart, actorEnd, timedStart, timedEnd;
    } cases[] = {
        {0, 3 * 4, 7 * 4, 3 * 10, 7 * 10},
        {1, 2 * 4, 5 * 4, 2, 5},
    };
    for (const auto& c : cases) {
        const int nBefore = m_pSlide->GetChildCount();
        {
            CImportSink sink;
            FilterDrawingTable* t = sink.Begin(m_pView, IMPORT_PLACE_CURRENT_SLIDE, 0, c.multiLayer);
            ASSERT_NE(t, nullptr);
            const FilterDocumentRecord document{601, {0, 0}, 1, 1000, 0, nullptr, 0}; // seconds
            EXPECT_EQ(t->BeginDocument(t->receiver, &document), 0);
            const LONG keys[] = {0, 0};
            FilterActorPath path{};
            path.period = 250;
            path.keyCount = 1;
            path.keys = keys;
            const FilterTimingBlock timing{3, 7, nullptr, nullptr};
            FilterObjectRecord actor{};
            actor.type = kGroupActor;
            actor.timing = &timing;
            actor.actorPath = &path;
            EXPECT_EQ(t->BeginObject(t->receiver, &actor), 0);
            EXPECT_EQ(draw(t, 0), 0);
            EXPECT_EQ(t->EndObject(t->receiver), 0);
            FilterObjectRecord timed{};
            timed.timing = &timing;
            EXPECT_EQ(t->BeginObject(t->receiver, &timed), 0);
            EXPECT_EQ(draw(t, 0), 0);
            EXPECT_EQ(t->EndObject(t->receiver), 0);
            EXPECT_EQ(sink.PlaceFrames(0), 1);
        }
        ASSERT_EQ(added(m_pSlide, nBefore), 1) << c.multiLayer;
        auto* pGroup = dynamic_cast<CGroupFrame*>(m_pSlide->GetLastChild());
        ASSERT_NE(pGroup, nullptr) << c.multiLayer;
        ASSERT_EQ(pGroup->GetChildCount(), 2) << c.multiLayer;
        CFrame* pActor = pGroup->GetChildAt(0);
        CFrame* pTimed = pGroup->GetChildAt(1);
        ASSERT_NE(dynamic_cast<WActorGroupFrame*>(pActor), nullptr) << c.multiLayer;
        ASSERT_TRUE(pActor->GetStartTime() && pActor->GetEndTime()) << c.multiLayer;
        EXPECT_EQ(pActor->GetStartTime()->GetTotalFrames(), c.actorStart) << c.multiLayer;
        EXPECT_EQ(pActor->GetEndTime()->GetTotalFrames(), c.actorEnd) << c.multiLayer;
        ASSERT_TRUE(pTimed->GetStartTime() && pTimed->GetEndTime()) << c.multiLayer;
        EXPECT_EQ(pTimed->GetStartTime()->GetTotalFrames(), c.timedStart) << c.multiLayer;
        EXPECT_EQ(pTimed->GetEndTime()->GetTotalFrames(), c.timedEnd) << c.multiLayer;
    }
    WTimeSetFrameRate(savedRate);
}

// Two frames of one page become one group; with the separate-frames bit each goes alone.
TEST_F(ImportSinkOnSlideTest, TwoFramesOfAPageAreOneGroupUnlessSeparate)
{
    const struct {
        DWORD categories;
        int frames;
        bool group;
    } cases[] = {{0, 1, true}, {IMPORT_CAT_SEPARATE_FRAMES, 2, false}};
    for (const auto& c : cases) {
        const int nBefore = m_pSlide->GetChildCount();
        CImportSink sink;
        FilterDrawingTable* table = sink.Begin(m_pView, IMPORT_PLACE_CURRENT_SLIDE, c.categories, 0);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(draw(table, 0), 0);
        EXPECT_EQ(draw(table, 200), 0);
        EXPECT_EQ(sink.PlaceFrames(0), 1);
        ASSERT_EQ(added(m_pSlide, nBefore), c.frames);
        EXPECT_EQ(dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetLastChild()) == nullptr, c.group);
    }
}

// Shapes become frames at their bounds: a rectangle of width 3 and height 5 at (10, 10) has the
// corners (9, 12) and (12, 7); a path along one line gets its first point one unit off it.
TEST_F(ImportSinkOnSlideTest, ShapesBecomeFramesAtTheirBounds)
{
    const POINT line[2] = {{0, 0}, {100, 0}};
    const BYTE lineTypes[2] = {UdxNodeMove, UdxNodeLine};
    const struct {
        const char* name;
        std::function<LONG(FilterDrawingTable*)> draw;
        WorldRect bounds;
    } cases[] = {
        {"rectangle",
         [](FilterDrawingTable* t) {
             return t->DrawRectangle(t->receiver, nullptr, 10, 10, 3, 5, 0, 0, nullptr, nullptr);
         },
         {9, 12, 12, 7}},
        {"ellipse",
         [](FilterDrawingTable* t) {
             return t->DrawEllipse(t->receiver, nullptr, 0, 0, 20, 10, 0, 0, 0, 0, nullptr, nullptr);
         },
         {-10, 5, 10, -5}},
        {"horizontal path",
         [&](FilterDrawingTable* t) {
             return t->DrawPath(t->receiver, nullptr, 2, line, lineTypes, nullptr, nullptr);
         },
         {0, 1, 100, 0}},
    };
    for (const auto& c : cases) {
        CFrame* pFrame = drawOneFrame(c.draw, c.name);
        ASSERT_NE(pFrame, nullptr) << c.name;
        WorldRect rect{};
        pFrame->GetRectAtTime(&rect, nullptr);
        EXPECT_EQ(rect.left, c.bounds.left) << c.name;
        EXPECT_EQ(rect.top, c.bounds.top) << c.name;
        EXPECT_EQ(rect.right, c.bounds.right) << c.name;
        EXPECT_EQ(rect.bottom, c.bounds.bottom) << c.name;
    }
}

// A timed group's frames get its start and end and its transitions, the times scaled from the
// document's units (milliseconds at rate 1) to frames; a transition of type 7 has no effect and
// is left out, one of type 13 becomes effect 35.
TEST_F(ImportSinkOnSlideTest, ATimedGroupGivesItsFramesTimesAndTransitions)
{
    const int nBefore = m_pSlide->GetChildCount();
    const LONG rate = WTime::GetFrameRate();
    {
        CImportSink sink;
        FilterDrawingTable* table = sink.Begin(m_pView, IMPORT_PLACE_CURRENT_SLIDE, 0, 0);
        ASSERT_NE(table, nullptr);
        const FilterDocumentRecord document{601, {0, 0}, 1, 1, 0, nullptr, 0};
        EXPECT_EQ(table->BeginDocument(table->receiver, &document), 0);
        const FilterTransitionRecord entry{13, 500, 0, {0, 0}, 0};
        const FilterTransitionRecord exit{7, 500, 0, {0, 0}, 0};
        const FilterTimingBlock timing{1000, 3000, &entry, &exit};
        FilterObjectRecord object{};
        object.type = 0;
        object.timing = &timing;
        EXPECT_EQ(table->BeginObject(table->receiver, &object), 0);
        EXPECT_EQ(draw(table, 0), 0);
        EXPECT_EQ(table->EndObject(table->receiver), 0);
        EXPECT_EQ(sink.PlaceFrames(0), 1);
    }
    ASSERT_EQ(added(m_pSlide, nBefore), 1);
    CFrame* pFrame = m_pSlide->GetLastChild();
    ASSERT_NE(pFrame->GetStartTime(), nullptr);
    ASSERT_NE(pFrame->GetEndTime(), nullptr);
    EXPECT_EQ(pFrame->GetStartTime()->GetTotalFrames(), rate);
    EXPECT_EQ(pFrame->GetEndTime()->GetTotalFrames(), 3 * rate);
    WTransition* pEntry = pFrame->GetEntryTransition();
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->GetEffect(), 35);
    EXPECT_EQ(pEntry->GetDuration().GetTotalFrames(), rate / 2);
    EXPECT_EQ(pFrame->GetExitTransition(), nullptr);
}

// Layer backgrounds 3 and 12 with fill background 7 make the combination 742: the first slide
// that names it gets a new background holding both layers' frames and the fill, and a later
// slide naming it again uses the same page.
TEST_F(ImportSinkOnSlideTest, ACombinationOfBackgroundsIsMadeOnceAndShared)
{
    const int nSlides = m_pDoc->GetSlideCount();
    CPageFrame* pBackgrounds[2] = {};
    {
        CImportSink sink;
        FilterDrawingTable* table = sink.Begin(m_pView, IMPORT_PLACE_CURRENT_SLIDE, 0, 0);
        ASSERT_NE(table, nullptr);
        auto page = [&](LONG id, LONG kind, LONG fill, std::vector<LONG> layers, bool drawn) {
            FilterPageRecord record{};
            record.id = id;
            record.kind = kind;
            record.fillRect[1] = 100; // a fill background's rectangle
            record.fillBackground = fill;
            record.layerCount = static_cast<LONG>(layers.size());
            record.layers = layers.data();
            EXPECT_EQ(table->BeginSlide(table->receiver, &record), 0) << id;
            if (drawn) {
                EXPECT_EQ(draw(table, 0), 0);
            }
            CPageFrame* pTarget = dynamic_cast<CPageFrame*>(sink.GetTarget());
            EXPECT_EQ(table->EndSlide(table->receiver), 0) << id;
            return pTarget;
        };
        page(3, 1, 0, {}, true);
        page(12, 1, 0, {}, true);
        page(7, 2, 0, {}, false);
        CPageFrame* pFirst = page(1, 0, 7, {3, 12}, false);
        CPageFrame* pSecond = page(2, 0, 7, {3, 12}, false);
        ASSERT_NE(pFirst, nullptr);
        ASSERT_NE(pSecond, nullptr);
        EXPECT_EQ(pFirst, m_pSlide);
        EXPECT_NE(pSecond, pFirst);
        pBackgrounds[0] = pFirst->GetBackground();
        pBackgrounds[1] = pSecond->GetBackground();
        EXPECT_EQ(sink.PlaceFrames(0), 1);
    }
    EXPECT_EQ(m_pDoc->GetSlideCount(), nSlides + 1);
    ASSERT_NE(pBackgrounds[0], nullptr);
    EXPECT_EQ(pBackgrounds[1], pBackgrounds[0]);
    EXPECT_EQ(pBackgrounds[0]->GetChildCount(), 2);
    EXPECT_NE(pBackgrounds[0]->GetFillFrame(), nullptr);
}

// A filter that brackets its pages gets one slide a page: the first on the current slide, the
// next on a new slide after it.
TEST_F(ImportSinkOnSlideTest, EveryPageAfterTheFirstGoesOnANewSlide)
{
    const int nSlides = m_pDoc->GetSlideCount();
    const int nBefore = m_pSlide->GetChildCount();
    {
        CImportSink sink;
        FilterDrawingTable* table = sink.Begin(m_pView, IMPORT_PLACE_CURRENT_SLIDE, 0, 0);
        ASSERT_NE(table, nullptr);
        for (int page = 0; page < 2; ++page) {
            EXPECT_EQ(table->BeginPage(table->receiver), 0);
            EXPECT_EQ(draw(table, 0), 0);
            EXPECT_EQ(table->EndPage(table->receiver), 0);
        }
        EXPECT_EQ(sink.PlaceFrames(0), 1);
    }
    ASSERT_EQ(m_pDoc->GetSlideCount(), nSlides + 1);
    EXPECT_EQ(added(m_pSlide, nBefore), 1);
    CPageFrame* pNew = m_pDoc->GetSlide(m_pDoc->GetSlideCount() - 1);
    ASSERT_NE(pNew, m_pSlide);
    EXPECT_TRUE(dynamic_cast<CDrawObjectFrame*>(pNew->GetLastChild()) != nullptr);
    // The whole import is one undo step.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pDoc->GetSlideCount(), nSlides);
    EXPECT_EQ(m_pSlide->GetChildCount(), nBefore);
}

// The item of another program an embedded-object frame shows, or null.
COleClientItem* itemOf(const CFrame* pFrame)
{
    auto* pDraw = dynamic_cast<const CDrawObjectFrame*>(pFrame);
    auto* pObject = pDraw ? dynamic_cast<COleObject*>(pDraw->GetContent()) : nullptr;
    return pObject ? pObject->GetItem() : nullptr;
}

// Objects of other programs a filter adds come in at the last object rectangle (through the
// current matrix) at the object's own extent, embedded from a storage image or linked to a file;
// what cannot be made is reported (a link) or refused, and unknown kinds do nothing.
TEST_F(ImportSinkOnSlideTest, ObjectsOfOtherProgramsComeInAtTheirRectangle)
{
    HGLOBAL hImage = newPictureImage();
    ASSERT_NE(hImage, nullptr);
    const std::string dir = testing_support::TestTempDir();
    const std::string linked = dir + "/sun.tpic";
    testing_support::WriteHostFile(linked, "1 3000 1000\n");
    const std::string missing = dir + "/gone.tpic";
    FilterObjectRecord place{};
    place.type = kGroupObjectRect;
    place.rect[0] = -100000, place.rect[1] = 200000, place.rect[2] = 100000, place.rect[3] = -200000;
    // The box is the rectangle as it is.
    m_pDoc->GetPreferences()->m_bProportionalInsert = 0;
    const AffineMatrix shift = [] {
        AffineMatrix m;
        MatSetIdentity(&m);
        MatTranslate(&m, 500, -700);
        return m;
    }();
    const struct {
        const char* name;
        LONG kind;
        const void* data;
        LONG answer;
        bool frame;
        bool link;
        SIZE size; // world units
        bool message;
    } cases[] = {
        // An object that does not run keeps its extent: a new picture of the server is 5080 x
        // 2540 hundredths of a millimetre.
        {"embedded", 0, hImage, 0, true, false, {508000, 254000}, false},
        {"embedded, kind 1", 1, hImage, 0, true, false, {508000, 254000}, false},
        // A linked object runs while it is placed and takes the rectangle's size.
        {"linked", 2, linked.c_str(), 0, true, true, {200000, 400000}, false},
        {"linked to a missing file", 2, missing.c_str(), 1, false, false, {0, 0}, true},
        {"no storage", 0, nullptr, 1, false, false, {0, 0}, false},
        {"negative kind", -1, hImage, 0, false, false, {0, 0}, false},
        {"unknown kind", 3, hImage, 0, false, false, {0, 0}, false},
    };
    for (const auto& c : cases) {
        const int nBefore = m_pSlide->GetChildCount();
        const size_t nBoxes = platform::WinTestMessageBoxes().size();
        {
            CImportSink sink;
            FilterDrawingTable* t = sink.Begin(m_pView, IMPORT_PLACE_CURRENT_SLIDE, 0, 0);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(sink.SetTransform(&shift), 0);
            EXPECT_EQ(t->BeginObject(t->receiver, &place), 0);
            EXPECT_EQ(t->AddOleObject(t->receiver, c.kind, c.data, 0), c.answer) << c.name;
            EXPECT_EQ(t->EndObject(t->receiver), 0);
            sink.PlaceFrames(0);
        }
        EXPECT_EQ(platform::WinTestMessageBoxes().size(), nBoxes + (c.message ? 1 : 0)) << c.name;
        if (c.message) {
            EXPECT_EQ(platform::WinTestMessageBoxes().back().text, "'" + missing + "' could not be taken in.");
        }
        ASSERT_EQ(added(m_pSlide, nBefore), c.frame ? 1 : 0) << c.name;
        if (!c.frame)
            continue;
        COleClientItem* pItem = itemOf(m_pSlide->GetLastChild());
        ASSERT_NE(pItem, nullptr) << c.name;
        CLSID clsid{};
        EXPECT_TRUE(pItem->GetClassID(&clsid) && clsid == test_server::kPictureClass) << c.name;
        EXPECT_EQ(pItem->IsLinked() != FALSE, c.link) << c.name;
        WorldRect r{};
        m_pSlide->GetLastChild()->GetRectAtTime(&r, nullptr);
        EXPECT_EQ(r.left, -99500) << c.name;
        EXPECT_EQ(r.top, 199300) << c.name;
        EXPECT_EQ(r.right - r.left, c.size.cx) << c.name;
        EXPECT_EQ(r.top - r.bottom, c.size.cy) << c.name;
        // The import is one undo step.
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(m_pSlide->GetChildCount(), nBefore) << c.name;
    }
    // Without a view the sink makes nothing.
    CImportSink idle;
    EXPECT_EQ(idle.AddOleObject(0, hImage, 0), 1);
    GlobalFree(hImage);
}

// An object added while a placeholder is pending takes the placeholder's place.
TEST_F(ImportSinkOnSlideTest, AnObjectOfAnotherProgramTakesThePendingPlaceholdersPlace)
{
    HGLOBAL hImage = newPictureImage();
    ASSERT_NE(hImage, nullptr);
    const FilterObjectRecord make = placeholderRecord(IMPORT_MAKE_PLACEHOLDER, 7);
    const FilterObjectRecord use = placeholderRecord(IMPORT_USE_PLACEHOLDER);
    const int nBefore = m_pSlide->GetChildCount();
    {
        CImportSink sink;
        FilterDrawingTable* t = sink.Begin(m_pView, IMPORT_PLACE_CURRENT_SLIDE, 0, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->BeginObject(t->receiver, &make), 0);
        EXPECT_EQ(t->EndObject(t->receiver), 0);
        EXPECT_EQ(draw(t, 0), 0);
        EXPECT_EQ(t->BeginObject(t->receiver, &use), 0);
        EXPECT_EQ(t->AddOleObject(t->receiver, 0, hImage, 0), 0);
        EXPECT_EQ(t->EndObject(t->receiver), 0);
        // The next frame has no placeholder left to take.
        EXPECT_EQ(draw(t, 500), 0);
        EXPECT_EQ(sink.PlaceFrames(0), 1);
    }
    GlobalFree(hImage);
    ASSERT_EQ(added(m_pSlide, nBefore), 1);
    auto* pGroup = dynamic_cast<CGroupFrame*>(m_pSlide->GetLastChild());
    ASSERT_NE(pGroup, nullptr);
    ASSERT_EQ(pGroup->GetChildCount(), 3);
    EXPECT_NE(itemOf(pGroup->GetChildAt(0)), nullptr) << "the object stands first, where the placeholder stood";
    EXPECT_FALSE(holdsPlaceholder(pGroup));
}

struct DamagedCase {
    const char* name;
    Bytes file;
};

class ImportDamagedFile : public ImportCommandTest, public ::testing::WithParamInterface<DamagedCase> {};

// Each damaged file is reported with the filter manager's error text and leaves the slide as it
// was.
TEST_P(ImportDamagedFile, IsReportedAndChangesNothing)
{
    const int nBefore = m_pSlide->GetChildCount();
    importFile(write(GetParam().name, GetParam().file));
    // The text of the manager's code for a file no filter reads.
    EXPECT_TRUE(SawMessageBox("The file is damaged"));
    EXPECT_EQ(m_pSlide->GetChildCount(), nBefore);
}

Bytes truncated(Bytes bytes, size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

Bytes bmpHeaderOnly()
{
    // "BM", a size, an offset past the end and a 40-byte header of a 2 by 2 24-bit bitmap.
    Bytes b = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
    b.resize(54, 0);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportDamagedFile,
    ::testing::Values(DamagedCase{"png_truncated.png", truncated(writePng(4, 2, kPicture), 60)},
                      DamagedCase{"png_signature_only.png", truncated(writePng(4, 2, kPicture), 8)},
                      DamagedCase{"bmp_pixels_missing.bmp", bmpHeaderOnly()},
                      DamagedCase{"jpeg_start_only.jpg", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}},
                      // Binary bytes, which no filter reads (plain words would come in as text).
                      DamagedCase{"not_a_picture.png", Bytes{'h', 'e', 'l', 'l', 'o', 0, 1, 2}}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '.') c = '_';
        return name;
    });

} // namespace
