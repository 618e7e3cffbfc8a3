// The colour-management layer: transform records, the channel table with its look-up tables,
// the pixel-row operations and their fallbacks, the switch override and the gamut alarm.
#include "colour/colour_internal.h"

#include "platform/system/profile.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <vector>

namespace {

struct ChannelState {
    bool loaded = false;
    bool failed = false;           // not tried again until the layer stops
    std::vector<BYTE> planes[3];   // the look-up table, empty until built
};

struct LayerState {
    int useCount = 0;
    ChannelState channels[CMS_CHANNEL_COUNT];
    CmsTransform* defaultTransform = nullptr;
    CmsTransform* outputTransform = nullptr;
    int32_t override = 0;
    int32_t savedOverride = 0;
    ColorValue gamutColour = {ClrModelRGB, ClrPaletteUser, 0, {0, 255, 0, 0}};
    BOOL gamutMarking = FALSE;
};

LayerState& layerState()
{
    static LayerState state;
    return state;
}

const UINT kChannelStrings[CMS_CHANNEL_COUNT] = {
    14810, 14811, 14815, 14814, 14817, 14816, 14813, 14812, 14819, 14826, 14825, 14828, 14827,
    14824, 14823, 14830, 14833, 14821, 14820, 14832, 14831, 14818, 14829, 14834, 14835, 0};

bool validChannel(int channel)
{
    return channel >= 0 && channel < CMS_CHANNEL_COUNT;
}

void resetChannels()
{
    for (ChannelState& channel : layerState().channels)
        channel = ChannelState();
}

size_t rgbBytes(int pixels, int rows)
{
    return static_cast<size_t>(ClrRgbRowStride(pixels)) * static_cast<size_t>(rows > 0 ? rows : 0);
}

// Scratch rows; empty when memory is short.
std::unique_ptr<BYTE[]> scratch(size_t bytes)
{
    return std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[bytes ? bytes : 1]());
}

void copyRgbRows(BYTE* dst, const BYTE* src, int pixels, int rows)
{
    if (dst != src)
        std::memmove(dst, src, rgbBytes(pixels, rows));
}

int pickChannel(const CmsTransform* transform, int first, int second)
{
    return CmsGetSwitch(transform) == 1 ? second : first;
}

// --- engine-backed rows -----------------------------------------------------------------------

// Runs the engine transform of a channel over rows: `inBytes`/`outBytes` per pixel, the
// channel pointers taken at the given byte positions of the first pixel of each row.
bool engineRows(int channel, BYTE* dst, const BYTE* src, int pixels, int rows, int inBytes,
                std::initializer_list<int> inOrder, size_t inRowBytes, int outBytes,
                std::initializer_list<int> outOrder, size_t outRowBytes)
{
    if (!CmsLoadChannel(channel))
        return false;
    DWORD handle = CmsGetSlotHandle(channel);
    for (int row = 0; row < rows; ++row) {
        const BYTE* in[4] = {};
        BYTE* out[4] = {};
        int i = 0;
        for (int position : inOrder)
            in[i++] = src + row * inRowBytes + position;
        i = 0;
        for (int position : outOrder)
            out[i++] = dst + row * outRowBytes + position;
        clrEngine().apply(handle, pixels, in, inBytes, out, outBytes);
    }
    return true;
}

bool engineRgbRows(int channel, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    size_t stride = ClrRgbRowStride(pixels);
    return engineRows(channel, dst, src, pixels, rows, 3, {2, 1, 0}, stride, 3, {2, 1, 0}, stride);
}

bool engineRgbToCmykRows(int channel, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    return engineRows(channel, dst, src, pixels, rows, 3, {2, 1, 0}, ClrRgbRowStride(pixels), 4,
                      {0, 1, 2, 3}, static_cast<size_t>(pixels) * 4);
}

bool engineCmykToRgbRows(int channel, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    return engineRows(channel, dst, src, pixels, rows, 4, {0, 1, 2, 3},
                      static_cast<size_t>(pixels) * 4, 3, {2, 1, 0}, ClrRgbRowStride(pixels));
}

// --- look-up tables ---------------------------------------------------------------------------

