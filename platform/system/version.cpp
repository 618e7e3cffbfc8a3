// Version records: finding them in resource libraries, checking and querying their node tree.
#include "platform/system/version.h"

#include "platform/system/codepage.h"
#include "platform/system/littleendian.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/system/resource.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using platform::LeGet16;

// A node of the record: length, value length, type (1 for text), key, value, children.
struct VersionNode {
    size_t end = 0;         // offset after the node
    size_t key = 0;         // offset of the UTF-16 key
    size_t value = 0;       // offset of the value
    uint32_t valueLength = 0; // as stored: characters for text, bytes otherwise
    bool text = false;
    size_t children = 0;    // offset of the first child
};

constexpr size_t kNodeHeaderSize = 6;
constexpr size_t kFixedInfoSize = sizeof(VS_FIXEDFILEINFO);
constexpr DWORD kVersionId = 1;

size_t align4(size_t offset)
{
    return (offset + 3) & ~static_cast<size_t>(3);
}

// Reads the node at `at`, which must lie within limit; false for a damaged node.
bool readNode(const BYTE* base, size_t at, size_t limit, VersionNode* node)
{
    if (at > limit || limit - at < kNodeHeaderSize)
        return false;
    const size_t length = LeGet16(base + at);
    const uint32_t type = LeGet16(base + at + 4);
    if (length < kNodeHeaderSize || length > limit - at || type > 1)
        return false;
    node->end = at + length;
    node->valueLength = LeGet16(base + at + 2);
    node->text = type == 1;
    node->key = at + kNodeHeaderSize;
    size_t k = node->key;
    while (k + 2 <= node->end && LeGet16(base + k) != 0)
        k += 2;
    if (k + 2 > node->end)
        return false;
    const size_t valueBytes = node->text ? size_t(node->valueLength) * 2 : node->valueLength;
    node->value = std::min(align4(k + 2), node->end);
    if (valueBytes > node->end - node->value)
        return false;
    node->children = std::min(align4(node->value + valueBytes), node->end);
    return true;
}

bool keyEquals(const BYTE* base, const VersionNode& node, const std::string& name)
{
    size_t k = node.key;
    for (char c : name) {
        const uint32_t stored = LeGet16(base + k);
        const auto lower = [](uint32_t x) { return x >= 'A' && x <= 'Z' ? x + 32 : x; };
        if (stored == 0 || lower(stored) != lower(static_cast<unsigned char>(c)))
            return false;
        k += 2;
    }
    return LeGet16(base + k) == 0;
}

// The root node of a record of size bytes; false unless it is a whole, well-formed record.
bool readRoot(const BYTE* base, size_t size, VersionNode* root)
{
    if (!readNode(base, 0, size, root) || root->text || !keyEquals(base, *root, "VS_VERSION_INFO") ||
        root->valueLength < kFixedInfoSize)
        return false;
    DWORD signature = 0;
    memcpy(&signature, base + root->value, sizeof signature);
    return signature == VS_FFI_SIGNATURE;
}

std::string companionLibrary(const std::string& fileName)
{
    size_t start = fileName.find_last_of("\\/:");
    start = start == std::string::npos ? 0 : start + 1;
    const size_t dot = fileName.rfind('.');
    const std::string stem = dot == std::string::npos || dot < start ? fileName : fileName.substr(0, dot);
    return stem + platform::kResourceLibraryExtension;
}

// The stored record of a file: its bytes and length. False with the documented error.
bool findRecord(LPCSTR fileName, std::string* record)
{
    record->clear();
    if (!fileName || !*fileName) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    std::shared_ptr<const platform::ResourceFile> library = platform::ResourceFileLoad(platform::PathToHost(fileName));
    if (!library) {
        // The file is missing (ERROR_FILE_NOT_FOUND) or not a library (ERROR_BAD_EXE_FORMAT).
        const bool fileExists = GetLastError() == ERROR_BAD_EXE_FORMAT;
        const std::string companion = companionLibrary(fileName);
        library = platform::ResourceFileLoad(platform::PathToHost(companion.c_str()));
        if (!library) {
            const bool damaged = GetLastError() == ERROR_BAD_EXE_FORMAT;
            SetLastError(damaged ? ERROR_BAD_FORMAT : fileExists ? ERROR_RESOURCE_DATA_NOT_FOUND : ERROR_FILE_NOT_FOUND);
            return false;
        }
    }
    const BYTE* data = nullptr;
    DWORD size = 0;
    if (!platform::ResourceFileFind(*library, RT_VERSION, MAKEINTRESOURCE(kVersionId), &data, &size))
        return false;
    VersionNode root;
    if (!readRoot(data, size, &root)) {
        SetLastError(ERROR_BAD_FORMAT);
        return false;
    }
    record->assign(reinterpret_cast<const char*>(data), root.end);
    return true;
}

// The full size of a caller's copy: the record, padded, and the text area after it.
DWORD copySize(size_t recordSize)
{
    return static_cast<DWORD>(2 * align4(recordSize));
}

} // namespace

DWORD GetFileVersionInfoSize(LPCSTR fileName, LPDWORD handle)
{
    if (handle)
        *handle = 0;
    std::string record;
    if (!findRecord(fileName, &record))
        return 0;
    return copySize(record.size());
}

BOOL GetFileVersionInfo(LPCSTR fileName, DWORD, DWORD length, LPVOID data)
{
    std::string record;
    if (!findRecord(fileName, &record))
        return FALSE;
    if (!data || length < copySize(record.size())) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    memset(data, 0, copySize(record.size()));
    memcpy(data, record.data(), record.size());
    return TRUE;
}

BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length)
{
    if (buffer)
        *buffer = nullptr;
    if (length)
        *length = 0;
    if (!block || !subBlock || !buffer || !length)
        return FALSE;
    BYTE* base = static_cast<BYTE*>(const_cast<void*>(block));
    VersionNode node;
    if (!readRoot(base, LeGet16(base), &node))
        return FALSE;
    const size_t textArea = align4(node.end);

    std::string path = subBlock;
    size_t at = 0;
    while (at < path.size()) {
        if (path[at] == '\\') {
            ++at;
            continue;
        }
        const size_t next = std::min(path.find('\\', at), path.size());
        const std::string name = path.substr(at, next - at);
        at = next;
        bool found = false;
        for (size_t child = node.children; child < node.end;) {
            VersionNode candidate;
            if (!readNode(base, child, node.end, &candidate))
                return FALSE;
            if (keyEquals(base, candidate, name)) {
                node = candidate;
                found = true;
                break;
            }
            child = align4(candidate.end);
        }
        if (!found)
            return FALSE;
    }
    if (node.text && node.valueLength > 0) {
        // The code page 1252 form goes to the text area at the value's own offset: it needs one
        // byte per stored two, so values never overlap there.
        char* out = reinterpret_cast<char*>(base + textArea + node.value);
        size_t i = 0;
        for (; i < node.valueLength; ++i) {
            const uint32_t c = LeGet16(base + node.value + 2 * i);
            unsigned char ansi = '?';
            if (!platform::UnicodeToAnsiChar(c, &ansi))
                ansi = '?';
            out[i] = static_cast<char>(ansi);
            if (c == 0)
                break;
        }
        out[std::min<size_t>(i, node.valueLength ? node.valueLength - 1 : 0)] = '\0';
        *buffer = out;
    } else {
        *buffer = base + node.value;
    }
    *length = node.valueLength;
    return TRUE;
}
