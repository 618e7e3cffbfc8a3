// The scaled device context: mapping, mapping state, save levels, construction and release.
#include "foundation/scaleddc.h"

#include "foundation/scaleddc_internal.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

// One saved level: the device's own save value and a full copy of the record.
struct SdcSavedState {
    int deviceSave;
    ScaledDC record;
};

namespace {

// Extents and lengths come from files: a scaled length past the int range is held to it, and
// one without a value (an extent of 0) is 0.
int sdcScaleLength(int length, int toExt, int fromExt)
{
    const double scaled = std::floor(static_cast<double>(toExt) / fromExt * length + 0.5);
    if (std::isnan(scaled))
        return 0;
    return static_cast<int>(std::clamp<double>(scaled, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void sdcReleaseStack(ScaledDC* sdc)
{
    if (!sdc->savedStates)
        return;
    for (int i = 0; i <= sdc->saveTop; ++i)
        delete sdc->savedStates[i];
    delete[] sdc->savedStates;
    sdc->savedStates = nullptr;
    sdc->saveTop = -1;
}

void sdcFree(ScaledDC* sdc)
{
    if (!sdc)
        return;
    sdcReleaseStack(sdc);
    delete sdc;
}

// Puts the real DC to MM_ANISOTROPIC with origins 0 and extents 1; the order of the calls is
// that of the identity mapping (window extent (1, -1) first so that the last set is a change).
void sdcDeviceOneToOne(HDC hdc)
{
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetViewportOrgEx(hdc, 0, 0, nullptr);
    SetWindowOrgEx(hdc, 0, 0, nullptr);
    SetViewportExtEx(hdc, 1, 1, nullptr);
    SetWindowExtEx(hdc, 1, -1, nullptr);
    SetWindowExtEx(hdc, 1, 1, nullptr);
}

void sdcRecordIdentity(ScaledDC* sdc, int mapMode)
{
    sdc->mapMode = mapMode;
    sdc->windowExtX = sdc->windowExtY = 1;
    sdc->viewportExtX = sdc->viewportExtY = 1;
    sdc->windowOrgX = sdc->windowOrgY = 0;
    sdc->viewportOrgX = sdc->viewportOrgY = 0;
}

// A new record around hdc with the given map mode and an identity mapping, or null.
ScaledDC* sdcNewRecord(HDC hdc, int mapMode)
{
    ScaledDC* sdc = new (std::nothrow) ScaledDC{};
    if (!sdc)
        return nullptr;
    sdc->hdc = hdc;
    sdc->saveTop = -1;
    sdcRecordIdentity(sdc, mapMode);
    sdcDeviceOneToOne(hdc);
    return sdc;
}

// Wraps a freshly made DC; deletes it again when the record cannot be made.
ScaledDC* sdcWrapNewDC(HDC hdc)
{
    if (!hdc)
        return nullptr;
    ScaledDC* sdc = sdcNewRecord(hdc, MM_ANISOTROPIC);
    if (!sdc)
        DeleteDC(hdc);
    return sdc;
}

// Wraps a freshly made metafile DC; deletes it (discarding the recording) when the record
// cannot be made.
ScaledDC* sdcWrapMetafile(HDC hdc, int isMetafile)
{
    if (!hdc)
        return nullptr;
    ScaledDC* sdc = new (std::nothrow) ScaledDC{};
    if (!sdc) {
        DeleteDC(hdc);
        return nullptr;
    }
    sdc->hdc = hdc;
    sdc->saveTop = -1;
    sdc->isMetafile = isMetafile;
    sdcRecordIdentity(sdc, MM_ANISOTROPIC);
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowOrgEx(hdc, 0, 0, nullptr);
    SetWindowExtEx(hdc, 1, 1, nullptr);
    return sdc;
}

template <typename Pair>
void sdcStoreOld(Pair* old, int a, int b)
{
    if (old) {
        old->x = a;
        old->y = b;
    }
}

void sdcStoreOldSize(SIZE* old, int cx, int cy)
{
    if (old) {
        old->cx = cx;
        old->cy = cy;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Mapping

void SdcWorldToDeviceRect(const ScaledDC* sdc, const RECT* world, RECT* device)
{
    device->left = sdcClamp(sdcToDeviceX(sdc, world->left));
    device->top = sdcClamp(sdcToDeviceY(sdc, world->top));
    device->right = sdcClamp(sdcToDeviceX(sdc, world->right));
    device->bottom = sdcClamp(sdcToDeviceY(sdc, world->bottom));
}

void SdcDeviceToWorldRect(const ScaledDC* sdc, const RECT* device, RECT* world)
{
    world->left = sdcToWorldX(sdc, device->left);
    world->top = sdcToWorldY(sdc, device->top);
    world->right = sdcToWorldX(sdc, device->right);
    world->bottom = sdcToWorldY(sdc, device->bottom);
}

int SdcLPtoDP(const ScaledDC* sdc, const POINT* in, POINT* out, int count)
{
#if defined(__x86_64__)
    // Every point of every path drawn is mapped here. A point's x and y go through the steps of
    // sdcMapAxis side by side in one register, one division for both: the same operations in
    // the same order, so the same results. A point whose sums fall outside the 32-bit range (or
    // are no number) is mapped one axis at a time, which clamps it.
    const __m128d fromOrg = _mm_set_pd(sdc->windowOrgY, sdc->windowOrgX);
    const __m128d fromExt = _mm_set_pd(sdc->windowExtY, sdc->windowExtX);
    const __m128d toExt = _mm_set_pd(sdc->viewportExtY, sdc->viewportExtX);
    const __m128d toOrg = _mm_set_pd(sdc->viewportOrgY, sdc->viewportOrgX);
    const __m128d half = _mm_set1_pd(0.5);
    const __m128d low = _mm_set1_pd(-2147483648.0), high = _mm_set1_pd(2147483647.0);
#endif
    for (int i = 0; i < count; ++i) {
#if defined(__x86_64__)
        const __m128d v = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i)));
        const __m128d d =
            _mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_div_pd(_mm_sub_pd(v, fromOrg), fromExt), toExt), toOrg), half);
        if (_mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(d, low), _mm_cmplt_pd(d, high))) == 3) {
            // floor: the truncation, one less where it went up (below zero).
            const __m128i truncated = _mm_cvttpd_epi32(d);
            const __m128i up = _mm_castpd_si128(_mm_cmpgt_pd(_mm_cvtepi32_pd(truncated), d));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i),
                             _mm_add_epi32(truncated, _mm_shuffle_epi32(up, _MM_SHUFFLE(3, 3, 2, 0))));
            continue;
        }
