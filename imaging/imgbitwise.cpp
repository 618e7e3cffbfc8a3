#include "imaging/imgbitwise.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"

#include <cstring>

namespace {

enum class Logic { And, Or, Xor, AndNot };

BYTE combine(Logic logic, BYTE d, BYTE s)
{
    switch (logic) {
    case Logic::And:
        return static_cast<BYTE>(d & s);
    case Logic::Or:
        return static_cast<BYTE>(d | s);
    case Logic::Xor:
        return static_cast<BYTE>(d ^ s);
    case Logic::AndNot:
        return static_cast<BYTE>(d & ~s);
    }
    return d;
}

// The source pixel as blue, green, red bytes (a bit as 0 or 255 in each).
void sourceBgr(const ImgImage* source, LONG sx, LONG sy, BYTE* bgr)
{
    ImgReadBgr(source, sx, sy, bgr);
}

// A source counts as bright at lum = 6 green + 3 red + blue >= 1280 for colours, 128 for grey.
bool isBright(const ImgImage* source, ImgPixelFormat format, LONG sx, LONG sy)
{
    if (format == ImgPixelFormat::Bit)
        return ImgReadIndex(source, sx, sy) != 0;
    if (format == ImgPixelFormat::Grey)
        return *ImgPixelAddress(source, sx, sy) >= 128;
    BYTE bgr[3];
    sourceBgr(source, sx, sy, bgr);
    return 6 * bgr[1] + 3 * bgr[2] + bgr[0] >= 1280;
}

void writeIndexOf(ImgImage* destination, LONG x, LONG y, const BYTE* bgr, int fallback)
{
    int index = ImgTableIndexOf(destination->colorTable, bgr);
    if (index < 0)
        index = fallback;
    if (index >= 0)
        ImgWriteIndex(destination, x, y, static_cast<BYTE>(index));
}

void logicPixel(Logic logic, ImgImage* destination, ImgPixelFormat dFormat, LONG x, LONG y, const ImgImage* source,
                ImgPixelFormat sFormat, LONG sx, LONG sy)
{
    BYTE* d = ImgPixelAddress(destination, x, y);
    if (dFormat == sFormat && dFormat != ImgPixelFormat::Bit && dFormat != ImgPixelFormat::Pal8) {
        const BYTE* s = ImgPixelAddress(source, sx, sy);
        for (LONG k = 0; k < ImgFormatBytes(dFormat); ++k)
            d[k] = combine(logic, d[k], s[k]);
        return;
    }
    switch (dFormat) {
    case ImgPixelFormat::Rgb: {
        BYTE s[3];
        sourceBgr(source, sx, sy, s);
        for (int k = 0; k < 3; ++k)
            d[k] = combine(logic, d[k], s[k]);
        break;
    }
    case ImgPixelFormat::Grey: {
        if (sFormat == ImgPixelFormat::Bit) {
            *d = combine(logic, *d, ImgReadIndex(source, sx, sy) ? 255 : 0);
            break;
        }
        BYTE s[3];
        sourceBgr(source, sx, sy, s);
        *d = static_cast<BYTE>((6 * combine(logic, *d, s[1]) + 3 * combine(logic, *d, s[2]) + combine(logic, *d, s[0])) / 10);
        break;
    }
    case ImgPixelFormat::Bit: {
        bool set = ImgReadIndex(destination, x, y) != 0;
        if (sFormat == ImgPixelFormat::Bit) {
            BYTE s = ImgReadIndex(source, sx, sy);
            ImgWriteIndex(destination, x, y, static_cast<BYTE>(combine(logic, set ? 1 : 0, s) & 1));
            break;
        }
        bool bright = isBright(source, sFormat, sx, sy);
        switch (logic) {
        case Logic::And:
            set = set && bright;
            break;
        case Logic::Or:
            set = set || bright;
            break;
        case Logic::Xor:
            set = set != bright;
            break;
        case Logic::AndNot:
            set = set && !bright;
            break;
        }
        ImgWriteIndex(destination, x, y, set ? 1 : 0);
        break;
    }
    case ImgPixelFormat::Pal8: {
        BYTE mine[3];
        ImgReadBgr(destination, x, y, mine);
        if (sFormat == ImgPixelFormat::Bit) {
            bool bit = ImgReadIndex(source, sx, sy) != 0;
            static const BYTE black[3] = {0, 0, 0}, white[3] = {255, 255, 255};
            if (logic == Logic::And && !bit)
                writeIndexOf(destination, x, y, black, 0);
            else if (logic == Logic::Or && bit)
                writeIndexOf(destination, x, y, white, 0);
            else if (logic == Logic::AndNot && bit)
                writeIndexOf(destination, x, y, black, 0);
            else if (logic == Logic::Xor && bit) {
                BYTE inverted[3] = {BYTE(255 - mine[0]), BYTE(255 - mine[1]), BYTE(255 - mine[2])};
                writeIndexOf(destination, x, y, inverted, -1);
            }
            break;
        }
        BYTE s[3];
        sourceBgr(source, sx, sy, s);
        BYTE result[3] = {combine(logic, mine[0], s[0]), combine(logic, mine[1], s[1]), combine(logic, mine[2], s[2])};
        writeIndexOf(destination, x, y, result, -1);
        break;
    }
    default:
        break;
    }
}

void invertPixel(ImgImage* destination, ImgPixelFormat dFormat, LONG x, LONG y, const ImgImage* source,
                 ImgPixelFormat sFormat, LONG sx, LONG sy)
{
    BYTE* d = ImgPixelAddress(destination, x, y);
    if (dFormat == sFormat && dFormat != ImgPixelFormat::Bit && dFormat != ImgPixelFormat::Pal8) {
        const BYTE* s = ImgPixelAddress(source, sx, sy);
        for (LONG k = 0; k < ImgFormatBytes(dFormat); ++k)
            d[k] = static_cast<BYTE>(~s[k]);
        return;
    }
    BYTE s[3];
    sourceBgr(source, sx, sy, s);
    BYTE inverted[3] = {BYTE(255 - s[0]), BYTE(255 - s[1]), BYTE(255 - s[2])};
    switch (dFormat) {
    case ImgPixelFormat::Rgb:
        std::memcpy(d, inverted, 3);
        break;
    case ImgPixelFormat::Grey:
        *d = static_cast<BYTE>((6 * inverted[1] + 3 * inverted[2] + inverted[0]) / 10);
        break;
    case ImgPixelFormat::Bit: {
        bool set;
        if (sFormat == ImgPixelFormat::Bit)
            set = ImgReadIndex(source, sx, sy) == 0;
        else if (sFormat == ImgPixelFormat::Grey)
            set = *ImgPixelAddress(source, sx, sy) <= 128;
        else
            set = (6 * s[1] + 3 * s[2] + s[0]) / 10 <= 128;
        ImgWriteIndex(destination, x, y, set ? 1 : 0);
        break;
    }
    case ImgPixelFormat::Pal8:
        // For a 1-bit source inverted[] is black where the bit is set and white where clear.
        writeIndexOf(destination, x, y, inverted, sFormat == ImgPixelFormat::Bit ? 0 : -1);
        break;
    default:
        break;
    }
}

BOOL logicRect(Logic logic, ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
               const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags)
{
    ImgPixelFormat dFormat = ImgFormatOf(destination);
    return ImgWalkPixelPairs(context, destination, destinationRect, source, sourceRect, maskFlags,
                             [&](LONG x, LONG y, const ImgImage* from, LONG sx, LONG sy) {
                                 logicPixel(logic, destination, dFormat, x, y, from, ImgFormatOf(from), sx, sy);
                             });
}

} // namespace

