// Two-sided printing by hand: the printer's setup text, the order of the sheets of each side
// with and without copies, the guide's arrow, and the run between the sides (its questions,
// what a Cancel leaves out, the plain order without a setup) into a client's open file.
#include "printman/duplex.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/gdi/gdi.h"
#include "platform/system/mmio.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/window/testhooks.h"
#include "printman/printrun.h"
#include "printman/psoutput.h"
#include "printman/router.h"
#include "tests/printman/printtest.h"
#include "tests/support/canvas.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kSetupSection = 12933;
constexpr UINT kStartQuestion = 13017;
constexpr UINT kTurnQuestion = 12944;
constexpr UINT kCaption = 13016;

DuplexSetup setupOf(const char* digits)
{
    DuplexSetup setup;
    EXPECT_EQ(PrnParseDuplexSetup(digits, &setup), 1) << digits;
    return setup;
}

TEST(DuplexSetupTest, SevenDigitsInTheirOrderAndNothingElse)
{
    DuplexSetup setup;
    ASSERT_EQ(PrnParseDuplexSetup("1011001", &setup), 1);
    EXPECT_EQ(setup.FrontReverse, 1);
    EXPECT_EQ(setup.BackReverse, 0);
    EXPECT_EQ(setup.BackFirst, 1);
    EXPECT_EQ(setup.GuideFirst, 1);
    EXPECT_EQ(setup.GuideArrowFlip, 0);
    EXPECT_EQ(setup.GuideText, 0);
    EXPECT_EQ(setup.BlankAfter, 1);
    for (const char* bad : {"", "100000", "10a0000", "-100000", " 1000000"}) {
        SCOPED_TRACE(bad);
        DuplexSetup untouched;
        untouched.BackFirst = 7;
        EXPECT_EQ(PrnParseDuplexSetup(bad, &untouched), 0);
        EXPECT_EQ(untouched.BackFirst, 7);
    }
    EXPECT_EQ(PrnParseDuplexSetup(nullptr, &setup), 0);
}

// The sides and sheets a two-sided layout of three sheets prints, "F0" the front of the first.
struct SheetOrder {
    const char* name;
    const char* setup;
    LONG copies;
    bool collate;
    std::vector<std::string> sheets;
    std::vector<std::string> lastSheets; // the sheets the cursor marks as last
};

class SheetOrderTest : public ::testing::TestWithParam<SheetOrder> {};

TEST_P(SheetOrderTest, FollowsTheSetup)
{
    const SheetOrder& c = GetParam();
    SheetLayout layout;
    layout.TwoSided = 1;
    layout.SheetCount = 3;
    layout.Copies = c.copies;
    layout.LayoutFlags = c.collate ? PrnLayoutCollate : 0;
    const DuplexSetup setup = setupOf(c.setup);
    PrnLayoutStartDuplex(&layout, setup);
    SheetCursor cursor;
    std::vector<std::string> sheets, last;
    for (int guard = 0; guard < 40 && PrnLayoutNextSheetDuplex(&layout, &cursor, setup); ++guard) {
        const std::string name = (layout.Side ? "B" : "F") + std::to_string(cursor.Index);
        sheets.push_back(name);
        if (cursor.Last)
            last.push_back(name);
    }
    EXPECT_EQ(sheets, c.sheets);
    EXPECT_EQ(last, c.lastSheets);
}

INSTANTIATE_TEST_SUITE_P(
    Setups, SheetOrderTest,
    ::testing::Values(
        SheetOrder{"Plain", "0000000", 1, false, {"F0", "F1", "F2", "B0", "B1", "B2"}, {"F2", "B2"}},
        SheetOrder{"FrontsReversed", "1000000", 1, false, {"F2", "F1", "F0", "B0", "B1", "B2"}, {"F0", "B2"}},
        SheetOrder{"BacksFirst", "0010000", 1, false, {"B0", "B1", "B2", "F0", "F1", "F2"}, {"B2", "F2"}},
        SheetOrder{"BacksFirstReversed", "0110000", 1, false, {"B2", "B1", "B0", "F0", "F1", "F2"}, {"B0", "F2"}},
        SheetOrder{"CollatedCopies",
                   "0000000",
                   2,
                   true,
                   {"F0", "F1", "F2", "F0", "F1", "F2", "B0", "B1", "B2", "B0", "B1", "B2"},
                   {"F2", "B2"}},
        SheetOrder{"UncollatedCopies",
                   "1000000",
                   2,
                   false,
                   {"F2", "F2", "F1", "F1", "F0", "F0", "B0", "B0", "B1", "B1", "B2", "B2"},
                   {"F0", "F0", "B2", "B2"}}),
    [](const ::testing::TestParamInfo<SheetOrder>& info) { return std::string(info.param.name); });

