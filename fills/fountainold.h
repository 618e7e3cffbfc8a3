// Fountain bodies and the older fountain records of earlier presets files.
//
// A fountain body is a fountain fill record without its four header bytes: the form in which
// the presets library and the fountain dialog hold a fountain. Here it is kept in a whole
// FillFountain whose header the caller owns; the body is everything from `kind` on.
//
// The older record (read only) has a 26-byte head and 14-byte stops, all little-endian:
//   0 i16 kind, 2 u16 screen type, 4 u16 overprint, 6 i16 screen angle (tenths of a degree),
//   8 u16 screen frequency, 10 u16 further screen parameter, 12 u16 edge pad, 14 i16 angle
//   (tenths of a degree), 16 i16 centre x, 18 i16 centre y, 20 u16 steps, 22 u16 blend,
//   24 i16 number of stops; each stop a 12-byte colour and a u16 position in percent.
// The first older form holds its stop colours in the old colour form (u16 model and five u16
// values); the second already holds 12-byte ColorValue records.
#pragma once

#include "fills/fillrecords.h"

#include <cstddef>

constexpr DWORD FountainBodyHeadSize = offsetof(FillFountain, stops) - sizeof(FillRecord); // 48
constexpr DWORD FountainBodyMaxSize = sizeof(FillFountain) - sizeof(FillRecord);           // 1664
constexpr size_t FountainOldHeadSize = 26;
constexpr size_t FountainOldStopSize = 14;
constexpr size_t ColorOldSize = 12;

// The body bytes of a fountain record (the record after its header).
inline BYTE* FountainBody(FillFountain* fountain)
{
    return reinterpret_cast<BYTE*>(fountain) + sizeof(FillRecord);
}
inline const BYTE* FountainBody(const FillFountain* fountain)
{
    return reinterpret_cast<const BYTE*>(fountain) + sizeof(FillRecord);
}

// The bytes of the body that count: 48 + 16 per colour stop. A stop count beyond the record's
// room counts as the room's 101 stops, so the size never reaches past the record.
DWORD FountainBodySize(const FillFountain* fountain);

// The stored size of an older record holding `stops` stops (the head and 14 bytes per stop).
size_t FountainOldRecordSize(int stops);

// Converts an older colour (12 bytes: u16 model, then five u16 values w1 to w5) into *out:
// model 0 with w1 = 0 is a grey (CMYK black w2), model 0 with an ink w1 a spot colour of that
// ink through the colour module's table of old ink numbers with tint w2, model 1 CMYK from the
// low bytes of w1 to w4, model 2 CMYK from w1 to w4 scaled by w5 percent (capped at 100); any
// other model becomes CMYK 0, 0, 0, 255.
void ColorFromOld(const BYTE oldColor[ColorOldSize], ColorValue* out);

// Converts an older fountain record of the first form (`size` bytes at `oldRecord`) into the
// body of *fountain: the body is cleared, the head converted (screen angle and angle from
// tenths to millionths of a degree, centre offsets sign-extended, mid-point switch 1 and
// mid-point 50) and each stop's colour converted with ColorFromOld. The header bytes are left
// to the caller. Returns 1, or 0 (body cleared) when the record is shorter than its head and
// stops say or its stop count is below 0 or above 101.
[[nodiscard]] BOOL FountainFromOld(const BYTE* oldRecord, size_t size, FillFountain* fountain);

// The same for the second form, whose stop colours are copied as they are.
[[nodiscard]] BOOL FountainConvertV2(const BYTE* oldRecord, size_t size, FillFountain* fountain);
