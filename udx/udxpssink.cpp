#include "udx/udxpssink.h"

#include "foundation/geom.h"
#include "gdiutils/gdiutils.h"
#include "foundation/mem.h"
#include "imaging/imgimage.h"
#include "udx/udx.h"
#include "udx/udxpscheck.h"
#include "udx/udximage.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// World units to points for the mapping pieces.
constexpr double kWorldToPoints = 0.003937007874015748 * 0.07200000000000001;

bool isArrayMode(const PrnJob* job) { return job->State && job->State->ArrayMode != 0; }

// The shown pixels of an image's mask (rows counted from the bottom) as rectangles over the
// image rectangle, in the placement's coordinates: a row's runs of set pixels, each grown
// upwards while the rows above repeat it, so that a plain outline gives few rectangles.
void maskRectangles(const ImgImage* mask, const WorldRect& rect, const AffineMatrix* matrix,
                    std::vector<POINT>* points, std::vector<BYTE>* types)
{
    const LONG width = mask->width, height = mask->height;
    const LONG rectWidth = rect.right - rect.left, rectHeight = rect.top - rect.bottom;
    auto worldX = [&](LONG x) { return rect.left + LONG((long long)x * rectWidth / width); };
    auto worldY = [&](LONG y) { return rect.bottom + LONG((long long)y * rectHeight / height); };
    struct Run {
        LONG left, right, firstRow;
    };
    std::vector<Run> open, next;
    auto close = [&](const Run& run, LONG endRow) {
        const WorldRect box{worldX(run.left), worldY(endRow), worldX(run.right), worldY(run.firstRow)};
        POINT corners[5];
        BYTE kinds[5];
        PSRectToPath(corners, kinds, &box);
        if (matrix)
            MatTransformPoints(corners, matrix, 5);
        points->insert(points->end(), corners, corners + 5);
        types->insert(types->end(), kinds, kinds + 5);
    };
    for (LONG y = 0; y <= height; ++y) {
        next.clear();
        const BYTE* row = y < height ? ImgPixelAddress(mask, 0, y) : nullptr;
        for (LONG x = 0; row && x < width;) {
            x += UdxCountBitRun(row, x, width, false);
            const LONG run = UdxCountBitRun(row, x, width, true);
            if (run <= 0)
                break;
            next.push_back(Run{x, x + run, y});
            x += run;
        }
        // Runs are in left-to-right order in both rows: a run that goes on keeps its first row.
        size_t k = 0;
        for (const Run& was : open) {
            while (k < next.size() && next[k].left < was.left)
                ++k;
            if (k < next.size() && next[k].left == was.left && next[k].right == was.right)
                next[k].firstRow = was.firstRow;
            else
                close(was, y);
        }
        open.swap(next);
    }
}

// The path library's subpath reversal and splitting, which the engine below it uses for clip
// paths and for paths longer than a printer takes.
const PSPathGeometry kPathGeometry = {GduReverseSubpath, GduSplitPath, GduSplitSubpaths};

} // namespace

WUdxPostScriptSink::WUdxPostScriptSink(WUdxStage* head, PrnJob* job) : WUdxHookedSink(head), m_pJob(job)
{
    PSSetPathGeometry(&kPathGeometry);
    if (m_pJob) {
        m_savedDrawCallback = m_pJob->DrawCallback;
        m_savedCallbackData = m_pJob->CallbackData;
        m_pJob->DrawCallback = drawPatternContent;
        m_pJob->CallbackData = this;
        m_checkPending = UdxWantsPostScriptCheck(m_pJob);
    }
}

WUdxPostScriptSink::~WUdxPostScriptSink()
{
    if (m_fontHandle)
        FMCloseFont(m_fontHandle);
    if (m_pJob) {
        m_pJob->DrawCallback = m_savedDrawCallback;
        m_pJob->CallbackData = m_savedCallbackData;
    }
}

void WUdxPostScriptSink::drawPatternContent(PrnJob*, DWORD object, void* sink)
{
    static_cast<WUdxPostScriptSink*>(sink)->CallWithSubPipeline(nullptr, static_cast<LONG>(object));
}

void WUdxPostScriptSink::expand(const UdxAttributePair* pair, Work* work)
{
    work->hasFill = false;
    work->hasOutline = true;
    std::memset(work->fill, 0, sizeof work->fill);
    OutlineRecordInitDefault(&work->outline, FALSE);
    if (!pair)
        return;
    if (pair->fill) {
        const DWORD size = FillRecordStoredSize(pair->fill);
        std::memcpy(work->fill, pair->fill, size < sizeof work->fill ? size : sizeof work->fill);
        work->hasFill = true;
    }
    if (pair->outline)
        work->outline = *pair->outline;
}

