// Fountain step colours: the colours of the discrete steps a fountain fill shades through, as
// colour references for drawing, as colour values in the fountain's model and as CMYK, and the
// ramp builders the two-colour and hue-ramp transform steps share.
#include "colour/colour_internal.h"
#include "colour/colourfx.h"

#include <algorithm>
#include <cstring>

namespace {

int fountainField(const BYTE* fountain, int position)
{
    return static_cast<SHORT>(platform::LeGet16(fountain + position));
}

// The stops a description holds, at most what its room allows.
int fountainStopCount(const BYTE* fountain)
{
    return std::min(fountainField(fountain, CLR_FOUNTAIN_STOP_COUNT), CLR_FOUNTAIN_MAX_STOPS);
}

const BYTE* fountainStop(const BYTE* fountain, int index)
{
    return fountain + CLR_FOUNTAIN_STOPS + index * CLR_FOUNTAIN_STOP_SIZE;
}

ColorValue fountainStopColor(const BYTE* fountain, int index)
{
    ColorValue colour = {};
    (void)ClrReadColorValue(fountainStop(fountain, index), 12, &colour);
    return colour;
}

int fountainStopPosition(const BYTE* fountain, int index)
{
    return platform::LeGet16(fountainStop(fountain, index) + 12);
}

// The step count of a fountain: its own when non-zero, else the offered one.
int fountainSteps(const BYTE* fountain, int offered)
{
    int own = fountainField(fountain, CLR_FOUNTAIN_STEPS);
    return own != 0 ? own : offered;
}

COLORREF packRef(int red, int green, int blue, BOOL paletteRelative)
{
    COLORREF ref = RGB(red, green, blue);
    return paletteRelative ? ref | CLR_PALETTE_RELATIVE : ref;
}

int refRed(COLORREF ref)
{
    return ref & 0xFF;
}
int refGreen(COLORREF ref)
{
    return (ref >> 8) & 0xFF;
}
int refBlue(COLORREF ref)
{
    return (ref >> 16) & 0xFF;
}

// first + i (last - first) / d, truncated towards zero, below 0 taken as 0.
int ramped(int first, int last, long long i, long long d)
{
    long long value = first + i * (last - first) / d;
    return value < 0 ? 0 : static_cast<int>(value);
}

// The fraction i / d of the way at which entry k of an n-step ramp lies, by the mid-point split:
// with the mid-point at 50 (or the switch off) one straight segment; otherwise the halfway
// colour sits at entry g and the entries on either side run straight to it.
class MidPointSplit {
public:
    MidPointSplit(int steps, int midPointSwitch, int midPoint) : m_steps(steps)
    {
        int mid = midPointSwitch == 1 ? midPoint : 50;
        m_straight = mid == 50;
        if (m_straight)
            return;
        long long g = (static_cast<long long>(steps) + 1) * mid / 100;
        // A mid-point outside 0-100 (a damaged record) is held to the ends like 0 and 100.
        g = std::max<long long>(1, std::min<long long>(g, steps - 2));
        m_halfway = static_cast<int>(g);
    }
    void fraction(int k, long long* i, long long* d) const
    {
        if (m_straight) {
            *i = k;
            *d = m_steps - 1;
        } else if (k <= m_halfway) {
            *i = k;
            *d = 2LL * m_halfway;
        } else {
            long long m = m_steps - 1 - m_halfway;
            *i = k - m_halfway + m;
            *d = 2 * m;
        }
    }

private:
    int m_steps;
    bool m_straight = true;
    int m_halfway = 0;
};

struct Hsb {
    int hue, saturation, brightness;
};

Hsb toHsb(const ColorValue* colour)
{
    ColorValue hsb = {};
    ClrConvertColor(&hsb, ClrModelHSB, colour);
    return Hsb{static_cast<SHORT>(clrGetWord(&hsb, 0)), hsb.comp[2], hsb.comp[3]};
}

ColorValue hsbValue(int hue, int saturation, int brightness)
{
    ColorValue hsb = {};
    clrSetHeader(&hsb, ClrModelHSB);
    clrSetWord(&hsb, 0, static_cast<WORD>(hue));
    hsb.comp[2] = static_cast<BYTE>(saturation);
    hsb.comp[3] = static_cast<BYTE>(brightness);
    return hsb;
}

ColorValue rgbValue(int red, int green, int blue)
{
    ColorValue rgb = {};
    clrSetHeader(&rgb, ClrModelRGB);
    rgb.comp[0] = static_cast<BYTE>(blue);
    rgb.comp[1] = static_cast<BYTE>(green);
    rgb.comp[2] = static_cast<BYTE>(red);
    return rgb;
}

// A block of `count` records of `size` bytes through the shared memory manager; *handle is
// cleared on failure.
void* allocateSteps(MemHandle* handle, int count, DWORD size)
{
    void* pointer = nullptr;
    if (!MemAllocLocked(handle, &pointer, static_cast<DWORD>(count) * size))
        return nullptr;
    return pointer;
}

// What the step builders start from: the step count and the first and last stops' colours.
struct FountainEnds {
    int n;
    ColorValue first, last;
};

// Clears *handle and allocates the block of a fountain's n steps of `size` bytes each; null
// when n is not above 0, the fountain has no stops or the block cannot be had.
void* allocateFountainSteps(const BYTE* fountain, int offered, DWORD size, MemHandle* handle, FountainEnds* ends)
{
    *handle = 0;
    int stops = fountainStopCount(fountain);
    ends->n = fountainSteps(fountain, offered);
    if (ends->n < 1 || stops < 1)
        return nullptr;
    ends->first = fountainStopColor(fountain, 0);
    ends->last = fountainStopColor(fountain, stops - 1);
    return allocateSteps(handle, ends->n, size);
}

// Turns two hues into the pair a blend takes round the circle: direction 1 raises the second
// hue when it lies below the first, direction 2 raises the first when it lies below the second;
// equal hues go almost once round (the first is raised for direction 2, else the second).
void unwrapHues(int* first, int* second, int direction)
{
    if (*first == *second)
        (direction == 2 ? *first : *second) += 359;
    else if (direction == 2 && *first < *second)
        *first += 360;
    else if (direction == 1 && *second < *first)
        *second += 360;
}

} // namespace

