// The arrowhead library: the arrowhead shapes the outline dialogs offer, kept in one file in the
// user's custom folder, loaded on first use and rewritten whole after every change.
//
// An arrowhead shape (ArrowShape) is one memory block holding exactly the bytes of a library
// record, little-endian:
//   0  i32  line end offset (world units, 0 to 1016000): where the outline's line stops
//   4  u16  node count n
//   6  u16  offset of the point array minus 4; n + 7, so the points end the record
//   8  u16  not used
//  10  n    node-type bytes
//  10+n 1   padding
//  11+n 8n  points: x, y as i32 world units, y up
// The record is 9 n + 11 bytes long. The points are not aligned: read them through the
// little-endian helpers, never through a cast.
//
// The library file, in the [Config] CustomDir folder under the name of resource string 22553:
// an i16 record count (read as 0 to 200), a u32 absolute file offset per record, then the
// records. Used on the user-interface thread only.
#pragma once

#include "foundation/mem.h"
#include "platform/system/types.h"

// Byte offsets of an arrowhead shape's fields.
enum : DWORD {
    kArrowShapeLineEnd = 0,
    kArrowShapeNodeCount = 4,
    kArrowShapePointOffset = 6,
    kArrowShapeTypes = 10,
};

// The most records a library file holds (a reader takes no more than this many).
constexpr int kArrowLibMaxCount = 200;

// The size of a shape of `nodes` nodes: 9 nodes + 11.
constexpr DWORD ArrowShapeSize(DWORD nodes)
{
    return 9 * nodes + 11;
}

// A new shape block with the given line end offset and `nodes` node-type bytes and points.
// Returns its handle (the caller owns it), or 0 when memory is short or an array is null while
// nodes is not 0.
[[nodiscard]] MemHandle ArrowShapeCreate(LONG lineEnd, WORD nodes, const BYTE* types, const POINT* points);

// The shape's point array (block + 4 + the value at offset 6) and node-type array (block + 10)
// in the locked block. Returns TRUE with both set; FALSE with both cleared for a null or
// invalid handle or a block that is not a well-formed shape. Either output may be null.
[[nodiscard]] BOOL ArrowShapeArrays(MemHandle block, BYTE** points, BYTE** types);

// Takes one use of the library. The first use loads the library file and returns 1 when every
// record of it was read, 0 when the file is missing, unreadable or has damaged records (what
// could be read is kept; a damaged record leaves an empty entry). Later uses return 1.
int ArrowLibStart();

// Gives one use back; the last frees every shape and the entries. Without a use it does nothing.
void ArrowLibStop();

// The number of entries (empty ones included).
int ArrowLibCount();

// The shape block of entry index (0 to count - 1); the library owns it. 0 outside the range
// and for an empty entry.
MemHandle ArrowLibGet(int index);

// The index of the entry holding exactly that handle, or -1 (also for 0).
int ArrowLibFind(MemHandle block);

// Each changes the library and rewrites the library file through a temporary file (resource
// string 22554 in the same folder) that then replaces it. The library keeps its own copy of a
// given shape; the caller keeps and frees its own. Returns 1 when the file was written; 0
// leaves the library as it was: for an index outside the range, a block that is not a
// well-formed shape, an append to a full library (kArrowLibMaxCount entries), short memory, a
// failed write (the library file untouched), or a failed replacement (after a system-modal
// warning: strings 22586, formatted with the file's path, and 22587; the new contents stay in
// the temporary file). Empty entries of damaged records are left out of the file.
// Replace and Delete work on a started library; Append takes a use of its own for the call.
int ArrowLibReplace(int index, MemHandle block);
int ArrowLibDelete(int index);
int ArrowLibAppend(MemHandle block);