bool tableRgbRows(int channel, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    const std::vector<BYTE>* planes = layerState().channels[channel].planes;
    if (planes[0].size() != 32768) // no table: the caller falls back
        return false;
    static const int step[3] = {1, 32, 1024};
    size_t stride = ClrRgbRowStride(pixels);
    for (int row = 0; row < rows; ++row) {
        const BYTE* in = src + row * stride;
        BYTE* out = dst + row * stride;
        for (int i = 0; i < pixels; ++i, in += 3, out += 3) {
            BYTE b[3] = {in[0], in[1], in[2]};
            int pos = (b[2] >> 3) * 1024 + (b[1] >> 3) * 32 + (b[0] >> 3);
            for (int k = 0; k < 3; ++k) {
                int f = b[k] & 7;
                int next = b[k] >= 248 ? 0 : step[k];
                out[k] = static_cast<BYTE>((planes[k][pos] * (8 - f) + planes[k][pos + next] * f) >> 3);
            }
        }
    }
    return true;
}

bool tableCmykRows(int channel, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    const std::vector<BYTE>* planes = layerState().channels[channel].planes;
    if (planes[0].size() != 65536)
        return false;
    size_t stride = ClrRgbRowStride(pixels);
    for (int row = 0; row < rows; ++row) {
        const BYTE* in = src + static_cast<size_t>(row) * pixels * 4;
        BYTE* out = dst + row * stride;
        for (int i = 0; i < pixels; ++i, in += 4, out += 3) {
            int pos = (in[0] >> 4) + (in[1] & 0xF0) + (in[2] >> 4) * 256 + (in[3] >> 4) * 4096;
            for (int k = 0; k < 3; ++k)
                out[k] = planes[k][pos];
        }
    }
    return true;
}

// Samples a channel's engine transform into its look-up table. A channel without an engine
// transform gets no table, so that its table mode falls back instead of mapping through an
// unconverted grid.
void buildTable(int channel)
{
    bool rgb = channel == 1 || channel == 4 || channel == 5 || channel == 11 || channel == 12;
    bool cmyk = channel == 7 || channel == 8 || channel == 14 || channel == 15;
    if ((!rgb && !cmyk) || !CmsLoadChannel(channel))
        return;
    DWORD handle = CmsGetSlotHandle(channel);
    std::vector<BYTE>* planes = layerState().channels[channel].planes;
    try {
        if (rgb) {
            for (std::vector<BYTE>& plane : layerState().channels[channel].planes)
                plane.assign(32768, 0);
            for (int i = 0; i < 32768; ++i) {
                planes[0][i] = static_cast<BYTE>((i & 31) * 8);
                planes[1][i] = static_cast<BYTE>(((i >> 5) & 31) * 8);
                planes[2][i] = static_cast<BYTE>(((i >> 10) & 31) * 8);
            }
            const BYTE* in[3] = {planes[2].data(), planes[1].data(), planes[0].data()};
            BYTE* out[3] = {planes[2].data(), planes[1].data(), planes[0].data()};
            clrEngine().apply(handle, 32768, in, 1, out, 1);
        } else {
            std::vector<BYTE> input[4];
            for (int k = 0; k < 4; ++k) {
                input[k].resize(65536);
                for (int i = 0; i < 65536; ++i)
                    input[k][i] = static_cast<BYTE>(((i >> (4 * k)) & 15) * 16);
            }
            for (std::vector<BYTE>& plane : layerState().channels[channel].planes)
                plane.assign(65536, 0);
            const BYTE* in[4] = {input[0].data(), input[1].data(), input[2].data(), input[3].data()};
            BYTE* out[3] = {planes[2].data(), planes[1].data(), planes[0].data()};
            clrEngine().apply(handle, 65536, in, 1, out, 1);
        }
    } catch (const std::bad_alloc&) {
        for (std::vector<BYTE>& plane : layerState().channels[channel].planes)
            std::vector<BYTE>().swap(plane);
        clrErrReport(1000, "clrcms", 2816);
    }
}

// --- the common pattern of the RGB-to-RGB operations -----------------------------------------

enum class TableRoute { Table, Engine };

BOOL rgbRowsCommon(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows, bool enabled,
                   int first, int second, TableRoute tableRoute)
{
    if (!enabled) {
        copyRgbRows(dst, src, pixels, rows);
        return FALSE;
    }
    int channel = pickChannel(t, first, second);
    bool done;
    if (t == nullptr) {
        done = engineRgbRows(channel, dst, src, pixels, rows);
    } else {
        switch (t->mode[channel]) {
        case CmsModeCopy:
            copyRgbRows(dst, src, pixels, rows);
            return TRUE;
        case CmsModeEngine:
            done = engineRgbRows(channel, dst, src, pixels, rows);
            break;
        case CmsModeTable:
            done = tableRoute == TableRoute::Engine ? engineRgbRows(channel, dst, src, pixels, rows)
                                                    : tableRgbRows(channel, dst, src, pixels, rows);
            break;
        default:
            return TRUE;
        }
    }
    if (!done) {
        copyRgbRows(dst, src, pixels, rows);
        return FALSE;
    }
    return TRUE;
}

