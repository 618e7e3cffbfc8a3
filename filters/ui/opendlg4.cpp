// The keyword search of the open and save dialog extension: the matching of an expression
// against a file's keywords, and the files of a folder (and of the folders below it) that match.
#include "filters/ui/opendlg.h"

#include "platform/system/files.h"

#include <cctype>
#include <vector>

namespace {

std::string upperTrimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(' ');
    std::string out = text.substr(first, last - first + 1);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

bool OpenDlgMatchKeywords(const char* expression, const char* keywords)
{
    const std::string whole = upperTrimmed(expression ? expression : "");
    if (whole.empty()) return true;
    std::vector<std::string> items;
    const std::string text = keywords ? keywords : "";
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        items.push_back(upperTrimmed(text.substr(start, end - start)));
        start = end + 1;
    }
    auto isItem = [&items](const std::string& term) {
        for (const std::string& item : items)
            if (item == term) return true;
        return false;
    };
    bool result = false;
    char separator = ',';
    size_t position = 0;
    while (position <= whole.size()) {
        const size_t end = whole.find_first_of(",+", position);
        const std::string term = upperTrimmed(whole.substr(position, end == std::string::npos ? std::string::npos
                                                                                              : end - position));
        if (separator == ',') {
            if (result) return true;
            result = isItem(term);
        } else {
            result = result && isItem(term);
        }
        if (end == std::string::npos) break;
        separator = whole[end];
        position = end + 1;
    }
    return result;
}

namespace {

// Folders below the start are searched no deeper than this, so that a folder linked into
// itself ends the walk.
constexpr int kMostDepth = 32;

void searchFolder(const std::string& folder, const OpenDlgSearch& search, int depth, std::vector<std::string>* found)
{
    WIN32_FIND_DATA entry{};
    const std::string pattern = folder + "\\*." + search.extension;
    HANDLE find = FindFirstFile(pattern.c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NORMAL))) continue;
            const std::string path = folder + "\\" + entry.cFileName;
            std::string keywords;
            if (search.expression.empty() ||
                (search.keywordsOf && search.keywordsOf(path, &keywords) &&
                 OpenDlgMatchKeywords(search.expression.c_str(), keywords.c_str())))
                found->push_back(path);
        } while (FindNextFile(find, &entry));
        FindClose(find);
    }
    if (!search.allFolders || depth >= kMostDepth) return;
    find = FindFirstFile((folder + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    std::vector<std::string> below;
    do {
        const std::string name = entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..")
            below.push_back(folder + "\\" + name);
    } while (FindNextFile(find, &entry));
    FindClose(find);
    for (const std::string& sub : below) searchFolder(sub, search, depth + 1, found);
}

} // namespace

std::vector<std::string> OpenDlgSearchFiles(const OpenDlgSearch& search)
{
    std::vector<std::string> found;
    std::string start = search.folder;
    while (!start.empty() && start.back() == '\\') start.pop_back();
    OpenDlgSearch upper = search;
    upper.expression = upperTrimmed(search.expression);
    searchFolder(start, upper, 0, &found);
    return found;
}
