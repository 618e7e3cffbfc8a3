// Drawing the preview: the desk, the paper with its folded corner and printable area, the page
// images at the placement of their pages (one page a sheet and two across), the placeholder, the
// negative, plates, the handles and the page image cache.
#include "tests/printman/preview/previewjob.h"

#include "fills/fillrecords.h"
#include "foundation/cfg.h"
#include "printman/imposition.h"
#include "printman/printrun.h"
#include "printman/ui/printoptions.h"
#include "psengine/psengine.h"
#include "tests/support/tempdir.h"
#include "udx/udx.h"
#include "platform/system/profile.h"
#include "platform/window/window.h"
#include "tests/support/canvas.h"

#include <algorithm>
#include <cstring>

namespace previewtest {
namespace {

constexpr int kSize = 400;
constexpr COLORREF kDesk = RGB(128, 128, 128);
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kPlaceholder = RGB(192, 192, 192);

class PreviewDrawTest : public PreviewJobTest {
protected:
    void Paint(Canvas& canvas)
    {
        PrnPreviewPaint(canvas.dc(), canvas.width(), canvas.height(), m_job, State());
    }
    // The pixel of a page-frame world point (the paper centred, y up).
    COLORREF At(const Canvas& canvas, LONG x, LONG y) const
    {
        const POINT p = PrnPreviewToDevice(State()->Mapping, POINT{x, y});
        return canvas.pixel(p.x, p.y);
    }
    // The centre of page n's square where a page entry's placement puts it.
    POINT SquareCentreOnSheet(int page) const
    {
        const PrintPageEntry& entry = m_job->Pages[page - 1];
        const RECT& p = entry.Placement; // paper frame
        // The square's centre in the page's bounds, carried to the placement.
        const LONG bx = (page - 1) * kInch + kInch / 2 - entry.Bounds.left;
        const LONG by = entry.Bounds.top;
        const LONG x = p.left + MulDiv(bx, p.right - p.left, entry.Bounds.right - entry.Bounds.left);
        const LONG y = p.top + MulDiv(by, p.bottom - p.top, entry.Bounds.top - entry.Bounds.bottom);
        return POINT{x - m_job->PaperWidth / 2, m_job->PaperHeight / 2 - y};
    }
};

TEST_F(PreviewDrawTest, MappingFitsTheSheetBesideTheRulersWithAMargin)
{
    StartJob(1);
    CreateControl(kSize, kSize);
    const int t = PrnPreviewRulerThickness(State());
    ASSERT_GT(t, 0);
    const PreviewMapping m = PrnPreviewMapping(m_job, kSize, kSize, t, false);
    // The longer side (11 inches) spans the window less the rulers' thickness and 21 pixels,
    // centred on what the rulers along the top and left edges leave free.
    const LONG reference = std::max(m_job->PaperWidth, m_job->PaperHeight);
    EXPECT_EQ(m.Extent, reference + static_cast<LONG>(double(t + 21) / kSize * reference));
    EXPECT_EQ(PrnPreviewToDevice(m, POINT{0, 0}).x, (kSize + t) / 2);
    EXPECT_EQ(PrnPreviewToDevice(m, POINT{0, 0}).y, (kSize + t) / 2);
    const POINT top = PrnPreviewToDevice(m, POINT{0, m_job->PaperHeight / 2});
    EXPECT_NEAR(top.y, (kSize + t) / 2 - kSize / 2 * reference / m.Extent, 1);
    EXPECT_GT(top.y, t);
    m_job->Flags2 |= PrnFlag2Mirror;
    EXPECT_EQ(PrnPreviewToDevice(PrnPreviewMapping(m_job, kSize, kSize, t, false), POINT{kInch, 0}).x,
              2 * ((kSize + t) / 2) - PrnPreviewToDevice(m, POINT{kInch, 0}).x);
}

// The sheet's size that fills the preview: its longer side, but in the full-screen preview the
// mean of the sides of a sheet at least as wide as high.
TEST_F(PreviewDrawTest, TheFullScreenPreviewSizesAWideSheetByTheMeanOfItsSides)
{
    StartJob(1);
    struct Case {
        const char* name;
        LONG width, height; // the paper, in inches
        bool fullScreen;
        LONG reference; // world units
    };
    const Case cases[] = {
        {"portrait", 8, 11, false, 11 * kInch},      {"portrait, full screen", 8, 11, true, 11 * kInch},
        {"landscape", 11, 8, false, 11 * kInch},     {"landscape, full screen", 11, 8, true, 19 * kInch / 2},
        {"square, full screen", 10, 10, true, 10 * kInch},
    };
    constexpr int kRulers = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_job->PaperWidth = c.width * kInch;
        m_job->PaperHeight = c.height * kInch;
        const LONG reference = c.reference;
        const PreviewMapping m = PrnPreviewMapping(m_job, kSize, kSize, kRulers, c.fullScreen);
        EXPECT_EQ(m.Extent, reference + static_cast<LONG>(double(kRulers + 21) / kSize * reference));
    }
}

TEST_F(PreviewDrawTest, OnePageSheetShowsPaperFoldAndThePageAtItsPlacement)
{
    StartJob(1);
    CreateControl(kSize, kSize);
    m_job->Flags2 |= 1u << 23; // page contents
    Canvas canvas(kSize, kSize);
    Paint(canvas);
    const LONG halfW = m_job->PaperWidth / 2, halfH = m_job->PaperHeight / 2;
    EXPECT_EQ(canvas.pixel(2, 2), kDesk);
    EXPECT_EQ(At(canvas, -halfW + kInch / 4, -halfH + kInch / 4), kPaper);
    // The folded corner is cut off the paper: the desk shows at the paper's corner point.
    EXPECT_EQ(At(canvas, halfW - kInch / 20, halfH - kInch / 20), kDesk);
    EXPECT_EQ(At(canvas, -halfW + kInch / 20, halfH - kInch / 20), kPaper);
    const POINT centre = SquareCentreOnSheet(1);
    EXPECT_EQ(At(canvas, centre.x, centre.y), kPageColours[0]);
    EXPECT_EQ(At(canvas, centre.x - kInch, centre.y), kPaper);
    // The page's item carries its placement on the sheet, selected, with black corner handles.
    ASSERT_EQ(State()->ItemCount, 1);
    const PreviewItem& item = State()->Items[0];
    EXPECT_EQ(item.IsSelected, 1);
    const RECT& r = item.DeviceRect;
    EXPECT_EQ(canvas.pixel(r.left, r.top), kBlack);
    EXPECT_EQ(canvas.pixel(r.right, r.bottom), kBlack);
    if (m_job->PrintableWidth < m_job->PaperWidth) {
        // The printable area's left side is dotted.
        const POINT a = PrnPreviewToDevice(State()->Mapping, POINT{-m_job->PrintableWidth / 2, 0});
        int black = 0;
        for (int y = a.y - 20; y < a.y + 20; ++y)
            black += canvas.pixel(a.x, y) == kBlack;
        EXPECT_GT(black, 5);
        EXPECT_LT(black, 40);
    }
}

// Scaled into the printable area, the page shows as it prints: everything printed (page 1's inch
// square) is scaled by the smaller of the printable width and height over the square's size,
// about the square's centre brought to the paper's centre. The paper keeps its own scale.
TEST_F(PreviewDrawTest, ScaledToThePrintableAreaThePageShowsAsItPrints)
{
    StartJob(1);
    CreateControl(kSize, kSize);
    m_job->Flags2 |= 1u << 23; // page contents
    ASSERT_EQ(SquareCentreOnSheet(1).x, kInch / 2);
    ASSERT_EQ(SquareCentreOnSheet(1).y, 0);
    m_job->Flags2 |= PrnFlag2ScaleToPrintable;
    Canvas canvas(kSize, kSize);
    Paint(canvas);
    const double scale = std::min(double(m_job->PrintableWidth), double(m_job->PrintableHeight)) / kInch;
    const LONG half = static_cast<LONG>(scale * kInch / 2);
    // Inside the scaled square's corners, and outside its top edge.
    EXPECT_EQ(At(canvas, -half + kInch / 4, half - kInch / 4), kPageColours[0]);
    EXPECT_EQ(At(canvas, half - kInch / 4, -half + kInch / 4), kPageColours[0]);
    EXPECT_EQ(At(canvas, 0, half + kInch / 4), kPaper);
    ASSERT_EQ(State()->ItemCount, 1);
    const RECT expected = PrnPreviewRectToDevice(State()->Mapping, WorldRect{-half, half, half, -half});
    const RECT& item = State()->Items[0].DeviceRect;
    EXPECT_NEAR(item.left, expected.left, 2);
    EXPECT_NEAR(item.top, expected.top, 2);
    EXPECT_NEAR(item.right, expected.right, 2);
    EXPECT_NEAR(item.bottom, expected.bottom, 2);
    const LONG halfW = m_job->PaperWidth / 2, halfH = m_job->PaperHeight / 2;
    EXPECT_EQ(At(canvas, halfW - kInch / 20, halfH - kInch / 20), kDesk);
}

TEST_F(PreviewDrawTest, WithoutContentsAPageIsACrossedPlaceholder)
{
    StartJob(1);
    CreateControl(kSize, kSize);
    Canvas canvas(kSize, kSize);
    Paint(canvas);
    EXPECT_EQ(m_client.drawn, 1); // the scan only: no image was rendered
    const RECT& r = State()->Items[0].DeviceRect;
    EXPECT_EQ(canvas.pixel((r.left + r.right) / 2, r.top + (r.bottom - r.top) / 4), kPlaceholder);
    EXPECT_EQ(canvas.pixel(r.left + 1, r.top + 1), kBlack); // diagonal from the corner
}

TEST_F(PreviewDrawTest, TwoAcrossPutsEachPageInItsCell)
{
    StartJob(2, 2, 1);
    CreateControl(kSize, kSize);
    m_job->Flags2 |= 1u << 23;
    Canvas canvas(kSize, kSize);
    Paint(canvas);
    ASSERT_EQ(State()->ItemCount, 2);
    const WorldRect& pageRect = m_job->PageRect;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const PreviewItem& item = State()->Items[i];
        EXPECT_EQ(item.Page, i);
        // The page rectangle is mapped onto the cell: the centre of page n's square, at
        // (n - 0.5 inch, 0) on its page, lands at the same place of the cell.
        const WorldRect& cell = item.CellRect;
        const LONG x = cell.left + MulDiv(i * kInch + kInch / 2 - pageRect.left, cell.right - cell.left,
                                          pageRect.right - pageRect.left);
        const LONG y = cell.top - MulDiv(pageRect.top, cell.top - cell.bottom, pageRect.top - pageRect.bottom);
        EXPECT_EQ(At(canvas, x, y), kPageColours[i]);
        // Nothing of the other page is inside the cell (its dotted outline aside).
        int other = 0;
        const RECT& r = item.DeviceRect;
        for (int py = r.top + 2; py < r.bottom - 2; ++py)
            for (int px = r.left + 2; px < r.right - 2; ++px)
                other += canvas.pixel(px, py) == kPageColours[1 - i];
        EXPECT_EQ(other, 0);
    }
    EXPECT_LE(State()->Items[0].DeviceRect.right, State()->Items[1].DeviceRect.left);
    // A multi-page sheet offers only the marker corners.
    for (const PreviewHandle& h : State()->Items[0].Handles)
        EXPECT_EQ(h.Active, h.Code >= PrnHandleMarkBottomRight ? 1 : 0) << h.Code;
}

