#include "tests/psengine/pstestjob.h"

#include "fonts/fonts_internal.h"
#include "gdiutils/gdiutils.h"

#include "tests/support/program.h"
#include "tests/support/tempdir.h"

using testing_support::FreshTempDir;
using testing_support::WriteHostFile;

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

DWORD writeToText(void* data, const void* bytes, DWORD count)
{
    PSTestJob* test = static_cast<PSTestJob*>(data);
    if (test->failAfter >= 0 && static_cast<long>(test->text.size() + count) > test->failAfter)
        return 0;
    test->text.append(static_cast<const char*>(bytes), count);
    return count;
}

bool readPng(const std::string& path, PSTestPage* page)
{
    testing_support::RenderedPage rendered;
    if (!testing_support::ReadPngFile(path, &rendered))
        return false;
    page->width = rendered.width;
    page->height = rendered.height;
    page->rgb = std::move(rendered.rgb);
    return true;
}

int addArial(ScaledDC*)
{
    return FMAddListEntry("Arial", "", kFMStyleNormal, 0, 0, kFMSourceGdi, kFMValid);
}

int addNothing()
{
    return 1;
}

const FMListSources arialSources = {addArial, addNothing};

} // namespace

PSTestFontScope::PSTestFontScope(const FMListSources* sources, const char* face)
{
    FMSetListSources(sources);
    m_started = FMInitWithDC(nullptr) == 1;
    for (FontNumber f = 0; m_started && FMIsValidFontNumber(f); ++f) {
        FMFontInfo info{};
        if (FMGetFontInfo(f, &info) && std::strcmp(info.faceName, face) == 0)
            m_number = f;
    }
}

PSTestFontScope::~PSTestFontScope()
{
    if (m_started)
        FMTerm();
    FMSetListSources(nullptr);
}

PSTestArialScope::PSTestArialScope() : PSTestFontScope(&arialSources, "Arial") {}

PSTestJob::PSTestJob()
{
    // The path library, as the PostScript sink hands it to the engine.
    static const PSPathGeometry geometry = {GduReverseSubpath, GduSplitPath, GduSplitSubpaths};
    PSSetPathGeometry(&geometry);
    PSInitPlateList(&plates);
    state.PlateList = &plates;
    job.State = &state;
    job.Flags = PrnRouteFile;
    job.PageLeft = -254000;
    job.PageRight = 254000;
    job.PageTop = 254000;
    job.PageBottom = -254000;
    job.PaperWidth = 508000;
    job.PaperHeight = 508000;
    job.Output = writeToText;
    job.OutputData = this;
    std::strcpy(job.Title, "Test");
}

std::string PSTestPage::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return "outside";
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", p[0], p[1], p[2]);
    return text;
}

std::string PSTestPage::AtPoint(double x, double y) const
{
    return At(static_cast<int>(x), height - 1 - static_cast<int>(y));
}

int PSTestBlackPixels(const PSTestPage& page, int x0, int y0, int x1, int y1)
{
    int ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            ink += PSTestColourClass(page.AtPoint(x, y)) == "black";
    return ink;
}

std::string PSTestColourClass(const std::string& rrggbb)
{
    if (rrggbb.size() != 6)
        return rrggbb;
    return testing_support::ColourClass(static_cast<unsigned>(std::stoul(rrggbb, nullptr, 16)));
}

void PSTestBeginPage(PSTestJob& test)
{
    EXPECT_EQ(PSStartJob(&test.job), 1);
    ++test.job.PagesStarted;
    PSBeginPlatePage(&test.job);
}

::testing::AssertionResult PSTestEndAndRender(PSTestJob& test, PSTestPage* page)
{
    PSEndPlatePage(&test.job);
    if (PSEndJob(&test.job) != 1)
        return ::testing::AssertionFailure() << "the job ended with an error";
    std::vector<PSTestPage> pages;
    std::string messages;
    const int code = PSTestRender(test.text, &pages, &messages);
    if (code != 0 || !messages.empty())
        return ::testing::AssertionFailure() << "Ghostscript answered " << code << ": " << messages;
    if (pages.size() != 1)
        return ::testing::AssertionFailure() << pages.size() << " pages";
    *page = pages[0];
    return ::testing::AssertionSuccess();
}

bool PSTestHaveGhostscript()
{
    return access("/usr/bin/gs", X_OK) == 0;
}

int PSTestRender(const std::string& document, std::vector<PSTestPage>* pages, std::string* messages)
{
    const std::string dir = FreshTempDir("psrender");
    const std::string input = dir + "/job.ps";
    WriteHostFile(input, document);
    std::string output;
    const int code = testing_support::RunProgram(
        {"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72", "-dTextAlphaBits=1",
         "-dGraphicsAlphaBits=1", "-dDEVICEWIDTHPOINTS=144", "-dDEVICEHEIGHTPOINTS=144", "-dFIXEDMEDIA", "-o",
         dir + "/page-%d.png", input},
        &output, true);
    if (messages)
        *messages = output;
    pages->clear();
    for (int n = 1;; ++n) {
        PSTestPage page;
        if (!readPng(dir + "/page-" + std::to_string(n) + ".png", &page))
            break;
        pages->push_back(std::move(page));
    }
    return code;
}

std::vector<std::string> PSTestLines(const std::string& document)
{
    // Lines end with CR LF in what the engine writes and with LF in the copied procedure set.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < document.size()) {
        size_t end = document.find('\n', start);
        if (end == std::string::npos)
            end = document.size();
        std::string line = document.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}
