// Presentations of many ordinary slides, for the tests and benchmarks of saving and loading at
// scale.
#pragma once

#include "platform/system/types.h"

#include <vector>

class CShowDoc;

namespace doctest {

// Adds nSlides slides to a new document, each with a title, a five-line body and three shapes
// (a rectangle, an ellipse and a star).
void AddOrdinarySlides(CShowDoc& doc, int nSlides);

// Object numbers come from a process-wide counter, so two saves of the same tree differ in
// them. Lifting the counter far above the small values of a file lets a test mask every
// number given out between two points of time: ObjectNumberNow lifts it and answers the next
// number, MaskNumbers overwrites every 32-bit value strictly between the two with 0xEE bytes.
LONG ObjectNumberNow();
std::vector<BYTE> MaskNumbers(std::vector<BYTE> bytes, LONG nLow, LONG nHigh);
// Gives out object numbers until the next object takes nNext, so that a file saved next holds
// the same numbers whatever ran before; answers the number the next object takes (above nNext
// when the counter had passed it already).
LONG LiftObjectNumbersTo(LONG nNext);

// The bytes of one stream of a compound file (empty when it cannot be read).
std::vector<BYTE> ReadStreamBytes(LPCSTR lpszFile, LPCSTR lpszStream);

} // namespace doctest
