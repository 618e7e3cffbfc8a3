#include "udx/udxlens.h"

#include "colour/colourfx.h"
#include "fills/fillrecords.h"
#include "gdiutils/gdiutils.h"
#include "udx/udxcolorfilter.h"
#include "udx/udxcontainer.h"
#include "udx/udxfisheye.h"
#include "udx/udxpaths.h"
#include "udx/udxutils/udxtext.h"
#include "udx/udxtransform.h"

#include <algorithm>
#include <new>

namespace {

// ---- Effects ----

class WUdxMatrixEffect : public WUdxLensEffect {
public:
    WUdxMatrixEffect(const AffineMatrix& matrix, DWORD key) : WUdxLensEffect(1, key), m_matrix(matrix) {}
    WUdxLensEffect* Clone() const override { return new (std::nothrow) WUdxMatrixEffect(m_matrix, m_key); }
    int ChangesGeometry() const override { return 1; }
    int MapPoints(POINT* points, BYTE*, int count, int) const override
    {
        MatTransformPoints(points, &m_matrix, count);
        return count;
    }
    int InsertStage(WUdxStage* insertion) const override
    {
        auto* stage = new (std::nothrow) WUdxTransformFilter(insertion->GetHead(), nullptr, &m_matrix, m_key);
        if (!stage)
            return 0;
        insertion->InsertAfter(stage);
        return 1;
    }
    int MapBounds(POINT* corners) const override
    {
        MatTransformPoints(corners, &m_matrix, 2);
        return 1;
    }

private:
    AffineMatrix m_matrix;
};

class WUdxColorEffect : public WUdxLensEffect {
public:
    WUdxColorEffect(ColorTransformChain* chain, DWORD key) : WUdxLensEffect(2, key), m_pChain(chain) {}
    ~WUdxColorEffect() override { ClrFreeTransformChain(m_pChain); }
    WUdxLensEffect* Clone() const override
    {
        ColorTransformChain* copy = ClrDuplicateTransformChain(m_pChain);
        if (!copy)
            return nullptr;
        auto* effect = new (std::nothrow) WUdxColorEffect(copy, m_key);
        if (!effect)
            ClrFreeTransformChain(copy);
        return effect;
    }
    int Merge(WUdxLensEffect* other) override
    {
        if (other->m_code != 2)
            return 0;
        (void)ClrAppendTransformChain(m_pChain, static_cast<WUdxColorEffect*>(other)->m_pChain);
        delete other;
        return 1;
    }
    int MapColor(int* red, int* green, int* blue) const override
    {
        return ClrApplyTransformChain(m_pChain, red, green, blue);
    }
    int InsertStage(WUdxStage* insertion) const override
    {
        ColorTransformChain* copy = ClrDuplicateTransformChain(m_pChain);
        if (!copy)
            return 0;
        auto* stage = new (std::nothrow) WUdxColorTransformFilter(insertion->GetHead(), nullptr, copy);
        if (!stage) {
            ClrFreeTransformChain(copy);
            return 0;
        }
        insertion->InsertAfter(stage);
        return 1;
    }

private:
    ColorTransformChain* m_pChain;
};

// Replaces the attributes of everything drawn beneath a wireframe lens.
class WUdxWireframeFilter : public WUdxFilter {
public:
    WUdxWireframeFilter(WUdxStage* head, const UdxLensRecord& lens) : WUdxFilter(head, nullptr), m_key(lens.key)
    {
        m_outlineMode = lens.wireframe.outlineMode;
        m_fillMode = lens.wireframe.fillMode;
        m_outline.flags = OutlineKindSolid;
        m_outline.width = 1;
        m_outline.stretch = 100;
        MatSetIdentity(&m_outline.penMatrix);
        m_outline.color = lens.wireframe.outlineColor;
        m_fill.header.type = FillTypeUniform;
        m_fill.color = lens.wireframe.fillColor;
        PSOptionsInit(&m_fill.psOptions);
        m_lens = lens;
    }
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override
    {
        if (!m_bActive || !pair)
            return m_pNext->DrawPath(pair, count, points, types, bounds, extent);
        UdxAttributePair replaced = replace(*pair);
        return m_pNext->DrawPath(&replaced, count, points, types, bounds, extent);
    }
    UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds) override
    {
        if (!m_bActive || !pair)
            return m_pNext->BeginTextRun(pair, matrix, bounds);
        UdxAttributePair replaced = replace(*pair);
        return m_pNext->BeginTextRun(&replaced, matrix, bounds);
    }
    UdxResult SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation) override
    {
        if (!m_bActive || !pair)
            return m_pNext->SelectFont(pair, font, style, size, rotation);
        UdxAttributePair replaced = replace(*pair);
        return m_pNext->SelectFont(&replaced, font, style, size, rotation);
    }
    UdxResult DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                        const AffineMatrix* matrix, const POINT* positions, const WORD* text, int length,
                        const WorldRect* bounds) override
    {
        if (!m_bActive || !pair)
            return m_pNext->DrawTextW(pair, font, style, size, rotation, matrix, positions, text, length, bounds);
        UdxAttributePair replaced = replace(*pair);
        return m_pNext->DrawTextW(&replaced, font, style, size, rotation, matrix, positions, text, length, bounds);
    }
    UdxResult DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height, LONG radius,
                            Angle rotation, const WorldRect* bounds, WorldRect* extent) override
    {
        return UdxDrawRectangleAsPath(this, pair, cx, cy, width, height, radius, rotation, bounds, extent);
    }
    UdxResult DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start, Angle end,
                          int closing, LONG further, const WorldRect* bounds, WorldRect* extent) override
    {
        return UdxDrawEllipseAsPath(this, pair, cx, cy, rx, ry, start, end, closing, further, bounds, extent);
    }
    UdxResult DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2) override
    {
        if (!m_bActive)
            return m_pNext->DrawBitmap(pair, image, kind, imageRect, matrix, part, value1, value2);
        // The image shows as its outlined rectangle.
        const WorldRect& shown = part ? *part : *imageRect;
        POINT box[5];
        BYTE boxTypes[5];
        GduRectToPoints(shown.left, shown.top, shown.right, shown.bottom, box, boxTypes);
        if (matrix)
            MatTransformPoints(box, matrix, 5);
        WorldRect bounds;
        GduPointsBounds(box, 5, &bounds);
        UdxAttributePair replaced = replace(pair ? *pair : UdxAttributePair{});
        if (!replaced.outline && m_outlineMode == 2)
            replaced.outline = &m_outline;
        return m_pNext->DrawPath(&replaced, 5, box, boxTypes, &bounds, nullptr);
    }
    void EndLensEffect(DWORD key) override
    {
        if (key == m_key)
            m_bActive = false;
        m_pNext->EndLensEffect(key);
    }
    UdxResult LinkSubPipeline(WUdxStage* pipeline) override
    {
        return linkCopyBehind(pipeline, m_bActive, [this](WUdxStage* nested) -> WUdxStage* {
            return new (std::nothrow) WUdxWireframeFilter(nested, m_lens);
        });
    }

