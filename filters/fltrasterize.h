// The settings of a vector picture turned into a bitmap: its size in pixels, its resolutions in
// dots per inch, its colour depth and two options handed to the memory image, with presets for
// size and resolution. They are remembered in the caller's profile file; the rasterise dialog
// edits them and the filter manager's opening applies them to the request.
#pragma once

#include "filters/fltrequest.h"

// Depth codes of the depth list: bits per pixel 1, 4, 8 grey, 8, 24, 32.
enum : LONG {
    FLT_DEPTH_1 = 0,
    FLT_DEPTH_4 = 1,
    FLT_DEPTH_GREY = 2,
    FLT_DEPTH_8 = 3,
    FLT_DEPTH_24 = 4,
    FLT_DEPTH_32 = 5,
    FLT_DEPTH_COUNT = 6,
};

// Size presets: the picture's own size at the resolutions, three screen sizes, custom.
enum : LONG {
    FLT_SIZE_ACTUAL = 0,
    FLT_SIZE_CUSTOM = 4,
    FLT_SIZE_PRESETS = 5,
};

// Resolution presets: six pairs, then custom (no change).
enum : LONG {
    FLT_RESOLUTION_UNEVEN = 4, // the one preset with different resolutions across and down
    FLT_RESOLUTION_CUSTOM = 6,
    FLT_RESOLUTION_PRESETS = 7,
};

struct FilterRasterSettings {
    LONG optionA = 1; // the dither choice; off for the depths that need no reduction
    LONG sizePreset = FLT_SIZE_ACTUAL;
    LONG sameResolution = 0;
    LONG resolutionPreset = 0;
    LONG optionB = 1;
    LONG depthCode = FLT_DEPTH_1;
    double width = 4800; // pixels
    double height = 4800;
    double xResolution = 300; // dots per inch
    double yResolution = 300;
    float pictureWidth = 0; // inches, from the request's bounds
    float pictureHeight = 0;
};

// The defaults, then each value read from the request's profile file (none without one), then
// the picture's size from its bounds; with the actual-size preset the pixel size follows it.
void FilterRasterLoad(FilterRasterSettings* settings, const FilterRequest& request);
// Writes every value as decimal text (sizes and resolutions truncated) to the profile file;
// nothing without one.
void FilterRasterSave(const FilterRasterSettings& settings, const char* iniFileName);

// The pixel size of the picture at the resolutions.
void FilterRasterFitToPicture(FilterRasterSettings* settings);
// Size preset 0 fits the picture, 1 to 3 set 640 x 480, 800 x 600 or 1024 x 768, custom
// changes nothing.
void FilterRasterApplySizePreset(FilterRasterSettings* settings, LONG preset);
// A resolution preset sets both resolutions and whether they are the same (custom changes
// nothing); with the actual-size preset the pixel size follows.
void FilterRasterApplyResolutionPreset(FilterRasterSettings* settings, LONG preset);
// The default values with the picture's own size at 300 dots an inch.
void FilterRasterRestoreDefaults(FilterRasterSettings* settings);

// Bits per pixel of a depth code (1 for an unknown code).
LONG FilterRasterDepthBits(LONG depthCode);
// Whether the option A (dither choice) applies to the depth: not for 8-bit grey, 24 and 32 bits.
bool FilterRasterDepthDithers(LONG depthCode);
// Bytes of the uncompressed result as the size line counts them: bits x width rounded up to a
// multiple of four, times height, in bytes; unsigned 32-bit arithmetic.
DWORD FilterRasterByteCount(LONG depthCode, LONG width, LONG height);

// Narrows an opened request whose vector source is rasterised at width by height pixels over its
// bounds to the part that crop marks (left, top, right, bottom in pixels of that bitmap, rows
// from the top, corners included; clamped to it): bounds become that part's world rectangle and
// width and height its size, so that the part is rasterised at the same scale. Nothing changes
// without a size or with empty bounds.
void FilterRasterCrop(FilterRequest* request, const LONG crop[4]);

// The values given to an opened request: its pixel size, resolutions in dots per kilometre,
// depth and a single page; the state block keeps the grey choice, the dither choice and the
// further option.
void FilterRasterApplyToRequest(const FilterRasterSettings& settings, FilterRequest* request);
