#include "players/zmfglue/zmfwriter.h"

#include "fills/fillrecords.h"
#include "gdiutils/gdiutils.h"
#include "imaging/imgmapped.h"
#include "players/rtfplyr/rtfparse.h"
#include "players/streamrec.h"
#include "players/zmf/zmfobjectregistry.h"
#include "players/zmf/zmfrecorder.h"
#include "psengine/psengine.h"
#include "udx/udxcontainer.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>

namespace {

constexpr uint32_t kPageImplicit = 0x01;
constexpr uint32_t kPageMapped = 0x10;

// The name of a PostScript procedure of the library by its id (an atom of the library's index);
// null when it has none.
const char* procedureName(int id)
{
    static char name[256];
    return id > 0 && id <= 0xFFFF && PSGetLibraryEntryName(ATOM(id), name, sizeof name) > 0 ? name : nullptr;
}

RECT toRect(const WorldRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

WorldRect emptyBounds()
{
    WorldRect r;
    WorldRectSetEmpty(&r);
    return r;
}

// The box of the four corners of bounds carried through matrix.
WorldRect mapBounds(const WorldRect& bounds, const AffineMatrix& m)
{
    POINT corners[4] = {{bounds.left, bounds.top}, {bounds.right, bounds.top}, {bounds.right, bounds.bottom},
                        {bounds.left, bounds.bottom}};
    MatTransformPoints(corners, &m, 4);
    WorldRect out;
    GduPointsBounds(corners, 4, &out);
    return out;
}

// The scale and offset that carry source onto target.
AffineMatrix mappingMatrix(const WorldRect& source, const WorldRect& target)
{
    AffineMatrix m;
    MatSetIdentity(&m);
    const double sx = static_cast<double>(target.right - target.left) / (static_cast<double>(source.right) - source.left);
    const double sy = static_cast<double>(target.top - target.bottom) / (static_cast<double>(source.top) - source.bottom);
    m.a = sx;
    m.d = sy;
    m.tx = target.left - sx * source.left;
    m.ty = target.bottom - sy * source.bottom;
    return m;
}

// Half the widest side of the outline's nib: what the outline adds around the shape.
LONG outlineMargin(const UdxAttributePair* pair)
{
    const OutlineRecord* outline = pair != nullptr ? pair->outline : nullptr;
    if (outline == nullptr || (outline->flags & OutlineKindNone) != 0)
        return 0;
    return std::max<LONG>(outline->width, 0) / 2 + 1;
}

ZmfDrawAttributes attributesOf(const UdxAttributePair* pair)
{
    if (pair == nullptr)
        return {nullptr, nullptr};
    const UdxContainerRecord* container = pair->container;
    return {pair->fill,
            pair->outline,
            pair->lens,
            container != nullptr,
            container != nullptr ? static_cast<int32_t>(container->value) : 0,
            container != nullptr ? static_cast<int32_t>(container->reserved) : 0};
}

} // namespace

WUdxZmfWriter::WUdxZmfWriter(WUdxStage* head, const ZmfWriterBlock* block) : WUdxSink(head)
{
    if (block == nullptr || block->stream == nullptr)
        return;
    m_hooks = block->hooks;
    ZmfWriterOptions options;
    options.platform = block->platformKey;
    options.wide = block->wide;
    options.clientValue = block->clientValue;
    options.statistics = block->statistics;
    options.keywords = block->keywords;
    options.comment = block->comment;
    options.extent = {block->extent[0], block->extent[1], block->extent[2], block->extent[3]};
    m_registry.reset(new (std::nothrow) ZmfObjectRegistry(0, 0));
    if (m_registry != nullptr)
        m_recorder.reset(new (std::nothrow) ZmfRecorder(*block->stream, m_registry.get(), options));
    if (m_recorder == nullptr)
        return;
    m_recorder->SetProcedureNames(procedureName);
    m_valid = m_recorder->Begin() == 0;
    pushScope(kScopeFile, nullptr);
}

WUdxZmfWriter::~WUdxZmfWriter()
{
    (void)Finish();
    for (UdxImage* image : m_images)
        UdxReleaseImage(image);
}

UdxResult WUdxZmfWriter::Finish()
{
    if (m_finished)
        return m_finish;
    m_finished = true;
    m_finish = UdxZmfWriteFailed;
    if (!m_valid)
        return m_finish;
    UdxResult result = m_page != 0 ? closePage() : UdxOk;
    // Procedures still pending (their records failed after registering them) go in last.
    if (result == UdxOk)
        result = writePending(false);
    if (result == UdxOk && (m_scopes.size() != 1 || m_scopes[0].type != kScopeFile))
        result = UdxZmfBadScope;
    if (result == UdxOk) {
        WorldRect bounds = m_scopes[0].bounds;
        if (WorldRectIsEmpty(&bounds))
            bounds = {0, 0, 0, 0};
        result = m_recorder->Finish(toRect(bounds)) == 0 ? UdxOk : UdxZmfWriteFailed;
    }
    m_finish = result;
    return m_finish;
}

int WUdxZmfWriter::IsValid()
{
    return 1;
}

int WUdxZmfWriter::GetDeviceType()
{
    return UdxDeviceZmfWriter;
}

int WUdxZmfWriter::IsRectVisible(const POINT*, const POINT*)
{
    return 1;
}

int WUdxZmfWriter::QueryCapability(int, const void*)
{
    // Everything is recorded as it comes; no emulation filter goes in front of the file.
    return 1;
}

int WUdxZmfWriter::QueryClipCapture()
{
    return 0;
}

WUdxStage* WUdxZmfWriter::CloneChain(WUdxStage* end)
{
    return end;
}

int WUdxZmfWriter::ExchangeClientHooks(const UdxClientHooks* hooks, UdxClientHooks* old)
{
    if (old != nullptr)
        *old = m_hooks;
    if (hooks != nullptr)
        m_hooks = *hooks;
    return 1;
}

// ---- Scopes and bounds -------------------------------------------------------------------------

void WUdxZmfWriter::pushScope(int32_t type, const AffineMatrix* matrix)
{
    Scope scope = {type, emptyBounds(), {}, 0};
    if (matrix != nullptr)
        scope.matrix = *matrix;
    else
        MatSetIdentity(&scope.matrix);
    m_scopes.push_back(scope);
}

void WUdxZmfWriter::carry(WorldRect bounds, int32_t count, size_t below)
{
    for (size_t i = below; i-- > 0;) {
        Scope& scope = m_scopes[i];
        if (scope.type == kScopeMapping || scope.type == kScopeTransform) {
            if (!WorldRectIsEmpty(&bounds))
                bounds = mapBounds(bounds, scope.matrix);
            continue;
        }
        WorldRectUnion(&scope.bounds, &bounds);
        scope.count += count;
        return;
    }
}

void WUdxZmfWriter::account(const WorldRect* bounds)
{
    carry(bounds != nullptr ? *bounds : emptyBounds(), 1, m_scopes.size());
}

UdxResult WUdxZmfWriter::recorded(int result, const WorldRect* bounds)
{
    if (result == 0) {
        account(bounds);
        return UdxOk;
    }
    return result == kZmfNotStorable ? UdxNoNextStage : UdxZmfWriteFailed;
}

UdxResult WUdxZmfWriter::closeScope()
{
    if (m_scopes.size() < 2)
        return UdxZmfBadScope;
    const Scope scope = m_scopes.back();
    int result = 0;
    switch (scope.type) {
    case kScopeClip:
        result = m_recorder->EmptyRecord(kZmfRecRemoveLastClippingRegion);
        break;
    case kScopeMapping:
        result = m_recorder->EmptyRecord(kZmfRecPopMappingMode);
        break;
    case kScopeTransform:
        result = m_recorder->EmptyRecord(kZmfRecRestoreLastGlobalTransfo);
        break;
    case kScopeGroup:
        result = m_recorder->EndGroup(toRect(scope.bounds), scope.count);
        --m_groups;
        break;
    case kScopeLayer:
        result = m_recorder->EndLayer(0, scope.count);
        m_layer = 0;
        break;
    default:
        return UdxZmfBadScope;
    }
    m_scopes.pop_back();
    // The container's bounds and records count in the one around it; the end record too.
    carry(scope.bounds, scope.count + 1, m_scopes.size());
    return result == 0 ? UdxOk : UdxZmfWriteFailed;
}

UdxResult WUdxZmfWriter::closeScopesAbove(int32_t type)
{
    auto it = std::find_if(m_scopes.rbegin(), m_scopes.rend(), [&](const Scope& s) { return s.type == type; });
    if (it == m_scopes.rend())
        return UdxZmfBadScope;
    const size_t keep = m_scopes.size() - static_cast<size_t>(it - m_scopes.rbegin());
    while (m_scopes.size() > keep) {
        const UdxResult result = closeScope();
        if (result != UdxOk)
            return result;
    }
    return UdxOk;
}

// ---- Pages, layers, groups ---------------------------------------------------------------------

UdxResult WUdxZmfWriter::openPage(bool implicit)
{
    if (!m_valid)
        return UdxZmfWriteFailed;
    AffineMatrix identity;
    MatSetIdentity(&identity);
    int page = 0;
    const uint32_t flags = implicit ? kPageImplicit : 0;
    if (m_recorder->BeginPage(flags, identity, nullptr, &page) != 0)
        return UdxZmfWriteFailed;
    m_page = page;
    m_pageImplicit = implicit;
    pushScope(kScopePage, nullptr);
    m_scopes.back().count = 1;
    return UdxOk;
}

UdxResult WUdxZmfWriter::ensurePage()
{
    if (!m_valid)
        return UdxZmfWriteFailed;
    return m_page != 0 || m_writingProcedures ? UdxOk : openPage(true);
}

UdxResult WUdxZmfWriter::closePage()
{
    // Whatever is still open inside the page ends with it, so the next page starts clean.
    UdxResult result = closeScopesAbove(kScopePage);
    if (result != UdxOk)
        return result;
    const Scope page = m_scopes.back();
    m_scopes.pop_back();
    const int32_t count = page.count + 1;
    const WorldRect bounds = WorldRectIsEmpty(&page.bounds) ? WorldRect{0, 0, 0, 0} : page.bounds;
    result = m_recorder->EndPage(m_pageImplicit ? kPageImplicit : 0, toRect(bounds), count) == 0 ? UdxOk
                                                                                                 : UdxZmfWriteFailed;
    carry(page.bounds, 0, m_scopes.size());
    m_page = 0;
    m_pageImplicit = false;
    return result;
}

UdxResult WUdxZmfWriter::BeginPage()
{
    // The pages of a procedure's content belong to the page it is drawn for.
    if (m_writingProcedures) {
        ++m_procedurePages;
        return UdxOk;
    }
    if (m_page == 0)
        return openPage(false);
    // A page inside a page is the page of an embedded reference.
    if (m_openReferences.empty())
        return UdxZmfNoReference;
    m_openReferences.push_back(m_openReferences.back());
    ++m_nestedPages;
    return UdxOk;
}

UdxResult WUdxZmfWriter::EndPage()
{
    if (m_writingProcedures) {
        m_procedurePages -= m_procedurePages > 0;
        return UdxOk;
    }
    if (m_nestedPages > 0) {
        m_openReferences.pop_back();
        --m_nestedPages;
        return UdxOk;
    }
    return m_page != 0 ? closePage() : UdxOk;
}

UdxResult WUdxZmfWriter::BeginLayer(LONG layer)
{
    if (!m_openReferences.empty() || m_writingProcedures)
        return UdxOk;
    if (m_layer != 0 && EndLayer() != UdxOk)
        return UdxZmfWriteFailed;
    UdxResult result = ensurePage();
    if (result != UdxOk)
        return result;
    // The layer's name is its value as decimal text: unique on the page as the value is.
    char name[16];
    std::snprintf(name, sizeof name, "%ld", static_cast<long>(layer));
    AffineMatrix identity;
    MatSetIdentity(&identity);
    int number = 0;
    if (m_recorder->BeginLayer(name, 0, identity, &number) != 0)
        return UdxZmfWriteFailed;
    m_layer = number;
    pushScope(kScopeLayer, nullptr);
    // The begin record counts in the container it opens.
    m_scopes.back().count = 1;
    return UdxOk;
}

UdxResult WUdxZmfWriter::EndLayer()
{
    if (!m_openReferences.empty() || m_writingProcedures || m_layer == 0)
        return UdxOk;
    const UdxResult result = closeScopesAbove(kScopeLayer);
    return result != UdxOk ? result : closeScope();
}

UdxResult WUdxZmfWriter::BeginGroup()
{
    UdxResult result = ensurePage();
    if (result != UdxOk)
        return result;
    if (m_recorder->BeginGroup() != 0)
        return UdxZmfWriteFailed;
    ++m_groups;
    pushScope(kScopeGroup, nullptr);
    m_scopes.back().count = 1;
    return UdxOk;
}

UdxResult WUdxZmfWriter::EndGroup()
{
    if (m_groups == 0)
        return UdxOk;
    const UdxResult result = closeScopesAbove(kScopeGroup);
    return result != UdxOk ? result : closeScope();
}

// ---- Drawing -----------------------------------------------------------------------------------

UdxResult WUdxZmfWriter::drawShape(const UdxAttributePair* pair, const WorldRect& bounds, UdxResult measured,
                                   const WorldRect& outlined, const std::function<int()>& record)
{
    const UdxResult result = ensurePage();
    if (result != UdxOk)
        return result;
    // What an outline adds around the shape counts in the containers' bounds. An outline that
    // could not be measured widens the shape by half its width, in 64 bits and held to the
    // coordinate range, which shapes from files reach the ends of.
    WorldRect outer = outlined;
    if (measured != UdxOk) {
        const int64_t margin = outlineMargin(pair);
        auto widened = [](LONG v, int64_t by) { return LONG(std::clamp<int64_t>(v + by, INT32_MIN, INT32_MAX)); };
        outer = WorldRect{widened(bounds.left, -margin), widened(bounds.top, margin), widened(bounds.right, margin),
                          widened(bounds.bottom, -margin)};
    }
    const UdxResult drawn = recorded(record(), &outer);
    return drawn != UdxOk ? drawn : writePending(true);
}

UdxResult WUdxZmfWriter::writePending(bool jump)
{
    ZmfPendingProcedure pending;
    // Procedures that the content of a procedure introduces are written after it, by the
    // loop that writes it.
    if (m_writingProcedures || !m_valid || !m_recorder->NextPendingProcedure(&pending))
        return UdxOk;
    m_writingProcedures = true;
    int32_t target = -1;
    UdxResult result = jump && m_recorder->BeginDefinitions(&target) != 0 ? UdxZmfWriteFailed : UdxOk;
    const bool jumped = jump && result == UdxOk;
    while (result == UdxOk && m_recorder->NextPendingProcedure(&pending))
        result = writeProcedure(pending);
    // The jump goes past what was written, also after a procedure failed, so that readers of
    // the page go on after it.
    if (jumped && m_recorder->EndDefinitions(target) != 0)
        result = UdxZmfWriteFailed;
    m_writingProcedures = false;
    return result;
}

UdxResult WUdxZmfWriter::writeProcedure(const ZmfPendingProcedure& pending)
{
    if (m_recorder->BeginProcedure(pending.number) != 0)
        return UdxZmfWriteFailed;
    const int groups = m_groups;
    const size_t outerScope = m_procedureScope;
    m_groups = 0;
    m_procedurePages = 0;
    pushScope(kScopeProcedure, nullptr);
    m_procedureScope = m_scopes.size() - 1;
    // Pattern objects come from the sub-pipeline procedure; a container's contents from hook A,
    // which answers non-zero when it drew them.
    WUdxHead* head = static_cast<WUdxHead*>(m_pHead);
    UdxResult drawn = UdxFailed;
    if (pending.kind == kZmfTableProcedure)
        drawn = m_hooks.hookA != nullptr && m_hooks.hookA(head, pending.key, m_hooks.user) != 0 ? UdxOk : UdxFailed;
    else if (m_hooks.subPipelineProc != nullptr)
        drawn = m_hooks.subPipelineProc(head, pending.key, m_hooks.user);
    // What the content left open ends with it.
    UdxResult result = closeScopesAbove(kScopeProcedure);
    const Scope scope = m_scopes.back();
    m_scopes.resize(m_procedureScope);
    m_procedureScope = outerScope;
    m_groups = groups;
    const WorldRect bounds = WorldRectIsEmpty(&scope.bounds) ? WorldRect{0, 0, 0, 0} : scope.bounds;
    const int ended = m_recorder->EndProcedure(toRect(bounds), scope.count);
    if (result == UdxOk && ended != 0)
        result = UdxZmfWriteFailed;
    // A client that cannot draw the object leaves the fill without its content.
    if (result == UdxOk && drawn != UdxOk)
        result = UdxZmfWriteFailed;
    return result;
}

UdxResult WUdxZmfWriter::DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                                  const WorldRect* bounds, WorldRect*)
{
    if (count < 0 || (count > 0 && (points == nullptr || types == nullptr)))
        return UdxFailed;
    WorldRect box;
    if (bounds != nullptr)
        box = *bounds;
    else
        GduPointsBounds(points, count, &box);
    WorldRect outlined = box;
    const UdxResult measured = m_bounds.DrawPath(pair, count, points, types, &box, &outlined);
    return drawShape(pair, box, measured, outlined, [&] {
        return m_recorder->PolyCurve(attributesOf(pair), count, points, types, toRect(box));
    });
}