#endif
        int x = sdcToDeviceX(sdc, in[i].x);
        int y = sdcToDeviceY(sdc, in[i].y);
        out[i].x = x;
        out[i].y = y;
    }
    return 1;
}

int SdcLPtoDPClamped(const ScaledDC* sdc, const POINT* in, POINT* out, int count)
{
    for (int i = 0; i < count; ++i) {
        int x = sdcClamp(sdcToDeviceX(sdc, in[i].x));
        int y = sdcClamp(sdcToDeviceY(sdc, in[i].y));
        out[i].x = x;
        out[i].y = y;
    }
    return 1;
}

int SdcDPtoLP(const ScaledDC* sdc, const POINT* in, POINT* out, int count)
{
    for (int i = 0; i < count; ++i) {
        int x = sdcToWorldX(sdc, in[i].x);
        int y = sdcToWorldY(sdc, in[i].y);
        out[i].x = x;
        out[i].y = y;
    }
    return 1;
}

int SdcWorldToDeviceX(const ScaledDC* sdc, int length)
{
    return sdcScaleLength(length, sdc->viewportExtX, sdc->windowExtX);
}

int SdcWorldToDeviceY(const ScaledDC* sdc, int length)
{
    return sdcScaleLength(length, sdc->viewportExtY, sdc->windowExtY);
}

