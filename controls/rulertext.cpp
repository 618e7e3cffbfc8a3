// The text layout of the rulers: bands with gaps along both rulers, the paragraph's indent knobs
// and its tab stops on the horizontal ruler, and the drags that change them. Every drag keeps
// the records as they were at the press, so that a lost capture or a cancel puts them back.
#include "controls/ruler_internal.h"

#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr UINT kTabLimitText = 21765;    // "There are already %d tabs ..."
constexpr UINT kTabLimitCaption = 21766;
// The least a gap keeps while a drag narrows it, and the least a band keeps (world units).
constexpr LONG kLeastGap = 9;
constexpr LONG kLeastBand = 25;
// Glyph cells of the knob strip and the offset of the highlighted forms in both strips.
constexpr int kGripCell = 0;
constexpr int kLeftKnobCell = 1;
constexpr int kRightKnobCell = 2;
constexpr int kFirstLineKnobCell = 3;
constexpr int kHighlighted = 4;

bool isHorizontal(HWND hwnd)
{
    return RulerWhichOf(hwnd) == RulerHorizontal;
}

RulerBands& bandsOf(RulerSet* set, bool bHorizontal)
{
    return bHorizontal ? set->bandsH : set->bandsV;
}

RECT& bandRectOf(RulerSet* set, bool bHorizontal)
{
    return bHorizontal ? set->bandRectH : set->bandRectV;
}

LONG bandCount(const RulerBands& bands)
{
    return bands.Count >= 1 && bands.Count <= kRulerMaxBands ? bands.Count : 0;
}

int tabCount(const RulerSet* set)
{
    const LONG count = set->tabs.Count & 0xFFFF;
    return count >= 1 && count <= kRulerMaxTabs ? static_cast<int>(count) : 0;
}

// Every size and every gap but the last.
LONG axisLength(const RulerBands& bands)
{
    const LONG count = bandCount(bands);
    LONG length = 0;
    for (LONG i = 0; i < count; ++i)
        length += bands.Pairs[i].Size + (i + 1 < count ? bands.Pairs[i].Gap : 0);
    return length;
}

LONG worldOfPixels(const RulerSet* set, int flags, int pixels)
{
    const double resolution = (flags & 2) ? set->resolutionY : set->resolutionX;
    const double scale = (flags & 2) ? set->scaleY : set->scaleX;
    if (scale == 0.0)
        return 0;
    return RulerRoundAway(UnitToInternal(UNIT_PIXEL, resolution, pixels) / scale);
}

int tabCellOf(LONG kind)
{
    static const int cells[4] = {1, 2, 4, 3};
    return kind >= 0 && kind < 4 ? cells[kind] : cells[0];
}

// The kind a stop added by a click takes from the new-tab selector.
LONG kindOfSelector(int selector)
{
    switch (selector) {
    case 2: return 1;
    case 3: return 3;
    case 4: return 2;
    default: return 0;
    }
}

int tabX(const RulerSet* set, int index)
{
    return set->columnRect.left + RulerTextPixels(set, 1, set->tabs.Stops[index].Position);
}

// The gaps of an axis as pixel spans along it, walked as the painter walks them.
struct GapSpan {
    int start;
    int end;
};
int gapSpans(const RulerSet* set, bool bHorizontal, GapSpan* out)
{
    const RulerBands& bands = bHorizontal ? set->bandsH : set->bandsV;
    const RECT& b = bHorizontal ? set->bandRectH : set->bandRectV;
    const LONG count = bandCount(bands);
    const int flags = bHorizontal ? 1 : 2;
    int start = bHorizontal ? b.left : b.top;
    int n = 0;
    for (LONG i = 0; i + 1 < count; ++i) {
        const int gapStart = start + RulerTextPixels(set, flags, bands.Pairs[i].Size);
        const int gapEnd = gapStart + RulerTextPixels(set, flags, bands.Pairs[i].Gap);
        out[n++] = GapSpan{gapStart, gapEnd};
        start = gapEnd;
    }
    return n;
}

// The gap under a ruler point and the handle it offers (-1 none); -1 when no gap is hit.
int hitGap(const RulerSet* set, bool bHorizontal, POINT point, int* handle)
{
    const RulerBands& bands = bHorizontal ? set->bandsH : set->bandsV;
    if (bandCount(bands) < 2)
        return -1;
    RECT area = bHorizontal ? set->bandRectH : set->bandRectV;
    if (bHorizontal)
        InflateRect(&area, 0, -1);
    else
        InflateRect(&area, -1, 0);
    if (!PtInRect(&area, point))
        return -1;
    const int along = bHorizontal ? point.x : point.y;
    GapSpan spans[kRulerMaxBands];
    const int n = gapSpans(set, bHorizontal, spans);
    for (int i = 0; i < n; ++i) {
        const GapSpan& g = spans[i];
        const bool hit = g.end > g.start ? along >= g.start && along < g.end : along == g.start;
        if (!hit)
            continue;
        const int middle = (g.start + g.end) / 2;
        if (along >= g.start - 2 && along < g.start + 4)
            *handle = 1;
        else if (along >= g.end - 4 && along < g.end + 2)
            *handle = 2;
        else if (!set->linked && along >= middle - 4 && along < middle + 4)
            *handle = 3;
        else
            *handle = -1;
        return i;
    }
    return -1;
}