TEST_F(PreviewDrawTest, PagesOfATwoUpSheetShowAtTheirPlacementCentredOrNot)
{
    // Page n's inch square lies at (n - 1, 0.5)-(n, -0.5) inches of its 8 x 6 inch page (probes
    // of the centred case are from the centred square's place, the other cases from page n's). In its
    // cell the page shows where the print run puts it: at its own position, centred on its page
    // frame once the pages are centred, or at its own top-left corner at half size once the job
    // scales them by half. Probes are inches of the page frame, carried onto the cell.
    struct Probe {
        double x, y;
        bool inked;
    };
    struct Case {
        const char* name;
        bool centre;
        LONG scale;
        std::vector<Probe> probes;
    } cases[] = {
        {"own position", false, 100, {{0.5, 0, true}, {-0.5, 0, false}}},
        {"centred", true, 100, {{-0.25, 0, true}, {0.75, 0, false}}},
        {"half size", false, 50, {{0.25, 0.25, true}, {0.75, 0.25, false}, {0.25, -0.25, false}}},
    };
    constexpr int kLarge = 800;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeJob();
        StartJob(2, 2, 1);
        CreateControl(kLarge, kLarge);
        m_job->Flags2 |= 1u << 23;
        if (c.scale != 100) {
            // Scanned again at that scale, as a new job would be.
            m_job->ScaleX = m_job->ScaleY = c.scale;
            m_job->Flags2 &= ~DWORD(PrnFlag2ScanCurrent);
            ASSERT_EQ(PrnScanResources(m_job, 1, nullptr, 1), 1);
        }
        // The preview's own command centres every page.
        if (c.centre)
            PrnPlaceApplyToPages(m_job, State(), POINT{0, 0}, 100, 100, 1, 0, 0, PrnApplyCentre);
        Canvas canvas(kLarge, kLarge);
        Paint(canvas);
        ASSERT_EQ(State()->ItemCount, 2);
        const WorldRect& frame = m_job->PageRect;
        for (int i = 0; i < 2; ++i) {
            const WorldRect& cell = State()->Items[i].CellRect;
            for (const Probe& p : c.probes) {
                // A centred square is the same on both pages.
                const LONG px = (c.centre ? 0 : i * kInch) + static_cast<LONG>(p.x * kInch);
                const LONG py = static_cast<LONG>(p.y * kInch);
                const LONG x = cell.left + MulDiv(px - frame.left, cell.right - cell.left, frame.right - frame.left);
                const LONG y = cell.top - MulDiv(frame.top - py, cell.top - cell.bottom, frame.top - frame.bottom);
                EXPECT_EQ(At(canvas, x, y), p.inked ? kPageColours[i] : kPaper)
                    << "page " << i + 1 << " at " << p.x << ", " << p.y;
            }
            // The placement the print run takes is where the preview showed the page.
            const RECT& placed = m_job->Pages[i].Placement;
            const LONG left = c.centre ? (m_job->PaperWidth - kInch * c.scale / 100) / 2
                                       : m_job->PaperWidth / 2 + i * kInch;
            EXPECT_EQ(placed.left, left) << "page " << i + 1;
            EXPECT_EQ(placed.right - placed.left, kInch * c.scale / 100) << "page " << i + 1;
        }
    }
}

