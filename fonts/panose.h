// PANOSE matching of the font mapper: the distance between two PANOSE classification numbers
// through the compiled-in penalty database, and the search for the candidates nearest to a
// wanted number under a tolerance.
//
// Conventions: a PANOSE number is ten digits, the first its family kind (2 Latin text, 3
// hand-written, 4 decorative, 5 symbol, 6 pictorial; 0 any, 1 no fit). Distances are 16-bit;
// kFMapNoMatch means the numbers do not match (other families, a digit out of range, or a sum
// above the tolerance). User-interface thread only.
#pragma once

#include "platform/system/types.h"

#include <cstdint>

constexpr int kPanoseLength = 10;
constexpr uint16_t kFMapNoMatch = 0xFFFF;
constexpr uint32_t kFMapMatcherTag = 0xD0CACA12;
constexpr uint16_t kFMapDefaultTolerance = 30;
constexpr int kFMapMatcherSize = 120;

struct PanoseNumber {
    uint8_t digits[kPanoseLength];
};

// The matcher's state, kept in caller memory of kFMapMatcherSize bytes.
struct FMapMatcher {
    uint32_t tag;
    uint16_t tolerance;
    uint16_t unlimited; // non-zero: the tolerance counts as 0x7FFF
};

// Sets up a matcher in memory of size bytes: kFMapMatcherSize, or -kFMapMatcherSize when the
// memory is too small (its tag cleared when it holds one).
int FMapInitMatcher(void* memory, int size);
// Sets the tolerance unless value is 0xFFFF; 1 when set.
int FMapSetTolerance(FMapMatcher* matcher, uint16_t value);
// The distance between two numbers of lengths 10 whose second is of the required family.
uint16_t FMapPanoseDistance(const FMapMatcher* matcher, const uint8_t* first, int firstLength, const uint8_t* second,
                            int secondLength, uint8_t family);
// The PANOSE number of the font selected into the context, from its "OS/2" table; 0 when the
// font has no such table (Type 1 and bitmap faces), else 1.
int FMapPanoseOfFont(HDC hdc, PanoseNumber* out);
// The number of candidate i, or null when it has none.
typedef const PanoseNumber* (*FMapCandidateProc)(int index, void* user);
// Keeps the (at most count) candidates nearest to wanted in indexes and distances, nearest
// first; a later candidate at an equal distance goes before an earlier one. With none within
// the tolerance, one entry: candidate 0 at kFMapNoMatch. Returns the entries written. The
// matcher's tolerance is as it was afterwards.
int FMapBestMatches(FMapMatcher* matcher, int* indexes, uint16_t* distances, const PanoseNumber* wanted, int count,
                    int candidates, FMapCandidateProc candidate, void* user);
