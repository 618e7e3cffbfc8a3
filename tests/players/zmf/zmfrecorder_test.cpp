// What the recorder writes for the pipeline's metafile writer, played back by the player.
// PostScript texture fills and procedure screens: the procedure goes into the file by its
// library name and comes back as the reading library's id with its parameters; fills the file
// cannot name are refused, and a file naming a procedure the reading library lacks does not play
// the drawing. Tints: colour effects recorded and played change the pixels as drawing them
// directly does, and a tint a damaged page leaves open does not stay in the pipeline.
#include "colour/colour.h"
#include "colour/colourfx.h"
#include "fills/fillrecords.h"
#include "foundation/cfg.h"
#include "platform/system/paths.h"
#include "players/zmf/zmfplayer.h"
#include "players/zmfglue/zmfwriter.h"
#include "psengine/psengine.h"
#include "tests/players/playercanvas.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxcallbacksink.h"
#include "udx/udxhead.h"
#include "zmf_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

const char kLibrary[] = "%@F\n/Stars {} bd %Stars,2,Count=5,Size=-3\n"
                        "%@F\n/Waves {} bd %Waves,1,Height=10\n"
                        "%@S\n/Round {dup mul exch dup mul add 1 exch sub} bd %Round Dot,0\n";

class ZmfPostScriptFillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        useLibrary(kLibrary);
    }
    void TearDown() override { PSLibraryClose(); }

    // Writes the library file into the custom folder and opens the library over it afresh.
    void useLibrary(const std::string& content)
    {
        if (m_open)
            PSLibraryClose();
        char dir[MAX_PATH] = {};
        ASSERT_GT(CfgGetCustomDir(dir, sizeof dir), 0);
        testing_support::WriteHostFile(platform::PathToHost((std::string(dir) + "PSPROCS.LIB").c_str()), content);
        PSLibraryOpen();
        m_open = true;
    }

    UdxTestLibrary m_library;
    bool m_open = false;
};

FillPostScript textureFill(ATOM atom, std::vector<SHORT> params)
{
    FillPostScript fill{};
    fill.header.type = FillTypePostScript;
    fill.texture = atom;
    fill.paramCount = WORD(params.size());
    for (size_t i = 0; i < params.size() && i < 5; ++i)
        fill.params[i] = params[i];
    return fill;
}

// A closed square from (x, y) of the side, in world units.
UdxResult drawSquare(WUdxHead* head, const FillRecord* fill, LONG x, LONG y, LONG side)
{
    const POINT points[5] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
    const BYTE close = UdxNodeClose;
    const BYTE types[5] = {BYTE(UdxNodeMove | close), UdxNodeLine, UdxNodeLine, UdxNodeLine, BYTE(UdxNodeLine | close)};
    const UdxAttributePair pair{fill, nullptr, nullptr, 0, nullptr};
    const WorldRect bounds{x, y + side, x + side, y};
    return UdxDrawPath(head, &pair, 5, points, types, &bounds, nullptr);
}

// What draw does through a writer pipeline, as metafile bytes.
Bytes recordDrawing(const std::function<void(WUdxHead*)>& draw, bool wide)
{
    ZmfMemFile file;
    ZmfWriterBlock block = {};
    block.stream = const_cast<StreamRec*>(&file.Stream());
    block.wide = wide ? 1 : 0;
    WUdxHead* head = UdxOpen(UdxDeviceZmfWriter, &block);
    EXPECT_NE(head, nullptr);
    if (!head)
        return {};
    draw(head);
    UdxClose(head);
    const LONG end = mmioSeek(file.Mmio(), 0, SEEK_END);
    return end > 0 ? file.Bytes(end) : Bytes();
}

// A square inch drawn with the fill through a writer pipeline; the bytes and the drawing's result.
Bytes recordSquare(const FillRecord* fill, bool wide, UdxResult* result)
{
    return recordDrawing([&](WUdxHead* head) { *result = drawSquare(head, fill, 0, 0, 254000); }, wide);
}

