// Running outside checkers (Ghostscript, python3) from tests: an argument vector, never a shell.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Runs argv[0] (a full path) with the arguments and collects its standard output (and, with
// `withErrors`, its standard error too) into `output`, which is cleared first; the exit status,
// or -1 when it could not be started or did not exit normally.
int RunProgram(const std::vector<std::string>& argv, std::string* output, bool withErrors = false);

// Renders a PostScript file with Ghostscript (-dSAFER) at `dpi` into 24-bit pixels, one page
// (1-based); false when Ghostscript fails or reports anything on its output.
struct RenderedPage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // rows top-down, three bytes a pixel
    // The pixel at (x, y) as 0xRRGGBB.
    unsigned pixel(int x, int y) const
    {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return (unsigned(rgb[i]) << 16) | (unsigned(rgb[i + 1]) << 8) | rgb[i + 2];
    }
};
// `options` go to Ghostscript before the file (such as "-dUseFastColor=true", which turns CMYK
// into RGB by the plain formula instead of colour profiles).
bool RenderPostScript(const std::string& psFile, int dpi, int page, RenderedPage* out, std::string* messages,
                      const std::vector<std::string>& options = {});
// True when the shell finds the program on the path.
bool ProgramInstalled(const std::string& name);
// Reads an 8-bit PNG file as RGB; false when it cannot be read.
bool ReadPngFile(const std::string& pngFile, RenderedPage* out);
// Writes an 8-bit PNG with an alpha channel; pixels top row first as 0xAARRGGBB. False when
// the file cannot be written.
bool WriteRgbaPngFile(const std::string& pngFile, int width, int height, const std::vector<unsigned>& argb);
// Rasterises an SVG file with rsvg-convert at its own size; false when that fails.
bool RenderSvg(const std::string& svgFile, RenderedPage* out);
// Where the pixels of one colour class (see ColourClass) lie in a picture; right < 0 when none.
struct ColourBox {
    int left = 0x7FFFFFFF, top = 0x7FFFFFFF, right = -1, bottom = -1;
    double width() const { return right - left + 1; }
    double height() const { return bottom - top + 1; }
};
ColourBox FindColour(const RenderedPage& page, const std::string& colour);
// The number of pages Ghostscript counts in a PostScript file, or -1 when it fails.
int CountPostScriptPages(const std::string& psFile);
// The colour class of a 0xRRGGBB pixel: "white", "black", "red", "green", "blue", "yellow",
// "cyan", "magenta", or the pixel as six hexadecimal digits when it is none of them. The bands
// are wide: Ghostscript turns CMYK into RGB through its default profiles.
std::string ColourClass(unsigned rgb);

} // namespace testing_support