// A page of two halves: red left of its centre, blue right of it.
int drawHalves(WUdxHead* pipeline, LONG, LONG, PrintRequest*)
{
    const COLORREF colours[2] = {RGB(255, 0, 0), RGB(0, 0, 255)};
    for (int half = 0; half < 2; ++half) {
        FillUniform fill{};
        fill.header.type = FillTypeUniform;
        fill.color.model = ClrModelRGB;
        fill.color.comp[0] = GetBValue(colours[half]);
        fill.color.comp[1] = GetGValue(colours[half]);
        fill.color.comp[2] = GetRValue(colours[half]);
        PSOptionsInit(&fill.psOptions);
        UdxAttributePair pair{&fill.header, nullptr, nullptr, 0, nullptr};
        const WorldRect rect{(half - 1) * kInch, kInch / 2, half * kInch, -kInch / 2};
        UdxDrawRectFromBounds(pipeline, &pair, &rect, nullptr, nullptr);
    }
    return 0;
}

TEST_F(PreviewDrawTest, AFoldLayoutShowsItsTurnedPageUpsideDown)
{
    // The tent card: page 2 turned above page 1.
    StartJob(2, 1, 1, 4);
    m_job->DrawPage = drawHalves;
    m_job->Flags2 &= ~DWORD(PrnFlag2ScanCurrent);
    ASSERT_EQ(PrnScanResources(m_job, 1, nullptr, 1), 1);
    CreateControl(kSize, kSize);
    m_job->Flags2 |= 1u << 23;
    Canvas canvas(kSize, kSize);
    Paint(canvas);
    ASSERT_EQ(State()->ItemCount, 2);
    for (int i = 0; i < 2; ++i) {
        const PreviewItem& item = State()->Items[i];
        SCOPED_TRACE(item.Page);
        const WorldRect& cell = item.CellRect;
        const LONG x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
        const bool turned = item.Page == 1;
        EXPECT_EQ(turned, cell.left > cell.right);
        EXPECT_EQ(At(canvas, x - kInch / 2, y), turned ? RGB(0, 0, 255) : RGB(255, 0, 0));
        EXPECT_EQ(At(canvas, x + kInch / 2, y), turned ? RGB(255, 0, 0) : RGB(0, 0, 255));
    }
}

