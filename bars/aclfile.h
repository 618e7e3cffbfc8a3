// Accelerator files: a 16-bit record count followed by the key list's 108-byte records,
// header record first, little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bars/keyrecord.h"

constexpr size_t kKeyRecordFileSize = 108;
constexpr size_t kKeyFileMaxRecords = 0xFFFF;

enum AclResult {
    kAclOk = 0,
    kAclCannotOpen,     // missing, empty or unreadable: the caller falls back without a message
    kAclDamaged,        // ends before the counted records
    kAclAccessDenied,   // the file may not be written
    kAclDiskFull,
    kAclWriteFailed,
};

// Resource strings of the header check's messages.
constexpr UINT kIdsAclBadMark = 21674;
constexpr UINT kIdsAclBadTitle = 21675;
constexpr UINT kIdsAclBadVersion = 21676;
constexpr UINT kIdsAclBadFormat = 21677;
constexpr UINT kIdsAclAccessDenied = 21773;
constexpr UINT kIdsAclDiskFull = 21774;

// The file image of a key list. The count is 16 bits, so at most 65535 records are written;
// the records beyond are left out rather than written under a count that does not cover them.
std::vector<uint8_t> AclEncode(const KeyList& list);
// Replaces `list` with the records of a file image; kAclDamaged (and `list` emptied) when the
// image ends before the counted records. Bytes after them are ignored.
[[nodiscard]] AclResult AclDecode(const uint8_t* data, size_t size, KeyList& list);
// Reads a file into `list`; on any failure `list` is left empty.
[[nodiscard]] AclResult AclReadFile(const char* path, KeyList& list);
// Writes `list` beside the file under a temporary name and renames it over the file, so a
// failed write leaves the previous file as it was. A read-only file is not replaced.
[[nodiscard]] AclResult AclWriteFile(const char* path, const KeyList& list);
// 0 when the first record is a header of this title, version and format; otherwise the string
// id of the first test that fails (mark, title, version text, format version). An empty list
// fails the mark test.
UINT AclCheckHeader(const KeyList& list, const char* title, const char* version);
// The name after the last backslash.
std::string AclFileTitle(const std::string& path);
