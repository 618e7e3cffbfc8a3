// File names relative to a folder: components, short names, relative and resolved forms, the
// profile paths that use them, and file replacement.
#include "foundation/util.h"

#include "foundation/foundation_internal.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/system/profile.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The length of a drive root at the start of path ("x:\" 3, "x:" 2), 0 without a drive.
int ufnRootLength(LPCSTR path)
{
    if (!path[0] || path[1] != ':' || IsDBCSLeadByte(static_cast<BYTE>(path[0])))
        return 0;
    return path[2] == '\\' ? 3 : 2;
}

// A component's name has at most 8 characters, at most one dot and an extension of at most 3.
bool ufnIsShortName(LPCSTR component, int length)
{
    int name = 0;
    int extension = 0;
    int dots = 0;
    for (LPCSTR at = component; at < component + length && *at != '\\'; at = CharNext(at)) {
        if (*at == '.')
            ++dots;
        else if (dots == 0)
            ++name;
        else
            ++extension;
    }
    return name <= 8 && dots <= 1 && extension <= 3;
}

// Copies, trims blanks and tabs and lower-cases a path.
std::string ufnNormalised(LPCSTR path)
{
    char text[MAX_PATH];
    fndCopyText(text, MAX_PATH, path);
    UtlTrimLeft(text);
    UtlTrimRight(text);
    CharLower(text);
    return text;
}

// The components of a path after its root, each with its trailing backslash where it has one.
std::vector<std::string> ufnComponents(LPCSTR rest)
{
    std::vector<std::string> components;
    char component[MAX_PATH];
    for (int length; (length = UtlNextComponent(rest, component)) > 0; rest += length)
        components.emplace_back(component);
    return components;
}

// The drive and directory of a profile file, ending in a backslash.
void ufnProfileFolder(LPCSTR profileFile, LPSTR folder)
{
    UtlSplitPath(profileFile, folder, nullptr);
    folder[MAX_PATH - 2] = '\0';
    UtlAddBackslash(folder);
}

std::string ufnJoin(LPCSTR folder, LPCSTR name)
{
    std::string joined = folder;
    if (!joined.empty() && joined.back() != '\\')
        joined += '\\';
    return joined + name;
}

} // namespace

int UtlNextComponent(LPCSTR path, LPSTR component)
{
    LPCSTR at = path;
    while (*at && *at != '\\')
        at = CharNext(at);
    if (*at == '\\')
        ++at;
    int length = static_cast<int>(at - path);
    if (component)
        fndCopyText(component, length + 1 < MAX_PATH ? length + 1 : MAX_PATH, path);
    return length;
}

int UtlRemoveLastComponent(LPSTR path)
{
    int length = static_cast<int>(std::strlen(path));
    if (length == 0)
        return 0;
    // Skip the component's own trailing backslash, then find the backslash before it.
    LPSTR end = path + length;
    LPSTR at = CharPrev(path, end);
    if (*at == '\\')
        end = at;
    LPSTR start = nullptr;
    for (LPSTR scan = path; scan < end; scan = CharNext(scan)) {
        if (*scan == '\\')
            start = scan + 1;
    }
    if (!start)
        return 0;
    *start = '\0';
    return 1;
}

bool UtlIsShortPath(LPCSTR path)
{
    int root = ufnRootLength(path);
    if (root == 0)
        return false;
    for (LPCSTR rest = path + root; *rest;) {
        int length = UtlNextComponent(rest, nullptr);
        if (!ufnIsShortName(rest, length))
            return false;
        rest += length;
    }
    return true;
}

int UtlCollapseDots(LPSTR out, LPCSTR path)
{
    int rootLength = static_cast<int>(std::strlen(out));
    char component[MAX_PATH];
    for (int length; (length = UtlNextComponent(path, component)) > 0; path += length) {
        if (std::strcmp(component, ".\\") == 0 || std::strcmp(component, ".") == 0)
            continue;
        if (std::strcmp(component, "..\\") == 0 || std::strcmp(component, "..") == 0) {
            // A "..\" never climbs above the root.
            if (static_cast<int>(std::strlen(out)) <= rootLength || !UtlRemoveLastComponent(out) ||
                static_cast<int>(std::strlen(out)) < rootLength)
                return 0;
            continue;
        }
        if (component[0] == '.')
            return 0;
        if (std::strlen(out) + std::strlen(component) >= MAX_PATH)
            return 0;
        std::strcat(out, component);
    }
    return 1;
}

