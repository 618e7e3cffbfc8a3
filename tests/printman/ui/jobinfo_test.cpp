// The job information sheet: which sections a report holds and which its file takes, the text
// file, and the dialog opened from the Prepress page.
#include "printman/ui/jobinfo.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "printman/printrun.h"
#include "printman/psoutput.h"
#include "printman/reslist.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/printoptions.h"
#include "platform/system/profile.h"
#include "platform/window/commdlg.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/printman/ui/printui_fixture.h"
#include "tests/support/program.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace printui {
namespace {

using JobInfoTest = PrintUiTest;

struct SectionCase {
    const char* name;
    bool postScript;
    bool separations;
    DWORD flags;
    bool built[JobInfoSectionCount];
    bool output[JobInfoSectionCount];
};

class JobInfoSectionTest : public PrintUiTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(JobInfoSectionTest, BuildsAndOutputsTheSectionsThatApply)
{
    const SectionCase& c = GetParam();
    PrintJobBlock* job = m_request->Job;
    PrnRequestToJob(job, m_request);
    PrnSetBits(&job->DeviceCaps, PrnCapsPostScript, c.postScript);
    PrnSetBits(&job->Flags, PrnFlagSeparations, c.separations);
    PrnJobInfoOptionsInit(job);
    ASSERT_TRUE(job->JobInfo);
    job->JobInfo->InfoFlags = c.flags;
    JobInfoReport report;
    JobInfoBuild(&report, job);
    for (int i = 0; i < JobInfoSectionCount; ++i) {
        EXPECT_EQ(report.sections[i].built, c.built[i]) << i;
        EXPECT_EQ(JobInfoSectionOutput(job, i), c.output[i]) << i;
    }
    EXPECT_EQ(report.title, std::string(ResLoadString(12561)) + ": " + m_docName);
    EXPECT_EQ(report.sections[JobInfoSectionOptions].lines.size(), 24u);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, JobInfoSectionTest,
    ::testing::Values(
        SectionCase{"OtherPrinterFontsUnderTheirBit", false, false, 0x17,
                    {1, 1, 1, 0, 0, 0, 1, 0}, {1, 1, 1, 0, 0, 0, 1, 0}},
        SectionCase{"OtherPrinterWithoutFonts", false, false, 0x07, {1, 1, 1, 0, 0, 0, 1, 0}, {1, 1, 1, 0, 0, 0, 0, 0}},
        SectionCase{"PostScriptPrinterFontsAlways", true, false, 0x23, {1, 1, 1, 0, 1, 1, 1, 1}, {1, 1, 0, 0, 0, 0, 1, 1}},
        SectionCase{"SeparationsUnderTheirBit", true, true, 0x3F, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}},
        SectionCase{"NoSeparationsNoSection", true, false, 0x3F, {1, 1, 1, 0, 1, 1, 1, 1}, {1, 1, 1, 0, 1, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

// The PostScript resources section names the files the scan found the pages' images linked to,
// each once; without any it says so in its heading.
TEST_F(JobInfoTest, TheResourcesSectionNamesTheLinkedFiles)
{
    PrintJobBlock* job = m_request->Job;
    PrnRequestToJob(job, m_request);
    PrnSetBits(&job->DeviceCaps, PrnCapsPostScript, true);
    ASSERT_EQ(PrnEngineStart(job), 1);
    PrnPsOutput* ps = PrnPsOf(job);
    ASSERT_NE(ps, nullptr);
    JobInfoReport report;
    JobInfoBuild(&report, job);
    const JobInfoReportSection& empty = report.sections[JobInfoSectionResources];
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.heading, std::string(ResLoadString(12599)) + "\t" + ResLoadString(12600));
    ASSERT_EQ(ResListAddName(&ps->FileNames, "D:\\art\\harbour.tif"), 1);
    ASSERT_EQ(ResListAddName(&ps->FileNames, "D:\\art\\logo.eps"), 1);
    JobInfoBuild(&report, job);
    const JobInfoReportSection& named = report.sections[JobInfoSectionResources];
    EXPECT_EQ(named.heading, ResLoadString(12599));
    EXPECT_EQ(named.lines, (std::vector<std::string>{"D:\\art\\harbour.tif", "D:\\art\\logo.eps"}));
    PrnEngineStop(job);
}

// The options section opens with the colour profile's two names; without a profile that can be
// read the label stands alone.
TEST_F(JobInfoTest, TheOptionsSectionNamesTheColourProfile)
{
    PrintJobBlock* job = m_request->Job;
    PrnRequestToJob(job, m_request);
    char ini[MAX_PATH] = {};
    ASSERT_GT(CfgGetAppIniPath(ini, sizeof ini), 0);
    // A profile library holding only its header: the two names at bytes 4 and 44.
    std::string header(120, '\0');
    header.replace(4, 7, "Monitor");
    header.replace(44, 5, "Proof");
    const std::string chunk = std::string("phdr") + std::string("\x78\0\0\0", 4) + header;
    const uint32_t size = static_cast<uint32_t>(4 + chunk.size());
    const char sizeBytes[4] = {char(size & 0xFF), char((size >> 8) & 0xFF), 0, 0};
    testing_support::WriteHostFile(host("lib.plb"), "RIFF" + std::string(sizeBytes, 4) + "VCPL" + chunk);
    WritePrivateProfileString("Config", "ColorDir", "D:\\", ini);
    struct Case {
        const char* name;
        const char* profile; // null: none configured
        std::string value;
    };
    const Case cases[] = {
        {"no profile", nullptr, ""},
        {"a profile that is missing", "gone.plb", ""},
        {"a profile", "lib.plb", "Monitor Proof"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritePrivateProfileString("ColorManagement", "ProfileName", c.profile, ini);
        JobInfoReport report;
        JobInfoBuild(&report, job);
        const std::vector<std::string>& lines = report.sections[JobInfoSectionOptions].lines;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], ResLoadString(12580) + c.value);
    }
    WritePrivateProfileString("ColorManagement", "ProfileName", nullptr, ini);
    WritePrivateProfileString("Config", "ColorDir", nullptr, ini);
}

TEST_F(JobInfoTest, TheRunWritesTheTextFileBesideTheOutput)
{
    PrintJobBlock* job = m_request->Job;
    PrnRequestToJob(job, m_request);
    std::strcpy(job->OutputDir, "D:\\");
    PrnJobInfoOptionsInit(job);
    job->JobInfo->InfoFlags = JobInfoGeneral | JobInfoTextFile;
    EXPECT_EQ(JobInfoOutput(job), 1);
    const std::string text = testing_support::ReadHostFile(host("deck.txt"));
    EXPECT_EQ(text.rfind(std::string(ResLoadString(12561)) + ": " + m_docName + "\n\n\n", 0), 0u) << text;
    EXPECT_NE(text.find(std::string(ResLoadString(12562)) + "\n     " + ResLoadString(12563) + m_docName), std::string::npos)
        << text;
    EXPECT_EQ(text.find(ResLoadString(12572)), std::string::npos) << "the options section is not chosen";
    // The chosen file and folder win.
    job->JobInfo->InfoFolder = "D:\\";
    job->JobInfo->InfoTextFile = "chosen.txt";
    EXPECT_EQ(JobInfoOutput(job), 1);
    EXPECT_FALSE(testing_support::ReadHostFile(host("chosen.txt")).empty());
    // No options, no sheet.
    job->JobInfo.reset();
    EXPECT_EQ(JobInfoOutput(job), 0);
}

int drawNothing(WUdxHead*, LONG, LONG, PrintRequest*)
{
    return 1;
}

TEST_F(JobInfoTest, APrintAskingForTheSheetWritesItAfterTheDocument)
{
    m_request->UseDialog = 0;
    m_request->DrawPage = drawNothing;
    std::strcpy(m_outputDir, "D:\\");
    std::strcpy(m_outputFile, "deck.ps");
    PrintJobBlock* job = m_request->Job;
    PrnJobInfoOptionsInit(job);
    job->JobInfo->InfoFlags = JobInfoGeneral | JobInfoTextFile;
    job->Flags |= PrnFlagToFile;
    job->Flags2 |= PrnFlag2JobInfo;
    EXPECT_EQ(PrnPrint(m_request), 1);
    EXPECT_FALSE(testing_support::ReadHostFile(host("deck.ps")).empty());
    const std::string sheet = testing_support::ReadHostFile(host("deck.txt"));
    EXPECT_EQ(sheet.rfind(std::string(ResLoadString(12561)) + ": " + m_docName, 0), 0u) << sheet;
}

TEST_F(JobInfoTest, ALongSheetGoesOnOnFurtherPagesEachWithTheTitle)
{
    PrintJobBlock* job = m_request->Job;
    PrnRequestToJob(job, m_request);
    PrnJobInfoOptionsInit(job);
    EXPECT_EQ(job->JobInfo->InfoFlags, 0xBFu) << "every section and the printed sheet";
    job->JobInfo->InfoFlags = JobInfoGeneral | JobInfoPrintSheet;
    job->JobInfo->InfoOutput = "D:\\sheet.ps";
    JobInfoReport report;
    JobInfoBuild(&report, job);
    EXPECT_EQ(JobInfoPrint(job, report), 1);
    EXPECT_EQ(testing_support::CountPostScriptPages(host("sheet.ps")), 1);
    // Two hundred lines of 0.13 inch do not fit on one page.
    for (int i = 0; i < 200; ++i)
        report.sections[JobInfoSectionGeneral].lines.push_back("line " + std::to_string(i));
    job->JobInfo->InfoOutput = "D:\\long.ps";
    EXPECT_EQ(JobInfoPrint(job, report), 1);
    const int pages = testing_support::CountPostScriptPages(host("long.ps"));
    EXPECT_GE(pages, 2);
    testing_support::RenderedPage page;
    std::string messages;
    EXPECT_TRUE(testing_support::RenderPostScript(host("long.ps"), 36, pages, &page, &messages)) << messages;
    // A printer that cannot be opened prints nothing.
    job->JobInfo->InfoDevice = "No such printer";
    job->JobInfo->InfoDriver = "VSTPS";
    EXPECT_EQ(JobInfoPrint(job, report), 0);
}

TEST_F(JobInfoTest, ThePrepressPageAsksForAnOutputBeforeTheSheet)
{
    platform::WinTestAnswerMessageBox(m_title, IDOK);
    std::string proposed = "-";
    Then([](HWND dialog) { PostMessage(dialog, WM_COMMAND, 5021, 0); });
    Then([&proposed](HWND options) {
        HWND prepress = PrnTabsPage(options, PrnTabPrepress);
        SelectTab(options, 2);
        PrintJobBlock* job = PrnDlgJob(options);
        PrnJobInfoOptionsInit(job);
        job->JobInfo->InfoFlags &= ~DWORD(JobInfoTextFile | JobInfoPrintSheet);
        Click(prepress, 7003);
        EXPECT_FALSE(Checked(prepress, 7003));
        PostMessage(prepress, WM_COMMAND, 7038, 0);
        ThenFirst([](HWND again) {
            // With a file chosen the sheet is on.
            EXPECT_TRUE(Checked(PrnTabsPage(again, PrnTabPrepress), 7003));
            PressOk(again);
        });
        ThenFirst([&proposed](HWND info) {
            ExpectTemplateLayout(info, JobInfoTemplate, "jobinfo");
            // Without separations their section cannot be chosen.
            EXPECT_FALSE(Enabled(info, 1011));
            EXPECT_FALSE(Checked(info, 1011));
            EXPECT_FALSE(Enabled(info, 1016));
            Click(info, 1014);
            EXPECT_TRUE(Enabled(info, 1016));
            PostMessage(info, WM_COMMAND, 1016, 0);
            ThenFirst([](HWND again) { PressOk(again); });
            ThenFirst([&proposed](HWND file) {
                char text[MAX_PATH] = {};
                GetDlgItemText(file, IDC_FILE_NAME, text, sizeof text);
                proposed = text;
                TypeFileName(file, "D:\\sheet.txt");
            });
        });
    });
    Then([](HWND dialog) { PressCancel(dialog); });
    EXPECT_EQ(ShowPrintDialog(), 0);
    EXPECT_EQ(proposed, "deck.txt");
    bool warned = false;
    for (const auto& box : platform::WinTestMessageBoxes())
        warned = warned || box.text == ResLoadString(12617);
    EXPECT_TRUE(warned);
}

// The printer of the printed sheet is chosen with button 1015, which the sheet's check box
// enables: the printer set-up dialog names it, and a printer that prints into files asks for the
// file, proposed from the document's name.
TEST_F(JobInfoTest, TheSheetsPrinterIsChosenAndAFilePrinterAsksForItsFile)
{
    platform::WinTestAnswerMessageBox(m_title, IDOK);
    std::string proposed = "-";
    JobInfoOptions chosen;
    Then([](HWND dialog) { PostMessage(dialog, WM_COMMAND, 5021, 0); });
    Then([&proposed, &chosen](HWND options) {
        HWND prepress = PrnTabsPage(options, PrnTabPrepress);
        SelectTab(options, 2);
        PostMessage(prepress, WM_COMMAND, 7038, 0);
        ThenFirst([&chosen](HWND again) {
            chosen = *PrnDlgJob(again)->JobInfo;
            PressCancel(again);
        });
        ThenFirst([&proposed](HWND info) {
            EXPECT_TRUE(Checked(info, 6025));
            EXPECT_TRUE(Enabled(info, 1015));
            Click(info, 6025);
            EXPECT_FALSE(Enabled(info, 1015));
            Click(info, 6025);
            EXPECT_TRUE(Enabled(info, 1015));
            PostMessage(info, WM_COMMAND, 1015, 0);
            ThenFirst([](HWND again) { PressOk(again); });
            ThenFirst([&proposed](HWND setup) {
                char printer[64] = {};
                GetDlgItemText(setup, IDC_PRINT_NAME, printer, sizeof printer);
                EXPECT_STREQ(printer, "PostScript File");
                PressOk(setup);
                ThenFirst([&proposed](HWND file) {
                    char text[MAX_PATH] = {};
                    GetDlgItemText(file, IDC_FILE_NAME, text, sizeof text);
                    proposed = text;
                    TypeFileName(file, "D:\\sheet.prn");
                });
            });
        });
    });
    Then([](HWND dialog) { PressCancel(dialog); });
    EXPECT_EQ(ShowPrintDialog(), 0);
    EXPECT_EQ(proposed, "deck.prn");
    EXPECT_EQ(chosen.InfoDevice, "PostScript File");
    EXPECT_EQ(chosen.InfoOutput, "D:\\sheet.prn");
    EXPECT_EQ(chosen.InfoFolder.rfind("D:", 0), 0u) << chosen.InfoFolder;
}

} // namespace
} // namespace printui
