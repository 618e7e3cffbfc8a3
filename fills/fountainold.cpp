#include "fills/fountainold.h"

#include "platform/system/littleendian.h"

#include <algorithm>
#include <cstring>

using platform::LeGet16;

namespace {

SHORT oldShort(const BYTE* p)
{
    return static_cast<SHORT>(LeGet16(p));
}

// Angles of the older record are in tenths of a degree; the body keeps millionths.
constexpr LONG kTenthsToMillionths = 100000;

// Checks the older record's size against its stop count, clears the body and converts the
// head. Returns the stop count, or -1 when the record cannot be converted.
int convertOldHead(const BYTE* old, size_t size, FillFountain* fountain)
{
    std::memset(FountainBody(fountain), 0, FountainBodyMaxSize);
    if (!old || size < FountainOldHeadSize)
        return -1;
    int stops = oldShort(old + 24);
    if (stops < 0 || stops > FILL_FOUNTAIN_MAX_STOPS || size < FountainOldRecordSize(stops))
        return -1;
    fountain->kind = static_cast<WORD>(oldShort(old));
    fountain->psOptions.screenType = LeGet16(old + 2);
    fountain->psOptions.overprint = LeGet16(old + 4);
    fountain->psOptions.screenAngle = oldShort(old + 6) * kTenthsToMillionths;
    fountain->psOptions.screenFrequency = LeGet16(old + 8);
    fountain->psOptions.screenParam = oldShort(old + 10);
    fountain->edgePad = LeGet16(old + 12);
    fountain->angle = oldShort(old + 14) * kTenthsToMillionths;
    fountain->centerX = oldShort(old + 16);
    fountain->centerY = oldShort(old + 18);
    fountain->steps = LeGet16(old + 20);
    fountain->blend = LeGet16(old + 22);
    fountain->midPointSwitch = 1;
    fountain->midPoint = 50;
    fountain->stopCount = static_cast<WORD>(stops);
    return stops;
}

// Converts the head and every stop, each stop's 12 colour bytes through convertColor.
template <typename ConvertColor>
BOOL convertOldFountain(const BYTE* old, size_t size, FillFountain* fountain, ConvertColor convertColor)
{
    int stops = convertOldHead(old, size, fountain);
    if (stops < 0)
        return FALSE;
    for (int i = 0; i < stops; ++i) {
        const BYTE* stop = old + FountainOldHeadSize + i * FountainOldStopSize;
        convertColor(stop, &fountain->stops[i].color);
        fountain->stops[i].position = LeGet16(stop + ColorOldSize);
    }
    return TRUE;
}

} // namespace

DWORD FountainBodySize(const FillFountain* fountain)
{
    DWORD stops = std::min<DWORD>(fountain->stopCount, FILL_FOUNTAIN_MAX_STOPS);
    return FountainBodyHeadSize + stops * sizeof(FillColorStop);
}

size_t FountainOldRecordSize(int stops)
{
    return FountainOldHeadSize + static_cast<size_t>(std::max(stops, 0)) * FountainOldStopSize;
}

void ColorFromOld(const BYTE oldColor[ColorOldSize], ColorValue* out)
{
    WORD model = LeGet16(oldColor);
    WORD w[5];
    for (int k = 0; k < 5; ++k)
        w[k] = LeGet16(oldColor + 2 + 2 * k);
    std::memset(out, 0, sizeof(*out));
    out->paletteType = ClrPaletteUser;
    out->model = ClrModelCMYK;
    if (model == 0 && w[0] == 0) {
        out->comp[3] = static_cast<BYTE>(w[1]); // a grey given as its black percentage
    } else if (model == 0) {
        WORD inkAndTint[2];
        if (!ClrMapOldInkIndex(w[0], inkAndTint))
            inkAndTint[0] = 0; // no translation: ink 0
        out->model = ClrModelSpot;
        out->paletteType = ClrPaletteSpot;
        out->comp[0] = static_cast<BYTE>(inkAndTint[0]);
        out->comp[1] = static_cast<BYTE>(inkAndTint[0] >> 8);
        out->comp[2] = static_cast<BYTE>(w[1]);
        out->comp[3] = static_cast<BYTE>(w[1] >> 8);
    } else if (model == 1) {
        for (int k = 0; k < 4; ++k)
            out->comp[k] = static_cast<BYTE>(w[k]);
    } else if (model == 2) {
        for (int k = 0; k < 4; ++k)
            out->comp[k] = static_cast<BYTE>(std::min<DWORD>(DWORD(w[k]) * w[4] / 100, 100));
    } else {
        out->comp[3] = 255;
    }
}

BOOL FountainFromOld(const BYTE* oldRecord, size_t size, FillFountain* fountain)
{
    return convertOldFountain(oldRecord, size, fountain, ColorFromOld);
}

BOOL FountainConvertV2(const BYTE* oldRecord, size_t size, FillFountain* fountain)
{
    return convertOldFountain(oldRecord, size, fountain, [](const BYTE* stored, ColorValue* out) {
        // Twelve bytes are always there: the record's size was checked against its stops.
        (void)ClrReadColorValue(stored, ColorOldSize, out);
    });
}
