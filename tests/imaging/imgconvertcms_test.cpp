// Four-channel images converted to RGB and grey go through the colour transform, so that a
// colour profile in force changes them as it changes every other four-channel colour.
#include "imaging/imaging_internal.h"
#include "imaging/imgconvert.h"
#include "imaging/imgimage.h"
#include "tests/colour/colour_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace colourtest;

namespace {

using ImagePtr = std::unique_ptr<ImgImage, BOOL (*)(ImgImage*)>;

ImagePtr create(DWORD type, LONG width)
{
    return ImagePtr(ImgCreate(type, width, 1, 0, 0), ImgDestroy);
}

class FourChannelConversionTest : public CmsEngineTest {};

// When the profile is not a direct one, the built-in RGB of four channels is turned into the
// profile's RGB by channel 6 or 13, as the switch picks (the tables named by strings 14813 and
// 14824, "ch03" and "ch14" here). The test profile inverts each channel, so the result is 255
// minus the built-in formula's value.
TEST_F(FourChannelConversionTest, RgbAndGreyComeThroughTheProfile)
{
    writeLibrary(plainHeader(), riffChunk("ch03", "INVERT") + riffChunk("ch14", "INVERT"));
    CmsTransform* running = CmsCreateTransform(); // the engine runs while a record exists
    ASSERT_NE(running, nullptr);

    // Cyan, magenta, yellow, black: white paper, pure cyan, 40 % black over some yellow.
    const BYTE inks[3][4] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 60, 102}};
    // The built-in formula gives blue, green, red = 255 - (ink + black) each, cut at 0.
    const BYTE builtIn[3][3] = {{255, 255, 255}, {255, 255, 0}, {93, 153, 153}};
    ImagePtr quad = create(IMG_TYPE_QUAD, 3);
    for (LONG x = 0; x < 3; ++x)
        std::memcpy(ImgPixelAddress(quad.get(), x, 0), inks[x], 4);

    ImagePtr rgb = create(IMG_TYPE_RGB, 3);
    ImagePtr grey = create(IMG_TYPE_GREY, 3);
    ASSERT_TRUE(ImgCopyConvert(nullptr, rgb.get(), 0, 0, quad.get(), 0, 0, 3, 1));
    ASSERT_TRUE(ImgCopyConvert(nullptr, grey.get(), 0, 0, quad.get(), 0, 0, 3, 1));
    for (LONG x = 0; x < 3; ++x) {
        const BYTE* out = ImgPixelAddress(rgb.get(), x, 0);
        BYTE profiled[3];
        for (int k = 0; k < 3; ++k) {
            profiled[k] = static_cast<BYTE>(255 - builtIn[x][k]);
            EXPECT_EQ(out[k], profiled[k]) << "pixel " << x << " byte " << k;
        }
        // Grey of the profile's colour: (blue + 6 x green + 3 x red) / 10.
        EXPECT_EQ(*ImgPixelAddress(grey.get(), x, 0), (profiled[0] + 6 * profiled[1] + 3 * profiled[2]) / 10)
            << "pixel " << x;
    }
    EXPECT_GT(FakeEngine::get().applies, 0);
    EXPECT_TRUE(CmsFreeTransform(running));
}

} // namespace
