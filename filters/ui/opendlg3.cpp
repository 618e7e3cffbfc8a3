// The names of the open and save dialog extension: a typed text made a full name with the file
// type's extension.
#include "filters/ui/opendlg.h"

#include <cctype>
#include <cstring>

namespace {

constexpr size_t kFolderLimit = 260;

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool sameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The text after the last '.' of the last path part, or "" without one.
std::string lastExtension(const std::string& name)
{
    const size_t slash = name.find_last_of("\\/:");
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return name.substr(dot + 1);
}

// Whether one of the patterns takes the extension (".*" takes any).
bool patternsTake(const std::string& extension, const char* patterns)
{
    std::string list = patterns ? patterns : "";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        const std::string pattern = trimmed(list.substr(start, end - start));
        const std::string own = lastExtension(pattern);
        if (own == "*" || (!own.empty() && sameText(own, extension))) return true;
        start = end + 1;
    }
    return false;
}

bool isFullPath(const std::string& name)
{
    return (name.size() >= 2 && name[1] == ':') || (!name.empty() && name[0] == '\\');
}

} // namespace

bool OpenDlgBuildName(const char* typed, const char* patterns, const char* defaultExtension, bool severalFiles,
                      const char* folder, std::string* name)
{
    if (!name) return false;
    name->clear();
    std::string text = trimmed(typed ? typed : "");
    if (severalFiles) text = text.substr(0, text.find_first_of(" \t"));
    if (text.empty() || text.find_first_of("*?") != std::string::npos) return false;
    const std::string extension = lastExtension(text);
    if (extension.empty() || !patternsTake(extension, patterns)) {
        if (text.back() == '.') text.pop_back();
        if (defaultExtension && *defaultExtension) text += std::string(".") + defaultExtension;
    }
    if (!isFullPath(text)) {
        std::string base = folder ? folder : "";
        if (base.size() >= kFolderLimit) return false;
        if (!base.empty() && base.back() != '\\') base += '\\';
        text = base + text;
    }
    *name = text;
    return true;
}
