// Image to pattern: the pattern's size, its rows top first in black and white, and the file.
#include "fills/patternimage.h"

#include "fills/blocklists.h"
#include "fills/patternfile.h"
#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"
#include "imaging/imgtypes.h"
#include "tests/foundation/foundation_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class PatternImageTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        MemInit();
        ImgStartup();
        writeAppIni("[Config]\r\nCustomDir=..\\custom\r\n");
        std::filesystem::create_directories(host("app/custom"));
    }
    void TearDown() override
    {
        ImgShutdown();
        MemTerm();
        ConfigTest::TearDown();
    }
    // An RGB image whose top `blackRows` rows are black and the rest white.
    static ImgImage* rgbImage(LONG width, LONG height, LONG blackRows)
    {
        ImgImage* image = ImgCreate(IMG_TYPE_RGB, width, height, 72, 72);
        for (LONG y = 0; y < height; ++y) {
            BYTE value = y >= height - blackRows ? 0 : 255; // row 0 is the bottom row
            for (LONG x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    ImgPixelAddress(image, x, y)[c] = value;
        }
        return image;
    }
};

TEST_F(PatternImageTest, SidesRoundUpToMultiplesOf32)
{
    struct Case {
        LONG width, height, patternWidth, patternHeight;
    } cases[] = {{100, 300, 128, 256}, {1, 1, 32, 32}, {32, 64, 32, 64}, {256, 257, 256, 256}, {255, 33, 256, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        ImgImage* image = rgbImage(c.width, c.height, 0);
        MemHandle pattern = 0;
        int index = PatImageToPattern(image, &pattern);
        ImgDestroy(image);
        ASSERT_GE(index, 0);
        ASSERT_NE(pattern, 0u);
        const BYTE* data = static_cast<const BYTE*>(MemLock(pattern, 0));
        EXPECT_TRUE(PatternBlockIsValid(data, MemSize(pattern)));
        EXPECT_EQ(data[4] | data[5] << 8, c.patternWidth);
        EXPECT_EQ(data[8] | data[9] << 8, c.patternHeight);
        MemFree(pattern);
        EXPECT_EQ(PatFileGetCount(), index + 1);
    }
}

TEST_F(PatternImageTest, TopRowsComeFirstInBlackAndWhite)
{
    ImgImage* image = rgbImage(64, 64, 16);
    MemHandle pattern = 0;
    ASSERT_EQ(PatImageToPattern(image, &pattern), 0);
    ImgDestroy(image);
    const BYTE* bits = static_cast<const BYTE*>(MemLock(pattern, 0)) + kPatternHeadSize;
    for (int row = 0; row < 64; ++row) {
        SCOPED_TRACE(row);
        BYTE expected = row < 16 ? 0x00 : 0xFF;
        for (int b = 0; b < 8; ++b)
            ASSERT_EQ(bits[row * 8 + b], expected);
    }
    MemFree(pattern);
}

TEST_F(PatternImageTest, NothingIsAddedWithoutAnImage)
{
    MemHandle pattern = 1;
    EXPECT_EQ(PatImageToPattern(nullptr, &pattern), -1);
    EXPECT_EQ(pattern, 0u);
    EXPECT_EQ(PatImageToPattern(nullptr, nullptr), -1);
    EXPECT_EQ(PatFileGetCount(), 0);
}

} // namespace
