// The measuring side of an open font instance: character range, advance widths with the caps
// modes, character boxes, kerning pairs and kerned advances, and the sizes and baseline offsets
// of the style word. Metrics, widths and pairs are read from the system once per slot.

#include "fonts/fonts_internal.h"

#include "foundation/scaleddc.h"
#include "platform/gdi/gdi.h"
#include "platform/system/codepage.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint16_t kShiftJisLastChar = 0xFCFC;
constexpr uint16_t kLastBlank = 32;

bool upperCasesCodes(uint32_t style)
{
    uint32_t caps = FMCapsMode(style);
    return caps == 2 || caps == 3;
}

bool charRange(FMFontInstance* slot, uint16_t* first, uint16_t* last)
{
    if (!FMLoadTextMetrics(slot))
        return false;
    *first = slot->metrics.tmFirstChar;
    *last = slot->metrics.tmCharSet == SHIFTJIS_CHARSET ? kShiftJisLastChar : slot->metrics.tmLastChar;
    return true;
}

// Widths of the codes first..last that the table holds (0-255).
bool loadWidths(FMFontInstance* slot)
{
    if (slot->flags & kFMInstWidths)
        return true;
    uint16_t first = 0;
    uint16_t last = 0;
    if (!charRange(slot, &first, &last))
        return false;
    UINT top = std::min<UINT>(last, 255);
    if (first <= top) {
        DcSelect selected(FMInstanceDC(*slot), slot->instanceFont);
        if (!SdcGetCharWidth(slot->sdc, first, top, &slot->widths[first]))
            return false;
    }
    slot->flags |= kFMInstWidths;
    return true;
}

// The width of one code above the table, in world units.
bool askWidth(const FMFontInstance& slot, uint16_t code, int32_t* width)
{
    DcSelect selected(FMInstanceDC(slot), slot.instanceFont);
    INT value = 0;
    if (!SdcGetCharWidth(slot.sdc, code, code, &value))
        return false;
    *width = value;
    return true;
}

int32_t toTextUnits(const FMFontInstance& slot, double world)
{
    if (slot.inverseScale != 1.0)
        world *= slot.inverseScale;
    return static_cast<int32_t>(world);
}

uint32_t kernKey(const FMKernPair& pair)
{
    return static_cast<uint32_t>(pair.first) << 16 | pair.second;
}

bool kernKeyLess(const FMKernPair& pair, uint32_t key)
{
    return kernKey(pair) < key;
}

// The pairs of the instance, read once: at most 8187, sorted when their keys never fall.
bool loadKerning(FMFontInstance* slot)
{
    if (slot->flags & kFMInstKerning)
        return true;
    if (!slot->sdc || !slot->sdc->hdc)
        return false;
    // There is no separate type manager here: its faces are fonts of the graphics device
    // interface, whose kerning-pair query serves both sources.
    DcSelect selected(FMInstanceDC(*slot), slot->instanceFont);
    HDC hdc = slot->sdc->hdc;
    DWORD count = GetKerningPairs(hdc, 0, nullptr);
    if (count == 0) {
        slot->flags = (slot->flags | kFMInstKerning) & ~kFMInstKernSorted;
        return true;
    }
    count = std::min<DWORD>(count, kFMMaxKernPairs);
    void* block = nullptr;
    if (!MemAllocLockedChecked(&slot->kernBlock, &block, count * sizeof(FMKernPair), "FMfntman", 2327))
        return false;
    DWORD read = GetKerningPairs(hdc, count, static_cast<KERNINGPAIR*>(block));
    if (read == 0) {
        MemFreeHandle(&slot->kernBlock);
        return false;
    }
    slot->kernPairs = static_cast<FMKernPair*>(block);
    slot->kernCount = static_cast<int32_t>(std::min(read, count));
    slot->flags |= kFMInstKerning;
    bool sorted = slot->kernCount >= 2;
    for (int32_t i = 1; sorted && i < slot->kernCount; ++i)
        sorted = kernKey(slot->kernPairs[i]) >= kernKey(slot->kernPairs[i - 1]);
    if (sorted)
        slot->flags |= kFMInstKernSorted;
    else
        slot->flags &= ~kFMInstKernSorted;
    return true;
}