TEST_F(PreviewDrawTest, TheNextSheetShowsItsPageAtItsOwnPlacement)
{
    StartJob(2);
    CreateControl(kSize, kSize);
    m_job->Flags2 |= 1u << 23;
    Canvas canvas(kSize, kSize);
    Paint(canvas);
    const RECT first = m_job->Pages[0].Placement;
    State()->CurrentSheet = 1;
    Paint(canvas);
    EXPECT_EQ(State()->CurrentEntry, 1);
    const RECT& second = m_job->Pages[1].Placement;
    EXPECT_EQ(State()->ImageRect.left, second.left);
    EXPECT_EQ(State()->ImageRect.top, second.top);
    EXPECT_EQ(m_job->Pages[0].Placement.left, first.left); // the first page keeps its own
    const POINT centre = SquareCentreOnSheet(2);
    EXPECT_EQ(At(canvas, centre.x, centre.y), kPageColours[1]);
}

TEST_F(PreviewDrawTest, ContentLeftOutOfThePrintIsLeftOutOfThePreview)
{
    StartJob(1);
    CreateControl(kSize, kSize);
    m_job->Flags2 |= 1u << 23;
    m_job->Flags3 |= 1u << 21; // no vector shapes
    Canvas canvas(kSize, kSize);
    Paint(canvas);
    const POINT centre = SquareCentreOnSheet(1);
    EXPECT_EQ(At(canvas, centre.x, centre.y), kPaper);
}

TEST_F(PreviewDrawTest, CropMarksShowOffTheCornersOfThePage)
{
    StartJob(1);
    CreateControl(kSize, kSize);
    // The page rectangle is 8 x 6 inches: the crop line under its lower left corner starts 0.15
    // inch below it and runs a third of an inch down.
    const WorldRect& page = m_job->PageRect;
    const POINT onLine{page.left, page.bottom - kInch / 4};
    Canvas canvas(kSize, kSize);
    Paint(canvas);
    EXPECT_EQ(At(canvas, onLine.x, onLine.y), kPaper);
    m_job->Flags2 |= PrnFlag2CropMarks;
    Paint(canvas);
    EXPECT_EQ(At(canvas, onLine.x, onLine.y), kBlack);
    EXPECT_EQ(At(canvas, page.left, page.bottom - kInch / 20), kPaper); // the gap at the corner
    EXPECT_EQ(At(canvas, page.right, page.bottom - kInch / 4), kBlack);
}

