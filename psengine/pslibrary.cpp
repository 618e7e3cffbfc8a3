// The procedure library: a text file of PostScript procedures that serve as halftone screens
// and texture fills. Its entries are indexed by global atoms (kind letter and procedure name);
// the index lives from the first open to the last close, the atoms for the process.
#include "psengine/psengine_internal.h"

#include "foundation/cfg.h"
#include "foundation/mem.h"
#include "platform/system/atom.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum : UINT { IdLibraryFile = 13138 };

constexpr int kMaxEntries = 100;
constexpr size_t kMaxLineLength = 149;
constexpr size_t kNameLength = 20;
constexpr size_t kMaxText = 65535; // the text's length is stored in 16 bits
const char kDelimiters[] = " \t\n\r{[(%<";

struct LibraryEntry {
    ATOM atom = 0;
    bool screen = false;
    int paramCount = 0;
    SHORT values[PSLibraryMaxParams] = {};
    std::string displayName;
    std::string paramNames[PSLibraryMaxParams];
};

struct LibraryState {
    int useCount = 0;
    bool loaded = false;
    std::vector<LibraryEntry> entries;
};

LibraryState& libraryState()
{
    static LibraryState state;
    return state;
}

std::string libraryPath()
{
    char dir[MAX_PATH] = {};
    CfgGetCustomDir(dir, sizeof dir);
    return platform::PathToHost((std::string(dir) + psText(IdLibraryFile)).c_str());
}

bool isMarker(const std::string& line)
{
    return line.size() >= 3 && line[0] == '%' && line[1] == '@';
}

// Lines of at most 149 characters, as the index reads them.
bool readLine(FILE* file, std::string* line)
{
    char buffer[kMaxLineLength + 1];
    if (!std::fgets(buffer, sizeof buffer, file))
        return false;
    *line = buffer;
    return true;
}

// Accented Latin-1 letters become their base letters, then the name is upper-cased, so that
// names sort as readers expect.
std::string foldName(const std::string& name)
{
    std::string out = name;
    for (char& ch : out) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 0xC0 && c <= 0xC6) || (c >= 0xE0 && c <= 0xE6))
            ch = 'A';
        else if (c == 0xC7 || c == 0xE7)
            ch = 'C';
        else if ((c >= 0xC8 && c <= 0xCB) || (c >= 0xE8 && c <= 0xEB))
            ch = 'E';
        else if ((c >= 0xCC && c <= 0xCF) || (c >= 0xEC && c <= 0xEF))
            ch = 'I';
        else if (c == 0xD1 || c == 0xF1)
            ch = 'N';
        else if ((c >= 0xD2 && c <= 0xD8 && c != 0xD7) || (c >= 0xF2 && c <= 0xF8 && c != 0xF7))
            ch = 'O';
        else if ((c >= 0xD9 && c <= 0xDC) || (c >= 0xF9 && c <= 0xFC))
            ch = 'U';
        else if (c == 0xDF)
            ch = 'S';
    }
    CharUpper(&out[0]);
    return out;
}

void parseHeader(const std::string& header, LibraryEntry* entry)
{
    const size_t percent = header.find('%');
    if (percent == std::string::npos)
        return;
    const size_t comma = header.find(',', percent + 1);
    entry->displayName = header.substr(percent + 1, std::min(comma, header.size()) - percent - 1).substr(0, kNameLength);
    if (comma == std::string::npos)
        return;
    const int count = std::atoi(header.c_str() + comma + 1);
    entry->paramCount = std::max(0, std::min(count, PSLibraryMaxParams));
    size_t at = comma + 1;
    for (int i = 0; i < entry->paramCount; ++i) {
        at = header.find(',', at);
        if (at == std::string::npos)
            break;
        ++at;
        const size_t equals = header.find('=', at);
        const size_t next = header.find(',', at);
        const size_t nameEnd = std::min(equals, next == std::string::npos ? header.size() : next);
        entry->paramNames[i] = header.substr(at, std::min(nameEnd, header.size()) - at).substr(0, kNameLength);
        if (equals != std::string::npos && (next == std::string::npos || equals < next))
            entry->values[i] = static_cast<SHORT>(std::atoi(header.c_str() + equals + 1));
    }
}