BOOL ClrMakeLinearRamp(BOOL paletteRelative, const ColorValue* first, const ColorValue* last, int steps,
                       int midPointSwitch, int midPoint, COLORREF* out)
{
    if (steps < 1)
        return TRUE;
    COLORREF a = ClrToColorRef(nullptr, first, paletteRelative);
    COLORREF b = ClrToColorRef(nullptr, last, paletteRelative);
    MidPointSplit split(steps, midPointSwitch, midPoint);
    out[0] = a;
    for (int k = 1; k < steps - 1; ++k) {
        long long i, d;
        split.fraction(k, &i, &d);
        out[k] = packRef(ramped(refRed(a), refRed(b), i, d), ramped(refGreen(a), refGreen(b), i, d),
                         ramped(refBlue(a), refBlue(b), i, d), paletteRelative);
    }
    if (steps > 1)
        out[steps - 1] = b;
    return TRUE;
}

BOOL ClrMakeHueRamp(BOOL paletteRelative, const ColorValue* first, const ColorValue* last, int steps,
                    int midPointSwitch, int midPoint, int direction, COLORREF* out)
{
    if (steps < 1)
        return TRUE;
    Hsb a = toHsb(first), b = toHsb(last);
    // Seen from the last colour the ramp is a blend towards the first, which raises the first
    // hue above the last for direction 1 (the hue falls) and the last above the first for 2.
    unwrapHues(&b.hue, &a.hue, direction);
    MidPointSplit split(steps, midPointSwitch, midPoint);
    ColorValue end = hsbValue(a.hue, a.saturation, a.brightness);
    out[0] = ClrToColorRef(nullptr, &end, paletteRelative);
    for (int k = 1; k < steps - 1; ++k) {
        long long i, d;
        split.fraction(k, &i, &d);
        int hue = a.hue + static_cast<int>(i * (b.hue - a.hue) / d);
        if (hue >= 360)
            hue -= 360;
        ColorValue hsb = hsbValue(hue, a.saturation + static_cast<int>(i * (b.saturation - a.saturation) / d),
                                  a.brightness + static_cast<int>(i * (b.brightness - a.brightness) / d));
        out[k] = ClrToColorRef(nullptr, &hsb, paletteRelative);
    }
    if (steps > 1) {
        end = hsbValue(b.hue, b.saturation, b.brightness);
        out[steps - 1] = ClrToColorRef(nullptr, &end, paletteRelative);
    }
    return TRUE;
}