void redrawRuler(HWND hwnd, BOOL erase)
{
    if (!hwnd)
        return;
    InvalidateRect(hwnd, nullptr, erase);
    UpdateWindow(hwnd);
}

void saveRecords(RulerSet* set)
{
    set->savedBands = set->dragKind == 2 ? set->bandsV : set->bandsH;
    set->savedIndents = set->indents;
    set->savedTabs = set->tabs;
}

// Takes the capture for a drag of the given state.
void beginDrag(RulerSet* set, HWND hwnd, int state, POINT point)
{
    set->dragKind = RulerValueOf(RulerWhichOf(hwnd));
    set->dragWindow = hwnd;
    saveRecords(set);
    set->press = RulerToClient(set, hwnd, point);
    set->previous = set->press;
    SetCapture(hwnd);
    set->state = state;
}

// Ends a drag: the state first, so that giving the capture back is not taken for its loss.
void endDrag(RulerSet* set, HWND hwnd)
{
    set->state = RulerStateIdle;
    set->dragWindow = nullptr;
    if (hwnd && GetCapture() == hwnd)
        ReleaseCapture();
}

// --------------------------------------------------------------------------------------------
// Painting

HPEN solidPen(int colourIndex)
{
    return CreatePen(PS_SOLID, 1, GetSysColor(colourIndex));
}

// A raised bar over a gap. Along the axis the bar runs from `a` to `b` (exclusive), across it
// from `c` to `d`.
void paintGrip(const RulerSet* set, HDC hdc, bool bHorizontal, int a, int b, int c, int d)
{
    const auto point = [&](int along, int across) {
        return bHorizontal ? POINT{along, across} : POINT{across, along};
    };
    const auto span = [&](int along, int from, int to) {
        const POINT p0 = point(along, from), p1 = point(along, to);
        RulerLine(hdc, p0.x, p0.y, p1.x, p1.y);
    };
    RECT bar = bHorizontal ? RECT{a, c, b, d} : RECT{c, a, d, b};
    HBRUSH face = UiGetFaceBrush();
    FillRect(hdc, &bar, face ? face : GetSysColorBrush(COLOR_BTNFACE));
    const int length = b - a;
    if (length <= 0)
        return;
    HPEN shadow = solidPen(COLOR_BTNSHADOW);
    HPEN highlight = solidPen(COLOR_BTNHIGHLIGHT);
    {
        DcSelect pen(hdc, GetStockObject(BLACK_PEN));
        span(a, c, d);
        span(b - 1, c, d);
        if (length > 2) {
            SelectObject(hdc, shadow);
            span(b - 2, c, d);
            SelectObject(hdc, highlight);
            span(a + 1, c, d);
        }
        if (length > 24) {
            // Two ridges, 3 pixels wide and 8 tall, centred across the bar.
            const int top = (c + d - 8) / 2;
            for (int at : {a + 3, b - 7 - 3}) {
                SelectObject(hdc, highlight);
                span(at, top, top + 8);
                SelectObject(hdc, shadow);
                span(at + 2, top, top + 8);
            }
        }
    }
    DeleteObject(shadow);
    DeleteObject(highlight);
    if (!set->linked && length >= 37 && rulerModule().knobGlyphs) {
        const POINT at = point((a + b - 12) / 2, (c + d - 9) / 2);
        ImageList_Draw(rulerModule().knobGlyphs, kGripCell, hdc, at.x, at.y, ILD_TRANSPARENT);
    }
}

void drawGlyph(HIMAGELIST list, int cell, HDC hdc, int x, int y)
{
    if (list)
        ImageList_Draw(list, cell, hdc, x, y, ILD_TRANSPARENT);
}

