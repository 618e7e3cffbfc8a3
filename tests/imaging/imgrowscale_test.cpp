#include "imaging/imgrowscale.h"

#include "imaging/imgrowconvert.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Row = std::vector<BYTE>;

TEST(ImgRowScale, StretchersRepeatAndDropPixels)
{
    struct {
        const char* name;
        Row source;
        LONG D;
        Row expected;
    } cases[] = {
        {"3 to 5 copies 1, 2, 2", {1, 2, 3}, 5, {1, 2, 2, 3, 3}},
        {"5 to 3 keeps pixels 1, 3, 4", {1, 2, 3, 4, 5}, 3, {2, 4, 5}},
        {"2 to 4", {7, 9}, 4, {7, 7, 9, 9}},
        {"same size", {4, 5, 6}, 3, {4, 5, 6}},
    };
    for (const auto& c : cases) {
        const LONG S = LONG(c.source.size());
        Row out(c.expected.size() + 1, 0xEE);
        ImgStretchRow8(out.data(), c.source.data(), c.D, S);
        EXPECT_EQ(Row(out.begin(), out.end() - 1), c.expected) << c.name;
        EXPECT_EQ(out.back(), 0xEE) << c.name << ": wrote past the row";

        // The wider pixels move whole: byte k of each pixel carries its pixel's value.
        for (LONG bytes : {3, 4}) {
            Row wide;
            for (BYTE v : c.source)
                for (LONG k = 0; k < bytes; ++k)
                    wide.push_back(BYTE(v + 16 * k));
            Row result(size_t(c.D * bytes));
            (bytes == 3 ? ImgStretchRow24 : ImgStretchRow32)(result.data(), wide.data(), c.D, S);
            for (LONG j = 0; j < c.D; ++j)
                for (LONG k = 0; k < bytes; ++k)
                    EXPECT_EQ(result[size_t(j * bytes + k)], BYTE(c.expected[size_t(j)] + 16 * k)) << c.name;
        }
    }
}

TEST(ImgRowScale, BitStretcherReadsFromItsBitAndWritesFromBitZero)
{
    // Bits 1 0 1 from bit 5 of 0b00000101 10...: pixel 0 is bit 5.
    const BYTE source[2] = {0x05, 0x00};
    BYTE out[2] = {0xFF, 0xFF};
    ImgStretchRow1(out, source, 5, 5, 3);
    // 1, 0, 0, 1, 1 -> 1001 1000; the second byte is left alone since 5 bits fit one byte.
    EXPECT_EQ(out[0], 0x98);
    EXPECT_EQ(out[1], 0xFF);
}

TEST(ImgRowScale, ResamplersAverageAndInterpolate)
{
    struct {
        const char* name;
        Row source;
        LONG m;
        Row expected;
    } cases[] = {
        {"shrink 4 to 2", {10, 20, 30, 40}, 2, {15, 35}},
        {"shrink 4 to 3", {10, 20, 30, 40}, 3, {12, 25, 37}},
        {"shrink 3 to 1", {0, 100, 255}, 1, {118}},
        {"equal sizes copy", {0, 100}, 2, {0, 100}},
        {"stretch 2 to 4", {0, 200}, 4, {0, 0, 100, 200}},
        {"stretch 3 to 5", {10, 20, 30}, 5, {10, 11, 17, 23, 29}},
        {"stretch 1 to 3", {9}, 3, {9, 9, 9}},
    };
    for (const auto& c : cases) {
        const LONG n = LONG(c.source.size());
        DWORD weights[256];
        ImgMakeWeightTable(weights, c.m);
        // Each channel on its own: the second and third channels carry other values.
        for (LONG bytes : {1, 3, 4}) {
            Row wide, out(size_t(c.m * bytes) + 1, 0xEE);
            for (BYTE v : c.source)
                for (LONG k = 0; k < bytes; ++k)
                    wide.push_back(k == 1 ? BYTE(255 - v) : v);
            if (c.m <= n)
                (bytes == 1 ? ImgReduceRow8 : bytes == 3 ? ImgReduceRow24 : ImgReduceRow32)(weights, out.data(), c.m,
                                                                                           wide.data(), n);
            else
                (bytes == 1 ? ImgEnlargeRow8 : bytes == 3 ? ImgEnlargeRow24 : ImgEnlargeRow32)(out.data(), c.m,
                                                                                              wide.data(), n);
            for (LONG j = 0; j < c.m; ++j)
                EXPECT_EQ(out[size_t(j * bytes)], c.expected[size_t(j)]) << c.name << ", " << bytes << " bytes";
            EXPECT_EQ(out.back(), 0xEE) << c.name << ": wrote past the row";
        }
    }
    // The second channel of 10, 20, 30, 40 shrunk to 3: 245, 235, 225, 215 -> (3 x 245 + 235) / 4.
    DWORD weights[256];
    ImgMakeWeightTable(weights, 3);
    const Row pixels = {10, 245, 10, 20, 235, 20, 30, 225, 30, 40, 215, 40};
    Row out(9);
    ImgReduceRow24(weights, out.data(), 3, pixels.data(), 4);
    EXPECT_EQ(out, (Row{12, 242, 12, 25, 230, 25, 37, 217, 37}));
}

TEST(ImgRowConvert, BitAndIndexRows)
{
    // Bits from bit 6: 1 0 1 1 -> bytes and black/white pixels.
    const BYTE bits[2] = {0x02, 0xC0};
    Row bytes(4);
    ImgBitsToBytes(bytes.data(), bits, 6, 4);
    EXPECT_EQ(bytes, (Row{255, 0, 255, 255}));
    Row rgb(12);
    ImgBitsToRgb(rgb.data(), bits, 6, 4);
    EXPECT_EQ(rgb, (Row{255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255}));

    // Entries blue, green, red; an index beyond the table reads as black.
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, 2));
    ImgSetColorTableEntry(table.get(), 0, 30, 60, 90);
    ImgSetColorTableEntry(table.get(), 1, 200, 0, 0);
    const BYTE indices[3] = {1, 0, 7};
    Row colours(9);
    ImgIndexToRgb(colours.data(), indices, table.get(), 3);
    EXPECT_EQ(colours, (Row{0, 0, 200, 90, 60, 30, 0, 0, 0}));
    Row greys(3);
    ImgIndexToGrey(greys.data(), indices, table.get(), 3);
    EXPECT_EQ(greys, (Row{60, 54, 0})); // (6 x 60 + 3 x 30 + 90) / 10 = 54
}

} // namespace