private:
    UdxAttributePair replace(const UdxAttributePair& pair) const
    {
        UdxAttributePair replaced = pair;
        if (pair.fill && pair.fill->type != FillTypeNone) {
            if (m_fillMode == 2)
                replaced.fill = &m_fill.header;
            else if (m_fillMode == 1)
                replaced.fill = nullptr;
        }
        if (pair.outline) {
            if (m_outlineMode == 2)
                replaced.outline = &m_outline;
            else if (m_outlineMode == 1)
                replaced.outline = nullptr;
        }
        return replaced;
    }

    UdxLensRecord m_lens;
    DWORD m_key;
    LONG m_outlineMode, m_fillMode;
    OutlineRecord m_outline = {};
    FillUniform m_fill = {};
    bool m_bActive = true;
};

class WUdxWireframeEffect : public WUdxLensEffect {
public:
    explicit WUdxWireframeEffect(const UdxLensRecord& lens) : WUdxLensEffect(3, lens.key), m_lens(lens) {}
    WUdxLensEffect* Clone() const override { return new (std::nothrow) WUdxWireframeEffect(m_lens); }
    int MapColor(int* red, int* green, int* blue) const override
    {
        *red = *green = *blue = 255;
        return 1;
    }
    int InsertStage(WUdxStage* insertion) const override
    {
        auto* stage = new (std::nothrow) WUdxWireframeFilter(insertion->GetHead(), m_lens);
        if (!stage)
            return 0;
        insertion->InsertAfter(stage);
        return 1;
    }

private:
    UdxLensRecord m_lens;
};

