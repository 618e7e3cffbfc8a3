// Runs of laid-out characters drawn on a device context: GDI text with a brush where the fill
// and outline allow it, else every glyph's outline filled and stroked like any path; characters
// too small to read drawn as boxes. Positions are in the run's text frame: the text matrix takes
// them, like the glyph outlines, to world units. The font manager draws GDI text at positions of
// the same frame through the matrix the font was opened with (the run's) and against the mapping
// it was opened under, so the GDI route hands it the positions untransformed and leaves the
// mapping alone; only the glyph-outline route mirrors mapping and matrix together.
#include "gdiutils/gdufill_internal.h"

#include "colour/colourfx.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr double kMillionthToRadian = 3.14159265358979323846 / 180000000.0;

bool isComplex(WORD type)
{
    return type == FillTypeFountain || (type >= 7 && type <= 11);
}

POINT transformed(const AffineMatrix* matrix, LONG x, LONG y)
{
    POINT p{x, y};
    MatTransformPoints(&p, matrix, 1);
    return p;
}

// The box a greeked character at `position` is drawn as: a third of the size wide, two thirds
// high, closed (five points).
void greekBox(LONG fontSize, POINT position, const AffineMatrix* matrix, POINT* box)
{
    const double a = fontSize;
    const double local[5][2] = {{double(position.x), double(position.y)},
                                {position.x + a / 3, double(position.y)},
                                {position.x + a / 3, position.y + 2 * a / 3},
                                {double(position.x), position.y + 2 * a / 3},
                                {double(position.x), double(position.y)}};
    for (int i = 0; i < 5; ++i)
        box[i] = transformed(matrix, gduTrunc(local[i][0]), gduTrunc(local[i][1]));
}

// Whether characters of this size under this matrix come out smaller than the context's greek
// threshold on its device. Where a character stands does not enter, so a run asks once.
bool greekedAtSize(const GduDrawContext* context, LONG fontSize, const AffineMatrix* matrix)
{
    if (!context || !context->dc || context->greekThreshold <= 0)
        return false;
    if (GduDeviceTechnology(context->dc->hdc) == DT_METAFILE)
        return false;
    POINT p[3] = {{0, 0}, {0, fontSize}, {fontSize, 0}};
    MatTransformPoints(p, matrix, 3);
    SdcLPtoDP(context->dc, p, p, 3);
    const int t = context->greekThreshold;
    for (int k = 1; k < 3; ++k)
        if (std::abs(p[k].x - p[0].x) >= t || std::abs(p[k].y - p[0].y) >= t)
            return false;
    return true;
}

// Saves the scaled DC's state and restores it on every return.
class SavedState {
public:
    explicit SavedState(ScaledDC* sdc) : m_sdc(sdc), m_saved(SdcSaveDC(sdc)) {}
    ~SavedState()
    {
        if (m_saved)
            SdcRestoreDC(m_sdc, -1);
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    ScaledDC* m_sdc;
    int m_saved;
};

// Mirrors the mapping so that GDI draws the font upright, and the matrix with it so that the
// drawing lands where it did.
void adjustMapping(ScaledDC* sdc, AffineMatrix* matrix)
{
    SIZE windowExt, viewportExt;
    POINT windowOrg, viewportOrg;
    SdcGetWindowExt(sdc, &windowExt);
    SdcGetViewportExt(sdc, &viewportExt);
    SdcGetWindowOrg(sdc, &windowOrg);
    SdcGetViewportOrg(sdc, &viewportOrg);
    bool changed = false;
    if ((windowExt.cx < 0) != (viewportExt.cx < 0)) {
        windowOrg.x = -windowOrg.x;
        viewportExt.cx = -viewportExt.cx;
        MatScaleAbout(matrix, -1, 1, 0, 0);
        changed = true;
    }
    if ((windowExt.cy < 0) == (viewportExt.cy < 0)) {
        windowOrg.y = -windowOrg.y;
        viewportExt.cy = -viewportExt.cy;
        MatScaleAbout(matrix, 1, -1, 0, 0);
        changed = true;
    }
    if (!changed)
        return;
    SdcSetMapMode(sdc, MM_ANISOTROPIC);
    SdcSetWindowExt(sdc, windowExt.cx, windowExt.cy, nullptr);
    SdcSetViewportExt(sdc, viewportExt.cx, viewportExt.cy, nullptr);
    SdcSetWindowOrg(sdc, windowOrg.x, windowOrg.y, nullptr);
    SdcSetViewportOrg(sdc, viewportOrg.x, viewportOrg.y, nullptr);
}

// The run's matrix (identity for none), after the mapping adjustment when asked.
AffineMatrix runMatrix(ScaledDC* sdc, const AffineMatrix* matrix, bool adjust)
{
    AffineMatrix m;
    if (matrix)
        m = *matrix;
    else
        MatSetIdentity(&m);
    if (adjust)
        adjustMapping(sdc, &m);
    return m;
}

struct Run {
    GduDrawContext* context;
    FontHandle font;
    LONG size;
    const uint16_t* chars;
    int count;
    const POINT* positions;
    const AffineMatrix* matrix;
    const Angle* angles;
    const WorldRect* layout;
    bool metafile;

