// PostScript texture fills on other devices: the document handed to the PostScript import
// library.
#include "udx/udxutils/udxpsfill.h"

#include "foundation/cfg.h"
#include "platform/system/paths.h"
#include "psengine/psengine.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The document's fixed lines before the box and after the body.
const std::string kHeadBeforeBox = "%!PS-Adobe-3.0\r"
                                   "%%Creator: Orvex UDX complex object filter\r"
                                   "%%Title: PostScript fill\r";
const std::string kHeadAfterBox =
    "%%BeginResource: procset PSFillDict\r"
    "/PSFillDict 50 dict def PSFillDict begin\r"
    "/@E {/Bbury exch def /Bburx exch def /Bblly exch def /Bbllx exch def} bind def\r"
    "/@P {/$Psn exch def array astore /$Prm exch def} bind def\r"
    "/@MN {2 copy le {pop} {exch pop} ifelse} bind def\r"
    "/@MX {2 copy ge {pop} {exch pop} ifelse} bind def\r"
    "/InRange {3 -1 roll @MN @MX} bind def\r"
    "/wDstChck {2 1 roll dup 3 -1 roll eq {1 add} if} bind def\r"
    "/DoPSFill {save 72 1000 div dup matrix scale dup concat dup Bburx exch\r"
    "           Bbury exch itransform ceiling cvi /Bbury exch def ceiling cvi\r"
    "\t\t\t\t\t /Bburx exch def Bbllx exch Bblly exch itransform floor cvi\r"
    "\t\t\t\t\t /Bblly exch def floor cvi /Bbllx exch def $Prm aload pop\r"
    "           $Psn load exec restore newpath} bind def\r"
    "end\r"
    "%%EndResource\r"
    "%%BeginPage\r"
    "PSFillDict begin save\r"
    "0 setgray 0 setlinecap 0 setlinejoin 1 setlinewidth\r\n"
    "[] 0 setdash 10 setmiterlimit newpath\r\n";
const std::string kTrailer = "DoPSFill\rshowpage\rrestore\rend\r%%EndPage\r%%Trailer\r";

class UdxPsFillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_configuration.IsReady());
        char dir[MAX_PATH] = {};
        ASSERT_GT(CfgGetCustomDir(dir, sizeof dir), 0);
        testing_support::WriteHostFile(platform::PathToHost((std::string(dir) + "PSPROCS.LIB").c_str()),
                                       "%@F\n/Hatch {pop pop} bind def %Hatch,2,Line width=1,Spacing=100\n");
        PSLibraryOpen();
    }
    void TearDown() override { PSLibraryClose(); }

    static FillPostScript fill(ATOM texture, SHORT width, SHORT spacing)
    {
        FillPostScript f{};
        f.header.type = FillTypePostScript;
        f.texture = texture;
        f.paramCount = 2;
        f.params[0] = width;
        f.params[1] = spacing;
        return f;
    }

    UdxTestConfiguration m_configuration;
};

// A one-inch square at the world's origin lies in the middle of the 8.5 x 11 inch page, widened
// by a point on each side.
TEST_F(UdxPsFillTest, TheBoxIsTheBoundsInPointsOnTheLetterPageWidenedByAPoint)
{
    const UdxPostScriptBox box = UdxPostScriptFillBox(WorldRect{0, 254000, 254000, 0});
    EXPECT_EQ(box.left, 305);
    EXPECT_EQ(box.bottom, 395);
    EXPECT_EQ(box.right, 379);
    EXPECT_EQ(box.top, 469);
}

// The procedure and its call between the box and its path; a line width of 2 or more is written
// 8 wider, the other parameters as they are.
TEST_F(UdxPsFillTest, TheDocumentCallsTheProcedureOverTheBox)
{
    const ATOM hatch = PSFindLibraryEntry("F/Hatch");
    ASSERT_NE(hatch, 0);
    const std::string procedure = PSLoadLibraryEntry(hatch);
    ASSERT_FALSE(procedure.empty());
    const std::string box = "%%BoundingBox: 305 395 379 469\r";
    const std::string path = "305 469 moveto\r379 469 lineto\r379 395 lineto\r305 395 lineto\r305 469 lineto\r"
                             "closepath\r";
    struct Case {
        SHORT width, spacing;
        const char* written;
    } cases[] = {{1, 5, "1 5 "}, {5, 5, "13 5 "}, {2, 2, "10 2 "}, {0, 7, "0 7 "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const FillPostScript f = fill(hatch, c.width, c.spacing);
        EXPECT_EQ(UdxPostScriptFillDocument(&f, WorldRect{0, 254000, 254000, 0}),
                  kHeadBeforeBox + box + kHeadAfterBox + "305 395 379 469 @E\r" + procedure + "\r\n" + c.written +
                      "2 /Hatch @P\r" + path + kTrailer);
    }
}

// An entry the library does not know still gives the box, its path and the trailer.
TEST_F(UdxPsFillTest, AnUnknownProcedureLeavesOnlyTheBox)
{
    const FillPostScript f = fill(0, 5, 5);
    const std::string document = UdxPostScriptFillDocument(&f, WorldRect{-254000, 0, 0, -254000});
    EXPECT_EQ(document, kHeadBeforeBox + "%%BoundingBox: 233 323 307 397\r" + kHeadAfterBox +
                            "233 323 307 397 @E\r233 397 moveto\r307 397 lineto\r307 323 lineto\r233 323 lineto\r"
                            "233 397 lineto\rclosepath\r" +
                            kTrailer);
}

} // namespace
