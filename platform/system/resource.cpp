// Resource library files: checking the container, finding entries, loading strings.
#include "platform/system/resource.h"

#include "platform/system/codepage.h"
#include "platform/system/littleendian.h"
#include "platform/system/modules.h"
#include "platform/system/resource_format.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

namespace platform {

// A type or a name: a number, or an upper-case text when `text` is not empty.
struct ResourceKey {
    uint32_t number = 0;
    std::string text;
    bool operator<(const ResourceKey& other) const
    {
        return text != other.text ? text < other.text : number < other.number;
    }
};

struct ResourceEntry {
    WORD language = 0;
    DWORD offset = 0;
    DWORD size = 0;
};

class ResourceFile {
public:
    std::vector<BYTE> bytes;
    std::vector<ResourceEntry> entries;
    // (type, name) -> indexes of entries, one per language, in file order.
    std::map<std::pair<ResourceKey, ResourceKey>, std::vector<size_t>> index;
    std::map<ResourceKey, bool> types;

    const ResourceEntry* find(LPCSTR type, LPCSTR name, bool anyLanguage, WORD language) const;
    bool owns(const ResourceEntry* entry) const
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(entry);
        const uintptr_t first = reinterpret_cast<uintptr_t>(entries.data());
        return !entries.empty() && address >= first && address < first + entries.size() * sizeof(ResourceEntry) &&
               (address - first) % sizeof(ResourceEntry) == 0;
    }
};

} // namespace platform

namespace {

using platform::LeGet16;
using platform::LeGet32;
using platform::ResourceEntry;
using platform::ResourceFile;
using platform::ResourceKey;

constexpr WORD kUsEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
// Far above any library of ours; a larger file is refused rather than read into memory.
constexpr std::streamoff kMaxLibrarySize = 256 << 20;

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The key of a caller's type or name; false for an empty text.
bool keyOf(LPCSTR id, ResourceKey* key)
{
    *key = ResourceKey();
    if (IS_INTRESOURCE(id)) {
        key->number = static_cast<WORD>(reinterpret_cast<uintptr_t>(id));
        return true;
    }
    if (!*id)
        return false;
    if (id[0] == '#' && id[1]) {
        uint32_t number = 0;
        for (const char* p = id + 1; *p; ++p) {
            if (*p < '0' || *p > '9' || number > 0xFFFF)
                return false;
            number = number * 10 + static_cast<uint32_t>(*p - '0');
        }
        key->number = number;
        return number <= 0xFFFF;
    }
    for (const char* p = id; *p; ++p)
        key->text += upperAscii(*p);
    return true;
}

// The key of a stored type or name field; false when a name offset is outside the file or its
// text is not terminated inside it.
bool storedKey(const std::vector<BYTE>& bytes, uint32_t field, ResourceKey* key)
{
    *key = ResourceKey();
    if (!(field & platform::kResourceNameFlag)) {
        key->number = field;
        return field <= 0xFFFF;
    }
    const uint32_t offset = field & ~platform::kResourceNameFlag;
    if (offset >= bytes.size())
        return false;
    const void* end = memchr(bytes.data() + offset, 0, bytes.size() - offset);
    if (!end || end == bytes.data() + offset)
        return false;
    key->text.assign(reinterpret_cast<const char*>(bytes.data() + offset));
    for (char c : key->text) {
        if (upperAscii(c) != c)
            return false;
    }
    return true;
}

// Checks the container and builds the index; false for any damage.
bool parseLibrary(ResourceFile& file)
{
    const std::vector<BYTE>& bytes = file.bytes;
    if (bytes.size() < platform::kResourceHeaderSize || memcmp(bytes.data(), platform::kResourceMagic, 4) != 0 ||
        LeGet16(bytes.data() + 4) != platform::kResourceVersion || LeGet32(bytes.data() + 12) != bytes.size())
        return false;
    const uint32_t count = LeGet32(bytes.data() + 8);
    if (count > (bytes.size() - platform::kResourceHeaderSize) / platform::kResourceEntrySize)
        return false;
    file.entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const BYTE* record = bytes.data() + platform::kResourceHeaderSize + i * platform::kResourceEntrySize;
        ResourceKey type, name;
        ResourceEntry entry;
        entry.language = static_cast<WORD>(LeGet16(record + 8));
        entry.offset = LeGet32(record + 12);
        entry.size = LeGet32(record + 16);
        if (!storedKey(bytes, LeGet32(record), &type) || !storedKey(bytes, LeGet32(record + 4), &name) ||
            entry.offset % platform::kResourceDataAlignment != 0 || entry.offset > bytes.size() ||
            entry.size > bytes.size() - entry.offset)
            return false;
        std::vector<size_t>& languages = file.index[{type, name}];
        for (size_t other : languages) {
            if (file.entries[other].language == entry.language)
                return false;
        }
        languages.push_back(file.entries.size());
        file.types[type] = true;
        file.entries.push_back(entry);
    }
    return true;
}