TEST(DuplexGuideTest, TheArrowPointsUpOrDown)
{
    for (int down : {0, 1}) {
        SCOPED_TRACE(down);
        Canvas canvas(100, 100);
        const RECT all{0, 0, 100, 100};
        FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ASSERT_TRUE(PrnDrawGuideArrow(canvas.dc(), 20, 20, 80, 80, down));
        const COLORREF black = RGB(0, 0, 0);
        // The head's sides meet at the tip; the shaft runs from the other edge.
        const int tip = down ? 80 : 20, tail = down ? 21 : 79;
        EXPECT_EQ(canvas.pixel(50, tip), black);
        EXPECT_EQ(canvas.pixel(50, tail), black);
        EXPECT_EQ(canvas.pixel(55, tail), black) << "the shaft's second side";
        EXPECT_EQ(canvas.pixel(20, 50), black);
        EXPECT_EQ(canvas.pixel(80, 50), black);
        EXPECT_NE(canvas.pixel(35, down ? 30 : 70), black) << "beside the shaft";
    }
}

// The run of a two-page, two-sided layout into a client's open file.
struct DuplexRun {
    const char* name;
    const char* setup; // null: the printer has none
    bool toFile;
    bool printerDuplex;
    std::vector<int> answers; // for the questions, in order
    std::vector<UINT> questions;
    std::vector<LONG> fronts; // the sheets whose fronts drew, in order
    int pages;
};

struct DrawLog {
    std::vector<LONG> fronts;
};

int logFront(WUdxHead* pipeline, LONG, LONG, PrintRequest* request)
{
    PrintJobBlock* job = request->Job;
    if (!job->Layout->Side)
        static_cast<DrawLog*>(request->AppData)->fronts.push_back(job->Sheet->Index);
    const LONG half = kPrintTestInch / 2;
    return PrintTestRect(pipeline, PrintTestRgb(0, 0, 255), WorldRect{-half, half, half, -half});
}

// Requests that print into a client's open file of the test's folder, with the print profile
// of the test's configuration.
class ClientFileTest : public PrintFileTest {
protected:
    void SetUp() override
    {
        PrintFileTest::SetUp();
        m_configuration = std::make_unique<UdxTestConfiguration>();
        ASSERT_TRUE(m_configuration->IsReady());
    }
    void TearDown() override
    {
        closeOutput();
        m_configuration.reset();
        PrintFileTest::TearDown();
    }
    PrintRequest* clientRequest(int pages, const char* fileName, DrawLog* log)
    {
        const std::string path = platform::PathFromHost(host(fileName));
        std::vector<char> name(path.begin(), path.end());
        name.push_back('\0');
        m_output = mmioOpen(name.data(), nullptr, MMIO_CREATE | MMIO_WRITE);
        EXPECT_NE(m_output, nullptr);
        PrintRequest* r = request(pages, "D:\\", "unused.ps", logFront, log);
        r->ExtValid = 1;
        r->ExtOutput = static_cast<LONG>(reinterpret_cast<uintptr_t>(m_output));
        r->ExtValue = 64;
        return r;
    }
    void closeOutput()
    {
        if (m_output)
            mmioClose(m_output, 0);
        m_output = nullptr;
    }

    std::unique_ptr<UdxTestConfiguration> m_configuration;
    HMMIO m_output = nullptr;
};

class DuplexRunTest : public ClientFileTest, public ::testing::WithParamInterface<DuplexRun> {};

