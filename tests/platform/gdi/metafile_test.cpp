// Metafile DCs: drawing recorded into Windows and enhanced metafiles and played back gives the
// pixels of drawing directly; the stored records keep the published layouts; damaged metafiles
// are refused or stop their play without harm.
#include "platform/gdi/metafile.h"

#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "tests/support/canvas.h"
#include "tests/support/program.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/wait.h>

namespace {

constexpr int kW = 64;
constexpr int kH = 48;

using Draw = std::function<void(HDC)>;

struct DrawCase {
    const char* name;
    Draw draw;
};

// Selects a new object, draws, and puts the old one back before deleting the new one.
void withObject(HDC hdc, HGDIOBJ object, const Draw& draw)
{
    HGDIOBJ old = SelectObject(hdc, object);
    draw(hdc);
    SelectObject(hdc, old);
    DeleteObject(object);
}

const DrawCase kDrawCases[] = {
    {"LinesWithPens",
     [](HDC dc) {
         MoveToEx(dc, 2, 2, nullptr);
         LineTo(dc, 60, 40);
         withObject(dc, CreatePen(PS_DASH, 1, RGB(200, 0, 0)), [](HDC d) {
             POINT pts[] = {{5, 40}, {20, 10}, {35, 40}, {50, 10}};
             Polyline(d, pts, 4);
         });
         withObject(dc, CreatePen(PS_SOLID, 5, RGB(0, 0, 200)), [](HDC d) {
             MoveToEx(d, 10, 25, nullptr);
             LineTo(d, 55, 30);
         });
     }},
    {"FilledShapes",
     [](HDC dc) {
         withObject(dc, CreateSolidBrush(RGB(0, 160, 0)), [](HDC d) {
             Rectangle(d, 3, 3, 25, 20);
             Ellipse(d, 30, 4, 60, 30);
         });
         withObject(dc, CreateHatchBrush(HS_DIAGCROSS, RGB(90, 0, 90)), [](HDC d) {
             RoundRect(d, 4, 24, 40, 44, 10, 8);
         });
         withObject(dc, GetStockObject(NULL_BRUSH), [](HDC d) { Rectangle(d, 42, 32, 62, 46); });
     }},
    {"PolygonsAndFillModes",
     [](HDC dc) {
         POINT star[] = {{32, 2}, {44, 44}, {4, 16}, {60, 16}, {20, 44}};
         withObject(dc, CreateSolidBrush(RGB(250, 180, 0)), [&](HDC d) {
             SetPolyFillMode(d, WINDING);
             Polygon(d, star, 5);
             SetPolyFillMode(d, ALTERNATE);
             POINT two[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}, {50, 30}, {62, 30}, {62, 46}};
             INT counts[] = {4, 3};
             PolyPolygon(d, two, counts, 2);
         });
     }},
    {"ArcsChordsPies",
     [](HDC dc) {
         Arc(dc, 2, 2, 30, 30, 30, 2, 2, 30);
         withObject(dc, CreateSolidBrush(RGB(0, 120, 200)), [](HDC d) {
             Chord(d, 32, 2, 62, 30, 62, 16, 32, 2);
             Pie(d, 10, 24, 50, 47, 50, 24, 10, 47);
         });
     }},
    {"MappingYUp",
     [](HDC dc) {
         // A world with y up and half scale, as the scaled DC sets a device up.
         SetMapMode(dc, MM_ANISOTROPIC);
         SetWindowExtEx(dc, 2, 2, nullptr);
         SetViewportExtEx(dc, 1, -1, nullptr);
         SetWindowOrgEx(dc, 0, 0, nullptr);
         SetViewportOrgEx(dc, 0, kH - 1, nullptr);
         withObject(dc, CreateSolidBrush(RGB(255, 0, 0)), [](HDC d) { Rectangle(d, 10, 10, 70, 60); });
         MoveToEx(dc, 0, 0, nullptr);
         LineTo(dc, 120, 90);
     }},
    {"SaveRestoreAndClip",
     [](HDC dc) {
         SaveDC(dc);
         IntersectClipRect(dc, 10, 10, 50, 40);
         ExcludeClipRect(dc, 20, 15, 30, 25);
         withObject(dc, CreateSolidBrush(RGB(0, 0, 0)), [](HDC d) { Rectangle(d, 0, 0, kW, kH); });
         RestoreDC(dc, -1);
         withObject(dc, CreateSolidBrush(RGB(0, 200, 200)), [](HDC d) { Ellipse(d, 40, 30, 63, 47); });
     }},
    {"TransfersAndPixels",
     [](HDC dc) {
         RECT r{4, 4, 20, 16};
         HBRUSH brush = CreateSolidBrush(RGB(120, 60, 0));
         FillRect(dc, &r, brush);
         DeleteObject(brush);
         PatBlt(dc, 10, 10, 30, 20, DSTINVERT);
         SetPixel(dc, 60, 44, RGB(1, 2, 3));
         SetROP2(dc, R2_XORPEN);
         withObject(dc, CreatePen(PS_SOLID, 3, RGB(255, 255, 0)), [](HDC d) {
             MoveToEx(d, 0, 47, nullptr);
             LineTo(d, 63, 0);
         });
     }},
    {"DibAndBitmapTransfers",
     [](HDC dc) {
         // A 4x2 bottom-up 24-bit DIB, stretched.
         BITMAPINFO info{};
         info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
         uint8_t pixels[2][12] = {{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0},
                                  {255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 0, 255}};
         StretchDIBits(dc, 2, 2, 16, 8, 0, 0, 4, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
         // A memory DC's bitmap, colour and monochrome.
         Canvas source(8, 8);
         HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
         RECT half{0, 0, 4, 8};
         FillRect(source.dc(), &half, blue);
         DeleteObject(blue);
         BitBlt(dc, 30, 4, 8, 8, source.dc(), 0, 0, SRCCOPY);
         StretchBlt(dc, 40, 4, 16, 16, source.dc(), 2, 0, 4, 8, SRCCOPY);
         Canvas mono(8, 8, 1);
         PatBlt(mono.dc(), 0, 0, 4, 4, BLACKNESS);
         SetTextColor(dc, RGB(255, 0, 0));
         SetBkColor(dc, RGB(0, 255, 0));
         BitBlt(dc, 30, 30, 8, 8, mono.dc(), 0, 0, SRCCOPY);
     }},
    {"PatternBrushes",
     [](HDC dc) {
         // A colour pattern and a monochrome one (drawn in the text and background colours).
         Canvas colour(4, 4);
         SetPixelV(colour.dc(), 0, 0, RGB(255, 0, 0));
         SetPixelV(colour.dc(), 3, 2, RGB(0, 0, 255));
         PatBlt(colour.dc(), 1, 1, 2, 1, BLACKNESS);
         withObject(dc, CreatePatternBrush(colour.bitmap()), [](HDC d) { Rectangle(d, 2, 2, 40, 30); });
         Canvas mono(8, 8, 1);
         PatBlt(mono.dc(), 0, 0, 4, 8, BLACKNESS);
         SetTextColor(dc, RGB(0, 128, 0));
         SetBkColor(dc, RGB(255, 255, 0));
         withObject(dc, CreatePatternBrush(mono.bitmap()), [](HDC d) {
             RECT r{30, 20, 62, 46};
             FillRect(d, &r, static_cast<HBRUSH>(GetCurrentObject(d, OBJ_BRUSH)));
         });
     }},
    {"ClipRegions",
     [](HDC dc) {
         HRGN ellipse = CreateEllipticRgn(4, 4, 44, 40);
         SelectClipRgn(dc, ellipse);
         DeleteObject(ellipse);
         withObject(dc, CreateSolidBrush(RGB(0, 90, 200)), [](HDC d) { PatBlt(d, 0, 0, kW, kH, PATCOPY); });
         HRGN band = CreateRectRgn(0, 20, kW, 30);
         ExtSelectClipRgn(dc, band, RGN_XOR);
         DeleteObject(band);
         PatBlt(dc, 0, 0, kW, kH, BLACKNESS);
         SelectClipRgn(dc, nullptr);
         Rectangle(dc, 50, 2, 62, 46);
     }},
    {"Paths",
     [](HDC dc) {
         withObject(dc, CreateSolidBrush(RGB(200, 0, 120)), [](HDC d) {
             BeginPath(d);
             MoveToEx(d, 4, 4, nullptr);
             LineTo(d, 30, 6);
             LineTo(d, 16, 28);
             CloseFigure(d);
             Ellipse(d, 34, 4, 60, 26);
             EndPath(d);
             FillPath(d);
             withObject(d, CreatePen(PS_SOLID, 3, RGB(0, 0, 200)), [](HDC e) {
                 BeginPath(e);
                 MoveToEx(e, 4, 44, nullptr);
                 POINT curve[] = {{14, 30}, {24, 46}, {34, 32}};
                 PolyBezierTo(e, curve, 3);
                 EndPath(e);
                 StrokePath(e);
                 BeginPath(e);
                 Rectangle(e, 40, 30, 60, 46);
                 EndPath(e);
                 StrokeAndFillPath(e);
             });
         });
         // Drawing after a path goes on from where the path left the current position.
         LineTo(dc, 62, 2);
         // A path made the clip: only its inside is blackened.
         BeginPath(dc);
         Ellipse(dc, 2, 2, 40, 40);
         EndPath(dc);
         SelectClipPath(dc, RGN_COPY);
         PatBlt(dc, 0, 18, kW, 6, BLACKNESS);
     }},
    {"Palettes",
     [](HDC dc) {
         // Colours given as palette indexes take the entries of the palette selected.
         struct {
             WORD version, count;
             PALETTEENTRY entries[3];
         } log{0x300, 3, {{200, 10, 10, 0}, {10, 150, 10, 0}, {20, 20, 220, 0}}};
         HPALETTE palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&log));
         HPALETTE old = SelectPalette(dc, palette, FALSE);
         RealizePalette(dc);
         withObject(dc, CreateSolidBrush(PALETTEINDEX(1)), [](HDC d) { Rectangle(d, 4, 4, 30, 30); });
         withObject(dc, CreatePen(PS_SOLID, 3, PALETTEINDEX(2)), [](HDC d) {
             MoveToEx(d, 34, 40, nullptr);
             LineTo(d, 60, 6);
         });
         SelectPalette(dc, old, FALSE);
         withObject(dc, CreateSolidBrush(PALETTEINDEX(1)), [](HDC d) { Rectangle(d, 36, 30, 62, 46); });
         DeleteObject(palette);
     }},
    {"Text",
     [](HDC dc) {
         LOGFONT lf{};
         lf.lfHeight = -13;
         lf.lfWeight = FW_BOLD;
         std::strcpy(lf.lfFaceName, "Arial");
         withObject(dc, CreateFontIndirect(&lf), [](HDC d) {
             SetTextColor(d, RGB(0, 0, 160));
             SetBkMode(d, TRANSPARENT);
             TextOut(d, 2, 2, "Metafile", 8);
             SetBkMode(d, OPAQUE);
             SetBkColor(d, RGB(255, 255, 0));
             RECT box{2, 20, 60, 36};
             ExtTextOut(d, 4, 21, ETO_OPAQUE, &box, "Aq\xe9", 3, nullptr);
             SetTextAlign(d, TA_RIGHT | TA_BOTTOM);
             TextOut(d, 62, 46, "end", 3);
         });
     }},
};

