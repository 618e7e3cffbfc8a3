// File > Print in the running program: presentations printed to the PostScript-file printer as
// slides, notes and handouts, checked with Ghostscript against the pages drawn as on screen.
#include "tests/app/fileprinterapptest.h"

#include "app/appids.h"
#include "document/createtransaction.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/pageformat.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "fills/tileimage.h"
#include "foundation/res.h"
#include "imaging/imgimage.h"
#include "objects/drawenv.h"
#include "objects/minidrawobject.h"
#include "objects/rendercontext.h"
#include "platform/framework/frameworkids.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/print.h"
#include "platform/system/paths.h"
#include "platform/window/commctrl.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"
#include "printman/printjob.h"
#include "printman/printrequest.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/printdlg.h"
#include "tests/support/program.h"
#include "views/showview.h"
#include "views/viewids.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <filesystem>
#include <functional>

using testing_support::RenderedPage;

namespace {

constexpr UINT kProgramName = 528;
constexpr int kDpi = 72;

class PrintCommandTest : public FilePrinterAppTest {
protected:
    // Pixel of a world point of the page on the rendered paper, the page centred on it.
    static POINT pixelOf(const RenderedPage& page, LONG x, LONG y)
    {
        return POINT{page.width / 2 + MulDiv(x, kDpi, 254000), page.height / 2 - MulDiv(y, kDpi, 254000)};
    }

    // The program started with a new presentation of one slide: its view, null on failure.
    CShowView* startWithNewPresentation()
    {
        if (!Start())
            return nullptr;
        Command(ID_NEW_PRESENTATION);
        auto* view = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        return view && view->GetDocument() && view->GetDocument()->GetSlideCount() == 1 ? view : nullptr;
    }

    // The program started with a new presentation of three slides with their coloured shapes:
    // its view, null on failure.
    CShowView* startWithThreeColouredSlides()
    {
        CShowView* view = startWithNewPresentation();
        if (!view)
            return nullptr;
        addSlide(view);
        addSlide(view);
        CShowDoc* doc = view->GetDocument();
        if (doc->GetSlideCount() != 3)
            return nullptr;
        addColouredShapes(doc);
        return view;
    }

    // Three slides with three shapes each, in colours of their own.
    static void addColouredShapes(CShowDoc* doc)
    {
        const COLORREF colours[3][3] = {{RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255)},
                                        {RGB(255, 200, 0), RGB(128, 0, 128), RGB(0, 160, 160)},
                                        {RGB(40, 40, 40), RGB(255, 128, 128), RGB(100, 200, 50)}};
        for (int i = 0; i < 3; ++i) {
            const WorldRect shapes[3] = {{-1100000 + i * 50000, 800000, -300000, 100000},
                                         {-200000, 600000 - i * 40000, 500000, -300000},
                                         {600000, -200000, 1150000 - i * 60000, -850000}};
            for (int s = 0; s < 3; ++s)
                ASSERT_TRUE(doc->AddFrameToGroup(NewRectangle(shapes[s], colours[i][s]), doc->GetSlide(i), nullptr));
        }
    }

    // A picture of 96 by 48 pixels imported through File > Import (the program's filters): one
    // inch by half an inch at 96 dots an inch, centred on the slide. Its pixels (0xAARRGGBB)
    // are `pixel` (x, y), y counted from the top.
    void importPicture(const char* name, const std::function<unsigned(int, int)>& pixel)
    {
        UseProgramFilters();
        constexpr int kWidth = 96, kHeight = 48;
        std::vector<unsigned> argb(kWidth * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                argb[y * kWidth + x] = pixel(x, y);
        const std::string png = HostPath(name);
        ASSERT_TRUE(testing_support::WriteRgbaPngFile(png, kWidth, kHeight, argb));
        TypeNameInNextFileDialog(platform::PathFromHost(png).c_str());
        Command(ID_FILE_IMPORT);
    }

    // File > Print of the slides (the paper turned) into the file, rendered by Ghostscript as
    // it renders any file.
    void printSlides(const char* name, RenderedPage* page)
    {
        platform::WinTestAnswerMessageBox(ResLoadString(kProgramName), IDYES);
        const std::string out = HostPath(name);
        TypeNameInNextFileDialog(platform::PathFromHost(out).c_str());
        Command(ID_FILE_PRINT);
        ASSERT_TRUE(std::filesystem::exists(out));
        std::string messages;
        ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 1, page, &messages)) << messages;
    }

    // A new slide after the last one.
    static void addSlide(CShowView* view)
    {
        CShowDoc* doc = view->GetDocument();
        const int count = doc->GetSlideCount();
        auto* create = new CCreateSlideTransaction(1, doc->GetSlideGroup(), doc->GetSlide(count - 1), doc, 1);
        create->Do(view);
        doc->AddTransaction(create);
    }
};