// The preview draws the marks in its own forms: registration marks as pictures (their cross arms
// reach out several pixels, farther than the drawn mark's at this scale, but stop short of the
// page's edge, where the crop marks run), file information and page numbers as patterned bars,
// the colour bar in screen colours (all plates: cyan first).
TEST_F(PreviewDrawTest, MarksTakeTheirPreviewForms)
{
    StartJob(1);
    CreateControl(kSize, kSize);
    m_job->Flags2 |= PrnFlag2Registration | PrnFlag2FileInfo | PrnFlag2PageNumbers | PrnFlag2ColourBar;
    Canvas canvas(kSize, kSize);
    Paint(canvas);
    const WorldRect& page = m_job->PageRect;
    const PreviewMapping& m = State()->Mapping;
    auto device = [&m](LONG x, LONG y) { return PrnPreviewToDevice(m, POINT{x, y}); };
    auto blackIn = [&canvas](POINT at, int width, int height) {
        int black = 0;
        for (int y = at.y; y < at.y + height; ++y)
            for (int x = at.x; x < at.x + width; ++x)
                black += canvas.pixel(x, y) == kBlack;
        return black;
    };
    const POINT mark = device(page.left - 50800, page.bottom - 50800);
    EXPECT_EQ(canvas.pixel(mark.x, mark.y), kBlack);
    EXPECT_EQ(canvas.pixel(mark.x + 4, mark.y), kBlack);
    EXPECT_EQ(canvas.pixel(device(page.left, page.bottom).x, mark.y), kPaper);
    EXPECT_EQ(canvas.pixel(mark.x + 3, mark.y + 3), kPaper);
    // The document line's bar: 0.8 inch by 4 pixels, half its pixels black.
    const POINT info = device(page.left + 38100, page.bottom - 50880);
    const int width = static_cast<int>(MulDiv(254000, m.Pixels, m.Extent) / 10 * 8);
    ASSERT_GT(width, 8);
    const int inked = blackIn(info, width, 4);
    EXPECT_GT(inked, width);
    EXPECT_LT(inked, width * 3);
    EXPECT_GT(blackIn(device((page.left + page.right) / 2, page.bottom - 25400), 3, 4), 0);
    const POINT cyan = device(page.right - 545084 + 35306, page.bottom - 50800 - 35306);
    EXPECT_EQ(canvas.pixel(cyan.x, cyan.y), RGB(0, 255, 255));
}

TEST_F(PreviewDrawTest, BadPreviewKeepsPageImagesAsDibs)
{
    StartJob(1);
    CreateControl(kSize, kSize);
    m_job->Flags2 |= 1u << 23;
    char path[MAX_PATH] = {};
    ASSERT_GT(CfgGetPrnIniPath(path, sizeof path), 0);
    Canvas canvas(kSize, kSize);
    const bool stretches = (GetDeviceCaps(canvas.dc(), RASTERCAPS) & RC_STRETCHDIB) != 0;
    const POINT centre = SquareCentreOnSheet(1);
    for (const char* value : {"0", "1"}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(WritePrivateProfileString("Config", "BadPreview", value, path));
        PrnPreviewFreeImages(State());
        Paint(canvas);
        const PreviewImage& image = State()->Images[0].Slots[PrnSlotComposite];
        const bool dib = value[0] == '1' || !stretches;
        EXPECT_EQ(image.Dib != nullptr, dib);
        EXPECT_EQ(image.Bitmap != nullptr, !dib);
        EXPECT_EQ(At(canvas, centre.x, centre.y), kPageColours[0]);
    }
}

TEST_F(PreviewDrawTest, NegativeInvertsThePaperButNotTheDesk)
{
    StartJob(1);
    CreateControl(kSize, kSize);
    m_job->Flags2 |= PrnFlag2Negative;
    Canvas canvas(kSize, kSize);
    Paint(canvas);
    EXPECT_EQ(canvas.pixel(2, 2), kDesk);
    EXPECT_EQ(At(canvas, -m_job->PaperWidth / 2 + kInch / 4, -m_job->PaperHeight / 2 + kInch / 4), kBlack);
}

