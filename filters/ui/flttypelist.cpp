#include "filters/ui/fltdialogs.h"

#include "filters/fltmanager_internal.h"
#include "filters/importids.h"

#include "foundation/res.h"
#include "platform/system/globalmem.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What the dialog's side of the manager keeps: the last type list built and the import
// settings of this run.
struct TypeListState {
    std::string list;
    std::vector<LONG> typeIds;
    DWORD typeIndex = 0;
    std::string folder;
};

TypeListState& typeListState()
{
    static TypeListState state;
    return state;
}

void appendText(std::string& list, const char* text)
{
    list += text ? text : "";
    list.push_back('\0');
}

// The filters of the first list, then of the second.
template <typename Each> void forEachFilter(Each each)
{
    CFilterManager& manager = CFilterManager::Get();
    for (int list : {1, 0})
        for (const auto& filter : manager.m_lists[list]) each(filter->descriptor);
}

} // namespace

const char* FltMgrImportTypeList(const LONG** typeIds, int* count)
{
    TypeListState& state = typeListState();
    state.list.clear();
    state.typeIds.clear();
    appendText(state.list, ResLoadString(IDS_IMPORT_ALL_FILES));
    appendText(state.list, ResLoadString(IDS_IMPORT_ALL_FILES_PATTERN));
    state.typeIds.push_back(0);
    forEachFilter([&](const FilterDescriptor& d) {
        if (!d.enabled || !(d.categories & FLT_CAT_IMPORT_LIST)) return;
        appendText(state.list, d.filterName);
        appendText(state.list, d.extensions);
        state.typeIds.push_back(d.typeId);
    });
    state.list.push_back('\0');
    if (typeIds) *typeIds = state.typeIds.data();
    if (count) *count = static_cast<int>(state.typeIds.size());
    return state.list.data();
}

LONG FltMgrTypeIdByName(const char* pattern, const char* filterName, LONG* typeId, DWORD categoryMask)
{
    if (!typeId) return 0;
    *typeId = 0;
    if (!filterName) return 0;
    forEachFilter([&](const FilterDescriptor& d) {
        if (*typeId || !(d.categories & categoryMask) || !d.filterName || strcmp(d.filterName, filterName) != 0)
            return;
        if (pattern && *pattern && (!d.extensions || !strstr(d.extensions, pattern))) return;
        *typeId = d.typeId;
    });
    return *typeId != 0 ? 1 : 0;
}

DWORD FltMgrGetImportTypeIndex() { return typeListState().typeIndex; }

void FltMgrSetImportTypeIndex(DWORD index) { typeListState().typeIndex = index; }

const char* FltMgrGetImportFolder() { return typeListState().folder.c_str(); }

void FltMgrSetImportFolder(const char* folder) { typeListState().folder = folder ? folder : ""; }

void FltMgrResetImportSettings()
{
    typeListState().typeIndex = 0;
    typeListState().folder.clear();
}

void FltMgrShortenPath(const char* path, char* destination, int length)
{
    if (!destination || length < 0) return;
    const std::string text = path ? path : "";
    std::string result = text;
    const size_t first = text.find('\\');
    const size_t second = first == std::string::npos ? first : text.find('\\', first + 1);
    if (second != std::string::npos && text.size() > static_cast<size_t>(length)) {
        const std::string drive = text.substr(0, 2);
        const size_t third = text.find('\\', second + 1);
        // The part after "...\" loses a folder at a time; once only the file name follows it,
        // the drive alone stands before it.
        size_t after = second + 1 + 4; // just past the "...\" that follows the second backslash
        result = third == std::string::npos ? drive + "\\...\\" + text.substr(second + 1)
                                            : text.substr(0, second + 1) + "..." + text.substr(third);
        if (third == std::string::npos) after = result.size();
        while (result.size() > static_cast<size_t>(length) && after < result.size()) {
            const size_t next = result.find('\\', after);
            if (next == std::string::npos) {
                result = drive + "\\...\\" + result.substr(after);
                break;
            }
            result = result.substr(0, after) + result.substr(next + 1);
        }
    }
    const size_t n = std::min(result.size(), static_cast<size_t>(length));
    memcpy(destination, result.data(), n);
    destination[n] = '\0';
}

void FltMgrFormatNumber(DWORD value, char* destination)
{
    if (!destination) return;
    char digits[16];
    snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(value));
    const size_t count = strlen(digits);
    size_t out = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) destination[out++] = ',';
        destination[out++] = digits[i];
    }
    destination[out] = '\0';
}

char* FltMgrFolderOfPath(const char* path)
{
    if (!path || !*path) return nullptr;
    const char* last = strrchr(path + 1, '\\');
    if (!last) return nullptr;
    const size_t length = static_cast<size_t>(last - path);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length + 1);
    auto* folder = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!folder) {
        if (block) GlobalFree(block);
        return nullptr;
    }
    memcpy(folder, path, length);
    return folder;
}
