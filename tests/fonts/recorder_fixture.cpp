#include "tests/fonts/recorder_fixture.h"

#include <gtest/gtest.h>

namespace fonttest {

const FontLogicalSpec kPlain = {{0x10000, 0, 0, 0x10000}, 0, 0, 0, 0};

std::vector<Op> rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return {{'M', {x0, y0}}, {'L', {x1, y0}}, {'L', {x1, y1}}, {'L', {x0, y1}}};
}

std::vector<Op> ring(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thickness)
{
    std::vector<Op> ops = rectangle(x0, y0, x1, y1);
    const std::vector<Op> hole = rectangle(x0 + thickness, y0 + thickness, x1 - thickness, y1 - thickness);
    ops.insert(ops.end(), hole.begin(), hole.end());
    return ops;
}

int drawTestChar(FontRecorder* recorder, const void* data, void*)
{
    const TestChar& ch = *static_cast<const TestChar*>(data);
    for (const Op& op : ch.ops) {
        const int32_t* v = op.v;
        int result = 0;
        switch (op.kind) {
        case 'M': result = FontRecorderMoveTo(recorder, v[0], v[1]); break;
        case 'L': result = FontRecorderLineTo(recorder, v[0], v[1]); break;
        case 'Q': result = FontRecorderQuadTo(recorder, v[0], v[1], v[2], v[3]); break;
        default: result = FontRecorderCurveTo(recorder, v[0], v[1], v[2], v[3], v[4], v[5]); break;
        }
        if (result != kFrOk)
            return result;
    }
    return ch.noEscapement ? 0 : FontRecorderMoveTo(recorder, ch.escapementX, ch.escapementY);
}

void testFontInfo(const char*, FontRecorderInfo*, void*) {}

int collect(const uint8_t* data, int32_t length, uint32_t offset, void* client)
{
    auto& bytes = *static_cast<std::vector<uint8_t>*>(client);
    if (offset != bytes.size())
        return 1;
    bytes.insert(bytes.end(), data, data + length);
    return 0;
}

std::vector<uint8_t> record(const std::vector<TestChar>& chars, const FontLogicalSpec& spec)
{
    std::vector<uint8_t> bytes;
    FontRecorder* recorder = nullptr;
    std::vector<uint8_t> arena(kFontRecorderLargeArena);
    EXPECT_EQ(FontRecorderOpen(&recorder, arena.data(), kFontRecorderLargeArena, nullptr, nullptr, collect, &bytes), kFrOk);
    int logical = -1;
    EXPECT_EQ(FontRecorderSetFont(recorder, "T", &spec, testFontInfo, nullptr, drawTestChar, &logical), kFrOk);
    for (const TestChar& ch : chars)
        EXPECT_EQ(FontRecorderAddChar(recorder, ch.code, &ch, ch.ascii), kFrOk) << ch.code;
    EXPECT_EQ(FontRecorderFinish(recorder), kFrOk);
    EXPECT_EQ(FontRecorderClose(recorder), kFrOk);
    return bytes;
}

// A player over one in-memory resource with font 0 set; null when opening fails (*result says why).
FontPlayer* openPlayer(const std::vector<uint8_t>& bytes, int* result, void* user)
{
    FontResourceSource source = {kFpSourceMemory, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())};
    FontPlayer* player = nullptr;
    *result = FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, user);
    if (*result == kFpOk) {
        EXPECT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    }
    return player;
}

namespace {

std::string coordinate(int32_t x, int32_t y)
{
    return std::to_string(x / 65536) + " " + std::to_string(-y / 65536);
}

void addLine(void* user, std::string line)
{
    static_cast<std::vector<std::string>*>(user)->push_back(std::move(line));
}

} // namespace

FontPlayerOutputSpec outlineSpec(int32_t pixelsPerEm, bool stems)
{
    FontPlayerOutputSpec spec = {};
    spec.kind = kFpOutputOutline;
    spec.matrix[0] = spec.matrix[3] = pixelsPerEm << 16;
    spec.moveTo = [](int32_t x, int32_t y, void* user) { addLine(user, "M " + coordinate(x, y)); };
    spec.lineTo = [](int32_t x, int32_t y, void* user) { addLine(user, "L " + coordinate(x, y)); };
    spec.curveTo = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, void* user) {
        addLine(user, "C " + coordinate(x1, y1) + " " + coordinate(x2, y2) + " " + coordinate(x3, y3));
    };
    spec.closeContour = [](void* user) { addLine(user, "Z"); };
    if (!stems)
        return spec;
    spec.verticalStem = [](int32_t left, int32_t right, void* user) {
        addLine(user, "V " + std::to_string(left / 65536) + " " + std::to_string(right / 65536));
    };
    spec.horizontalStem = [](int32_t bottom, int32_t top, void* user) {
        addLine(user, "H " + std::to_string(-bottom / 65536) + " " + std::to_string(-top / 65536));
    };
    return spec;
}

std::vector<std::string> playedOutline(const std::vector<uint8_t>& resource, uint16_t code)
{
    std::vector<std::string> lines;
    int result = 0;
    FontPlayer* player = openPlayer(resource, &result, &lines);
    EXPECT_EQ(result, kFpOk);
    if (!player)
        return lines;
    const FontPlayerOutputSpec spec = outlineSpec(1000, true);
    EXPECT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    int32_t x = 0, y = 0;
    EXPECT_EQ(FontPlayerRenderChar(player, code, &x, &y), kFpOk);
    FontPlayerClose(player);
    return lines;
}

} // namespace fonttest
