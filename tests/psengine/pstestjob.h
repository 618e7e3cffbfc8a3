// What the PostScript engine's tests share: a job on the file route that writes into a string,
// over a 2 x 2 inch page (144 x 144 points) with the four process plates, and Ghostscript to
// render what it wrote.
#pragma once

#include "psengine/psengine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A job block, its state and plate list, writing into text. Half a page is 254000 world units
// (one inch), so world 0 0 lands at 72 72 points.
struct PSTestJob {
    PSTestJob();
    PSTestJob(const PSTestJob&) = delete;
    PSTestJob& operator=(const PSTestJob&) = delete;

    PrnJob job;
    PSJobState state;
    PSPlateList plates;
    PSFontResources fonts;
    std::string text;
    // Fails every write once this many bytes are written (negative: never).
    long failAfter = -1;

    // Points of the engine's output (world units relative to the page centre) for checks.
    static double ToPoints(long world) { return (world + 254000) * 72.0 / 254000.0; }
};

struct FMListSources;

// The font manager started on the given list sources while it lives; Number() is the font of
// the named face.
class PSTestFontScope {
public:
    PSTestFontScope(const FMListSources* sources, const char* face);
    ~PSTestFontScope();
    PSTestFontScope(const PSTestFontScope&) = delete;
    PSTestFontScope& operator=(const PSTestFontScope&) = delete;
    bool Started() const { return m_started; }
    int32_t Number() const { return m_number; }

private:
    bool m_started = false;
    int32_t m_number = -1;
};

// The font manager started with one face, "Arial" (its number in Number()), while it lives.
class PSTestArialScope : public PSTestFontScope {
public:
    PSTestArialScope();
};

// Pixels of a rendered page, top row first, 3 bytes a pixel.
struct PSTestPage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    // "rrggbb" of the pixel at x, y counted from the top left.
    std::string At(int x, int y) const;
    // The pixel at a point of the page (y up from the bottom, as PostScript counts).
    std::string AtPoint(double x, double y) const;
};

// The black pixels of the points x0 <= x < x1, y0 <= y < y1 (whole points, y up).
int PSTestBlackPixels(const PSTestPage& page, int x0, int y0, int x1, int y1);
// The colour class of a "rrggbb" pixel: white, black, red, green, blue, yellow, cyan, magenta, or
// the pixel itself when it is none of them.
std::string PSTestColourClass(const std::string& rrggbb);
// Node-type bytes of path data.
constexpr BYTE PSTestMove = 0x00;
constexpr BYTE PSTestLine = 0x40;
constexpr BYTE PSTestCurve = 0x80;
constexpr BYTE PSTestControl = 0xC0;
constexpr BYTE PSTestClose = 0x08;

// Starts the job's document and its first page.
void PSTestBeginPage(PSTestJob& test);
// Ends the page and the document and renders it: success when Ghostscript ran without a message
// and gave one page (in *page).
::testing::AssertionResult PSTestEndAndRender(PSTestJob& test, PSTestPage* page);
// True when Ghostscript is installed.
bool PSTestHaveGhostscript();
// Renders the document with Ghostscript (png16m, 72 dpi, no anti-aliasing, -dSAFER) onto
// 144 x 144 point pages. Fills pages; messages gets what Ghostscript printed. Returns its exit code.
int PSTestRender(const std::string& document, std::vector<PSTestPage>* pages, std::string* messages);
// The lines of a document (split at LF, a CR before it dropped).
std::vector<std::string> PSTestLines(const std::string& document);