// The fills of the paths a metafile plays, each in a record with room for any fill.
std::vector<FillFountain> playedFills(const Bytes& bytes)
{
    std::vector<FillFountain> fills;
    UdxCallbackTable table{};
    table.drawPath = [](void* user, const UdxAttributePair* pair, int, const POINT*, const BYTE*, const WorldRect*,
                        WorldRect*) -> LONG {
        FillFountain fill{};
        if (pair && pair->fill)
            std::memcpy(&fill, pair->fill, FillTypeMaxSize(pair->fill->type));
        static_cast<std::vector<FillFountain>*>(user)->push_back(fill);
        return UdxOk;
    };
    table.user = &fills;
    WUdxHead* head = UdxOpen(UdxDeviceCallbacks, &table);
    EXPECT_NE(head, nullptr);
    ZmfMemFile file(bytes);
    ZmfPlayer* player = ZmfPlayerOpen(&file.Stream());
    EXPECT_NE(player, nullptr);
    if (player) {
        ZmfPlayerPlay(player, head);
        ZmfPlayerClose(player);
    }
    UdxClose(head);
    return fills;
}

const FillPostScript& asPostScript(const FillFountain& fill)
{
    return reinterpret_cast<const FillPostScript&>(fill);
}

TEST_F(ZmfPostScriptFillTest, TheProcedureTravelsByItsName)
{
    const ATOM waves = PSFindLibraryEntry("F/Waves");
    ASSERT_NE(waves, 0);
    for (bool wide : {true, false}) {
        const FillPostScript fill = textureFill(waves, {7, -2});
        UdxResult result = -1;
        const Bytes bytes = recordSquare(&fill.header, wide, &result);
        ASSERT_EQ(result, UdxOk) << wide;
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_NE(text.find(std::string("F/Waves") + '\0'), std::string::npos) << wide;
        const std::vector<FillFountain> fills = playedFills(bytes);
        ASSERT_EQ(fills.size(), 1u) << wide;
        const FillPostScript& played = asPostScript(fills[0]);
        EXPECT_EQ(played.header.type, FillTypePostScript);
        EXPECT_EQ(played.texture, waves);
        ASSERT_EQ(played.paramCount, 2);
        EXPECT_EQ(played.params[0], 7);
        EXPECT_EQ(played.params[1], -2);
    }
}

TEST_F(ZmfPostScriptFillTest, FillsTheFileCannotNameAreRefused)
{
    const ATOM stars = PSFindLibraryEntry("F/Stars");
    ASSERT_NE(stars, 0);
    struct Case {
        const char* name;
        FillPostScript fill;
    };
    FillPostScript tooMany = textureFill(stars, {1, 2, 3, 4, 5});
    tooMany.paramCount = 6;
    const Case cases[] = {
        {"no procedure", textureFill(0, {})},
        {"an id the library does not know", textureFill(ATOM(0xBFFF), {})},
        {"more parameters than a fill has", tooMany},
    };
    for (const Case& c : cases) {
        UdxResult result = UdxOk;
        const Bytes bytes = recordSquare(&c.fill.header, true, &result);
        EXPECT_NE(result, UdxOk) << c.name;
        EXPECT_TRUE(playedFills(bytes).empty()) << c.name;
    }
}

TEST_F(ZmfPostScriptFillTest, AProcedureTheReadingLibraryLacksDoesNotPlay)
{
    const FillPostScript fill = textureFill(PSFindLibraryEntry("F/Stars"), {5});
    UdxResult result = -1;
    const Bytes bytes = recordSquare(&fill.header, true, &result);
    ASSERT_EQ(result, UdxOk);
    useLibrary("%@F\n/Waves {} bd %Waves,1,Height=10\n");
    EXPECT_TRUE(playedFills(bytes).empty());
}

