// Run-length coding of DIBs: the codes the compressor chooses, when it gives up, round trips,
// the decoders' handling of every code kind, and damaged code streams.
#include "objects/dibrle.h"

#include "objects/dibpalette.h"
#include "platform/system/globalmem.h"
#include "tests/objects/dibtest.h"
#include "tests/support/program.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr BYTE A = 0xA1, B = 0xB2, C = 0xC3, D = 0xD4, E = 0xE5, X = 0x58;

DibBytes Repeat(BYTE value, size_t count) { return DibBytes(count, value); }

DibBytes Join(std::initializer_list<DibBytes> parts)
{
    DibBytes all;
    for (const DibBytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Values that differ from their neighbours: 0, 1, 0, 1, ... from the given place on.
DibBytes Alternating(size_t count, size_t start = 0)
{
    DibBytes bytes;
    for (size_t i = start; i < start + count; ++i)
        bytes.push_back(static_cast<BYTE>(i & 1));
    return bytes;
}

struct RowCase {
    const char* name;
    DibBytes row;
    // The codes of the row, its end-of-line code included.
    DibBytes codes;
};

class CompressRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(CompressRow, WritesTheChosenCodes)
{
    const RowCase& c = GetParam();
    HGLOBAL hDib = MakeRowsDib(static_cast<LONG>(c.row.size()), 8, GreyTable(256), {c.row});
    HGLOBAL hOut = nullptr;
    DWORD nSize = CompressDibRle8(hDib, &hOut);
    DibBytes expected = Join({c.codes, {0, 1}});
    ASSERT_EQ(nSize, expected.size());
    ASSERT_NE(hOut, nullptr);
    EXPECT_EQ(DibPixels(hOut), expected);
    BITMAPINFOHEADER header = DibHeader(hOut);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RLE8));
    EXPECT_EQ(header.biSizeImage, expected.size());
    EXPECT_EQ(GlobalSize(hOut), sizeof header + 1024 + expected.size());
    EXPECT_EQ(DibTable(hOut), GreyTable(256));
    GlobalFree(hOut);
    GlobalFree(hDib);
}