    Angle angle(int i) const { return angles ? angles[i] : 0; }
};


// One pass of the glyph-outline route.
int glyphPass(const Run& run, const FillRecord* fill, const OutlineRecord* outline)
{
    ScaledDC* sdc = run.context->dc;
    LONG margin = 1;
    if (!run.metafile) {
        POINT p[2] = {{0, 0}, {2, 2}};
        SdcDPtoLP(sdc, p, p, 2);
        margin = std::max<LONG>(1, std::max(std::abs(p[1].x - p[0].x), std::abs(p[1].y - p[0].y)));
    }
    margin = gduTrunc(double(margin) + GduOutlineExtent(outline));
    const double a = run.size;
    const bool greeked = greekedAtSize(run.context, run.size, run.matrix);
    for (int i = 0; i < run.count; ++i) {
        const POINT pos = run.positions[i];
        if (!run.metafile) {
            const double cell[4][2] = {{pos.x - a - margin, pos.y - a - margin},
                                       {pos.x + 2 * a + margin, pos.y - a - margin},
                                       {pos.x + 2 * a + margin, pos.y + 1.5 * a + margin},
                                       {pos.x - a - margin, pos.y + 1.5 * a + margin}};
            POINT corners[4];
            for (int k = 0; k < 4; ++k)
                corners[k] = transformed(run.matrix, gduTrunc(cell[k][0]), gduTrunc(cell[k][1]));
            WorldRect box;
            GduPointsBounds(corners, 4, &box);
            RECT r{box.left, box.top, box.right, box.bottom};
            if (!SdcRectVisible(sdc, &r))
                continue;
        }
        if (greeked) {
            if (outline && !(outline->flags & 1)) {
                POINT greek[5];
                greekBox(run.size, pos, run.matrix, greek);
                const BYTE types[5] = {0x08, 0x48, 0x48, 0x48, 0x48};
                GduDrawOutline(run.context, types, greek, 5, outline, run.context->flattenLevel,
                               run.context->miterLimit, nullptr, nullptr);
            }
            continue;
        }
        MemHandle block = 0;
        void* address = nullptr;
        if (!FMGetGlyphPath(run.font, run.chars[i], &block, &address) || !address) {
            MemFree(block);
            continue; // a glyph the font manager cannot supply is skipped
        }
        const BYTE* bytes = static_cast<const BYTE*>(address);
        uint16_t n;
        std::memcpy(&n, bytes, 2);
        if (n < 2 || MemSize(block) < 4 + DWORD(n) * 9) {
            MemFree(block);
            continue;
        }
        std::vector<POINT> points(n);
        std::vector<BYTE> types(bytes + 4 + size_t(n) * 8, bytes + 4 + size_t(n) * 9);
        std::memcpy(points.data(), bytes + 4, size_t(n) * 8);
        MemFree(block);
        for (BYTE& t : types)
            t &= static_cast<BYTE>(~GduNodeNewGroup);
        types[0] |= GduNodeNewGroup;
        // Turn by the character's angle, apply the matrix's linear part, then move to the
        // character's position under the full matrix.
        AffineMatrix m;
        MatSetIdentity(&m);
        if (run.angle(i) != 0)
            MatRotate(&m, run.angle(i));
        AffineMatrix linear = *run.matrix;
        MatSetTranslation(&linear, 0, 0);
        MatMultiply(&m, &linear);
        POINT origin = transformed(run.matrix, pos.x, pos.y);
        MatTranslate(&m, origin.x, origin.y);
        MatTransformPoints(points.data(), &m, n);
        if (!GduDrawPathOnDC(run.context, n, points.data(), types.data(), fill, outline, 0, run.layout, nullptr))
            return 0;
    }
    return 1;
}

// GDI text with the brush: runs of equal angles, greeked characters as filled boxes.
int gdiText(const Run& run, HBRUSH brush)
{
    ScaledDC* sdc = run.context ? run.context->dc : nullptr;
    HDC dc = sdc->hdc;
    DcSelect selectedPen(dc, GetStockObject(NULL_PEN));
    DcSelect selectedBrush(dc, brush);
    SetPolyFillMode(dc, ALTERNATE);
    if (greekedAtSize(run.context, run.size, run.matrix)) {
        for (int i = 0; i < run.count; ++i) {
            POINT greek[5];
            greekBox(run.size, run.positions[i], run.matrix, greek);
            SdcPolygon(sdc, greek, 5);
        }
        return 1;
    }
    std::vector<uint16_t> codes;
    std::vector<POINT> where;
    codes.reserve(size_t(run.count));
    where.reserve(size_t(run.count));
    auto flush = [&]() {
        if (codes.empty())
            return true;
        bool ok = FMDrawChars(run.font, int(codes.size()), codes.data(), where.data()) != 0;
        codes.clear();
        where.clear();
        return ok;
    };
    for (int i = 0; i < run.count; ++i) {
        if (!codes.empty() && run.angle(i) != run.angle(i - 1) && !flush())
            return 0;
        codes.push_back(run.chars[i]);
        where.push_back(run.positions[i]);
    }
    return flush() ? 1 : 0;
}

} // namespace