TEST_F(PrintCommandTest, TwoSlidesPrintToThePostScriptFilePrinter)
{
    CShowView* view = startWithNewPresentation();
    ASSERT_NE(view, nullptr);
    CShowDoc* doc = view->GetDocument();
    const WorldRect red = {-1000000, 700000, 0, 0};
    ASSERT_NE(AddRedRectangle(view, red), nullptr);
    addSlide(view);
    ASSERT_EQ(doc->GetSlideCount(), 2);
    const WorldRect blue = {0, 0, 1000000, -700000};
    CDrawObjectFrame* shape = NewRectangle(blue, RGB(0, 0, 255));
    ASSERT_TRUE(doc->AddFrameToGroup(shape, doc->GetSlide(1), nullptr));

    // The slides are wider than high: the paper is turned when asked.
    std::string title = ResLoadString(kProgramName);
    platform::WinTestAnswerMessageBox(title.c_str(), IDYES);
    std::string out = HostPath("slides.ps");
    TypeNameInNextFileDialog(platform::PathFromHost(out).c_str());
    Command(ID_FILE_PRINT);

    ASSERT_TRUE(std::filesystem::exists(out));
    ASSERT_EQ(testing_support::CountPostScriptPages(out), 2);
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 1, &page, &messages)) << messages;
    EXPECT_GT(page.width, page.height); // landscape
    POINT inRed = pixelOf(page, -500000, 350000);
    POINT outside = pixelOf(page, 500000, 350000);
    EXPECT_EQ(testing_support::ColourClass(page.pixel(inRed.x, inRed.y)), "red");
    EXPECT_NE(testing_support::ColourClass(page.pixel(outside.x, outside.y)), "red");
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 2, &page, &messages)) << messages;
    POINT inBlue = pixelOf(page, 500000, -350000);
    EXPECT_EQ(testing_support::ColourClass(page.pixel(inBlue.x, inBlue.y)), "blue");
    EXPECT_NE(testing_support::ColourClass(page.pixel(inRed.x, inRed.y)), "red");
    EXPECT_EQ(Exit(), 0);
}

// A presentation of three slides, each with three shapes of its own colours, printed as slides,
// notes pages and handouts. Ghostscript renders every file without a message (png16m), and each
// printed page matches the page drawn through the views' drawing as on the screen, placed on the
// paper as printed: the peak signal-to-noise ratio of the two pictures is above kMinimumPsnr dB.
// The colours reach the printer in CMYK; the pages are rendered with the plain CMYK to RGB
// formula so that a colour comes back as drawn (a level off at most), and what is left are the
// shapes' edges. A shape missing or out of place falls far below. The outline is printed too
// and rendered without a message.
constexpr double kMinimumPsnr = 22.0;

// The page drawn through the views' drawing onto white paper of width x height pixels at the
// test's resolution, the page's centre at the paper's.
std::vector<unsigned> drawnAsOnScreen(CPageFrame* frame, const WorldRect& pageRect, int width, int height)
{
    std::vector<unsigned> pixels;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    CRenderContext context;
    if (!bitmap || !context.CreateCompatible(nullptr))
        return pixels;
    {
        HDC hdc = context.GetDC();
        DcSelect selected(hdc, bitmap);
        PatBlt(hdc, 0, 0, width, height, WHITENESS);
        context.SetMapMode(MM_ANISOTROPIC);
        context.SetWindowOrg(0, 0);
        context.SetWindowExt(254000, 254000);
        context.SetViewportOrg(width / 2, height / 2);
        context.SetViewportExt(kDpi, -kDpi);
        CDrawEnv env(&context);
        env.m_pPageRect = &pageRect;
        env.m_nFlags |= CDrawEnv::DrawContentDirectly | CDrawEnv::DrawPageBackgrounds;
        frame->Draw(&env);
        GdiFlush();
        const auto* row = static_cast<const uint32_t*>(bits);
        pixels.assign(row, row + static_cast<size_t>(width) * height);
    }
    DeleteObject(bitmap);
    return pixels;
}

double psnr(const RenderedPage& printed, const std::vector<unsigned>& drawn)
{
    double sum = 0;
    const size_t count = static_cast<size_t>(printed.width) * printed.height;
    for (size_t i = 0; i < count && i < drawn.size(); ++i) {
        const unsigned a = printed.pixel(static_cast<int>(i % printed.width), static_cast<int>(i / printed.width));
        const unsigned b = drawn[i] & 0xFFFFFFu;
        for (int shift : {0, 8, 16}) {
            const double d = double((a >> shift) & 0xFF) - double((b >> shift) & 0xFF);
            sum += d * d;
        }
    }
    const double mse = sum / (3.0 * count);
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Ghostscript's png16m run of the whole file: its messages (empty when there are none).
std::string pngMessages(const std::string& file, const std::string& folder)
{
    std::string output;
    const int code = testing_support::RunProgram({"/usr/bin/gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH",
                                                  "-sDEVICE=png16m", "-r72", "-sOutputFile=" + folder + "/png-%d.png",
                                                  file},
                                                 &output, true);
    return code == 0 ? output : "exit " + std::to_string(code) + ": " + output;
}

// The kinds of page a presentation prints: their count, pages and page format.
struct PageKind {
    const char* name;
    int (CShowDoc::*count)() const;
    CPageFrame* (CShowDoc::*page)(int) const;
    CPageFormat* (CShowDoc::*format)() const;
};
constexpr PageKind kSlides{"slides", &CShowDoc::GetSlideCount, &CShowDoc::GetSlide, &CShowDoc::GetSlideFormat};
constexpr PageKind kNotes{"notes", &CShowDoc::GetSpeakerNoteCount, &CShowDoc::GetSpeakerNote,
                          &CShowDoc::GetSpeakerNoteFormat};
constexpr PageKind kHandouts{"handouts", &CShowDoc::GetHandoutCount, &CShowDoc::GetHandout,
                             &CShowDoc::GetHandoutFormat};

// The printed file holds `pages` pages (at least one), Ghostscript renders it without a message,
// and each page matches the document's page of that kind drawn as on screen.
void expectPrintedAsDrawn(const std::string& out, const std::string& folder, CShowDoc* doc, const PageKind& kind,
                          int pages)
{
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(pngMessages(out, folder), "");
    ASSERT_GT(pages, 0);
    ASSERT_EQ(testing_support::CountPostScriptPages(out), pages);
    const CPageFormat* format = (doc->*kind.format)();
    const LONG w = format->GetPageWidth();
    const LONG h = format->GetPageHeight();
    const WorldRect pageRect{-w / 2, h / 2, w / 2, -h / 2};
    for (int n = 1; n <= pages; ++n) {
        SCOPED_TRACE(n);
        RenderedPage printed;
        std::string messages;
        ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, n, &printed, &messages, {"-dUseFastColor=true"}))
            << messages;
        const std::vector<unsigned> drawn =
            drawnAsOnScreen((doc->*kind.page)(n - 1), pageRect, printed.width, printed.height);
        ASSERT_FALSE(drawn.empty());
        EXPECT_GT(psnr(printed, drawn), kMinimumPsnr);
    }
}