TEST_F(ZmfPostScriptFillTest, AScreenProcedureTravelsByItsName)
{
    const ATOM round = PSFindLibraryEntry("S/Round");
    ASSERT_NE(round, 0);
    FillUniform fill{};
    fill.header.type = FillTypeUniform;
    ClrInitCmykBlack(&fill.color);
    PSOptionsInit(&fill.psOptions);
    fill.psOptions.screenType = 3;
    fill.psOptions.screenParam = SHORT(round);
    UdxResult result = -1;
    const Bytes bytes = recordSquare(&fill.header, true, &result);
    ASSERT_EQ(result, UdxOk);
    const std::vector<FillFountain> fills = playedFills(bytes);
    ASSERT_EQ(fills.size(), 1u);
    const auto& played = reinterpret_cast<const FillUniform&>(fills[0]);
    EXPECT_EQ(played.psOptions.screenType, 3);
    EXPECT_EQ(WORD(played.psOptions.screenParam), round);
}

using player_canvas::PlayerCanvasFixture;

class ZmfTintTest : public PlayerCanvasFixture {
protected:
    void play(const Bytes& bytes)
    {
        ZmfMemFile file(bytes);
        ZmfPlayer* player = ZmfPlayerOpen(&file.Stream());
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(ZmfPlayerPlay(player, m_head), 0);
        ZmfPlayerClose(player);
    }
};

TEST_F(ZmfTintTest, TintedDrawingPlaysAsDrawnDirectly)
{
    const ColorValue blue = UdxTestRgb(0, 0, 255), red = UdxTestRgb(255, 0, 0), green = UdxTestRgb(0, 255, 0);
    const FillUniform blueFill = UdxTestUniform(blue);
    struct Case {
        const char* name;
        int kind;
        int amount;
        bool wide;
    };
    const Case cases[] = {
        {"tint towards red, tagged", ClrStepTint, 500, true},
        {"tint towards red, compact", ClrStepTint, 500, false},
        {"colourise, compact", ClrStepColorize, 300, false},
        {"filter, tagged", ClrStepFilter, 700, true},
        {"brightness down, tagged", ClrStepBrightness, -400, true},
    };
    for (const Case& c : cases) {
        ColorTransformStep* step = ClrNewTransformStepPair(&red, c.amount, c.kind, &green);
        ASSERT_NE(step, nullptr);
        // A tinted square, then an untinted one beside it.
        auto draw = [&](WUdxHead* head) {
            ASSERT_EQ(UdxPushColorEffect(head, step), UdxOk);
            drawSquare(head, &blueFill.header, 10 * player_canvas::kUnit, 10 * player_canvas::kUnit,
                       30 * player_canvas::kUnit);
            ASSERT_EQ(UdxPopColorEffect(head), UdxOk);
            drawSquare(head, &blueFill.header, 60 * player_canvas::kUnit, 10 * player_canvas::kUnit,
                       30 * player_canvas::kUnit);
        };
        m_canvas.fill(RGB(255, 255, 255));
        draw(m_head);
        const std::vector<uint8_t> direct = m_canvas.bits();
        const Bytes bytes = recordDrawing(draw, c.wide);
        m_canvas.fill(RGB(255, 255, 255));
        play(bytes);
        EXPECT_TRUE(m_canvas.bits() == direct) << c.name;
        EXPECT_EQ(player_canvas::inkOf(m_canvas, RGB(0, 0, 255)).count, 900) << c.name; // the untinted square
        ClrFreeTransformStep(step);
    }
}

TEST_F(ZmfTintTest, ATintLeftOpenEndsWithThePage)
{
    const ColorValue red = UdxTestRgb(255, 0, 0);
    const FillUniform blueFill = UdxTestUniform(UdxTestRgb(0, 0, 255));
    ColorTransformStep* step = ClrNewTransformStepPair(&red, 1000, ClrStepTint, nullptr);
    ASSERT_NE(step, nullptr);
    const Bytes bytes = recordDrawing(
        [&](WUdxHead* head) {
            ASSERT_EQ(UdxPushColorEffect(head, step), UdxOk);
            drawSquare(head, &blueFill.header, 0, 0, 10 * player_canvas::kUnit);
        },
        true);
    ClrFreeTransformStep(step);
    play(bytes);
    // Drawing after the play is not tinted.
    m_canvas.fill(RGB(255, 255, 255));
    drawSquare(m_head, &blueFill.header, 0, 0, 10 * player_canvas::kUnit);
    EXPECT_EQ(player_canvas::inkOf(m_canvas, RGB(0, 0, 255)).count, 100);
}

} // namespace
