// A filter manager started on a configuration file written by the test, with the program's
// filter modules and the test modules in reach.
#pragma once

#include "filters/fltmanager.h"
#include "foundation/worldrect.h"
#include "imaging/imgtypes.h"

struct FilterDrawingTable;
struct UdxImage;
#include "tests/support/tempdir.h"

#include <string>
#include <vector>

struct FilterSection {
    std::string name;
    std::string library; // the main-section value after the comma
    std::string marker = "ORVEXFILTER - A";
    std::string number = "0";
    std::string typeId;
    std::string extensions;
    std::string categories = "20480";
    std::string extraItems; // further lines of the section
};

// A damaged file and the error code its import ends with.
struct DamagedFile {
    const char* name;
    std::vector<unsigned char> file;
    LONG errorCode;
};

std::string DamagedFileName(const ::testing::TestParamInfo<DamagedFile>& info);

class FilterTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Writes the configuration (entries Filter1... in order), points the manager at it and
    // starts it with the program's flags.
    void startWith(const std::vector<FilterSection>& sections, const std::string& productName = FLT_PROGRAM_PRODUCT_NAME);
    // Starts with the PNG module as the data folder's configuration lists it.
    void startProgramFilters();

    // Writes a file into the test folder; returns its Windows-style path.
    std::string writeFile(const std::string& name, const std::vector<unsigned char>& bytes);

    // A zeroed request for the file with the flags.
    static FilterRequest requestFor(const std::string& path, DWORD flags);

public:
    // A bitmap drawn into the test's drawing table; the fixture holds a use of the image.
    struct DrawnBitmap {
        UdxImage* image = nullptr;
        int kind = 0;
        WorldRect rect{};
        bool identity = false;
    };

protected:
    // Opens, prepares, converts and closes the file as the import command does, with a drawing
    // table of the test. The drawn bitmap and its master's pixels (or null), and the request's
    // final error code come back; the images live until the test ends.
    struct ImportResult {
        LONG result = 0;
        LONG errorCode = 0;
        LONG typeId = 0;
        DrawnBitmap drawn;
        ImgImage* image = nullptr;
        LONG pageCount = 0;     // as opening the source reported it
        DWORD reportFlags = 0;  // after the page query (message 8), when it was asked
    };
    // bounds (left, top, right, bottom), when given, extraFlags and pageNumber go into the
    // request; with queryPages the page query is asked after opening.
    ImportResult import(const std::string& path, const LONG* bounds = nullptr, DWORD extraFlags = 0,
                        LONG pageNumber = 0, bool queryPages = false);
    // Imports the damaged file under the name and expects failure with its code and no image.
    void expectRefused(const std::string& fileName, const DamagedFile& damaged);

    std::string m_folder; // host path
    std::vector<DrawnBitmap> m_drawn;
};

// Draws through an export's drawing table a red rectangle over the left half of a picture of
// the size centred on the origin and a blue one, its corners rounded by `radius`, over the
// right half.
void DrawRedBlue(FilterDrawingTable* table, LONG width, LONG height, LONG radius);
// The request's bounds: a rectangle of the size centred on the origin.
void SetCentredBounds(FilterRequest& request, LONG width, LONG height);

// A first-list raster section of the filter number 0 in the module.
FilterSection ModuleSection(const char* name, const char* library, const char* typeId, const char* extensions);
// The sections of the program's configuration, pointing at the built modules.
FilterSection PngSection();
FilterSection JpegSection();
FilterSection BmpSection();

// Rows of an imported image as bytes, each cut to the pixels' width, the top row (the image's
// last) first.
std::vector<std::vector<unsigned char>> RowsOf(const ImgImage* image);
// The rows of a shared image's mask (set = shown) as RowsOf gives them; none without a mask.
std::vector<std::vector<unsigned char>> MaskRowsOf(UdxImage* image);

// A copy of the bytes with a little-endian value written at the offset, and a copy cut to its
// first bytes: the damaged files of the tables.
std::vector<unsigned char> Patched16(std::vector<unsigned char> bytes, size_t at, unsigned value);
std::vector<unsigned char> Patched32(std::vector<unsigned char> bytes, size_t at, uint32_t value);
std::vector<unsigned char> CutBytes(std::vector<unsigned char> bytes, size_t keep);

// A bitmap file with a 40-byte header; rows are given top row first, padded by the builder,
// and stored bottom-up unless topDown. palette holds blue, green, red, 0 entries.
std::vector<unsigned char> WriteBmp(int width, int height, int depth, const std::vector<std::vector<unsigned char>>& rows,
                                    const std::vector<unsigned char>& palette = {}, bool topDown = false);