TEST_F(PrintCommandTest, SlidesNotesHandoutsAndOutlinePrint)
{
    CShowView* view = startWithThreeColouredSlides();
    ASSERT_NE(view, nullptr);
    CShowDoc* doc = view->GetDocument();

    struct Row {
        const PageKind& kind;
        UINT viewCommand;
    };
    const Row rows[] = {{kSlides, 0}, {kNotes, ID_VIEW_SPEAKER_NOTES}, {kHandouts, ID_VIEW_HANDOUT}};
    const std::string title = ResLoadString(kProgramName);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind.name);
        if (row.viewCommand)
            Command(row.viewCommand);
        // Pages wider than high turn the paper when asked.
        platform::WinTestAnswerMessageBox(title.c_str(), IDYES);
        const std::string out = HostPath((std::string(row.kind.name) + ".ps").c_str());
        TypeNameInNextFileDialog(platform::PathFromHost(out).c_str());
        Command(ID_FILE_PRINT);
        expectPrintedAsDrawn(out, m_hostDir, doc, row.kind, (doc->*row.kind.count)());
    }
    // The outline prints from the outline view; it has no page of its own to compare with.
    Command(ID_VIEW_OUTLINE);
    const std::string outline = HostPath("outline.ps");
    TypeNameInNextFileDialog(platform::PathFromHost(outline).c_str());
    Command(ID_FILE_PRINT);
    ASSERT_TRUE(std::filesystem::exists(outline));
    EXPECT_EQ(pngMessages(outline, m_hostDir), "");
    EXPECT_GE(testing_support::CountPostScriptPages(outline), 1);
    EXPECT_EQ(Exit(), 0);
}


// The print dialog's panel chooses the kind of page, whatever the view: from the slide view of
// a presentation whose notes and handout views were never opened, the notes pages (one per
// slide, the slides added since included), the handouts and the outline print, each on paper
// turned for its pages; the panel's captions name the kind.
HWND panelOf(HWND dialog)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, 1002))
            return child;
    return nullptr;
}

