// Characters drawn into a font recorder from small tables of drawing calls, and the resource
// collected from its output.
#pragma once

#include "fonts/fontplayer.h"
#include "fonts/fontrecorder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fonttest {

// One drawing call of a test character: M(ove), L(ine), Q(uadratic) or C(ubic) and its values.
struct Op {
    char kind;
    int32_t v[6];
};

struct TestChar {
    uint16_t code;
    uint8_t ascii;
    std::vector<Op> ops;
    int32_t escapementX;
    int32_t escapementY;
    bool noEscapement = false; // the outline ends without its escapement move
};

// The outline procedure: draws the TestChar the character data points to.
int drawTestChar(FontRecorder* recorder, const void* data, void* client);
// A font information procedure that leaves the recorder's defaults.
void testFontInfo(const char* fontId, FontRecorderInfo* info, void* client);
// An output procedure appending to the std::vector<uint8_t> given as client; pieces must come
// in sequence.
int collect(const uint8_t* data, int32_t length, uint32_t offset, void* client);

extern const FontLogicalSpec kPlain;

// A rectangle drawn counter-clockwise, and a rectangular ring: the rectangle with a hole
// `thickness` inside it.
std::vector<Op> rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
std::vector<Op> ring(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thickness);

// The resource of a font "T" (resolutions 1000) with these characters, in a large arena.
std::vector<uint8_t> record(const std::vector<TestChar>& chars, const FontLogicalSpec& spec = kPlain);

// A player over one in-memory resource with font 0 set; null when opening fails (*result
// says why).
FontPlayer* openPlayer(const std::vector<uint8_t>& bytes, int* result, void* user = nullptr);

// Outline output as text into the std::vector<std::string> given as user data: "M x y",
// "L x y", "C x1 y1 x2 y2 x y", "Z", and with stems the hints "V left right" and "H bottom
// top", in outline units y up when the output matrix is the outline resolution.
FontPlayerOutputSpec outlineSpec(int32_t pixelsPerEm, bool stems = false);

// The text outline of a code of a resource, with its stems, at one pixel per unit of
// resolution 1000.
std::vector<std::string> playedOutline(const std::vector<uint8_t>& resource, uint16_t code);

} // namespace fonttest