UdxResult WUdxZmfWriter::DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height,
                                       LONG radius, Angle rotation, const WorldRect* bounds, WorldRect*)
{
    // Two opposite corners from which the player gives back the same centre and size.
    const POINT corners[2] = {{cx - width / 2, cy - height / 2}, {cx - width / 2 + width, cy - height / 2 + height}};
    WorldRect box;
    if (bounds != nullptr) {
        box = *bounds;
    } else {
        GduPointsBounds(corners, 2, &box);
        if (rotation != 0) {
            AffineMatrix turn;
            MatSetIdentity(&turn);
            MatRotateAbout(&turn, rotation, cx, cy);
            box = mapBounds(box, turn);
        }
    }
    WorldRect outlined = box;
    const UdxResult measured =
        m_bounds.DrawRectangle(pair, cx, cy, width, height, radius, rotation, &box, &outlined);
    return drawShape(pair, box, measured, outlined, [&] {
        return m_recorder->Rectangle(attributesOf(pair), corners, radius, rotation, toRect(box));
    });
}

UdxResult WUdxZmfWriter::DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start,
                                     Angle end, int closing, LONG further, const WorldRect* bounds, WorldRect*)
{
    WorldRect box;
    if (bounds != nullptr) {
        box = *bounds;
    } else {
        // The box of the whole turned ellipse covers every arc of it.
        const LONG r = static_cast<LONG>(std::min<long long>(std::max(std::llabs(rx), std::llabs(ry)), 0x3FFFFFFF));
        box = {cx - r, cy + r, cx + r, cy - r};
    }
    const POINT centre = {cx, cy};
    const int32_t radii[2] = {rx, ry};
    const int32_t angles[3] = {start, end, static_cast<int32_t>(further)};
    WorldRect outlined = box;
    const UdxResult measured =
        m_bounds.DrawEllipse(pair, cx, cy, rx, ry, start, end, closing, further, &box, &outlined);
    return drawShape(pair, box, measured, outlined, [&] {
        return m_recorder->Ellipse(attributesOf(pair), centre, radii, angles, closing, toRect(box));
    });
}