// Chooses the panel's entry of a kind of page (0 slides, 1 notes, 2 handouts, 3 outline) as the
// user does, the panel told of the change.
void chooseInPanel(HWND dialog, int kind)
{
    HWND panel = panelOf(dialog);
    ASSERT_NE(panel, nullptr);
    HWND combo = GetDlgItem(panel, 1002);
    ASSERT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 4);
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(kind), 0);
    SendMessage(panel, WM_COMMAND, MAKEWPARAM(1002, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

TEST_F(PrintCommandTest, TheDialogsPanelChoosesTheKindOfPage)
{
    CShowView* view = startWithThreeColouredSlides();
    ASSERT_NE(view, nullptr);
    CShowDoc* doc = view->GetDocument();

    struct Row {
        const char* name;
        int kind; // the panel's entry
        const PageKind* pages; // null: the outline
        int expectedCount; // 0: the document's count of the kind
        const char* rangeCaption;
    };
    const Row rows[] = {
        {"notes", 1, &kNotes, 3, "Notes pa&ges:"},
        {"handouts", 2, &kHandouts, 0, "Handout pa&ges:"},
        {"outline", 3, nullptr, 0, "Outline pa&ges:"},
        {"slides", 0, &kSlides, 3, "Sl&ides:"},
    };
    const std::string title = ResLoadString(kProgramName);
    platform::WinTestAnswerMessageBox(title.c_str(), IDYES);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string out = HostPath((std::string(row.name) + "-chosen.ps").c_str());
        std::string caption;
        RunInNextDialog([&row, &caption](HWND dialog) {
            chooseInPanel(dialog, row.kind);
            char text[64] = "";
            GetDlgItemText(dialog, 5013, text, sizeof text);
            caption = text;
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        TypeNameInNextFileDialog(platform::PathFromHost(out).c_str());
        Command(ID_FILE_PRINT);
        EXPECT_EQ(caption, row.rangeCaption);
        ASSERT_EQ(view->GetDocument(), doc);
        if (!row.pages) {
            ASSERT_TRUE(std::filesystem::exists(out));
            EXPECT_EQ(pngMessages(out, m_hostDir), "");
            EXPECT_GE(testing_support::CountPostScriptPages(out), 1);
            continue;
        }
        const int count = row.expectedCount ? row.expectedCount : (doc->*row.pages->count)();
        expectPrintedAsDrawn(out, m_hostDir, doc, *row.pages, count);
    }
    EXPECT_EQ(Exit(), 0);
}


// Printing the selection: every slide prints with its selected shapes alone, without the
// page's other shapes, fill and background; the slide of the selection has a fill of its own,
// which is left out as the other shapes are (it stopped the page before its shapes were drawn).
TEST_F(PrintCommandTest, TheSelectionPrintsTheSelectedShapesAlone)
{
    CShowView* view = startWithNewPresentation();
    ASSERT_NE(view, nullptr);
    CShowDoc* doc = view->GetDocument();
    addSlide(view);
    addSlide(view);
    doc->SelectSlide(1);
    CDrawObjectFrame* selected = AddRedRectangle(view, WorldRect{-1000000, 700000, 1000000, -700000});
    ASSERT_NE(selected, nullptr);
    view->GetSelection()->Select(selected, 1, 1, 0);
    const WorldRect blue = {-1200000, -750000, -900000, -900000};
    ASSERT_TRUE(doc->AddFrameToGroup(NewRectangle(blue, RGB(0, 0, 255)), view->GetActivePage(), nullptr));
    const CPageFormat* format = doc->GetSlideFormat();
    const LONG w = format->GetPageWidth(), h = format->GetPageHeight();
    CDrawObjectFrame* fill = NewRectangle(WorldRect{-w / 2, h / 2, w / 2, -h / 2}, RGB(0, 160, 0));
    ASSERT_TRUE(doc->GetSlide(1)->SetFillFrame(fill));
    fill->Release();

    platform::WinTestAnswerMessageBox(ResLoadString(kProgramName), IDYES);
    const std::string out = HostPath("selection.ps");
    RunInNextDialog([](HWND dialog) {
        SendMessage(dialog, WM_COMMAND, 5011, 0);
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    TypeNameInNextFileDialog(platform::PathFromHost(out).c_str());
    Command(ID_FILE_PRINT);

    ASSERT_TRUE(std::filesystem::exists(out));
    ASSERT_EQ(testing_support::CountPostScriptPages(out), 3);
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 2, &page, &messages)) << messages;
    const POINT inRed = pixelOf(page, 0, 0);
    const POINT inBlue = pixelOf(page, -1050000, -825000);
    EXPECT_EQ(testing_support::ColourClass(page.pixel(inRed.x, inRed.y)), "red");
    EXPECT_EQ(testing_support::ColourClass(page.pixel(inBlue.x, inBlue.y)), "white");
    // The other slides print empty.
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 1, &page, &messages)) << messages;
    EXPECT_EQ(testing_support::ColourClass(page.pixel(inRed.x, inRed.y)), "white");
    EXPECT_EQ(Exit(), 0);
}


// A shape with a full-colour pattern fill prints its tiles: a tile image of two red and two blue
// pixels, half an inch each, shows both colours inside the shape (it printed empty).
TEST_F(PrintCommandTest, AFullColourPatternPrintsItsTiles)
{
    CShowView* view = startWithNewPresentation();
    ASSERT_NE(view, nullptr);
    CShowDoc* doc = view->GetDocument();
    std::unique_ptr<ImgImage, BOOL (*)(ImgImage*)> pixels(ImgCreate(IMG_TYPE_RGB, 2, 2, 0, 0), ImgDestroy);
    ASSERT_NE(pixels, nullptr);
    const BYTE colours[4][3] = {{0, 0, 255}, {255, 0, 0}, {255, 0, 0}, {0, 0, 255}};
    for (LONG i = 0; i < 4; ++i)
        std::memcpy(ImgPixelAddress(pixels.get(), i % 2, i / 2), colours[i], 3);
    const DWORD image = FillTileImageRegister(pixels.get());
    ASSERT_NE(image, 0u);
    FillPatternTile tile = {};
    tile.header.type = FillTypeFullColorPattern;
    tile.tile.tileWidth = tile.tile.tileHeight = 254000;
    tile.tileRect[1] = tile.tileRect[2] = 254000;
    tile.imageId = image;
    const WorldRect rect = {-1000000, 700000, 1000000, -700000};
    CDrawObjectFrame* shape = NewRectangle(rect, RGB(255, 255, 255));
    shape->GetContent()->SetFill(WFillHandle::WFillHandleFromRecord(&tile.header, FALSE));
    FillTileImageRelease(image);
    ASSERT_TRUE(doc->AddFrameToGroup(shape, doc->GetSlide(0), nullptr));

    platform::WinTestAnswerMessageBox(ResLoadString(kProgramName), IDYES);
    const std::string out = HostPath("pattern.ps");
    TypeNameInNextFileDialog(platform::PathFromHost(out).c_str());
    Command(ID_FILE_PRINT);

    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(pngMessages(out, m_hostDir), "");
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 1, &page, &messages)) << messages;
    std::map<std::string, int> seen;
    for (LONG x = rect.left + 60000; x < rect.right; x += 127000)
        for (LONG y = rect.bottom + 60000; y < rect.top; y += 127000) {
            const POINT at = pixelOf(page, x, y);
            ++seen[testing_support::ColourClass(page.pixel(at.x, at.y))];
        }
    EXPECT_GT(seen["red"], 10);
    EXPECT_GT(seen["blue"], 10);
    EXPECT_EQ(Exit(), 0);
}

