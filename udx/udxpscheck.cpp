#include "udx/udxpscheck.h"

#include "colour/colour.h"
#include "udx/prnglue/outputproblem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Paths this long always warn, whatever the job's largest path size.
constexpr int kAlwaysLongPath = 1500;
// A uniform or unfilled path of this many nodes warns when the job would not split it.
constexpr int kLongUniformPath = 1499;
constexpr double kBandsPerInch = 33.333333333333336;
constexpr LONG kShades = 256;
constexpr LONG kWorldInch = 254000;

// Closed subpaths beyond the first: the close flags of every node after the first.
int closeFlagsAfterFirst(const BYTE* types, int count)
{
    int closes = 0;
    for (int i = 1; types && i < count; ++i)
        closes += (types[i] & UdxNodeClose) ? 1 : 0;
    return closes;
}

// The largest difference of the two stops' inks: a spot ink's tints, else the CMYK percentages
// the job prints them with.
int stopDistance(const PrnJob* job, const FillColorStop& a, const FillColorStop& b)
{
    const ColorValue& x = a.color;
    const ColorValue& y = b.color;
    auto word = [](const ColorValue& c, int at) { return c.comp[at] | (c.comp[at + 1] << 8); };
    if (x.model == ClrModelSpot && y.model == ClrModelSpot && word(x, 0) == word(y, 0))
        return std::abs(word(x, 2) - word(y, 2));
    ColorValue cx{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 0}};
    ColorValue cy = cx;
    ClrConvertForOutput(job->Color, &cx, ClrPurposeSeparation, &x);
    ClrConvertForOutput(job->Color, &cy, ClrPurposeSeparation, &y);
    int distance = 0;
    for (int i = 0; i < 4; ++i)
        distance = std::max(distance, std::abs(int(cx.comp[i]) - int(cy.comp[i])));
    return distance;
}

} // namespace

WUdxPostScriptCheckFilter::WUdxPostScriptCheckFilter(WUdxStage* head, WUdxStage* next, const Setup& setup)
    : WUdxFilter(head, next), m_setup(setup)
{
}

bool WUdxPostScriptCheckFilter::FountainWillBand(const FillFountain* fountain, const WorldRect* bounds) const
{
    if (!m_setup.fountains || !fountain || !bounds || fountain->kind != 1 || fountain->stopCount != 2)
        return false;
    const PrnJob* job = m_setup.job;
    const LONG steps = fountain->steps > 0 ? LONG(fountain->steps) : job->FountainSteps;
    const double width = std::fabs(double(bounds->right) - bounds->left);
    const double height = std::fabs(double(bounds->top) - bounds->bottom);
    double length;
    switch (fountain->angle / 1000000) {
    case 0:
    case 180:
    case 360:
        length = width;
        break;
    case 90:
    case 270:
        length = height;
        break;
    default:
        length = std::trunc(std::sqrt(width * width + height * height));
        break;
    }
    LONG shades = kShades;
    if (m_setup.screenFrequency != 0) {
        const int distance = stopDistance(job, fountain->stops[0], fountain->stops[1]);
        const LONG cells = m_setup.resolution / m_setup.screenFrequency;
        shades = LONG(distance * 0.01 * double(cells * cells));
    }
    if (steps < shades && !(job->PSOptions & UdxCheckStepsDoNotCap))
        shades = steps;
    shades = std::min(shades, kShades);
    const LONG inches = LONG(length) / kWorldInch;
    return LONG(inches * kBandsPerInch) > shades;
}

bool WUdxPostScriptCheckFilter::warn(int problem)
{
    PrnJob* job = m_setup.job;
    if (job->PSOptions & UdxCheckNoMoreWarnings)
        return true;
    OutputProblemRequest request;
    request.ProblemType = problem;
    // A long clip path cannot be left out: the clip stays whatever the answer.
    request.EnableContinue = problem == UdxProblemLongClipPath ? 0 : 1;
    request.CancelFlag = job->CancelFlag;
    const INT_PTR answer = UdxShowOutputProblem(&request);
    if (request.DontWarnAgain)
        job->PSOptions |= UdxCheckNoMoreWarnings;
    return answer != UdxIdProblemSkip && answer != UdxIdProblemCancel;
}

bool WUdxPostScriptCheckFilter::fillCheck(const FillRecord* fill, int count, const BYTE* types,
                                          const WorldRect* bounds)
{
    if (!m_setup.complexity && !m_setup.fountains)
        return true;
    const LONG largest = m_setup.job->PathPointLimit;
    const WORD type = fill ? fill->type : FillTypeNone;
    if (type == FillTypeNone || type == FillTypeUniform) {
        if (m_setup.complexity && count > kLongUniformPath && largest >= count)
            return warn(UdxProblemLongPath);
        return true;
    }
    bool bands = false, complex = false, patternLike = false;
    switch (type) {
    case FillTypeFountain:
        bands = FountainWillBand(reinterpret_cast<const FillFountain*>(fill), bounds);
        complex = true;
        break;
    case FillTypePostScript:
    case FillTypeTwoColorPattern:
    case FillTypeTwoColorPatternAlt:
    case FillTypeVectorPattern:
        complex = true;
        break;
    case FillTypeFullColorPattern:
    case FillTypeTexture:
        patternLike = true;
        break;
    default:
        break;
    }
    if (m_setup.complexity) {
        if (complex && ((count > UdxCheckLongPath && largest >= count) || count > kAlwaysLongPath))
            return warn(UdxProblemComplexFillOnLongPath);
        if (patternLike && closeFlagsAfterFirst(types, count) > 1)
            return warn(UdxProblemPatternOnSubpaths);
    }
    return bands ? warn(UdxProblemFountainBands) : true;
}