void paintKnobs(RulerSet* set, HDC hdc)
{
    const RECT& c = set->columnRect;
    const RECT& b = set->bandRectH;
    RulerIndents& in = set->indents;
    HIMAGELIST list = rulerModule().knobGlyphs;
    if (set->knobMask & 1) {
        const int x = c.left + RulerTextPixels(set, 1, in.FirstLine) - 4;
        drawGlyph(list, kFirstLineKnobCell, hdc, x, c.top - 1);
        in.FirstLineKnob = RECT{x, c.top - 1, x + 9, c.top + 7};
    }
    if (set->knobMask & 4) {
        const LONG band = set->currentBand < bandCount(set->bandsH) ? set->bandsH.Pairs[set->currentBand].Size : 0;
        const int x = c.left + RulerTextPixels(set, 1, band - in.Right) - 4;
        drawGlyph(list, kRightKnobCell, hdc, x, b.bottom - 9);
        in.RightKnob = RECT{x, b.bottom - 9, x + 9, b.bottom - 1};
    }
    if (set->knobMask & 2) {
        const int x = c.left + RulerTextPixels(set, 1, in.Left) - 4;
        drawGlyph(list, kLeftKnobCell, hdc, x, b.bottom - 9);
        in.LeftKnob = RECT{x, b.bottom - 9, x + 9, c.bottom};
    }
}

void paintTabs(RulerSet* set, HDC hdc)
{
    const int count = tabCount(set);
    for (int i = 0; i < count; ++i) {
        const int x = tabX(set, i);
        if (x >= set->columnRect.right)
            break;
        drawGlyph(rulerModule().tabGlyphs, tabCellOf(set->tabs.Stops[i].Kind), hdc, x - 3, set->bandRectH.bottom - 9);
    }
}

// --------------------------------------------------------------------------------------------
// Drags

void applyBandStep(RulerBands& bands, int index, int handle, bool linked, LONG w, LONG d)
{
    const LONG n = bandCount(bands);
    if (index < 0 || index + 1 >= n || handle < 1)
        return;
    RulerBandPair* p = bands.Pairs;
    const LONG k = index;
    const bool forward = d < 0; // right or down
    const LONG aw = std::abs(w);
    if (linked) {
        const LONG f = static_cast<LONG>(static_cast<long long>(w) * (n - 1) / n);
        const LONG af = std::abs(f);
        if (handle == 1 && forward && p[k].Gap >= kLeastGap) {
            for (LONG i = 0; i < n; ++i) {
                p[i].Gap += w;
                p[i].Size += af;
            }
        } else if (handle == 1 && !forward && p[k + 1].Size >= kLeastBand) {
            for (LONG i = 0; i < n; ++i) {
                p[i].Gap += w;
                p[i].Size -= f;
            }
        } else if (handle == 2 && !forward && p[k].Gap >= kLeastGap) {
            for (LONG i = 0; i < n; ++i) {
                p[i].Gap -= w;
                p[i].Size += f;
            }
        } else if (handle == 2 && forward && p[k + 1].Size >= kLeastBand) {
            for (LONG i = 0; i < n; ++i) {
                p[i].Gap += aw;
                p[i].Size += f;
            }
        }
        return;
    }
    switch (handle) {
    case 1:
        // The end of band k: right narrows the gap, left narrows the band.
        if (forward && p[k].Gap >= kLeastGap) {
            p[k].Gap -= aw;
            p[k].Size += aw;
        } else if (!forward && p[k].Size >= kLeastBand) {
            p[k].Size -= w;
            p[k].Gap += w;
        }
        break;
    case 2:
        if (!forward && p[k].Gap >= kLeastGap) {
            p[k].Gap -= w;
            p[k + 1].Size += w;
        } else if (forward && p[k + 1].Size >= kLeastBand) {
            p[k].Gap += aw;
            p[k + 1].Size -= aw;
        }
        break;
    case 3:
        if (forward && p[k + 1].Size >= kLeastBand) {
            p[k].Size += aw;
            p[k + 1].Size -= aw;
        } else if (!forward && p[k].Size >= kLeastBand) {
            p[k].Size -= w;
            p[k + 1].Size += w;
        }
        break;
    default:
        break;
    }
}

bool bandsSound(const RulerBands& bands)
{
    const LONG n = bandCount(bands);
    for (LONG i = 0; i < n; ++i)
        if (bands.Pairs[i].Size < 0 || (i + 1 < n && bands.Pairs[i].Gap < 0))
            return false;
    return true;
}

// One step of a gap drag. A step that would make a band or a gap negative is shortened to the
// longest that does not: a fast mouse would otherwise turn the layout inside out.
void bandStep(RulerSet* set, bool bHorizontal, LONG d)
{
    RulerBands& bands = bandsOf(set, bHorizontal);
    const LONG w = worldOfPixels(set, bHorizontal ? 1 : 2, d);
    const LONG sign = d < 0 ? -1 : 1;
    const auto stepped = [&](LONG magnitude) {
        RulerBands next = bands;
        applyBandStep(next, set->bandIndex, set->bandHandle, set->linked != 0, sign * magnitude, d);
        return next;
    };
    LONG good = 0;
    LONG bad = std::abs(w);
    if (bandsSound(stepped(bad))) {
        good = bad;
    } else {
        while (bad - good > 1) {
            const LONG middle = good + (bad - good) / 2;
            (bandsSound(stepped(middle)) ? good : bad) = middle;
        }
    }
    if (good > 0)
        bands = stepped(good);
}