// Page 1's square: its left half in spot ink 7, its right half in spot ink 8, both at full tint.
int drawTwoInks(WUdxHead* pipeline, LONG, LONG, PrintRequest*)
{
    for (WORD ink : {WORD(7), WORD(8)}) {
        FillUniform fill{};
        fill.header.type = FillTypeUniform;
        fill.color = ColorValue{ClrModelSpot, ClrPaletteSpot, 0, {}};
        const WORD tint = 100;
        std::memcpy(fill.color.comp, &ink, 2);
        std::memcpy(fill.color.comp + 2, &tint, 2);
        PSOptionsInit(&fill.psOptions);
        UdxAttributePair pair{&fill.header, nullptr, nullptr, 0, nullptr};
        const LONG left = ink == 7 ? 0 : kInch / 2;
        WorldRect half{left, kInch / 2, left + kInch / 2, -kInch / 2};
        if (UdxResult result = UdxDrawRectFromBounds(pipeline, &pair, &half, nullptr, nullptr))
            return result;
    }
    return 0;
}

// A spot plate of the job's plate list (after the four process plates) shows what prints on
// that ink's plate: the half of the page in that ink, not the other ink's half.
TEST_F(PreviewDrawTest, ASpotPlateShowsItsInkAlone)
{
    StartJob(1);
    m_job->DrawPage = drawTwoInks;
    CreateControl(kSize, kSize);
    PSPlateList* plates = PrnJobPlates(m_job);
    ASSERT_NE(plates, nullptr);
    plates->count = 6;
    for (DWORD i = 0; i < plates->count; ++i) {
        ColorValue& colour = plates->entries[i].color;
        colour = ColorValue{i < 4 ? ClrModelCMYK : ClrModelSpot, i < 4 ? ClrPaletteUser : ClrPaletteSpot, 0, {}};
        const WORD ink = WORD(i + 3), tint = 100;
        if (i < 4) {
            colour.comp[i] = 100;
        } else {
            std::memcpy(colour.comp, &ink, 2);
            std::memcpy(colour.comp + 2, &tint, 2);
        }
    }
    // Plates in grey: what prints on the plate shows black.
    m_job->Flags2 = (m_job->Flags2 | PrnFlag2ContentsShown) & ~PrnFlag2PreviewColour;
    const POINT centre = SquareCentreOnSheet(1);
    struct Case {
        LONG plate; // the entry of the plate list
        bool leftShown, rightShown;
    };
    for (const Case& c : {Case{4, true, false}, Case{5, false, true}, Case{1, false, false}}) {
        SCOPED_TRACE(c.plate);
        m_job->PreviewPlateMode = c.plate < 4 ? c.plate : 4;
        m_job->PreviewPlate = c.plate;
        Canvas canvas(kSize, kSize);
        Paint(canvas);
        EXPECT_EQ(At(canvas, centre.x - kInch / 4, centre.y) != kPaper, c.leftShown);
        EXPECT_EQ(At(canvas, centre.x + kInch / 4, centre.y) != kPaper, c.rightShown);
    }
}

// Page 1's square filled with the procedure library's "Stripes" texture: black stripes a
// quarter inch wide every half inch, from the square's left side.
int drawStriped(WUdxHead* pipeline, LONG, LONG, PrintRequest*)
{
    const FillPostScript fill = UdxTestStripesFill(250);
    UdxAttributePair pair{&fill.header, nullptr, nullptr, 0, nullptr};
    WorldRect square{0, kInch / 2, kInch, -kInch / 2};
    return UdxDrawRectFromBounds(pipeline, &pair, &square, nullptr, nullptr);
}

// A PostScript texture in the preview is painted by the PostScript interpreter, inside its shape:
// the stripes of the procedure, not a grey stand-in.
TEST_F(PreviewDrawTest, APostScriptTextureShowsItsPattern)
{
    UdxTestWriteStripesLibrary();
    PSLibraryOpen();
    StartJob(1);
    m_job->DrawPage = drawStriped;
    CreateControl(kSize, kSize);
    m_job->Flags2 |= PrnFlag2ContentsShown;
    Canvas canvas(kSize, kSize);
    Paint(canvas);
    PSLibraryClose();
    const POINT centre = SquareCentreOnSheet(1);
    // Across the square: black and white, nothing between but at the stripes' four edges (no
    // grey stand-in, no halftone).
    int black = 0, white = 0, other = 0;
    for (LONG x = centre.x - 2 * kInch / 5; x <= centre.x + 2 * kInch / 5; x += kInch / 50) {
        const COLORREF c = At(canvas, x, centre.y);
        black += c == kBlack;
        white += c == kPaper;
        other += c != kBlack && c != kPaper;
    }
    EXPECT_GT(black, 10);
    EXPECT_GT(white, 10);
    EXPECT_LE(other, 4);
    // The first stripe begins at the square's left side; left of it, and outside the square, paper.
    EXPECT_EQ(At(canvas, centre.x - kInch / 2 + kInch / 8, centre.y), kBlack);
    EXPECT_EQ(At(canvas, centre.x - kInch / 2 + 3 * kInch / 8, centre.y), kPaper);
    EXPECT_EQ(At(canvas, centre.x - kInch / 2 - kInch / 10, centre.y), kPaper);
    EXPECT_EQ(At(canvas, centre.x, centre.y + kInch / 2 + kInch / 10), kPaper);
}

