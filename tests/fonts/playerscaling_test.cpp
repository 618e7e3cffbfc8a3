// The player's fixed-point helpers and its per-size scaling: exact results of the arithmetic,
// the shifts and terms chosen for small and large sizes, the axis classes of turned and mirrored
// matrices, and extreme matrices handled without overflow.
#include "fonts/playerscaling.h"

#include <gtest/gtest.h>

#include <climits>

namespace fonttest {
namespace {

TEST(PlayerScalingTest, FixedPointHelpers)
{
    struct Case {
        int32_t a, b, product, quotient;
    };
    const Case cases[] = {
        {0x18000, -0x20000, -0x30000, -0xC000},
        {1, 3, 0, 0x5555},            // the product truncates, the quotient rounds
        {-1, 3, 0, -0x5555},
        {-0x10000, -0x10000, 0x10000, 0x10000},
        {0x7FFFFFFF, 0x10000, 0x7FFFFFFF, 0x7FFFFFFF},
        {0x7FFFFFFF, 1, 0x7FFF, INT32_MAX},          // the quotient saturates
        {-0x7FFFFFFF, 1, -0x7FFF, INT32_MIN},
        {5, 0, 0, INT32_MAX},                        // division by zero saturates too
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixMul(c.a, c.b), c.product) << c.a << " * " << c.b;
        EXPECT_EQ(FixDiv(c.a, c.b), c.quotient) << c.a << " / " << c.b;
    }
    EXPECT_EQ(FixMul(INT32_MIN, 0x10000), INT32_MIN);
    const uint32_t roots[][2] = {{0, 0}, {15, 3}, {16, 4}, {17, 4}, {0xFFFFFFFF, 65535}, {0x40000000, 32768}};
    for (const auto& r : roots)
        EXPECT_EQ(ISqrt(r[0]), r[1]) << r[0];
}

PlayerScaling derive(const int32_t font[4], int32_t pixels, uint16_t resolution, int32_t grow = 0)
{
    const int32_t output[4] = {pixels << 16, 0, 0, pixels << 16};
    const int16_t box[4] = {-200, -500, 2000, 1900};
    PlayerScaling s;
    PlayerDeriveScaling(font, output, resolution, box, grow, &s);
    return s;
}

const int32_t kIdentity[4] = {0x10000, 0, 0, 0x10000};

TEST(PlayerScalingTest, ShiftsAndTermsFollowTheSize)
{
    struct Case {
        int32_t pixels;
        uint16_t resolution;
        int32_t ppem;
        int shift, precision;
        int16_t term; // t0 = t3
        int depthBias;
    };
    // Curves are halved once less for every fourfold of four times the size that stays within
    // the resolution, once more for every fourfold the size passes it: 12 px of 2048 units three
    // times less (48, 192 and 768 are within 2048), 72 px twice, 16 px of 1024 three times (64,
    // 256, 1024), 3000 px of 1000 once more.
    const Case cases[] = {
        {12, 2048, 12, 13, 8, 48, -3},      // 12/2048 pixels a unit × 2^13
        {72, 2048, 72, 13, 7, 288, -2},     // the box is ~170 pixels: one bit less
        {1000, 1000, 1000, 12, 3, 4096, 0}, // at the resolution the terms lose a bit; 2000 pixels
        {3000, 1000, 3000, 11, 1, 6144, 1}, // across leave three bits, 6000 one
        {16, 1024, 16, 13, 8, 128, -3},
        {256, 1024, 256, 13, 5, 2048, -1},  // four times the size is the resolution: once less
        {257, 1024, 257, 13, 5, 2056, 0},   // four times the size passes it: as stored
    };
    for (const Case& c : cases) {
        const PlayerScaling s = derive(kIdentity, c.pixels, c.resolution);
        EXPECT_EQ(s.ppem, c.ppem) << c.pixels;
        EXPECT_EQ(s.shift, c.shift) << c.pixels;
        EXPECT_EQ(s.precision, c.precision) << c.pixels;
        EXPECT_EQ(s.convert, c.shift - c.precision) << c.pixels;
        EXPECT_EQ(s.terms[0], c.term) << c.pixels;
        EXPECT_EQ(s.terms[3], c.term) << c.pixels;
        EXPECT_EQ(s.depthBias, c.depthBias) << c.pixels;
        EXPECT_EQ(s.terms[1], 0);
        EXPECT_EQ(s.terms[2], 0);
        // A point a whole em out lands the size's pixels out, in sub-pixel units.
        EXPECT_EQ(PlayerDeviceX(s, c.resolution, 0), c.pixels << c.precision) << c.pixels;
        EXPECT_EQ(PlayerDeviceY(s, 0, -static_cast<int32_t>(c.resolution)), -(c.pixels << c.precision)) << c.pixels;
    }
    // A grown box needs more room: stroked outlines lower the precision.
    EXPECT_LT(derive(kIdentity, 72, 2048, 4000).precision, derive(kIdentity, 72, 2048).precision);
}

TEST(PlayerScalingTest, AxisClassesOfMirroredAndTurnedMatrices)
{
    struct Case {
        int32_t font[4];
        int xClass, yClass;
        bool xHintable, yHintable;
    };
    const Case cases[] = {
        {{0x10000, 0, 0, 0x10000}, kAxisPlus, kAxisPlus, true, true},
        {{-0x10000, 0, 0, 0x10000}, kAxisMinus, kAxisPlus, true, true},
        {{0, 0x10000, -0x10000, 0}, kAxisMinusOther, kAxisPlusOther, true, true}, // a quarter turn
        {{0x10000, 0, 0x4000, 0x10000}, kAxisGeneral, kAxisPlus, false, true},   // sheared
    };
    for (const Case& c : cases) {
        const PlayerScaling s = derive(c.font, 24, 2048);
        EXPECT_EQ(s.xClass, c.xClass) << c.font[0] << " " << c.font[1] << " " << c.font[2];
        EXPECT_EQ(s.yClass, c.yClass) << c.font[0] << " " << c.font[1] << " " << c.font[2];
        EXPECT_EQ(s.xHintable, c.xHintable) << c.font[0] << " " << c.font[2];
        EXPECT_EQ(s.yHintable, c.yHintable) << c.font[0] << " " << c.font[2];
    }
    // Unscaled values map through the class's scale with the conversion's rounding.
    const PlayerScaling mirrored = derive(cases[1].font, 24, 2048);
    EXPECT_EQ(mirrored.scaleX, -mirrored.terms[0]);
    EXPECT_EQ(mirrored.biasX, 1 << (mirrored.convert - 1));
}

TEST(PlayerScalingTest, EscapementsInSubPixels)
{
    const PlayerScaling s = derive(kIdentity, 12, 2048);
    int32_t x = 0, y = 0;
    PlayerEscapement(s, 1000, 2000, 0, 2048, false, &x, &y); // half an em
    EXPECT_EQ(x, 6 << s.precision);
    EXPECT_EQ(y, 0);
    PlayerEscapement(s, 1000, 2000, 1024, 2048, false, &x, &y); // and half an em of thickness
    EXPECT_EQ(x, 12 << s.precision);
    PlayerEscapement(s, 1000, 2000, 0, 2048, true, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 6 << s.precision);
}

TEST(PlayerScalingTest, ExtremeMatricesStayInRange)
{
    const int32_t huge[4] = {INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
    const int32_t output[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX};
    const int16_t box[4] = {-32768, -32768, 32767, 32767};
    PlayerScaling s;
    PlayerDeriveScaling(huge, output, 1, box, INT32_MAX / 4, &s);
    EXPECT_GE(s.shift, 0);
    EXPECT_GE(s.precision, 0);
    EXPECT_GE(s.convert, 0);
    // Far points clamp instead of wrapping.
    EXPECT_EQ(PlayerDeviceX(s, 32767, 32767) >= 0, int64_t{s.terms[0]} + s.terms[1] >= 0);
    EXPECT_EQ(PlayerStyleGrowth(2, 100, 0, 0, 1000), 51 + ((4 * 51) + 1));
    EXPECT_EQ(PlayerStyleGrowth(0, 100, 0, 0, 1000), 0);
    EXPECT_GE(PlayerStyleGrowth(1, -32768, 0, 0, 1000), 0);
}

TEST(PlayerScalingTest, ClipWindowsClassifyGlyphOrigins)
{
    // A box of 10 × 20 pixels from (-1, -5) to (9, 15), y up, at 8 bits of sub-pixel.
    PlayerScaling s = {};
    s.precision = 8;
    const int32_t box[4] = {-256, -5 * 256, 9 * 256, 15 * 256};
    const int16_t none[4] = {0, 0, 0, 0};
    PlayerClipWindows windows;
    PlayerSetClipWindows(s, box, none, &windows);
    EXPECT_EQ(PlayerClassifyPosition(windows, INT32_MIN, INT32_MAX), kFullyVisible) << "no clip: all visible";
    const int16_t clip[4] = {100, 100, 200, 150};
    PlayerSetClipWindows(s, box, clip, &windows);
    const struct {
        int x, y;
        int visibility;
    } cases[] = {
        {150, 130, kFullyVisible},  // rows 115-134, columns 149-158
        {100, 130, kPartlyVisible}, // one column left of the clip
        {195, 130, kPartlyVisible},
        {150, 110, kPartlyVisible}, // rows 95-114
        {300, 130, kInvisible},
        {60, 130, kInvisible},
        {150, 80, kOutsideBand},    // rows 65-84
        {150, 160, kPartlyVisible}, // rows 145-164 reach the clip's last rows
        {150, 170, kOutsideBand},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerClassifyPosition(windows, c.x << 16, c.y << 16), c.visibility) << c.x << " " << c.y;
}

} // namespace
} // namespace fonttest