void loadIndex()
{
    LibraryState& state = libraryState();
    if (state.loaded)
        return;
    state.loaded = true;
    state.entries.clear();
    FILE* file = std::fopen(libraryPath().c_str(), "r");
    if (!file)
        return;
    std::string line;
    while (readLine(file, &line)) {
        if (!isMarker(line))
            continue;
        const bool screen = line[2] == 'S' || line[2] == 's';
        std::string header;
        if (!readLine(file, &header) || static_cast<int>(state.entries.size()) >= kMaxEntries)
            break;
        std::string stripped;
        for (char c : header)
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                stripped += c;
        // The name is the first token of the header without its blanks, so that blanks before
        // it do not cost the entry.
        const std::string token = stripped.substr(0, stripped.find_first_of(kDelimiters));
        if (token.empty())
            continue;
        LibraryEntry entry;
        entry.screen = screen;
        parseHeader(stripped, &entry);
        entry.atom = GlobalAddAtom((std::string(screen ? "S" : "F") + token).c_str());
        if (entry.atom)
            state.entries.push_back(entry);
    }
    std::fclose(file);
    // Sorted by display name, accents and case folded.
    std::stable_sort(state.entries.begin(), state.entries.end(), [](const LibraryEntry& a, const LibraryEntry& b) {
        return lstrcmp(foldName(a.displayName).c_str(), foldName(b.displayName).c_str()) < 0;
    });
}

const LibraryEntry* findEntry(ATOM atom)
{
    loadIndex();
    for (const LibraryEntry& entry : libraryState().entries)
        if (entry.atom == atom)
            return &entry;
    return nullptr;
}

bool wanted(const LibraryEntry& entry, int kinds)
{
    return (entry.screen && (kinds & PSLibraryScreens)) || (!entry.screen && (kinds & PSLibraryFills));
}

} // namespace

int PSLibraryOpen()
{
    ++libraryState().useCount;
    return 1;
}

int PSLibraryClose()
{
    LibraryState& state = libraryState();
    if (state.useCount > 0 && --state.useCount == 0) {
        state.entries.clear();
        state.loaded = false;
    }
    return 1;
}

int PSEnumLibrary(int kinds, PSLibraryEnumProc callback, void* data)
{
    loadIndex();
    for (const LibraryEntry& entry : libraryState().entries)
        if (wanted(entry, kinds) && !callback(entry.atom, entry.displayName.c_str(), data))
            break;
    return 1;
}

ATOM PSGetLibraryEntryByIndex(int kinds, int n)
{
    loadIndex();
    for (const LibraryEntry& entry : libraryState().entries)
        if (wanted(entry, kinds) && n-- == 0)
            return entry.atom;
    return 0;
}

ATOM PSFindLibraryEntry(const char* name)
{
    loadIndex();
    const ATOM atom = GlobalFindAtom(name);
    return atom && findEntry(atom) ? atom : 0;
}

int PSGetLibraryEntryName(ATOM atom, char* buffer, int size)
{
    if (!atom || !buffer || size <= 0)
        return 0;
    loadIndex();
    return static_cast<int>(GlobalGetAtomName(atom, buffer, size));
}

int PSGetLibraryEntryParams(ATOM atom, SHORT values[PSLibraryMaxParams], char names[PSLibraryMaxParams][21])
{
    const LibraryEntry* entry = findEntry(atom);
    if (!entry)
        return 0;
    for (int i = 0; i < PSLibraryMaxParams; ++i) {
        values[i] = i < entry->paramCount ? entry->values[i] : 0;
        std::strncpy(names[i], i < entry->paramCount ? entry->paramNames[i].c_str() : "", 20);
        names[i][20] = '\0';
    }
    return entry->paramCount;
}

std::string PSLoadLibraryEntry(ATOM atom)
{
    if (!atom)
        return std::string();
    FILE* file = std::fopen(libraryPath().c_str(), "r");
    if (!file)
        return std::string();
    std::string text;
    bool found = false;
    std::string line;
    while (!found && readLine(file, &line)) {
        if (!isMarker(line) || !std::strchr("SsFf", line[2]))
            continue;
        // Blanks before the name are passed over, as the index does.
        int c;
        do
            c = std::fgetc(file);
        while (c == ' ' || c == '\t');
        std::string name;
        for (; c != EOF && !std::strchr(kDelimiters, c); c = std::fgetc(file))
            name += static_cast<char>(c);
        const char kind = (line[2] == 'S' || line[2] == 's') ? 'S' : 'F';
        if (GlobalFindAtom((std::string(1, kind) + name).c_str()) != atom) {
            if (c == '\n')
                continue;
            readLine(file, &line);
            continue;
        }
        found = true;
        text = name;
        if (c != EOF)
            text += static_cast<char>(c);
        // The text runs to the next marker line or the end of the file.
        while (readLine(file, &line) && !isMarker(line))
            text += line;
    }
    std::fclose(file);
    if (!found)
        return std::string();
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out.size() <= kMaxText ? out : std::string();
}

BOOL PSTextHasColorOperator(const std::string& text)
{
    return text.find("setrgbcolor") != std::string::npos || text.find("setcmykcolor") != std::string::npos ||
           text.find("sethsbcolor") != std::string::npos;
}
