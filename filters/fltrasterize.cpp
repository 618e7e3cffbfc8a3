#include "filters/fltrasterize.h"

#include "filters/ui/fltdlgids.h"
#include "foundation/res.h"
#include "platform/system/profile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The ranges of the dialog's boxes; values from a profile file are held to them as well, so a
// hand-edited file cannot ask for a picture of any size.
constexpr double kLeastSize = 32, kMostSize = 4800;
constexpr double kLeastResolution = 60, kMostResolution = 600;
constexpr double kDefaultSize = 4800, kDefaultResolution = 300;
constexpr double kWorldPerInch = 254000.0;
constexpr double kInchesPerMicrometre = 0.03937007874015748;

constexpr LONG kScreenSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}};
constexpr LONG kResolutionPresets[][2] = {{300, 300}, {200, 200}, {150, 150}, {75, 75}, {200, 100}, {100, 100}};
constexpr LONG kDepthBits[FLT_DEPTH_COUNT] = {1, 4, 8, 8, 24, 32};

std::string text(UINT id)
{
    const char* loaded = ResLoadString(id);
    return loaded ? loaded : "";
}

LONG readInt(const char* file, const std::string& section, UINT key, LONG current)
{
    return static_cast<LONG>(static_cast<INT>(
        GetPrivateProfileInt(section.c_str(), text(key).c_str(), static_cast<INT>(current), file)));
}

void writeInt(const char* file, const std::string& section, UINT key, LONG value)
{
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(value));
    WritePrivateProfileString(section.c_str(), text(key).c_str(), number, file);
}

double within(double value, double least, double most)
{
    return std::isnan(value) ? least : std::min(most, std::max(least, value));
}

LONG presetWithin(LONG value, LONG count)
{
    return value >= 0 && value < count ? value : 0;
}

} // namespace

void FilterRasterLoad(FilterRasterSettings* settings, const FilterRequest& request)
{
    FilterRasterSettings& s = *settings;
    s = FilterRasterSettings{};
    if (const char* file = request.iniFileName) {
        const std::string section = text(IDS_RASTER_SECTION);
        s.optionA = readInt(file, section, IDS_RASTER_KEY_OPTION_A, s.optionA) != 0;
        s.sizePreset = presetWithin(readInt(file, section, IDS_RASTER_KEY_SIZE_PRESET, s.sizePreset), FLT_SIZE_PRESETS);
        s.sameResolution = readInt(file, section, IDS_RASTER_KEY_SAME_RESOLUTION, s.sameResolution) != 0;
        s.xResolution = readInt(file, section, IDS_RASTER_KEY_XRES, static_cast<LONG>(s.xResolution));
        s.yResolution = readInt(file, section, IDS_RASTER_KEY_YRES, static_cast<LONG>(s.yResolution));
        s.width = readInt(file, section, IDS_RASTER_KEY_WIDTH, static_cast<LONG>(s.width));
        s.height = readInt(file, section, IDS_RASTER_KEY_HEIGHT, static_cast<LONG>(s.height));
        s.optionB = readInt(file, section, IDS_RASTER_KEY_OPTION_B, s.optionB) != 0;
        s.resolutionPreset =
            presetWithin(readInt(file, section, IDS_RASTER_KEY_RESOLUTION_PRESET, s.resolutionPreset),
                         FLT_RESOLUTION_PRESETS);
        s.depthCode = presetWithin(readInt(file, section, IDS_RASTER_KEY_DEPTH, s.depthCode), FLT_DEPTH_COUNT);
        s.xResolution = within(s.xResolution, kLeastResolution, kMostResolution);
        s.yResolution = within(s.yResolution, kLeastResolution, kMostResolution);
        s.width = within(s.width, kLeastSize, kMostSize);
        s.height = within(s.height, kLeastSize, kMostSize);
    }
    const LONG* b = request.bounds;
    s.pictureWidth = static_cast<float>(std::fabs(static_cast<double>(b[2]) - b[0]) / kWorldPerInch);
    s.pictureHeight = static_cast<float>(std::fabs(static_cast<double>(b[1]) - b[3]) / kWorldPerInch);
    if (s.sizePreset == FLT_SIZE_ACTUAL) FilterRasterFitToPicture(&s);
}

void FilterRasterSave(const FilterRasterSettings& s, const char* iniFileName)
{
    if (!iniFileName) return;
    const std::string section = text(IDS_RASTER_SECTION);
    writeInt(iniFileName, section, IDS_RASTER_KEY_OPTION_A, s.optionA);
    writeInt(iniFileName, section, IDS_RASTER_KEY_SIZE_PRESET, s.sizePreset);
    writeInt(iniFileName, section, IDS_RASTER_KEY_SAME_RESOLUTION, s.sameResolution);
    writeInt(iniFileName, section, IDS_RASTER_KEY_XRES, static_cast<LONG>(s.xResolution));
    writeInt(iniFileName, section, IDS_RASTER_KEY_YRES, static_cast<LONG>(s.yResolution));
    writeInt(iniFileName, section, IDS_RASTER_KEY_WIDTH, static_cast<LONG>(s.width));
    writeInt(iniFileName, section, IDS_RASTER_KEY_HEIGHT, static_cast<LONG>(s.height));
    writeInt(iniFileName, section, IDS_RASTER_KEY_OPTION_B, s.optionB);
    writeInt(iniFileName, section, IDS_RASTER_KEY_RESOLUTION_PRESET, s.resolutionPreset);
    writeInt(iniFileName, section, IDS_RASTER_KEY_DEPTH, s.depthCode);
}

