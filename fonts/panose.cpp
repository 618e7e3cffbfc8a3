// PANOSE matching: the penalty database (one record per pair of family kinds, with a weight,
// a highest value and a penalty rule per compared digit) and the distance and best-match search
// over it.

#include "fonts/panose.h"

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

enum PenaltyType : uint8_t { kFullTable = 0, kDifference = 1, kTriangle = 2, kTriangleWithNoFit = 3, kRamp = 4 };

constexpr uint8_t kAnyPenalty = 0;
constexpr uint8_t kNoFitPenalty = 10;
constexpr uint8_t kEqualPenalty = 0;

struct Descriptor {
    uint8_t range;   // highest digit value allowed
    uint8_t type;    // PenaltyType
    std::vector<uint8_t> table;
    uint8_t ownNoFit = kNoFitPenalty; // kTriangleWithNoFit
    uint8_t base = 0;                 // kRamp
    uint8_t step = 0;
    uint8_t columns = 0;              // kFullTable: the second digit's highest value
};

struct FamilyRecord {
    uint8_t first;
    uint8_t second;
    std::vector<uint8_t> weights;
    std::vector<std::pair<uint8_t, uint8_t>> map; // compared digit indexes; empty: 1 to 9
    std::vector<Descriptor> descriptors;
};

// The position of an unordered pair of different digits 2 .. range in a triangle.
size_t trianglePosition(int lo, int hi)
{
    return static_cast<size_t>((hi - 3) * (hi - 2) / 2 + lo - 2);
}

// A triangle whose penalties grow with the distance between the digits.
Descriptor triangle(uint8_t range, uint8_t type = kTriangle)
{
    Descriptor d = {range, type, {}};
    d.table.resize(static_cast<size_t>((range - 1) * (range - 2) / 2));
    for (int hi = 3; hi <= range; ++hi)
        for (int lo = 2; lo < hi; ++lo)
            d.table[trianglePosition(lo, hi)] = static_cast<uint8_t>(hi - lo);
    return d;
}

Descriptor difference(uint8_t range)
{
    return {range, kDifference, {}};
}

Descriptor ramp(uint8_t range, uint8_t base, uint8_t step)
{
    Descriptor d = {range, kRamp, {}};
    d.base = base;
    d.step = step;
    return d;
}

// A full table of rows 2 .. rows by columns 2 .. columns.
Descriptor full(uint8_t rows, uint8_t columns)
{
    Descriptor d = {rows, kFullTable, {}};
    d.columns = columns;
    for (int r = 2; r <= rows; ++r)
        for (int c = 2; c <= columns; ++c)
            d.table.push_back(static_cast<uint8_t>(std::abs(r - c)));
    return d;
}

std::vector<FamilyRecord> buildDatabase()
{
    std::vector<FamilyRecord> db;
    // Latin text: the weight and x-height penalties are the published ones.
    FamilyRecord text = {2, 2, {7, 8, 9, 5, 2, 2, 6, 2, 1}, {},
                         {triangle(15), triangle(11), triangle(9), difference(9), triangle(9), triangle(11),
                          triangle(15), triangle(13), triangle(7)}};
    text.descriptors[1].table = {1, 2, 1, 3, 2, 1, 4, 3, 2, 1, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 1, 8, 7,
                                 6, 5, 4, 2, 1, 9, 8, 7, 6, 5, 3, 2, 1, 10, 9, 8, 7, 6, 4, 3, 2, 1};
    text.descriptors[8].table = {2, 4, 2, 8, 6, 12, 10, 8, 10, 2, 12, 10, 8, 4, 2};
    db.push_back(text);
    db.push_back({6, 6, {9, 8, 5, 7, 5, 4, 4, 5, 4}, {},
                  {triangle(12), difference(11), triangle(11, kTriangleWithNoFit), triangle(3), difference(9),
                   triangle(12), triangle(9, kTriangleWithNoFit), ramp(6, 2, 2), ramp(5, 3, 3)}});
    db.push_back({6, 2, {9, 8, 6, 4, 4, 5, 4}, {{1, 1}, {2, 2}, {3, 3}, {3, 7}, {4, 3}, {5, 4}, {7, 7}},
                  {full(15, 12), difference(11), full(11, 9), full(15, 11), full(9, 3), difference(9), full(15, 9)}});
    db.push_back({3, 3, {5, 4, 6, 3, 4, 3, 2, 1, 1}, {},
                  {triangle(9), difference(11), full(9, 9), triangle(7), ramp(9, 2, 1), triangle(10), triangle(13),
                   triangle(13), ramp(6, 2, 2)}});
    db.push_back({4, 4, {5, 4, 4, 3, 4, 4, 2, 2, 1}, {},
                  {triangle(12), difference(11), triangle(9), triangle(13), triangle(16), triangle(7), triangle(8),
                   triangle(15), triangle(5)}});
    db.push_back({5, 5, {5, 0, 4, 0, 4, 1, 1, 1, 1}, {},
                  {triangle(12), difference(11), triangle(3), triangle(7), full(9, 9), full(9, 9), full(9, 9),
                   full(9, 9), full(9, 9)}});
    return db;
}

const std::vector<FamilyRecord>& database()
{
    static const std::vector<FamilyRecord> db = buildDatabase();
    return db;
}