// The direct-profile route from CMYK to RGB through a channel pair; the built-in formula when
// the engine or table step fails.
void cmykDirect(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows, int first,
                int second)
{
    int channel = pickChannel(t, first, second);
    bool done = false;
    int32_t mode = t ? t->mode[channel] : CmsModeEngine;
    if (mode == CmsModeEngine)
        done = engineCmykToRgbRows(channel, dst, src, pixels, rows);
    else if (mode == CmsModeTable)
        done = tableCmykRows(channel, dst, src, pixels, rows);
    if (!done)
        ClrCmykRowsToRgb(src, dst, pixels, rows);
}

using RgbRowsOp = BOOL (*)(CmsTransform*, BYTE*, const BYTE*, int, int);

// CMYK to RGB while conversion is enabled: a profile that is not direct takes the built-in
// formula and then corrects the RGB through `rgbStep`; a direct one converts through the
// channel pair (also when no scratch rows can be had).
void cmykToRgbRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows, RgbRowsOp rgbStep,
                   int first, int second)
{
    if (!CmsProfileIsDirect()) {
        std::unique_ptr<BYTE[]> rgb = scratch(rgbBytes(pixels, rows));
        if (rgb) {
            ClrCmykRowsToRgb(src, rgb.get(), pixels, rows);
            rgbStep(t, dst, rgb.get(), pixels, rows);
            return;
        }
    }
    cmykDirect(t, dst, src, pixels, rows, first, second);
}

} // namespace

BOOL CmsLoadChannel(int channel)
{
    if (!validChannel(channel))
        return FALSE;
    ChannelState& state = layerState().channels[channel];
    if (state.failed)
        return FALSE;
    if (!state.loaded) {
        if (CmsLoadChannelTransform(kChannelStrings[channel], channel) && CmsGetSlotHandle(channel))
            state.loaded = true;
        else
            state.failed = true;
    }
    return state.loaded && CmsGetSlotHandle(channel) != 0;
}

// --- transform records ------------------------------------------------------------------------

CmsTransform* CmsCreateTransform()
{
    if (layerState().useCount == 0) {
        clrResetProfileFlags();
        if (!CmsStartEngine())
            return nullptr;
        resetChannels();
    }
    CmsTransform* transform = new (std::nothrow) CmsTransform();
    if (transform == nullptr) {
        if (layerState().useCount == 0)
            ClrCloseAllProfiles();
        return nullptr;
    }
    ++layerState().useCount;
    for (int channel = 0; channel < CMS_CHANNEL_COUNT; ++channel)
        CmsSetChannelMode(transform, channel, CmsModeCopy);
    layerState().savedOverride = CmsReadOverrideSetting();
    layerState().override = layerState().savedOverride;
    layerState().gamutMarking = FALSE;
    CmsReadGamutColor(&layerState().gamutColour);
    return transform;
}

BOOL CmsFreeTransform(CmsTransform* transform)
{
    if (transform == nullptr || layerState().useCount <= 0)
        return FALSE;
    if (layerState().useCount == 1) {
        // An engine that refuses to close keeps the record and the use, so the caller can retry.
        if (clrEngine().close() != 0)
            return FALSE;
        ClrCloseAllProfiles();
        resetChannels();
        CmsWriteGamutColor(&layerState().gamutColour);
    }
    --layerState().useCount;
    delete transform;
    return TRUE;
}

BOOL CmsSetChannelMode(CmsTransform* transform, int channel, int32_t mode)
{
    if (transform == nullptr || !validChannel(channel))
        return FALSE;
    switch (mode) {
    case CmsModeEngine:
        transform->mode[channel] = CmsModeEngine;
        break;
    case CmsModeCopy:
        transform->mode[channel] = channel == CMS_CHANNEL_LAB_TO_RGB ? CmsModeEngine : CmsModeCopy;
        break;
    case CmsModeTable:
        switch (channel) {
        case 0: case 2: case 3: case 9: case 10: case 17: case 18: case 19: case 20: case 23: case 24:
            transform->mode[channel] = CmsModeEngine;
            break;
        default:
            if (layerState().channels[channel].planes[0].empty())
                buildTable(channel);
            transform->mode[channel] = CmsModeTable;
            break;
        }
        break;
    default:
        break;
    }
    return TRUE;
}

