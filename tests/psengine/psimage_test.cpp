#include "imaging/imgmapped.h"
#include "psengine/psengine.h"
#include "tests/psengine/pstestjob.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PSImageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_configuration.IsReady()); }
    void TearDown() override { ImgFreeMappedImage(m_image); }

    // A 2 x 1 image of the type: grey bytes 0 and 255, or RGB pure magenta (stored blue, green,
    // red) and white.
    void image(DWORD type)
    {
        m_image = ImgCreateMappedImage(type, nullptr, 2, 1, 72, 72);
        ASSERT_NE(m_image, nullptr);
        const BYTE grey[4] = {0, 255, 0, 0};
        const BYTE rgb[8] = {255, 0, 255, 255, 255, 255, 0, 0};
        const BYTE quad[8] = {0, 255, 0, 0, 0, 0, 0, 0};
        const BYTE* rows = type == 5 ? grey : type == 3 ? quad : rgb;
        ASSERT_TRUE(ImgPutMappedRows(m_image, type == 5 ? 8 : type == 3 ? 32 : 24, type == 5 ? 4 : 8, 0, 0, 2, 1, rows));
    }
    int draw(PSTestJob& t)
    {
        const LONG rect[4] = {0, 100, 200, 0};
        return PSDrawImage(&t.job, m_image, 2, -1, rect, nullptr, nullptr, nullptr);
    }

    UdxTestConfiguration m_configuration;
    MappedImage* m_image = nullptr;
};