UdxResult WUdxZmfWriter::DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind,
                                    const WorldRect* imageRect, const AffineMatrix* matrix, const WorldRect* part, LONG,
                                    LONG)
{
    MappedImage* mapped = image != nullptr ? UdxGetImage(image) : nullptr;
    if (mapped == nullptr || mapped->image == nullptr || imageRect == nullptr)
        return UdxFailed;
    AffineMatrix m;
    if (matrix != nullptr)
        m = *matrix;
    else
        MatSetIdentity(&m);
    const WorldRect shown = part != nullptr ? *part : *imageRect;
    if (std::find(m_images.begin(), m_images.end(), image) == m_images.end()) {
        m_images.reserve(m_images.size() + 1);
        m_images.push_back(UdxAddRefImage(image));
    }
    WorldRect covered = {};
    const UdxResult measured = m_bounds.MeasureMappedRect(*imageRect, &m, &covered);
    return drawShape(pair, covered, measured, covered, [&] {
        return m_recorder->DrawImage(attributesOf(pair), toRect(shown), toRect(*imageRect), m, kind, image,
                                     mapped->image);
    });
}

UdxResult WUdxZmfWriter::BeginTextBlock(LONG* word)
{
    const UdxResult result = ensurePage();
    if (result != UdxOk)
        return result;
    return recorded(m_recorder->BeginTextObject(static_cast<int16_t>(word != nullptr ? *word : 0)), nullptr);
}

