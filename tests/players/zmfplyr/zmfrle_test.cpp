// The run-length coding of pixel rows: packets as the format lays them out, rows decoded back,
// damaged coded rows cut at the row's end and at the coded bytes' end.
#include "players/zmfplyr/zmfrle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

Bytes encode(int mode, const Bytes& row)
{
    Bytes out(ZmfRleBound(row.size()));
    out.resize(ZmfRleEncodeRow(mode, row.data(), row.size(), out.data()));
    return out;
}

Bytes repeat(size_t count, Bytes unit)
{
    Bytes out;
    for (size_t i = 0; i < count; ++i)
        out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

TEST(ZmfRle, RowsCodeAsTheFormatSays)
{
    struct Case {
        const char* name;
        int mode;
        Bytes row;
        Bytes coded;
    };
    Bytes run300Coded = {0x81, 1, 2, 3, 0x81, 1, 2, 3, BYTE(1 - 44), 1, 2, 3};
    const Case cases[] = {
        {"a literal ends at a unit equal to the one before", 1, {'A', 'B', 'C', 'C'}, {2, 'A', 'B', 'C', 0, 'C'}},
        {"129 equal bytes", 1, Bytes(129, 7), {0x81, 7, 0, 7}},
        {"300 equal pixels", kZmfRleMode24, repeat(300, {1, 2, 3}), run300Coded},
        {"a run then a literal", 1, {5, 5, 5, 1, 2}, {BYTE(1 - 3), 5, 1, 1, 2}},
        {"a literal longer than a packet", 1, [] {
             Bytes b(130);
             for (size_t i = 0; i < b.size(); ++i)
                 b[i] = BYTE(i);
             return b;
         }(),
         [] {
             Bytes c{127};
             for (int i = 0; i < 128; ++i)
                 c.push_back(BYTE(i));
             c.push_back(1);
             c.push_back(128);
             c.push_back(129);
             return c;
         }()},
        {"a partial last pixel is filled with zeros", kZmfRleMode24, {9, 9, 9, 4}, {1, 9, 9, 9, 4, 0, 0}},
    };
    for (const Case& c : cases) {
        Bytes coded = encode(c.mode, c.row);
        EXPECT_EQ(coded, c.coded) << c.name;
        EXPECT_LE(coded.size(), ZmfRleBound(c.row.size())) << c.name;
        // And back: the row, padded with zeros to a multiple of four.
        size_t rowSize = (c.row.size() + 3) / 4 * 4;
        Bytes decoded(rowSize, 0xEE);
        EXPECT_EQ(ZmfRleDecodeRow(c.mode, coded.data(), coded.size(), decoded.data(), rowSize), rowSize) << c.name;
        Bytes expected = c.row;
        expected.resize(rowSize, 0);
        EXPECT_EQ(decoded, expected) << c.name;
    }
}

TEST(ZmfRle, DamagedCodedRowsStopAtEitherEnd)
{
    struct Case {
        const char* name;
        Bytes coded;
        size_t rowSize;
        Bytes row;
    };
    const Case cases[] = {
        {"a decoded row of 10 bytes is padded to 12", {9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 12,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0}},
        {"a run past the row is cut", {0x80, 6}, 8, Bytes(8, 6)},
        {"a literal past the row is cut", {7, 1, 2, 3, 4, 5, 6, 7, 8}, 4, {1, 2, 3, 4}},
        {"a literal past the coded bytes stops", {7, 1, 2}, 4, {1, 2, 0, 0}},
        {"a run without its unit writes nothing", {0xFF}, 4, Bytes(4, 0xEE)},
    };
    for (const Case& c : cases) {
        Bytes row(c.rowSize, 0xEE);
        ZmfRleDecodeRow(1, c.coded.data(), c.coded.size(), row.data(), row.size());
        EXPECT_EQ(row, c.row) << c.name;
    }
}

} // namespace
