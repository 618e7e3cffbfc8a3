// The table of open font instances: opening with sharing and reuse of closed instances, the
// small-caps companion, closing, and the least-recently-used choice of a free slot.

#include "fonts/fonts_internal.h"

#include "foundation/scaleddc.h"
#include "platform/gdi/gdi.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr Angle kFullTurn = 360000000;
constexpr Angle kHalfTurn = 180000000;
constexpr LONG kSizeProbe = 8000; // derived sizes and own-context scaling work in these steps
constexpr int32_t kMaxDeviceSize = 32767;

// What an open asks for, with the values derived from its matrix.
struct OpenRequest {
    ScaledDC* sdc;             // null: own context
    FontNumber font;
    uint32_t style;
    int32_t size;
    AffineMatrix matrix;
    Angle baseAngle;
    bool separation;
    const FMFontDescription* description;
    FontHandle companion;
    double scale;
    Angle matrixAngle;
    bool textOutput;
    int32_t worldSize;
};

FMFontInstance& slotAt(int index)
{
    return fmState().slots[index];
}

FMContextMapping mappingOf(const ScaledDC* sdc)
{
    FMContextMapping mapping = {};
    SdcGetWindowExt(sdc, &mapping.windowExt);
    SdcGetViewportExt(sdc, &mapping.viewportExt);
    SdcGetWindowOrg(sdc, &mapping.windowOrg);
    SdcGetViewportOrg(sdc, &mapping.viewportOrg);
    return mapping;
}

bool sameMapping(const FMContextMapping& a, const FMContextMapping& b)
{
    return a.windowExt.cx == b.windowExt.cx && a.windowExt.cy == b.windowExt.cy &&
           a.viewportExt.cx == b.viewportExt.cx && a.viewportExt.cy == b.viewportExt.cy &&
           a.windowOrg.x == b.windowOrg.x && a.windowOrg.y == b.windowOrg.y &&
           a.viewportOrg.x == b.viewportOrg.x && a.viewportOrg.y == b.viewportOrg.y;
}

bool sameLinearPart(const AffineMatrix& m, const AffineMatrix& n)
{
    return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d;
}

// Whether a slot can serve the request instead of a new one.
bool matches(const FMFontInstance& slot, const OpenRequest& request)
{
    bool ownContext = request.sdc == nullptr;
    if ((slot.flags & kFMInstInUse) && !ownContext)
        return false;
    bool described = (slot.flags & kFMInstDescribed) != 0;
    if (described != (request.description != nullptr))
        return false;
    if (described && std::memcmp(&slot.description, request.description, sizeof slot.description) != 0)
        return false;
    if (slot.font != request.font || slot.style != request.style ||
        slot.worldSize != request.worldSize || slot.baseAngle != request.baseAngle % kFullTurn)
        return false;
    if (((slot.flags & kFMInstSeparation) != 0) != request.separation)
        return false;
    if (!sameLinearPart(slot.matrix, request.matrix))
        return false;
    if (ownContext)
        return (slot.flags & kFMInstOwnContext) != 0;
    // An instance that owns its context never serves a caller's context: closing it would
    // delete the caller's context.
    return !(slot.flags & kFMInstOwnContext) && sameMapping(slot.mapping, mappingOf(request.sdc));
}

// Marks the slot as the most recently closed.
void stampSlot(FMFontInstance& slot)
{
    FMState& state = fmState();
    if (slot.stamp == state.stampCounter && state.stampCounter != 0)
        return;
    slot.stamp = ++state.stampCounter;
    if (state.stampCounter == 0xFFFFFFFFu) {
        for (FMFontInstance& each : state.slots)
            each.stamp = 0;
        state.stampCounter = 1;
    }
}

// The slot not in use that was closed longest ago (never-used slots first), emptied; -1 when
// all slots are in use.
int takeFreeSlot()
{
    int best = -1;
    for (int i = 0; i < kFMSlotCount; ++i) {
        const FMFontInstance& slot = slotAt(i);
        if (slot.flags & kFMInstInUse)
            continue;
        if (best < 0 || slot.stamp < slotAt(best).stamp)
            best = i;
    }
    if (best < 0)
        return -1;
    FMReleaseSlotCaches(&slotAt(best));
    slotAt(best) = FMFontInstance{};
    return best;
}

// The font selected into the context, read by swapping the stock font in and out.
HFONT selectedFont(HDC hdc)
{
    HGDIOBJ font = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    if (font)
        SelectObject(hdc, font);
    return static_cast<HFONT>(font);
}