UdxResult WUdxZmfWriter::EndTextBlock()
{
    const UdxResult result = ensurePage();
    return result != UdxOk ? result : recorded(m_recorder->EmptyRecord(kZmfRecEndTextObject), nullptr);
}

UdxResult WUdxZmfWriter::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix,
                                      const WorldRect* bounds)
{
    if (bounds == nullptr)
        return UdxZmfWriteFailed;
    AffineMatrix m;
    if (matrix != nullptr)
        m = *matrix;
    else
        MatSetIdentity(&m);
    const WorldRect box = *bounds;
    return drawShape(pair, box, [&] { return m_recorder->BeginTextGroup(attributesOf(pair), m, toRect(box)); });
}

UdxResult WUdxZmfWriter::EndTextRun()
{
    const UdxResult result = ensurePage();
    return result != UdxOk ? result : recorded(m_recorder->EmptyRecord(kZmfRecEndTextGroup), nullptr);
}

UdxResult WUdxZmfWriter::SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation)
{
    const UdxResult result = ensurePage();
    if (result != UdxOk)
        return result;
    const ZmfFontChoice choice = {font, static_cast<uint32_t>(style), size};
    const UdxResult chosen = recorded(m_recorder->SetCharStyle(attributesOf(pair), choice, rotation), nullptr);
    return chosen != UdxOk ? chosen : writePending(true);
}