int SdcDeviceToWorldX(const ScaledDC* sdc, int length)
{
    return sdcScaleLength(length, sdc->windowExtX, sdc->viewportExtX);
}

int SdcDeviceToWorldY(const ScaledDC* sdc, int length)
{
    return sdcScaleLength(length, sdc->windowExtY, sdc->viewportExtY);
}

void SdcSetRect(RECT* rect, int left, int top, int right, int bottom)
{
    rect->left = left;
    rect->top = top;
    rect->right = right;
    rect->bottom = bottom;
}

// ---------------------------------------------------------------------------------------------
// Mapping state

int SdcGetMapMode(const ScaledDC* sdc)
{
    return sdc->mapMode;
}

int SdcSetMapMode(ScaledDC* sdc, int mode)
{
    int previous = sdc->mapMode;
    SetMapMode(sdc->hdc, mode);
    SIZE window = {1, 1};
    SIZE viewport = {1, 1};
    GetWindowExtEx(sdc->hdc, &window);
    GetViewportExtEx(sdc->hdc, &viewport);
    sdc->windowExtX = window.cx;
    sdc->windowExtY = window.cy;
    sdc->viewportExtX = viewport.cx;
    sdc->viewportExtY = viewport.cy;
    sdc->mapMode = mode;
    SetMapMode(sdc->hdc, MM_ANISOTROPIC);
    SetWindowOrgEx(sdc->hdc, 0, 0, nullptr);
    SetWindowExtEx(sdc->hdc, 1, 1, nullptr);
    if (!sdc->isMetafile) {
        SetViewportOrgEx(sdc->hdc, 0, 0, nullptr);
        SetViewportExtEx(sdc->hdc, 1, 1, nullptr);
    }
    return previous;
}

int SdcSetWindowOrg(ScaledDC* sdc, int x, int y, POINT* old)
{
    sdcStoreOld(old, sdc->windowOrgX, sdc->windowOrgY);
    sdc->windowOrgX = x;
    sdc->windowOrgY = y;
    return 1;
}

int SdcSetViewportExt(ScaledDC* sdc, int x, int y, SIZE* old)
{
    sdcStoreOldSize(old, sdc->viewportExtX, sdc->viewportExtY);
    sdc->viewportExtX = x;
    sdc->viewportExtY = y;
    return 1;
}

int SdcSetViewportOrg(ScaledDC* sdc, int x, int y, POINT* old)
{
    sdcStoreOld(old, sdc->viewportOrgX, sdc->viewportOrgY);
    sdc->viewportOrgX = x;
    sdc->viewportOrgY = y;
    return 1;
}

int SdcOffsetWindowOrg(ScaledDC* sdc, int dx, int dy, POINT* old)
{
    return SdcSetWindowOrg(sdc, sdc->windowOrgX + dx, sdc->windowOrgY + dy, old);
}

int SdcOffsetViewportOrg(ScaledDC* sdc, int dx, int dy, POINT* old)
{
    if (!sdc)
        return 0;
    return SdcSetViewportOrg(sdc, sdc->viewportOrgX + dx, sdc->viewportOrgY + dy, old);
}

int SdcSetWindowExt(ScaledDC* sdc, int x, int y, SIZE* old)
{
    if (!sdc)
        return 0;
    sdcStoreOldSize(old, sdc->windowExtX, sdc->windowExtY);
    sdc->windowExtX = x;
    sdc->windowExtY = y;
    if (!sdc->isMetafile)
        return 1;
    // 846 world units are one pixel at 300 dots per inch; the larger axis stays within 16000.
    sdc->viewportOrgX = sdc->viewportOrgY = 0;
    int ex = x / 846;
    int ey = y / 846;
    if (std::abs(ex) > kSdcLimit || std::abs(ey) > kSdcLimit) {
        double s = std::fmax(std::fabs(ex * 0.0000625), std::fabs(ey * 0.0000625));
        ex = static_cast<int>(std::round(ex / s));
        ey = static_cast<int>(std::round(ey / s));
    }
    sdc->viewportExtX = std::abs(ex);
    sdc->viewportExtY = std::abs(ey);
    SetWindowExtEx(sdc->hdc, sdc->viewportExtX, sdc->viewportExtY, nullptr);
    SetWindowOrgEx(sdc->hdc, 0, 0, nullptr);
    return 1;
}

