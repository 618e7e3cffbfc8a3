// The plain text filter module: a text file becomes one text of the page, each line a
// paragraph. Lines end in CR LF, a lone CR or a lone LF; the bytes are the program's own 8-bit
// characters, of which tabs stay and the page ends and end-of-file mark are dropped; a file
// with other control codes is no text. The text is drawn
// as one text definition through the request's drawing table, without a frame of its own, so
// that it takes the page.

#include "filters/fltmodule.h"
#include "filters/fltservices.h"

#include <vector>

namespace {

constexpr BYTE kTab = 9, kLineFeed = 10, kReturn = 13;

// Control codes that text holds: tab, line and page ends, and the end-of-file mark some
// editors leave. Any other one, or a zero byte, marks a binary file, which the type's test
// (7-bit bytes and consistent line ends) lets through when it is short.
bool isTextControl(BYTE c) { return c == kTab || c == kLineFeed || c == 12 || c == kReturn || c == 26; }

LONG openSource(FilterRequest* request)
{
    const auto* d = static_cast<const BYTE*>(request->sourceView);
    if (!d || request->sourceSize == 0) return FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
    for (size_t i = 0; i < request->sourceSize; ++i)
        if (d[i] < 0x20 && !isTextControl(d[i])) return FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
    request->pageCount = 1;
    return 1;
}

// Sends one line as a paragraph.
bool sendParagraph(FilterDrawingTable* t, const std::vector<WORD>& line)
{
    if (t->BeginParagraph(t->receiver, nullptr) != 0) return false;
    if (!line.empty() && t->AddCharacters(t->receiver, static_cast<int>(line.size()), line.data(), nullptr) != 0)
        return false;
    return t->EndParagraph(t->receiver) == 0;
}

LONG convert(FilterRequest* request)
{
    auto* t = static_cast<FilterDrawingTable*>(request->drawTable);
    const auto* d = static_cast<const BYTE*>(request->sourceView);
    const size_t n = request->sourceSize;
    if (!t || !d) return FltModuleFail(request, FLT_ERR_NO_TYPE_ID);
    if (t->BeginTextDefinition(t->receiver, nullptr) != 0) return FltModuleFail(request, FLT_ERR_NO_TYPE_ID);
    std::vector<WORD> line;
    bool sent = true;
    for (size_t i = 0; i < n && sent; ++i) {
        const BYTE c = d[i];
        if (c == kReturn || c == kLineFeed) {
            if (c == kReturn && i + 1 < n && d[i + 1] == kLineFeed) ++i;
            sent = sendParagraph(t, line);
            line.clear();
        } else if (c >= 0x20 || c == kTab) {
            line.push_back(c);
        }
    }
    // A last line without its end is a paragraph as well.
    if (sent && !line.empty()) sent = sendParagraph(t, line);
    const bool ended = t->EndTextDefinition(t->receiver) == 0;
    return sent && ended ? 1 : FltModuleFail(request, FLT_ERR_NO_TYPE_ID);
}

} // namespace

extern "C" __attribute__((visibility("default"))) LONG FilterEntry(LONG message, FilterRequest* request)
{
    return FltModuleDispatch(message, request, openSource, convert);
}
