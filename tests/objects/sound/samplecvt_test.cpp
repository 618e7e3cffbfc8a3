// The integer sample converter: widths, channels with volumes and source channels, and rates.
#include "objects/sound/samplecvt.h"
#include "tests/objects/sound/samplebytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Converts and returns the written bytes; checks the count against the rate ratios.
std::vector<BYTE> Convert(const std::vector<BYTE>& source, const WaveFormatInfo& from, const WaveFormatInfo& to,
    SoundChannelPair left = {100, 1}, SoundChannelPair right = {100, 2})
{
    std::vector<BYTE> out(source.size() * 8 + 16, 0xEE);
    const DWORD n = static_cast<DWORD>(source.size());
    const DWORD written = SndConvertSamples(source.data(), out.data(), n, from, to, left, right);
    EXPECT_EQ(written, n * static_cast<DWORD>(to.rateRatio) / static_cast<DWORD>(from.rateRatio));
    EXPECT_EQ(out[written], 0xEE) << "wrote past the count";
    out.resize(written);
    return out;
}

TEST(SampleConverter, WidthsAtFullVolume)
{
    const WaveFormatInfo mono8(8, 1, 11025);
    const WaveFormatInfo mono16(16, 1, 11025);
    EXPECT_EQ(Samples16(Convert({0, 128, 255, 129}, mono8, mono16)), (std::vector<int>{-32768, 0, 32512, 256}));
    EXPECT_EQ(Convert(Bytes16({-32768, 0, 32767, 255, 256, -257}), mono16, mono8),
        (std::vector<BYTE>{0, 128, 255, 128, 129, 127}));
    EXPECT_EQ(Convert({0, 77, 255}, mono8, mono8, {100, 1}, {100, 1}), (std::vector<BYTE>{0, 77, 255}));
}

TEST(SampleConverter, VolumesScaleEachFormula)
{
    const WaveFormatInfo mono8(8, 1, 11025);
    const WaveFormatInfo mono16(16, 1, 11025);
    // One channel to one: the average of the two volumes.
    EXPECT_EQ(Convert({228, 28}, mono8, mono8, {40, 1}, {60, 1}), (std::vector<BYTE>{178, 78}));
    EXPECT_EQ(Samples16(Convert(Bytes16({1000, -999}), mono16, mono16, {50, 1}, {50, 1})),
        (std::vector<int>{500, -499}));
    // 16 to 8 divides by 25600 div v: 512 at 50 % is 512 div 512.
    EXPECT_EQ(Convert(Bytes16({512, -1023}), mono16, mono8, {50, 1}, {50, 1}), (std::vector<BYTE>{129, 127}));
    // 8 to 16 multiplies by v x 256 div 100: 50 % gives 128.
    EXPECT_EQ(Samples16(Convert({130}, mono8, mono16, {50, 1}, {50, 1})), (std::vector<int>{256}));
}

TEST(SampleConverter, MonoEightBitToStereoSixteenBitAtTwiceTheRate)
{
    const std::vector<int> out =
        Samples16(Convert({100, 200}, WaveFormatInfo(8, 1, 11025), WaveFormatInfo(16, 2, 22050)));
    const int a = (100 - 128) * 256;
    const int b = (200 - 128) * 256;
    EXPECT_EQ(out, (std::vector<int>{a, a, a, a, b, b, b, b}));
}

TEST(SampleConverter, CloseVolumesShareTheirAverageOnBothSides)
{
    const WaveFormatInfo mono8(8, 1, 11025);
    const WaveFormatInfo stereo8(8, 2, 11025);
    struct Case {
        DWORD left, right;
        BYTE outLeft, outRight;
    } cases[] = {
        // 100 x 51 div 100 = 51 on both sides.
        {50, 52, 179, 179},
        {50, 53, 178, 181},
        {100, 0, 228, 128},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Convert({228}, mono8, stereo8, {c.left, 1}, {c.right, 2}), (std::vector<BYTE>{c.outLeft, c.outRight}))
            << c.left << "/" << c.right;
}

TEST(SampleConverter, StereoSidesReadTheirPairsChannels)
{
    const WaveFormatInfo stereo16(16, 2, 11025);
    const std::vector<BYTE> source = Bytes16({1000, -2000, 3000, -4000});
    EXPECT_EQ(Samples16(Convert(source, stereo16, stereo16)), (std::vector<int>{1000, -2000, 3000, -4000}));
    // Swapped channels, the right at half volume.
    EXPECT_EQ(Samples16(Convert(source, stereo16, stereo16, {100, 2}, {50, 1})),
        (std::vector<int>{-2000, 500, -4000, 1500}));
    // Both sides from the left channel.
    EXPECT_EQ(Samples16(Convert(source, stereo16, stereo16, {100, 1}, {100, 1})),
        (std::vector<int>{1000, 1000, 3000, 3000}));
}