int SdcScaleViewportExt(ScaledDC* sdc, int xNum, int xDenom, int yNum, int yDenom, SIZE* old)
{
    sdcStoreOldSize(old, sdc->viewportExtX, sdc->viewportExtY);
    sdc->viewportExtX = static_cast<int32_t>(static_cast<int64_t>(sdc->viewportExtX) * xNum / xDenom);
    sdc->viewportExtY = static_cast<int32_t>(static_cast<int64_t>(sdc->viewportExtY) * yNum / yDenom);
    return 1;
}

int SdcGetWindowOrg(const ScaledDC* sdc, POINT* out)
{
    if (!out)
        return 0;
    sdcStoreOld(out, sdc->windowOrgX, sdc->windowOrgY);
    return 1;
}

int SdcGetWindowExt(const ScaledDC* sdc, SIZE* out)
{
    if (!out)
        return 0;
    sdcStoreOldSize(out, sdc->windowExtX, sdc->windowExtY);
    return 1;
}

int SdcGetViewportOrg(const ScaledDC* sdc, POINT* out)
{
    if (!out)
        return 0;
    sdcStoreOld(out, sdc->viewportOrgX, sdc->viewportOrgY);
    return 1;
}

int SdcGetViewportExt(const ScaledDC* sdc, SIZE* out)
{
    if (!out)
        return 0;
    sdcStoreOldSize(out, sdc->viewportExtX, sdc->viewportExtY);
    return 1;
}

void SdcResetMapping(ScaledDC* sdc)
{
    sdcRecordIdentity(sdc, MM_ANISOTROPIC);
    sdcDeviceOneToOne(sdc->hdc);
}

int SdcSaveDC(ScaledDC* sdc)
{
    int deviceSave = SaveDC(sdc->hdc);
    SdcSavedState* state = nullptr;
    if (sdc->saveTop + 1 < kSdcMaxSaveLevels)
        state = new (std::nothrow) SdcSavedState{deviceSave, *sdc};
    if (state && !sdc->savedStates) {
        sdc->savedStates = new (std::nothrow) SdcSavedState*[kSdcMaxSaveLevels]();
        if (!sdc->savedStates) {
            delete state;
            state = nullptr;
        }
    }
    if (!state) {
        RestoreDC(sdc->hdc, deviceSave);
        return 0;
    }
    sdc->savedStates[++sdc->saveTop] = state;
    return sdc->saveTop + 1;
}

int SdcRestoreDC(ScaledDC* sdc, int level)
{
    if (level == 0)
        return 0;
    int index = level > 0 ? level - 1 : sdc->saveTop + 1 + level;
    if (index < 0 || index > sdc->saveTop)
        return 0;
    while (sdc->saveTop > index)
        delete sdc->savedStates[sdc->saveTop--];
    SdcSavedState* state = sdc->savedStates[index];
    RestoreDC(sdc->hdc, state->deviceSave);
    const ScaledDC& saved = state->record;
    sdc->mapMode = saved.mapMode;
    sdc->windowExtX = saved.windowExtX;
    sdc->windowExtY = saved.windowExtY;
    sdc->viewportExtX = saved.viewportExtX;
    sdc->viewportExtY = saved.viewportExtY;
    sdc->windowOrgX = saved.windowOrgX;
    sdc->windowOrgY = saved.windowOrgY;
    sdc->viewportOrgX = saved.viewportOrgX;
    sdc->viewportOrgY = saved.viewportOrgY;
    delete state;
    sdc->savedStates[index] = nullptr;
    sdc->saveTop = index - 1;
    if (sdc->saveTop < 0)
        sdcReleaseStack(sdc);
    return 1;
}