BOOL ImgAndRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect, const ImgImage* source,
                const ImgRect* sourceRect, LONG maskFlags)
{
    return logicRect(Logic::And, context, destination, destinationRect, source, sourceRect, maskFlags);
}

BOOL ImgOrRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect, const ImgImage* source,
               const ImgRect* sourceRect, LONG maskFlags)
{
    return logicRect(Logic::Or, context, destination, destinationRect, source, sourceRect, maskFlags);
}

BOOL ImgXorRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect, const ImgImage* source,
                const ImgRect* sourceRect, LONG maskFlags)
{
    return logicRect(Logic::Xor, context, destination, destinationRect, source, sourceRect, maskFlags);
}

BOOL ImgAndNotRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                   const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags)
{
    return logicRect(Logic::AndNot, context, destination, destinationRect, source, sourceRect, maskFlags);
}

BOOL ImgInvertRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                   const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags)
{
    ImgPixelFormat dFormat = ImgFormatOf(destination);
    return ImgWalkPixelPairs(context, destination, destinationRect, source, sourceRect, maskFlags,
                             [&](LONG x, LONG y, const ImgImage* from, LONG sx, LONG sy) {
                                 invertPixel(destination, dFormat, x, y, from, ImgFormatOf(from), sx, sy);
                             });
}
