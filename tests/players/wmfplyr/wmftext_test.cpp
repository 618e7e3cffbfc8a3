// Text and bitmaps of the Windows and enhanced metafile players, drawn through a display
// pipeline into a memory DC and compared with the platform's own playing of the same metafile;
// damaged text and bitmap records refused without reading past them.
#include "players/plyfront.h"
#include "imaging/imgmapped.h"
#include "udx/udximage.h"

#include "fonts/fontmanager.h"
#include "platform/gdi/text.h"
#include "tests/players/pathcapture.h"
#include "tests/players/playercanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace player_canvas;

constexpr int kLogical = 120; // logical units a side: one a pixel

class PlayerCanvasTest : public PlayerCanvasFixture {
protected:
    // A Windows metafile of `draw` on kLogical units a side, played by the player here and by
    // the platform on `reference`.
    int playWmf(const std::function<void(HDC)>& draw, Canvas& reference)
    {
        HDC dc = CreateMetaFile(nullptr);
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetWindowExtEx(dc, kLogical, kLogical, nullptr);
        draw(dc);
        HMETAFILE mf = CloseMetaFile(dc);
        WorldRect d = destination();
        int result = WmfPlay(m_head, mf, &d, 0);
        SetMapMode(reference.dc(), MM_ANISOTROPIC);
        SetViewportExtEx(reference.dc(), kSize, kSize, nullptr);
        PlayMetaFile(reference.dc(), mf);
        DeleteMetaFile(mf);
        return result;
    }

    // An enhanced metafile of `draw` (device pixels of the screen) whose bounds are the whole
    // square, played here and by the platform on `reference`.
    int playEmf(const std::function<void(HDC)>& draw, Canvas& reference)
    {
        HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
        // Two white corner pixels make the bounds the whole square.
        SetPixel(dc, 0, 0, RGB(255, 255, 255));
        SetPixel(dc, kLogical, kLogical, RGB(255, 255, 255));
        draw(dc);
        HENHMETAFILE mf = CloseEnhMetaFile(dc);
        WorldRect d = destination();
        int result = EmfPlay(m_head, mf, &d, 0);
        RECT all{0, 0, kSize + 1, kSize + 1};
        PlayEnhMetaFile(reference.dc(), mf, &all);
        DeleteEnhMetaFile(mf);
        return result;
    }

};

// Draws "HIH" in red in a 30-unit font turned by the escapement, with the alignment at (60, 60).
void redText(HDC dc, UINT align, int escapement)
{
    HFONT font = CreateFont(-30, 0, escapement, escapement, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, align);
    TextOut(dc, 60, 60, "HIH", 3);
}

TEST_F(PlayerCanvasTest, TextLandsWhereThePlatformDrawsIt)
{
    struct Case {
        const char* name;
        UINT align;
        int escapement; // tenths of a degree
    };
    const Case cases[] = {
        {"top left", TA_TOP | TA_LEFT, 0},
        {"baseline", TA_BASELINE | TA_LEFT, 0},
        {"centred", TA_TOP | TA_CENTER, 0},
        {"right", TA_BOTTOM | TA_RIGHT, 0},
        {"turned a quarter", TA_BASELINE | TA_LEFT, 900},
        {"turned upside down", TA_BASELINE | TA_LEFT, 1800},
    };
    for (bool enhanced : {false, true})
        for (const Case& c : cases) {
            std::string name = std::string(c.name) + (enhanced ? " (enhanced)" : " (windows)");
            m_canvas.fill(RGB(255, 255, 255));
            Canvas reference(kSize, kSize);
            auto draw = [&](HDC dc) { redText(dc, c.align, c.escapement); };
            ASSERT_EQ(enhanced ? playEmf(draw, reference) : playWmf(draw, reference), kPlyComplete) << name;
            Ink played = inkOf(m_canvas, RGB(255, 0, 0)), expected = inkOf(reference, RGB(255, 0, 0));
            ASSERT_FALSE(expected.empty()) << name;
            ASSERT_FALSE(played.empty()) << name;
            // The same glyphs within a few pixels of rounding (the bottom alignment is taken as
            // the baseline, which moves the text by the descent).
            int tolerance = (c.align & TA_BASELINE) == TA_BOTTOM ? 8 : 3;
            EXPECT_NEAR(played.box.left, expected.box.left, 3) << name << ": " << boxText(played.box) << " vs "
                                                               << boxText(expected.box);
            EXPECT_NEAR(played.box.right, expected.box.right, 3) << name;
            EXPECT_NEAR(played.box.top, expected.box.top, tolerance) << name;
            EXPECT_NEAR(played.box.bottom, expected.box.bottom, tolerance) << name;
            EXPECT_NEAR(played.count, expected.count, expected.count / 4) << name;
        }
}

