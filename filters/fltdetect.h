// File-type detection: an ordered table of signature tests over the start of a source, and the
// type id of a file name's extension through the filters' patterns.
//
// Every test reads only inside the bytes it is given; data too short for a test fails it.
#pragma once

#include "platform/system/types.h"

#include <cstddef>

// Type ids that the code names.
enum : LONG {
    FLT_TYPE_BMP = 769,
    FLT_TYPE_GIF = 773,
    FLT_TYPE_TIFF = 772,
    FLT_TYPE_JPEG = 774,
    FLT_TYPE_PNG = 794,
    FLT_TYPE_WMF = 1294,
    FLT_TYPE_EMF = 1300,
    FLT_TYPE_WAVE = 1537,
    FLT_TYPE_TEXT = 2048,
    FLT_TYPE_ANY_CONTENT = 1292,
};

// The first pass of recognition looks at no more than this many bytes.
constexpr size_t FLT_DETECT_FIRST_PASS_BYTES = 1000000;

// When *typeId is FLT_TYPE_ANY_CONTENT, accepts at once. When *typeId is not 0, runs the test
// of the first table entry with that id and keeps the id when it accepts; otherwise runs every
// test in table order and stores the id of the first that accepts. Returns nonzero when an id
// stands, 0 when the type is unknown (*typeId is then left as it was).
BOOL DetectFileType(LONG* typeId, const BYTE* data, size_t count);

// Whether the table holds an entry of the type id.
bool DetectHasEntry(LONG typeId);