UdxResult WUdxZmfWriter::DrawGlyph(DWORD code, const POINT* position)
{
    const WORD glyph = static_cast<WORD>(code);
    return DrawGlyphs(1, &glyph, position);
}

UdxResult WUdxZmfWriter::DrawGlyphs(int count, const WORD* codes, const POINT* positions)
{
    const UdxResult result = ensurePage();
    return result != UdxOk ? result : recorded(m_recorder->DrawChars(count, codes, positions), nullptr);
}

UdxResult WUdxZmfWriter::DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                                   const AffineMatrix* matrix, const POINT* positions, const WORD* text, int length,
                                   const WorldRect* bounds)
{
    if (length < 0 || (length > 0 && (text == nullptr || positions == nullptr)))
        return UdxFailed;
    AffineMatrix m;
    if (matrix != nullptr)
        m = *matrix;
    else
        MatSetIdentity(&m);
    WorldRect box;
    if (bounds != nullptr) {
        box = *bounds;
    } else {
        // The positions widened by the size on every side hold the glyphs of the run.
        GduPointsBounds(positions, length, &box);
        box.left -= size;
        box.bottom -= size;
        box.right += size;
        box.top += size;
    }
    const ZmfFontChoice choice = {font, static_cast<uint32_t>(style), size};
    return drawShape(pair, box, [&] {
        return m_recorder->SimpleWideText(attributesOf(pair), choice, rotation, m, length, text, positions,
                                          toRect(box));
    });
}