TEST_F(PlayerCanvasTest, OpaqueTextPaintsItsBackgroundAndTheOptionsRectangle)
{
    for (bool enhanced : {false, true}) {
        m_canvas.fill(RGB(255, 255, 255));
        Canvas reference(kSize, kSize);
        auto draw = [](HDC dc) {
            SelectObject(dc, CreateFont(-20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
            SetBkColor(dc, RGB(0, 0, 255));
            SetBkMode(dc, TRANSPARENT);
            RECT r{10, 80, 50, 110};
            ExtTextOut(dc, 10, 80, ETO_OPAQUE, &r, "", 0, nullptr);
        };
        ASSERT_EQ(enhanced ? playEmf(draw, reference) : playWmf(draw, reference), kPlyComplete);
        Ink blue = inkOf(m_canvas, RGB(0, 0, 255));
        EXPECT_NEAR(blue.box.left, 10, 1) << enhanced;
        EXPECT_NEAR(blue.box.top, 80, 1) << enhanced;
        EXPECT_NEAR(blue.box.right, 49, 2) << enhanced;
        EXPECT_NEAR(blue.box.bottom, 109, 2) << enhanced;
    }
}

// A 4 x 4 DIB of 24 bits: bottom rows red (left) and green (right), top rows blue and black.
std::vector<BYTE> quadrantDib()
{
    std::vector<BYTE> dib(40 + 4 * 12, 0);
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = 4;
    h.biHeight = 4;
    h.biPlanes = 1;
    h.biBitCount = 24;
    std::memcpy(dib.data(), &h, 40);
    for (int row = 0; row < 4; ++row)     // stored bottom row first
        for (int x = 0; x < 4; ++x) {
            BYTE* p = dib.data() + 40 + row * 12 + x * 3; // blue, green, red
            bool bottom = row < 2, left = x < 2;
            if (bottom && left)
                p[2] = 255;
            else if (bottom)
                p[1] = 255;
            else if (left)
                p[0] = 255;
        }
    return dib;
}

TEST_F(PlayerCanvasTest, BitmapsLandWhereThePlatformDrawsThem)
{
    struct Case {
        const char* name;
        int srcX, srcY, srcW, srcH;
    };
    const Case cases[] = {
        {"whole", 0, 0, 4, 4},
        {"bottom half", 0, 0, 4, 2},
        {"top right quarter", 2, 2, 2, 2},
    };
    std::vector<BYTE> dib = quadrantDib();
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0)};
    for (bool enhanced : {false, true})
        for (const Case& c : cases) {
            std::string name = std::string(c.name) + (enhanced ? " (enhanced)" : " (windows)");
            m_canvas.fill(RGB(255, 255, 255));
            Canvas reference(kSize, kSize);
            auto draw = [&](HDC dc) {
                StretchDIBits(dc, 20, 20, 80, 80, c.srcX, c.srcY, c.srcW, c.srcH, dib.data() + 40, info,
                              DIB_RGB_COLORS, SRCCOPY);
            };
            ASSERT_EQ(enhanced ? playEmf(draw, reference) : playWmf(draw, reference), kPlyComplete) << name;
            int shown = 0;
            for (COLORREF colour : colours) {
                Ink played = inkOf(m_canvas, colour), expected = inkOf(reference, colour);
                EXPECT_EQ(played.empty(), expected.empty()) << name << " colour " << colour;
                if (played.empty() || expected.empty())
                    continue;
                ++shown;
                EXPECT_NEAR(played.box.left, expected.box.left, 2) << name << " colour " << colour << ": "
                                                                   << boxText(played.box) << " vs "
                                                                   << boxText(expected.box);
                EXPECT_NEAR(played.box.top, expected.box.top, 2) << name << " colour " << colour;
                EXPECT_NEAR(played.box.right, expected.box.right, 2) << name << " colour " << colour;
                EXPECT_NEAR(played.box.bottom, expected.box.bottom, 2) << name << " colour " << colour;
            }
            EXPECT_EQ(shown, c.srcW * c.srcH / 4) << name; // one colour per 2 x 2 quarter shown
        }
}