BOOL ClrMakeCustomRamp(BOOL paletteRelative, const BYTE* fountain, int offered, COLORREF* out)
{
    int stops = fountainStopCount(fountain);
    int n = fountainSteps(fountain, offered);
    if (fountainField(fountain, CLR_FOUNTAIN_BLEND) != 3 || stops < 1 || n < 1)
        return TRUE;
    // A fine ramp of r entries a percent, sampled down to the n steps.
    int r = (n + 98) / 100;
    int size = 100 * r + 1;
    MemHandle handle = 0;
    void* block = allocateSteps(&handle, size, sizeof(COLORREF));
    if (!block)
        return FALSE;
    COLORREF* fine = static_cast<COLORREF*>(block);
    int filled = 0;
    for (int j = 0; j + 1 < stops; ++j) {
        ColorValue first = fountainStopColor(fountain, j), last = fountainStopColor(fountain, j + 1);
        COLORREF a = ClrToColorRef(nullptr, &first, paletteRelative);
        COLORREF b = ClrToColorRef(nullptr, &last, paletteRelative);
        int span = fountainStopPosition(fountain, j + 1) - fountainStopPosition(fountain, j);
        int count = span == 1 ? r : std::max(0, span * r);
        // Stops of a damaged record may reach past 100 percent: the fine ramp is not overrun.
        count = std::min(count, size - 1 - filled);
        for (int e = 0; e < count; ++e)
            fine[filled++] = span == 1 ? a
                                       : packRef(ramped(refRed(a), refRed(b), e, span * r),
                                                 ramped(refGreen(a), refGreen(b), e, span * r),
                                                 ramped(refBlue(a), refBlue(b), e, span * r), paletteRelative);
    }
    // The last stop's colour ends the fine ramp; it also stands for the rest of a ramp whose
    // stops end short of 100 percent, so no sample reads an entry nothing was written to.
    ColorValue lastStop = fountainStopColor(fountain, stops - 1);
    COLORREF end = ClrToColorRef(nullptr, &lastStop, paletteRelative);
    std::fill(fine + filled, fine + size, end);
    for (int i = 0; i < n - 1; ++i)
        out[i] = fine[static_cast<long long>(i) * 100 * r / n];
    out[n - 1] = fine[100 * r];
    MemFree(handle);
    return TRUE;
}

BOOL ClrGetFountainStepRefs(BOOL paletteRelative, const BYTE* fountain, int offered, MemHandle* handle)
{
    FountainEnds ends;
    COLORREF* refs = static_cast<COLORREF*>(allocateFountainSteps(fountain, offered, sizeof(COLORREF), handle, &ends));
    if (!refs)
        return FALSE;
    int n = ends.n;
    const ColorValue* first = &ends.first;
    const ColorValue* last = &ends.last;
    int midSwitch = fountainField(fountain, CLR_FOUNTAIN_MID_SWITCH);
    int midPoint = fountainField(fountain, CLR_FOUNTAIN_MID_POINT);
    BOOL built = TRUE;
    switch (fountainField(fountain, CLR_FOUNTAIN_BLEND)) {
    case 0:
        built = ClrMakeLinearRamp(paletteRelative, first, last, n, midSwitch, midPoint, refs);
        break;
    case 1:
    case 2:
        built = ClrMakeHueRamp(paletteRelative, first, last, n, midSwitch, midPoint,
                               fountainField(fountain, CLR_FOUNTAIN_BLEND), refs);
        break;
    case 3:
        built = ClrMakeCustomRamp(paletteRelative, fountain, offered, refs);
        break;
    default:
        break; // an unknown blend leaves the steps black, as a zeroed block
    }
    if (!built)
        MemFreeHandle(handle);
    return built;
}