void startKnobDrag(RulerSet* set, HWND hwnd, POINT point, int kind, int cell, const RECT& knob)
{
    const RulerIndents& in = set->indents;
    const LONG band = set->currentBand < bandCount(set->bandsH) ? set->bandsH.Pairs[set->currentBand].Size : 0;
    LONG low = 0, high = 0;
    switch (kind) {
    case RulerKnobFirstLine:
    case RulerKnobLeft:
        high = band - in.Right;
        break;
    case RulerKnobBoth:
        low = std::max<LONG>(0, in.Left - in.FirstLine);
        high = (in.FirstLine > in.Left ? band + in.Left - in.FirstLine : band) - in.Right;
        break;
    default:
        low = std::max(in.FirstLine, in.Left);
        high = band;
        break;
    }
    set->knobKind = kind;
    set->hotSpotX = point.x - knob.left;
    set->imageY = knob.top;
    const int left = set->columnRect.left + set->hotSpotX - 4;
    set->limitLow = left + RulerTextPixels(set, 1, low);
    set->limitHigh = std::max(set->limitLow, left + RulerTextPixels(set, 1, high));
    beginDrag(set, hwnd, RulerStateKnobDrag, point);
    {
        DcWindow hdc(hwnd);
        drawGlyph(rulerModule().knobGlyphs, cell + kHighlighted, hdc, knob.left, knob.top);
    }
    if (rulerModule().knobGlyphs && ImageList_BeginDrag(rulerModule().knobGlyphs, cell, set->hotSpotX, 0))
        ImageList_DragEnter(hwnd, knob.left + set->hotSpotX, set->imageY);
}

void startTabDrag(RulerSet* set, HWND hwnd, POINT point, int index)
{
    const int x = tabX(set, index) - 3;
    const int cell = tabCellOf(set->tabs.Stops[index].Kind);
    set->tabIndex = index;
    set->imageY = set->bandRectH.bottom - 9;
    set->hotSpotX = point.x - x;
    beginDrag(set, hwnd, RulerStateTabDrag, point);
    {
        DcWindow hdc(hwnd);
        drawGlyph(rulerModule().tabGlyphs, cell + kHighlighted, hdc, x, set->imageY);
    }
    if (rulerModule().tabGlyphs && ImageList_BeginDrag(rulerModule().tabGlyphs, cell, set->hotSpotX, 0))
        ImageList_DragEnter(hwnd, point.x, set->imageY);
}

void endImageDrag(HWND hwnd)
{
    ImageList_DragLeave(hwnd);
    ImageList_EndDrag();
}

void releaseKnob(RulerSet* set, POINT point)
{
    const int x = std::clamp<int>(point.x, set->limitLow, set->limitHigh);
    const LONG p = worldOfPixels(set, 1, x - set->hotSpotX + 4 - set->columnRect.left);
    const LONG band = set->currentBand < bandCount(set->bandsH) ? set->bandsH.Pairs[set->currentBand].Size : 0;
    RulerIndents& in = set->indents;
    switch (set->knobKind) {
    case RulerKnobFirstLine:
        in.FirstLine = p;
        break;
    case RulerKnobLeft:
        in.Left = p;
        break;
    case RulerKnobBoth:
        in.FirstLine += p - in.Left;
        in.Left = p;
        break;
    default:
        in.Right = band - p;
        break;
    }
}

// Moves the dragged stop to its new position, or removes it when dropped off the column.
void releaseTab(RulerSet* set, POINT point)
{
    const int count = tabCount(set);
    const int index = set->tabIndex;
    if (index < 0 || index >= count)
        return;
    RulerTabs& tabs = set->tabs;
    RulerTabStop stop = tabs.Stops[index];
    std::copy(tabs.Stops + index + 1, tabs.Stops + count, tabs.Stops + index);
    if (!PtInRect(&set->columnRect, point)) {
        tabs.Count = (tabs.Count & ~0xFFFF) | (count - 1);
        return;
    }
    const LONG old = stop.Position;
    stop.Position = worldOfPixels(set, 1, point.x - set->hotSpotX + 3 - set->columnRect.left);
    // Moving right it stays before stops of the same position, moving left after them.
    int at = 0;
    if (stop.Position >= old)
        while (at < count - 1 && tabs.Stops[at].Position < stop.Position)
            ++at;
    else
        while (at < count - 1 && tabs.Stops[at].Position <= stop.Position)
            ++at;
    std::copy_backward(tabs.Stops + at, tabs.Stops + count - 1, tabs.Stops + count);
    tabs.Stops[at] = stop;
}