// The pixels of a draw done straight onto a white canvas.
std::vector<uint8_t> direct(const Draw& draw)
{
    Canvas canvas(kW, kH);
    draw(canvas.dc());
    return canvas.bits();
}

// The frame (0.01 mm) that puts kW x kH screen pixels one to one onto a kW x kH rectangle.
RECT screenFrame()
{
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    auto mm = [](int px, int sizeMm, int res) { return LONG(std::lround(double(px) * sizeMm * 100.0 / res)); };
    RECT frame{0, 0, mm(kW - 1, GetDeviceCaps(screen, HORZSIZE), GetDeviceCaps(screen, HORZRES)),
               mm(kH - 1, GetDeviceCaps(screen, VERTSIZE), GetDeviceCaps(screen, VERTRES))};
    DeleteDC(screen);
    return frame;
}

HMETAFILE recordWmf(const Draw& draw, const char* file = nullptr)
{
    HDC dc = CreateMetaFile(file);
    draw(dc);
    return CloseMetaFile(dc);
}

HENHMETAFILE recordEmf(const Draw& draw, const char* file = nullptr)
{
    RECT frame = screenFrame();
    HDC dc = CreateEnhMetaFile(nullptr, file, &frame, "Vistelle\0test\0");
    draw(dc);
    return CloseEnhMetaFile(dc);
}

std::vector<uint8_t> playedWmf(HMETAFILE mf)
{
    Canvas canvas(kW, kH);
    EXPECT_TRUE(PlayMetaFile(canvas.dc(), mf));
    return canvas.bits();
}

std::vector<uint8_t> playedEmf(HENHMETAFILE emf)
{
    Canvas canvas(kW, kH);
    RECT rect{0, 0, kW, kH};
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), emf, &rect));
    return canvas.bits();
}

// The first pixel where two canvases differ, or "" when they are the same.
std::string difference(const std::vector<uint8_t>& played, const std::vector<uint8_t>& drawn)
{
    if (played.size() != drawn.size())
        return "sizes differ";
    for (size_t i = 0; i < played.size(); i += 4)
        if (std::memcmp(&played[i], &drawn[i], 3) != 0) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel (%zu, %zu) played %02x%02x%02x drawn %02x%02x%02x", i / 4 % kW,
                          i / 4 / kW, played[i + 2], played[i + 1], played[i], drawn[i + 2], drawn[i + 1], drawn[i]);
            return text;
        }
    return "";
}

void PrintTo(const DrawCase& c, std::ostream* out)
{
    *out << c.name;
}

class MetafileRoundTrip : public ::testing::TestWithParam<DrawCase> {};

TEST_P(MetafileRoundTrip, WindowsMetafilePlaysAsDrawnDirectly)
{
    HMETAFILE mf = recordWmf(GetParam().draw);
    ASSERT_NE(mf, nullptr);
    EXPECT_EQ(difference(playedWmf(mf), direct(GetParam().draw)), "");
    EXPECT_TRUE(DeleteMetaFile(mf));
}

TEST_P(MetafileRoundTrip, EnhancedMetafilePlaysAsDrawnDirectly)
{
    HENHMETAFILE emf = recordEmf(GetParam().draw);
    ASSERT_NE(emf, nullptr);
    EXPECT_EQ(difference(playedEmf(emf), direct(GetParam().draw)), "");
    EXPECT_TRUE(DeleteEnhMetaFile(emf));
}

TEST_P(MetafileRoundTrip, BytesOutAndInPlayTheSame)
{
    HMETAFILE mf = recordWmf(GetParam().draw);
    std::vector<uint8_t> bytes(GetMetaFileBitsEx(mf, 0, nullptr));
    ASSERT_EQ(GetMetaFileBitsEx(mf, static_cast<UINT>(bytes.size()), bytes.data()), bytes.size());
    HMETAFILE copy = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(playedWmf(copy), playedWmf(mf));
    DeleteMetaFile(copy);
    DeleteMetaFile(mf);

    HENHMETAFILE emf = recordEmf(GetParam().draw);
    std::vector<uint8_t> ebytes(GetEnhMetaFileBits(emf, 0, nullptr));
    ASSERT_EQ(GetEnhMetaFileBits(emf, static_cast<UINT>(ebytes.size()), ebytes.data()), ebytes.size());
    HENHMETAFILE ecopy = SetEnhMetaFileBits(static_cast<UINT>(ebytes.size()), ebytes.data());
    ASSERT_NE(ecopy, nullptr);
    EXPECT_EQ(playedEmf(ecopy), playedEmf(emf));
    DeleteEnhMetaFile(ecopy);
    DeleteEnhMetaFile(emf);
}