void CmsSetTransformKind(CmsTransform* transform, int32_t kind)
{
    if (transform)
        transform->kind = kind;
}

int32_t CmsSetSwitch(CmsTransform* transform, int32_t value)
{
    if (transform == nullptr)
        return 0;
    int32_t previous = transform->switchWord;
    if (layerState().override == 2)
        value = 1;
    else if (layerState().override == 1)
        value = 0;
    transform->switchWord = value;
    return previous;
}

int32_t CmsGetSwitch(const CmsTransform* transform)
{
    if (layerState().override == 2)
        return 1;
    if (layerState().override == 1)
        return 0;
    return transform ? transform->switchWord : 1;
}

int32_t CmsSetOverride(int32_t value)
{
    int32_t previous = layerState().override;
    layerState().override = value;
    return previous;
}

void CmsOverrideIfUnset(int32_t value)
{
    if (layerState().savedOverride == 0)
        layerState().override = value;
}

void CmsRestoreOverride()
{
    layerState().override = layerState().savedOverride;
}

int32_t CmsReadOverrideSetting()
{
    std::string ini = clrAppIniPath();
    std::string section = clrString(IDS_CLR_CMS_SECTION), key = clrString(IDS_CLR_OVERRIDE_KEY);
    if (ini.empty() || section.empty() || key.empty())
        return 0;
    return static_cast<int32_t>(GetPrivateProfileInt(section.c_str(), key.c_str(), 0, ini.c_str()));
}

BOOL CmsCreateGlobalTransforms()
{
    if (layerState().defaultTransform)
        return TRUE;
    CmsTransform* defaultTransform = CmsCreateTransform();
    if (defaultTransform == nullptr)
        return FALSE;
    CmsTransform* outputTransform = CmsCreateTransform();
    if (outputTransform == nullptr) {
        (void)CmsFreeTransform(defaultTransform);
        return FALSE;
    }
    for (int channel : {2, 3, 6, 7, 8, 9, 10, 13, 14, 15, 21, 22, 23})
        CmsSetChannelMode(outputTransform, channel, CmsModeEngine);
    layerState().defaultTransform = defaultTransform;
    layerState().outputTransform = outputTransform;
    return TRUE;
}

void CmsFreeGlobalTransforms()
{
    if (layerState().outputTransform && CmsFreeTransform(layerState().outputTransform))
        layerState().outputTransform = nullptr;
    if (layerState().defaultTransform && CmsFreeTransform(layerState().defaultTransform))
        layerState().defaultTransform = nullptr;
}

CmsTransform* CmsGetDefaultTransform() { return layerState().defaultTransform; }
CmsTransform* CmsGetOutputTransform() { return layerState().outputTransform; }

// --- gamut alarm ------------------------------------------------------------------------------

void CmsSetGamutColor(const ColorValue* colour)
{
    ClrConvertColor(&layerState().gamutColour, ClrModelRGB, colour);
}

BOOL CmsGetGamutMarking() { return layerState().gamutMarking; }
void CmsClearGamutMarking() { layerState().gamutMarking = FALSE; }

BOOL CmsCheckGamut(BYTE* first, BYTE* second)
{
    if (!CmsConversionEnabled())
        return TRUE;
    BYTE pixel[4] = {second[0], second[1], second[2], 0};
    BYTE gamut = 0;
    // Without a gamut transform no gamut byte is produced: the colour counts as in gamut.
    if (engineRows(16, &gamut, pixel, 1, 1, 3, {2, 1, 0}, 4, 1, {0}, 1) && gamut > 104) {
        BYTE mapped[4] = {};
        if (CmsProfileIsDirect())
            CmsGamutMapRowsB(nullptr, mapped, pixel, 1, 1);
        else
            CmsGamutMapRowsA(nullptr, mapped, pixel, 1, 1);
        std::memcpy(first, mapped, 3);
        return FALSE;
    }
    std::memmove(second, first, 3);
    return TRUE;
}

// --- row operations ---------------------------------------------------------------------------

BOOL CmsCorrectDisplayRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    return rgbRowsCommon(t, dst, src, pixels, rows, CmsDisplayEnabled(), 1, 1, TableRoute::Table);
}

BOOL CmsPrinterRgbRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    return rgbRowsCommon(t, dst, src, pixels, rows, CmsConversionEnabled(), 2, 9, TableRoute::Engine);
}

BOOL CmsGamutMapRowsA(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    return rgbRowsCommon(t, dst, src, pixels, rows, CmsConversionEnabled(), 17, 19, TableRoute::Engine);
}