INSTANTIATE_TEST_SUITE_P(
    Rle8, CompressRow,
    ::testing::Values(
        RowCase{"RunSplitAt255", Repeat(X, 300), {255, X, 45, X, 0, 0}},
        RowCase{"FourDifferentThenRun", Join({{A, B, C, D}, Repeat(E, 16)}),
                {0, 4, A, B, C, D, 16, E, 0, 0}},
        RowCase{"OddAbsoluteRunIsPadded", Join({{A, B, C}, Repeat(E, 16)}),
                {0, 3, A, B, C, 0, 16, E, 0, 0}},
        RowCase{"LastOfStretchStartsTheRun", Join({{A}, Repeat(B, 20)}), {1, A, 20, B, 0, 0}},
        RowCase{"TwoLiteralsAreRunsOfOne", Join({{A, B}, Repeat(C, 10)}),
                {1, A, 1, B, 10, C, 0, 0}},
        RowCase{"SingleLastByte", Join({Repeat(E, 10), {A}}), {10, E, 1, A, 0, 0}},
        RowCase{"LiteralStretchSplitAt255", Join({Alternating(300), Repeat(X, 200)}),
                Join({{0, 255}, Alternating(255), {0}, {0, 45}, Alternating(45, 255), {0}, {200, X, 0, 0}})}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(CompressDibRle8, FailsWhenTheCodesAreNotSmaller)
{
    // Four different bytes need 6 + 2 + 2 code bytes against 4 bytes of rows.
    HGLOBAL hDib = MakeRowsDib(4, 8, GreyTable(256), {{A, B, C, D}});
    HGLOBAL hOut = reinterpret_cast<HGLOBAL>(1);
    EXPECT_EQ(CompressDibRle8(hDib, &hOut), 0u);
    EXPECT_EQ(hOut, nullptr);
    GlobalFree(hDib);
}

TEST(CompressDibRle8, OneColourSquare)
{
    std::vector<DibBytes> rows(256, Repeat(7, 256));
    HGLOBAL hDib = MakeRowsDib(256, 8, GreyTable(256), rows);
    HGLOBAL hOut = nullptr;
    EXPECT_EQ(CompressDibRle8(hDib, &hOut), 256u * 6 + 2);
    DibBytes codes = DibPixels(hOut);
    EXPECT_EQ(DibBytes(codes.begin(), codes.begin() + 6), (DibBytes{255, 7, 1, 7, 0, 0}));
    GlobalFree(hOut);
    GlobalFree(hDib);
}

TEST(CompressDibRle8, CompressedInputIsLeftAlone)
{
    HGLOBAL hDib = MakeDib(4, 1, 8, BI_RLE8, GreyTable(256), {4, 1, 0, 0, 0, 1});
    HGLOBAL hSentinel = reinterpret_cast<HGLOBAL>(1);
    HGLOBAL hOut = hSentinel;
    EXPECT_EQ(CompressDibRle8(hDib, &hOut), 0u);
    EXPECT_EQ(hOut, hSentinel);
    GlobalFree(hDib);
}

TEST(CompressDibRle8, OnlyEightBitInput)
{
    HGLOBAL hDib = MakeRowsDib(8, 24, {}, {Repeat(9, 24)});
    HGLOBAL hOut = reinterpret_cast<HGLOBAL>(1);
    EXPECT_EQ(CompressDibRle8(hDib, &hOut), 0u);
    EXPECT_EQ(hOut, nullptr);
    GlobalFree(hDib);
}

TEST(CompressDibRle8, ZeroImageSizeIsSetInTheInput)
{
    std::vector<DibBytes> rows(2, Repeat(3, 10));
    HGLOBAL hDib = MakeRowsDib(10, 8, GreyTable(256), rows);
    BITMAPINFOHEADER* pHeader = static_cast<BITMAPINFOHEADER*>(GlobalLock(hDib));
    pHeader->biSizeImage = 0;
    GlobalUnlock(hDib);
    HGLOBAL hOut = nullptr;
    EXPECT_NE(CompressDibRle8(hDib, &hOut), 0u);
    EXPECT_EQ(DibHeader(hDib).biSizeImage, 24u);
    GlobalFree(hOut);
    GlobalFree(hDib);
}

// Rows of a few kinds of content, each expanded back to exactly its rows with zero padding.
TEST(Rle8, RoundTripsThroughBothExpanders)
{
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 214013 + 2531011;
        return static_cast<BYTE>((seed >> 16) & 0x7F);
    };
    const LONG nWidth = 37, nHeight = 9;
    std::vector<DibBytes> rows;
    for (LONG y = 0; y < nHeight; ++y) {
        DibBytes row;
        for (LONG x = 0; x < nWidth; ++x) {
            switch (y % 3) {
            case 0: row.push_back(static_cast<BYTE>(x / 5)); break;        // runs of 5
            case 1: row.push_back(x < 28 ? 9 : next() % 4); break;        // run, then noise
            default: row.push_back(static_cast<BYTE>((x / 3) % 3)); break; // threes
            }
        }
        rows.push_back(row);
    }
    HGLOBAL hDib = MakeRowsDib(nWidth, 8, GreyTable(200), rows, 200);
    HGLOBAL hCompressed = nullptr;
    ASSERT_NE(CompressDibRle8(hDib, &hCompressed), 0u);

    HGLOBAL hExpanded = nullptr;
    EXPECT_EQ(ExpandDib(hCompressed, &hExpanded), 40u * nHeight);
    ASSERT_NE(hExpanded, nullptr);
    EXPECT_EQ(DibPixels(hExpanded), DibPixels(hDib));
    EXPECT_EQ(DibHeader(hExpanded).biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(DibTable(hExpanded), GreyTable(200));

    HGLOBAL hPacked = ExpandPackedDibRle8(hCompressed, BI_RGB);
    ASSERT_NE(hPacked, nullptr);
    EXPECT_EQ(DibPixels(hPacked), DibPixels(hDib));
    // 236 entries: the input's 200, then black.
    std::vector<RGBQUAD> table = DibTable(hPacked);
    ASSERT_EQ(table.size(), 236u);
    EXPECT_EQ(std::vector<RGBQUAD>(table.begin(), table.begin() + 200), GreyTable(200));
    EXPECT_EQ(table[235].rgbRed, 0);
    GlobalFree(hPacked);
    GlobalFree(hExpanded);
    GlobalFree(hCompressed);
    GlobalFree(hDib);
}

// The codes the compressor writes, in a bitmap file, read by an independent decoder
// (ImageMagick) as the very rows they were made from: runs, literals of odd and even length,
// a literal ended by a run, and rows whose end comes by the end-of-line code.
TEST(CompressDibRle8, AnIndependentDecoderReadsTheRowsBack)
{
    if (!testing_support::ProgramInstalled("convert"))
        GTEST_SKIP() << "ImageMagick is not installed";
    const LONG nWidth = 29;
    std::vector<DibBytes> rows = {
        Repeat(200, nWidth),
        Join({Repeat(10, 7), {20, 30, 40}, Repeat(50, 19)}),
        Join({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, Repeat(90, 18)}),
        Join({Repeat(0, 26), {250, 251, 252}}),
        Join({{60, 61}, Repeat(62, 27)}),
    };
    for (int i = 0; i < 4; ++i) {
        DibBytes noise;
        for (LONG x = 0; x < nWidth; ++x)
            noise.push_back(static_cast<BYTE>((x * 37 + i * 11) % 5 < 2 ? 128 : 3 + ((x + i) % 3) * 70));
        rows.push_back(noise);
    }
    HGLOBAL hDib = MakeRowsDib(nWidth, 8, GreyTable(256), rows);
    HGLOBAL hCompressed = nullptr;
    ASSERT_NE(CompressDibRle8(hDib, &hCompressed), 0u);
    ASSERT_EQ(DibHeader(hCompressed).biCompression, static_cast<DWORD>(BI_RLE8));

    // A bitmap file: its 14-byte header, then the packed DIB as it is.
    const BITMAPINFOHEADER header = DibHeader(hCompressed);
    const DibBytes codes = DibPixels(hCompressed);
    const std::vector<RGBQUAD> table = DibTable(hCompressed);
    const DWORD nOffset = 14 + 40 + static_cast<DWORD>(table.size() * 4);
    const DWORD nFileSize = nOffset + static_cast<DWORD>(codes.size());
    std::string file = "BM";
    auto put32 = [&file](DWORD v) {
        for (int k = 0; k < 4; ++k)
            file += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    put32(nFileSize);
    put32(0);
    put32(nOffset);
    file.append(reinterpret_cast<const char*>(&header), 40);
    file.append(reinterpret_cast<const char*>(table.data()), table.size() * 4);
    file.append(reinterpret_cast<const char*>(codes.data()), codes.size());
    const std::string path = testing_support::TestTempDir() + "/rle8.bmp";
    testing_support::WriteHostFile(path, file);

    std::string grey;
    ASSERT_EQ(testing_support::RunProgram({"/usr/bin/env", "convert", path, "-depth", "8", "gray:-"}, &grey), 0);
    ASSERT_EQ(grey.size(), static_cast<size_t>(nWidth) * rows.size());
    // The decoder gives the top row first; the DIB's first row is its bottom one.
    for (size_t y = 0; y < rows.size(); ++y) {
        const std::string top = grey.substr((rows.size() - 1 - y) * nWidth, nWidth);
        EXPECT_EQ(DibBytes(top.begin(), top.end()), rows[y]) << "row " << y;
    }
    GlobalFree(hCompressed);
    GlobalFree(hDib);
}

TEST(ExpandPackedDibRle8, TargetCompressions)
{
    HGLOBAL hRle = MakeDib(4, 1, 8, BI_RLE8, GreyTable(256), {4, 1, 0, 0, 0, 1});
    EXPECT_EQ(ExpandPackedDibRle8(hRle, BI_RLE8), hRle);
    EXPECT_EQ(ExpandPackedDibRle8(hRle, BI_RLE4), nullptr);
    HGLOBAL hPlain = MakeRowsDib(4, 8, GreyTable(256), {{1, 2, 3, 4}});
    EXPECT_EQ(ExpandPackedDibRle8(hPlain, BI_RGB), hPlain);
    EXPECT_EQ(ExpandPackedDibRle8(hPlain, BI_RLE8), nullptr);
    GlobalFree(hPlain);
    GlobalFree(hRle);
}

TEST(ExpandPackedDibRle8, EarlyEndOfLineLeavesTheRowZeroAndMovesOn)
{
    // 6 pixels a row (8 bytes with padding): the first row ends after two pixels.
    HGLOBAL hRle = MakeDib(6, 2, 8, BI_RLE8, GreyTable(256), {2, 5, 0, 0, 6, 7, 0, 0, 0, 1});
    HGLOBAL hOut = ExpandPackedDibRle8(hRle, BI_RGB);
    ASSERT_NE(hOut, nullptr);
    EXPECT_EQ(DibPixels(hOut), (DibBytes{5, 5, 0, 0, 0, 0, 0, 0, 7, 7, 7, 7, 7, 7, 0, 0}));
    GlobalFree(hOut);
    GlobalFree(hRle);
}

struct DecodeCase {
    const char* name;
    LONG nWidth;
    LONG nHeight;
    WORD nBitCount;
    DibBytes codes;
    DibBytes rows;
};

class ExpandCodes : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ExpandCodes, GivesTheRows)
{
    const DecodeCase& c = GetParam();
    HGLOBAL hDib = MakeDib(c.nWidth, c.nHeight, c.nBitCount, c.nBitCount == 8 ? BI_RLE8 : BI_RLE4,
                           GreyTable(c.nBitCount == 8 ? 256 : 16), c.codes);
    HGLOBAL hOut = nullptr;
    EXPECT_NE(ExpandDib(hDib, &hOut), 0u);
    ASSERT_NE(hOut, nullptr);
    EXPECT_EQ(DibPixels(hOut), c.rows);
    EXPECT_EQ(DibHeader(hOut).biSizeImage, c.rows.size());
    GlobalFree(hOut);
    GlobalFree(hDib);
}

// Rows of 6 pixels take 8 bytes at 8 bits; rows of 5 pixels take 4 bytes at 4 bits.
INSTANTIATE_TEST_SUITE_P(
    Rle, ExpandCodes,
    ::testing::Values(
        DecodeCase{"Rle8RunsAndEndOfLine", 6, 2, 8, {3, 7, 0, 0, 2, 9, 0, 0, 0, 1},
                   {7, 7, 7, 0, 0, 0, 0, 0, 9, 9, 0, 0, 0, 0, 0, 0}},
        DecodeCase{"Rle8EndOfLineAtRowStartGivesZeroRow", 6, 2, 8, {0, 0, 6, 4, 0, 1},
                   {0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4, 0, 0}},
        DecodeCase{"Rle8DeltaSkipsPixels", 6, 2, 8, {1, 5, 0, 2, 2, 1, 1, 6, 0, 1},
                   {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0}},
        DecodeCase{"Rle8OddAbsoluteRun", 6, 1, 8, {0, 3, 1, 2, 3, 0, 2, 8, 0, 1},
                   {1, 2, 3, 8, 8, 0, 0, 0}},
        DecodeCase{"Rle8EndOfDataEndsTheBitmap", 6, 1, 8, {2, 4}, {4, 4, 0, 0, 0, 0, 0, 0}},
        DecodeCase{"Rle4RunAlternatesNibbles", 5, 1, 4, {5, 0x12, 0, 0, 0, 1}, {0x12, 0x12, 0x10, 0}},
        DecodeCase{"Rle4AbsoluteRunOfThree", 5, 1, 4, {0, 3, 0x34, 0x50, 2, 0x77, 0, 0, 0, 1},
                   {0x34, 0x57, 0x70, 0}},
        DecodeCase{"Rle4AbsoluteRunOfFiveIsPadded", 5, 1, 4, {0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 0, 1},
                   {0x12, 0x34, 0x50, 0}},
        DecodeCase{"Rle4DeltaSkipsPixels", 5, 2, 4, {1, 0x90, 0, 2, 1, 1, 2, 0xAB, 0, 1},
                   {0x90, 0, 0, 0, 0, 0xAB, 0, 0}},
        DecodeCase{"Rle4EndOfBitmapDropsHalfByte", 5, 1, 4, {2, 0x12, 1, 0xC0, 0, 1},
                   {0x12, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

struct DamagedCase {
    const char* name;
    WORD nBitCount;
    DibBytes codes;
};

class DamagedCodes : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedCodes, FailWithoutOutput)
{
    const DamagedCase& c = GetParam();
    // 6 pixels by 2 rows: 8 bytes a row at 8 bits, 4 at 4 bits.
    HGLOBAL hDib = MakeDib(6, 2, c.nBitCount, c.nBitCount == 8 ? BI_RLE8 : BI_RLE4,
                           GreyTable(c.nBitCount == 8 ? 256 : 16), c.codes);
    HGLOBAL hOut = reinterpret_cast<HGLOBAL>(1);
    EXPECT_EQ(ExpandDib(hDib, &hOut), 0u);
    EXPECT_EQ(hOut, nullptr);
    if (c.nBitCount == 8) {
        EXPECT_EQ(ExpandPackedDibRle8(hDib, BI_RGB), nullptr);
    }
    GlobalFree(hDib);
}

INSTANTIATE_TEST_SUITE_P(
    Rle, DamagedCodes,
    ::testing::Values(DamagedCase{"RunPastTheRow", 8, {9, 1, 0, 1}},
                      DamagedCase{"RowsPastTheLast", 8, {0, 0, 0, 0, 0, 0, 1, 1, 0, 1}},
                      DamagedCase{"DeltaPastTheRow", 8, {0, 2, 200, 0, 1, 1, 0, 1}},
                      DamagedCase{"DeltaPastTheLastRow", 8, {0, 2, 0, 5, 1, 1, 0, 1}},
                      DamagedCase{"AbsoluteRunCutOff", 8, {0, 5, 1, 2}},
                      DamagedCase{"AbsoluteRunPastTheRow", 8, {0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
                      DamagedCase{"DeltaCutOff", 8, {1, 1, 0, 2, 1}},
                      DamagedCase{"HalfACode", 8, {2, 3, 0}},
                      DamagedCase{"Rle4RunPastTheRow", 4, {9, 0x11, 0, 1}},
                      DamagedCase{"Rle4AbsoluteRunPastTheRow", 4, {0, 9, 1, 2, 3, 4, 5, 0}}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// Headers whose sizes would lead a decoder astray are refused before decoding.
TEST(ExpandDib, RefusesDamagedHeaders)
{
    struct HeaderCase {
        const char* name;
        void (*damage)(BITMAPINFOHEADER*);
    };
    const HeaderCase cases[] = {
        {"ZeroWidth", [](BITMAPINFOHEADER* h) { h->biWidth = 0; }},
        {"NegativeHeight", [](BITMAPINFOHEADER* h) { h->biHeight = -2; }},
        {"HugeWidth", [](BITMAPINFOHEADER* h) { h->biWidth = 0x7FFFFFFF; }},
        {"TooManyColours", [](BITMAPINFOHEADER* h) { h->biClrUsed = 257; }},
        {"CoreHeaderSize", [](BITMAPINFOHEADER* h) { h->biSize = 12; }},
        {"Rle8OnFourBits", [](BITMAPINFOHEADER* h) { h->biBitCount = 4; }},
        {"TwoPlanes", [](BITMAPINFOHEADER* h) { h->biPlanes = 2; }},
        // Four code bytes cannot stand for 1.2 million pixels (two bytes fill a row at most).
        {"SizeTheCodesCannotHold", [](BITMAPINFOHEADER* h) { h->biWidth = 4000; h->biHeight = 300; }},
    };
    for (const HeaderCase& c : cases) {
        HGLOBAL hDib = MakeDib(6, 2, 8, BI_RLE8, GreyTable(256), {2, 1, 0, 1});
        c.damage(static_cast<BITMAPINFOHEADER*>(GlobalLock(hDib)));
        GlobalUnlock(hDib);
        HGLOBAL hOut = nullptr;
        EXPECT_EQ(ExpandDib(hDib, &hOut), 0u) << c.name;
        EXPECT_EQ(hOut, nullptr) << c.name;
        EXPECT_EQ(ExpandPackedDibRle8(hDib, BI_RGB), nullptr) << c.name;
        GlobalFree(hDib);
    }
}

TEST(ExpandDib, EndOfLineCodesFillWideRows)
{
    // Each row is one pixel and an end-of-line code: six bytes a row of 1000 pixels.
    HGLOBAL hDib = MakeDib(1000, 3, 8, BI_RLE8, GreyTable(256), {1, 5, 0, 0, 1, 6, 0, 0, 1, 7, 0, 1});
    HGLOBAL hOut = nullptr;
    EXPECT_NE(ExpandDib(hDib, &hOut), 0u);
    GlobalFree(hOut);
    GlobalFree(hDib);
}

TEST(ExpandDib, ReadsNoFurtherThanTheBlock)
{
    // The header claims far more code bytes than the block holds; the codes there still count.
    HGLOBAL hDib = MakeDib(6, 1, 8, BI_RLE8, GreyTable(256), {3, 2, 0, 0});
    static_cast<BITMAPINFOHEADER*>(GlobalLock(hDib))->biSizeImage = 100000;
    GlobalUnlock(hDib);
    HGLOBAL hOut = nullptr;
    EXPECT_NE(ExpandDib(hDib, &hOut), 0u);
    EXPECT_EQ(DibPixels(hOut), (DibBytes{2, 2, 2, 0, 0, 0, 0, 0}));
    GlobalFree(hOut);
    GlobalFree(hDib);
}

TEST(ExpandDib, UncompressedInputGivesNothing)
{
    HGLOBAL hDib = MakeRowsDib(4, 8, GreyTable(256), {{1, 2, 3, 4}});
    HGLOBAL hOut = reinterpret_cast<HGLOBAL>(1);
    EXPECT_EQ(ExpandDib(hDib, &hOut), 0u);
    EXPECT_EQ(hOut, nullptr);
    GlobalFree(hDib);
}

} // namespace