// A 4 x 4 DIB of one bit a pixel with the two table entries: the left half 0 bits, the right
// half 1 bits.
std::vector<BYTE> halvesDib(COLORREF zero, COLORREF one)
{
    std::vector<BYTE> dib(40 + 8 + 4 * 4, 0);
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = 4;
    h.biHeight = 4;
    h.biPlanes = 1;
    h.biBitCount = 1;
    std::memcpy(dib.data(), &h, 40);
    const COLORREF entries[] = {zero, one};
    for (int i = 0; i < 2; ++i) {
        dib[40 + i * 4] = GetBValue(entries[i]);
        dib[41 + i * 4] = GetGValue(entries[i]);
        dib[42 + i * 4] = GetRValue(entries[i]);
    }
    for (int row = 0; row < 4; ++row)
        dib[48 + row * 4] = 0x30; // pixels 2 and 3 set
    return dib;
}

TEST_F(PlayerCanvasTest, OneBitBitmapsKeepTheColoursOfTheirTable)
{
    struct Case {
        const char* name;
        COLORREF zero, one;
    } cases[] = {
        {"black then white", RGB(0, 0, 0), RGB(255, 255, 255)},
        {"white then black", RGB(255, 255, 255), RGB(0, 0, 0)},
        {"red then blue", RGB(255, 0, 0), RGB(0, 0, 255)},
    };
    for (bool enhanced : {false, true})
        for (const Case& c : cases) {
            std::string name = std::string(c.name) + (enhanced ? " (enhanced)" : " (windows)");
            m_canvas.fill(RGB(255, 255, 255));
            Canvas reference(kSize, kSize);
            std::vector<BYTE> dib = halvesDib(c.zero, c.one);
            auto draw = [&](HDC dc) {
                StretchDIBits(dc, 20, 20, 80, 80, 0, 0, 4, 4, dib.data() + 48,
                              reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, SRCCOPY);
            };
            ASSERT_EQ(enhanced ? playEmf(draw, reference) : playWmf(draw, reference), kPlyComplete) << name;
            // Each colour that shows on white covers its half, as the platform draws it.
            for (COLORREF colour : {c.zero, c.one}) {
                if (colour == RGB(255, 255, 255))
                    continue;
                Ink played = inkOf(m_canvas, colour), expected = inkOf(reference, colour);
                ASSERT_FALSE(expected.empty()) << name;
                ASSERT_FALSE(played.empty()) << name << " colour " << colour;
                EXPECT_NEAR(played.box.left, expected.box.left, 2) << name << " colour " << colour;
                EXPECT_NEAR(played.box.right, expected.box.right, 2) << name << " colour " << colour;
                EXPECT_NEAR(played.count, expected.count, expected.count / 10) << name << " colour " << colour;
            }
        }
}

// The players' text and bitmap output, captured.
struct Captured {
    int texts = 0, bitmaps = 0;
    std::vector<WORD> characters;
    std::vector<POINT> positions;
    int32_t angle = -1;
    LONG width = 0, minusHeight = 0;
    int oneBit = -1;
    std::vector<COLORREF> table; // a paletted image's colours
};