void WUdxPostScriptSink::openWrap()
{
    if (isArrayMode(m_pJob))
        PSWrite(m_pJob, "@sax [{");
}

void WUdxPostScriptSink::closeWrap()
{
    if (isArrayMode(m_pJob))
        PSWrite(m_pJob, "}] @eax");
}

WUdxStage* WUdxPostScriptSink::stageBefore(const WUdxStage* stage) const
{
    WUdxStage* at = GetHead();
    while (at && at->GetNext() != stage)
        at = at->GetNext();
    return at;
}

void WUdxPostScriptSink::linkCheck()
{
    WUdxStage* before = stageBefore(this);
    if (!before)
        return;
    auto* check = new (std::nothrow)
        WUdxPostScriptCheckFilter(GetHead(), this, UdxPostScriptCheckSetup(m_pJob));
    if (!check)
        return;
    before->InsertAfter(check);
    m_pCheck = check;
    m_checkPending = false;
}

void WUdxPostScriptSink::checkTest()
{
    if (!m_pCheck || !(m_pJob->PSOptions & UdxCheckNoMoreWarnings))
        return;
    WUdxStage* before = stageBefore(m_pCheck);
    if (before)
        m_retiredCheck.reset(before->RemoveNext());
    m_pCheck = nullptr;
}

WUdxStage* WUdxPostScriptSink::CloneChain(WUdxStage* end)
{
    return end;
}

int WUdxPostScriptSink::IsRectVisible(const POINT* a, const POINT* b)
{
    checkTest();
    if (!m_clipActive || !a || !b)
        return 1;
    WorldRect r{std::min(a->x, b->x), std::max(a->y, b->y), std::max(a->x, b->x), std::min(a->y, b->y)};
    // A rectangle that only touches the clip's bounds still counts as visible.
    return r.left <= m_clipBounds.right && r.bottom <= m_clipBounds.top && r.top >= m_clipBounds.bottom &&
           r.right >= m_clipBounds.left;
}

UdxResult WUdxPostScriptSink::BeginTextBlock(LONG*)
{
    return UdxOk;
}

UdxResult WUdxPostScriptSink::EndTextBlock()
{
    return UdxOk;
}

UdxResult WUdxPostScriptSink::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix,
                                           const WorldRect* bounds)
{
    m_textOpen = false;
    m_runPair = pair ? *pair : UdxAttributePair{};
    if (matrix)
        m_textMatrix = *matrix;
    else
        MatSetIdentity(&m_textMatrix);
    if (bounds)
        m_textBounds = *bounds;
    // A run with a fill is written with its fill only; spreading may give it an outline.
    m_spreadText = m_runPair.fill != nullptr;
    if (m_spreadText)
        m_runPair.outline = nullptr;
    checkTest();
    return UdxOk;
}

void WUdxPostScriptSink::endText()
{
    if (!m_textOpen)
        return;
    PSEndTextRun(m_pJob);
    m_textOpen = false;
    if (m_fontHandle)
        FMCloseFont(m_fontHandle);
    m_fontHandle = 0;
}

UdxResult WUdxPostScriptSink::EndTextRun()
{
    endText();
    return UdxOk;
}

UdxResult WUdxPostScriptSink::SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                         Angle rotation)
{
    m_font = PSFontRecord{font, size, static_cast<DWORD>(style)};
    m_rotation = rotation;
    endText();
    expand(&m_runPair, &m_work);
    if (!m_runPair.outline)
        m_work.outline.flags = OutlineKindNone;
    PSApplyOverprint(m_pJob, m_work.Fill(), m_work.Outline(), TRUE);
    if (m_spreadText && (!pair || !pair->outline || (pair->outline->flags & OutlineKindMask) == OutlineKindNone))
        PSAutoSpread(m_pJob, m_work.Fill(), &m_work.outline, TRUE, size);
    if (!PSBeginTextRun(m_pJob, &m_textMatrix, m_work.Fill(), m_work.Outline(), &m_textBounds))
        return UdxFailed;
    m_textOpen = true;
    m_fontHandle = FMOpenFont(nullptr, font, static_cast<uint32_t>(style), size, nullptr, rotation, 0);
    if (!m_fontHandle)
        return UdxFailed;
    PSRecheckFont(m_pJob);
    return UdxOk;
}