// The stage through which one lens entry is drawn: clip, background, hook B with the effect
// stages behind it.
class WUdxLensDrawStage : public WUdxFilter {
public:
    WUdxLensDrawStage(WUdxStage* head, WUdxStage* target, UdxLensEntry* entry)
        : WUdxFilter(head, target), m_pTarget(target), m_pEntry(entry)
    {
    }
    ~WUdxLensDrawStage() override
    {
        removeEffects();
        m_pNext = nullptr; // the target belongs to the chain
    }

    void insertEffects() { m_pEntry->effects->InsertStages(this); }
    void removeEffects()
    {
        while (m_pNext && m_pNext != m_pTarget)
            delete RemoveNext();
    }

    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override
    {
        // Drawing made from hook B: a lens met in the redraw shows only its outline, and its
        // effects stop for everything drawn after it.
        if (pair && pair->lens) {
            m_pNext->EndLensEffect(pair->lens->key);
            const UdxAttributePair outlineOnly = {nullptr, pair->outline, nullptr, 0, pair->container};
            return m_pNext->DrawPath(&outlineOnly, count, points, types, bounds, extent);
        }
        return m_pNext->DrawPath(pair, count, points, types, bounds, extent);
    }

    // Draws the lens: its inside when the entry's bounds are visible on the target, and the
    // lens object's outline when the path's box is (a band of a printed page may show neither).
    void draw(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
              const WorldRect* bounds, WorldRect* extent, const WorldRect& pathBox)
    {
        const POINT boxCorners[2] = {{pathBox.left, pathBox.top}, {pathBox.right, pathBox.bottom}};
        const OutlineRecord* outline =
            pair->outline && m_pTarget->IsRectVisible(&boxCorners[0], &boxCorners[1]) ? pair->outline : nullptr;
        const bool behind = outline && (outline->flags & OutlineBehindFill);
        const UdxAttributePair outlinePair = {nullptr, outline, nullptr, 0, nullptr};
        if (outline && behind)
            (void)m_pTarget->DrawPath(&outlinePair, count, points, types, bounds, extent);
        if (entryVisible())
            drawInside(pair->lens->key);
        if (outline && !behind)
            (void)m_pTarget->DrawPath(&outlinePair, count, points, types, bounds, extent);
    }

private:
    bool entryVisible()
    {
        const WorldRect& b = m_pEntry->bounds;
        POINT a = {b.left, b.top}, c = {b.right, b.bottom};
        return m_pTarget->IsRectVisible(&a, &c) != 0;
    }
    void drawInside(DWORD key)
    {
        const UdxClipShape& shape = m_pEntry->shape;
        // The entry's shape is drawn piece by piece, each with fresh effects.
        int at = 0;
        const int total = shape.path.count;
        while (at < total) {
            const int end = at + UdxGlyphRunLength(shape.path.types + at, total - at);
            if (end == at)
                break;
            const bool whole = at == 0 && end == total;
            UdxClipShape piece = {};
            piece.kind = UdxClipPath;
            piece.path = {end - at, shape.path.points + at, shape.path.types + at, 0, 0};
            UdxResult clipped = beginClip(whole ? shape : piece);
            // A refused clip ends the drawing, so nothing is painted over the page.
            if (clipped != UdxOk)
                break;
            paintBackground();
            (void)FindLast()->CallClientHookB(static_cast<LONG>(key));
            endClip();
            at = end;
            if (at < total) {
                removeEffects();
                insertEffects();
            }
        }
    }
    UdxResult beginClip(const UdxClipShape& shape)
    {
        if (m_clipDepth++ > 0 || m_pEntry->noClip)
            return UdxOk;
        UdxResult result = m_pTarget->PushClipShape(&shape, 1, 1);
        if (result != UdxOk)
            --m_clipDepth;
        return result;
    }
    void endClip()
    {
        if (--m_clipDepth == 0 && !m_pEntry->noClip)
            m_pTarget->PopClipShape();
    }
    void paintBackground()
    {
        if (!entryVisible())
            return;
        const WorldRect& b = m_pEntry->bounds;
        int red = 255, green = 255, blue = 255;
        m_pEntry->effects->MapColor(&red, &green, &blue);
        FillUniform fill = {};
        fill.header.type = FillTypeUniform;
        fill.color.model = ClrModelRGB;
        fill.color.paletteType = 5;
        fill.color.comp[0] = BYTE(std::clamp(blue, 0, 255));
        fill.color.comp[1] = BYTE(std::clamp(green, 0, 255));
        fill.color.comp[2] = BYTE(std::clamp(red, 0, 255));
        PSOptionsInit(&fill.psOptions);
        const LONG inch = 254000;
        auto grow = [](LONG v, LONG d) { return LONG(std::clamp<long long>((long long)v + d, INT32_MIN, INT32_MAX)); };
        POINT box[5];
        BYTE boxTypes[5];
        GduRectToPoints(grow(b.left, -inch), grow(b.top, inch), grow(b.right, inch), grow(b.bottom, -inch), box,
                        boxTypes);
        WorldRect grown;
        GduPointsBounds(box, 5, &grown);
        const UdxAttributePair backgroundPair = {&fill.header, nullptr, nullptr, 0, nullptr};
        (void)m_pTarget->DrawPath(&backgroundPair, 5, box, boxTypes, &grown, nullptr);
    }