int captureText(WUdxHead* pipeline, int32_t, const void*, LONG, const FillRecord*, const OutlineRecord*,
                const WorldRect*, const AffineMatrix*, int count, const WORD* characters, const POINT* positions,
                int32_t angle)
{
    auto* c = reinterpret_cast<Captured*>(pipeline);
    ++c->texts;
    c->characters.assign(characters, characters + count);
    c->positions.assign(positions, positions + count);
    c->angle = angle;
    return 0;
}

int captureBitmap(WUdxHead* pipeline, UdxImage* image, LONG width, LONG minusHeight, const WorldRect*,
                  const WorldRect*, const AffineMatrix*, const FillRecord*, const OutlineRecord*, int oneBit)
{
    auto* c = reinterpret_cast<Captured*>(pipeline);
    ++c->bitmaps;
    c->width = width;
    c->minusHeight = minusHeight;
    c->oneBit = oneBit;
    c->table.clear();
    MappedImage* mapped = image ? UdxGetImage(image) : nullptr;
    if (mapped && mapped->image && mapped->image->colorTable) {
        const BYTE* entries = ImgTableEntries(mapped->image->colorTable);
        for (SHORT i = 0; i < mapped->image->colorTable->count; ++i)
            c->table.push_back(RGB(entries[i * 3 + 2], entries[i * 3 + 1], entries[i * 3]));
    }
    return 0;
}

class CapturingWmf {
public:
    CapturingWmf()
    {
        WorldRect d{0, 1000, 1000, 0};
        WmfParserInit(&m_state, &d, 0);
        m_state.pipeline = reinterpret_cast<WUdxHead*>(&m_captured);
        m_state.output.drawText = captureText;
        m_state.output.drawBitmap = captureBitmap;
    }
    ~CapturingWmf() { WmfParserFree(&m_state); }
    int record(std::vector<uint16_t> words)
    {
        std::vector<uint16_t> r{uint16_t(words.size() + 2), 0};
        r.insert(r.end(), words.begin(), words.end());
        return WmfParserDispatch(reinterpret_cast<const BYTE*>(r.data()), r.size() * 2, &m_state);
    }
    WmfParserState& state() { return m_state; }
    const Captured& captured() const { return m_captured; }

private:
    UdxTestLibrary m_library;
    WmfParserState m_state;
    Captured m_captured;
};

// The words of a packed DIB of `width` x `height` at `bits` a pixel (colour table of 2^bits
// entries up to 8 bits), all pixels 0.
std::vector<uint16_t> dibWords(int32_t width, int32_t height, uint16_t bits, uint32_t used = 0)
{
    std::vector<BYTE> bytes(40, 0);
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biClrUsed = used;
    std::memcpy(bytes.data(), &h, 40);
    size_t entries = used ? used : bits <= 8 ? size_t(1) << bits : 0;
    if (entries <= 256)
        bytes.resize(bytes.size() + entries * 4, 0);
    if (entries >= 2 && entries <= 256)
        std::memset(bytes.data() + 44, 255, 3); // black then white
    size_t stride = (size_t(std::max(width, 0)) * bits + 31) / 32 * 4;
    bytes.resize(bytes.size() + stride * size_t(std::max(height, 0)), 0);
    bytes.resize((bytes.size() + 1) & ~size_t(1));
    std::vector<uint16_t> words(bytes.size() / 2);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
}

// META_STRETCHDIB of the DIB words into (0, 0, 10, 10) from the whole source w x h.
std::vector<uint16_t> stretchDib(std::vector<uint16_t> dib, int16_t w, int16_t h)
{
    std::vector<uint16_t> r{META_STRETCHDIB, 0x0020, 0x00CC, 0, uint16_t(h), uint16_t(w), 0, 0, 10, 10, 0, 0};
    r.insert(r.end(), dib.begin(), dib.end());
    return r;
}