// ---- Structured text ---------------------------------------------------------------------------

UdxResult WUdxZmfWriter::BeginTextDefinition(const void* record)
{
    UdxResult result = ensurePage();
    if (result != UdxOk)
        return result;
    // Text definitions do not nest: a second one is a failed record of the file.
    if (m_textStream)
        return UdxZmfWriteFailed;
    result = recorded(m_recorder->BeginTextStream(record != nullptr), nullptr);
    if (result == UdxOk) {
        m_textStream = true;
        m_textBounds = emptyBounds();
        m_textFrames = 0;
        m_textParagraphs = 0;
    }
    return result;
}

UdxResult WUdxZmfWriter::EndTextDefinition()
{
    if (!m_textStream)
        return UdxZmfBadScope;
    m_textStream = false;
    const WorldRect bounds = WorldRectIsEmpty(&m_textBounds) ? WorldRect{0, 0, 0, 0} : m_textBounds;
    return recorded(m_recorder->EndTextStream(toRect(bounds), m_textFrames, m_textParagraphs, 0), &m_textBounds);
}

UdxResult WUdxZmfWriter::AddTextFrame(const WorldRect* frame, LONG value1, LONG value2, const void*)
{
    if (frame == nullptr)
        return UdxFailed;
    const UdxResult result = ensurePage();
    if (result != UdxOk)
        return result;
    // The frame as the polygon of its corners; the client's further data has no stored form.
    const POINT corners[4] = {{frame->left, frame->top}, {frame->right, frame->top}, {frame->right, frame->bottom},
                              {frame->left, frame->bottom}};
    AffineMatrix identity;
    MatSetIdentity(&identity);
    const UdxResult framed = recorded(m_recorder->TextFrame(4, corners, {value1, value2}, identity), nullptr);
    if (framed == UdxOk) {
        ++m_textFrames;
        WorldRectUnion(&m_textBounds, frame);
    }
    return framed;
}

UdxResult WUdxZmfWriter::BeginParagraph(const void* style)
{
    if (style == nullptr)
        return UdxFailed;
    UdxResult result = ensurePage();
    if (result != UdxOk)
        return result;
    const auto& in = *static_cast<const RtfParagraphStyle*>(style);
    const int32_t* f = in.fields;
    ZmfParagraphRecord record;
    record.attributes = {in.fill, in.outline};
    record.font = {f[kRtfParaFont], static_cast<uint32_t>(f[kRtfParaStyle]), f[kRtfParaSize]};
    record.offset = {f[10], f[11]};
    record.angle = f[12];
    record.code = f[kRtfParaAlignment];
    std::copy(f + 14, f + 23, record.spacing);
    record.spacingCode = f[kRtfParaSpacingMode];
    for (int i = 0; i < ZmfParagraphRecord::kRules; ++i)
        record.rules[i] = {f[24 + 3 * i], {f[25 + 3 * i], f[26 + 3 * i]}};
    record.stopCount = std::clamp(f[kRtfParaTabCount], 0, kRtfMaxTabStops);
    for (int i = 0; i < record.stopCount; ++i)
        record.stops[i] = {f[kRtfParaTabCount + 1 + 3 * i], f[kRtfParaTabCount + 2 + 3 * i],
                           f[kRtfParaTabCount + 3 + 3 * i] != 0 ? 1 : 0};
    record.leaderChar = f[kRtfParaLeaderChar];
    record.leaderSpacing = f[kRtfParaLeaderSpacing];
    if (f[kRtfParaBullet] != 0) {
        const int32_t* b = f + kRtfParaBulletFont;
        record.bullet.enabled = 1;
        record.bullet.second = f[kRtfParaBullet + 1];
        record.bullet.font = {b[1], static_cast<uint32_t>(b[5]), b[4]};
        record.bullet.character = f[kRtfParaBulletChar];
        record.bullet.offset = {f[kRtfParaBulletOffsets], f[kRtfParaBulletOffsets + 1]};
        record.bullet.angle = f[kRtfParaBulletOffsets + 2];
        record.bullet.attributes = {in.bulletFill, in.bulletOutline};
    }
    record.rect = {f[kRtfParaOutdent], f[kRtfParaRightIndent], f[kRtfParaFirstLine], f[kRtfParaLeftIndent]};
    record.indentFlags[0] = f[274];
    record.indentFlags[1] = f[275];
    for (int i = 0; i < 3; ++i)
        record.indentValues[i] = static_cast<uint32_t>(f[276 + i]);
    record.indent = f[279];
    result = recorded(m_recorder->BeginParagraph(record), nullptr);
    if (result != UdxOk)
        return result;
    ++m_textParagraphs;
    m_paragraphFont[0] = record.font.font;
    m_paragraphFont[1] = static_cast<LONG>(record.font.style);
    m_paragraphFont[2] = record.font.size;
    return writePending(true);
}

