// The text filter module. Filter 0, plain text: a text file becomes one text of the page, each
// line a paragraph. Lines end in CR LF, a lone CR or a lone LF; the bytes are the program's own
// 8-bit characters, of which tabs stay and the page ends and end-of-file mark are dropped; a
// file with other control codes is no text. The text is drawn as one text definition through
// the request's drawing table, without a frame of its own, so that it takes the page. Filter 1,
// rich text: the file is handed back for the program's rich text reader (below).

#include "filters/fltfile.h"
#include "filters/fltmodule.h"
#include "filters/fltservices.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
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

// ---- rich text --------------------------------------------------------------------------
// A rich text file is handed back whole as the intermediate rich text that the import command
// replays into the page, so that the program's own rich text reader gives its paragraphs and
// runs their looks. The copy is written through the file services into the temporary folder
// and given a name of its own; the caller deletes the file after the replay, and the module
// frees the name when the source closes.

// The name the module made for the conversion running now (one at a time, on the interface
// thread).
char* g_richTextName = nullptr;

void releaseRichTextName(FilterRequest* request)
{
    if (g_richTextName && request->tempFileName == g_richTextName) request->tempFileName = nullptr;
    free(g_richTextName);
    g_richTextName = nullptr;
}

// "{\rtf" in any case, as the type's own test has it.
bool isRichText(const BYTE* d, size_t n)
{
    return d && n >= 5 && d[0] == '{' && d[1] == '\\' && tolower(d[2]) == 'r' && tolower(d[3]) == 't' &&
           tolower(d[4]) == 'f';
}

LONG openRichText(FilterRequest* request)
{
    if (!isRichText(static_cast<const BYTE*>(request->sourceView), request->sourceSize))
        return FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
    request->pageCount = 1;
    return 1;
}

// The source copied into a new temporary file that keeps its data under a name ending in .RTF;
// the name, or null (the file gone) when the folder, the writing or the naming fails.
char* copyToIntermediateFile(const FilterServiceTable& services, const BYTE* data, DWORD size)
{
    FilterFileSpec spec{};
    spec.kind = FLT_FILE_TEMPORARY;
    spec.expectedSize = size;
    const DWORD id = services.FltFileOpen(&spec, 0, 0, nullptr, 0, 0, nullptr);
    if (id == 0) return nullptr;
    DWORD written = 0;
    char path[MAX_PATH] = {};
    const bool copied = services.FltFileWrite(id, data, size, &written) && written == size &&
                        services.FltFileGetName(id, path, sizeof path);
    char* dot = strrchr(path, '.');
    const size_t stem = dot ? static_cast<size_t>(dot - path) : strlen(path);
    auto* name = copied && stem + 5 <= sizeof path ? static_cast<char*>(malloc(stem + 5)) : nullptr;
    if (name) {
        memcpy(name, path, stem);
        memcpy(name + stem, ".RTF", 5);
        if (services.FltFileKeep(name, id)) return name;
        free(name);
    }
    services.FltFileClose(id);
    return nullptr;
}

LONG convertRichText(FilterRequest* request)
{
    const auto* services = static_cast<const FilterServiceTable*>(request->services);
    const auto* d = static_cast<const BYTE*>(request->sourceView);
    if (!services || !isRichText(d, request->sourceSize)) return FltModuleFail(request, FLT_ERR_NO_TYPE_ID);
    releaseRichTextName(request);
    // The services count their users; a kept file is no longer theirs, so it outlives the stop.
    if (!services->FltFileStartup()) return FltModuleFail(request, FLT_ERR_FILE_SIZE);
    g_richTextName = copyToIntermediateFile(*services, d, static_cast<DWORD>(request->sourceSize));
    services->FltFileShutdown();
    if (!g_richTextName) return FltModuleFail(request, FLT_ERR_FILE_SIZE);
    request->tempFileName = g_richTextName;
    request->flags |= FLT_REQ_RICH_TEXT_OUTPUT;
    return 1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) LONG FilterEntry(LONG message, FilterRequest* request)
{
    return FltModuleDispatch(message, request, openSource, convert);
}

extern "C" __attribute__((visibility("default"))) LONG FilterEntry01(LONG message, FilterRequest* request)
{
    if (message == FILTER_MSG_CLOSE && request) releaseRichTextName(request);
    return FltModuleDispatch(message, request, openRichText, convertRichText);
}
