// Effects on the samples of a one-channel selection buffer.
#include "objects/sound/sampleeffects.h"
#include "tests/objects/sound/samplebytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const WaveFormatInfo kMono8(8, 1, 11025);
const WaveFormatInfo kMono16(16, 1, 11025);

DWORD Size(const std::vector<BYTE>& bytes)
{
    return static_cast<DWORD>(bytes.size());
}

TEST(SampleEffects, AmplifyClampsAndTruncatesTowardZero)
{
    struct Case {
        LONG percent;
        std::vector<BYTE> in;
        std::vector<BYTE> out;
    } cases[] = {
        {200, {200, 0, 128, 129}, {255, 0, 128, 130}},
        {50, {255, 0, 127}, {191, 64, 128}},
        {100, {17, 240}, {17, 240}},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> buffer = c.in;
        EXPECT_EQ(SndAmplify(buffer.data(), Size(buffer), kMono8, c.percent), SND_EFFECT_APPLIED);
        EXPECT_EQ(buffer, c.out) << c.percent;
    }
    std::vector<BYTE> wide = Bytes16({-3, 3, 30000, -30000});
    EXPECT_EQ(SndAmplify(wide.data(), Size(wide), kMono16, 50), SND_EFFECT_APPLIED);
    EXPECT_EQ(Samples16(wide), (std::vector<int>{-1, 1, 15000, -15000}));
    wide = Bytes16({20000, -20000, 100});
    SndAmplify(wide.data(), Size(wide), kMono16, 200);
    EXPECT_EQ(Samples16(wide), (std::vector<int>{32767, -32768, 200}));
}

TEST(SampleEffects, SilenceUsesTheCentreOfEachSize)
{
    std::vector<BYTE> narrow = {0, 255, 7};
    EXPECT_EQ(SndSilence(narrow.data(), Size(narrow), kMono8), SND_EFFECT_APPLIED);
    EXPECT_EQ(narrow, (std::vector<BYTE>{128, 128, 128}));
    std::vector<BYTE> wide = Bytes16({-5, 900});
    SndSilence(wide.data(), Size(wide), kMono16);
    EXPECT_EQ(Samples16(wide), (std::vector<int>{0, 0}));
}

TEST(SampleEffects, ReverseSwapsWholeSamples)
{
    std::vector<BYTE> odd = {1, 2, 3, 4, 5};
    SndReverse(odd.data(), Size(odd), kMono8);
    EXPECT_EQ(odd, (std::vector<BYTE>{5, 4, 3, 2, 1}));
    std::vector<BYTE> even = {1, 2, 3, 4};
    SndReverse(even.data(), Size(even), kMono8);
    EXPECT_EQ(even, (std::vector<BYTE>{4, 3, 2, 1}));
    // 16-bit samples keep their byte order.
    std::vector<BYTE> wide = Bytes16({-2, 300, 7});
    SndReverse(wide.data(), Size(wide), kMono16);
    EXPECT_EQ(Samples16(wide), (std::vector<int>{7, 300, -2}));
}

// The level the fade applied to each sample, read back from 16-bit samples of 100.
std::vector<int> FadeLevels(LONG from, LONG to, size_t count)
{
    std::vector<BYTE> buffer = Bytes16(std::vector<int>(count, 100));
    EXPECT_EQ(SndFade(buffer.data(), Size(buffer), kMono16, from, to), SND_EFFECT_APPLIED);
    return Samples16(buffer);
}

TEST(SampleEffects, FadeInWithFewerSamplesThanStepsChangesEverySample)
{
    const std::vector<int> levels = FadeLevels(1, 100, 50);
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(levels[i], static_cast<int>(1 + 2 * i)) << i;
}

TEST(SampleEffects, FadeInOverManySamplesRunsTenSamplesPerLevel)
{
    const std::vector<int> levels = FadeLevels(1, 100, 1000);
    for (size_t i = 0; i < levels.size(); ++i)
        ASSERT_EQ(levels[i], static_cast<int>(1 + i / 10)) << i;
}