INSTANTIATE_TEST_SUITE_P(Draws, MetafileRoundTrip, ::testing::ValuesIn(kDrawCases),
                         [](const ::testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Stored layouts

std::vector<uint16_t> words(HMETAFILE mf)
{
    std::vector<uint8_t> bytes(GetMetaFileBitsEx(mf, 0, nullptr));
    GetMetaFileBitsEx(mf, static_cast<UINT>(bytes.size()), bytes.data());
    std::vector<uint16_t> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return out;
}

TEST(MetafileLayout, WindowsRecordsAreThePublishedWords)
{
    HMETAFILE mf = recordWmf([](HDC dc) {
        SetWindowExtEx(dc, 300, -200, nullptr);
        HPEN pen = CreatePen(PS_DOT, 2, RGB(0x12, 0x34, 0x56));
        SelectObject(dc, pen);
        Rectangle(dc, 1, 2, 3, 4);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    });
    std::vector<uint16_t> expected = {
        // header: memory metafile, 9 words, version 3.0, size, two objects, largest record 8
        1, 9, 0x0300, 45, 0, 2, 8, 0, 0,
        5, 0, META_SETWINDOWEXT, uint16_t(-200), 300,
        8, 0, META_CREATEPENINDIRECT, PS_DOT, 2, 0, 0x3412, 0x0056,
        4, 0, META_SELECTOBJECT, 0,
        7, 0, META_RECTANGLE, 4, 3, 2, 1,
        // the stock pen is created in the next free slot, then the deleted pen's slot is freed
        8, 0, META_CREATEPENINDIRECT, PS_SOLID, 0, 0, 0, 0,
        4, 0, META_SELECTOBJECT, 1,
        4, 0, META_DELETEOBJECT, 0,
        3, 0, META_EOF};
    expected[3] = static_cast<uint16_t>(expected.size());
    EXPECT_EQ(words(mf), expected);
    DeleteMetaFile(mf);
}

TEST(MetafileLayout, ADeletedObjectsSlotIsReused)
{
    std::vector<WORD> functions;
    std::vector<WORD> params;
    HMETAFILE mf = recordWmf([](HDC dc) {
        HBRUSH a = CreateSolidBrush(RGB(1, 1, 1));
        HBRUSH b = CreateSolidBrush(RGB(2, 2, 2));
        SelectObject(dc, a);
        SelectObject(dc, b);
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(a);
        HBRUSH c = CreateSolidBrush(RGB(3, 3, 3));
        SelectObject(dc, c);
        DeleteObject(b);
        DeleteObject(c);
    });
    struct Seen {
        std::vector<std::pair<WORD, WORD>> selects;
    } seen;
    EXPECT_TRUE(EnumMetaFile(
        nullptr, mf,
        [](HDC, HANDLETABLE*, METARECORD* record, int, LPARAM data) -> int {
            if (record->rdFunction == META_SELECTOBJECT || record->rdFunction == META_DELETEOBJECT)
                reinterpret_cast<Seen*>(data)->selects.push_back({record->rdFunction, record->rdParm[0]});
            return 1;
        },
        reinterpret_cast<LPARAM>(&seen)));
    std::vector<std::pair<WORD, WORD>> expected = {
        {META_SELECTOBJECT, 0}, {META_SELECTOBJECT, 1}, {META_SELECTOBJECT, 2}, {META_DELETEOBJECT, 0},
        {META_SELECTOBJECT, 0}, {META_DELETEOBJECT, 1}, {META_DELETEOBJECT, 0}};
    EXPECT_EQ(seen.selects, expected);
    DeleteMetaFile(mf);
}

TEST(MetafileLayout, EnhancedHeaderDescribesThePicture)
{
    RECT frame = screenFrame();
    HENHMETAFILE emf = recordEmf([](HDC dc) {
        HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
        SelectObject(dc, brush);
        Rectangle(dc, 10, 12, 30, 20);
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(brush);
    });
    ENHMETAHEADER header{};
    ASSERT_EQ(GetEnhMetaFileHeader(emf, sizeof header, &header), sizeof header);
    EXPECT_EQ(header.iType, DWORD(EMR_HEADER));
    EXPECT_EQ(header.dSignature, DWORD(ENHMETA_SIGNATURE));
    EXPECT_EQ(header.nBytes, GetEnhMetaFileBits(emf, 0, nullptr));
    EXPECT_EQ(header.nHandles, 2); // the metafile's own slot and the brush
    EXPECT_TRUE(EqualRect(&header.rclFrame, &frame));
    RECT bounds{10, 12, 30, 20};
    EXPECT_TRUE(EqualRect(&header.rclBounds, &bounds));
    EXPECT_EQ(header.nDescription, 15u); // "Vistelle\0test\0\0"
    // Header, create brush, select, rectangle, select stock, delete, end of file.
    EXPECT_EQ(header.nRecords, 7u);
    DeleteEnhMetaFile(emf);
}

TEST(MetafileLayout, EnhancedFrameDefaultsToTheDrawnBounds)
{
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    Rectangle(dc, 100, 50, 200, 150);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(emf, sizeof header, &header);
    RECT bounds{100, 50, 200, 150};
    EXPECT_TRUE(EqualRect(&header.rclBounds, &bounds));
    auto mm = [&](LONG px, LONG size, LONG res) { return LONG(std::lround(double(px) * size * 100.0 / res)); };
    EXPECT_EQ(header.rclFrame.left, mm(100, header.szlMillimeters.cx, header.szlDevice.cx));
    EXPECT_EQ(header.rclFrame.bottom, mm(150, header.szlMillimeters.cy, header.szlDevice.cy));
    DeleteEnhMetaFile(emf);
}

TEST(MetafileLayout, EnhancedPlayScalesTheFrameOntoTheRectangle)
{
    HENHMETAFILE emf = recordEmf([](HDC dc) {
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
        SelectObject(dc, brush);
        SelectObject(dc, GetStockObject(NULL_PEN));
        Rectangle(dc, 0, 0, kW / 2 + 1, kH / 2 + 1); // the top-left quarter
    });
    Canvas canvas(kW * 2, kH * 2);
    RECT twice{0, 0, kW * 2, kH * 2};
    ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), emf, &twice));
    EXPECT_EQ(canvas.pixel(kW - 1, kH - 1), RGB(0, 0, 0));
    EXPECT_EQ(canvas.pixel(kW + 1, kH + 1), RGB(255, 255, 255));
    EXPECT_EQ(canvas.pixel(kW + 1, 0), RGB(255, 255, 255));
    DeleteEnhMetaFile(emf);
}

TEST(MetafileLayout, PlayStaysInsideTheTargetsClip)
{
    // A clip region the records select, and the reset after it, stay inside the target's clip.
    const Draw draw = [](HDC dc) {
        HRGN all = CreateRectRgn(0, 0, kW, kH);
        SelectClipRgn(dc, all);
        DeleteObject(all);
        PatBlt(dc, 0, 0, kW, kH, BLACKNESS);
        SelectClipRgn(dc, nullptr);
        PatBlt(dc, 0, 0, kW, kH, BLACKNESS);
    };
    HENHMETAFILE emf = recordEmf(draw);
    HMETAFILE mf = recordWmf(draw);
    for (bool enhanced : {true, false}) {
        SCOPED_TRACE(enhanced ? "enhanced" : "Windows");
        Canvas canvas(kW, kH);
        IntersectClipRect(canvas.dc(), 0, 0, 10, 10);
        RECT rect{0, 0, kW, kH};
        ASSERT_TRUE(enhanced ? PlayEnhMetaFile(canvas.dc(), emf, &rect) : PlayMetaFile(canvas.dc(), mf));
        EXPECT_EQ(canvas.pixel(5, 5), RGB(0, 0, 0));
        EXPECT_EQ(canvas.pixel(20, 20), RGB(255, 255, 255));
    }
    DeleteEnhMetaFile(emf);
    DeleteMetaFile(mf);
}

TEST(MetafileLayout, MetafileDcReportsItsTechnology)
{
    HDC wmf = CreateMetaFile(nullptr);
    HDC emf = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetObjectType(wmf), DWORD(OBJ_METADC));
    EXPECT_EQ(GetObjectType(emf), DWORD(OBJ_ENHMETADC));
    EXPECT_EQ(GetDeviceCaps(wmf, TECHNOLOGY), DT_METAFILE);
    EXPECT_EQ(GetDeviceCaps(emf, TECHNOLOGY), DT_RASDISPLAY);
    // A metafile DC records no regions or bitmaps.
    HRGN region = CreateRectRgn(0, 0, 4, 4);
    EXPECT_EQ(SelectObject(wmf, region), nullptr);
    DeleteObject(region);
    DeleteMetaFile(CloseMetaFile(wmf));
    DeleteEnhMetaFile(CloseEnhMetaFile(emf));
    EXPECT_EQ(CloseMetaFile(wmf), nullptr);
}