// Which plates an image reaches, and how many bytes a pixel it takes there.
TEST_F(PSImageTest, ImagesByPlate)
{
    struct Case {
        const char* name;
        DWORD type;
        int plate;          // -1 composite
        DWORD colourSeps;   // PrnFlagColorSeparations or 0
        DWORD options;
        int result;
        const char* header; // bits and components, or "" when knocked out
    };
    const Case cases[] = {
        {"grey on the cyan plate is knocked out", 5, 0, 0, 0, 0, ""},
        {"grey on the black plate", 5, 3, 0, 0, 1, "2 1 8 1 "},
        {"colour on a process plate: the plate's ink as grey", 1, 1, 0, 0, 1, "2 1 8 1 "},
        {"colour separations in colour: four components", 1, 1, PrnFlagColorSeparations, 0, 1, "2 1 8 4 "},
        {"composite colour: four components", 1, -1, 0, 0, 1, "2 1 8 4 "},
        {"colour made grey in files", 1, -1, 0, PrnOptGreyImagesInFiles, 1, "2 1 8 1 "},
        {"four-channel image made grey in files", 3, -1, 0, PrnOptGreyImagesInFiles, 1, "2 1 8 1 "},
    };
    for (const Case& c : cases) {
        image(c.type);
        PSTestJob t;
        t.job.Options = c.options;
        if (c.plate >= 0) {
            t.job.Flags |= PSFlagSeparations | c.colourSeps;
            ASSERT_EQ(SepSelectPlate(c.plate, &t.plates, &t.state.CurPlate), 1);
        }
        EXPECT_EQ(draw(t), c.result) << c.name;
        if (*c.header) {
            EXPECT_NE(t.text.find(std::string(c.header) + "0 0 2 -1 "), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(t.text.find("@BMP"), std::string::npos) << c.name;
            EXPECT_NE(t.text.find("0.00 0.00 0.00 0.00 k"), std::string::npos) << c.name;
        }
        ImgFreeMappedImage(m_image);
        m_image = nullptr;
    }
}

// Image replacement comments name the file, the picture's size in pixels, its crop and its
// components; a picture the plate leaves out is knocked out instead, and a file name cannot
// start lines of its own.
TEST_F(PSImageTest, ReplacementCommentsStandForTheLinkedFile)
{
    struct Case {
        const char* name;
        DWORD type;
        int plate; // -1 composite
        const char* path;
        int result;
        const char* comments; // "" when knocked out
    };
    const Case cases[] = {
        {"colour picture", 1, -1, "D:\\art\\photo.bmp", 1,
         "@sv\r\n%ALDImageFileName: D:\\art\\photo.bmp\r\n%ALDImageDimensions: 2 1\r\n"
         "%ALDImageCropRect: 0 100 200 0\r\n%ALDImageCropFixed: 0.00 100.00 200.00 0.00\r\n"},
        {"grey picture", 5, -1, "D:\\grey.bmp", 1, "%ALDImageType: 1 8\r\n%%BeginObject: image\r\n%%EndObject\r\n@rs\r\n"},
        {"grey picture on the cyan plate is knocked out", 5, 0, "D:\\grey.bmp", 0, ""},
        {"a line break in the name stays in the name's line", 1, -1, "D:\\a\r\nshowpage\r\n.bmp", 1,
         "%ALDImageFileName: D:\\a??showpage??.bmp\r\n"},
    };
    for (const Case& c : cases) {
        image(c.type);
        PSTestJob t;
        if (c.plate >= 0) {
            t.job.Flags |= PSFlagSeparations;
            ASSERT_EQ(SepSelectPlate(c.plate, &t.plates, &t.state.CurPlate), 1);
        }
        const LONG rect[4] = {0, 100, 200, 0};
        EXPECT_EQ(PSWriteOpiComments(&t.job, m_image, c.path, 2, -1, rect, nullptr), c.result) << c.name;
        EXPECT_EQ(t.text.find("@BMP"), std::string::npos) << c.name;
        if (*c.comments) {
            EXPECT_NE(t.text.find(c.comments), std::string::npos) << c.name << "\n" << t.text;
        } else {
            EXPECT_EQ(t.text.find("%ALD"), std::string::npos) << c.name;
            EXPECT_NE(t.text.find("0.00 0.00 0.00 0.00 k"), std::string::npos) << c.name;
        }
        ImgFreeMappedImage(m_image);
        m_image = nullptr;
    }
}

struct StepCounter {
    int steps = 0;
    int cancelAt = -1; // the step that answers "cancelled"; -1 never
};

int CALLBACK countStep(void* data)
{
    auto* counter = static_cast<StepCounter*>(data);
    return ++counter->steps == counter->cancelAt ? 1 : 0;
}

// On the printer route an image steps the run's progress once a fiftieth of its rows; a cancel
// stops a picture after the rows written but not a mask.
TEST_F(PSImageTest, ImagesStepTheProgressOnThePrinter)
{
    struct Case {
        const char* name;
        DWORD type;
        DWORD route;
        int cancelAt;
        int result;
        int steps;
        bool whole;
    };
    const Case cases[] = {
        {"grey picture to the printer", 5, PrnRoutePrinter, -1, 1, 50, true},
        {"cancelled at the tenth step", 5, PrnRoutePrinter, 10, 0, 10, false},
        {"into a file: no steps", 5, PrnRouteFile, 10, 1, 0, true},
        {"a mask goes on when cancelled", 6, PrnRoutePrinter, 10, 1, 50, true},
    };
    std::string whole[7];
    for (const Case& c : cases) {
        m_image = ImgCreateMappedImage(c.type, nullptr, 8, 100, 72, 72);
        ASSERT_NE(m_image, nullptr);
        PSTestJob t;
        t.job.Flags = (t.job.Flags & ~PrnRouteMask) | c.route;
        StepCounter counter;
        counter.cancelAt = c.cancelAt;
        t.job.StepProgress = countStep;
        t.job.ProgressData = &counter;
        const LONG rect[4] = {0, 100, 200, 0};
        const int result = c.type == 6 ? PSDrawMaskImage(&t.job, m_image, 8, -100, rect, nullptr, nullptr, nullptr)
                                       : PSDrawImage(&t.job, m_image, 8, -100, rect, nullptr, nullptr, nullptr);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(counter.steps, c.steps) << c.name;
        if (c.whole)
            whole[c.type] = t.text;
        else
            EXPECT_LT(t.text.size(), whole[c.type].size()) << c.name;
        ImgFreeMappedImage(m_image);
        m_image = nullptr;
    }
}

TEST_F(PSImageTest, PlateInkIsWrittenAsItsNegative)
{
    image(1);
    PSTestJob t;
    t.job.Flags |= PSFlagSeparations;
    ASSERT_EQ(SepSelectPlate(1, &t.plates, &t.state.CurPlate), 1);
    ASSERT_EQ(draw(t), 1);
    // Magenta carries full magenta ink (byte 0 after 255 minus the ink); white carries none.
    EXPECT_NE(t.text.find("@BMP\r\n00ff\r\n"), std::string::npos);
}

} // namespace