BOOL SdcSetBrushOrg(ScaledDC* sdc, int x, int y, POINT* old)
{
    return SetBrushOrgEx(sdc->hdc, x, y, old);
}

// ---------------------------------------------------------------------------------------------
// Construction and release

ScaledDC* SdcGetDC(HWND hwnd)
{
    HDC hdc = GetDC(hwnd);
    if (!hdc)
        return nullptr;
    ScaledDC* sdc = sdcNewRecord(hdc, MM_ANISOTROPIC);
    if (!sdc)
        ReleaseDC(hwnd, hdc);
    return sdc;
}

int SdcReleaseDC(HWND hwnd, ScaledDC* sdc)
{
    int result = ReleaseDC(hwnd, sdc->hdc);
    sdcFree(sdc);
    return result;
}

ScaledDC* SdcBeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    HDC hdc = BeginPaint(hwnd, ps);
    if (!hdc)
        return nullptr;
    ScaledDC* sdc = sdcNewRecord(hdc, MM_TEXT);
    if (!sdc)
        EndPaint(hwnd, ps);
    return sdc;
}

BOOL SdcEndPaint(HWND hwnd, const PAINTSTRUCT* ps, ScaledDC* sdc)
{
    sdcFree(sdc);
    return EndPaint(hwnd, ps);
}

ScaledDC* SdcCreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devMode)
{
    return sdcWrapNewDC(CreateDC(driver, device, output, devMode));
}

ScaledDC* SdcCreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devMode)
{
    return sdcWrapNewDC(CreateIC(driver, device, output, devMode));
}

ScaledDC* SdcCreateCompatibleDC(const ScaledDC* sdc)
{
    return sdcWrapNewDC(CreateCompatibleDC(sdc ? sdc->hdc : nullptr));
}

ScaledDC* SdcCreateMetaFile(LPCSTR file)
{
    return sdcWrapMetafile(CreateMetaFile(file), 1);
}

ScaledDC* SdcCreateEnhMetaFile(const ScaledDC* reference, LPCSTR file, const RECT* frame, LPCSTR description)
{
    return sdcWrapMetafile(CreateEnhMetaFile(reference ? reference->hdc : nullptr, file, frame, description), 0);
}

int SdcDeleteDC(ScaledDC* sdc)
{
    DeleteDC(sdc->hdc);
    sdcFree(sdc);
    return 1;
}

ScaledDC* SdcAttachDC(HDC hdc)
{
    if (!hdc)
        return nullptr;
    ScaledDC* sdc = new (std::nothrow) ScaledDC{};
    if (!sdc)
        return nullptr;
    sdc->hdc = hdc;
    sdc->saveTop = -1;
    sdc->mapMode = GetMapMode(hdc);
    SIZE size = {1, 1};
    POINT org = {0, 0};
    GetWindowExtEx(hdc, &size);
    sdc->windowExtX = size.cx;
    sdc->windowExtY = size.cy;
    GetViewportExtEx(hdc, &size);
    sdc->viewportExtX = size.cx;
    sdc->viewportExtY = size.cy;
    GetWindowOrgEx(hdc, &org);
    sdc->windowOrgX = org.x;
    sdc->windowOrgY = org.y;
    GetViewportOrgEx(hdc, &org);
    sdc->viewportOrgX = org.x;
    sdc->viewportOrgY = org.y;
    sdcDeviceOneToOne(hdc);
    return sdc;
}

HDC SdcDetachDC(ScaledDC* sdc)
{
    HDC hdc = sdc->hdc;
    sdcFree(sdc);
    return hdc;
}