// Size, scale, angle and world size of the request from its matrix. False for a matrix that
// cannot place text (no inverse for a derived size, or no scale at all).
bool deriveFromMatrix(OpenRequest& request)
{
    if (request.size == 0) {
        AffineMatrix inverse = request.matrix;
        if (!MatInvert(&inverse))
            return false;
        POINT probe[2] = {{0, 0}, {kSizeProbe, kSizeProbe}};
        MatInverseTransformPoints(probe, &request.matrix, 2);
        int64_t dx = std::llabs(static_cast<int64_t>(probe[1].x) - probe[0].x);
        int64_t dy = std::llabs(static_cast<int64_t>(probe[1].y) - probe[0].y);
        int64_t smaller = dx < dy ? dx : dy;
        request.size = static_cast<int32_t>(smaller > INT32_MAX ? INT32_MAX : smaller);
    }
    float similarScale = 0;
    Angle similarAngle = 0;
    if (MatGetSimilarity(&request.matrix, &similarAngle, &similarScale)) {
        request.textOutput = true;
        request.scale = similarScale;
        request.matrixAngle = similarAngle;
        if (request.scale < 0) {
            request.scale = -request.scale;
            request.matrixAngle += kHalfTurn;
        }
    } else {
        request.textOutput = false;
        request.scale = MatGetMaxScale(&request.matrix);
        request.matrixAngle = 0;
    }
    // A matrix that collapses everything would give infinite text units.
    if (!(request.scale > 0) || !std::isfinite(request.scale))
        return false;
    double world = request.size * request.scale + 0.5;
    request.worldSize = world >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(world);
    return true;
}

// An information context on the display for an own-context instance, its window extent
// stretched so that the device size stays near 8000 or below.
ScaledDC* createOwnContext(int32_t worldSize)
{
    ScaledDC* context = SdcCreateIC("DISPLAY", nullptr, nullptr, nullptr);
    if (!context)
        return nullptr;
    SdcSetMapMode(context, MM_ANISOTROPIC);
    SIZE extent = {1, 1};
    SdcGetWindowExt(context, &extent);
    int32_t k = worldSize / kSizeProbe + 1;
    SdcSetWindowExt(context, extent.cx * k, extent.cy * k, nullptr);
    return context;
}

int32_t deviceSizeOf(const ScaledDC* sdc, int32_t worldSize)
{
    int64_t device = std::llabs(static_cast<int64_t>(SdcWorldToDeviceY(sdc, worldSize)));
    if (device < 1)
        return 1;
    return device > kMaxDeviceSize ? kMaxDeviceSize : static_cast<int32_t>(device);
}

// Fills a newly taken slot from the request.
void setUpSlot(FMFontInstance& slot, const OpenRequest& request, int32_t deviceSize)
{
    uint32_t style = request.style;
    if (request.description) {
        slot.flags |= kFMInstDescribed;
        slot.description = *request.description;
    }
    MatSetIdentity(&slot.residual);
    MatRotate(&slot.residual, request.baseAngle);
    MatMultiply(&slot.residual, &request.matrix);
    slot.residual.tx = 0;
    slot.residual.ty = 0;
    MatScaleAbout(&slot.residual, 1 / request.scale, 1 / request.scale, 0, 0);
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    FMStyleBaselineOffset(style, request.size, &offsetX, &offsetY);
    slot.baselineOffset = {offsetX, offsetY};
    FMStyleSize(style, deviceSize, &slot.deviceSize);

    slot.totalAngle = static_cast<Angle>((static_cast<int64_t>(request.matrixAngle) + request.baseAngle) % kFullTurn);
    slot.baseAngle = request.baseAngle % kFullTurn;
    if (request.textOutput)
        slot.flags |= kFMInstTextOutput;
    if (request.separation)
        slot.flags |= kFMInstSeparation;
    slot.font = request.font;
    slot.style = style;
    slot.matrix = request.matrix;
    slot.scale = request.scale;
    slot.inverseScale = 1 / request.scale;
    slot.worldSize = request.worldSize;
    slot.requestedSize = request.size;
}

// Creates the instance's GDI fonts on its context and reads its metrics.
bool realise(FMFontInstance& slot, ScaledDC* context, bool newSlot)
{
    FMFontInfo info;
    if (!FMFillFontInfo(slot.font, &info))
        return false;
    slot.sdc = context;
    if (newSlot)
        slot.source = info.source;
    if (slot.source != kFMSourceTypeManager && slot.source != kFMSourceGdi)
        return false;
    HDC hdc = context->hdc;
    HGDIOBJ previous = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    const FMFontDescription* description = (slot.flags & kFMInstDescribed) ? &slot.description : nullptr;
    HFONT* unitFont = slot.source == kFMSourceTypeManager ? &slot.unitFont : nullptr;
    if (!FMCreateEntryFont(context, slot.font, slot.style, slot.deviceSize, slot.totalAngle,
                           &slot.secondFont, unitFont, description)) {
        if (previous)
            SelectObject(hdc, previous);
        return false;
    }
    slot.previousFont = static_cast<HFONT>(previous);
    FMLoadTextMetrics(&slot);
    slot.instanceFont = selectedFont(hdc);
    return true;
}

