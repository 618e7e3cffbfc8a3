#include "imaging/imaging_internal.h"
#include "imaging/imgcombine.h"
#include "tests/imaging/imgvectorlevels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Every (d, s, w) of one byte, in one row, on every level.
TEST(ImgStepRows, EveryByteTripleSteppedAsThePlainFormula)
{
    const LONG count = 256 * 256 * 256;
    std::vector<BYTE> d(count), s(count), w(count);
    for (LONG i = 0; i < count; ++i) {
        d[size_t(i)] = BYTE(i >> 16);
        s[size_t(i)] = BYTE(i >> 8);
        w[size_t(i)] = BYTE(i);
    }
    for (ImgVectorLevel level : ImgTestVectorLevels()) {
        std::vector<BYTE> out = d;
        ImgStepRowToward(out.data(), s.data(), w.data(), count, 1, level);
        LONG wrong = 0;
        for (LONG i = 0; i < count; ++i)
            if (out[size_t(i)] != ImgStepToward(s[size_t(i)], d[size_t(i)], w[size_t(i)]) && wrong++ < 5)
                ADD_FAILURE() << "level " << int(level) << ": d " << int(d[size_t(i)]) << " s " << int(s[size_t(i)])
                              << " w " << int(w[size_t(i)]) << " gave " << int(out[size_t(i)]);
        EXPECT_EQ(wrong, 0) << "level " << int(level);
    }
}

// Pixels of three and four bytes: each weight covers its whole pixel and nothing beyond the
// run changes, for run lengths around the vector widths and starts off any alignment.
TEST(ImgStepRows, WeightsSpreadOverTheirPixelsOnly)
{
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return BYTE(seed >> 16);
    };
    for (LONG bytes : {3, 4})
        for (LONG count : {0, 1, 4, 5, 8, 9, 15, 16, 17, 31, 32, 33, 65, 300})
            for (ImgVectorLevel level : ImgTestVectorLevels()) {
                const LONG offset = count % 3 + 1; // a start off the vector alignment
                std::vector<BYTE> d(size_t(bytes * (count + 2) + offset)), s(d.size()), w(size_t(count + 1));
                for (BYTE& b : d)
                    b = next();
                for (BYTE& b : s)
                    b = next();
                for (BYTE& b : w)
                    b = next();
                std::vector<BYTE> out = d;
                ImgStepRowToward(out.data() + offset, s.data() + offset, w.data(), count, bytes, level);
                for (size_t j = 0; j < d.size(); ++j) {
                    const LONG k = LONG(j) - offset;
                    const BYTE expected = k >= 0 && k < bytes * count
                                              ? ImgStepToward(s[j], d[j], w[size_t(k / bytes)])
                                              : d[j];
                    ASSERT_EQ(out[j], expected) << "bytes " << bytes << " count " << count << " level " << int(level)
                                                << " byte " << k;
                }
            }
}

// Weights wholly clear or wholly set over whole blocks leave the bytes as they are or take the
// source's: runs of 0 and of 255 of lengths around the block sizes, between and beside mixed
// weights, from starts off the block boundaries, for pixels of one, three and four bytes at every
// level.
TEST(ImgStepRows, ClearAndSetRunsLeaveOrTakeTheSourceBytes)
{
    uint32_t seed = 777;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return BYTE(seed >> 16);
    };
    for (LONG bytes : {1, 3, 4})
        for (LONG run : {1, 7, 8, 9, 31, 32, 33, 64, 65, 100})
            for (LONG lead = 0; lead < 3; ++lead) {
                std::vector<BYTE> w;
                auto mixed = [&](LONG n) {
                    for (LONG i = 0; i < n; ++i)
                        w.push_back(BYTE(next() | 1)); // odd: never 0, now and then 255
                };
                auto uniform = [&](BYTE value) { w.insert(w.end(), size_t(run), value); };
                mixed(lead);
                uniform(0);
                mixed(3);
                uniform(255);
                uniform(0);
                uniform(255);
                mixed(2);
                const LONG count = LONG(w.size());
                std::vector<BYTE> d(size_t(bytes * (count + 2))), s(d.size());
                for (BYTE& b : d)
                    b = next();
                for (BYTE& b : s)
                    b = next();
                for (ImgVectorLevel level : ImgTestVectorLevels()) {
                    std::vector<BYTE> out = d;
                    ImgStepRowToward(out.data() + bytes, s.data() + bytes, w.data(), count, bytes, level);
                    for (size_t j = 0; j < d.size(); ++j) {
                        const LONG k = LONG(j) - bytes;
                        const BYTE expected = k >= 0 && k < bytes * count
                                                  ? ImgStepToward(s[j], d[j], w[size_t(k / bytes)])
                                                  : d[j];
                        ASSERT_EQ(out[j], expected) << "bytes " << bytes << " run " << run << " lead " << lead
                                                    << " level " << int(level) << " byte " << k;
                    }
                }
            }
}

} // namespace
