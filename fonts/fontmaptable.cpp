// The mapping table file: reading bounded by the file's bytes, writing through a file beside.

#include "fonts/fontmaptable.h"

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
constexpr uint32_t kListHeaderSize = 92;
constexpr uint32_t kRuleSize = 129;
constexpr uint32_t kAliasSize = 128;
constexpr uint16_t kRulesPerPage = 256;
constexpr int kPages = 4;
constexpr uint32_t kListKindRules = 0;
constexpr uint32_t kListKindAliases = 1;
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

void getName(const uint8_t* p, size_t size, char* name)
{
    std::memset(name, 0, size);
    std::memcpy(name, p, strnlen(reinterpret_cast<const char*>(p), size - 1));
}

// One stored list at offset: its records (each of recordSize bytes) in order, and the bytes it
// takes in the file. False for a header that does not hold or pages past the file's end.
bool readList(const std::vector<uint8_t>& file, uint32_t offset, uint32_t kind, uint32_t recordSize,
              std::vector<const uint8_t*>* records, uint32_t* stored, bool* changed)
{
    if (offset > file.size() || file.size() - offset < kListHeaderSize)
        return false;
    const uint8_t* header = file.data() + offset;
    if (LeGet32(header) != kind || LeGet16(header + 8) != recordSize || LeGet16(header + 10) != kRulesPerPage)
        return false;
    *changed = LeGet32(header + 4) != 0;
    uint32_t at = offset + kListHeaderSize;
    uint32_t total = 0;
    for (int page = 0; page < kPages; ++page) {
        const uint32_t count = LeGet16(header + 12 + 2 * page);
        const uint32_t capacity = LeGet16(header + 20 + 2 * page);
        total += count;
        if (count > capacity || capacity > kRulesPerPage || total > kFMapMaxRecords ||
            file.size() - at < static_cast<size_t>(capacity) * recordSize)
            return false;
        for (uint32_t slot = 0; slot < count; ++slot)
            records->push_back(file.data() + at + slot * recordSize);
        at += capacity * recordSize;
    }
    *stored = at - offset;
    return true;
}

// A list as stored: the header, then its records in pages each filled to its count (the
// capacity stored is the count). record(i) appends record i.
template <typename Record>
void writeList(std::vector<uint8_t>* out, uint32_t kind, uint32_t recordSize, size_t count, bool changed,
               Record record)
{
    put32(out, kind);
    put32(out, changed ? 1 : 0);
    put16(out, recordSize);
    put16(out, kRulesPerPage);
    uint32_t counts[kPages] = {};
    for (int page = 0; page < kPages; ++page)
        counts[page] = static_cast<uint32_t>(std::min<size_t>(kRulesPerPage, count - std::min<size_t>(count, page * kRulesPerPage)));
    for (uint32_t c : counts)
        put16(out, c);
    for (uint32_t c : counts)
        put16(out, c);
    out->resize(out->size() + 64, 0);
    for (size_t i = 0; i < count; ++i)
        record(i);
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
    std::vector<const uint8_t*> rules, aliases;
    uint32_t stored = 0;
    bool rulesChanged = false, aliasesChanged = false;
    if (!readList(file, rulesOffset, kListKindRules, kRuleSize, &rules, &stored, &rulesChanged) ||
        !readList(file, aliasesOffset, kListKindAliases, kAliasSize, &aliases, &stored, &aliasesChanged))
        return kFMapBadFile;

    FMapTable read;
    const uint8_t* s = file.data() + settingsOffset;
    read.settings.enabled = LeGet32(s);
    read.settings.ask = LeGet32(s + 4);
    read.settings.tolerance = LeGet16(s + 8);
    getName(s + 10, kFMapNameSize, read.settings.defaultSubstitute);
    getName(s + 74, sizeof read.settings.displayName, read.settings.displayName);
    std::memcpy(read.settings.panose.digits, s + 170, kPanoseLength);
    for (const uint8_t* r : rules) {
        FMapRule rule = {};
        getName(r, kFMapNameSize, rule.missing);
        getName(r + kFMapNameSize, kFMapNameSize, rule.substitute);
        const uint8_t kind = r[2 * kFMapNameSize];
        rule.kind = kind <= kFMapRuleNamed ? kind : static_cast<uint8_t>(kFMapRuleDefault);
        read.rules.push_back(rule);
    }
    for (const uint8_t* a : aliases) {
        FMapAlias alias = {};
        getName(a, kFMapNameSize, alias.first);
        getName(a + kFMapNameSize, kFMapNameSize, alias.second);
        read.aliases.push_back(alias);
    }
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
    writeList(&out, kListKindRules, kRuleSize, table.rules.size(), table.changed, [&](size_t i) {
        putName(&out, table.rules[i].missing, kFMapNameSize);
        putName(&out, table.rules[i].substitute, kFMapNameSize);
        out.push_back(table.rules[i].kind);
    });
    const uint32_t aliasesOffset = static_cast<uint32_t>(out.size());
    writeList(&out, kListKindAliases, kAliasSize, table.aliases.size(), table.changed, [&](size_t i) {
        putName(&out, table.aliases[i].first, kFMapNameSize);
        putName(&out, table.aliases[i].second, kFMapNameSize);
    });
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