UdxResult WUdxPostScriptSink::DrawGlyph(DWORD code, const POINT* position)
{
    if (!m_textOpen || !position)
        return UdxOk;
    const UdxResult result = PSDrawChar(m_pJob, m_fontHandle, &m_font, m_work.Fill(), m_work.Outline(),
                                        static_cast<WORD>(code), position, m_rotation)
                                 ? UdxOk
                                 : UdxFailed;
    // Each character sent to the printer is a step of the run's progress (the scan counted it
    // as one drawn item); a file is written too fast to need it.
    if ((m_pJob->Flags & PrnRouteMask) == PrnRoutePrinter && m_pJob->StepProgress)
        (void)m_pJob->StepProgress(m_pJob->ProgressData);
    return result;
}

UdxResult WUdxPostScriptSink::DrawGlyphs(int count, const WORD* codes, const POINT* positions)
{
    UdxResult result = UdxOk;
    for (int i = 0; i < count && codes && positions; ++i)
        if (DrawGlyph(codes[i], &positions[i]) != UdxOk)
            result = UdxFailed;
    return result;
}

UdxResult WUdxPostScriptSink::SetTextAttributes(const UdxAttributePair* pair)
{
    m_runPair = pair ? *pair : UdxAttributePair{};
    return UdxOk;
}

UdxResult WUdxPostScriptSink::DrawPath(const UdxAttributePair* pair, int count, const POINT* points,
                                       const BYTE* types, const WorldRect* bounds, WorldRect*)
{
    Work work;
    expand(pair, &work);
    if (!pair || !pair->outline) {
        work.hasOutline = false;
        work.outline.flags = OutlineKindNone;
    }
    PSApplyOverprint(m_pJob, work.Fill(), work.Outline(), FALSE);
    // A shape filled without an outline gets the same overprinting spread as text, so it grows
    // into its neighbours on the other plates; the spread is an outline the shape did not have.
    PSAutoSpread(m_pJob, work.Fill(), &work.outline, FALSE, 0);
    if ((work.outline.flags & OutlineKindMask) != OutlineKindNone)
        work.hasOutline = true;
    WorldRect box;
    if (bounds)
        box = *bounds;
    else
        GeomPointsBounds(points, count, &box);
    const int result = PSDrawPath(m_pJob, count, points, types, work.Fill(), work.Outline(), &box, 0);
    checkTest();
    return result ? UdxOk : UdxFailed;
}

UdxResult WUdxPostScriptSink::DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind,
                                         const WorldRect* imageRect, const AffineMatrix* matrix,
                                         const WorldRect* part, LONG, LONG)
{
    if (!image || !imageRect)
        return UdxOk;
    MappedImage* mapped = UdxGetImage(image);
    ImgRect area;
    if (!mapped || !ImgGetMappedRect(mapped, &area))
        return UdxFailed;
    const LONG w = area.right - area.left + 1;
    const LONG h = area.top - area.bottom + 1;
    Work work;
    expand(pair, &work);
    if (!pair || !pair->outline)
        work.hasOutline = false;
    const LONG rect[4] = {imageRect->left, imageRect->top, imageRect->right, imageRect->bottom};
    // A part narrower than the image is drawn through a clip to the part.
    const bool clipped = part && (part->left != imageRect->left || part->top != imageRect->top ||
                                  part->right != imageRect->right || part->bottom != imageRect->bottom);
    if (clipped) {
        POINT corners[5];
        BYTE types[5];
        PSRectToPath(corners, types, part);
        if (matrix)
            MatTransformPoints(corners, matrix, 5);
        PSWrite(m_pJob, "@gs @np\r\n");
        PSWritePathNodes(m_pJob, 5, corners, types, FALSE, FALSE, nullptr, nullptr);
        PSWrite(m_pJob, "eoclip @np\r\n");
    }
    int result = 1;
    char reference[260] = {};
    // With image replacement asked for, an image that stands for a file is named by comments
    // for the server that puts the file's pixels in.
    const bool replaced = (m_pJob->PSOptions & PSOptOpiComments) &&
                          UdxIsImageReferencedByName(image) && UdxGetImageReference(image, reference, sizeof reference);
    switch (kind) {
    case 0:
    case 2:
        if (replaced) {
            result = PSWriteOpiComments(m_pJob, mapped, reference, w, -h, rect, matrix);
            break;
        }
        PSApplyOverprint(m_pJob, work.Fill(), work.Outline(), FALSE);
        result = PSDrawMaskImage(m_pJob, mapped, w, -h, rect, matrix, work.Fill(), work.Outline());
        break;
    case 3:
    case 5:
    case 6: {
        if (replaced) {
            result = PSWriteOpiComments(m_pJob, mapped, reference, w, -h, rect, matrix);
            break;
        }
        // An image with a mask is drawn through a clip to its shown pixels; a mask that shows
        // nothing leaves nothing to draw.
        MappedImage* mask = nullptr;
        (void)UdxGetLargestImageVariant(image, &mask);
        std::vector<POINT> shown;
        std::vector<BYTE> shownTypes;
        if (mask && mask->image->width > 0 && mask->image->height > 0) {
            maskRectangles(mask->image, *imageRect, matrix, &shown, &shownTypes);
            if (shown.empty())
                break;
            PSWrite(m_pJob, "@gs @np\r\n");
            PSWritePathNodes(m_pJob, static_cast<int>(shown.size()), shown.data(), shownTypes.data(), FALSE, FALSE,
                             nullptr, nullptr);
            PSWrite(m_pJob, "clip @np\r\n");
        }
        result = PSDrawImage(m_pJob, mapped, w, -h, rect, matrix, work.Fill(), work.Outline());
        if (!shown.empty())
            PSWrite(m_pJob, "@gr\r\n");
        break;
    }
    case 1:
    case 4: {
        // The image stands for a placed file named by its reference.
        char path[260] = {};
        if (!UdxGetImageReference(image, path, sizeof path) || !path[0])
            result = 0;
        else
            result = PSDrawLinkedGraphic(m_pJob, mapped, path, w, -h, rect, matrix, work.Fill(), work.Outline());
        break;
    }
    default:
        break;
    }
    if (clipped)
        PSWrite(m_pJob, "@gr\r\n");
    checkTest();
    return result ? UdxOk : UdxFailed;
}

