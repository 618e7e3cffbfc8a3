// The wave module refuses a damaged file when it opens it (what it makes of a good one is seen
// in the running program's File Import).
#include "tests/filters/filterfixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void put(Bytes& b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void tag(Bytes& b, const char* text)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(text[i]));
}

// A wave file: RIFF header, an odd-sized chunk of its own, the format, the samples.
Bytes waveFile(uint32_t formatTag, uint32_t channels, uint32_t rate, uint32_t bits, const Bytes& samples)
{
    Bytes b;
    tag(b, "RIFF");
    put(b, 0, 4);
    tag(b, "WAVE");
    tag(b, "LIST");
    put(b, 3, 4);
    tag(b, "abc"); // three bytes and the pad byte
    tag(b, "fmt ");
    put(b, 16, 4);
    put(b, formatTag, 2);
    put(b, channels, 2);
    put(b, rate, 4);
    put(b, rate * channels * bits / 8, 4);
    put(b, channels * bits / 8, 2);
    put(b, bits, 2);
    tag(b, "data");
    put(b, static_cast<uint32_t>(samples.size()), 4);
    b.insert(b.end(), samples.begin(), samples.end());
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<unsigned char>(riff >> (8 * i));
    return b;
}

Bytes ramp(size_t count)
{
    Bytes samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = static_cast<unsigned char>(i * 7);
    return samples;
}

class WaveDamagedTest : public FilterTest, public ::testing::WithParamInterface<DamagedFile> {
protected:
    void SetUp() override
    {
        startWith({FilterSection{"Wave Import", "fltwave.so", "ORVEXFILTER - A", "0", "1537", "*.WAV", "331776", ""}});
    }
};

const Bytes kGood = waveFile(1, 1, 11025, 8, ramp(64));
constexpr size_t kFormatChunk = 24; // after RIFF, WAVE and the LIST chunk
constexpr size_t kDataChunk = kFormatChunk + 24;

TEST_P(WaveDamagedTest, RefusedWhenOpened)
{
    expectRefused("sound.wav", GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Files, WaveDamagedTest,
    ::testing::Values(
        // Encodings other than PCM are decoded by libsndfile: one it does not know, and ADPCM
        // without the fields its decoder needs, are refused.
        DamagedFile{"UnknownEncoding", waveFile(0x1234, 1, 11025, 8, ramp(64)), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"AdpcmWithoutItsFields", waveFile(2, 1, 11025, 4, ramp(64)), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"NoChannels", waveFile(1, 0, 11025, 8, ramp(63)), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"RateZero", Patched32(kGood, kFormatChunk + 12, 0), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"FormatTooShort", Patched32(kGood, kFormatChunk + 4, 12), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"FormatLongerThanTheFile", Patched32(kGood, kFormatChunk + 4, 0x7FFFFFF0), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"ChunkLongerThanTheFile", Patched32(kGood, 16, 0xFFFFFFF0), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"NoDataChunk", CutBytes(kGood, kDataChunk), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"NoSamples", CutBytes(kGood, kDataChunk + 8), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"NoFormatChunk", [] {
                        Bytes b = kGood;
                        std::copy_n("junk", 4, b.begin() + kFormatChunk);
                        return b;
                    }(),
                    FLT_ERR_UNKNOWN_TYPE}),
    DamagedFileName);

} // namespace
