// Directory listings with the platform's wildcard rules.
#include "platform/system/files_internal.h"

#include "platform/system/codepage.h"
#include "platform/system/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// An open listing: the matching entries, collected when it was opened.
class FindObject : public KernelObject {
public:
    std::vector<WIN32_FIND_DATA> entries;
    size_t next = 0;
};

bool matchFrom(const char* pattern, const char* name)
{
    for (;;) {
        char p = *pattern;
        if (p == '\0')
            return *name == '\0';
        if (p == '*') {
            for (const char* rest = name;; ++rest) {
                if (matchFrom(pattern + 1, rest))
                    return true;
                if (*rest == '\0')
                    return false;
            }
        }
        if (p == '?') {
            // '?' may also stand for nothing at the end of the name or before a dot.
            if ((*name == '\0' || *name == '.') && matchFrom(pattern + 1, name))
                return true;
            if (*name == '\0')
                return false;
        } else if (*name == '\0' || AnsiToUpper(static_cast<unsigned char>(p)) !=
                                        AnsiToUpper(static_cast<unsigned char>(*name))) {
            return false;
        }
        ++pattern;
        ++name;
    }
}

bool fillEntry(const std::string& folder, const std::string& hostName, const std::string& name,
               WIN32_FIND_DATA* data)
{
    if (name.size() >= sizeof data->cFileName)
        return false;
    std::string host = folder == "/" ? "/" + hostName : folder + "/" + hostName;
    struct stat info;
    if (stat(host.c_str(), &info) != 0 && lstat(host.c_str(), &info) != 0)
        return false;
    *data = WIN32_FIND_DATA{};
    data->dwFileAttributes = FileAttributesOf(info);
    data->ftCreationTime = FileTimeFromUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    data->ftLastAccessTime = FileTimeFromUnix(info.st_atim.tv_sec, info.st_atim.tv_nsec);
    data->ftLastWriteTime = FileTimeFromUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    uint64_t size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    std::memcpy(data->cFileName, name.c_str(), name.size() + 1);
    return true;
}

bool hasWildcards(const std::string& text)
{
    return text.find_first_of("*?") != std::string::npos;
}

} // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name)
{
    size_t n = pattern.size();
    bool noExtension = name.find('.') == std::string::npos;
    if (n >= 1 && pattern[n - 1] == '.' && (n < 2 || pattern[n - 2] != '.'))
        return noExtension && matchFrom(pattern.substr(0, n - 1).c_str(), name.c_str());
    if (matchFrom(pattern.c_str(), name.c_str()))
        return true;
    if (n >= 2 && pattern[n - 2] == '.' && pattern[n - 1] == '*' && noExtension)
        return matchFrom(pattern.substr(0, n - 2).c_str(), name.c_str());
    return false;
}

} // namespace platform

HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data)
{
    if (!pattern || !*pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string text = pattern;
    size_t cut = text.find_last_of("\\/");
    if (cut == std::string::npos && text.size() >= 2 && text[1] == ':')
        cut = 1;
    std::string folderName = cut == std::string::npos ? "." : text.substr(0, cut + 1);
    std::string namePattern = cut == std::string::npos ? text : text.substr(cut + 1);
    if (namePattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string folder = platform::FileHostPath(folderName.c_str());
    if (folder.empty())
        return INVALID_HANDLE_VALUE;
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : platform::ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
        names.push_back(entry->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());
    std::stable_partition(names.begin(), names.end(),
                          [](const std::string& name) { return name == "." || name == ".."; });

    // A pattern without wildcards names one entry, matched as paths are.
    std::string exact;
    if (!platform::hasWildcards(namePattern)) {
        std::string host = platform::PathToHost(text.c_str());
        exact = host.substr(host.rfind('/') + 1);
    }
    bool atRoot = platform::PathFromHost(folder).size() == 3;
    auto find = std::make_shared<platform::FindObject>();
    for (const std::string& hostName : names) {
        bool dots = hostName == "." || hostName == "..";
        if (dots && atRoot)
            continue;
        std::string name = platform::Utf8ToAnsi(hostName);
        bool matches = exact.empty() ? platform::WildcardMatch(namePattern, name) : hostName == exact;
        WIN32_FIND_DATA entry;
        if (matches && platform::fillEntry(folder, hostName, name, &entry))
            find->entries.push_back(entry);
    }
    if (find->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *data = find->entries[0];
    find->next = 1;
    return platform::KernelHandleAdd(find);
}

BOOL FindNextFile(HANDLE find, LPWIN32_FIND_DATA data)
{
    auto object = platform::KernelHandleGet<platform::FindObject>(find);
    if (!object)
        return FALSE;
    if (object->next >= object->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = object->entries[object->next++];
    return TRUE;
}

BOOL FindClose(HANDLE find)
{
    if (!platform::KernelHandleGet<platform::FindObject>(find))
        return FALSE;
    return CloseHandle(find);
}