    WUdxStage* m_pTarget;
    UdxLensEntry* m_pEntry;
    int m_clipDepth = 0;
};

} // namespace

int WUdxLensEffect::MapColor(int*, int*, int*) const
{
    return 0;
}

int WUdxLensEffect::MapPoints(POINT*, BYTE*, int count, int) const
{
    return count;
}

WUdxLensEffectList::~WUdxLensEffectList()
{
    for (WUdxLensEffect* effect : m_effects)
        delete effect;
}

void WUdxLensEffectList::Add(WUdxLensEffect* effect)
{
    if (!effect)
        return;
    m_bGeometric = m_bGeometric || effect->ChangesGeometry();
    m_bSubdivision = m_bSubdivision || effect->NeedsSubdivision();
    if (!m_effects.empty() && m_effects.back()->Merge(effect))
        return;
    try {
        m_effects.push_back(effect);
    } catch (const std::bad_alloc&) {
        delete effect;
    }
}

WUdxLensEffectList* WUdxLensEffectList::Clone() const
{
    auto* list = new (std::nothrow) WUdxLensEffectList;
    if (!list)
        return nullptr;
    for (const WUdxLensEffect* effect : m_effects)
        list->Add(effect->Clone());
    list->m_bGeometric = m_bGeometric;
    list->m_bSubdivision = m_bSubdivision;
    return list;
}

int WUdxLensEffectList::MapColor(int* red, int* green, int* blue) const
{
    int changed = 0;
    for (const WUdxLensEffect* effect : m_effects)
        changed |= effect->MapColor(red, green, blue) ? 1 : 0;
    return changed;
}

int WUdxLensEffectList::MapBounds(POINT* corners) const
{
    if (!m_bGeometric)
        return 0;
    int mapped = 0;
    for (const WUdxLensEffect* effect : m_effects)
        mapped |= effect->MapBounds(corners) ? 1 : 0;
    return mapped;
}

int WUdxLensEffectList::MapPoints(POINT* points, BYTE* types, int count, int largest) const
{
    if (!m_bGeometric)
        return count;
    for (const WUdxLensEffect* effect : m_effects)
        count = effect->MapPoints(points, types, count, largest);
    return count;
}

WUdxStage* WUdxLensEffectList::InsertStages(WUdxStage* insertion) const
{
    for (const WUdxLensEffect* effect : m_effects)
        if (effect->InsertStage(insertion))
            insertion = insertion->GetNext();
    return insertion;
}

UdxLensEntry* UdxLensEntry::Copy() const
{
    auto* copy = new (std::nothrow) UdxLensEntry;
    if (!copy)
        return nullptr;
    copy->drawingKey = drawingKey;
    copy->sourceKey = sourceKey;
    UdxClipShapeCopy(&shape, &copy->shape, 0);
    copy->bounds = bounds;
    copy->noClip = noClip;
    copy->effects.reset(effects ? effects->Clone() : new (std::nothrow) WUdxLensEffectList);
    if (!copy->effects) {
        delete copy;
        return nullptr;
    }
    return copy;
}

namespace {

using LensEntries = std::vector<std::unique_ptr<UdxLensEntry>>;

// Nodes a distorted copy may grow to.
constexpr int DistortedNodeLimit = 8000;

bool overlaps(const WorldRect& a, const WorldRect& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.bottom, b.bottom) < std::min(a.top, b.top);
}