BOOL ClrGetFountainStepColors(BOOL paletteRelative, const BYTE* fountain, int offered, MemHandle* handle)
{
    *handle = 0;
    MemHandle work = 0;
    if (!ClrGetFountainStepRefs(paletteRelative, fountain, offered, &work))
        return FALSE;
    const COLORREF* refs = static_cast<const COLORREF*>(MemLock(work, 0));
    int n = static_cast<int>(MemSize(work) / sizeof(COLORREF));
    ColorValue* colours = static_cast<ColorValue*>(allocateSteps(handle, n, sizeof(ColorValue)));
    if (!colours) {
        MemFree(work);
        return FALSE;
    }
    ColorValue first = fountainStopColor(fountain, 0);
    DWORD target = first.model;
    if (target == ClrModelGrey)
        target = fountainStopColor(fountain, fountainStopCount(fountain) - 1).model;
    if (target == ClrModelSpot)
        target = ClrModelRGB;
    for (int i = 0; i < n; ++i) {
        ColorValue rgb = rgbValue(refRed(refs[i]), refGreen(refs[i]), refBlue(refs[i]));
        ClrConvertForOutput(nullptr, &colours[i], target, &rgb);
    }
    MemFree(work);
    return TRUE;
}

BOOL ClrGetFountainStepColorsCMYK(BOOL /*unused*/, const BYTE* fountain, int offered, MemHandle* handle)
{
    FountainEnds ends;
    void* block = allocateFountainSteps(fountain, offered, sizeof(ColorValue), handle, &ends);
    ColorValue* colours = static_cast<ColorValue*>(block);
    if (!colours)
        return FALSE;
    int n = ends.n;
    ColorValue a = {}, b = {};
    ClrConvertColor(&a, ClrModelCMYK, &ends.first);
    ClrConvertColor(&b, ClrModelCMYK, &ends.last);
    colours[0] = a;
    for (int i = 1; i < n - 1; ++i) {
        clrSetHeader(&colours[i], ClrModelCMYK);
        for (int c = 0; c < 4; ++c)
            colours[i].comp[c] = static_cast<BYTE>(ramped(a.comp[c], b.comp[c], i, n - 1));
    }
    if (n > 1)
        colours[n - 1] = b;
    return TRUE;
}

void ClrBlendColors(ColorValue* result, const ColorValue* end, const ColorValue* start, DWORD numerator,
                    DWORD denominator, int hueDirection)
{
    DWORD t = denominator ? static_cast<DWORD>(static_cast<unsigned long long>(numerator) * 65536 / denominator) : 0;
    DWORD u = 65536 - t;
    auto blend = [t, u](DWORD s, DWORD e) { return (s * u + e * t + 32768) >> 16; };
    const ColorValue s = *start, e = *end;
    if (s.model == ClrModelSpot && e.model == ClrModelSpot && clrGetWord(&s, 0) == clrGetWord(&e, 0)) {
        ColorValue spot = s;
        clrSetHeader(&spot, ClrModelSpot);
        spot.paletteType = ClrPaletteSpot;
        clrSetWord(&spot, 2, static_cast<WORD>(blend(clrGetWord(&s, 2), clrGetWord(&e, 2))));
        *result = spot;
        return;
    }
    WORD target = e.model == ClrModelSpot ? WORD{ClrModelRGB} : e.model;
    if (hueDirection != 0) {
        Hsb hs = toHsb(&s), he = toHsb(&e);
        unwrapHues(&hs.hue, &he.hue, hueDirection);
        int hue = static_cast<int>(blend(hs.hue, he.hue));
        if (hue >= 360)
            hue -= 360;
        ColorValue hsb = hsbValue(hue, blend(hs.saturation, he.saturation), blend(hs.brightness, he.brightness));
        ClrConvertColor(result, target, &hsb);
        return;
    }
    if (s.model == ClrModelCMYK && e.model == ClrModelCMYK) {
        ColorValue cmyk = {};
        clrSetHeader(&cmyk, ClrModelCMYK);
        for (int c = 0; c < 4; ++c)
            cmyk.comp[c] = static_cast<BYTE>(blend(s.comp[c], e.comp[c]));
        *result = cmyk;
        return;
    }
    ColorValue rs = {}, re = {};
    ClrConvertColor(&rs, ClrModelRGB, &s);
    ClrConvertColor(&re, ClrModelRGB, &e);
    ColorValue rgb = rgbValue(blend(rs.comp[2], re.comp[2]), blend(rs.comp[1], re.comp[1]),
                              blend(rs.comp[0], re.comp[0]));
    ClrConvertColor(result, target, &rgb);
}