UdxResult WUdxPostScriptSink::SetClipPath(const UdxClipShape* shape)
{
    if (!shape)
        return UdxClipFailed;
    std::vector<POINT> points;
    std::vector<BYTE> types;
    if (shape->kind == UdxClipRect) {
        const WorldRect r{shape->rect.left, shape->rect.top, shape->rect.right, shape->rect.bottom};
        points.resize(5);
        types.resize(5);
        PSRectToPath(points.data(), types.data(), &r);
        types[0] = UdxNodeMove;
    } else if (shape->kind == UdxClipPath && shape->path.count > 0 && shape->path.points && shape->path.types) {
        points.assign(shape->path.points, shape->path.points + shape->path.count);
        types.assign(shape->path.types, shape->path.types + shape->path.count);
    } else {
        return UdxClipFailed;
    }
    openWrap();
    PSWrite(m_pJob, "%%SetClippingRegion: %d points\r\n", static_cast<int>(points.size()));
    PSWrite(m_pJob, "@rs\r\n");
    PSWrite(m_pJob, "@gs @np \r\n");
    m_clipActive = true;
    GeomPointsBounds(points.data(), static_cast<int>(points.size()), &m_clipBounds);
    PSWritePathNodes(m_pJob, static_cast<int>(points.size()), points.data(), types.data(), FALSE, FALSE, nullptr,
                     nullptr);
    PSWrite(m_pJob, "eoclip @np\r\n");
    PSWrite(m_pJob, "@sv\r\n");
    closeWrap();
    PSWrite(m_pJob, "\r\n\r\n");
    checkTest();
    return UdxOk;
}

UdxResult WUdxPostScriptSink::ClearClip()
{
    if (!m_clipActive)
        return UdxOk;
    openWrap();
    PSWrite(m_pJob, "%%ClearClipping\r\n");
    PSWrite(m_pJob, "@rs\r\n");
    PSWrite(m_pJob, "@gr\r\n");
    PSWrite(m_pJob, "@sv");
    closeWrap();
    PSWrite(m_pJob, "\r\n\r\n");
    m_clipActive = false;
    return UdxOk;
}

UdxResult WUdxPostScriptSink::PushMapping(const WorldRect* source, const WorldRect* target)
{
    if (!source || !target)
        return UdxOk;
    const LONG sw = source->right - source->left;
    const LONG sh = source->bottom - source->top;
    // A source of no width or height keeps that axis unscaled instead of dividing by zero.
    const double sx = target->right == target->left || sw == 0 ? 1.0 : double(target->right - target->left) / sw;
    const double sy = target->top == target->bottom || sh == 0 ? 1.0 : double(target->bottom - target->top) / sh;
    const double a = (m_pJob->PageLeft - target->left) * kWorldToPoints;
    const double b = (m_pJob->PageBottom - target->bottom) * kWorldToPoints;
    openWrap();
    PSWrite(m_pJob, "%%PushMappingMode\r\n");
    PSWrite(m_pJob, "@rs\r\n");
    PSWrite(m_pJob, "@gs\r\n");
    PSWrite(m_pJob, "%f %f Tl\r\n", -a, -b);
    PSWrite(m_pJob, "%f %f scale\r\n", sx, sy);
    PSWrite(m_pJob, "%f %f Tl\r\n", a, b);
    PSWrite(m_pJob, "%f %f Tl\r\n", (target->left - source->left) * kWorldToPoints,
            (target->bottom - source->bottom) * kWorldToPoints);
    PSWrite(m_pJob, "@sm\r\n");
    PSWrite(m_pJob, "@sv\r\n");
    closeWrap();
    PSWrite(m_pJob, "\r\n");
    return UdxOk;
}