bool WUdxPostScriptCheckFilter::textFillCheck(const FillRecord* fill, const WorldRect* bounds)
{
    if (!fill)
        return true;
    if (fill->type == FillTypeFountain && FountainWillBand(reinterpret_cast<const FillFountain*>(fill), bounds))
        return warn(UdxProblemFountainBands);
    if (m_setup.complexity && (fill->type == FillTypeFullColorPattern || fill->type == FillTypeTexture))
        return warn(UdxProblemPatternOnText);
    return true;
}

UdxResult WUdxPostScriptCheckFilter::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix,
                                                  const WorldRect* bounds)
{
    m_textEnabled = textFillCheck(pair ? pair->fill : nullptr, bounds);
    return m_textEnabled ? m_pNext->BeginTextRun(pair, matrix, bounds) : UdxOk;
}

UdxResult WUdxPostScriptCheckFilter::EndTextRun()
{
    const bool enabled = m_textEnabled;
    m_textEnabled = true;
    // Nothing of this filter is touched after forwarding: the sink may unlink it meanwhile.
    return enabled ? m_pNext->EndTextRun() : UdxOk;
}

UdxResult WUdxPostScriptCheckFilter::SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                                Angle rotation)
{
    return m_textEnabled ? m_pNext->SelectFont(pair, font, style, size, rotation) : UdxOk;
}

UdxResult WUdxPostScriptCheckFilter::DrawGlyph(DWORD code, const POINT* position)
{
    return m_textEnabled ? m_pNext->DrawGlyph(code, position) : UdxOk;
}

UdxResult WUdxPostScriptCheckFilter::DrawGlyphs(int count, const WORD* codes, const POINT* positions)
{
    return m_textEnabled ? m_pNext->DrawGlyphs(count, codes, positions) : UdxOk;
}

UdxResult WUdxPostScriptCheckFilter::DrawPath(const UdxAttributePair* pair, int count, const POINT* points,
                                              const BYTE* types, const WorldRect* bounds, WorldRect* extent)
{
    if (!fillCheck(pair ? pair->fill : nullptr, count, types, bounds))
        return UdxOk;
    return m_pNext->DrawPath(pair, count, points, types, bounds, extent);
}

UdxResult WUdxPostScriptCheckFilter::DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind,
                                                const WorldRect* imageRect, const AffineMatrix* matrix,
                                                const WorldRect* part, LONG value1, LONG value2)
{
    if (m_setup.complexity && m_clipActive && m_clipComplex && !warn(UdxProblemImageInComplexClip))
        return UdxOk;
    return m_pNext->DrawBitmap(pair, image, kind, imageRect, matrix, part, value1, value2);
}

UdxResult WUdxPostScriptCheckFilter::SetClipPath(const UdxClipShape* shape)
{
    if (m_setup.complexity && shape && shape->kind == UdxClipPath) {
        if (shape->path.count <= UdxCheckLongPath)
            m_clipComplex = closeFlagsAfterFirst(shape->path.types, shape->path.count) > 1;
        else
            (void)warn(UdxProblemLongClipPath);
    }
    // The clip state is settled before forwarding: the sink may unlink this filter meanwhile.
    const bool complex = m_clipComplex;
    m_clipComplex = false;
    m_clipActive = false;
    const UdxResult result = m_pNext->SetClipPath(shape);
    if (result == UdxOk) {
        m_clipComplex = complex;
        m_clipActive = true;
    }
    return result;
}

UdxResult WUdxPostScriptCheckFilter::ClearClip()
{
    m_clipComplex = false;
    m_clipActive = false;
    return m_pNext->ClearClip();
}

bool UdxWantsPostScriptCheck(const PrnJob* job)
{
    return job && (job->PSOptions & (UdxCheckComplexity | UdxCheckFountains)) &&
           !(job->PSOptions & UdxCheckNoMoreWarnings);
}

WUdxPostScriptCheckFilter::Setup UdxPostScriptCheckSetup(PrnJob* job)
{
    WUdxPostScriptCheckFilter::Setup setup{};
    setup.job = job;
    setup.resolution = job->ResolutionX;
    LONG frequency = job->ScreenFrequency;
    if ((job->Flags & PSFlagSeparations) && job->State && job->State->PlateList) {
        frequency = 0;
        const PSPlateList* plates = job->State->PlateList;
        for (DWORD i = 0; i < plates->count && i < DWORD(PSMaxPlates); ++i)
            frequency = std::max(frequency, plates->entries[i].screenFrequency);
    }
    setup.screenFrequency = frequency != 0 ? frequency : job->DefaultScreenFrequency;
    setup.complexity = (job->PSOptions & UdxCheckComplexity) && !(job->PSOptions & UdxCheckComplexityOff);
    setup.fountains = (job->PSOptions & UdxCheckFountains) != 0;
    return setup;
}