void addTab(RulerSet* set, HWND hwnd, POINT point)
{
    const int count = tabCount(set);
    if (!PtInRect(&set->columnRect, point))
        return;
    for (int i = 0; i < count; ++i)
        if (std::abs(point.x - tabX(set, i)) <= 4)
            return;
    if (count >= kRulerMaxTabs) {
        // The record holds 64 stops: the 64th can be added, a 65th is refused with the warning.
        char text[160] = {};
        std::snprintf(text, sizeof text, ResLoadString(kTabLimitText), kRulerMaxTabs);
        const std::string caption = ResLoadString(kTabLimitCaption);
        MessageBox(nullptr, text, caption.c_str(), MB_ICONWARNING);
        return;
    }
    const LONG p = worldOfPixels(set, 1, point.x - set->columnRect.left);
    int at = 0;
    while (at < count && set->tabs.Stops[at].Position <= p)
        ++at;
    RulerTabs& tabs = set->tabs;
    std::copy_backward(tabs.Stops + at, tabs.Stops + count, tabs.Stops + count + 1);
    tabs.Stops[at] = RulerTabStop{0, kindOfSelector(set->newTabKind), p};
    tabs.Count = count + 1;
    set->dragKind = RulerValueOf(RulerWhichOf(hwnd));
    RulerNotify(set, RULER_TAB_ADDED, set->dragKind);
    if (IsWindow(hwnd))
        InvalidateRect(hwnd, nullptr, TRUE);
}

// What a press of the text layout lies on, in the order the press tries them: a knob, a gap,
// a tab stop.
enum : int { kHitNone = 0, kHitGap = 3, kHitKnob = 4, kHitTab = 5 };
struct TextHit {
    int type = kHitNone;
    int knobKind = 0;
    int cell = 0;
    RECT knob{};
    int gap = -1;
    int handle = -1;
    int tab = -1;
};

TextHit hitTest(RulerSet* set, HWND hwnd, POINT point)
{
    TextHit hit;
    const bool bHorizontal = isHorizontal(hwnd);
    if (bHorizontal && set->showIndents) {
        const RulerIndents& in = set->indents;
        struct Knob {
            int bit;
            const RECT& rect;
            int kind;
            int cell;
        };
        const Knob knobs[] = {
            {2, in.LeftKnob, RulerKnobLeft, kLeftKnobCell},
            {4, in.RightKnob, RulerKnobRight, kRightKnobCell},
            {1, in.FirstLineKnob, RulerKnobFirstLine, kFirstLineKnobCell},
        };
        for (const Knob& k : knobs)
            if ((set->knobMask & k.bit) && PtInRect(&k.rect, point)) {
                hit.type = kHitKnob;
                hit.knobKind = k.kind;
                hit.cell = k.cell;
                hit.knob = k.rect;
                return hit;
            }
    }
    hit.gap = hitGap(set, bHorizontal, point, &hit.handle);
    if (hit.gap >= 0) {
        hit.type = kHitGap;
        return hit;
    }
    if (bHorizontal && set->showTabs) {
        hit.tab = RulerTextTabAt(set, point);
        if (hit.tab >= 0)
            hit.type = kHitTab;
    }
    return hit;
}

