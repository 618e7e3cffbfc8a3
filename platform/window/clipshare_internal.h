// The clipboard store that the program's instances of one user share (clipshare.cpp), used by
// clipboard.cpp only.
//
// The store is one file, "clipboard", in a private folder (mode 0700, owned by the user). Each
// write replaces it whole (a new file renamed over the old one under a lock), so a reader
// always sees one complete snapshot: a header with the writer's process id, a sequence number
// that grows with every write and a digest of the host's clipboard text at the time, then the
// formats. Registered formats travel by name, since each process numbers its own; metafile
// handles travel as their bits.
//
// Everything read back is untrusted: the file must be a regular file of the user, sizes are
// bounded, and a damaged snapshot is refused whole. Little-endian, fields written one by one.
#pragma once

#include "platform/window/clipboard.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// One format of a snapshot: a standard format by number, a registered one by name.
struct ClipShareEntry {
    enum Kind : uint32_t { KindGlobal = 1, KindMetaFilePict = 2, KindEnhMetaFile = 3 };
    uint32_t format = 0;  // a standard format, 0 for a registered one
    std::string name;     // the registered format's name
    uint32_t kind = KindGlobal;
    int32_t mm = 0, xExt = 0, yExt = 0; // the picture header of KindMetaFilePict
    std::string bytes;    // the block's bytes, or the metafile's bits
};

struct ClipShareSnapshot {
    uint32_t pid = 0;
    uint64_t sequence = 0;
    uint64_t hostText = 0; // digest of the host's text when written (ClipShareDigest)
    std::vector<ClipShareEntry> entries;
};

// Limits of a snapshot.
constexpr uint32_t kClipShareMaxEntries = 64;
constexpr uint32_t kClipShareMaxName = 255;
constexpr uint64_t kClipShareMaxFile = 256u << 20;

// The stored form of a snapshot, and back: false (out cleared) for bytes that are not one
// whole snapshot within the limits.
std::string ClipShareEncode(const ClipShareSnapshot& snapshot);
bool ClipShareDecode(const std::string& bytes, ClipShareSnapshot* out);

// A digest of a text (FNV-1a, 64 bits), to tell whether the host's text changed.
uint64_t ClipShareDigest(const std::string& text);

// The entry for a format and its handle, or false for a format that cannot leave the process
// (bitmaps, palettes, private formats) or an unreadable handle.
bool ClipShareFromHandle(UINT format, HANDLE data, ClipShareEntry* out);
// A new handle of the entry's data (the caller owns it) and its format in this process; false
// for a format this side does not take or data that does not make a handle.
bool ClipShareToHandle(const ClipShareEntry& entry, UINT* format, HANDLE* data);

// Whether sharing is on.
bool ClipShareActive();
// Writes the entries as the next snapshot; false (and the store unchanged) on failure.
bool ClipShareWrite(std::vector<ClipShareEntry> entries, uint64_t hostText);
// Reads a snapshot another instance wrote since this process last read or wrote one; false
// when there is none, or when the store is missing or damaged (then it is not read again
// until it changes).
bool ClipShareReadNewer(ClipShareSnapshot* out);

} // namespace platform