// A picture with transparency (a PNG with an alpha channel) imported over a blue rectangle and
// printed: its opaque pixels print in their colour, and through its transparent ones the blue
// below shows, as on the screen. Before, the transparent pixels printed black.
TEST_F(PrintCommandTest, AnImportedPicturesTransparentPixelsShowWhatLiesBelow)
{
    CShowView* view = startWithNewPresentation();
    ASSERT_NE(view, nullptr);
    CShowDoc* doc = view->GetDocument();
    ASSERT_TRUE(doc->AddFrameToGroup(NewRectangle(WorldRect{-508000, 254000, 508000, -254000}, RGB(0, 0, 255)),
                                     doc->GetSlide(0), nullptr));
    const int before = doc->GetSlide(0)->GetChildCount();
    // Red but for its lower right quarter, which is transparent.
    ASSERT_NO_FATAL_FAILURE(
        importPicture("quarter.png", [](int x, int y) { return x < 48 || y < 24 ? 0xFFFF0000u : 0x00000000u; }));
    ASSERT_EQ(doc->GetSlide(0)->GetChildCount(), before + 1);
    RenderedPage page;
    ASSERT_NO_FATAL_FAILURE(printSlides("picture.ps", &page));
    const struct {
        const char* where;
        LONG x, y;
        const char* colour;
    } points[] = {
        {"left half", -63500, 0, "red"},
        {"upper right quarter", 63500, 30000, "red"},
        {"lower right quarter", 63500, -30000, "blue"},
        {"lower right quarter, near its corner", 120000, -55000, "blue"},
        {"beside the picture", 300000, 0, "blue"},
    };
    for (const auto& p : points) {
        const POINT at = pixelOf(page, p.x, p.y);
        EXPECT_EQ(testing_support::ColourClass(page.pixel(at.x, at.y)), p.colour) << p.where;
    }
    doc->SetModifiedFlag(FALSE); // the import is not to be saved
    EXPECT_EQ(Exit(), 0);
}

// Colours print as the screen shows them: shapes of several colours and a picture holding two
// of them, printed to PostScript and rendered by Ghostscript as it renders any file (its own
// colour profiles), come out within two levels of the colours given (the file carries whole
// per cents). Before, they came out as a press would print their CMYK: bright green as
// 0, 166, 80 and navy as a greyish violet.
TEST_F(PrintCommandTest, PrintedColoursAreTheColoursOnTheScreen)
{
    CShowView* view = startWithNewPresentation();
    ASSERT_NE(view, nullptr);
    CShowDoc* doc = view->GetDocument();
    const struct {
        const char* name;
        COLORREF colour;
    } colours[] = {
        {"bright green", RGB(0, 255, 0)}, {"navy", RGB(0, 0, 128)},       {"orange", RGB(255, 128, 0)},
        {"light grey", RGB(192, 192, 192)}, {"dark red", RGB(128, 0, 0)}, {"sky", RGB(100, 180, 255)},
    };
    const LONG kStep = 300000;
    const LONG left = -kStep * 3;
    for (int i = 0; i < 6; ++i) {
        const WorldRect box{left + i * kStep, 600000, left + i * kStep + 250000, 300000};
        ASSERT_TRUE(doc->AddFrameToGroup(NewRectangle(box, colours[i].colour), doc->GetSlide(0), nullptr));
    }
    // Bright green on the left, navy on the right.
    ASSERT_NO_FATAL_FAILURE(
        importPicture("colours.png", [](int x, int) { return x < 48 ? 0xFF00FF00u : 0xFF000080u; }));
    RenderedPage page;
    ASSERT_NO_FATAL_FAILURE(printSlides("colours.ps", &page));
    auto expectColour = [&](const char* name, LONG x, LONG y, COLORREF expected) {
        const POINT at = pixelOf(page, x, y);
        const unsigned printed = page.pixel(at.x, at.y);
        const int channels[3][2] = {{int(printed >> 16) & 255, GetRValue(expected)},
                                    {int(printed >> 8) & 255, GetGValue(expected)},
                                    {int(printed) & 255, GetBValue(expected)}};
        for (const auto& channel : channels)
            EXPECT_NEAR(channel[0], channel[1], 2) << name << ": printed " << std::hex << printed;
    };
    for (int i = 0; i < 6; ++i)
        expectColour(colours[i].name, left + i * kStep + 125000, 450000, colours[i].colour);
    expectColour("picture, green half", -63500, 0, RGB(0, 255, 0));
    expectColour("picture, navy half", 63500, 0, RGB(0, 0, 128));
    doc->SetModifiedFlag(FALSE); // the import is not to be saved
    EXPECT_EQ(Exit(), 0);
}


// The paper question is asked once per print dialog: the slides of the slide view are wider
// than the paper and the user turns it; choosing notes pages and then handouts in the panel
// asks nothing more (a No given to a repeated question left the handouts on turned paper),
// the paper follows the pages chosen, and the handouts print on upright paper as drawn.
TEST_F(PrintCommandTest, ThePaperQuestionIsAskedOnceAndItsAnswerFollowsThePagesChosen)
{
    CShowView* view = startWithThreeColouredSlides();
    ASSERT_NE(view, nullptr);
    CShowDoc* doc = view->GetDocument();
    const std::string title = ResLoadString(kProgramName);
    platform::WinTestClearAnswers();
    platform::WinTestAnswerMessageBoxOnce(title.c_str(), IDYES);
    platform::WinTestAnswerMessageBox(title.c_str(), IDNO);
    const std::string out = HostPath("handouts-after-slides.ps");
    struct Paper {
        bool upright;
        size_t questions;
    };
    std::vector<Paper> papers;
    RunInNextDialog([&papers](HWND dialog) {
        PrintJobBlock* job = PrnDlgJob(dialog);
        ASSERT_NE(job, nullptr);
        auto paper = [job] { return Paper{job->PaperWidth < job->PaperHeight, platform::WinTestMessageBoxes().size()}; };
        papers.push_back(paper());
        for (int kind : {1, 2}) {
            chooseInPanel(dialog, kind);
            papers.push_back(paper());
        }
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    TypeNameInNextFileDialog(platform::PathFromHost(out).c_str());
    Command(ID_FILE_PRINT);
    ASSERT_EQ(papers.size(), 3u);
    EXPECT_FALSE(papers[0].upright) << "slides";
    EXPECT_EQ(papers[0].questions, 1u);
    EXPECT_TRUE(papers[1].upright) << "notes";
    EXPECT_TRUE(papers[2].upright) << "handouts";
    EXPECT_EQ(papers[2].questions, 1u);
    expectPrintedAsDrawn(out, m_hostDir, doc, kHandouts, doc->GetHandoutCount());
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 1, &page, &messages)) << messages;
    EXPECT_LT(page.width, page.height);
    EXPECT_EQ(Exit(), 0);
}

