#include "udx/udxresscan.h"

#include "foundation/geom.h"
#include "imaging/imgmapped.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"

#include <algorithm>
#include <string>

namespace {

bool outlineDrawn(const OutlineRecord* outline)
{
    return outline && !(outline->flags & 1);
}

// The 16-bit value in a colour's first two components: an ink's number, or a hue.
WORD leadingWord(const ColorValue& colour)
{
    return static_cast<WORD>(colour.comp[0] | colour.comp[1] << 8);
}

// The colour halfway round the hue circle of a rainbow blend (blend 1 or 2) from first to last,
// in the first colour's model (RGB for an ink). A blend that runs through this colour prints on
// plates neither end colour needs.
ColorValue rainbowMiddle(ColorContext* context, const ColorValue& first, const ColorValue& last, int blend)
{
    ColorValue a = {};
    ColorValue b = {};
    ClrConvertForOutput(context, &a, ClrModelHSB, &first);
    ClrConvertForOutput(context, &b, ClrModelHSB, &last);
    const int hueA = leadingWord(a);
    const int hueB = leadingWord(b);
    int hue = (hueA + hueB) / 2;
    // Blend 1 lowers the hue from the first colour to the last, blend 2 raises it: when that
    // way round passes 0 degrees, the middle lies on the other side of the circle.
    if ((blend == 2 && hueA >= hueB) || (blend == 1 && hueB >= hueA))
        hue += 180;
    if (hue >= 360)
        hue -= 360;
    ColorValue middle = {ClrModelHSB, ClrPaletteUser, 0,
                         {static_cast<BYTE>(hue & 0xFF), static_cast<BYTE>(hue >> 8),
                          static_cast<BYTE>((a.comp[2] + b.comp[2]) / 2), static_cast<BYTE>((a.comp[3] + b.comp[3]) / 2)}};
    ClrConvertColor(&middle, first.model == ClrModelSpot ? int{ClrModelRGB} : int{first.model}, &middle);
    return middle;
}

} // namespace

WUdxResourceScan::WUdxResourceScan(WUdxStage* head, PrnJob* job, int deviceType)
    : WUdxHookedSink(head), m_pJob(job), m_deviceType(deviceType)
{
}

WUdxResourceScan::~WUdxResourceScan()
{
    WorldRect& bounds = m_pJob->DrawnBounds;
    bounds.left = std::min(bounds.left, m_drawn.left);
    bounds.top = std::max(bounds.top, m_drawn.top);
    bounds.right = std::max(bounds.right, m_drawn.right);
    bounds.bottom = std::min(bounds.bottom, m_drawn.bottom);
    m_pJob->ImageCount += m_imageCount;
}

int WUdxResourceScan::GetDeviceType()
{
    return m_deviceType;
}

int WUdxResourceScan::QueryCapability(int number, const void*)
{
    switch (number) {
    case 3:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 14:
    case 15:
    case 18:
    case 19:
    case 20:
        return 1;
    default:
        return 0;
    }
}

void WUdxResourceScan::grow(const WorldRect& r)
{
    if (m_clipSuppress)
        return;
    m_drawn.left = std::min(m_drawn.left, r.left);
    m_drawn.top = std::max(m_drawn.top, r.top);
    m_drawn.right = std::max(m_drawn.right, r.right);
    m_drawn.bottom = std::min(m_drawn.bottom, r.bottom);
}

void WUdxResourceScan::addColour(const ColorValue* colour)
{
    if (m_pJob->State && m_pJob->State->PlateList)
        PSAddPlateColor(m_pJob->State->PlateList, colour, m_pJob->Color);
}

void WUdxResourceScan::addProcessColour(BYTE colourInk)
{
    const ColorValue process{ClrModelCMYK, ClrPaletteUser, 0, {colourInk, colourInk, colourInk, 100}};
    addColour(&process);
}

void WUdxResourceScan::addFillColours(const FillRecord* fill)
{
    if (!fill)
        return;
    switch (fill->type) {
    case FillTypeUniform:
        addColour(&reinterpret_cast<const FillUniform*>(fill)->color);
        break;
    case FillTypeFountain:
        addFountainColours(reinterpret_cast<const FillFountain*>(fill));
        break;
    case FillTypeTwoColorPattern:
    case FillTypeTwoColorPatternAlt: {
        const FillTwoColorPattern* pattern = reinterpret_cast<const FillTwoColorPattern*>(fill);
        addColour(&pattern->foreground);
        addColour(&pattern->background);
        break;
    }
    case FillTypePostScript: {
        // The procedure prints on the colour plates only when it sets colours of its own (or
        // cannot be found); on the black plate always.
        const std::string text = PSLoadLibraryEntry(reinterpret_cast<const FillPostScript*>(fill)->texture);
        addProcessColour(text.empty() || PSTextHasColorOperator(text) ? 100 : 0);
        break;
    }
    case FillTypeTexture:
        addProcessColour(100);
        break;
    case FillTypeFullColorPattern:
    case FillTypeVectorPattern: {
        // The pattern's content counts for its colours and fonts, not for the bounds.
        const bool suppressed = m_clipSuppress;
        m_clipSuppress = true;
        (void)CallWithSubPipeline(nullptr, static_cast<LONG>(reinterpret_cast<const FillPatternTile*>(fill)->patternObject));
        m_clipSuppress = suppressed;
        break;
    }
    default:
        break;
    }
}