void FilterRasterFitToPicture(FilterRasterSettings* s)
{
    s->width = s->xResolution * s->pictureWidth;
    s->height = s->yResolution * s->pictureHeight;
}

void FilterRasterApplySizePreset(FilterRasterSettings* s, LONG preset)
{
    s->sizePreset = preset;
    if (preset == FLT_SIZE_ACTUAL) {
        FilterRasterFitToPicture(s);
    } else if (preset > FLT_SIZE_ACTUAL && preset < FLT_SIZE_CUSTOM) {
        s->width = kScreenSizes[preset - 1][0];
        s->height = kScreenSizes[preset - 1][1];
    }
}

void FilterRasterApplyResolutionPreset(FilterRasterSettings* s, LONG preset)
{
    s->resolutionPreset = preset;
    if (preset < 0 || preset >= FLT_RESOLUTION_CUSTOM) return;
    s->xResolution = kResolutionPresets[preset][0];
    s->yResolution = kResolutionPresets[preset][1];
    s->sameResolution = preset != FLT_RESOLUTION_UNEVEN;
    if (s->sizePreset == FLT_SIZE_ACTUAL) FilterRasterFitToPicture(s);
}

void FilterRasterRestoreDefaults(FilterRasterSettings* s)
{
    const float pictureWidth = s->pictureWidth, pictureHeight = s->pictureHeight;
    *s = FilterRasterSettings{};
    s->pictureWidth = pictureWidth;
    s->pictureHeight = pictureHeight;
    s->width = s->height = kDefaultSize;
    s->xResolution = s->yResolution = kDefaultResolution;
    FilterRasterFitToPicture(s);
}

LONG FilterRasterDepthBits(LONG depthCode)
{
    return depthCode >= 0 && depthCode < FLT_DEPTH_COUNT ? kDepthBits[depthCode] : 1;
}

bool FilterRasterDepthDithers(LONG depthCode)
{
    return depthCode != FLT_DEPTH_GREY && depthCode != FLT_DEPTH_24 && depthCode != FLT_DEPTH_32;
}

DWORD FilterRasterByteCount(LONG depthCode, LONG width, LONG height)
{
    const DWORD bits = static_cast<DWORD>(FilterRasterDepthBits(depthCode));
    const DWORD row = (bits * static_cast<DWORD>(width) + 3) & ~3u;
    return row * static_cast<DWORD>(height) / 8;
}

void FilterRasterCrop(FilterRequest* request, const LONG crop[4])
{
    const LONG width = request->width, height = request->height;
    LONG* b = request->bounds;
    if (width <= 0 || height <= 0 || b[1] == b[3]) return;
    const LONG left = std::clamp(std::min(crop[0], crop[2]), LONG{0}, width - 1);
    const LONG right = std::clamp(std::max(crop[0], crop[2]), LONG{0}, width - 1);
    const LONG top = std::clamp(std::min(crop[1], crop[3]), LONG{0}, height - 1);
    const LONG bottom = std::clamp(std::max(crop[1], crop[3]), LONG{0}, height - 1);
    // Pixel edges to world units along each side of the bounds (y runs the other way).
    const double spanX = static_cast<double>(b[2]) - b[0], spanY = static_cast<double>(b[3]) - b[1];
    const LONG x0 = b[0], y0 = b[1];
    b[0] = x0 + static_cast<LONG>(std::lround(spanX * left / width));
    b[2] = x0 + static_cast<LONG>(std::lround(spanX * (right + 1) / width));
    b[1] = y0 + static_cast<LONG>(std::lround(spanY * top / height));
    b[3] = y0 + static_cast<LONG>(std::lround(spanY * (bottom + 1) / height));
    request->width = right - left + 1;
    request->height = bottom - top + 1;
}

void FilterRasterApplyToRequest(const FilterRasterSettings& s, FilterRequest* request)
{
    request->width = static_cast<LONG>(within(s.width, kLeastSize, kMostSize));
    request->height = static_cast<LONG>(within(s.height, kLeastSize, kMostSize));
    const double x = within(s.xResolution, kLeastResolution, kMostResolution);
    const double y = within(s.yResolution, kLeastResolution, kMostResolution);
    request->xResolution = static_cast<LONG>(x * 1000000.0 * kInchesPerMicrometre);
    request->yResolution = static_cast<LONG>(y * 1000000.0 * kInchesPerMicrometre);
    request->bitsPerPixel = FilterRasterDepthBits(s.depthCode);
    request->sourceBitsPerPixel = request->bitsPerPixel;
    if (FilterState* state = request->filterState) {
        state->greyChoice = s.depthCode == FLT_DEPTH_GREY;
        state->ditherChoice = s.optionA;
        state->rasterOption = s.optionB;
    }
    request->pageCount = 1;
    request->pageNumber = 1;
    request->passData = 0;
    request->maskPage = nullptr;
    request->passKind = 1;
}