TEST(SampleConverter, StereoToMonoSumsEachSideAtItsOwnScale)
{
    const WaveFormatInfo stereo16(16, 2, 11025);
    const WaveFormatInfo stereo8(8, 2, 11025);
    const WaveFormatInfo mono8(8, 1, 11025);
    const WaveFormatInfo mono16(16, 1, 11025);
    EXPECT_EQ(Convert(Bytes16({32767, 32767}), stereo16, mono8), (std::vector<BYTE>{190}));
    EXPECT_EQ(Samples16(Convert(Bytes16({1000, -3000}), stereo16, mono16)), (std::vector<int>{-1000}));
    // 8-bit: each side at a quarter of its offset from the centre.
    EXPECT_EQ(Convert({228, 28, 255, 255}, stereo8, mono8), (std::vector<BYTE>{128, 190}));
    EXPECT_EQ(Samples16(Convert({228, 178}, stereo8, mono16)), (std::vector<int>{100 * 128 + 50 * 128}));
}

TEST(SampleConverter, AMutedSideGivesSilenceInsteadOfDividingByZero)
{
    const WaveFormatInfo stereo16(16, 2, 11025);
    EXPECT_EQ(Convert(Bytes16({32767, 32767}), stereo16, WaveFormatInfo(8, 1, 11025), {0, 1}, {100, 2}),
        (std::vector<BYTE>{159}));
    EXPECT_EQ(Convert(Bytes16({32767, -32768}), stereo16, WaveFormatInfo(8, 2, 11025), {0, 1}, {0, 2}),
        (std::vector<BYTE>{128, 128}));
    EXPECT_EQ(Samples16(Convert(Bytes16({5000, 5000}), stereo16, WaveFormatInfo(16, 1, 11025), {0, 1}, {0, 2})),
        (std::vector<int>{0}));
}

TEST(SampleConverter, RateChangesByWholeFactors)
{
    const std::vector<BYTE> eight = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        LONG from, to;
        std::vector<BYTE> out;
    } cases[] = {
        {44100, 11025, {1, 5}},
        {44100, 22050, {1, 3, 5, 7}},
        {22050, 11025, {1, 3, 5, 7}},
        {11025, 22050, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8}},
        {22050, 22050, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Convert(eight, WaveFormatInfo(8, 1, c.from), WaveFormatInfo(8, 1, c.to), {100, 1}, {100, 1}), c.out)
            << c.from << " -> " << c.to;
    const std::vector<BYTE> four =
        Convert({9, 10}, WaveFormatInfo(8, 1, 11025), WaveFormatInfo(8, 1, 44100), {100, 1}, {100, 1});
    EXPECT_EQ(four, (std::vector<BYTE>{9, 9, 9, 9, 10, 10, 10, 10}));
}

} // namespace

namespace {

TEST(SampleStages, ChannelsBecomeTwo)
{
    std::vector<BYTE> out(16, 0xEE);
    const std::vector<BYTE> mono = Bytes16({7, -9});
    EXPECT_EQ(SndConvertChannels(mono.data(), out.data(), 4, 16, 1), 8u);
    EXPECT_EQ(Samples16(std::vector<BYTE>(out.begin(), out.begin() + 8)), (std::vector<int>{7, 7, -9, -9}));
    // Three channels: the first and third make the left side.
    const std::vector<BYTE> three = {10, 200, 30};
    EXPECT_EQ(SndConvertChannels(three.data(), out.data(), 3, 8, 3), 2u);
    EXPECT_EQ(out[0], 20);
    EXPECT_EQ(out[1], 200);
}

TEST(SampleStages, RateFillsTheChunkFromWhatThereIs)
{
    std::vector<BYTE> out(6, 0xEE);
    const BYTE none[1] = {0};
    EXPECT_EQ(SndConvertRate(none, out.data(), 0, 6, 8, 1, 8000, 11025), 6u);
    EXPECT_EQ(out, std::vector<BYTE>(6, 128));
    const std::vector<BYTE> one = Bytes16({-5});
    EXPECT_EQ(SndConvertRate(one.data(), out.data(), 2, 6, 16, 1, 8000, 11025), 6u);
    EXPECT_EQ(Samples16(out), (std::vector<int>{-5, -5, -5}));
}

} // namespace