// The penalty of two different digits (neither any nor no fit) by the descriptor's rule;
// false when the table has no entry for them.
bool penalty(const Descriptor& d, int d1, int d2, uint32_t* out)
{
    switch (d.type) {
    case kFullTable: {
        if (d1 > d.range || d2 > d.columns)
            return false;
        const size_t at = static_cast<size_t>((d1 - 2) * (d.columns - 1) + (d2 - 2));
        if (at >= d.table.size())
            return false;
        *out = d.table[at];
        return true;
    }
    case kDifference:
        *out = static_cast<uint32_t>(std::abs(d1 - d2));
        return true;
    case kTriangle:
    case kTriangleWithNoFit: {
        const size_t at = trianglePosition(std::min(d1, d2), std::max(d1, d2));
        if (at >= d.table.size())
            return false;
        *out = d.table[at];
        return true;
    }
    case kRamp:
        *out = d.base + static_cast<uint32_t>(std::abs(d1 - d2) - 1) * d.step;
        return true;
    default:
        *out = 0;
        return true;
    }
}

bool validMatcher(const FMapMatcher* matcher)
{
    return matcher && matcher->tag == kFMapMatcherTag;
}

} // namespace

int FMapInitMatcher(void* memory, int size)
{
    if (!memory || size < kFMapMatcherSize) {
        if (memory && size >= 4)
            std::memset(memory, 0, 4);
        return -kFMapMatcherSize;
    }
    std::memset(memory, 0, static_cast<size_t>(kFMapMatcherSize));
    auto* matcher = static_cast<FMapMatcher*>(memory);
    matcher->tag = kFMapMatcherTag;
    matcher->tolerance = kFMapDefaultTolerance;
    return kFMapMatcherSize;
}

int FMapSetTolerance(FMapMatcher* matcher, uint16_t value)
{
    if (!validMatcher(matcher) || value == 0xFFFF)
        return 0;
    matcher->tolerance = value;
    return 1;
}

uint16_t FMapPanoseDistance(const FMapMatcher* matcher, const uint8_t* first, int firstLength, const uint8_t* second,
                            int secondLength, uint8_t family)
{
    if (!validMatcher(matcher) || !first || !second || firstLength != kPanoseLength ||
        secondLength != kPanoseLength || first[0] < 2 || first[0] > 127 || second[0] < 2 || second[0] > 127 ||
        second[0] != family)
        return kFMapNoMatch;
    const FamilyRecord* record = nullptr;
    const uint8_t* a = first;
    const uint8_t* b = second;
    for (const FamilyRecord& r : database()) {
        if (r.first == first[0] && r.second == second[0]) {
            record = &r;
            break;
        }
        if (r.first == second[0] && r.second == first[0]) {
            record = &r;
            std::swap(a, b);
            break;
        }
    }
    if (!record) {
        for (int i = 0; i < kPanoseLength; ++i)
            if (first[i] != second[i] || first[i] == 1)
                return kFMapNoMatch;
        return 0;
    }
    const uint32_t limit = matcher->unlimited ? 0x7FFF : matcher->tolerance;
    uint32_t sum = 0;
    for (size_t k = 0; k < record->descriptors.size(); ++k) {
        const Descriptor& d = record->descriptors[k];
        const uint32_t w = record->weights[k];
        const int i1 = record->map.empty() ? static_cast<int>(k) + 1 : record->map[k].first;
        const int i2 = record->map.empty() ? static_cast<int>(k) + 1 : record->map[k].second;
        const int d1 = a[i1];
        const int d2 = b[i2];
        if (d1 > d.range || (d.type != kFullTable && d2 > d.range))
            return kFMapNoMatch;
        uint32_t p = 0;
        if (d1 == 1 || d2 == 1)
            p = d.type == kTriangleWithNoFit ? d.ownNoFit : kNoFitPenalty;
        else if (d1 == 0 || d2 == 0)
            p = kAnyPenalty;
        else if (d1 == d2 && d.type != kFullTable)
            p = kEqualPenalty;
        else if (!penalty(d, d1, d2, &p))
            return kFMapNoMatch;
        sum += w * p;
        if (sum > limit)
            return kFMapNoMatch;
    }
    return static_cast<uint16_t>(sum);
}

int FMapPanoseOfFont(HDC hdc, PanoseNumber* out)
{
    if (!out)
        return 0;
    *out = PanoseNumber{};
    DWORD os2 = 0;
    std::memcpy(&os2, "OS/2", 4);
    constexpr DWORD kPanoseOffset = 32;
    return GetFontData(hdc, os2, kPanoseOffset, out->digits, kPanoseLength) == kPanoseLength ? 1 : 0;
}

int FMapBestMatches(FMapMatcher* matcher, int* indexes, uint16_t* distances, const PanoseNumber* wanted, int count,
                    int candidates, FMapCandidateProc candidate, void* user)
{
    if (!validMatcher(matcher) || !indexes || !distances || !wanted || count <= 0 || !candidate)
        return 0;
    const uint16_t saved = matcher->tolerance;
    std::vector<std::pair<int, uint16_t>> kept;
    for (int i = 0; i < candidates; ++i) {
        const PanoseNumber* number = candidate(i, user);
        if (!number)
            continue;
        const uint16_t d =
            FMapPanoseDistance(matcher, wanted->digits, kPanoseLength, number->digits, kPanoseLength, wanted->digits[0]);
        if (d == kFMapNoMatch)
            continue;
        size_t at = 0;
        while (at < kept.size() && kept[at].second < d)
            ++at;
        if (at >= static_cast<size_t>(count))
            continue;
        kept.insert(kept.begin() + static_cast<long>(at), {i, d});
        if (kept.size() > static_cast<size_t>(count))
            kept.pop_back();
        if (kept.size() == static_cast<size_t>(count)) {
            if (kept.back().second == 0)
                break;
            matcher->tolerance = kept.back().second;
        }
    }
    matcher->tolerance = saved;
    if (kept.empty()) {
        indexes[0] = 0;
        distances[0] = kFMapNoMatch;
        return 1;
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        indexes[i] = kept[i].first;
        distances[i] = kept[i].second;
    }
    return static_cast<int>(kept.size());
}
