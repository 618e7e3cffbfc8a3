// Layout of a compiled resource library file, shared by the resource compiler (buildtools/) and
// the loader (resource.cpp). Only fixed-width little-endian integers; no platform types, so the
// compiler can include it without the platform library.
//
//   header (16 bytes)      magic "VRES", uint16 version (1), uint16 flags (0),
//                          uint32 entry count, uint32 total file size
//   entries (20 bytes each) uint32 type, uint32 name, uint16 language, uint16 reserved (0),
//                          uint32 data offset, uint32 data size
//   names and data         anywhere after the entries; each data block starts on a 4-byte
//                          boundary of the file
//
// A type or name below 0x10000 is a number. One with kResourceNameFlag set holds, in its low
// 31 bits, the file offset of an upper-case NUL-terminated name. No two entries have the same
// type, name and language.
#pragma once

#include <cstdint>

namespace platform {

constexpr char kResourceMagic[4] = {'V', 'R', 'E', 'S'};
constexpr uint16_t kResourceVersion = 1;
constexpr uint32_t kResourceHeaderSize = 16;
constexpr uint32_t kResourceEntrySize = 20;
constexpr uint32_t kResourceNameFlag = 0x80000000u;
constexpr uint32_t kResourceDataAlignment = 4;

} // namespace platform