const FMKernPair* findPair(const FMFontInstance& slot, uint16_t first, uint16_t second)
{
    uint32_t key = static_cast<uint32_t>(first) << 16 | second;
    const FMKernPair* begin = slot.kernPairs;
    const FMKernPair* end = begin + slot.kernCount;
    if (!begin)
        return nullptr;
    const FMKernPair* found = (slot.flags & kFMInstKernSorted)
                                  ? std::lower_bound(begin, end, key, kernKeyLess)
                                  : std::find_if(begin, end, [key](const FMKernPair& pair) { return kernKey(pair) == key; });
    return found != end && kernKey(*found) == key ? found : nullptr;
}

} // namespace

HDC FMInstanceDC(const FMFontInstance& slot)
{
    return slot.sdc ? slot.sdc->hdc : nullptr;
}

uint16_t FMUpperChar(uint16_t code)
{
    return code <= 0xFF ? platform::AnsiToUpper(static_cast<unsigned char>(code)) : code;
}

int FMLoadTextMetrics(FMFontInstance* slot)
{
    if (slot->flags & kFMInstMetrics)
        return 1;
    if (!slot->sdc || !slot->sdc->hdc)
        return 0;
    DcSelect selected(FMInstanceDC(*slot), slot->instanceFont);
    if (!GetTextMetrics(slot->sdc->hdc, &slot->metrics))
        return 0;
    slot->flags |= kFMInstMetrics;
    return 1;
}

int FMGetCharRange(FontHandle handle, uint16_t* first, uint16_t* last, int16_t* defaultChar)
{
    FMFontInstance* slot = FMInstanceOf(handle);
    uint16_t low = 0;
    uint16_t high = 0;
    if (!slot || !charRange(slot, &low, &high))
        return 0;
    if (first)
        *first = low;
    if (last)
        *last = high;
    if (defaultChar)
        *defaultChar = slot->metrics.tmDefaultChar;
    return 1;
}

int FMHasChar(FontHandle handle, uint16_t code)
{
    FMFontInstance* slot = FMInstanceOf(handle);
    uint16_t first = 0;
    uint16_t last = 0;
    if (!slot || !charRange(slot, &first, &last))
        return 0;
    if (FMCapsMode(slot->style) != 0)
        code = FMUpperChar(code);
    return code >= first && code <= last ? 1 : 0;
}

int FMGetCharWidths(FontHandle handle, const uint16_t* codes, int count, int32_t* widths)
{
    FMFontInstance* slot = FMInstanceOf(handle);
    uint16_t first = 0;
    uint16_t last = 0;
    if (!slot || !charRange(slot, &first, &last) || !loadWidths(slot))
        return 0;
    bool smallCaps = FMCapsMode(slot->style) == 3;
    FMFontInstance* companion = nullptr;
    if (smallCaps) {
        companion = FMInstanceOf(slot->companion);
        if (!companion)
            return 0;
        if ((companion->source == kFMSourceTypeManager || companion->source == kFMSourceGdi) &&
            !loadWidths(companion))
            return 0;
    }
    if (count > 0 && (!codes || !widths))
        return 0;

    int result = 1;
    bool askSystem = true;
    for (int i = 0; i < count; ++i) {
        uint16_t code = codes[i];
        const FMFontInstance* measured = smallCaps && FMIsLowerAsciiLetter(code) ? companion : slot;
        if (upperCasesCodes(slot->style))
            code = FMUpperChar(code);
        int32_t width = 0;
        if (code <= 0xFF) {
            if (code >= first && code <= last)
                width = measured->widths[code];
        } else if (askSystem && !askWidth(*measured, code, &width)) {
            // The system cannot measure these codes: stop asking for the rest of the string.
            askSystem = false;
            result = 0;
        }
        widths[i] = toTextUnits(*measured, width);
    }
    return result;
}

int FMGetCharBoxes(FontHandle handle, const uint16_t* codes, int count, FMCharBox* boxes)
{
    FMFontInstance* slot = FMInstanceOf(handle);
    if (!slot)
        return 0;
    if (count > 0 && (!codes || !boxes))
        return 0;
    for (int i = 0; i < count; ++i) {
        int32_t advance = 0;
        if (!FMGetCharWidths(handle, &codes[i], 1, &advance))
            return 0;
        int32_t ascent = std::abs(SdcDeviceToWorldY(slot->sdc, slot->metrics.tmAscent));
        int32_t descent = std::abs(SdcDeviceToWorldY(slot->sdc, slot->metrics.tmDescent));
        if (slot->baselineOffset.y > 0)
            ascent += slot->baselineOffset.y;
        else
            descent -= slot->baselineOffset.y;
        boxes[i] = {0, ascent, advance, descent};
    }
    return 1;
}