// The instance fonts of a slot are given back: the previous font returns to the context when
// the instance's font is the one selected there, and an instance opened later on top of this
// one inherits the previous font, so closes in any order restore the caller's font.
void releaseFonts(FMFontInstance& slot)
{
    if (slot.unitFont)
        DeleteObject(slot.unitFont);
    slot.unitFont = nullptr;
    if (slot.sdc && slot.sdc->hdc) {
        HDC hdc = slot.sdc->hdc;
        HGDIOBJ current = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        SelectObject(hdc, current == slot.instanceFont ? slot.previousFont : current);
        for (FMFontInstance& other : fmState().slots)
            if (&other != &slot && (other.flags & kFMInstInUse) && other.sdc == slot.sdc &&
                other.previousFont == slot.instanceFont)
                other.previousFont = slot.previousFont;
    }
    if (slot.instanceFont)
        DeleteObject(slot.instanceFont);
    if (slot.secondFont)
        DeleteObject(slot.secondFont);
    slot.instanceFont = nullptr;
    slot.secondFont = nullptr;
    slot.previousFont = nullptr;
    if ((slot.flags & kFMInstOwnContext) && slot.sdc)
        SdcDeleteDC(slot.sdc);
}

FontHandle openInstance(OpenRequest request)
{
    if (!deriveFromMatrix(request))
        return 0;
    bool fallback = !FMIsValidFontNumber(request.font) || !FMIsVerifiedFont(request.font);
    if (fallback)
        FMGetDefaultFont(&request.font, nullptr);
    // Fitted before the search, so that an equal open with a style the font lacks finds the
    // instance made for it instead of filling the table with copies.
    if (fallback || !request.description)
        FMFitStyleToFont(request.font, &request.style);

    bool ownContext = request.sdc == nullptr;
    int index = -1;
    for (int i = 0; i < kFMSlotCount && index < 0; ++i)
        if (matches(slotAt(i), request))
            index = i;
    bool newSlot = index < 0;
    if (newSlot) {
        index = takeFreeSlot();
        if (index < 0)
            return 0;
        if (ownContext)
            slotAt(index).flags |= kFMInstOwnContext;
        else
            slotAt(index).mapping = mappingOf(request.sdc);
    }
    FMFontInstance& slot = slotAt(index);
    bool sharedInUse = ownContext && (slot.flags & kFMInstInUse);

    ScaledDC* context = request.sdc;
    bool madeContext = false;
    if (sharedInUse) {
        context = slot.sdc;
    } else if (ownContext) {
        context = createOwnContext(request.worldSize);
        if (!context) {
            if (newSlot)
                slot = FMFontInstance{};
            return 0;
        }
        madeContext = true;
    }

    if (newSlot) {
        setUpSlot(slot, request, deviceSizeOf(context, request.worldSize));
    } else {
        LONG x = 0;
        LONG y = 0;
        MatGetTranslation(&request.matrix, &x, &y);
        MatSetTranslation(&slot.matrix, x, y);
    }
    // The companion just opened for this request, which a reused slot may not hold any more.
    slot.companion = request.companion;

    if (!sharedInUse && !realise(slot, context, newSlot)) {
        if (madeContext)
            SdcDeleteDC(context);
        if (newSlot)
            slot = FMFontInstance{};
        else
            slot.sdc = nullptr;
        return 0;
    }
    slot.useCount = sharedInUse ? slot.useCount + 1 : 1;
    slot.flags |= kFMInstInUse;
    return index + 1;
}

} // namespace

FMFontInstance* FMInstanceOf(FontHandle handle)
{
    if (handle < 1 || handle > kFMSlotCount)
        return nullptr;
    FMFontInstance& slot = slotAt(handle - 1);
    return (slot.flags & kFMInstInUse) ? &slot : nullptr;
}

void FMReleaseSlotCaches(FMFontInstance* slot)
{
    MemFreeHandle(&slot->kernBlock);
    slot->kernPairs = nullptr;
    slot->kernCount = 0;
    slot->flags &= ~(kFMInstKerning | kFMInstKernSorted);
    for (MemHandle& glyph : slot->glyphCache)
        MemFreeHandle(&glyph);
}

void FMResetFontTable()
{
    FMState& state = fmState();
    for (FMFontInstance& slot : state.slots)
        slot = FMFontInstance{};
    state.stampCounter = 0;
}

