// Path helpers: backslashes, splitting and joining, abbreviation, drive roots and extensions.
#include "foundation/util.h"

#include "foundation/foundation_internal.h"
#include "platform/system/codepage.h"

#include <cstring>
#include <string>

namespace {

// The parts of a path, as the run-time library's path splitter gives them: drive "X:",
// directory up to its last backslash, name up to its last dot, extension from it.
struct UpathParts {
    std::string drive;
    std::string directory;
    std::string name;
    std::string extension;
};

bool upathIsSlash(char c)
{
    return c == '\\' || c == '/';
}

UpathParts upathSplit(LPCSTR path)
{
    UpathParts parts;
    LPCSTR rest = path;
    if (path[0] && path[1] == ':' && !IsDBCSLeadByte(static_cast<BYTE>(path[0]))) {
        parts.drive.assign(path, 2);
        rest = path + 2;
    }
    LPCSTR lastSlash = nullptr;
    LPCSTR lastDot = nullptr;
    for (LPCSTR at = rest; *at; at = CharNext(at)) {
        if (upathIsSlash(*at)) {
            lastSlash = at;
            lastDot = nullptr;
        } else if (*at == '.') {
            lastDot = at;
        }
    }
    LPCSTR nameStart = lastSlash ? lastSlash + 1 : rest;
    parts.directory.assign(rest, nameStart);
    LPCSTR end = nameStart + std::strlen(nameStart);
    LPCSTR nameEnd = lastDot ? lastDot : end;
    parts.name.assign(nameStart, nameEnd);
    parts.extension.assign(nameEnd, end);
    return parts;
}

// The last character of text (a double-byte character counts as one), or null when empty.
LPCSTR upathLastChar(LPCSTR text, int length)
{
    if (length <= 0)
        return nullptr;
    return CharPrev(text, text + length);
}

bool upathEndsWithBackslash(LPCSTR text, int length)
{
    LPCSTR last = upathLastChar(text, length);
    return last && last + 1 == text + length && *last == '\\';
}

void upathCopy(LPSTR out, const std::string& text)
{
    fndCopyText(out, MAX_PATH, text.c_str());
}

} // namespace

void UtlAddBackslash(LPSTR path)
{
    UtlAddBackslashLen(path, static_cast<int>(std::strlen(path)));
}

int UtlAddBackslashLen(LPSTR path, int length)
{
    if (upathEndsWithBackslash(path, length))
        return length;
    path[length] = '\\';
    path[length + 1] = '\0';
    return length + 1;
}

void UtlRemoveTrailingBackslash(LPSTR path)
{
    int length = static_cast<int>(std::strlen(path));
    if (!upathEndsWithBackslash(path, length))
        return;
    if (!upathSplit(path).directory.empty())
        path[length - 1] = '\0';
}

int UtlPathHasDriveAndName(LPCSTR path)
{
    UpathParts parts = upathSplit(path);
    return !parts.drive.empty() && !(parts.name.empty() && parts.extension.empty()) ? 1 : 0;
}

int UtlAbbreviatePath(LPSTR path, int maximum)
{
    int excess = static_cast<int>(std::strlen(path)) - maximum;
    if (excess <= 0)
        return 0;
    char ellipsis[10];
    fndLoadString(IDS_ELLIPSIS, ellipsis, sizeof ellipsis);
    excess += static_cast<int>(std::strlen(ellipsis));
    UpathParts parts = upathSplit(path);
    if (static_cast<int>(parts.directory.size()) >= excess) {
        size_t cut = parts.directory.find('\\', static_cast<size_t>(excess));
        parts.directory = cut == std::string::npos ? std::string() : parts.directory.substr(cut);
    } else {
        excess -= static_cast<int>(parts.directory.size());
        parts.directory.clear();
        for (std::string* part : {&parts.name, &parts.extension}) {
            if (excess <= 0)
                break;
            int length = static_cast<int>(part->size());
            part->erase(0, static_cast<size_t>(excess < length ? excess : length));
            excess -= length;
        }
    }
    upathCopy(path, parts.drive + ellipsis + parts.directory + parts.name + parts.extension);
    return 1;
}

void UtlMakePath(LPSTR output, LPCSTR directory, LPCSTR nameSource)
{
    UpathParts folder = upathSplit(directory);
    UpathParts name = upathSplit(nameSource);
    char text[MAX_PATH];
    fndCopyText(text, MAX_PATH - 1, (folder.drive + folder.directory).c_str());
    UtlAddBackslash(text);
    upathCopy(output, text + name.name + name.extension);
}

void UtlSplitPath(LPCSTR path, LPSTR directory, LPSTR name)
{
    UpathParts parts = upathSplit(path);
    if (directory)
        upathCopy(directory, parts.drive + parts.directory);
    if (name)
        upathCopy(name, parts.name + parts.extension);
}

void UtlDriveRoot(char letter, LPSTR output)
{
    bool alphabetic = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    if (!alphabetic) {
        output[0] = '\0';
        return;
    }
    output[0] = letter;
    output[1] = ':';
    output[2] = '/';
    output[3] = '\0';
}

void UtlSetExtension(LPSTR path, LPCSTR extensionSource)
{
    UpathParts parts = upathSplit(path);
    std::string extension = extensionSource ? upathSplit(extensionSource).extension : std::string();
    upathCopy(path, parts.drive + parts.directory + parts.name + extension);
}
