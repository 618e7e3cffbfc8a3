// Fountain previews drawn in bands on a memory device context.
#include "fills/fountainpreview.h"

#include "tests/foundation/foundation_test_util.h"
#include "tests/support/canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

ColorValue rgb(BYTE red, BYTE green, BYTE blue)
{
    return ColorValue{ClrModelRGB, ClrPaletteUser, 0, {blue, green, red, 0}};
}

// Step colours that tell the bands apart: '0' to '4' in the pixel maps below.
const std::vector<ColorValue> kSteps = {rgb(255, 0, 0), rgb(0, 160, 0), rgb(0, 0, 255), rgb(200, 200, 0),
                                        rgb(0, 90, 90)};

FillFountain fountain(WORD kind, LONG angleDegrees = 0, WORD pad = 0, LONG centerX = 0, LONG centerY = 0)
{
    FillFountain f;
    std::memset(&f, 0, sizeof(f));
    f.header.type = FillTypeFountain;
    f.kind = kind;
    f.angle = angleDegrees * 1000000;
    f.edgePad = pad;
    f.centerX = centerX;
    f.centerY = centerY;
    return f;
}

// The colour conversion looks for the shared configuration, which the tests do not have: the
// hooks answer its warning at once.
class FountainPreview : public ::testing::Test {
protected:
    FndTestHooks m_hooks;
};