BOOL CmsGamutMapRowsB(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    return rgbRowsCommon(t, dst, src, pixels, rows, CmsConversionEnabled(), 18, 20, TableRoute::Table);
}

BOOL CmsCmykRgbRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    return rgbRowsCommon(t, dst, src, pixels, rows, CmsConversionEnabled(), 6, 13, TableRoute::Engine);
}

BOOL CmsCmykDisplayRgbRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    bool enabled = CmsDisplayEnabled() && CmsConversionEnabled();
    return rgbRowsCommon(t, dst, src, pixels, rows, enabled, 21, 22, TableRoute::Table);
}

BOOL CmsDisplayRgbRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    if (!CmsDisplayEnabled())
        return CmsPrinterRgbRows(t, dst, src, pixels, rows);
    if (!CmsConversionEnabled())
        return CmsCorrectDisplayRows(t, dst, src, pixels, rows);
    return rgbRowsCommon(t, dst, src, pixels, rows, true, 4, 11, TableRoute::Table);
}

BOOL CmsDisplayRgbRowsDirect(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    if (CmsDisplayEnabled() && CmsConversionEnabled())
        return rgbRowsCommon(t, dst, src, pixels, rows, true, 5, 12, TableRoute::Table);
    std::unique_ptr<BYTE[]> cmyk = scratch(static_cast<size_t>(pixels) * 4 * rows);
    if (!cmyk) {
        copyRgbRows(dst, src, pixels, rows);
        return FALSE;
    }
    CmsRgbToCmykRows(t, cmyk.get(), src, pixels, rows);
    CmsCmykToDisplayRows(t, dst, cmyk.get(), pixels, rows);
    return TRUE;
}

BOOL CmsRgbToCmykRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    if (!CmsConversionEnabled()) {
        ClrRgbRowsToCmyk(src, dst, pixels, rows);
        return FALSE;
    }
    if (!CmsProfileIsDirect()) {
        std::unique_ptr<BYTE[]> rgb = scratch(rgbBytes(pixels, rows));
        if (!rgb) {
            ClrRgbRowsToCmyk(src, dst, pixels, rows);
            return FALSE;
        }
        CmsPrinterRgbRows(t, rgb.get(), src, pixels, rows);
        ClrRgbRowsToCmyk(rgb.get(), dst, pixels, rows);
        return TRUE;
    }
    int channel = pickChannel(t, 3, 10);
    if (t && t->mode[channel] == CmsModeCopy) {
        ClrRgbRowsToCmyk(src, dst, pixels, rows);
        return TRUE;
    }
    if (!engineRgbToCmykRows(channel, dst, src, pixels, rows)) {
        ClrRgbRowsToCmyk(src, dst, pixels, rows);
        return FALSE;
    }
    return TRUE;
}

BOOL ClrTransformPixelRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    if (!CmsConversionEnabled()) {
        ClrCmykRowsToRgb(src, dst, pixels, rows);
        return TRUE;
    }
    cmykToRgbRows(t, dst, src, pixels, rows, CmsCmykRgbRows, 7, 14);
    return TRUE;
}

BOOL CmsCmykToDisplayRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    if (!CmsDisplayEnabled() || !CmsConversionEnabled()) {
        ClrTransformPixelRows(t, dst, src, pixels, rows);
        CmsCorrectDisplayRows(t, dst, dst, pixels, rows);
        return TRUE;
    }
    cmykToRgbRows(t, dst, src, pixels, rows, CmsCmykDisplayRgbRows, 8, 15);
    return TRUE;
}

// Lab pixels hold L, a, b in bytes 0-2; the engine sees red, green, blue on the RGB side.
BOOL CmsLabToRgbRows(CmsTransform*, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    size_t stride = ClrRgbRowStride(pixels);
    return engineRows(CMS_CHANNEL_LAB_TO_RGB, dst, src, pixels, rows, 3, {0, 1, 2}, stride, 3, {2, 1, 0}, stride);
}

BOOL CmsRgbToLabRows(CmsTransform*, BYTE* dst, const BYTE* src, int pixels, int rows)
{
    size_t stride = ClrRgbRowStride(pixels);
    return engineRows(CMS_CHANNEL_RGB_TO_LAB, dst, src, pixels, rows, 3, {2, 1, 0}, stride, 3, {0, 1, 2}, stride);
}

BOOL CmsNoRows(CmsTransform*, BYTE*, const BYTE*, int, int)
{
    return FALSE;
}