TEST_F(PreviewDrawTest, PageImagesAreCachedPerPlate)
{
    StartJob(1);
    CreateControl(kSize, kSize);
    m_job->Flags2 |= 1u << 23;
    Canvas canvas(kSize, kSize);
    const int scanned = m_client.drawn;
    Paint(canvas);
    Paint(canvas);
    EXPECT_EQ(m_client.drawn, scanned + 1);
    const POINT centre = SquareCentreOnSheet(1);
    EXPECT_EQ(At(canvas, centre.x, centre.y), kPageColours[0]);
    // The magenta plate in its own colour: red has magenta, so the square shows magenta.
    m_job->PreviewPlateMode = 1;
    m_job->PreviewPlate = 1;
    Paint(canvas);
    EXPECT_EQ(m_client.drawn, scanned + 2);
    const COLORREF plate = At(canvas, centre.x, centre.y);
    EXPECT_NE(plate, kPageColours[0]);
    EXPECT_GT(GetBValue(plate), 128);
    EXPECT_GT(GetRValue(plate), 128);
    // The cyan plate has nothing of red.
    m_job->PreviewPlate = 0;
    Paint(canvas);
    EXPECT_EQ(At(canvas, centre.x, centre.y), kPaper);
    EXPECT_EQ(m_client.drawn, scanned + 3);
    // Back to a plate already shown and to the composite: both cached.
    m_job->PreviewPlate = 1;
    Paint(canvas);
    m_job->PreviewPlateMode = 5;
    m_job->PreviewPlate = 100;
    Paint(canvas);
    EXPECT_EQ(m_client.drawn, scanned + 4);
}

// A client that places its own cells sees its pages drawn as on the screen and in grey levels,
// on the composite and on a plate alike; other clients see the composite in colour.
TEST_F(PreviewDrawTest, AClientThatPlacesItsCellsSeesItsPagesInGrey)
{
    struct Case {
        BYTE clientKind;
        LONG mode, plate;
        bool grey;
    } cases[] = {{5, 5, 100, true}, {5, 1, 1, true}, {255, 5, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "client " << int(c.clientKind) << " plate " << c.plate);
        StartJob(1);
        m_job->ClientKind = c.clientKind;
        m_job->PreviewPlateMode = c.mode;
        m_job->PreviewPlate = c.plate;
        CreateControl(kSize, kSize);
        m_job->Flags2 |= PrnFlag2ContentsShown;
        Canvas canvas(kSize, kSize);
        Paint(canvas);
        const COLORREF shown = At(canvas, SquareCentreOnSheet(1).x, SquareCentreOnSheet(1).y);
        EXPECT_NE(shown, kPaper);
        if (c.grey) {
            EXPECT_EQ(GetRValue(shown), GetGValue(shown));
            EXPECT_EQ(GetGValue(shown), GetBValue(shown));
        } else {
            EXPECT_EQ(shown, kPageColours[0]);
        }
        FreeJob();
    }
}

TEST_F(PreviewDrawTest, TheColourCommandShowsPlatesInGreyAndBack)
{
    StartJob(1);
    CreateControl(kSize, kSize);
    m_job->Flags2 |= PrnFlag2ContentsShown;
    ASSERT_TRUE(m_job->Flags2 & PrnFlag2PreviewColour) << "the device query turns plate colours on";
    m_job->PreviewPlateMode = 1;
    m_job->PreviewPlate = 1; // magenta, which the red square has
    const POINT centre = SquareCentreOnSheet(1);
    Canvas canvas(kSize, kSize);
    auto isGrey = [](COLORREF c) { return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c); };
    for (bool colour : {false, true}) {
        SCOPED_TRACE(colour);
        SendMessage(m_control, WM_COMMAND, 20481, 0);
        EXPECT_EQ((m_job->Flags2 & PrnFlag2PreviewColour) != 0, colour);
        Paint(canvas);
        const COLORREF shown = At(canvas, centre.x, centre.y);
        EXPECT_NE(shown, kPaper);
        EXPECT_EQ(isGrey(shown), !colour);
    }
}