int UtlMakeRelativePath(LPCSTR folder, LPCSTR path, LPSTR out, int minShared)
{
    std::string base = ufnNormalised(folder);
    std::string target = ufnNormalised(path);
    int root = ufnRootLength(target.c_str());
    if (root == 3 && base.compare(0, 3, target, 0, 3) == 0 && UtlIsShortPath(base.c_str()) &&
        UtlIsShortPath(target.c_str())) {
        std::vector<std::string> baseParts = ufnComponents(base.c_str() + root);
        std::vector<std::string> targetParts = ufnComponents(target.c_str() + root);
        size_t shared = 0;
        while (shared < baseParts.size() && shared < targetParts.size() &&
               baseParts[shared] == targetParts[shared])
            ++shared;
        if (static_cast<int>(shared) >= minShared) {
            std::string relative;
            for (size_t i = shared; i < baseParts.size(); ++i)
                relative += "..\\";
            if (relative.empty())
                relative = ".\\";
            for (size_t i = shared; i < targetParts.size(); ++i)
                relative += targetParts[i];
            fndCopyText(out, MAX_PATH, relative.c_str());
            return 1;
        }
    }
    fndCopyText(out, MAX_PATH, path);
    return 0;
}

void UtlResolvePath(LPCSTR folder, LPCSTR storedPath, LPSTR out)
{
    if (ufnRootLength(storedPath) == 0) {
        std::string joined = ufnJoin(folder, storedPath);
        if (joined.size() < MAX_PATH) {
            char lowered[MAX_PATH];
            fndCopyText(lowered, MAX_PATH, joined.c_str());
            CharLower(lowered);
            int root = ufnRootLength(lowered);
            if (root == 0 && lowered[0] == '\\')
                root = 1;
            char collapsed[MAX_PATH];
            fndCopyText(collapsed, root + 1, lowered);
            if (UtlCollapseDots(collapsed, lowered + root) && std::strlen(collapsed) != joined.size()) {
                fndCopyText(out, MAX_PATH, collapsed);
                return;
            }
        }
    }
    fndCopyText(out, MAX_PATH, storedPath);
}

bool FileReplace(LPCSTR folder, LPCSTR newName, LPCSTR targetName, LPCSTR backupName)
{
    // The names are handed over as they are: the platform's file functions take the program's
    // own character set, so no OEM conversion is wanted.
    std::string target = ufnJoin(folder, targetName);
    if (backupName) {
        std::string backup = ufnJoin(folder, backupName);
        DeleteFile(backup.c_str());
        MoveFile(target.c_str(), backup.c_str());
    }
    // Replacing in one step keeps the old target whenever the new file cannot take its place.
    std::string source = ufnJoin(folder, newName);
    return MoveFileEx(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

int UtlReadProfilePath(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int length,
                       LPCSTR profileFile)
{
    char folder[MAX_PATH];
    ufnProfileFolder(profileFile, folder);
    char value[MAX_PATH];
    GetPrivateProfileString(section, key, defaultValue, value, MAX_PATH, profileFile);
    char resolved[MAX_PATH];
    UtlResolvePath(folder, value, resolved);
    int resolvedLength = static_cast<int>(std::strlen(resolved));
    if (resolvedLength >= length)
        return 0;
    std::memcpy(buffer, resolved, resolvedLength + 1);
    return resolvedLength;
}

BOOL UtlWriteProfilePath(LPCSTR section, LPCSTR key, LPCSTR path, LPCSTR profileFile)
{
    char folder[MAX_PATH];
    ufnProfileFolder(profileFile, folder);
    char relative[MAX_PATH];
    UtlMakeRelativePath(folder, path, relative, 1);
    return WritePrivateProfileString(section, key, relative, profileFile);
}