TEST(MetafileLayout, EnumerationStopsWhenTheProcedureSaysSo)
{
    HMETAFILE mf = recordWmf([](HDC dc) {
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 5, 5);
        LineTo(dc, 9, 1);
    });
    int seen = 0;
    EXPECT_FALSE(EnumMetaFile(
        nullptr, mf, [](HDC, HANDLETABLE*, METARECORD*, int, LPARAM data) -> int { return ++*reinterpret_cast<int*>(data) < 2; },
        reinterpret_cast<LPARAM>(&seen)));
    EXPECT_EQ(seen, 2);
    DeleteMetaFile(mf);
}

// ---------------------------------------------------------------------------------------------
// Files and independent readers

class MetafileFiles : public testing_support::DriveTest {};

TEST_F(MetafileFiles, WrittenFilesLoadBackWhole)
{
    const Draw& draw = kDrawCases[1].draw;
    HMETAFILE mf = recordWmf(draw, "D:\\shapes.wmf");
    ASSERT_NE(mf, nullptr);
    HMETAFILE loaded = GetMetaFile("D:\\shapes.wmf");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(words(loaded), words(mf));
    EXPECT_EQ(words(loaded)[0], 2); // a disk metafile
    EXPECT_EQ(playedWmf(loaded), direct(draw));
    DeleteMetaFile(loaded);
    DeleteMetaFile(mf);

    HENHMETAFILE emf = recordEmf(draw, "D:\\shapes.emf");
    ASSERT_NE(emf, nullptr);
    HENHMETAFILE eloaded = GetEnhMetaFile("D:\\shapes.emf");
    ASSERT_NE(eloaded, nullptr);
    EXPECT_EQ(playedEmf(eloaded), direct(draw));
    DeleteEnhMetaFile(eloaded);
    DeleteEnhMetaFile(emf);
    EXPECT_EQ(GetMetaFile("D:\\missing.wmf"), nullptr);
    EXPECT_EQ(GetEnhMetaFile("D:\\shapes.wmf"), nullptr);
}