// The canvas as one text line per row: the digit of the step colour of each pixel, '.' for the
// white background, '?' for anything else.
std::vector<std::string> pixelMap(const Canvas& canvas, int steps)
{
    std::vector<COLORREF> refs;
    for (int i = 0; i < steps; ++i)
        refs.push_back(ClrToColorRef(nullptr, &kSteps[static_cast<size_t>(i)], FALSE));
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.width(); ++x) {
            COLORREF pixel = canvas.pixel(x, y);
            char c = pixel == RGB(255, 255, 255) ? '.' : '?';
            for (int i = 0; i < steps; ++i)
                if (pixel == refs[static_cast<size_t>(i)])
                    c = static_cast<char>('0' + i);
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> draw(int width, int height, const FillFountain& f, int steps, RECT r = {-1, 0, 0, 0})
{
    Canvas canvas(width, height);
    if (r.left < 0)
        r = RECT{0, 0, width, height};
    FountainPreviewDrawBands(canvas.dc(), nullptr, r.left, r.top, r.right, r.bottom, &f, kSteps.data(), steps);
    return pixelMap(canvas, steps);
}

std::string column(const std::vector<std::string>& map, int x)
{
    std::string out;
    for (const std::string& row : map)
        out += row[static_cast<size_t>(x)];
    return out;
}

TEST(FountainPreviewBandCount, LimitsTheBands)
{
    struct Case {
        WORD steps;
        int defaultSteps;
        BOOL limit;
        int bands;
    } cases[] = {
        {7, 10, FALSE, 100}, {0, 256, TRUE, 50}, {1, 256, TRUE, 2},  {0, 0, TRUE, 2},
        {30, 256, TRUE, 30}, {0, 20, TRUE, 20},  {0xFFFF, 5, TRUE, 50}, {0, -4, TRUE, 2},
    };
    for (const Case& c : cases) {
        FillFountain f = fountain(1);
        f.steps = c.steps;
        EXPECT_EQ(FountainPreviewBandCount(&f, c.defaultSteps, c.limit), c.bands)
            << c.steps << " " << c.defaultSteps << " " << c.limit;
    }
}

TEST_F(FountainPreview, LinearBandsRunLeftToRight)
{
    std::vector<std::string> map = draw(20, 4, fountain(1), 2);
    for (const std::string& row : map)
        EXPECT_EQ(row, "00000000001111111111");
}

TEST_F(FountainPreview, EdgePadKeepsTheEndColoursInTheOuterParts)
{
    // Pad 25: the inner edges divide the middle half of the frame (x 9 to 31 of the frame -2 to
    // 42) into four: 14, 20 and 25; the outer quarters show the end colours.
    std::vector<std::string> map = draw(40, 3, fountain(1, 0, 25), 4);
    for (const std::string& row : map)
        EXPECT_EQ(row, "0000000000000011111122222333333333333333");
}

TEST_F(FountainPreview, AngleTurnsTheBandsCounterClockwise)
{
    // At 90 degrees the first colour is at the bottom, at 180 on the right.
    std::vector<std::string> up = draw(6, 6, fountain(1, 90), 2);
    EXPECT_EQ(up, std::vector<std::string>({"111111", "111111", "111111", "000000", "000000", "000000"}));
    std::vector<std::string> left = draw(6, 2, fountain(1, 180), 2);
    EXPECT_EQ(left, std::vector<std::string>({"111000", "111000"}));
    // At 45 degrees the corners show the end colours: first at the bottom left.
    std::vector<std::string> diagonal = draw(20, 20, fountain(1, 45), 2);
    EXPECT_EQ(diagonal[19][0], '0');
    EXPECT_EQ(diagonal[0][19], '1');
    for (const std::string& row : diagonal)
        EXPECT_EQ(row.find_first_of(".?"), std::string::npos) << row;
    EXPECT_EQ(diagonal[2][5], '1');
    EXPECT_EQ(diagonal[17][14], '0');
}

TEST_F(FountainPreview, RadialCirclesAroundTheCentre)
{
    // R = 14 (the hypotenuse of 10 and 10, truncated), so the inner circle has radius 7.
    std::vector<std::string> map = draw(21, 21, fountain(2), 2);
    EXPECT_EQ(map[10][10], '1');
    EXPECT_EQ(map[10][4], '1');
    EXPECT_EQ(map[10][2], '0');
    EXPECT_EQ(map[4][4], '0'); // inside the square of the circle, outside the circle
    EXPECT_EQ(map[0][0], '0');
    EXPECT_EQ(map[20][20], '0');
    for (const std::string& row : map)
        EXPECT_EQ(row.find_first_of(".?"), std::string::npos) << row;
}

TEST_F(FountainPreview, RadialCentreInACornerStillCoversTheRectangle)
{
    // Centre offset -50 and +50 (y up) puts the centre at the top left corner.
    std::vector<std::string> map = draw(20, 20, fountain(2, 0, 0, -50, 50), 3);
    for (const std::string& row : map)
        EXPECT_EQ(row.find_first_of(".?"), std::string::npos) << row;
    EXPECT_EQ(map[0][0], '2');
    EXPECT_EQ(map[19][19], '0');
    EXPECT_EQ(map[0][15], '1'); // the middle ring's radius is 2 x 28 / 3 = 18
    EXPECT_EQ(map[0][19], '0');
}

TEST_F(FountainPreview, EdgePadShrinksTheRings)
{
    // Pad 25 halves the rings: the outer ring's radius is 7 and the inner 3.
    std::vector<std::string> map = draw(21, 21, fountain(2, 0, 25), 2);
    EXPECT_EQ(map[10][10], '1');
    EXPECT_EQ(map[10][6], '0');
    EXPECT_EQ(map[10][1], '0');
}

TEST_F(FountainPreview, SquareRingsTurnWithTheAngle)
{
    std::vector<std::string> upright = draw(21, 21, fountain(4), 2);
    std::vector<std::string> turned = draw(21, 21, fountain(4, 45), 2);
    // The inner square has half-side 7: (15, 15) is inside it upright, outside it turned.
    EXPECT_EQ(upright[15][15], '1');
    EXPECT_EQ(turned[15][15], '0');
    EXPECT_EQ(upright[10][2], '0');
    EXPECT_EQ(turned[10][2], '1'); // the turned square's corner points left
    EXPECT_EQ(upright[10][10], '1');
    EXPECT_EQ(turned[10][10], '1');
}

TEST_F(FountainPreview, ConicalWedgesRunFromTheLastColourRoundToTheFirst)
{
    std::vector<std::string> map = draw(21, 21, fountain(3), 3);
    EXPECT_EQ(map[10][19], '2'); // in the fountain's direction
    EXPECT_EQ(map[10][1], '0');  // opposite it
    EXPECT_EQ(map[1][10], '1');
    EXPECT_EQ(map[19][10], '1');
    // Turned by 90 degrees the last colour is at the top.
    std::vector<std::string> up = draw(21, 21, fountain(3, 90), 3);
    EXPECT_EQ(up[1][10], '2');
    EXPECT_EQ(up[19][10], '0');
    EXPECT_EQ(up[10][1], '1');
    for (const auto* m : {&map, &up})
        for (const std::string& row : *m)
            EXPECT_EQ(row.find_first_of(".?"), std::string::npos) << row;
}

TEST_F(FountainPreview, ConicalOfTwoColoursSplitsAlongTheDirection)
{
    // The half counter-clockwise of the direction takes the last colour: above a fountain at
    // 0 degrees, left of one at 90.
    std::vector<std::string> map = draw(10, 10, fountain(3), 2);
    EXPECT_EQ(column(map, 3), "1111100000");
    std::vector<std::string> up = draw(10, 10, fountain(3, 90), 2);
    EXPECT_EQ(up[3], "1111100000");
    std::vector<std::string> down = draw(10, 10, fountain(3, -90), 2);
    EXPECT_EQ(down[3], "0000011111");
}

TEST_F(FountainPreview, NothingOutsideTheRectangleAndUnknownKindsNothingAtAll)
{
    // The radial fill grows by a pixel, but the clip keeps it inside.
    std::vector<std::string> map = draw(12, 12, fountain(2), 2, RECT{3, 3, 9, 9});
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            bool inside = x >= 3 && x < 9 && y >= 3 && y < 9;
            EXPECT_EQ(map[y][x] != '.', inside) << x << "," << y;
        }
    for (WORD kind : {0, 5, 6, 0xFFFF}) {
        std::vector<std::string> none = draw(8, 8, fountain(kind), 2);
        for (const std::string& row : none)
            EXPECT_EQ(row, "........") << kind;
    }
    // No colours: nothing either.
    EXPECT_EQ(draw(4, 1, fountain(1), 0), std::vector<std::string>{"...."});
}

TEST_F(FountainPreview, TheDeviceContextIsLeftAsItWas)
{
    Canvas canvas(10, 10);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
    HGDIOBJ pen = GetCurrentObject(canvas.dc(), OBJ_PEN);
    FillFountain f = fountain(2);
    FountainPreviewDrawBands(canvas.dc(), nullptr, 2, 2, 6, 6, &f, kSteps.data(), 3);
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), pen);
    // The clip is whole again: a fill reaches the corner.
    RECT all = {0, 0, 10, 10};
    FillRect(canvas.dc(), &all, brush);
    EXPECT_EQ(canvas.pixel(0, 0), RGB(1, 2, 3));
    SelectObject(canvas.dc(), oldBrush);
    DeleteObject(brush);
}

} // namespace
