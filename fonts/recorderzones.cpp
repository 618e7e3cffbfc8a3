// The font recorder's alignment zones and standard stems: the zones a client gives checked and
// ordered, or found from the stems of reference characters together with the standard stem
// widths.

#include "fonts/fontrecorder.h"
#include "fonts/recorder_internal.h"

namespace recorder {
namespace {


// The reference characters' places in the list.
enum Reference { kBigO, kBigH, kSmallX, kSmallV, kSmallO, kSeven, kZero, kSmallN };

bool hasStems(const ControlLists& lists)
{
    return lists.ys.size() > 1;
}

// The distance between the two highest (or lowest) values of a list.
int32_t topGap(const ControlList& values)
{
    return values[values.size() - 1] - values[values.size() - 2];
}

} // namespace

const uint16_t kReferenceCodes[kReferenceCount] = {'O', 'H', 'x', 'v', 'o', '7', '0', 'n'};

ZoneLimits ZoneLimitsOf(uint16_t resolution, uint8_t blueScale, uint8_t blueFuzz)
{
    return {(resolution + blueScale / 2) / blueScale, 2 * blueFuzz};
}

int InsertZone(BlueValues* blues, int32_t bottom, int32_t top, const ZoneLimits& limits)
{
    if (blues->count + 2 > BlueValues::kCapacity)
        return kFrTooManyBlueValues;
    if (top < bottom)
        return kFrZoneUpsideDown;
    if (top - bottom > limits.maxHeight)
        return kFrZoneTooTall;
    int32_t* values = blues->values;
    size_t at = 0;
    for (; at < blues->count; at += 2) {
        if (values[at] > top + limits.gap)
            break;
        if (values[at + 1] >= bottom - limits.gap)
            return kFrZonesTooClose;
    }
    std::copy_backward(values + at, values + blues->count, values + blues->count + 2);
    values[at] = bottom;
    values[at + 1] = top;
    blues->count += 2;
    return kFrOk;
}

void FindZones(const ControlLists references[kReferenceCount], int32_t baselineLimit, const ZoneLimits& limits,
               BlueValues* blues)
{
    int32_t overshootBottom = 0;
    for (Reference round : {kBigO, kSmallO, kZero}) {
        const ControlList& ys = references[round].ys;
        if (hasStems(references[round]) && ys.front() < overshootBottom && ys.front() >= -limits.maxHeight)
            overshootBottom = ys.front();
    }
    int32_t baselineTop = 0;
    for (Reference flat : {kBigH, kSmallN}) {
        const ControlList& ys = references[flat].ys;
        if (hasStems(references[flat]) && ys.front() > baselineTop && ys.front() < baselineLimit)
            baselineTop = ys.front();
    }
    auto highest = [&](Reference r) { return hasStems(references[r]) ? references[r].ys.back() : 0; };
    int32_t xHeight = highest(kSmallX);
    if (hasStems(references[kSmallV]) && highest(kSmallV) < xHeight)
        xHeight = highest(kSmallV);
    const int32_t figureHeight = references[kSeven].ys.empty() ? 0 : references[kSeven].ys.back();
    // Without any reference character there is nothing to align to.
    bool any = false;
    for (int r = 0; r < kReferenceCount; ++r)
        any = any || !references[r].ys.empty();
    if (!any)
        return;
    if (InsertZone(blues, overshootBottom, baselineTop, limits) != kFrOk)
        return;
    // Each of the others is left out when it does not fit.
    (void)InsertZone(blues, highest(kBigH), highest(kBigO), limits);
    (void)InsertZone(blues, xHeight, highest(kSmallO), limits);
    (void)InsertZone(blues, figureHeight, highest(kZero), limits);
}

int32_t VerticalStemOf(const ControlLists references[kReferenceCount])
{
    for (Reference r : {kSmallN, kBigH})
        if (references[r].xs.size() > 3)
            return references[r].xs[1] - references[r].xs[0];
    return 0;
}

int32_t HorizontalStemOf(const ControlLists references[kReferenceCount])
{
    for (Reference r : {kSmallO, kBigO})
        if (references[r].ys.size() > 3)
            return topGap(references[r].ys);
    return 0;
}

} // namespace recorder