// Runs a program by argument vector; its exit status, or -1 when it cannot be started.
int run(const std::vector<std::string>& args, const std::string& output)
{
    pid_t pid = fork();
    if (pid == 0) {
        std::FILE* out = std::freopen(output.c_str(), "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        (void)out;
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The picture both independent readers get: a red rectangle 36 x 26 and a blue ellipse 30 x 24
// over it, with a word of text.
void drawReaderPicture(HDC dc)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kW, kH, nullptr);
    SetViewportExtEx(dc, kW, kH, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    Rectangle(dc, 4, 4, 40, 30);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc, blue);
    Ellipse(dc, 30, 20, 60, 44);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
    DeleteObject(blue);
    TextOut(dc, 2, 30, "Hi", 2);
}

// The reader's rendering shows both shapes in their colours, in the sizes of ours times the
// reader's own scale (1 when it keeps the picture's size), within a pixel or two of edge
// smoothing.
void expectRenderingMatches(const std::string& svgFile, const testing_support::RenderedPage& ours, bool sameScale)
{
    testing_support::RenderedPage theirs;
    ASSERT_TRUE(testing_support::RenderSvg(svgFile, &theirs)) << testing_support::ReadHostFile(svgFile);
    testing_support::ColourBox red = testing_support::FindColour(theirs, "red");
    testing_support::ColourBox blue = testing_support::FindColour(theirs, "blue");
    testing_support::ColourBox ourRed = testing_support::FindColour(ours, "red");
    testing_support::ColourBox ourBlue = testing_support::FindColour(ours, "blue");
    ASSERT_GE(red.right, 0) << "no red in the reader's picture";
    ASSERT_GE(blue.right, 0) << "no blue in the reader's picture";
    const double scale = sameScale ? 1.0 : red.width() / ourRed.width();
    const double slack = 2.0 * scale;
    EXPECT_NEAR(red.width(), ourRed.width() * scale, slack);
    EXPECT_NEAR(red.height(), ourRed.height() * scale, slack);
    EXPECT_NEAR(blue.width(), ourBlue.width() * scale, slack);
    EXPECT_NEAR(blue.height(), ourBlue.height() * scale, slack);
    // The ellipse overlaps the rectangle's lower right corner as ours does.
    EXPECT_NEAR(blue.left - red.left, (ourBlue.left - ourRed.left) * scale, slack);
    EXPECT_NEAR(blue.top - red.top, (ourBlue.top - ourRed.top) * scale, slack);
}

TEST_F(MetafileFiles, AnIndependentReaderReadsOurWindowsMetafile)
{
    if (!testing_support::ProgramInstalled("wmf2svg") || !testing_support::ProgramInstalled("rsvg-convert"))
        GTEST_SKIP() << "wmf2svg (libwmf-bin) or rsvg-convert (librsvg2-bin) is not installed";
    HMETAFILE mf = recordWmf(drawReaderPicture, "D:\\reader.wmf");
    ASSERT_NE(mf, nullptr);
    ASSERT_EQ(run({"wmf2svg", "-o", host("reader.svg"), host("reader.wmf")}, host("out.txt")), 0);
    std::string svg = testing_support::ReadHostFile(host("reader.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("fill:red"), std::string::npos) << svg;
    EXPECT_NE(svg.find("fill:blue"), std::string::npos) << svg;
    // The reader scales the picture to a size of its own.
    Canvas ours(kW, kH);
    ASSERT_TRUE(PlayMetaFile(ours.dc(), mf));
    expectRenderingMatches(host("reader.svg"), ours.rgb(), false);
    DeleteMetaFile(mf);
}

TEST_F(MetafileFiles, AnIndependentReaderReadsOurEnhancedMetafile)
{
    if (!testing_support::ProgramInstalled("emf2svg-conv") || !testing_support::ProgramInstalled("rsvg-convert"))
        GTEST_SKIP() << "emf2svg-conv (emf2svg) or rsvg-convert (librsvg2-bin) is not installed";
    HENHMETAFILE emf = recordEmf(drawReaderPicture, "D:\\reader.emf");
    ASSERT_NE(emf, nullptr);
    ASSERT_EQ(run({"emf2svg-conv", "-i", host("reader.emf"), "-o", host("reader.svg")}, host("out.txt")), 0);
    std::string svg = testing_support::ReadHostFile(host("reader.svg"));
    EXPECT_NE(svg.find("fill=\"#FF0000\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("fill=\"#0000FF\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("Hi"), std::string::npos) << svg;
    // The reader keeps the picture's device size: one logical unit, one pixel.
    Canvas ours(kW, kH);
    RECT rect{0, 0, kW, kH};
    ASSERT_TRUE(PlayEnhMetaFile(ours.dc(), emf, &rect));
    expectRenderingMatches(host("reader.svg"), ours.rgb(), true);
    DeleteEnhMetaFile(emf);
}

// The same two shapes made with a palette, a clip path and a filled path: the blue ellipse is a
// rectangle clipped to an elliptic path, the red rectangle a filled path over it.
void drawReaderStructures(HDC dc)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kW, kH, nullptr);
    SetViewportExtEx(dc, kW, kH, nullptr);
    struct {
        WORD version, count;
        PALETTEENTRY entries[2];
    } log{0x300, 2, {{255, 0, 0, 0}, {0, 0, 255, 0}}};
    HPALETTE palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&log));
    HPALETTE oldPalette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldBrush = SelectObject(dc, blue);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    SaveDC(dc);
    BeginPath(dc);
    Ellipse(dc, 30, 20, 60, 44);
    EndPath(dc);
    SelectClipPath(dc, RGN_COPY);
    Rectangle(dc, 0, 0, kW, kH);
    RestoreDC(dc, -1);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    BeginPath(dc);
    MoveToEx(dc, 4, 4, nullptr);
    LineTo(dc, 40, 4);
    LineTo(dc, 40, 30);
    LineTo(dc, 4, 30);
    CloseFigure(dc);
    EndPath(dc);
    FillPath(dc);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    SelectPalette(dc, oldPalette, FALSE);
    DeleteObject(red);
    DeleteObject(blue);
    DeleteObject(palette);
}

TEST_F(MetafileFiles, IndependentReadersReadOurPathsPalettesAndClips)
{
    if (!testing_support::ProgramInstalled("wmf2svg") || !testing_support::ProgramInstalled("emf2svg-conv") ||
        !testing_support::ProgramInstalled("rsvg-convert"))
        GTEST_SKIP() << "wmf2svg, emf2svg-conv or rsvg-convert is not installed";
    HENHMETAFILE emf = recordEmf(drawReaderStructures, "D:\\structures.emf");
    ASSERT_NE(emf, nullptr);
    ASSERT_EQ(run({"emf2svg-conv", "-i", host("structures.emf"), "-o", host("structures-emf.svg")}, host("out.txt")), 0);
    EXPECT_NE(testing_support::ReadHostFile(host("structures-emf.svg")).find("clipPath"), std::string::npos);
    Canvas enhanced(kW, kH);
    RECT rect{0, 0, kW, kH};
    ASSERT_TRUE(PlayEnhMetaFile(enhanced.dc(), emf, &rect));
    expectRenderingMatches(host("structures-emf.svg"), enhanced.rgb(), true);
    DeleteEnhMetaFile(emf);

    // The Windows metafile's clip is a region record, which the reader reads but does not apply
    // (it draws the clipped rectangle whole): only the filled path is compared.
    HMETAFILE mf = recordWmf(drawReaderStructures, "D:\\structures.wmf");
    ASSERT_NE(mf, nullptr);
    ASSERT_EQ(run({"wmf2svg", "-o", host("structures-wmf.svg"), host("structures.wmf")}, host("out.txt")), 0);
    Canvas ours(kW, kH);
    ASSERT_TRUE(PlayMetaFile(ours.dc(), mf));
    testing_support::RenderedPage theirs;
    ASSERT_TRUE(testing_support::RenderSvg(host("structures-wmf.svg"), &theirs));
    testing_support::ColourBox red = testing_support::FindColour(theirs, "red");
    testing_support::ColourBox ourRed = testing_support::FindColour(ours.rgb(), "red");
    ASSERT_GE(red.right, 0) << testing_support::ReadHostFile(host("structures-wmf.svg"));
    const double scale = red.width() / ourRed.width();
    EXPECT_NEAR(red.height(), ourRed.height() * scale, 2.0 * scale);
    EXPECT_EQ(ourRed.width(), 36);
    EXPECT_EQ(ourRed.height(), 26);
    EXPECT_GE(testing_support::FindColour(ours.rgb(), "blue").right, 0);
    DeleteMetaFile(mf);
}

// ---------------------------------------------------------------------------------------------
// Damaged metafiles

std::vector<uint8_t> le(std::initializer_list<uint32_t> values, int width)
{
    std::vector<uint8_t> out;
    for (uint32_t v : values)
        for (int i = 0; i < width; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return out;
}

std::vector<uint8_t> wmf(std::initializer_list<uint32_t> recordWords, uint16_t objects = 1)
{
    std::vector<uint8_t> out = le({1, 9, 0x300}, 2);
    std::vector<uint8_t> size = le({0}, 4);
    out.insert(out.end(), size.begin(), size.end());
    std::vector<uint8_t> rest = le({objects}, 2);
    out.insert(out.end(), rest.begin(), rest.end());
    std::vector<uint8_t> max = le({0}, 4);
    out.insert(out.end(), max.begin(), max.end());
    out.push_back(0);
    out.push_back(0);
    std::vector<uint8_t> body = le(recordWords, 2);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

struct BadFile {
    const char* name;
    std::vector<uint8_t> bytes;
};

TEST(MetafileHostile, MalformedWindowsMetafilesAreRefused)
{
    std::vector<uint8_t> good = wmf({3, 0, META_EOF});
    std::vector<uint8_t> shortHeader(good.begin(), good.begin() + 10);
    std::vector<uint8_t> wrongHeaderSize = good;
    wrongHeaderSize[2] = 8;
    const BadFile cases[] = {
        {"Empty", {}},
        {"ShortHeader", shortHeader},
        {"WrongHeaderSize", wrongHeaderSize},
        {"RecordOfNoSize", wmf({0, 0, META_LINETO, 1, 1})},
        {"RecordShorterThanItsHeader", wmf({2, 0, META_SAVEDC})},
        {"RecordPastTheEnd", wmf({40, 0, META_LINETO, 1, 1})},
        {"HugeRecordSize", wmf({0xFFFF, 0xFFFF, META_LINETO})},
        {"TruncatedRecordHeader", wmf({3, 0, META_SAVEDC, 9})},
    };
    ASSERT_NE(SetMetaFileBitsEx(static_cast<UINT>(good.size()), good.data()), nullptr);
    for (const BadFile& c : cases)
        EXPECT_EQ(SetMetaFileBitsEx(static_cast<UINT>(c.bytes.size()), c.bytes.data()), nullptr) << c.name;
}

TEST(MetafileHostile, DamagedWindowsRecordsStopOnlyThemselves)
{
    // Each well-formed metafile holds one record that cannot be played, then a visible dot.
    const BadFile cases[] = {
        {"SelectPastTheTable", wmf({4, 0, META_SELECTOBJECT, 7})},
        {"SelectEmptySlot", wmf({4, 0, META_SELECTOBJECT, 0})},
        {"DeleteEmptySlot", wmf({4, 0, META_DELETEOBJECT, 0})},
        {"PolygonCountPastRecord", wmf({6, 0, META_POLYGON, 500, 1, 1})},
        {"NegativePolygonCount", wmf({6, 0, META_POLYLINE, 0x8000, 1, 1})},
        {"PolyPolygonCountsPastRecord", wmf({6, 0, META_POLYPOLYGON, 3, 200, 200})},
        {"TextCountPastRecord", wmf({6, 0, META_TEXTOUT, 900, 0x4141, 0})},
        {"ExtTextCountPastRecord", wmf({7, 0, META_EXTTEXTOUT, 0, 0, 3000, 0})},
        {"DibHeaderPastRecord", wmf({15, 0, META_STRETCHDIB, 0x20, 0xCC, 0, 1, 1, 0, 0, 1, 1, 0, 0, 40})},
        {"DibPixelsPastRecord", wmf({35, 0, META_STRETCHDIB, 0x20, 0xCC, 0, 1, 1, 0, 0, 1, 1, 0, 0, 40, 0,
                                     0x4000, 0, 0x4000, 0, 1, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"CreateBeyondTable", wmf({7, 0, META_CREATEBRUSHINDIRECT, 0, 0, 0, 0, 7, 0, META_CREATEBRUSHINDIRECT, 0, 0, 0, 0}, 1)},
        {"RestoreWithoutSave", wmf({4, 0, META_RESTOREDC, 0xFFFF})},
        {"ScaleByZero", wmf({7, 0, META_SCALEWINDOWEXT, 0, 1, 0, 1})},
    };
    for (const BadFile& c : cases) {
        std::vector<uint8_t> bytes = c.bytes;
        std::vector<uint8_t> tail = le({7, 0, META_SETPIXEL, 0, 0, 3, 2, 3, 0, META_EOF}, 2);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        HMETAFILE mf = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
        ASSERT_NE(mf, nullptr) << c.name;
        Canvas canvas(8, 8);
        EXPECT_FALSE(PlayMetaFile(canvas.dc(), mf)) << c.name;
        EXPECT_EQ(canvas.pixel(2, 3), RGB(0, 0, 0)) << c.name;
        DeleteMetaFile(mf);
    }
}

// Plays a Windows metafile of `records` on `canvas`: what PlayMetaFile answers, or -1 when the
// bytes do not make a metafile.
int playWmf(Canvas& canvas, std::initializer_list<uint32_t> records)
{
    std::vector<uint8_t> bytes = wmf(records);
    HMETAFILE mf = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
    if (!mf)
        return -1;
    const BOOL played = PlayMetaFile(canvas.dc(), mf);
    DeleteMetaFile(mf);
    return played;
}

TEST(MetafileBitmaps, AnOldMonochromePatternBrushPaintsInTheTextAndBackgroundColours)
{
    // A device-bitmap pattern record of 8 x 2 one-bit pixels, 2 bytes a row: 0xAA above, 0xFF
    // below; the bitmap description, a pointer word, 18 unused bytes, then the rows. Set bits
    // take the background colour (green here), clear ones the text colour (red).
    const std::initializer_list<uint32_t> records = {
        21, 0, META_CREATEPATTERNBRUSH, 0, 8, 2, 2, 0x0101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00AA, 0x00FF,
        4, 0, META_SELECTOBJECT, 0,
        5, 0, META_SETTEXTCOLOR, 0x00FF, 0,
        5, 0, META_SETBKCOLOR, 0xFF00, 0,
        9, 0, META_PATBLT, 0x0021, 0x00F0, 4, 8, 0, 0,
        3, 0, META_EOF};
    Canvas canvas(8, 4);
    EXPECT_EQ(playWmf(canvas, records), TRUE);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool set = y % 2 == 1 || x % 2 == 0;
            EXPECT_EQ(canvas.pixel(x, y), set ? RGB(0, 255, 0) : RGB(255, 0, 0)) << x << "," << y;
        }
}

// A colour device-bitmap pattern: 2 x 2 pixels of 24 bits, 8 bytes a row (6 used): red and
// green above, blue and white below, repeated across the area it paints.
TEST(MetafileBitmaps, AnOldColourPatternBrushPaintsItsPixels)
{
    const std::initializer_list<uint32_t> records = {
        27, 0, META_CREATEPATTERNBRUSH, 0, 2, 2, 8, 0x1801, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0x0000, 0x00FF, 0x00FF, 0x0000, 0x00FF, 0xFF00, 0xFFFF, 0x0000, // blue, green, red bytes a pixel
        4, 0, META_SELECTOBJECT, 0,
        9, 0, META_PATBLT, 0x0021, 0x00F0, 4, 4, 0, 0,
        3, 0, META_EOF};
    Canvas canvas(4, 4);
    EXPECT_EQ(playWmf(canvas, records), TRUE);
    const COLORREF expected[2][2] = {{RGB(255, 0, 0), RGB(0, 255, 0)}, {RGB(0, 0, 255), RGB(255, 255, 255)}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(canvas.pixel(x, y), expected[y % 2][x % 2]) << x << "," << y;
}

// Old block transfers of a device bitmap: a monochrome one in the text and background colours,
// a colour one in its pixels, stretched; a depth it cannot read fails the record alone; without
// a bitmap the record paints as a pattern transfer.
TEST(MetafileBitmaps, OldBlockTransfersOfDeviceBitmapsDrawTheirPixels)
{
    const std::initializer_list<uint32_t> records = {
        5, 0, META_SETTEXTCOLOR, 0x00FF, 0,    // red for 0 bits
        5, 0, META_SETBKCOLOR, 0xFF00, 0,      // green for 1 bits
        // META_BITBLT of a 2 x 2 one-bit bitmap (2 bytes a row: 0x40 above, 0x80 below) to (0, 0).
        18, 0, META_BITBLT, 0x0020, 0x00CC, 0, 0, 2, 2, 0, 0, 0, 2, 2, 2, 0x0101, 0x0040, 0x0080,
        // META_STRETCHBLT of a 1 x 1 24-bit blue pixel (4 bytes a row) onto (2, 0) at 2 x 2.
        20, 0, META_STRETCHBLT, 0x0020, 0x00CC, 1, 1, 0, 0, 2, 2, 0, 2, 0, 1, 1, 4, 0x1801, 0x00FF, 0,
        // Four planes: not read.
        17, 0, META_BITBLT, 0x0020, 0x00CC, 0, 0, 2, 2, 2, 0, 0, 2, 2, 2, 0x0104, 0,
        // Without a bitmap: WHITENESS over (0, 2) to (4, 4).
        12, 0, META_BITBLT, 0x0062, 0x00FF, 0, 0, 0, 2, 4, 2, 0,
        3, 0, META_EOF};
    Canvas canvas(4, 4);
    EXPECT_EQ(playWmf(canvas, records), FALSE) << "the four-plane record fails";
    const char* rows[] = {"RGBB", "GRBB", "WWWW", "WWWW"};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const char c = rows[y][x];
            const COLORREF want = c == 'R' ? RGB(255, 0, 0) : c == 'G' ? RGB(0, 255, 0) : c == 'B' ? RGB(0, 0, 255)
                                                                                            : RGB(255, 255, 255);
            EXPECT_EQ(canvas.pixel(x, y), want) << x << "," << y;
        }
}

std::vector<uint8_t> emf(std::initializer_list<uint32_t> records, uint16_t handles = 2)
{
    std::vector<uint8_t> out = le({EMR_HEADER, 108, 0, 0, 7, 7, 0, 0, 185, 185, ENHMETA_SIGNATURE, 0x10000, 0, 0}, 4);
    std::vector<uint8_t> rest = le({handles, 0}, 2);
    out.insert(out.end(), rest.begin(), rest.end());
    std::vector<uint8_t> tail = le({0, 0, 0, 1024, 768, 271, 203, 0, 0, 0, 271000, 203000}, 4);
    out.insert(out.end(), tail.begin(), tail.end());
    std::vector<uint8_t> body = le(records, 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A 2 x 2 24-bit bottom-up DIB: red and white on top, blue and green below; its header and
// pixels as 32-bit values.
const std::initializer_list<uint32_t> kDibHeader = {40, 2, 2, 1 | 24 << 16, BI_RGB, 0, 0, 0, 0, 0};
const std::initializer_list<uint32_t> kDibPixels = {0x000000FF, 0x000000FF, 0xFFFF0000, 0x0000FFFF};
constexpr uint32_t kOne = 0x3F800000; // 1.0f

// A block transfer with its source bitmap: EMR_BITBLT, or EMR_STRETCHBLT with a source size.
std::vector<uint32_t> bltRecord(uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t sx, uint32_t sy,
                                std::initializer_list<uint32_t> xform, const uint32_t* sourceSize = nullptr,
                                uint32_t bitsBytes = 16)
{
    const uint32_t fixed = sourceSize ? 108 : 100;
    std::vector<uint32_t> r = {sourceSize ? uint32_t(EMR_STRETCHBLT) : uint32_t(EMR_BITBLT), fixed + 40 + 16, 0, 0, 0, 0,
                               x, y, w, h, 0xCC0020, sx, sy};
    r.insert(r.end(), xform);
    r.insert(r.end(), {0, DIB_RGB_COLORS, fixed, 40, fixed + 40, bitsBytes});
    if (sourceSize)
        r.insert(r.end(), {sourceSize[0], sourceSize[1]});
    r.insert(r.end(), kDibHeader);
    r.insert(r.end(), kDibPixels);
    return r;
}

// EMR_SETDIBITSTODEVICE of `scans` rows from `startScan` (the pixels of those rows only).
std::vector<uint32_t> setDibitsRecord(uint32_t x, uint32_t y, uint32_t sy, uint32_t h, uint32_t startScan,
                                      uint32_t scans, std::initializer_list<uint32_t> pixels)
{
    const uint32_t bitsBytes = uint32_t(pixels.size()) * 4;
    std::vector<uint32_t> r = {EMR_SETDIBITSTODEVICE, 76 + 40 + bitsBytes, 0, 0, 0, 0, x, y, 0, sy, 2, h, 76, 40,
                               116, bitsBytes, DIB_RGB_COLORS, startScan, scans};
    r.insert(r.end(), kDibHeader);
    r.insert(r.end(), pixels);
    return r;
}

// A header and `records`; with `end`, the end record too.
std::vector<uint8_t> emfOf(const std::vector<uint32_t>& records, bool end = true)
{
    std::vector<uint8_t> out = emf({});
    for (uint32_t v : records)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    if (end) {
        std::vector<uint8_t> tail = le({EMR_EOF, 20, 0, 16, 20}, 4);
        out.insert(out.end(), tail.begin(), tail.end());
    }
    return out;
}

TEST(MetafileBitmaps, BlockTransfersWithTheirBitmapPlay)
{
    const uint32_t twoByTwo[2] = {2, 2};
    struct Case {
        const char* name;
        std::vector<uint32_t> record;
        std::vector<std::pair<POINT, COLORREF>> pixels;
    };
    const COLORREF red = RGB(255, 0, 0), white = RGB(255, 255, 255), blue = RGB(0, 0, 255), green = RGB(0, 255, 0);
    const Case cases[] = {
        {"BitBlt", bltRecord(2, 3, 2, 2, 0, 0, {kOne, 0, 0, kOne, 0, 0}),
         {{{2, 3}, red}, {{3, 3}, white}, {{2, 4}, blue}, {{3, 4}, green}}},
        // The source's bottom-right pixel: source rows count from the top.
        {"BitBltPartOfTheSource", bltRecord(5, 5, 1, 1, 1, 1, {kOne, 0, 0, kOne, 0, 0}),
         {{{5, 5}, green}, {{4, 4}, white}}},
        // The source transform's offset moves the source rectangle.
        {"BitBltThroughTheSourceTransform", bltRecord(5, 5, 1, 1, 0, 0, {kOne, 0, 0, kOne, kOne, 0}),
         {{{5, 5}, white}}},
        {"StretchBltTwiceTheSize", bltRecord(1, 1, 4, 4, 0, 0, {kOne, 0, 0, kOne, 0, 0}, twoByTwo),
         {{{1, 1}, red}, {{2, 2}, red}, {{4, 1}, white}, {{1, 4}, blue}, {{4, 4}, green}}},
        {"SetDibitsToDevice", setDibitsRecord(2, 3, 0, 2, 0, 2, kDibPixels),
         {{{2, 3}, red}, {{3, 3}, white}, {{2, 4}, blue}, {{3, 4}, green}}},
        // A band holding only the top row of the bitmap.
        {"SetDibitsToDeviceBand", setDibitsRecord(2, 3, 1, 1, 1, 1, {0xFFFF0000, 0x0000FFFF}),
         {{{2, 3}, red}, {{3, 3}, white}, {{2, 4}, white}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = emfOf(c.record);
        HENHMETAFILE mf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
        ASSERT_NE(mf, nullptr);
        Canvas canvas(8, 8);
        RECT rect{0, 0, 8, 8};
        EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), mf, &rect));
        for (const auto& [at, colour] : c.pixels)
            EXPECT_EQ(canvas.pixel(at.x, at.y), colour) << at.x << "," << at.y;
        DeleteEnhMetaFile(mf);
    }
}

// Plays an enhanced metafile of `records` (an end record added) onto an 8 x 8 canvas; whether
// every record played.
bool playEmfOn(Canvas& canvas, const std::vector<uint32_t>& records)
{
    std::vector<uint8_t> bytes = emfOf(records);
    HENHMETAFILE mf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    if (!mf)
        return false;
    RECT rect{0, 0, 8, 8};
    const BOOL played = PlayEnhMetaFile(canvas.dc(), mf, &rect);
    DeleteEnhMetaFile(mf);
    return played != FALSE;
}

// The 16-bit forms of the curve, line and poly-polyline records draw what their 32-bit forms
// draw.
TEST(MetafileEnhancedPlay, SixteenBitShapesPlayAsTheirThirtyTwoBitForms)
{
    const std::vector<POINT> points = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
    auto record = [&](uint32_t type, bool small, std::vector<uint32_t> head, size_t count) {
        std::vector<uint32_t> r = {type, 0, 0, 0, 7, 7};
        r.insert(r.end(), head.begin(), head.end());
        for (size_t i = 0; i < count; ++i) {
            if (small) {
                r.push_back(uint32_t(uint16_t(points[i].x)) | uint32_t(uint16_t(points[i].y)) << 16);
            } else {
                r.push_back(uint32_t(points[i].x));
                r.push_back(uint32_t(points[i].y));
            }
        }
        r[1] = uint32_t(r.size() * 4);
        return r;
    };
    const std::vector<uint32_t> moveTo = {EMR_MOVETOEX, 16, 1, 1};
    struct Case {
        const char* name;
        uint32_t wide, narrow;
        std::vector<uint32_t> head; // after the bounds
        size_t count;
        bool fromCurrent;
    } cases[] = {
        {"PolyBezier", EMR_POLYBEZIER, EMR_POLYBEZIER16, {4}, 4, false},
        {"PolyBezierTo", EMR_POLYBEZIERTO, EMR_POLYBEZIERTO16, {3}, 3, true},
        {"PolylineTo", EMR_POLYLINETO, EMR_POLYLINETO16, {3}, 3, true},
        {"PolyPolyline", EMR_POLYPOLYLINE, EMR_POLYPOLYLINE16, {2, 4, 2, 2}, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> wide = c.fromCurrent ? moveTo : std::vector<uint32_t>{};
        std::vector<uint32_t> narrow = wide;
        const std::vector<uint32_t> w = record(c.wide, false, c.head, c.count);
        const std::vector<uint32_t> n = record(c.narrow, true, c.head, c.count);
        wide.insert(wide.end(), w.begin(), w.end());
        narrow.insert(narrow.end(), n.begin(), n.end());
        Canvas expected(8, 8), played(8, 8);
        ASSERT_TRUE(playEmfOn(expected, wide));
        ASSERT_TRUE(playEmfOn(played, narrow));
        int inked = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                EXPECT_EQ(played.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
                inked += expected.pixel(x, y) == RGB(0, 0, 0);
            }
        EXPECT_GT(inked, 3);
    }
}

// An extended pen draws in its colour; one of dashes of its own draws as a solid line.
TEST(MetafileEnhancedPlay, ExtendedPensDrawInTheirColour)
{
    for (uint32_t style : {uint32_t(PS_SOLID), uint32_t(PS_USERSTYLE)}) {
        SCOPED_TRACE(style);
        std::vector<uint32_t> records = {EMR_EXTCREATEPEN, 60, 1, 0, 0, 0, 0, style, 1, BS_SOLID, RGB(255, 0, 0), 0, 2,
                                         1, 1};
        const std::vector<uint32_t> line = {EMR_SELECTOBJECT, 12, 1, EMR_MOVETOEX, 16, 1, 2, EMR_LINETO, 16, 7, 2};
        records.insert(records.end(), line.begin(), line.end());
        Canvas canvas(8, 8);
        ASSERT_TRUE(playEmfOn(canvas, records));
        for (int x = 1; x < 7; ++x)
            EXPECT_EQ(canvas.pixel(x, 2), RGB(255, 0, 0)) << x;
    }
}

// Regions filled with a brush the records name, or painted with the selected one: the
// rectangle (1, 1)-(4, 4) of logical units, its right and bottom edges outside.
TEST(MetafileEnhancedPlay, RegionsAreFilledAndPainted)
{
    const std::vector<uint32_t> region = {32, RDH_RECTANGLES, 1, 16, 1, 1, 4, 4, 1, 1, 4, 4};
    const std::vector<uint32_t> brushes = {EMR_CREATEBRUSHINDIRECT, 24, 1, BS_SOLID, RGB(255, 0, 0), 0,
                                           EMR_SELECTOBJECT, 12, 0x80000000u | LTGRAY_BRUSH};
    struct Case {
        const char* name;
        std::vector<uint32_t> head; // type, size, bounds, region bytes, brush
        bool played;
        COLORREF inside;
    } cases[] = {
        {"FillRgn with its brush", {EMR_FILLRGN, 80, 0, 0, 4, 4, 48, 1}, true, RGB(255, 0, 0)},
        {"FillRgn with a stock brush", {EMR_FILLRGN, 80, 0, 0, 4, 4, 48, 0x80000000u | BLACK_BRUSH}, true, RGB(0, 0, 0)},
        {"PaintRgn with the selected brush", {EMR_PAINTRGN, 76, 0, 0, 4, 4, 48}, true, RGB(192, 192, 192)},
        {"FillRgn naming no object", {EMR_FILLRGN, 80, 0, 0, 4, 4, 48, 9}, false, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> records = brushes;
        records.insert(records.end(), c.head.begin(), c.head.end());
        records.insert(records.end(), region.begin(), region.end());
        Canvas canvas(8, 8);
        EXPECT_EQ(playEmfOn(canvas, records), c.played);
        EXPECT_EQ(canvas.pixel(1, 1), c.inside);
        EXPECT_EQ(canvas.pixel(3, 3), c.inside);
        EXPECT_EQ(canvas.pixel(4, 4), RGB(255, 255, 255));
        EXPECT_EQ(canvas.pixel(0, 2), RGB(255, 255, 255));
    }
}

TEST(MetafileHostile, MalformedEnhancedMetafilesAreRefused)
{
    std::vector<uint8_t> good = emf({EMR_EOF, 20, 0, 16, 20});
    std::vector<uint8_t> badSignature = good;
    badSignature[40] = 'X';
    std::vector<uint8_t> shortHeader = good;
    shortHeader[4] = 40;
    std::vector<uint8_t> cut(good.begin(), good.begin() + 60);
    const BadFile cases[] = {
        {"Empty", {}},
        {"Cut", cut},
        {"BadSignature", badSignature},
        {"HeaderTooShort", shortHeader},
        {"SizeNotAMultipleOfFour", emf({EMR_SAVEDC, 10, 0, EMR_EOF, 20, 0, 16, 20})},
        {"RecordOfNoSize", emf({EMR_SAVEDC, 0, EMR_EOF, 20, 0, 16, 20})},
        {"RecordPastTheEnd", emf({EMR_SAVEDC, 4000, EMR_EOF, 20, 0, 16, 20})},
    };
    ASSERT_NE(SetEnhMetaFileBits(static_cast<UINT>(good.size()), good.data()), nullptr);
    for (const BadFile& c : cases)
        EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(c.bytes.size()), c.bytes.data()), nullptr) << c.name;
}

TEST(MetafileHostile, DamagedEnhancedRecordsStopOnlyThemselves)
{
    const BadFile cases[] = {
        {"SelectPastTheTable", emf({EMR_SELECTOBJECT, 12, 9})},
        {"SelectEmptySlot", emf({EMR_SELECTOBJECT, 12, 1})},
        {"CreateInSlotZero", emf({EMR_CREATEBRUSHINDIRECT, 24, 0, 0, 0, 0})},
        {"CreatePastTheTable", emf({EMR_CREATEBRUSHINDIRECT, 24, 5, 0, 0, 0})},
        {"DeleteEmptySlot", emf({EMR_DELETEOBJECT, 12, 1})},
        {"RestoreBelowThePlay", emf({EMR_RESTOREDC, 12, uint32_t(-1)})},
        {"PolygonCountPastRecord", emf({EMR_POLYGON, 36, 0, 0, 0, 0, 0x10000000, 1, 1})},
        {"PolyPolygonTotalsDisagree", emf({EMR_POLYPOLYGON, 52, 0, 0, 0, 0, 1, 9, 3, 0, 0, 1, 1})},
        {"TextPastRecord", emf({EMR_EXTTEXTOUTW, 80, 0, 0, 0, 0, 1, 0, 0, 0, 0, 400, 76, 0, 0, 0, 0, 0, 0, 0})},
        {"DibOffsetsPastRecord", emf({EMR_STRETCHDIBITS, 80, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 5000, 40, 5040, 4, 0,
                                      0xCC0020, 1, 1})},
        {"TextOfAHugeFont",
         emf({EMR_EXTCREATEFONTINDIRECTW, 104, 1, uint32_t(-100000), 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
              0, 0, 0, 0, 0, EMR_SELECTOBJECT, 12, 1, EMR_EXTTEXTOUTW, 80, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 76, 0, 0, 0, 0,
              0, 0, 'A'})},
        {"TextSpacingBeyondAnyDevice", emf({EMR_EXTTEXTOUTW, 84, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 76, 0, 0, 0, 0, 0, 80,
                                            'A', 0x7FFFFFFF})},
        {"EllipseOfAHugeBox", emf({EMR_ELLIPSE, 24, 0, 0, 100000000, 100000000})},
        {"LineOfAHugePen", emf({EMR_CREATEPEN, 28, 1, PS_SOLID, 100000, 0, 0, EMR_SELECTOBJECT, 12, 1, EMR_LINETO, 16, 5, 5})},
        {"ClipRegionCountPastRecord",
         emf({EMR_EXTSELECTCLIPRGN, 64, 48, RGN_COPY, 32, RDH_RECTANGLES, 100, 1600, 0, 0, 8, 8, 0, 0, 8, 8})},
        {"ClipRegionOfNoModeKnown", emf({EMR_EXTSELECTCLIPRGN, 16, 0, 9})},
        {"BitBltBitsPastRecord", emfOf(bltRecord(0, 0, 2, 2, 0, 0, {kOne, 0, 0, kOne, 0, 0}, nullptr, 400), false)},
        {"BitBltRotatedSource", emfOf(bltRecord(0, 0, 2, 2, 0, 0, {kOne, kOne, 0, kOne, 0, 0}), false)},
        {"BitBltScaleNotANumber", emfOf(bltRecord(0, 0, 2, 2, 0, 0, {0x7FC00000, 0, 0, kOne, 0, 0}), false)},
        {"BitBltHeaderPastRecord", [] {
             std::vector<uint32_t> r = bltRecord(0, 0, 2, 2, 0, 0, {kOne, 0, 0, kOne, 0, 0});
             r[21] = 0xFFFFFFF0; // the header's offset
             return emfOf(r, false);
         }()},
        {"SetDibitsMoreScansThanPixels", emfOf(setDibitsRecord(0, 0, 0, 2, 0, 4, kDibPixels), false)},
        {"SetDibitsNoScans", emfOf(setDibitsRecord(0, 0, 0, 2, 0, 0, kDibPixels), false)},
        {"SecondHeader", emf({EMR_HEADER, 88, 0, 0, 0, 0, 0, 0, 0, 0, ENHMETA_SIGNATURE, 0x10000, 0, 0, 0, 0, 0,
                              0, 0, 0, 0, 0})},
    };
    for (const BadFile& c : cases) {
        std::vector<uint8_t> bytes = c.bytes;
        std::vector<uint8_t> tail = le({EMR_SETPIXELV, 20, 2, 3, 0, EMR_EOF, 20, 0, 16, 20}, 4);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        HENHMETAFILE mf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
        ASSERT_NE(mf, nullptr) << c.name;
        Canvas canvas(8, 8);
        RECT rect{0, 0, 8, 8};
        EXPECT_FALSE(PlayEnhMetaFile(canvas.dc(), mf, &rect)) << c.name;
        EXPECT_EQ(canvas.pixel(2, 3), RGB(0, 0, 0)) << c.name;
        DeleteEnhMetaFile(mf);
    }
}

TEST(MetafileHostile, ExtremeValuesPlayWithoutOverflow)
{
    // Found by fuzzing (the file's first byte picks the format, here enhanced): spacing of text
    // that adds up past 32 bits, a block transfer from the last column of the 32-bit range; in
    // a sanitizer build any overflow is reported.
    for (const char* name : {"found-ub-text-spacing", "found-ub-blit-coordinate-overflow"}) {
        std::ifstream in(std::string(VISTELLE_TEST_DATA) + "/fixtures/fuzz/gdimeta/" + name + ".bin", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 1u) << name;
        HENHMETAFILE mf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size() - 1), bytes.data() + 1);
        ASSERT_NE(mf, nullptr) << name;
        Canvas canvas(16, 16);
        RECT rect{0, 0, 16, 16};
        PlayEnhMetaFile(canvas.dc(), mf, &rect);
        DeleteEnhMetaFile(mf);
    }
}

TEST(MetafileHostile, StaleAndNullHandlesFail)
{
    EXPECT_FALSE(DeleteMetaFile(nullptr));
    EXPECT_FALSE(DeleteEnhMetaFile(nullptr));
    EXPECT_EQ(GetMetaFileBitsEx(nullptr, 0, nullptr), 0u);
    HMETAFILE mf = recordWmf([](HDC) {});
    EXPECT_TRUE(DeleteMetaFile(mf));
    EXPECT_FALSE(DeleteMetaFile(mf));
    Canvas canvas(4, 4);
    EXPECT_FALSE(PlayMetaFile(canvas.dc(), mf));
    // A Windows metafile handle is not an enhanced one.
    HMETAFILE other = recordWmf([](HDC) {});
    EXPECT_FALSE(DeleteEnhMetaFile(reinterpret_cast<HENHMETAFILE>(other)));
    EXPECT_TRUE(DeleteMetaFile(other));
}

} // namespace
