// The header chunk "cont" of a binary metafile, the platform names it carries, the keyword and
// comment texts of the LIST "INFO", the colour characterisation chunk and the index chunks.
#pragma once

#include "players/zmf/zmfinputstream.h"
#include "players/zmf/zmfoutstream.h"
#include "players/zmf/zmfrecordreader.h"

#include <cstdint>
#include <vector>

// "Windows 3.1" for codes 0 and 2, "Macintosh" for 4; null for 1 and codes not in the table.
const char* ZmfPlatformName(int code);
// The code written into the header: 2 for 0, else the code.
int ZmfPlatformCode(int code);
// The code of the last table entry named name exactly (case matters), or 1; isWindows (when
// given) tells whether name is "Windows 3.1".
int ZmfPlatformCodeOf(const char* name, bool* isWindows);
bool ZmfIsWindowsPlatform(int code);

// Writes the 180 bytes of the header (the caller has opened "cont"). patchOffset receives the
// position of the late fields. 0 or 301.
[[nodiscard]] int ZmfWriteHeaderBlock(ZmfOutStream* out, int platform, bool compact, int32_t clientValue,
                                      int32_t* patchOffset);

// Writes the late fields at patchOffset and returns to the end. The extent is in world units;
// compact files store it in file units (the converted values are stored back into extent).
[[nodiscard]] int ZmfPatchHeaderBlock(ZmfOutStream* out, int32_t patchOffset, bool compact, int32_t masterIndex,
                                      RECT* extent, int32_t preview, int32_t info, int32_t recordCount);

struct ZmfHeader {
    char head[120] = {};     // the first 62 bytes as read, zero-padded
    int platform = 0;        // from the platform name
    int platformCode = 0;    // the decimal text at 48
    int width = 0;           // 2 (compact) or 4 (tagged)
    int version = 0;
    int reserved = 0;
    bool compact = false;
    uint16_t unitCode = 0;
    double unitSize = 0;
    double scale = 0;        // file units to world units
    int32_t words[6] = {};   // offsets 72 to 92: 0, client value, 0, ixmr, INFO, DISP
    RECT bounds = {};        // in world units
    int32_t recordCount = 0;
};

// Reads and checks the header 20 bytes after the stream's start. In files of another platform
// than 2 the header's numbers are read byte-swapped, as they were written, and the stream is
// left in that byte order. 0 or 350.
[[nodiscard]] int ZmfReadHeader(ZmfInputStream* in, ZmfHeader* header);

// The body of "IKEY" or "ICMT": the text with its zero, ',' and line feed replaced by ';' (in
// the caller's buffer), zero-padded to 32 x floor((n + 33) / 32) bytes. Opens and closes the
// chunk of kind. text may be null.
[[nodiscard]] int ZmfWriteInfoText(ZmfOutStream* out, int kind, char* text, int32_t* offset);

// Chunk "zcmm": eighteen 32-bit words.
[[nodiscard]] int ZmfWriteColourProfile(ZmfOutStream* out, const int32_t words[18], int32_t* offset);

// Index chunks (each opened and closed here; offset receives the chunk's position).
[[nodiscard]] int ZmfWriteIndexIxmr(ZmfOutStream* out, const ZmfMasterIndex& entries, int32_t* offset);
[[nodiscard]] int ZmfWriteIndexIxpg(ZmfOutStream* out, bool compact, const std::vector<ZmfPageIndexEntry>& pages,
                                    int32_t* offset);
[[nodiscard]] int ZmfWriteIndexIxlr(ZmfOutStream* out, bool compact, const ZmfLayerIndex& index, int32_t* offset);
[[nodiscard]] int ZmfWriteIndexIxpc(ZmfOutStream* out, bool compact, const std::vector<ZmfProcIndexEntry>& entries,
                                    int32_t* offset);
[[nodiscard]] int ZmfWriteIndexIxtl(ZmfOutStream* out, bool compact, const ZmfTableIndex& index, int32_t* offset);
[[nodiscard]] int ZmfWriteIndexIxef(ZmfOutStream* out, bool compact,
                                    const std::vector<ZmfEmbeddedIndexEntry>& entries, int32_t* offset);