void WUdxResourceScan::addFountainColours(const FillFountain* fountain)
{
    const int count = std::min<int>(fountain->stopCount, FILL_FOUNTAIN_MAX_STOPS);
    if (count < 1)
        return;
    const ColorValue& first = fountain->stops[0].color;
    bool convert = false;
    if (fountain->blend == 1 || fountain->blend == 2) {
        // A rainbow blend is printed in process colours, through hues its stops do not name.
        convert = true;
        if (count == 2) {
            const ColorValue middle = rainbowMiddle(m_pJob->Color, first, fountain->stops[1].color, fountain->blend);
            addColour(&middle);
        }
    } else {
        // Ink stops print on their own plates when every stop is an ink and, with several
        // inks, unless the job blends several inks in process colours; else they print as
        // process colours.
        const WORD firstInk = first.model == ClrModelSpot ? leadingWord(first) : 0;
        int inks = first.model == ClrModelSpot ? 1 : 0;
        for (int i = 0; i < count; ++i) {
            const ColorValue& colour = fountain->stops[i].color;
            if (colour.model != ClrModelSpot)
                convert = true;
            else if (leadingWord(colour) != firstInk)
                ++inks;
        }
        if (inks > 1 && (m_pJob->PSOptions & PSOptSpotBlendAll))
            convert = true;
    }
    for (int i = 0; i < count; ++i) {
        ColorValue colour = fountain->stops[i].color;
        if (convert && colour.model == ClrModelSpot)
            ClrConvertForOutput(m_pJob->Color, &colour, ClrPurposeSeparation, &fountain->stops[i].color);
        addColour(&colour);
    }
}

void WUdxResourceScan::addOutlineColour(const OutlineRecord* outline)
{
    if (outlineDrawn(outline))
        addColour(&outline->color);
}

UdxResult WUdxResourceScan::BeginTextBlock(LONG*)
{
    return UdxOk;
}

UdxResult WUdxResourceScan::EndTextBlock()
{
    return UdxOk;
}

UdxResult WUdxResourceScan::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix,
                                         const WorldRect* bounds)
{
    m_textRunActive = pair && pair->fill && pair->fill->type != FillTypeNone;
    if (!m_textRunActive)
        return UdxOk;
    m_runPair = *pair;
    if (matrix)
        m_textMatrix = *matrix;
    else
        MatSetIdentity(&m_textMatrix);
    if (bounds)
        m_textBounds = *bounds;
    return UdxOk;
}

UdxResult WUdxResourceScan::EndTextRun()
{
    return UdxOk;
}

UdxResult WUdxResourceScan::SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                       Angle rotation)
{
    if (!m_textRunActive)
        return UdxOk;
    m_runPair.outline = pair ? pair->outline : nullptr;
    // The text bounds are in the run's units; the run's matrix places them.
    POINT corners[4] = {{m_textBounds.left, m_textBounds.bottom}, {m_textBounds.left, m_textBounds.top},
                        {m_textBounds.right, m_textBounds.top}, {m_textBounds.right, m_textBounds.bottom}};
    MatTransformPoints(corners, &m_textMatrix, 4);
    WorldRect r;
    GeomPointsBounds(corners, 4, &r);
    if (m_runPair.outline)
        m_bounds.MeasureOutlinedRect(r, m_runPair.outline, &r);
    grow(r);
    m_font = PSFontRecord{font, size, static_cast<DWORD>(style) & 0x3FFFF};
    m_rotation = rotation;
    addFillColours(m_runPair.fill);
    addOutlineColour(m_runPair.outline);
    return UdxOk;
}

UdxResult WUdxResourceScan::DrawGlyph(DWORD code, const POINT*)
{
    if (!m_textRunActive || !m_pJob->State)
        return UdxOk;
    const bool plain = !MatIsScaledOrRotated(&m_textMatrix) && m_rotation == 0 && !outlineDrawn(m_runPair.outline) &&
                       m_runPair.fill && m_runPair.fill->type == FillTypeUniform;
    return PSAddFontResource(m_pJob->State->FontResources, &m_font, static_cast<WORD>(code), plain, FALSE, nullptr)
               ? UdxOk
               : UdxFailed;
}