int FMGetKernPair(FontHandle handle, uint16_t first, uint16_t second, int32_t* advance)
{
    FMFontInstance* slot = FMInstanceOf(handle);
    if (!slot || !advance)
        return 0;
    int32_t width = 0;
    int status = FMGetCharWidths(handle, &first, 1, &width);
    if (!status) {
        *advance = 0;
        return 0;
    }
    FMFontInstance* kerned = slot;
    bool kerning = true;
    if (FMCapsMode(slot->style) == 3) {
        bool firstLower = FMIsLowerAsciiLetter(first);
        if (firstLower != FMIsLowerAsciiLetter(second)) {
            kerning = false; // a capital beside a small capital
        } else if (firstLower) {
            kerned = FMInstanceOf(slot->companion);
            if (!kerned)
                return 0;
        }
    }
    if (upperCasesCodes(slot->style)) {
        first = FMUpperChar(first);
        second = FMUpperChar(second);
    }
    if (kerning && loadKerning(kerned)) {
        if (const FMKernPair* pair = findPair(*kerned, first, second))
            width += toTextUnits(*kerned, SdcDeviceToWorldX(kerned->sdc, pair->amount));
    }
    *advance = width;
    return status;
}

int FMGetKernedAdvances(FontHandle handle, const uint16_t* codes, int count, int32_t* advances)
{
    if (!FMInstanceOf(handle) || !codes || !advances)
        return 0;
    int status = 1;
    int32_t sum = 0;
    for (int i = 0; i < count; ++i) {
        uint16_t code = codes[i];
        if (code <= kLastBlank) {
            advances[i] = 0;
            sum = 0;
            continue;
        }
        int32_t advance = 0;
        if (i + 1 < count && codes[i + 1] > kLastBlank)
            status = FMGetKernPair(handle, code, codes[i + 1], &advance);
        else
            status = FMGetCharWidths(handle, &code, 1, &advance);
        sum += advance;
        advances[i] = sum;
        if (!status)
            break;
    }
    return status;
}

int FMGetScaledSizeEx(FontHandle handle, int32_t* size, int fromWorld)
{
    const FMFontInstance* slot = FMInstanceOf(handle);
    if (!slot || !size)
        return 0;
    return FMStyleSize(slot->style, fromWorld ? slot->worldSize : slot->requestedSize, size);
}

int FMGetScaledSize(FontHandle handle, int32_t* size)
{
    return FMGetScaledSizeEx(handle, size, 0);
}

int FMGetBaselineOffset(FontHandle handle, int32_t* x, int32_t* y)
{
    const FMFontInstance* slot = FMInstanceOf(handle);
    if (!slot)
        return 0;
    if (x)
        *x = slot->baselineOffset.x;
    if (y)
        *y = slot->baselineOffset.y;
    return 1;
}

int32_t FMGetStyleSize(uint32_t style, int32_t size)
{
    int32_t reduced = size;
    FMStyleSize(style, size, &reduced);
    return reduced;
}

int FMStyleSize(uint32_t style, int32_t size, int32_t* out)
{
    if (!out)
        return 0;
    int64_t reduced = size;
    if (FMCapsMode(style) == 1)
        reduced = std::max<int64_t>(reduced * 8 / 10, 1);
    uint32_t position = FMPosition(style);
    if (position == 1 || position == 2)
        reduced = std::max<int64_t>(reduced * 5 / 10, 1);
    *out = static_cast<int32_t>(reduced);
    return 1;
}

int FMStyleBaselineOffset(uint32_t style, int32_t size, int32_t* x, int32_t* y)
{
    if (!x || !y)
        return 0;
    *x = 0;
    switch (FMPosition(style)) {
    case 1:
        *y = static_cast<int32_t>(static_cast<int64_t>(size) * 5 / 10);
        break;
    case 2:
        *y = static_cast<int32_t>(static_cast<int64_t>(size) * 2 / -10);
        break;
    default:
        *y = 0;
        break;
    }
    return 1;
}
