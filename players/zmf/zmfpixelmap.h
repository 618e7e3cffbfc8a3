// Pixel-map ("PM") image files: the big-endian form in which metafiles of the other byte order
// may hold their images. Our own writer stores "BM" and "RI" files in either byte order, which
// its readers take back as they are; a "PM" file comes only from other writers, and readers
// turn it into a packed device-independent bitmap before use.
//
// A "PM" file: a 14-byte file header ("PM", big-endian total size, two 16-bit zeros, the
// big-endian offset 14), the 52-byte big-endian pixel-map header, for indexed images a colour
// table (32-bit seed, 16-bit flags, 16-bit entries - 1, then per entry the index and red,
// green and blue as 16-bit values whose high byte is the component), then the rows, top row
// first, each of the header's row bytes; direct-colour pixels of 32 bits are 0, red, green,
// blue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Converts the "PM" file in bytes[0 .. size) into a packed DIB: a 40-byte information header,
// a colour table of 2^bits entries for 1, 4 and 8 bits (entries beyond the file's table are
// black), then the rows bottom row first, each padded to 4 bytes; 32-bit and 24-bit pixels
// become 24-bit blue, green, red. Returns false, leaving dib empty, for a file that is not a
// pixel map or is refused: a packing other than 0, a pixel type other than 0 (indexed, 1, 4
// or 8 bits) and 16 (direct, 24 or 32 bits), an empty or larger than 32767-pixel side, row
// bytes too short for the width, or a table or rows beyond size.
bool ZmfPixelMapToDib(const uint8_t* bytes, size_t size, std::vector<uint8_t>* dib);