UdxResult WUdxZmfWriter::EndParagraph()
{
    const UdxResult result = ensurePage();
    return result != UdxOk ? result : recorded(m_recorder->EmptyRecord(kZmfRecEndParagraph), nullptr);
}

UdxResult WUdxZmfWriter::SetCharacterStyle(const void* style)
{
    if (style == nullptr)
        return UdxFailed;
    UdxResult result = ensurePage();
    if (result != UdxOk)
        return result;
    const auto& in = *static_cast<const RtfCharacterStyle*>(style);
    ZmfCharacterRecord record;
    record.flags = in.flags;
    record.font = in.font;
    record.style = in.style;
    record.size = in.size;
    record.angle = in.reserved0;
    record.fill = in.fill;
    record.outline = in.outline;
    record.values[0] = in.reserved[1];
    record.values[1] = in.reserved[2];
    const ZmfFontChoice paragraph = {m_paragraphFont[0], static_cast<uint32_t>(m_paragraphFont[1]),
                                     m_paragraphFont[2]};
    result = recorded(m_recorder->CharInfo(record, paragraph), nullptr);
    return result != UdxOk ? result : writePending(true);
}

UdxResult WUdxZmfWriter::AddCharacters(int count, const WORD* characters, const void* data)
{
    const UdxResult result = ensurePage();
    return result != UdxOk ? result
                           : recorded(m_recorder->Characters(count, characters, static_cast<const int32_t*>(data)),
                                      nullptr);
}

// ---- Clipping, mappings, transforms ------------------------------------------------------------

UdxResult WUdxZmfWriter::PushClipShape(const UdxClipShape* shape, int mode, int)
{
    if (shape == nullptr)
        return UdxFailed;
    UdxResult result = ensurePage();
    if (result != UdxOk)
        return result;
    ZmfClipShape stored;
    stored.kind = shape->kind;
    WorldRect bounds = emptyBounds();
    switch (shape->kind) {
    case UdxClipNone:
        break;
    case UdxClipXBand:
        stored.values[0] = shape->xBand.left;
        stored.values[1] = shape->xBand.right;
        break;
    case UdxClipYBand:
        stored.values[0] = shape->yBand.lower;
        stored.values[1] = shape->yBand.upper;
        break;
    case UdxClipRect:
        stored.values[0] = shape->rect.top;
        stored.values[1] = shape->rect.left;
        stored.values[2] = shape->rect.bottom;
        stored.values[3] = shape->rect.right;
        bounds = {shape->rect.left, shape->rect.top, shape->rect.right, shape->rect.bottom};
        break;
    case UdxClipPath:
        if (shape->path.count < 0 || (shape->path.count > 0 && (!shape->path.points || !shape->path.types)))
            return UdxFailed;
        stored.count = shape->path.count;
        stored.points = shape->path.points;
        stored.types = shape->path.types;
        GduPointsBounds(shape->path.points, shape->path.count, &bounds);
        break;
    default:
        return UdxZmfNoTranslation;
    }
    result = recorded(m_recorder->AddClippingRegion(stored, mode), nullptr);
    if (result == UdxOk) {
        pushScope(kScopeClip, nullptr);
        m_scopes.back().bounds = bounds;
    }
    return result;
}

UdxResult WUdxZmfWriter::PopClipShape()
{
    if (m_scopes.empty() || m_scopes.back().type != kScopeClip)
        return UdxZmfBadScope;
    return closeScope();
}