// x's bounds as the lens c shows them.
WorldRect boundsThrough(const UdxLensEntry& x, const UdxLensEntry& c)
{
    if (!c.effects->m_bGeometric)
        return x.bounds;
    POINT corners[2] = {{x.bounds.left, x.bounds.top}, {x.bounds.right, x.bounds.bottom}};
    c.effects->MapBounds(corners);
    return {std::min(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y),
            std::max(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y)};
}

// The region of x seen through c, drawn at c with x's effects then c's; null when nothing of it
// remains or memory runs out.
std::unique_ptr<UdxLensEntry> combine(const UdxLensEntry& x, const UdxLensEntry& c)
{
    if (x.shape.kind != UdxClipPath || x.shape.path.count <= 0)
        return nullptr;
    UdxClipShape shape = {};
    const int capacity = c.effects->m_bSubdivision ? DistortedNodeLimit : 0;
    if (!UdxClipShapeCopy(&x.shape, &shape, capacity)) {
        UdxClipShapeFree(&shape);
        return nullptr;
    }
    if (c.effects->m_bGeometric) {
        const int largest = std::max<int>(capacity, shape.path.count);
        shape.path.count = c.effects->MapPoints(shape.path.points, shape.path.types, shape.path.count, largest);
    }
    UdxClipShapeIntersect(&shape, &c.shape);
    std::unique_ptr<UdxLensEntry> entry;
    if (shape.kind == UdxClipPath && shape.path.count > 0)
        entry.reset(new (std::nothrow) UdxLensEntry);
    if (!entry) {
        UdxClipShapeFree(&shape);
        return nullptr;
    }
    entry->drawingKey = c.drawingKey;
    entry->sourceKey = x.sourceKey;
    entry->shape = shape;
    entry->effects.reset(new (std::nothrow) WUdxLensEffectList);
    if (!entry->effects)
        return nullptr;
    for (const WUdxLensEffect* effect : x.effects->m_effects)
        entry->effects->Add(effect->Clone());
    for (const WUdxLensEffect* effect : c.effects->m_effects)
        entry->effects->Add(effect->Clone());
    UdxClipShapeBounds(&entry->shape, &entry->bounds);
    return entry;
}

// Inserts each new entry after the last main entry of its drawing key, in one forward pass;
// what the pass did not place by the last main entry goes at the end.
void mergeInto(LensEntries& main, LensEntries& added)
{
    LensEntries merged;
    merged.reserve(main.size() + added.size());
    size_t next = 0;
    for (size_t i = 0; i < main.size(); ++i) {
        const DWORD key = main[i]->drawingKey;
        merged.push_back(std::move(main[i]));
        const bool groupEnd = i + 1 == main.size() || main[i + 1]->drawingKey != key;
        while (groupEnd && next < added.size() && added[next]->drawingKey == key)
            merged.push_back(std::move(added[next++]));
    }
    for (; next < added.size(); ++next)
        merged.push_back(std::move(added[next]));
    main = std::move(merged);
    added.clear();
}

// The next level of combinations: entries of the previous level seen through the lenses that
// saw their drawing lens. The level's own deeper levels are merged into it.
LensEntries combineLevel(const LensEntries& main, const LensEntries& previous, size_t& budget, size_t depth)
{
    LensEntries level;
    if (previous.size() < 2 || depth >= main.size())
        return level;
    for (const auto& c : main)
        for (const auto& x : previous) {
            if (budget == 0)
                return level;
            if (std::find(c->seen.begin(), c->seen.end(), x->drawingKey) == c->seen.end())
                continue;
            if (auto entry = combine(*x, *c)) {
                level.push_back(std::move(entry));
                --budget;
            }
        }
    if (level.size() >= 2) {
        LensEntries deeper = combineLevel(main, level, budget, depth + 1);
        mergeInto(level, deeper);
    }
    return level;
}

} // namespace

void UdxCombineOverlappingLenses(UdxLensList* list)
{
    if (!list || list->entries.size() < 2)
        return;
    LensEntries& main = list->entries;
    size_t budget = UdxLensMaxCombined;
    LensEntries firstLevel;
    try {
        for (size_t b = 1; b < main.size(); ++b)
            for (size_t a = 0; a < b && budget > 0; ++a) {
                UdxLensEntry& lower = *main[a];
                UdxLensEntry& upper = *main[b];
                if (!overlaps(boundsThrough(lower, upper), upper.bounds))
                    continue;
                if (auto entry = combine(lower, upper)) {
                    firstLevel.push_back(std::move(entry));
                    upper.seen.push_back(lower.drawingKey);
                    --budget;
                }
            }
        LensEntries further = combineLevel(main, firstLevel, budget, 1);
        mergeInto(main, firstLevel);
        mergeInto(main, further);
    } catch (const std::bad_alloc&) {
        // The entries made so far are dropped; the captured ones stay as they were.
    }
}

