#include "bars/aclfile.h"

#include <cstring>

#include "platform/system/files.h"
#include "platform/system/kernelobject.h"

namespace {

void aclPut16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void aclPut32(std::vector<uint8_t>& out, uint32_t value)
{
    aclPut16(out, static_cast<uint16_t>(value));
    aclPut16(out, static_cast<uint16_t>(value >> 16));
}

uint16_t aclGet16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t aclGet32(const uint8_t* p) { return aclGet16(p) | (static_cast<uint32_t>(aclGet16(p + 2)) << 16); }

void aclPutRecord(std::vector<uint8_t>& out, const KeyRecord& record)
{
    out.insert(out.end(), record.category, record.category + kKeyRecordTextSize);
    out.insert(out.end(), record.command, record.command + kKeyRecordTextSize);
    aclPut32(out, record.ctrl);
    aclPut32(out, record.alt);
    aclPut32(out, record.shift);
    for (uint16_t key : record.keys)
        aclPut16(out, key);
    aclPut16(out, record.commandId);
    aclPut16(out, record.fill);
    aclPut32(out, record.menuTextFlag);
}

KeyRecord aclGetRecord(const uint8_t* p)
{
    KeyRecord record;
    std::memcpy(record.category, p, kKeyRecordTextSize);
    std::memcpy(record.command, p + 40, kKeyRecordTextSize);
    // A text that fills its field is cut at the last byte so it stays terminated in memory.
    record.category[kKeyRecordTextSize - 1] = 0;
    record.command[kKeyRecordTextSize - 1] = 0;
    record.ctrl = aclGet32(p + 80);
    record.alt = aclGet32(p + 84);
    record.shift = aclGet32(p + 88);
    for (int i = 0; i < kKeyRecordKeys; ++i)
        record.keys[i] = aclGet16(p + 92 + 2 * i);
    record.commandId = aclGet16(p + 100);
    record.fill = aclGet16(p + 102);
    record.menuTextFlag = aclGet32(p + 104);
    return record;
}

AclResult aclWriteError(DWORD error)
{
    if (error == ERROR_ACCESS_DENIED)
        return kAclAccessDenied;
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
        return kAclDiskFull;
    return kAclWriteFailed;
}

}  // namespace

std::vector<uint8_t> AclEncode(const KeyList& list)
{
    size_t count = list.size() < kKeyFileMaxRecords ? list.size() : kKeyFileMaxRecords;
    std::vector<uint8_t> out;
    out.reserve(2 + count * kKeyRecordFileSize);
    aclPut16(out, static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i)
        aclPutRecord(out, list[i]);
    return out;
}

AclResult AclDecode(const uint8_t* data, size_t size, KeyList& list)
{
    list.clear();
    if (size < 2)
        return kAclDamaged;
    size_t count = aclGet16(data);
    if ((size - 2) / kKeyRecordFileSize < count)
        return kAclDamaged;
    list.reserve(count);
    for (size_t i = 0; i < count; ++i)
        list.push_back(aclGetRecord(data + 2 + i * kKeyRecordFileSize));
    return kAclOk;
}

AclResult AclReadFile(const char* path, KeyList& list)
{
    list.clear();
    HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return kAclCannotOpen;
    DWORD high = 0;
    DWORD size = GetFileSize(file, &high);
    // The largest file that a 16-bit count can describe; anything larger is read only that far.
    const DWORD maxSize = static_cast<DWORD>(2 + kKeyFileMaxRecords * kKeyRecordFileSize);
    if (size == INVALID_FILE_SIZE || size == 0) {
        CloseHandle(file);
        return kAclCannotOpen;
    }
    if (high != 0 || size > maxSize)
        size = maxSize;
    std::vector<uint8_t> data(size);
    DWORD read = 0;
    BOOL ok = ReadFile(file, data.data(), size, &read, nullptr);
    CloseHandle(file);
    if (!ok)
        return kAclCannotOpen;
    return AclDecode(data.data(), read, list);
}

AclResult AclWriteFile(const char* path, const KeyList& list)
{
    DWORD attributes = GetFileAttributes(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return kAclAccessDenied;
    std::string tempPath = std::string(path) + "~";
    DeleteFile(tempPath.c_str());
    HANDLE file = CreateFile(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return aclWriteError(GetLastError());
    std::vector<uint8_t> data = AclEncode(list);
    DWORD written = 0;
    BOOL ok = WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    DWORD error = GetLastError();
    CloseHandle(file);
    if (!ok || written != data.size()) {
        DeleteFile(tempPath.c_str());
        return aclWriteError(ok ? ERROR_DISK_FULL : error);
    }
    if (!MoveFileEx(tempPath.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
        error = GetLastError();
        DeleteFile(tempPath.c_str());
        return aclWriteError(error);
    }
    return kAclOk;
}

UINT AclCheckHeader(const KeyList& list, const char* title, const char* version)
{
    if (list.empty() || list[0].ctrl != kKeyFileMark)
        return kIdsAclBadMark;
    const KeyRecord& header = list[0];
    if (std::strcmp(header.category, title ? title : "") != 0)
        return kIdsAclBadTitle;
    if (std::strcmp(header.command, version ? version : "") != 0)
        return kIdsAclBadVersion;
    if (header.alt != kKeyFileVersion)
        return kIdsAclBadFormat;
    return 0;
}

std::string AclFileTitle(const std::string& path)
{
    size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