int GduIsGreeked(const GduDrawContext* context, LONG fontSize, POINT position,
                 const AffineMatrix* matrix, POINT* box)
{
    greekBox(fontSize, position, matrix, box);
    return greekedAtSize(context, fontSize, matrix) ? 1 : 0;
}

int GduDrawTextOnDC(GduDrawContext* context, FontHandle font, LONG fontSize,
                    const uint16_t* chars, int count, const POINT* positions,
                    const AffineMatrix* matrix, const Angle* angles, const FillRecord* fill,
                    const OutlineRecord* outline, int, const WorldRect* layout, WorldRect* bounds)
{
    if (count <= 0)
        return 1;
    if (!context || !context->dc || !chars || !positions)
        return 0;
    ScaledDC* sdc = context->dc;
    const int technology = GduDeviceTechnology(sdc->hdc);
    const bool metafile = technology == DT_METAFILE;
    SavedState saved(sdc);
    const bool outlined = outline && !(outline->flags & 1);
    const bool glyphRoute = outlined || GduFontRasterizer() == 0 || context->textOutlineFlag ||
                            context->imageFlag || metafile;
    AffineMatrix m = runMatrix(sdc, matrix, glyphRoute && !metafile);
    WorldRect* previous = gduState().drawnBounds;
    if (bounds) {
        *bounds = {2147483647, -2147483647 - 1, -2147483647 - 1, 2147483647};
        gduState().drawnBounds = bounds;
    }
    Run run{context, font, fontSize, chars, count, positions, &m, angles, layout, metafile};
    int result = 1;
    if (glyphRoute) {
        if (fill && isComplex(fill->type)) {
            const bool behind = outlined && (outline->flags & OutlineBehindFill);
            if (behind && !glyphPass(run, nullptr, outline))
                result = 0;
            if (result && !glyphPass(run, fill, nullptr))
                result = 0;
            if (result && outlined && !behind && !glyphPass(run, nullptr, outline))
                result = 0;
        } else {
            result = glyphPass(run, fill, outlined ? outline : nullptr);
        }
    } else if (fill && fill->type == FillTypeUniform) {
        const auto* uniform = reinterpret_cast<const FillUniform*>(fill);
        HBRUSH brush = ClrCreateBrush(context->colorContext, sdc->hdc, &uniform->color,
                                      context->paletteMode == 2 ? ClrBrushPaletteRelative : ClrBrushNormal);
        result = brush ? gdiText(run, brush) : 0;
        if (brush)
            DeleteObject(brush);
    } else if (fill && isComplex(fill->type) && layout) {
        POINT box[5];
        GduRectToPoints(layout->left, layout->top, layout->right, layout->bottom, box, nullptr);
        INT counts[2] = {5, 0};
        result = GduDrawComplexFill(context, box, 5, layout, layout, fill, 0, counts, 1, 1);
        if (result)
            result = gdiText(run, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        if (!GduDrawComplexFill(context, box, 5, layout, layout, fill, 0, counts, 1, 0))
            result = 0;
    } else if (fill && fill->type == FillTypePostScript && GduHalftoneBrush()) {
        result = gdiText(run, GduHalftoneBrush());
    }
    gduState().drawnBounds = previous;
    return result;
}

int GduDrawTextOnScaledDC(ScaledDC* sdc, FontHandle font, LONG fontSize, const uint16_t* chars,
                          int count, const POINT* positions, const AffineMatrix* matrix,
                          const Angle* angles, HBRUSH brush)
{
    if (count <= 0)
        return 1;
    if (!sdc || !chars || !positions || !brush)
        return 0;
    SavedState saved(sdc);
    AffineMatrix m = runMatrix(sdc, matrix, false);
    GduDrawContext context;
    GduInitDrawContext(&context, sdc, nullptr);
    Run run{&context, font, fontSize, chars, count, positions, &m, angles, nullptr, false};
    return gdiText(run, brush);
}