UdxLensEntry* UdxMakeLensEntry(const UdxLensRecord* lens, const UdxClipShape* shape, const WorldRect* bounds,
                               bool noClip)
{
    auto* entry = new (std::nothrow) UdxLensEntry;
    if (!entry)
        return nullptr;
    entry->effects.reset(new (std::nothrow) WUdxLensEffectList);
    if (!entry->effects) {
        delete entry;
        return nullptr;
    }
    entry->drawingKey = entry->sourceKey = lens->key;
    entry->noClip = noClip;
    UdxClipShapeCopyClosed(shape, &entry->shape);
    if (bounds)
        entry->bounds = *bounds;
    else
        UdxClipShapeBounds(&entry->shape, &entry->bounds);
    const WorldRect& b = entry->bounds;
    const LONG cx = LONG(((long long)b.left + b.right) / 2), cy = LONG(((long long)b.top + b.bottom) / 2);
    AffineMatrix matrix;
    MatSetIdentity(&matrix);
    bool moved = false;
    if (lens->viewpointFlag) {
        MatTranslate(&matrix, cx - lens->viewpointX, cy - lens->viewpointY);
        moved = true;
    }
    if (lens->kind == UdxLensMagnify) {
        const double factor = lens->magnify.magnification * double(0.1f);
        MatScaleAbout(&matrix, factor, factor, cx, cy);
        moved = true;
    }
    if (moved)
        entry->effects->Add(new (std::nothrow) WUdxMatrixEffect(matrix, lens->key));
    if (lens->kind == UdxLensColor) {
        ColorTransformChain* chain = ClrNewTransformChain();
        ColorTransformStep* step = chain ? ClrMakeLensStep(&lens->colour.color1, lens->colour.rate,
                                                           lens->colour.operation, &lens->colour.color2)
                                         : nullptr;
        if (step) {
            step->key = lens->key;
            if (!ClrAddTransformStep(chain, step))
                ClrFreeTransformStep(step);
            entry->effects->Add(new (std::nothrow) WUdxColorEffect(chain, lens->key));
        } else if (chain) {
            ClrFreeTransformChain(chain);
        }
    } else if (lens->kind == UdxLensWireframe) {
        entry->effects->Add(new (std::nothrow) WUdxWireframeEffect(*lens));
    } else if (lens->kind == UdxLensFishEye) {
        const long long size = std::max((long long)b.right - b.left, (long long)b.top - b.bottom) / 2;
        const UdxFishEye fishEye = {cx, cy, LONG(std::min<long long>(size, 0x7FFFFFFF)), lens->fishEye.strength};
        entry->effects->Add(new (std::nothrow) WUdxFishEyeEffect(fishEye, lens->key));
    }
    return entry;
}

// ---- Capture ----

WUdxCaptureFilter* WUdxCaptureFilter::Create(WUdxStage* head, UdxLensList* list)
{
    bool owns = false;
    if (!list) {
        list = new (std::nothrow) UdxLensList;
        if (!list)
            return nullptr;
        owns = true;
    }
    auto* filter = new (std::nothrow) WUdxCaptureFilter(head, list, owns);
    if (!filter && owns)
        delete list;
    return filter;
}

WUdxCaptureFilter::~WUdxCaptureFilter()
{
    if (m_bOwns)
        delete m_pList;
    for (UdxClipShape& shape : m_clipStack)
        UdxClipShapeFree(&shape);
    UdxClipShapeFree(&m_current);
}

int WUdxCaptureFilter::IsRectVisible(const POINT*, const POINT*)
{
    return 1;
}

int WUdxCaptureFilter::QueryCapability(int number, const void* detail)
{
    switch (number) {
    case 1:
    case UdxCapContainers:
        return 1;
    case UdxCapTransforms:
    case UdxCapMappings:
        return 0;
    default:
        return m_pNext->QueryCapability(number, detail);
    }
}