TEST_P(DuplexRunTest, PrintsTheSidesInTheSetupsOrder)
{
    const DuplexRun& c = GetParam();
    DrawLog log;
    PrintRequest* r = clientRequest(2, "two.ps", &log);
    ASSERT_NE(m_output, nullptr);
    PrintJobBlock* job = r->Job;
    job->Request = r;
    PrnRequestToJob(job, r);
    ASSERT_EQ(PrnJobOutputKind(job), PrnOutputPsFile);
    ASSERT_EQ(PrnEngineStart(job), 1);
    PrnPreparePageList(job);
    ASSERT_EQ(PrnScanResources(job, 1, nullptr, 1), 1);
    log.fronts.clear(); // the scan drew every page once
    char ini[260];
    ASSERT_GT(CfgGetPrnIniPath(ini, sizeof ini), 0);
    if (c.setup) {
        ASSERT_TRUE(WritePrivateProfileString(ResLoadString(kSetupSection), job->DeviceName, c.setup, ini));
    }
    // The built-in printer's jobs go to files; the client's open file needs no print to file.
    job->Flags = c.toFile ? (job->Flags | PrnFlagToFile) : (job->Flags & ~DWORD(PrnFlagToFile));
    std::string caption = ResLoadString(kCaption);
    for (int answer : c.answers)
        platform::WinTestAnswerMessageBoxOnce(caption.c_str(), answer);

    // The run's own steps around the sheets: the document, the output pipeline, the layout.
    ASSERT_EQ(PrnRouterStartDoc(nullptr, job), 1);
    job->Pipeline = UdxOpen(UdxDevicePostScript, &PrnPsOf(job)->Job);
    ASSERT_NE(job->Pipeline, nullptr);
    SheetLayoutSpec spec;
    PrnLayoutDescribe(&spec, job);
    ASSERT_TRUE(PrnLayoutSetType(&spec, 1, 1, 1) && PrnLayoutBuild(job->Layout.get(), &spec));
    job->Layout->TwoSided = 1;
    ASSERT_EQ(job->Layout->SheetCount, 2);
    // A printer found to turn the paper itself after the sheets were planned side by side.
    if (c.printerDuplex)
        job->DeviceCaps |= PrnCapsDuplex;
    EXPECT_EQ(PrnPrintSheetsTwoSided(job), 1);
    UdxClose(job->Pipeline);
    job->Pipeline = nullptr;
    PrnRouterEndDoc(job);
    PrnFreeScanResults(job);
    PrnEngineStop(job);
    PrnRequestFree(r);
    closeOutput();

    std::vector<UINT> asked;
    for (const auto& box : platform::WinTestMessageBoxes()) {
        EXPECT_EQ(box.caption, caption);
        asked.push_back(box.text == ResLoadString(kStartQuestion) ? kStartQuestion
                        : box.text == ResLoadString(kTurnQuestion) ? kTurnQuestion
                                                                  : 0);
    }
    EXPECT_EQ(asked, c.questions);
    EXPECT_EQ(log.fronts, c.fronts);
    EXPECT_EQ(testing_support::CountPostScriptPages(host("two.ps")), c.pages);
    if (c.pages > 0) {
        testing_support::RenderedPage page;
        std::string messages;
        EXPECT_TRUE(testing_support::RenderPostScript(host("two.ps"), 36, c.pages, &page, &messages)) << messages;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DuplexRunTest,
    ::testing::Values(
        DuplexRun{"FrontsThenBacks", "0001001", false, false, {IDOK, IDOK}, {kStartQuestion, kTurnQuestion}, {0, 1}, 4},
        DuplexRun{"FrontsReversed", "1000000", false, false, {IDOK, IDOK}, {kStartQuestion, kTurnQuestion}, {1, 0}, 4},
        DuplexRun{"CancelBeforeTheJob", "0000000", false, false, {IDCANCEL}, {kStartQuestion}, {}, 0},
        DuplexRun{"CancelAtTheTurn", "0000000", false, false, {IDOK, IDCANCEL}, {kStartQuestion, kTurnQuestion}, {0, 1}, 2},
        DuplexRun{"NoSetupPrintsThePlainOrder", nullptr, false, false, {}, {}, {0, 1}, 4},
        DuplexRun{"PrintToFileNeverAsks", "0000000", true, false, {}, {}, {0, 1}, 4},
        DuplexRun{"APrinterThatTurnsThePaperNeverAsks", "0000000", false, true, {}, {}, {0, 1}, 4}),
    [](const ::testing::TestParamInfo<DuplexRun>& info) { return std::string(info.param.name); });

TEST_F(ClientFileTest, ABookletOnAPrinterThatCannotTurnThePaperPrintsItsSidesByHand)
{
    DrawLog log;
    PrintRequest* r = clientRequest(8, "booklet.ps", &log);
    ASSERT_NE(m_output, nullptr);
    r->LayoutType = 3; // a booklet: two sheets, each printed on both sides
    PrintJobBlock* job = r->Job;
    job->Flags &= ~DWORD(PrnFlagToFile);
    ASSERT_FALSE(job->DeviceCaps & PrnCapsDuplex);
    char ini[260];
    ASSERT_GT(CfgGetPrnIniPath(ini, sizeof ini), 0);
    ASSERT_TRUE(WritePrivateProfileString(ResLoadString(kSetupSection), job->DeviceName, "1000000", ini));
    const std::string caption = ResLoadString(kCaption);
    platform::WinTestAnswerMessageBoxOnce(caption.c_str(), IDOK);
    platform::WinTestAnswerMessageBoxOnce(caption.c_str(), IDOK);
    EXPECT_EQ(PrnPrint(r), 1);
    PrnRequestFree(r);
    closeOutput();
    std::vector<std::string> asked;
    for (const auto& box : platform::WinTestMessageBoxes())
        asked.push_back(box.text);
    EXPECT_EQ(asked, (std::vector<std::string>{ResLoadString(kStartQuestion), ResLoadString(kTurnQuestion)}));
    // The scan drew every page once; then each front of the two sheets, the last sheet first.
    ASSERT_GE(log.fronts.size(), 8u);
    const std::vector<LONG> fronts(log.fronts.begin() + 8, log.fronts.end());
    ASSERT_FALSE(fronts.empty());
    EXPECT_EQ(fronts.front(), 1);
    EXPECT_EQ(fronts.back(), 0);
    EXPECT_EQ(testing_support::CountPostScriptPages(host("booklet.ps")), 4);
}

} // namespace