TEST(WmfText, DamagedTextAndBitmapRecordsAreRefusedOrSkipped)
{
    std::vector<uint16_t> good = dibWords(4, 4, 1);
    std::vector<uint16_t> cutRows = good;
    cutRows.resize(cutRows.size() - 4);
    std::vector<uint16_t> cutTable = dibWords(4, 4, 8);
    cutTable.resize(30);
    // A 24-bit header claiming a width of 2^27 pixels over one row of 4 pixels.
    std::vector<uint16_t> huge = dibWords(4, 1, 24);
    huge[2] = 0;
    huge[3] = 0x0800;
    struct Case {
        const char* name;
        std::vector<uint16_t> record;
        int result;
        int bitmaps;
    };
    const Case cases[] = {
        {"whole one-bit DIB", stretchDib(good, 4, 4), kWmfGoOn, 1},
        {"rows cut short", stretchDib(cutRows, 4, 4), kWmfRefused, 0},
        {"colour table cut short", stretchDib(cutTable, 4, 4), kWmfRefused, 0},
        {"no DIB at all", {META_STRETCHDIB, 0x0020, 0x00CC, 0, 4, 4, 0, 0, 10, 10, 0, 0}, kWmfRefused, 0},
        {"header size past the record", stretchDib({0xFFFF, 0x7FFF, 4, 0, 4, 0}, 4, 4), kWmfRefused, 0},
        {"more colours than a table holds", stretchDib(dibWords(4, 4, 8, 100000), 4, 4), kWmfRefused, 0},
        {"huge width", stretchDib(huge, 4, 4), kWmfRefused, 0},
        {"top-down rows", stretchDib(dibWords(4, -4, 24), 4, 4), kWmfRefused, 0},
        {"source of no width", stretchDib(good, 0, 4), kWmfGoOn, 0},
        {"record cut before its fields", {META_STRETCHDIB, 0x0020, 0x00CC}, kWmfRefused, 0},
        {"text count past the record", {META_TEXTOUT, 40, 'A' | 'B' << 8, 0, 0}, kWmfRefused, 0},
        {"negative text count", {META_TEXTOUT, 0xFFFF, 0, 0}, kWmfRefused, 0},
        {"extended text rectangle missing", {META_EXTTEXTOUT, 0, 0, 2, ETO_OPAQUE, 1}, kWmfRefused, 0},
    };
    for (const Case& c : cases) {
        CapturingWmf player;
        EXPECT_EQ(player.record(c.record), c.result) << c.name;
        EXPECT_EQ(player.captured().bitmaps, c.bitmaps) << c.name;
        EXPECT_EQ(player.captured().texts, 0) << c.name;
    }
}

// An enhanced metafile record of 32-bit values (its size is put second).
int emfRecord(EmfParserState& state, uint32_t type, std::vector<uint32_t> values)
{
    std::vector<uint32_t> r{type, uint32_t((values.size() + 2) * 4)};
    r.insert(r.end(), values.begin(), values.end());
    return EmfParserDispatch(reinterpret_cast<const BYTE*>(r.data()), r.size() * 4, &state);
}

// EMR_EXTTEXTOUTW with the count and string offset given, two characters "AB" at offset 76.
std::vector<uint32_t> emfText(uint32_t count, uint32_t offset)
{
    std::vector<uint32_t> v(17, 0);
    v[9] = count;   // offset 44
    v[10] = offset; // offset 48
    v.push_back(0x00420041);
    return v;
}

