// The keyword matching of the open and save dialog extension's search.
#include "filters/ui/opendlg.h"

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