UdxResult WUdxResourceScan::DrawGlyphs(int count, const WORD* codes, const POINT* positions)
{
    for (int i = 0; i < count && codes; ++i)
        if (DrawGlyph(codes[i], positions ? &positions[i] : nullptr) != UdxOk)
            return UdxFailed;
    return UdxOk;
}

UdxResult WUdxResourceScan::DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                                     const WorldRect* bounds, WorldRect*)
{
    WorldRect r;
    if (m_bounds.DrawPath(pair, count, points, types, bounds, &r) != UdxOk)
        return UdxFailed;
    grow(r);
    if (pair) {
        addFillColours(pair->fill);
        addOutlineColour(pair->outline);
    }
    return UdxOk;
}

UdxResult WUdxResourceScan::DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind,
                                       const WorldRect* imageRect, const AffineMatrix* matrix, const WorldRect* part,
                                       LONG, LONG)
{
    if (kind == 1 || kind == 4) {
        // A placed file's colour comments give plates to its spot inks and its process colours.
        char path[260] = {};
        if (!UdxGetImageReference(image, path, sizeof path) || !path[0])
            return UdxFailed;
        std::string data;
        bool named = false;
        if (PSReadFileHead(path, &data)) {
            for (std::string name : PSReadCustomColors(data)) {
                named = true;
                const int ink = ClrFindInkByName(&name[0], FALSE);
                const ColorValue spot = {ClrModelSpot, ClrPaletteSpot, 0,
                                         {static_cast<BYTE>(ink & 0xFF), static_cast<BYTE>(ink >> 8), 100, 0}};
                if (ink >= 0)
                    addColour(&spot);
            }
            ColorValue process{ClrModelCMYK, ClrPaletteUser, 0, {}};
            if (PSReadProcessColors(data, process.comp)) {
                named = true;
                addColour(&process);
            }
        }
        // A file that names no colours, or cannot be read, may print on every process plate.
        if (!named)
            addProcessColour(100);
    }
    if (kind != 1 && kind != 4) {
        if (pair) {
            addFillColours(pair->fill);
            addOutlineColour(pair->outline);
        }
        // An image that stands for a file by its name needs that file.
        if (m_nameProc && UdxIsImageReferencedByName(image)) {
            char path[260] = {};
            if (!UdxGetImageReference(image, path, sizeof path) || !m_nameProc(m_nameData, path))
                return UdxFailed;
        }
    }
    const WorldRect* shown = part ? part : imageRect;
    if (shown) {
        WorldRect r;
        m_bounds.MeasureMappedRect(*shown, matrix, &r);
        grow(r);
    }
    ++m_imageCount;
    // An image in its own colours needs every process plate, a grey one the black plate.
    if (kind != 1 && kind != 2 && kind != 4) {
        MappedImage* mapped = UdxGetImage(image);
        if (!mapped)
            return UdxFailed;
        addProcessColour(ImgGetMappedType(mapped) == IMG_TYPE_GREY ? 0 : 100);
    }
    return UdxOk;
}

UdxResult WUdxResourceScan::PopClipShape()
{
    return UdxOk;
}

UdxResult WUdxResourceScan::SetClipPath(const UdxClipShape* shape)
{
    if (!shape)
        return UdxClipFailed;
    WorldRect r;
    if (shape->kind == UdxClipPath && shape->path.points && shape->path.count > 0)
        GeomPointsBounds(shape->path.points, shape->path.count, &r);
    else if (shape->kind == UdxClipRect)
        r = WorldRect{shape->rect.left, shape->rect.top, shape->rect.right, shape->rect.bottom};
    else
        return UdxClipFailed;
    if (r.left || r.top || r.right || r.bottom)
        grow(r);
    m_clipSuppress = true;
    return UdxOk;
}

UdxResult WUdxResourceScan::ClearClip()
{
    m_clipSuppress = false;
    return UdxOk;
}

UdxResult WUdxResourceScan::PushMapping(const WorldRect*, const WorldRect*)
{
    return UdxOk;
}

UdxResult WUdxResourceScan::PopMapping()
{
    return UdxOk;
}

UdxResult WUdxResourceScan::CallWithSubPipeline(ScaledDC*, LONG value)
{
    return callHook(m_hooks.subPipelineProc, static_cast<WUdxHead*>(m_pHead), value);
}

void WUdxResourceScan::SetNameProc(UdxResScanNameProc proc, void* data)
{
    m_nameProc = proc;
    m_nameData = data;
}

int UdxResScanSetNameProc(WUdxHead* pipeline, UdxResScanNameProc proc, void* data)
{
    auto* scan = pipeline ? dynamic_cast<WUdxResourceScan*>(pipeline->FindLast()) : nullptr;
    if (!scan)
        return 0;
    scan->SetNameProc(proc, data);
    return 1;
}
