// PostScript texture fills and procedure screens recorded through the pipeline's metafile
// writer: the procedure goes into the file by its library name and comes back as the reading
// library's id with its parameters; fills the file cannot name are refused, and a file naming a
// procedure the reading library lacks does not play the drawing.
#include "colour/colour.h"
#include "foundation/cfg.h"
#include "fills/fillrecords.h"
#include "platform/system/paths.h"
#include "players/zmf/zmfplayer.h"
#include "psengine/psengine.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxcallbacksink.h"
#include "udx/udxhead.h"
#include "udx/zmfglue/zmfwriter.h"
#include "zmf_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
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

// A square drawn with the fill through a writer pipeline; the bytes and the drawing's result.
Bytes recordSquare(const FillRecord* fill, bool wide, UdxResult* result)
{
    ZmfMemFile file;
    ZmfWriterBlock block = {};
    block.stream = const_cast<StreamRec*>(&file.Stream());
    block.wide = wide ? 1 : 0;
    WUdxHead* head = UdxOpen(UdxDeviceZmfWriter, &block);
    EXPECT_NE(head, nullptr);
    if (!head)
        return {};
    const POINT points[5] = {{0, 0}, {254000, 0}, {254000, 254000}, {0, 254000}, {0, 0}};
    const BYTE close = UdxNodeClose;
    const BYTE types[5] = {BYTE(UdxNodeMove | close), UdxNodeLine, UdxNodeLine, UdxNodeLine, BYTE(UdxNodeLine | close)};
    const UdxAttributePair pair{fill, nullptr, nullptr, 0, nullptr};
    const WorldRect bounds{0, 254000, 254000, 0};
    *result = UdxDrawPath(head, &pair, 5, points, types, &bounds, nullptr);
    UdxClose(head);
    const LONG end = mmioSeek(file.Mmio(), 0, SEEK_END);
    return end > 0 ? file.Bytes(end) : Bytes();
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

} // namespace