void startHit(RulerSet* set, HWND hwnd, POINT point, const TextHit& hit)
{
    switch (hit.type) {
    case kHitKnob:
        startKnobDrag(set, hwnd, point, hit.knobKind, hit.cell, hit.knob);
        break;
    case kHitGap:
        set->bandIndex = hit.gap;
        set->bandHandle = hit.handle;
        beginDrag(set, hwnd, RulerStateBandDrag, point);
        break;
    case kHitTab:
        startTabDrag(set, hwnd, point, hit.tab);
        break;
    default:
        break;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared with ruler.cpp

int RulerTextPixels(const RulerSet* set, int flags, double world)
{
    const double resolution = (flags & 2) ? set->resolutionY : set->resolutionX;
    const double scale = (flags & 2) ? set->scaleY : set->scaleX;
    return static_cast<int>(RulerRoundAway(UnitFromInternal(UNIT_PIXEL, resolution, world * scale)));
}

void RulerTextLayout(RulerSet* set)
{
    if (set->horizontal) {
        RECT r;
        GetClientRect(set->horizontal, &r);
        r.top += 2;
        r.bottom -= 3;
        r.left = RulerFromClient(set, set->horizontal, POINT{set->pixelOffsetX, 0}).x;
        const LONG length = axisLength(set->bandsH);
        if (length != 0)
            r.right = r.left + RulerTextPixels(set, 1, length);
        set->bandRectH = r;
    }
    if (set->vertical) {
        RECT r;
        GetClientRect(set->vertical, &r);
        r.left += 3;
        r.right -= 3;
        r.top = RulerFromClient(set, set->vertical, POINT{0, set->pixelOffsetY}).y;
        const LONG length = axisLength(set->bandsV);
        if (length != 0)
            r.bottom = r.top + RulerTextPixels(set, 2, length);
        set->bandRectV = r;
    }
    set->columnRect = set->bandRectH;
}

void RulerTextPaintField(RulerSet* set, HWND hwnd, HDC hdc)
{
    RulerTextLayout(set);
    const RECT& b = bandRectOf(set, isHorizontal(hwnd));
    if (b.right <= b.left || b.bottom <= b.top)
        return;
    FillRect(hdc, &b, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // A sunken edge two pixels wide.
    HPEN shadow = solidPen(COLOR_BTNSHADOW);
    HPEN highlight = solidPen(COLOR_BTNHIGHLIGHT);
    HPEN face = solidPen(COLOR_BTNFACE);
    {
        DcSelect pen(hdc, shadow);
        RulerLine(hdc, b.left, b.bottom - 1, b.left, b.top);
        RulerLine(hdc, b.left, b.top, b.right, b.top);
        SelectObject(hdc, GetStockObject(BLACK_PEN));
        RulerLine(hdc, b.left + 1, b.bottom - 2, b.left + 1, b.top + 1);
        RulerLine(hdc, b.left + 1, b.top + 1, b.right - 1, b.top + 1);
        SelectObject(hdc, highlight);
        RulerLine(hdc, b.left, b.bottom - 1, b.right - 1, b.bottom - 1);
        RulerLine(hdc, b.right - 1, b.bottom - 1, b.right - 1, b.top - 1);
        SelectObject(hdc, face);
        RulerLine(hdc, b.left + 1, b.bottom - 2, b.right - 2, b.bottom - 2);
        RulerLine(hdc, b.right - 2, b.bottom - 2, b.right - 2, b.top);
    }
    DeleteObject(shadow);
    DeleteObject(highlight);
    DeleteObject(face);
}

void RulerTextPaintMarks(RulerSet* set, HWND hwnd, HDC hdc)
{
    const bool bHorizontal = isHorizontal(hwnd);
    if (bHorizontal && set->showTabs)
        paintTabs(set, hdc);
    const RECT& b = bandRectOf(set, bHorizontal);
    GapSpan spans[kRulerMaxBands];
    const int n = gapSpans(set, bHorizontal, spans);
    for (int i = 0; i < n; ++i) {
        if (bHorizontal)
            paintGrip(set, hdc, true, spans[i].start, spans[i].end, b.top + 2, b.bottom - 1);
        else
            paintGrip(set, hdc, false, spans[i].start, spans[i].end, b.left + 2, b.right - 1);
    }
    if (bHorizontal && set->showIndents)
        paintKnobs(set, hdc);
}

void RulerTextPress(RulerSet* set, HWND hwnd, POINT point)
{
    RulerTextLayout(set);
    const TextHit hit = hitTest(set, hwnd, point);
    if (hit.type == kHitKnob || hit.type == kHitTab) {
        // The owner hears of the press first and may start the drag itself; else it starts here.
        set->press = RulerToClient(set, hwnd, point);
        set->pressTold = 1;
        RulerNotify(set, hit.type == kHitKnob ? RULER_KNOB_PRESS : RULER_TAB_PRESS,
                    RulerValueOf(RulerWhichOf(hwnd)));
        set->pressTold = 0;
        if (set->state == RulerStateIdle && IsWindow(hwnd))
            startHit(set, hwnd, point, hit);
        return;
    }
    if (hit.type == kHitGap) {
        startHit(set, hwnd, point, hit);
        return;
    }
    if (isHorizontal(hwnd) && set->showTabs)
        addTab(set, hwnd, point);
}

int RulerTextBeginDrag(RulerSet* set, HWND hwnd, int type, POINT point)
{
    if (set->layout != 1 || set->state != RulerStateIdle)
        return 0;
    RulerTextLayout(set);
    const TextHit hit = hitTest(set, hwnd, point);
    if (hit.type != type)
        return 0;
    startHit(set, hwnd, point, hit);
    return 1;
}

LONG RulerGetNewTabKind(RulerSet* set)
{
    return set ? kindOfSelector(set->newTabKind) : 0;
}

int RulerTextTabAt(RulerSet* set, POINT point)
{
    RulerTextLayout(set);
    const RECT& b = set->bandRectH;
    if (!set->showTabs || !PtInRect(&b, point) || point.y < b.bottom - 9 || point.y > b.bottom - 2)
        return -1;
    const int count = tabCount(set);
    for (int i = 0; i < count; ++i) {
        const int x = tabX(set, i);
        if (point.x >= x - 3 && point.x <= x + 5)
            return i;
    }
    return -1;
}

void RulerTextSetTabKind(RulerSet* set, UINT nCommand)
{
    struct TabCommand {
        UINT nCommand;
        LONG kind;
        int selector;
    };
    static const TabCommand commands[] = {
        {RULER_CMD_TAB_LEFT, 0, 1},
        {RULER_CMD_TAB_CENTRE, 2, 4},
        {RULER_CMD_TAB_RIGHT, 1, 2},
        {RULER_CMD_TAB_DECIMAL, 3, 3},
    };
    for (const TabCommand& c : commands) {
        if (c.nCommand != nCommand)
            continue;
        if (set->menuTab >= 0 && set->menuTab < tabCount(set)) {
            set->tabs.Stops[set->menuTab].Kind = c.kind;
            if (set->horizontal)
                InvalidateRect(set->horizontal, nullptr, FALSE);
            RulerNotify(set, RULER_TAB_ADDED, set->dragKind);
        } else {
            set->newTabKind = c.selector;
            if (set->corner)
                InvalidateRect(set->corner, nullptr, FALSE);
        }
        return;
    }
}

int RulerTextMove(RulerSet* set, HWND hwnd, POINT point, bool bButton)
{
    switch (set->state) {
    case RulerStateIdle: {
        if (set->layout != 1)
            return 0;
        int handle = -1;
        const bool bHorizontal = isHorizontal(hwnd);
        if (!bButton && RulerWhichOf(hwnd) != RulerCorner && hitGap(set, bHorizontal, point, &handle) >= 0 &&
            handle != -1)
            SetCursor(LoadCursor(nullptr, bHorizontal ? IDC_SIZEWE : IDC_SIZENS));
        return 1;
    }
    case RulerStateKnobDrag:
        if (hwnd == set->dragWindow)
            ImageList_DragMove(std::clamp<int>(point.x, set->limitLow, set->limitHigh), set->imageY);
        return 1;
    case RulerStateTabDrag:
        if (hwnd == set->dragWindow) {
            ImageList_DragShowNolock(PtInRect(&set->columnRect, point));
            ImageList_DragMove(point.x, set->imageY);
        }
        return 1;
    case RulerStateBandDrag: {
        if (hwnd != set->dragWindow)
            return 1;
        const bool bHorizontal = isHorizontal(hwnd);
        if (!PtInRect(&bandRectOf(set, bHorizontal), point))
            return 1;
        const POINT current = RulerToClient(set, hwnd, point);
        const LONG d = bHorizontal ? set->previous.x - current.x : set->previous.y - current.y;
        set->drop = current;
        if (d != 0)
            bandStep(set, bHorizontal, d);
        RulerTextLayout(set);
        redrawRuler(hwnd, FALSE);
        set->previous = current;
        return 1;
    }
    default:
        return 0;
    }
}

void RulerTextRelease(RulerSet* set, HWND hwnd, POINT point)
{
    const int state = set->state;
    if (hwnd != set->dragWindow)
        return;
    RulerTextLayout(set);
    set->drop = RulerToClient(set, hwnd, point);
    switch (state) {
    case RulerStateKnobDrag:
        releaseKnob(set, point);
        endImageDrag(hwnd);
        endDrag(set, hwnd);
        RulerNotify(set, RULER_KNOB_END, set->knobKind);
        break;
    case RulerStateTabDrag:
        releaseTab(set, point);
        endImageDrag(hwnd);
        endDrag(set, hwnd);
        RulerNotify(set, RULER_TAB_END, set->dragKind);
        break;
    case RulerStateBandDrag:
        set->bandHandle = -1;
        endDrag(set, hwnd);
        RulerNotify(set, RULER_BAND_END, set->dragKind);
        break;
    default:
        return;
    }
    // The highlighted glyph drawn at the press goes with the next paint.
    if (IsWindow(hwnd))
        InvalidateRect(hwnd, nullptr, TRUE);
}

// ---------------------------------------------------------------------------------------------
// Operations

int RulerCancelDrag(RulerSet* set)
{
    if (!set)
        return 0;
    if (!RulerInTextDrag(set))
        return RulerEndLineDrag(set);
    const int state = set->state;
    HWND hwnd = set->dragWindow;
    if (state != RulerStateBandDrag)
        endImageDrag(hwnd);
    if (set->dragKind == 2)
        set->bandsV = set->savedBands;
    else
        set->bandsH = set->savedBands;
    set->indents = set->savedIndents;
    set->tabs = set->savedTabs;
    set->bandHandle = -1;
    endDrag(set, hwnd);
    RulerTextLayout(set);
    RulerRedraw(set, 3, TRUE);
    return 1;
}

int RulerInTextDrag(RulerSet* set)
{
    if (!set)
        return 0;
    return set->state == RulerStateKnobDrag || set->state == RulerStateBandDrag || set->state == RulerStateTabDrag;
}

int RulerSetHorizontalBands(RulerSet* set, const RulerBands* bands)
{
    if (!set || !bands)
        return 0;
    set->bandsH = *bands;
    set->bandsH.Count = std::clamp<LONG>(bands->Count, 0, kRulerMaxBands);
    RulerTextLayout(set);
    RulerRedraw(set, 3, TRUE);
    return 1;
}

int RulerSetVerticalBands(RulerSet* set, const RulerBands* bands)
{
    if (!set || !bands)
        return 0;
    set->bandsV = *bands;
    set->bandsV.Count = std::clamp<LONG>(bands->Count, 0, kRulerMaxBands);
    RulerTextLayout(set);
    RulerRedraw(set, 3, TRUE);
    return 1;
}

int RulerGetHorizontalBands(RulerSet* set, RulerBands* out)
{
    if (!set || !out)
        return 0;
    *out = set->bandsH;
    return 1;
}

int RulerGetVerticalBands(RulerSet* set, RulerBands* out)
{
    if (!set || !out)
        return 0;
    *out = set->bandsV;
    return 1;
}

int RulerSetLinkedBands(RulerSet* set, int linked)
{
    if (!set)
        return 0;
    set->linked = linked ? 1 : 0;
    return 1;
}

int RulerSetCurrentBand(RulerSet* set, int index)
{
    if (!set)
        return 0;
    if (index >= 0)
        set->currentBand = index;
    return 1;
}

int RulerSetIndents(RulerSet* set, const RulerIndents* indents)
{
    if (!set || !indents)
        return 0;
    set->indents = *indents;
    RulerTextLayout(set);
    RulerRedraw(set, 3, TRUE);
    return 1;
}

int RulerGetIndents(RulerSet* set, RulerIndents* out)
{
    if (!set || !out)
        return 0;
    *out = set->indents;
    return 1;
}

int RulerSetTabs(RulerSet* set, const RulerTabs* tabs)
{
    if (!set || !tabs)
        return 0;
    set->tabs = *tabs;
    RulerTextLayout(set);
    RulerRedraw(set, 3, TRUE);
    return 1;
}

int RulerGetTabs(RulerSet* set, RulerTabs* out)
{
    if (!set || !out)
        return 0;
    *out = set->tabs;
    return 1;
}

int RulerShowIndents(RulerSet* set, int show)
{
    if (!set)
        return 0;
    set->showIndents = show ? 1 : 0;
    return 1;
}

int RulerShowTabs(RulerSet* set, int show)
{
    if (!set)
        return 0;
    set->showTabs = show ? 1 : 0;
    return 1;
}

int RulerSetStyle(RulerSet* set, int style)
{
    if (!set)
        return 0;
    if (style == RulerStyleText) {
        set->style = RulerStyleText;
        set->layout = 1;
    } else if (style == RulerStyleMeasuring) {
        set->style = RulerStyleMeasuring;
        set->layout = 0;
    }
    set->showIndents = (style & RulerStyleShowIndents) ? 1 : 0;
    set->showTabs = (style & RulerStyleShowTabs) ? 1 : 0;
    if (set->layout == 1) {
        RECT empty{0, 0, 0, 0};
        if (set->horizontal)
            GetClientRect(set->horizontal, &set->bandRectH);
        else
            set->bandRectH = empty;
        if (set->vertical)
            GetClientRect(set->vertical, &set->bandRectV);
        else
            set->bandRectV = empty;
        set->columnRect = set->bandRectH;
    }
    if (style & 0x1E)
        set->newTabKind = 1;
    // The redraw below paints the rulers afresh: no marker stays on them.
    set->marker = set->markerDrawn = POINT{-1, -1};
    RulerRedraw(set, 3, TRUE);
    return 1;
}

int RulerSetPixelOffset(RulerSet* set, POINT point, int flags)
{
    if (!set)
        return 0;
    if ((flags & 1) && set->horizontal)
        set->pixelOffsetX = point.x;
    if ((flags & 2) && set->vertical)
        set->pixelOffsetY = point.y;
    return 1;
}

int RulerGetBandRect(RulerSet* set, int flags, RECT* out)
{
    if (!set || !out)
        return 0;
    *out = (flags & 2) ? set->bandRectV : set->bandRectH;
    return 1;
}