UdxResult WUdxCaptureFilter::DrawPath(const UdxAttributePair* pair, int count, const POINT* points,
                                      const BYTE* types, const WorldRect* bounds, WorldRect*)
{
    if (!pair || count <= 0)
        return UdxOk;
    UdxClipShape shape = {};
    shape.kind = UdxClipPath;
    shape.path = {count, const_cast<POINT*>(points), const_cast<BYTE*>(types), 0, 0};
    if (pair->lens && UdxAnyCloseFlag(count, types)) {
        UdxClipShape clipped = {};
        const UdxClipShape* used = &shape;
        bool keep = true;
        if (!m_clipStack.empty()) {
            UdxClipShapeCopy(&shape, &clipped, 0);
            UdxClipShapeIntersect(&clipped, &m_current);
            used = &clipped;
            keep = clipped.kind == UdxClipPath && clipped.path.count > 0;
        }
        if (keep) {
            UdxLensEntry* entry = UdxMakeLensEntry(pair->lens, used, bounds, pair->container != nullptr);
            if (entry) {
                try {
                    m_pList->entries.emplace_back(entry);
                } catch (const std::bad_alloc&) {
                    delete entry;
                }
            }
        }
        UdxClipShapeFree(&clipped);
    }
    if (pair->container) {
        // Lenses inside the container are captured clipped to it.
        UdxClipShape pushed;
        UdxClipShapeCopy(&shape, &pushed, 0);
        m_clipStack.push_back(pushed);
        UdxClipShapeIntersect(&m_current, &pushed);
        if (m_current.kind == UdxClipNone)
            UdxClipShapeCopy(&pushed, &m_current, 0);
        (void)CallClientHookA(pair->container->value);
        UdxClipShapeFree(&m_clipStack.back());
        m_clipStack.pop_back();
        UdxClipShapeFree(&m_current);
        m_current.kind = UdxClipNone;
        for (const UdxClipShape& level : m_clipStack) {
            if (m_current.kind == UdxClipNone)
                UdxClipShapeCopy(&level, &m_current, 0);
            else
                UdxClipShapeIntersect(&m_current, &level);
        }
        pair->container->pass = 0;
    }
    return UdxOk;
}

WUdxStage* WUdxCaptureFilter::TakeLensFilter(bool copy)
{
    if (m_pList->entries.empty())
        return nullptr;
    if (m_pList->entries.size() >= 2)
        UdxCombineOverlappingLenses(m_pList);
    auto* list = new (std::nothrow) UdxLensList;
    if (!list)
        return nullptr;
    for (const auto& entry : m_pList->entries) {
        UdxLensEntry* duplicate = copy ? entry->Copy() : nullptr;
        if (duplicate)
            list->entries.emplace_back(duplicate);
    }
    auto* filter = new (std::nothrow) WUdxLensFilter(m_pHead, list);
    if (!filter)
        delete list;
    return filter;
}

// ---- Drawing ----

UdxResult WUdxLensFilter::DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                                   const WorldRect* bounds, WorldRect* extent)
{
    if (!pair || !pair->lens || !m_pList)
        return m_pNext->DrawPath(pair, count, points, types, bounds, extent);
    if (m_depth > 0) {
        ++m_depth;
        UdxResult result = m_pNext->DrawPath(pair, count, points, types, bounds, extent);
        --m_depth;
        return result;
    }
    const DWORD key = pair->lens->key;
    // Entries of lenses that were never reached are dropped; those of this lens taken out.
    auto& entries = m_pList->entries;
    size_t first = 0;
    while (first < entries.size() && entries[first]->drawingKey != key)
        ++first;
    std::vector<std::unique_ptr<UdxLensEntry>> taken;
    size_t last = first;
    while (last < entries.size() && entries[last]->drawingKey == key)
        taken.push_back(std::move(entries[last++]));
    entries.erase(entries.begin(), entries.begin() + static_cast<long>(last));
    if (entries.empty()) {
        delete m_pList;
        m_pList = nullptr;
    }
    if (taken.empty())
        return m_pNext->DrawPath(pair, count, points, types, bounds, extent);
    WorldRect box;
    GduPointsBounds(points, count, &box);
    for (auto& entry : taken) {
        WUdxStage* previous = m_pNext;
        auto* stage = new (std::nothrow) WUdxLensDrawStage(m_pHead, previous, entry.get());
        if (!stage)
            continue;
        m_pNext = stage;
        stage->insertEffects();
        ++m_depth;
        stage->draw(pair, count, points, types, bounds ? &box : nullptr, extent, box);
        --m_depth;
        m_pNext = previous;
        delete stage;
    }
    return UdxOk;
}