void FMFreeFontTable()
{
    for (FMFontInstance& slot : fmState().slots) {
        if (slot.flags & kFMInstInUse) {
            // An instance left open gives back what it alone holds: its own context with its
            // fonts, or the fonts not selected anywhere. A font selected into a caller's
            // context stays there; that context may be gone already.
            if (slot.flags & kFMInstOwnContext) {
                releaseFonts(slot);
            } else {
                if (slot.secondFont)
                    DeleteObject(slot.secondFont);
                if (slot.unitFont)
                    DeleteObject(slot.unitFont);
            }
        }
        FMReleaseSlotCaches(&slot);
        slot = FMFontInstance{};
    }
}

int FMEmptyUnusedSlots()
{
    int emptied = 0;
    for (FMFontInstance& slot : fmState().slots) {
        if (slot.flags & kFMInstInUse)
            continue;
        FMReleaseSlotCaches(&slot);
        slot = FMFontInstance{};
        ++emptied;
    }
    return emptied == kFMSlotCount ? 1 : 0;
}

FontHandle FMOpenFont(ScaledDC* sdc, FontNumber font, uint32_t style, int32_t size,
                      const AffineMatrix* matrix, Angle baseAngle, int separation)
{
    return FMOpenFontEx(sdc, font, style, size, matrix, baseAngle, separation, nullptr, 0);
}

FontHandle FMOpenFontEx(ScaledDC* sdc, FontNumber font, uint32_t style, int32_t size,
                        const AffineMatrix* matrix, Angle baseAngle, int separation,
                        const FMFontDescription* description, int companion)
{
    if ((style & kFMCapsMask) == kFMSmallCapsOpen)
        style &= ~kFMCapsMask;
    FontHandle companionHandle = 0;
    if (!companion && (style & kFMCapsMask) == kFMSmallCaps) {
        companionHandle = FMOpenFontEx(sdc, font, style, size, matrix, baseAngle, separation,
                                       description, 1);
        if (!companionHandle)
            return 0;
        style |= kFMSmallCapsOpen;
    }
    OpenRequest request = {};
    request.sdc = sdc;
    request.font = font;
    request.style = style;
    request.size = size == std::numeric_limits<int32_t>::min() ? INT32_MAX : std::abs(size);
    request.matrix = matrix ? *matrix : fmState().identity;
    request.baseAngle = baseAngle;
    request.separation = separation != 0;
    request.description = description;
    request.companion = companionHandle;
    FontHandle handle = openInstance(request);
    if (!handle && companionHandle)
        FMCloseFont(companionHandle);
    return handle;
}

int FMCloseFont(FontHandle handle)
{
    FMFontInstance* slot = FMInstanceOf(handle);
    if (!slot)
        return 0;
    FontHandle companion = slot->companion;
    if (--slot->useCount > 0 && (slot->flags & kFMInstOwnContext)) {
        if (companion)
            FMCloseFont(companion);
        return 1;
    }
    releaseFonts(*slot);
    slot->flags &= ~kFMInstInUse;
    slot->sdc = nullptr;
    slot->useCount = 0;
    stampSlot(*slot);
    if (companion)
        FMCloseFont(companion);
    return 1;
}

int FMIsDescribedFont(FontHandle)
{
    return 0;
}

int FMGetFontNumberOfHandle(FontHandle handle, FontNumber* font, uint32_t* style)
{
    const FMFontInstance* slot = FMInstanceOf(handle);
    if (!slot)
        return 0;
    if (font)
        *font = slot->font;
    if (style)
        *style = slot->style;
    if (font && style && (slot->flags & kFMInstDescribed)) {
        LOGFONT logFont;
        static_assert(sizeof logFont == sizeof slot->description, "same record layout");
        std::memcpy(&logFont, &slot->description, sizeof logFont);
        *style = FMStyleBitOfLogFont(&logFont);
        if (logFont.lfUnderline)
            *style |= kFMUnderlineSingle;
        if (logFont.lfStrikeOut)
            *style |= kFMStrikeOutSingle;
    }
    return 1;
}

int FMForceOutlineDrawing(FontHandle handle)
{
    FMFontInstance* slot = FMInstanceOf(handle);
    if (!slot)
        return 0;
    slot->flags &= ~kFMInstTextOutput;
    return 1;
}

HFONT FMCreateGdiFontCopy(ScaledDC* sdc, FontNumber font, uint32_t style, int32_t size,
                          Angle baseAngle)
{
    FMState& state = fmState();
    state.nominalWidth = false;
    HFONT copy = nullptr;
    FontHandle handle = FMOpenFont(sdc, font, style, size, &state.identity, baseAngle, 0);
    if (handle) {
        LOGFONT logFont = {};
        if (GetObject(FMInstanceOf(handle)->instanceFont, sizeof logFont, &logFont))
            copy = CreateFontIndirect(&logFont);
        FMCloseFont(handle);
    }
    state.nominalWidth = true;
    if (copy && sdc && sdc->hdc)
        SelectObject(sdc->hdc, copy);
    return copy;
}