// The code page 1252 text of a string of a string-table block, or false when the block does
// not hold the string (missing block entries read as empty, a damaged block as missing).
bool stringFromBlock(const BYTE* block, DWORD size, UINT id, std::string* text)
{
    text->clear();
    DWORD at = 0;
    for (UINT slot = 0;; ++slot) {
        if (size - at < 2)
            return false;
        const uint32_t length = LeGet16(block + at);
        at += 2;
        if (length > (size - at) / 2)
            return false;
        if (slot == id % 16) {
            for (uint32_t i = 0; i < length; ++i) {
                const char32_t c = LeGet16(block + at + 2 * i);
                unsigned char ansi = '?';
                if (!platform::UnicodeToAnsiChar(c, &ansi))
                    ansi = '?';
                *text += static_cast<char>(ansi);
            }
            return length > 0;
        }
        at += 2 * length;
    }
}

} // namespace

namespace platform {

const ResourceEntry* ResourceFile::find(LPCSTR type, LPCSTR name, bool anyLanguage, WORD language) const
{
    ResourceKey typeKey, nameKey;
    if (!type || !name || !keyOf(type, &typeKey) || !keyOf(name, &nameKey)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    auto it = index.find({typeKey, nameKey});
    if (it == index.end()) {
        SetLastError(types.count(typeKey) ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    const std::vector<size_t>& languages = it->second;
    if (anyLanguage) {
        for (WORD preferred : {WORD(0), kUsEnglish}) {
            for (size_t i : languages) {
                if (entries[i].language == preferred)
                    return &entries[i];
            }
        }
        return &entries[languages.front()];
    }
    for (size_t i : languages) {
        if (entries[i].language == language)
            return &entries[i];
    }
    SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
    return nullptr;
}

std::shared_ptr<const ResourceFile> ResourceFileLoad(const std::string& hostPath)
{
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // Other files (a program, a text) are told apart by their header without reading them, and
    // the size the header states is checked against the file before anything is allocated.
    BYTE header[platform::kResourceHeaderSize] = {};
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) ||
        memcmp(header, platform::kResourceMagic, sizeof platform::kResourceMagic) != 0 ||
        static_cast<std::streamoff>(LeGet32(header + 12)) != fileSize || fileSize > kMaxLibrarySize) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    auto file = std::make_shared<ResourceFile>();
    file->bytes.resize(static_cast<size_t>(fileSize));
    memcpy(file->bytes.data(), header, sizeof header);
    in.read(reinterpret_cast<char*>(file->bytes.data() + sizeof header), fileSize - static_cast<std::streamoff>(sizeof header));
    if (!in || !parseLibrary(*file)) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    return file;
}

bool ResourceFileFind(const ResourceFile& file, LPCSTR type, LPCSTR name, const BYTE** data, DWORD* size)
{
    *data = nullptr;
    *size = 0;
    const ResourceEntry* entry = file.find(type, name, true, 0);
    if (!entry)
        return false;
    *data = file.bytes.data() + entry->offset;
    *size = entry->size;
    return true;
}

} // namespace platform

namespace {

// The entry a resource handle names in a module, or null with ERROR_INVALID_HANDLE.
const ResourceEntry* entryOf(const ResourceFile* file, HRSRC resource)
{
    const ResourceEntry* entry = reinterpret_cast<const ResourceEntry*>(resource);
    if (!file || !file->owns(entry)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return entry;
}

} // namespace

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type)
{
    return FindResourceEx(module, type, name, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

HRSRC FindResourceEx(HMODULE module, LPCSTR type, LPCSTR name, WORD language)
{
    const std::shared_ptr<const ResourceFile> file = platform::ModuleResources(module);
    if (!file)
        return nullptr;
    const bool anyLanguage = language == MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    const ResourceEntry* entry = file->find(type, name, anyLanguage, language);
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource)
{
    const std::shared_ptr<const ResourceFile> file = platform::ModuleResources(module);
    const ResourceEntry* entry = entryOf(file.get(), resource);
    if (!entry)
        return nullptr;
    return const_cast<BYTE*>(file->bytes.data() + entry->offset);
}

LPVOID LockResource(HGLOBAL data)
{
    return data;
}

DWORD SizeofResource(HMODULE module, HRSRC resource)
{
    const std::shared_ptr<const ResourceFile> file = platform::ModuleResources(module);
    const ResourceEntry* entry = entryOf(file.get(), resource);
    return entry ? entry->size : 0;
}

BOOL FreeResource(HGLOBAL)
{
    return FALSE;
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax)
{
    if (!buffer || bufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    buffer[0] = '\0';
    const std::shared_ptr<const ResourceFile> file = platform::ModuleResources(instance);
    if (!file)
        return 0;
    const BYTE* block = nullptr;
    DWORD size = 0;
    std::string text;
    if (id > 0xFFFF || !platform::ResourceFileFind(*file, RT_STRING, MAKEINTRESOURCE(id / 16 + 1), &block, &size) ||
        !stringFromBlock(block, size, id, &text)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    const size_t copied = std::min(text.size(), static_cast<size_t>(bufferMax) - 1);
    memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
}