TEST(SampleEffects, FadeOutHoldsThenStepsDownByTwo)
{
    const std::vector<int> levels = FadeLevels(100, 50, 1000);
    for (size_t i = 0; i < 20; ++i)
        ASSERT_EQ(levels[i], 100) << i;
    size_t i = 20;
    for (int level = 98; level >= 50; level -= 2) {
        size_t run = 0;
        while (i < levels.size() && levels[i] == level) {
            ++run;
            ++i;
        }
        if (level > 50)
            EXPECT_TRUE(run == 39 || run == 40) << level << " ran " << run;
        else
            EXPECT_GE(run, 1u);
    }
    EXPECT_EQ(i, levels.size());
}

TEST(SampleEffects, EqualPercentagesKeepTheSamples)
{
    std::vector<BYTE> buffer = {0, 60, 200, 255};
    EXPECT_EQ(SndFade(buffer.data(), Size(buffer), kMono8, 100, 100), SND_EFFECT_APPLIED);
    EXPECT_EQ(buffer, (std::vector<BYTE>{0, 60, 200, 255}));
}

TEST(SampleEffects, EchoRepeatsAtHalfTheLevel)
{
    const DWORD k = 3;
    std::vector<BYTE> buffer(8 * k, 128);
    buffer[0] = 228;
    // 1 ms at 3000 samples per second is a delay of 3 samples.
    EXPECT_EQ(SndEcho(buffer.data(), Size(buffer), kMono8, 1, 3000), SND_EFFECT_APPLIED);
    const BYTE expected[] = {228, 178, 153, 140, 134, 131, 129, 128};
    for (DWORD m = 0; m < 8; ++m) {
        EXPECT_EQ(buffer[m * k], expected[m]) << m;
        EXPECT_EQ(buffer[m * k + 1], 128);
    }
    std::vector<BYTE> wide = Bytes16({30000, 0, 30000, -100});
    SndEcho(wide.data(), Size(wide), kMono16, 2, 1000);
    EXPECT_EQ(Samples16(wide), (std::vector<int>{30000, 0, 32767, -100}));
}

TEST(SampleEffects, EchoNotShorterThanTheBufferChangesNothing)
{
    std::vector<BYTE> buffer = {200, 128, 128, 128};
    EXPECT_EQ(SndEcho(buffer.data(), Size(buffer), kMono8, 4, 1000), SND_EFFECT_NONE);
    EXPECT_EQ(SndEcho(buffer.data(), Size(buffer), kMono8, 1000, 11025), SND_EFFECT_NONE);
    EXPECT_EQ(buffer, (std::vector<BYTE>{200, 128, 128, 128}));
}

TEST(SampleEffects, UnhandledFormatsAnswerWithTheirSizeAndChangeNothing)
{
    const BYTE original[] = {1, 2, 3, 4, 5, 6};
    struct Case {
        WaveFormatInfo format;
        int result;
    } cases[] = {
        {WaveFormatInfo(16, 2, 22050), 2},
        {WaveFormatInfo(8, 2, 11025), 2},
        {WaveFormatInfo(24, 1, 44100), 24},
        {WaveFormatInfo(12, 2, 44100), 12},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> buffer(original, original + 6);
        EXPECT_EQ(SndSilence(buffer.data(), 6, c.format), c.result);
        EXPECT_EQ(SndAmplify(buffer.data(), 6, c.format, 300), c.result);
        EXPECT_EQ(SndReverse(buffer.data(), 6, c.format), c.result);
        EXPECT_EQ(SndFade(buffer.data(), 6, c.format, 1, 100), c.result);
        EXPECT_EQ(SndEcho(buffer.data(), 6, c.format, 1, 1000), c.result);
        EXPECT_EQ(buffer, std::vector<BYTE>(original, original + 6));
    }
}

TEST(SampleEffects, AnEmptySelectionMakesNoEdit)
{
    BYTE none[1] = {42};
    EXPECT_EQ(SndSilence(none, 0, kMono8), SND_EFFECT_NONE);
    EXPECT_EQ(SndAmplify(none, 0, kMono8, 200), SND_EFFECT_NONE);
    EXPECT_EQ(SndReverse(none, 1, kMono16), SND_EFFECT_NONE);
    EXPECT_EQ(SndFade(none, 0, kMono8, 1, 100), SND_EFFECT_NONE);
    EXPECT_EQ(none[0], 42);
}

} // namespace