UdxResult WUdxPostScriptSink::PopMapping()
{
    openWrap();
    PSWrite(m_pJob, "%%PopMappingMode\r\n");
    PSWrite(m_pJob, "@rs\r\n");
    PSWrite(m_pJob, "@gr @sm\r\n");
    PSWrite(m_pJob, "@sv\r\n");
    closeWrap();
    PSWrite(m_pJob, "\r\n");
    return UdxOk;
}

int WUdxPostScriptSink::QueryCapability(int number, const void* detail)
{
    switch (number) {
    case UdxCapBitmapFills:
    case UdxCapFill:
    case UdxCapTextTransform:
    case UdxCapTextOutline:
    case UdxCapTextComplexFill:
    case UdxCapClientFeature:
    case UdxCapPlain:
    case UdxCapMappings:
    case UdxCapOutline:
        return 1;
    case UdxCapImageFormats:
        return detail && *static_cast<const LONG*>(detail) != 0;
    default:
        return 0;
    }
}

UdxResult WUdxPostScriptSink::BeginPage()
{
    if (m_checkPending)
        linkCheck();
    else
        checkTest();
    return UdxOk;
}

int WUdxPostScriptSink::GetThinLineLimit()
{
    return 2147483647;
}

UdxResult WUdxPostScriptSink::WriteRawLine(const char* text, int length)
{
    if (!text)
        return UdxOk;
    const size_t size = length >= 0 ? strnlen(text, static_cast<size_t>(length)) : std::strlen(text);
    PSWriteBytes(m_pJob, text, static_cast<DWORD>(size));
    PSWrite(m_pJob, "\r\n");
    return UdxOk;
}

UdxResult WUdxPostScriptSink::SetHalftoneScreen(const void* screen)
{
    if (!screen)
        return UdxOk;
    ScreenSpec spec;
    PSMakeScreen(static_cast<const PSOptions*>(screen), &spec);
    if (spec.angle < -360 || spec.angle > 360 || spec.frequency < 0 || spec.frequency > 1000)
        return UdxOk;
    PSWrite(m_pJob, "%%SetHalftoneScreen\r\n");
    PSWrite(m_pJob, "@rs\r\n");
    PSWrite(m_pJob, "/$s_dsp $dsp def\r\n");
    PSWrite(m_pJob, "/$s_dsa $dsa def\r\n");
    PSWrite(m_pJob, "/$s_dsf $dsf def\r\n");
    PSWriteScreen(m_pJob, &spec, 'D');
    PSWrite(m_pJob, "@sv\r\n");
    m_screenSet = true;
    return UdxOk;
}

UdxResult WUdxPostScriptSink::ClearHalftoneScreen()
{
    if (!m_screenSet)
        return UdxOk;
    PSWrite(m_pJob, "%%ClearHalftoneScreen\r\n");
    PSWrite(m_pJob, "@rs\r\n");
    PSWrite(m_pJob, "$s_dsf $s_dsa $s_dsp @D\r\n");
    PSWrite(m_pJob, "@sv\r\n");
    m_screenSet = false;
    return UdxOk;
}

UdxResult WUdxPostScriptSink::ApplyColorTransform(const ColorTransformChain*)
{
    return UdxOk;
}

UdxResult WUdxPostScriptSink::CallWithSubPipeline(ScaledDC*, LONG value)
{
    if (!m_hooks.subPipelineProc)
        return UdxOk;
    WUdxHead* nested = UdxOpen(UdxDevicePostScript, m_pJob);
    if (nested) {
        // The nested sink hands the same procedures on to what it draws.
        UdxExchangeClientHooks(nested, &m_hooks, nullptr);
        if (m_pHead)
            m_pHead->LinkSubPipeline(nested);
    }
    const UdxResult result = callHook(m_hooks.subPipelineProc, nested, value);
    UdxClose(nested);
    return result;
}
