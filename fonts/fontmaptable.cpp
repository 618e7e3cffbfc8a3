// The mapping table file: reading bounded by the file's bytes, writing through a file beside.

#include "fonts/fontmaptable.h"

#include "fonts/fontmaplist.h"

#include "platform/system/files.h"
#include "platform/system/littleendian.h"

#include <algorithm>
#include <cstring>
#include <string>

using platform::LeGet16;
using platform::LeGet32;
using platform::LePut32;

namespace {

constexpr uint16_t kMagic = 0x1204;
constexpr uint16_t kVersion = 0x1002;
constexpr uint32_t kHeaderSize = 20;
constexpr uint32_t kSettingsOffset = 20;
constexpr uint32_t kSettingsSize = 180;
constexpr uint16_t kRuleSize = 129;
constexpr uint16_t kAliasSize = 128;
constexpr uint16_t kRecordsPerPage = 256;
// No table of 1024 records in each list comes near this.
constexpr DWORD kMaxFileSize = 1u << 20;

void put16(std::vector<uint8_t>* out, uint32_t v)
{
    out->push_back(static_cast<uint8_t>(v));
    out->push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>* out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putName(std::vector<uint8_t>* out, const char* name, size_t size)
{
    const size_t at = out->size();
    out->resize(at + size, 0);
    std::memcpy(out->data() + at, name, strnlen(name, size - 1));
}

void putName(uint8_t* out, const char* name, size_t size)
{
    std::memcpy(out, name, strnlen(name, size - 1));
}

void getName(const uint8_t* p, size_t size, char* name)
{
    std::memset(name, 0, size);
    std::memcpy(name, p, strnlen(reinterpret_cast<const char*>(p), size - 1));
}

// The records of the stored list at offset, copied out by take(record), and the bytes the list
// takes in the file. False for a list that does not hold or is not of this kind and size.
template <typename Take>
bool readList(const std::vector<uint8_t>& file, uint32_t offset, uint32_t kind, uint16_t recordSize,
              uint32_t* stored, bool* changed, Take take)
{
    MemHandle list = 0;
    if (offset > file.size() || !FMapListRead(&list, file.data() + offset, file.size() - offset, stored))
        return false;
    const auto* h = static_cast<const FMapRecordList*>(MemLock(list, 0));
    const bool ok = h->kind == kind && h->recordSize == recordSize;
    *changed = FMapListChanged(list);
    for (int i = 0; ok && i < FMapListCount(list); ++i)
        take(static_cast<const uint8_t*>(FMapListGet(list, i)));
    FMapListFree(list);
    return ok;
}

// Appends a list of count records, record(i, bytes) filling record i, with room for exactly
// them. False when the list cannot be made.
template <typename Record>
bool writeList(std::vector<uint8_t>* out, uint32_t kind, uint16_t recordSize, size_t count, bool changed,
               Record record)
{
    MemHandle list = 0;
    if (!FMapListCreate(&list, kind, recordSize, static_cast<int>(count), kRecordsPerPage))
        return false;
    std::vector<uint8_t> bytes(recordSize);
    bool ok = true;
    for (size_t i = 0; ok && i < count; ++i) {
        std::fill(bytes.begin(), bytes.end(), uint8_t{0});
        record(i, bytes.data());
        ok = FMapListAppend(list, bytes.data(), nullptr) >= 0;
    }
    FMapListSetChanged(list, changed);
    ok = ok && FMapListWrite(list, out) != 0;
    FMapListFree(list);
    return ok;
}

bool readFile(LPCSTR path, std::vector<uint8_t>* bytes)
{
    HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const DWORD size = GetFileSize(file, nullptr);
    bool ok = size != INVALID_FILE_SIZE && size <= kMaxFileSize;
    if (ok) {
        bytes->resize(size);
        DWORD read = 0;
        ok = size == 0 || (ReadFile(file, bytes->data(), size, &read, nullptr) && read == size);
    }
    CloseHandle(file);
    return ok;
}

} // namespace

int FMapReadTable(LPCSTR path, FMapTable* table)
{
    std::vector<uint8_t> file;
    if (!path || !table || !readFile(path, &file) || file.size() < kHeaderSize + kSettingsSize ||
        LeGet16(file.data()) != kMagic || LeGet16(file.data() + 2) != kVersion)
        return kFMapBadFile;
    const uint32_t settingsOffset = LeGet32(file.data() + 8);
    const uint32_t rulesOffset = LeGet32(file.data() + 12);
    const uint32_t aliasesOffset = LeGet32(file.data() + 16);
    if (settingsOffset > file.size() || file.size() - settingsOffset < kSettingsSize)
        return kFMapBadFile;
    FMapTable read;
    uint32_t stored = 0;
    bool rulesChanged = false, aliasesChanged = false;
    const bool listsRead =
        readList(file, rulesOffset, kFMapListRules, kRuleSize, &stored, &rulesChanged,
                 [&read](const uint8_t* r) {
                     FMapRule rule = {};
                     getName(r, kFMapNameSize, rule.missing);
                     getName(r + kFMapNameSize, kFMapNameSize, rule.substitute);
                     const uint8_t kind = r[2 * kFMapNameSize];
                     rule.kind = kind <= kFMapRuleNamed ? kind : static_cast<uint8_t>(kFMapRuleDefault);
                     read.rules.push_back(rule);
                 }) &&
        readList(file, aliasesOffset, kFMapListAliases, kAliasSize, &stored, &aliasesChanged,
                 [&read](const uint8_t* a) {
                     FMapAlias alias = {};
                     getName(a, kFMapNameSize, alias.first);
                     getName(a + kFMapNameSize, kFMapNameSize, alias.second);
                     read.aliases.push_back(alias);
                 });
    if (!listsRead)
        return kFMapBadFile;

    const uint8_t* s = file.data() + settingsOffset;
    read.settings.enabled = LeGet32(s);
    read.settings.ask = LeGet32(s + 4);
    read.settings.tolerance = LeGet16(s + 8);
    getName(s + 10, kFMapNameSize, read.settings.defaultSubstitute);
    getName(s + 74, sizeof read.settings.displayName, read.settings.displayName);
    std::memcpy(read.settings.panose.digits, s + 170, kPanoseLength);
    read.changed = rulesChanged || aliasesChanged;
    *table = std::move(read);
    return kFMapOk;
}

int FMapWriteTable(LPCSTR path, const FMapTable& table)
{
    if (!path || table.rules.size() > kFMapMaxRecords || table.aliases.size() > kFMapMaxRecords)
        return kFMapWriteFailed;
    std::vector<uint8_t> out;
    put16(&out, kMagic);
    put16(&out, kVersion);
    put16(&out, 0);
    put16(&out, 0);
    put32(&out, kSettingsOffset);
    put32(&out, 0); // the list offsets, filled in below
    put32(&out, 0);
    put32(&out, table.settings.enabled);
    put32(&out, table.settings.ask);
    put16(&out, table.settings.tolerance);
    putName(&out, table.settings.defaultSubstitute, kFMapNameSize);
    putName(&out, table.settings.displayName, sizeof table.settings.displayName);
    out.insert(out.end(), table.settings.panose.digits, table.settings.panose.digits + kPanoseLength);
    const uint32_t rulesOffset = static_cast<uint32_t>(out.size());
    const bool rulesWritten = writeList(&out, kFMapListRules, kRuleSize, table.rules.size(), table.changed,
                                        [&table](size_t i, uint8_t* r) {
                                            putName(r, table.rules[i].missing, kFMapNameSize);
                                            putName(r + kFMapNameSize, table.rules[i].substitute, kFMapNameSize);
                                            r[2 * kFMapNameSize] = table.rules[i].kind;
                                        });
    const uint32_t aliasesOffset = static_cast<uint32_t>(out.size());
    const bool aliasesWritten = writeList(&out, kFMapListAliases, kAliasSize, table.aliases.size(), table.changed,
                                          [&table](size_t i, uint8_t* a) {
                                              putName(a, table.aliases[i].first, kFMapNameSize);
                                              putName(a + kFMapNameSize, table.aliases[i].second, kFMapNameSize);
                                          });
    if (!rulesWritten || !aliasesWritten)
        return kFMapWriteFailed;
    LePut32(out.data() + 12, rulesOffset);
    LePut32(out.data() + 16, aliasesOffset);

    // The new table goes beside the old one and replaces it only when it is complete.
    const std::string temporary = std::string(path) + ".new";
    HANDLE file = CreateFile(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return kFMapWriteFailed;
    DWORD written = 0;
    const bool ok = WriteFile(file, out.data(), static_cast<DWORD>(out.size()), &written, nullptr) &&
                    written == out.size();
    CloseHandle(file);
    if (!ok || !MoveFileEx(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFile(temporary.c_str());
        return kFMapWriteFailed;
    }
    return kFMapOk;
}