// A page that draws a 2 x 1 inch rectangle around its centre with the default (green) outline
// of width `g_outlineWidth` (0: the thinnest line), filled blue when `g_filled` is set.
constexpr COLORREF kOutline = RGB(0, 128, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
LONG g_outlineWidth = 0;
bool g_filled = false;
int drawOutlined(WUdxHead* pipeline, LONG, LONG, PrintRequest*)
{
    OutlineRecord outline{};
    OutlineRecordInitDefault(&outline, TRUE);
    outline.width = g_outlineWidth;
    FillUniform fill{};
    fill.header.type = FillTypeUniform;
    fill.color.model = ClrModelRGB;
    fill.color.comp[0] = 255; // blue
    PSOptionsInit(&fill.psOptions);
    UdxAttributePair pair{g_filled ? &fill.header : nullptr, &outline, nullptr, 0, nullptr};
    const WorldRect rect{-kInch, kInch / 2, kInch, -kInch / 2};
    return UdxDrawRectFromBounds(pipeline, &pair, &rect, nullptr, nullptr);
}

// Whether a pixel within `reach` pixels of p along the other axis has the outline's colour.
bool OutlineNear(const Canvas& canvas, POINT p, bool alongX, int reach)
{
    for (int d = -reach; d <= reach; ++d)
        if ((alongX ? canvas.pixel(p.x + d, p.y) : canvas.pixel(p.x, p.y + d)) == kOutline)
            return true;
    return false;
}

class PreviewOutlineTest : public PreviewDrawTest {
protected:
    void StartOutlinedJob(int pages, LONG layout)
    {
        StartJob(pages, 1, 1, layout);
        m_job->DrawPage = drawOutlined;
        m_job->Flags2 &= ~DWORD(PrnFlag2ScanCurrent);
        ASSERT_EQ(PrnScanResources(m_job, 1, nullptr, 1), 1);
    }
};

TEST_F(PreviewOutlineTest, AnOutlineOnThePageEdgesShowsAllFourSides)
{
    // The page's bounds are the outline's: its sides lie on the first and last pixel rows and
    // columns of the page image, which the stretch onto the sheet must keep.
    struct Case {
        LONG width;
        int size;
        bool mirrored;
        bool filled;
    };
    const Case cases[] = {{0, 400, false, false},    {2540, 400, false, false}, {0, 333, false, true},
                          {2540, 517, false, true},  {0, 400, true, false},     {2540, 333, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << ", window " << c.size << ", mirrored "
                                        << c.mirrored << ", filled " << c.filled);
        g_outlineWidth = c.width;
        g_filled = c.filled;
        StartOutlinedJob(1, 1);
        CreateControl(c.size, c.size);
        m_job->Flags2 |= PrnFlag2ContentsShown;
        if (c.mirrored)
            m_job->Flags2 |= PrnFlag2Mirror;
        Canvas canvas(c.size, c.size);
        Paint(canvas);
        ASSERT_EQ(State()->ItemCount, 1);
        const RECT r = State()->Items[0].DeviceRect;
        const LONG midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
        EXPECT_TRUE(OutlineNear(canvas, POINT{r.left, midY}, true, 1)) << "left";
        EXPECT_TRUE(OutlineNear(canvas, POINT{midX, r.top}, false, 1)) << "top";
        EXPECT_TRUE(OutlineNear(canvas, POINT{r.right, midY}, true, 1)) << "right";
        EXPECT_TRUE(OutlineNear(canvas, POINT{midX, r.bottom}, false, 1)) << "bottom";
        EXPECT_EQ(canvas.pixel(midX, midY), c.filled ? kBlue : kPaper);
        // The next case starts a job of its own.
        DestroyWindow(m_parent);
        m_parent = nullptr;
        PrnEngineStop(m_job);
        m_job = nullptr;
        PrnRequestFree(m_request);
        m_request = nullptr;
    }
}

TEST_F(PreviewOutlineTest, OverlappingCellsShowEveryPage)
{
    // Three placed cells, each new one half an inch right of and below the one before at full
    // size: every page's outline shows, also where a later cell's empty paper lies over it.
    g_outlineWidth = 2540;
    g_filled = false;
    StartOutlinedJob(3, 9);
    CreateControl(kSize, kSize);
    ASSERT_EQ(LaySetCellCount(m_job->Layout.get(), 3), 1);
    m_job->Flags2 |= PrnFlag2ContentsShown;
    Canvas canvas(kSize, kSize);
    Paint(canvas);
    ASSERT_EQ(State()->ItemCount, 3);
    const WorldRect& pageRect = m_job->PageRect;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The middle of the outline's lower side (0, -0.5 inch on its page) where the page
        // rectangle is mapped onto the cell; for the first two pages the next cell covers it.
        const WorldRect& cell = State()->Items[i].CellRect;
        const LONG x = cell.left + MulDiv(-pageRect.left, cell.right - cell.left, pageRect.right - pageRect.left);
        const LONG y = cell.top - MulDiv(pageRect.top + kInch / 2, cell.top - cell.bottom, pageRect.top - pageRect.bottom);
        EXPECT_TRUE(OutlineNear(canvas, PrnPreviewToDevice(State()->Mapping, POINT{x, y}), false, 1));
        if (i < 2) {
            const WorldRect& next = State()->Items[i + 1].CellRect;
            EXPECT_TRUE(x > next.left && x < next.right && y < next.top && y > next.bottom);
        }
    }
}

} // namespace
} // namespace previewtest