// EMR_STRETCHDIBITS of a 4 x 4 one-bit DIB, with its header and bits offsets and sizes given.
std::vector<uint32_t> emfDib(uint32_t headerAt, uint32_t headerSize, uint32_t bitsAt, uint32_t bitsSize)
{
    std::vector<uint32_t> v(18, 0);
    v[8] = 4;  // source width (offset 40)
    v[9] = 4;  // source height
    v[10] = headerAt;
    v[11] = headerSize;
    v[12] = bitsAt;
    v[13] = bitsSize;
    v[16] = 10; // destination width (offset 72)
    v[17] = 10;
    std::vector<uint16_t> dib = dibWords(4, 4, 1);
    std::vector<uint32_t> words((dib.size() + 1) / 2, 0);
    std::memcpy(words.data(), dib.data(), dib.size() * 2);
    v.insert(v.end(), words.begin(), words.end());
    return v;
}

TEST(WmfText, DamagedEnhancedTextAndBitmapRecords)
{
    struct Case {
        const char* name;
        uint32_t type;
        std::vector<uint32_t> values;
        int result;
        int texts, bitmaps;
    };
    // The DIB starts at offset 80: 40 header bytes, 8 of colour table, 16 of rows.
    const Case cases[] = {
        {"text inside the record", EMR_EXTTEXTOUTW, emfText(2, 76), kWmfGoOn, 1, 0},
        {"text past the record", EMR_EXTTEXTOUTW, emfText(3, 76), kWmfRefused, 0, 0},
        {"text offset past the record", EMR_EXTTEXTOUTW, emfText(1, 4000), kWmfRefused, 0, 0},
        {"huge text count", EMR_EXTTEXTOUTA, emfText(0xFFFFFFFF, 76), kWmfRefused, 0, 0},
        {"bitmap inside the record", EMR_STRETCHDIBITS, emfDib(80, 48, 128, 16), kWmfGoOn, 0, 1},
        {"bits past the record", EMR_STRETCHDIBITS, emfDib(80, 48, 128, 17), kWmfRefused, 0, 0},
        {"header offset wrapping around", EMR_STRETCHDIBITS, emfDib(0xFFFFFFF0, 48, 128, 16), kWmfRefused, 0, 0},
        {"bits too few for the rows", EMR_STRETCHDIBITS, emfDib(80, 48, 128, 8), kWmfRefused, 0, 0},
        {"record cut before its fields", EMR_STRETCHDIBITS, {1, 2, 3}, kWmfRefused, 0, 0},
    };
    for (const Case& c : cases) {
        UdxTestLibrary library;
        EmfParserState state;
        WorldRect d{0, 1000, 1000, 0};
        EmfParserInit(&state, &d, 0);
        Captured captured;
        state.pipeline = reinterpret_cast<WUdxHead*>(&captured);
        state.output.drawText = captureText;
        state.output.drawBitmap = captureBitmap;
        EXPECT_EQ(emfRecord(state, c.type, c.values), c.result) << c.name;
        EXPECT_EQ(captured.texts, c.texts) << c.name;
        EXPECT_EQ(captured.bitmaps, c.bitmaps) << c.name;
        EmfParserFree(&state);
    }
}

TEST(WmfText, ABitmapReportsItsSizeAndWhetherItIsOneBit)
{
    CapturingWmf player;
    ASSERT_EQ(player.record(stretchDib(dibWords(6, 3, 24), 6, 3)), kWmfGoOn);
    EXPECT_EQ(player.captured().width, 6);
    EXPECT_EQ(player.captured().minusHeight, -3);
    EXPECT_EQ(player.captured().oneBit, 0);
}