UdxResult WUdxZmfWriter::ClearClip()
{
    const UdxResult result = ensurePage();
    if (result != UdxOk)
        return result;
    // The clear ends every clip shape at once (inside a procedure those of its content): their
    // scopes go without their end records.
    const size_t first = m_writingProcedures ? m_procedureScope : 0;
    m_scopes.erase(std::remove_if(m_scopes.begin() + static_cast<std::ptrdiff_t>(first), m_scopes.end(),
                                  [](const Scope& s) { return s.type == kScopeClip; }),
                   m_scopes.end());
    return recorded(m_recorder->EmptyRecord(kZmfRecClearClipping), nullptr);
}

UdxResult WUdxZmfWriter::PushColorEffect(const ColorTransformStep* effect)
{
    if (effect == nullptr)
        return UdxFailed;
    const UdxResult result = ensurePage();
    return result != UdxOk ? result : recorded(m_recorder->PushTint(*effect), nullptr);
}

UdxResult WUdxZmfWriter::PopColorEffect()
{
    const UdxResult result = ensurePage();
    return result != UdxOk ? result : recorded(m_recorder->EmptyRecord(kZmfRecPopTint), nullptr);
}

UdxResult WUdxZmfWriter::PushMapping(const WorldRect* source, const WorldRect* target)
{
    if (source == nullptr || target == nullptr || source->right == source->left || source->top == source->bottom)
        return UdxFailed;
    UdxResult result = ensurePage();
    if (result != UdxOk)
        return result;
    result = recorded(m_recorder->PushMappingMode(toRect(*source), toRect(*target)), nullptr);
    if (result == UdxOk) {
        const AffineMatrix m = mappingMatrix(*source, *target);
        pushScope(kScopeMapping, &m);
    }
    return result;
}

UdxResult WUdxZmfWriter::PopMapping()
{
    if (m_scopes.empty() || m_scopes.back().type != kScopeMapping)
        return UdxZmfBadScope;
    return closeScope();
}

UdxResult WUdxZmfWriter::PushTransform(const AffineMatrix* matrix)
{
    if (matrix == nullptr)
        return UdxFailed;
    UdxResult result = ensurePage();
    if (result != UdxOk)
        return result;
    result = recorded(m_recorder->AddGlobalTransfo(*matrix), nullptr);
    if (result == UdxOk)
        pushScope(kScopeTransform, matrix);
    return result;
}

UdxResult WUdxZmfWriter::PopTransform()
{
    if (m_scopes.empty() || m_scopes.back().type != kScopeTransform)
        return UdxZmfBadScope;
    return closeScope();
}

// ---- Data, preview, references -------------------------------------------------------------------

UdxResult WUdxZmfWriter::PassUserData(const void* data, LONG length)
{
    const UdxResult result = ensurePage();
    return result != UdxOk ? result : recorded(m_recorder->Comment(data, static_cast<int>(length)), nullptr);
}

UdxResult WUdxZmfWriter::StoreDataBlock(const void* data, LONG length)
{
    // The preview belongs before the pages, never inside a procedure being written.
    if (length <= 0 || data == nullptr || m_writingProcedures)
        return UdxZmfMisused;
    if (m_page != 0)
        return UdxOk;
    if (!m_valid)
        return UdxZmfWriteFailed;
    const int result = m_recorder->WritePreview(data, length);
    return result == 0 ? UdxOk : result == kZmfMisused ? UdxZmfMisused : UdxZmfWriteFailed;
}

UdxResult WUdxZmfWriter::OpenReference(LONG key, LONG* token)
{
    UdxResult result = ensurePage();
    if (result != UdxOk)
        return result;
    size_t index = m_references.size();
    if (key != 0) {
        auto it = std::find_if(m_references.begin(), m_references.end(), [&](const Reference& r) { return r.key == key; });
        index = static_cast<size_t>(it - m_references.begin());
    }
    if (index == m_references.size())
        m_references.push_back({key, static_cast<LONG>(m_references.size() + 1)});
    if (token != nullptr)
        *token = static_cast<LONG>(index + 1);
    m_openReferences.push_back(index);
    result = recorded(m_recorder->BeginEmbedded(m_references[index].procedure), nullptr);
    return result == UdxOk ? UdxOk : UdxFailed;
}

UdxResult WUdxZmfWriter::CloseReference(LONG)
{
    if (m_openReferences.empty())
        return UdxFailed;
    m_openReferences.pop_back();
    const UdxResult result = recorded(m_recorder->EmptyRecord(kZmfRecEndEmbedded), nullptr);
    return result == UdxOk ? UdxOk : UdxFailed;
}