// File > Print Preview names the page it shows by the kind of the view it was given from.
TEST_F(PrintCommandTest, ThePreviewNamesThePagesOfTheView)
{
    constexpr int kPreviewCaption = 5058;
    CShowView* view = startWithNewPresentation();
    ASSERT_NE(view, nullptr);
    platform::WinTestAnswerMessageBox(ResLoadString(kProgramName), IDYES);
    const struct {
        UINT viewCommand;
        const char* page;
    } rows[] = {{ID_VIEW_SPEAKER_NOTES, "(Notes page 1)"}, {ID_VIEW_HANDOUT, "(Handout page 1)"}, {ID_VIEW_SLIDE, "(Slide 1)"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        Command(row.viewCommand);
        std::string caption;
        RunInNextDialog([&caption](HWND preview) {
            char text[160] = "";
            GetDlgItemText(preview, kPreviewCaption, text, sizeof text);
            caption = text;
            EndDialog(preview, 0);
        });
        Command(ID_FILE_PRINT_PREVIEW);
        EXPECT_NE(caption.find(row.page), std::string::npos) << caption;
    }
    EXPECT_EQ(Exit(), 0);
}

// The child of a dialog (at any depth) that holds control id, null when none does.
HWND childHolding(HWND dialog, int id)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgItem(child, id))
            return child;
        if (HWND deeper = childHolding(child, id))
            return deeper;
    }
    return nullptr;
}

// File > Print > Options offers the Separations page between Layout and Prepress; separations
// switched on there print one sheet per process plate of the slide.
TEST_F(PrintCommandTest, TheOptionsOfferSeparationsThatPrintAPlateASheet)
{
    constexpr int kTabs = 5069;
    constexpr int kSeparations = 6010;
    CShowView* view = startWithNewPresentation();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(AddRedRectangle(view, WorldRect{-1000000, 700000, 0, 0}), nullptr);
    platform::WinTestAnswerMessageBox(ResLoadString(kProgramName), IDYES);
    std::vector<std::string> tabs;
    bool pageShown = false;
    const std::string out = HostPath("separated.ps");
    RunInNextDialog([this, &out, &tabs, &pageShown](HWND print) {
        RunInNextDialog([this, &out, print, &tabs, &pageShown](HWND options) {
            HWND tabControl = GetDlgItem(options, kTabs);
            ASSERT_NE(tabControl, nullptr);
            const LRESULT count = SendMessage(tabControl, TCM_GETITEMCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                char text[64] = "";
                TCITEM item{};
                item.mask = TCIF_TEXT;
                item.pszText = text;
                item.cchTextMax = sizeof text;
                SendMessage(tabControl, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
                tabs.push_back(text);
            }
            SendMessage(tabControl, TCM_SETCURSEL, 1, 0);
            NMHDR header{tabControl, static_cast<UINT_PTR>(kTabs), TCN_SELCHANGE};
            SendMessage(options, WM_NOTIFY, kTabs, reinterpret_cast<LPARAM>(&header));
            HWND page = childHolding(options, kSeparations);
            ASSERT_NE(page, nullptr);
            pageShown = IsWindowVisible(page) != FALSE;
            HWND box = GetDlgItem(page, kSeparations);
            SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
            SendMessage(page, WM_COMMAND, MAKEWPARAM(kSeparations, BN_CLICKED), reinterpret_cast<LPARAM>(box));
            PostMessage(options, WM_COMMAND, IDOK, 0);
            PostMessage(print, WM_COMMAND, IDOK, 0);
            TypeNameInNextFileDialog(platform::PathFromHost(out).c_str());
        });
        PostMessage(print, WM_COMMAND, PrnIdOptions, 0);
    });
    Command(ID_FILE_PRINT);
    EXPECT_EQ(tabs, (std::vector<std::string>{"Layout", "Separations", "Prepress"}));
    EXPECT_TRUE(pageShown);
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(pngMessages(out, m_hostDir), "");
    EXPECT_EQ(testing_support::CountPostScriptPages(out), 4);
    EXPECT_EQ(Exit(), 0);
}

// The panel's kind of page in File > Print, then Options: the preview names the page of the
// kind chosen, whatever the view the print came from (here the slide view).
TEST_F(PrintCommandTest, TheOptionsPreviewNamesThePagesChosenInThePanel)
{
    constexpr int kPreviewCaption = 5058;
    CShowView* view = startWithNewPresentation();
    ASSERT_NE(view, nullptr);
    platform::WinTestAnswerMessageBox(ResLoadString(kProgramName), IDYES);
    const struct {
        int kind;
        const char* page;
    } rows[] = {{1, "(Notes page 1)"}, {2, "(Handout page 1)"}, {3, "(Outline page 1)"}, {0, "(Slide 1)"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        std::string caption;
        RunInNextDialog([this, &row, &caption](HWND print) {
            chooseInPanel(print, row.kind);
            RunInNextDialog([print, &caption](HWND options) {
                char text[160] = "";
                GetDlgItemText(options, kPreviewCaption, text, sizeof text);
                caption = text;
                PostMessage(options, WM_COMMAND, IDCANCEL, 0);
                PostMessage(print, WM_COMMAND, IDCANCEL, 0);
            });
            PostMessage(print, WM_COMMAND, PrnIdOptions, 0);
        });
        Command(ID_FILE_PRINT);
        EXPECT_NE(caption.find(row.page), std::string::npos) << caption;
    }
    EXPECT_EQ(Exit(), 0);
}

// Notes pages and handouts show the slides on their own background: a navy background and a
// bright green shape print in the colours the screen shows, rendered by Ghostscript as it
// renders any file (a colour given to the interpreter as CMYK comes out of its press profile
// much duller: the green as 0, 166, 80, the navy as 83, 78, 126).
TEST_F(PrintCommandTest, NotesAndHandoutsPrintTheSlidesColoursAsOnTheScreen)
{
    CShowView* view = startWithNewPresentation();
    ASSERT_NE(view, nullptr);
    CShowDoc* doc = view->GetDocument();
    CPageFrame* slide = doc->GetSlide(0);
    const CPageFormat* format = doc->GetSlideFormat();
    const LONG w = format->GetPageWidth();
    const LONG h = format->GetPageHeight();
    ASSERT_NE(slide->GetBackground(), nullptr);
    ASSERT_TRUE(doc->AddFrameToGroup(NewRectangle(WorldRect{-w / 2, h / 2, w / 2, -h / 2}, RGB(0, 0, 128)),
                                     slide->GetBackground(), nullptr));
    ASSERT_TRUE(doc->AddFrameToGroup(NewRectangle(WorldRect{-w / 4, h / 4, w / 4, -h / 4}, RGB(0, 255, 0)), slide,
                                     nullptr));
    const std::string title = ResLoadString(kProgramName);
    const struct {
        const char* name;
        UINT viewCommand;
    } rows[] = {{"notes", ID_VIEW_SPEAKER_NOTES}, {"handouts", ID_VIEW_HANDOUT}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Command(row.viewCommand);
        platform::WinTestAnswerMessageBox(title.c_str(), IDYES);
        const std::string out = HostPath((std::string(row.name) + "-colours.ps").c_str());
        TypeNameInNextFileDialog(platform::PathFromHost(out).c_str());
        Command(ID_FILE_PRINT);
        RenderedPage page;
        std::string messages;
        ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 1, &page, &messages)) << messages;
        // Pixels of the colour within a level or two on every channel. The slide's picture is
        // at least an inch and a half wide on either page.
        const struct {
            const char* name;
            COLORREF colour;
            int atLeast;
        } colours[] = {{"navy", RGB(0, 0, 128), 1000}, {"bright green", RGB(0, 255, 0), 500}};
        for (const auto& colour : colours) {
            int n = 0;
            for (int y = 0; y < page.height; ++y)
                for (int x = 0; x < page.width; ++x) {
                    const unsigned p = page.pixel(x, y);
                    if (std::abs(int(p >> 16 & 255) - GetRValue(colour.colour)) <= 2 &&
                        std::abs(int(p >> 8 & 255) - GetGValue(colour.colour)) <= 2 &&
                        std::abs(int(p & 255) - GetBValue(colour.colour)) <= 2)
                        ++n;
                }
            EXPECT_GT(n, colour.atLeast) << colour.name;
        }
    }
    EXPECT_EQ(Exit(), 0);
}

