// The run-length coding of pixel rows in the metafile's text form and high-level output. A
// packet is a control byte and data: control 0 to 127, a literal of control + 1 units; 128 to
// 255, one unit repeated 1 - control (as a signed byte) times. Units are bytes, or three-byte
// pixels in mode 24.
#pragma once

#include "platform/system/types.h"

#include <cstddef>

constexpr int kZmfRleMode24 = 24;

// The largest coded size of a row of `length` bytes.
size_t ZmfRleBound(size_t length);
// Codes `length` bytes of a row into `destination` (room for ZmfRleBound(length) bytes): runs of
// two or more equal units as repeat packets of at most 128 units, other units as literals of at
// most 128. A last partial unit of mode 24 is taken as a literal of its bytes filled with zeros.
// The bytes written.
size_t ZmfRleEncodeRow(int mode, const BYTE* source, size_t length, BYTE* destination);
// Decodes `codedLength` bytes into a row of `rowSize` bytes: packets are cut at the row's end and
// nothing is read past the coded bytes; the bytes written are padded with zeros to a multiple of
// four within the row. The bytes written with the padding.
size_t ZmfRleDecodeRow(int mode, const BYTE* coded, size_t codedLength, BYTE* destination, size_t rowSize);