TEST(WmfText, DeviceBitmapsTakeTheirColoursAsPlaybackDoes)
{
    CapturingWmf player;
    ASSERT_EQ(player.record({META_SETTEXTCOLOR, 0x00FF, 0}), kWmfGoOn);    // red for 0 bits
    ASSERT_EQ(player.record({META_SETBKCOLOR, 0xFF00, 0x0000}), kWmfGoOn); // green for 1 bits
    // META_BITBLT of a 4 x 2 device bitmap (two bytes a row), placed at (0, 0).
    std::vector<uint16_t> r{META_BITBLT, 0x0020, 0x00CC, 0, 0, 2, 4, 0, 0, 0, 4, 2, 2, 0x0101, 0x00F0, 0x0050};
    ASSERT_EQ(player.record(r), kWmfGoOn);
    ASSERT_EQ(player.captured().bitmaps, 1);
    EXPECT_EQ(player.captured().width, 4);
    EXPECT_EQ(player.captured().minusHeight, -2);
    EXPECT_EQ(player.captured().table, (std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 255, 0)}));
    // An 8-bit device bitmap (four bytes a row) indexes the standard 256-colour table: black
    // first, the colour cube's white at 215.
    std::vector<uint16_t> colour{META_BITBLT, 0x0020, 0x00CC, 0, 0, 2, 4, 0, 0, 0, 4, 2, 4, 0x0801, 0, 0, 0, 0};
    ASSERT_EQ(player.record(colour), kWmfGoOn);
    ASSERT_EQ(player.captured().bitmaps, 2);
    ASSERT_EQ(player.captured().table.size(), 256u);
    EXPECT_EQ(player.captured().table[0], RGB(0, 0, 0));
    EXPECT_EQ(player.captured().table[215], RGB(255, 255, 255));
    // Four planes of one bit are a layout it does not read: passed over.
    colour[13] = 0x0104;
    EXPECT_EQ(player.record(colour), kWmfGoOn);
    EXPECT_EQ(player.captured().bitmaps, 2);
    // Rows past the record are refused.
    colour[13] = 0x1801;
    EXPECT_EQ(player.record(colour), kWmfRefused);
}

TEST(WmfText, CharactersAreBytesWidenedAndEscapementTurnsTheLine)
{
    CapturingWmf player;
    // A font of height 20 turned a quarter turn counter-clockwise.
    std::vector<uint16_t> font{META_CREATEFONTINDIRECT, 20, 0, 900, 900, 400, 0, 0, 0, 0};
    const char face[8] = "Arial";
    for (size_t i = 0; i < sizeof face; i += 2)
        font.push_back(uint16_t(uint8_t(face[i]) | uint8_t(face[i + 1]) << 8));
    ASSERT_EQ(player.record(font), kWmfGoOn);
    ASSERT_EQ(player.record({META_SELECTOBJECT, 0}), kWmfGoOn);
    ASSERT_EQ(player.record({META_SETTEXTALIGN, TA_BASELINE}), kWmfGoOn);
    ASSERT_EQ(player.record({META_TEXTOUT, 3, 'A' | 0xE9 << 8, 'B', 100, 100}), kWmfGoOn);
    const Captured& c = player.captured();
    ASSERT_EQ(c.texts, 1);
    EXPECT_EQ(c.characters, (std::vector<WORD>{'A', 0xE9, 'B'}));
    EXPECT_EQ(c.angle, 90000000);
    // The line runs up the page: one x, rising y.
    ASSERT_EQ(c.positions.size(), 3u);
    EXPECT_NEAR(c.positions[2].x, c.positions[0].x, 2);
    EXPECT_GT(c.positions[1].y, c.positions[0].y);
    EXPECT_GT(c.positions[2].y, c.positions[1].y);
}

TEST(WmfText, UpdatingTheCurrentPositionMovesItPastTheText)
{
    CapturingWmf player;
    ASSERT_EQ(player.record({META_SETTEXTALIGN, TA_UPDATECP}), kWmfGoOn);
    ASSERT_EQ(player.record({META_MOVETO, 50, 40}), kWmfGoOn); // y, x
    ASSERT_EQ(player.record({META_TEXTOUT, 2, 'W' | 'W' << 8, 0, 0}), kWmfGoOn);
    EXPECT_GT(player.state().state.current.x, 40);
    EXPECT_EQ(player.state().state.current.y, 50);
    LONG after = player.state().state.current.x;
    ASSERT_EQ(player.record({META_TEXTOUT, 2, 'W' | 'W' << 8, 0, 0}), kWmfGoOn);
    EXPECT_EQ(player.state().state.current.x - after, after - 40);
}

} // namespace