// The printer's paper lies wider than high (as its own settings dialog may leave it) and the
// handouts stand upright: choosing them in the panel asks whether to turn the paper, once. The
// user answers No, so the paper stays as it is; the handout page prints at its own size centred
// on that paper, its top row cut by the paper's edge, as the page drawn on such paper shows it.
// Fitting it to the paper is the Layout page's Fit to page.
TEST_F(PrintCommandTest, ANoToThePaperQuestionPrintsTheHandoutsAsDrawnOnThePaperAsItIs)
{
    CShowView* view = startWithThreeColouredSlides();
    ASSERT_NE(view, nullptr);
    CShowDoc* doc = view->GetDocument();
    Command(ID_VIEW_HANDOUT);
    platform::WinTestClearAnswers();
    platform::WinTestAnswerMessageBox(ResLoadString(kProgramName), IDNO);
    const std::string out = HostPath("handouts-on-turned-paper.ps");
    bool turned = false;
    RunInNextDialog([&turned](HWND dialog) {
        PrintJobBlock* job = PrnDlgJob(dialog);
        ASSERT_NE(job, nullptr);
        ASSERT_TRUE(job->DevMode);
        job->DevMode->dmOrientation = DMORIENT_LANDSCAPE;
        job->DevMode->dmFields |= DM_ORIENTATION;
        PrnQueryDevice(job, 0, 0);
        for (int kind : {1, 2}) {
            chooseInPanel(dialog, kind);
        }
        turned = job->PaperWidth > job->PaperHeight;
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    TypeNameInNextFileDialog(platform::PathFromHost(out).c_str());
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(turned);
    EXPECT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    expectPrintedAsDrawn(out, m_hostDir, doc, kHandouts, doc->GetHandoutCount());
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 1, &page, &messages)) << messages;
    EXPECT_GT(page.width, page.height);
    EXPECT_EQ(Exit(), 0);
}

