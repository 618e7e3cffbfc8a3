// What every filter module shares: bounds on what a file may ask for, the module-owned palette
// of a request, and delivery of decoded rows through the request's row sink.
#pragma once

#include "filters/fltrequest.h"

#include <cstddef>
#include <vector>

// The largest image a module accepts: each side and the pixel count are bounded before any
// allocation, so a damaged header cannot ask for unbounded memory.
constexpr LONG FLT_MAX_SIDE = 32768;
constexpr int64_t FLT_MAX_PIXELS = int64_t(1) << 25;

// Whether an image of the size may be decoded.
bool FltModuleSizeAllowed(int64_t width, int64_t height);

// Puts a copy of count red, green, blue entries into the request's palette (owned by the
// module until FltModuleRelease). False when out of memory.
bool FltModuleSetPalette(FilterRequest* request, const BYTE* rgb, LONG count);
// Frees what FltModuleSetPalette made for the request.
void FltModuleRelease(FilterRequest* request);

// Fails the request with the code unless an earlier step left one; returns 0.
LONG FltModuleFail(FilterRequest* request, LONG code);

// A module's answer to the messages of import: open and convert by the module's procedures,
// prepare succeeds, close frees the palette; with an export procedure, export (message 2) runs
// it and the end of an export succeeds; with a page query procedure, the page query (message
// 8) runs it; any other message fails.
typedef LONG (*FltModuleStep)(FilterRequest* request);
LONG FltModuleDispatch(LONG message, FilterRequest* request, FltModuleStep open, FltModuleStep convert,
                       FltModuleStep exportPicture = nullptr, FltModuleStep queryPages = nullptr);

// ---- Sources of several pictures (a GIF's further pictures, a TIFF's pages): opening reports
// their number in pageCount and reads the picture pageNumber names (counted from 1); 0, or a
// number past the last picture, reads the first.

// The picture a request asks for, from 0, among `count`.
LONG FltModuleChosenPicture(const FilterRequest* request, LONG count);
// The page query of such a module: the pages can be browsed (not the mask page of a single
// picture). 1.
LONG FltModuleBrowsePages(FilterRequest* request);

// ---- Raster export: the manager hands the rendered picture's pixels in outputView (row 0 the
// bottom one, rows padded to 4 bytes; 1, 4 and 8 bits index the request's red, green, blue
// palette, 24 bits are blue, green, red, 32 bits cyan, magenta, yellow and black ink) at the
// request's width, height and depth, and a writer in rowProc.

// The picture as rows of red, green, blue, the top row first. False (with the request's error)
// when there are no pixels or the size or depth is not one a picture may have.
bool FltModuleExportRgb(FilterRequest* request, std::vector<BYTE>* rgb);
// A module's encoder: the file of the picture's rows (red, green, blue, top row first) at the
// request's size and resolution; false when it cannot be made.
typedef bool (*FltModuleEncoder)(const FilterRequest* request, const std::vector<BYTE>& rgb, std::vector<BYTE>* file);
// Export (message 2) by an encoder: the picture's rows encoded and written out. 1 done, else 0
// with the request's error (FLT_ERR_MEMORY when the encoder fails).
LONG FltModuleExportEncoded(FilterRequest* request, FltModuleEncoder encode);
// Writes the bytes through the request's writer, in pieces with their share done as progress.
// False when the writer refuses (it sets the code of a stop by progress; any other refusal sets
// FLT_ERR_OPEN_FILE, the target not taking what is written).
bool FltModuleWriteOut(FilterRequest* request, const std::vector<BYTE>& bytes);

// The header call of the row sink. False when there is no sink or it refuses the header.
bool FltModuleSendHeader(FilterRequest* request);
// Delivers rows [firstRow, firstRow + count) of the request's width, stride bytes apart, counted
// from the top of the picture. False when the sink stops (its error code, if any, is in the
// request).
bool FltModuleSendRows(FilterRequest* request, const BYTE* rows, LONG stride, LONG firstRow, LONG count);

// Transparency comes as a mask page: a module whose picture has some names page 2 as its mask
// when it opens the source, and in the mask pass (the manager converts that page with passKind
// 2) delivers a black-and-white picture of the same size whose set pixels are shown. A source
// of several pictures (pageCount set before) keeps its count and names the mask of the chosen
// picture instead (page 0: the manager converts the chosen page again in the mask pass).
void FltModuleNameMaskPage(FilterRequest* request);
bool FltModuleIsMaskPass(const FilterRequest* request);
// Makes the request describe the mask picture and delivers its rows, top first, (width + 7) / 8
// bytes each, most significant bit first. False when memory or the sink fails.
bool FltModuleSendMask(FilterRequest* request, const BYTE* rows);

// A read position in the request's source view, for decoder libraries that read through a
// callback.
struct FltModuleReader {
    const BYTE* data;
    size_t size;
    size_t position;
};
// A reader at the start of the request's source; false when the request has no source.
bool FltModuleStartReader(const FilterRequest* request, FltModuleReader& reader);
// Copies up to count bytes from the read position on and moves past them; returns the number
// copied, fewer at the end of the source.
size_t FltModuleRead(FltModuleReader& reader, void* out, size_t count);

// Images keep no alpha: a colour component of the given opacity (0 to 255) composed over white,
// as the picture looks on a white page.
inline BYTE FltModuleOverWhite(unsigned component, unsigned alpha)
{
    return static_cast<BYTE>((component * alpha + 255 * (255 - alpha) + 127) / 255);
}

// Where the stored pixel at column c of row r lands in the upright picture, as an index into its
// rows top first: orientation is the value TIFF and EXIF give (1 upright, 2 mirrored, 3 upside
// down, 4 flipped; 5 to 8 store the picture's columns as rows, so the upright picture is
// storedHeight wide); each names the corner and the edge that stored row 0 and column 0 lie on.
size_t FltModuleShownIndex(int orientation, size_t r, size_t c, size_t storedWidth, size_t storedHeight);
// True for the orientations that store columns as rows.
inline bool FltModuleOrientationTurns(int orientation) { return orientation >= 5 && orientation <= 8; }