// A slide larger than the printable area of the paper, the paper turned to it, prints fitted to
// that area with its proportions kept: strips along its left and right edges both print, the
// left one from the printable area's left edge and the right one to its right edge. A slide
// that fits prints at its own size, centred. The expected places follow the fitting rule: the
// printable area centred on the paper, narrowed to the slide's proportions. The slide is fitted
// whole also when it draws on one side only: its left strip keeps its place and size.
TEST_F(PrintCommandTest, ASlideLargerThanThePaperIsFittedToThePrintableArea)
{
    constexpr LONG kStrip = 50800; // 0.2 inch
    const struct {
        const char* name;
        LONG width, height; // of the slide, world units
        bool fitted;
        bool rightStrip;
    } cases[] = {
        {"10 x 7.5 in", 2540000, 1905000, false, true},
        {"12 x 8.44 in", 3048000, 2143760, true, true},
        {"12 x 8.44 in, left strip alone", 3048000, 2143760, true, false},
    };
    CShowView* view = startWithNewPresentation();
    ASSERT_NE(view, nullptr);
    CShowDoc* doc = view->GetDocument();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc->GetSlideFormat()->SetPageSize(c.width, c.height);
        CPageFrame* slide = doc->GetSlide(0);
        slide->UpdateFromOwner();
        while (CFrame* child = slide->GetFirstChild())
            ASSERT_TRUE(slide->RemoveChild(child));
        const LONG w = c.width / 2, h = c.height / 2;
        ASSERT_TRUE(doc->AddFrameToGroup(NewRectangle({-w, h, -w + kStrip, -h}, RGB(255, 0, 0)), slide, nullptr));
        if (c.rightStrip) {
            ASSERT_TRUE(doc->AddFrameToGroup(NewRectangle({w - kStrip, h, w, -h}, RGB(0, 0, 255)), slide, nullptr));
        }
        RenderedPage page;
        printSlides(("slide-" + std::to_string(++n) + ".ps").c_str(), &page);
        ASSERT_GT(page.width, page.height);

        // The paper and its printable area as the printer gives them, turned to the slide.
        PrintRequest* request = PrnRequestCreate();
        ASSERT_NE(request, nullptr);
        const PrintJobBlock* job = request->Job;
        const double paperW = std::max(job->PaperWidth, job->PaperHeight);
        const double paperH = std::min(job->PaperWidth, job->PaperHeight);
        const double areaW = std::max(job->PrintableWidth, job->PrintableHeight);
        const double areaH = std::min(job->PrintableWidth, job->PrintableHeight);
        PrnRequestFree(request);
        double scale = 1;
        if (c.fitted) {
            ASSERT_GT(c.width, areaW);
            scale = std::min(areaW / c.width, areaH / c.height);
        }
        const double left = (paperW - c.width * scale) / 2;
        const auto px = [](double world) { return world * kDpi / 254000; };
        const testing_support::ColourBox red = testing_support::FindColour(page, "red");
        const testing_support::ColourBox blue = testing_support::FindColour(page, "blue");
        ASSERT_GE(red.right, 0);
        EXPECT_NEAR(red.left, px(left), 1.5);
        EXPECT_NEAR(red.width(), px(kStrip * scale), 1.5);
        if (c.rightStrip) {
            ASSERT_GE(blue.right, 0);
            EXPECT_NEAR(blue.right + 1, px(left + c.width * scale), 1.5);
        }
        EXPECT_NEAR(red.height(), px(c.height * scale), 1.5);
        EXPECT_NEAR(red.top, px((paperH - c.height * scale) / 2), 1.5);
    }
    EXPECT_EQ(Exit(), 0);
}


// The print starts from the program's printer: the printer, paper and orientation that Print
// Setup chose, or that the last confirmed print left. The paper question is asked only when
// the pages and that paper are turned differently, so a wide slide printed after Print Setup
// chose landscape, or printed a second time after the paper was turned, asks nothing.
TEST_F(PrintCommandTest, ThePrintStartsFromTheProgramsPrinter)
{
    const struct {
        const char* name;
        bool setUpLandscape; // Print Setup chooses landscape before the first print
        size_t questions[2]; // asked at the first and the second print
    } cases[] = {
        {"print setup chose landscape", true, {0, 0}},
        {"paper turned at the first print", false, {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CShowView* view = startWithNewPresentation();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(AddRedRectangle(view, WorldRect{-1000000, 700000, 0, 0}), nullptr);
        const std::string title = ResLoadString(kProgramName);
        if (c.setUpLandscape) {
            RunInNextDialog([](HWND dialog) {
                CheckRadioButton(dialog, IDC_PRINT_PORTRAIT, IDC_PRINT_LANDSCAPE, IDC_PRINT_LANDSCAPE);
                PostMessage(dialog, WM_COMMAND, IDOK, 0);
            });
            Command(ID_FILE_PRINT_SETUP);
        }
        for (int n = 0; n < 2; ++n) {
            SCOPED_TRACE(n + 1);
            platform::WinTestClearAnswers();
            platform::WinTestAnswerMessageBox(title.c_str(), IDYES);
            const std::string name = "setup-" + std::to_string(c.setUpLandscape) + "-" + std::to_string(n) + ".ps";
            const std::string out = HostPath(name.c_str());
            TypeNameInNextFileDialog(platform::PathFromHost(out).c_str());
            Command(ID_FILE_PRINT);
            EXPECT_EQ(platform::WinTestMessageBoxes().size(), c.questions[n]);
            RenderedPage page;
            std::string messages;
            ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 1, &page, &messages)) << messages;
            EXPECT_GT(page.width, page.height);
            const POINT inRed = pixelOf(page, -500000, 350000);
            EXPECT_EQ(testing_support::ColourClass(page.pixel(inRed.x, inRed.y)), "red");
        }
        EXPECT_EQ(Exit(), 0);
    }
}

} // namespace
