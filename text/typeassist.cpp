// Type assist: the switches, the sorted replacement list and its list file.
#include "text/typeassist.h"

#include "foundation/cfg.h"
#include "foundation/listio.h"
#include "foundation/res.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/window/window.h"
#include "text/text_internal.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Bytes of the list's header: the option word.
constexpr int kHeaderSize = 4;

std::u16string LowerKey(const std::u16string& word)
{
    std::u16string key(word);
    for (char16_t& c : key)
        c = static_cast<char16_t>((TxtLowerOf(static_cast<BYTE>(c >> 8)) << 8) |
                                  TxtLowerOf(static_cast<BYTE>(c & 0xFF)));
    return key;
}

std::u16string FromWords(const WORD* text)
{
    std::u16string s;
    for (; text && *text; ++text)
        s.push_back(static_cast<char16_t>(*text));
    return s;
}

// One list record: word, 0, replacement, 0.
std::vector<BYTE> EntryBytes(const std::u16string& word, const std::u16string& replacement)
{
    std::vector<BYTE> bytes;
    const auto put = [&](const std::u16string& s) {
        for (char16_t c : s) {
            bytes.push_back(static_cast<BYTE>(c & 0xFF));
            bytes.push_back(static_cast<BYTE>(c >> 8));
        }
        bytes.push_back(0);
        bytes.push_back(0);
    };
    put(word);
    put(replacement);
    return bytes;
}

// Reads a record, checking it as the untrusted bytes of a file: two zero-terminated strings
// filling the record exactly, a word of 1 .. 255 characters, a replacement of at most 256.
bool ParseEntry(const BYTE* data, int size, std::u16string* word, std::u16string* replacement)
{
    if (!data || size < 4 || size % 2 != 0)
        return false;
    std::u16string parts[2];
    int part = 0;
    for (int i = 0; i < size; i += 2) {
        const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0) {
            if (++part == 2) {
                if (i + 2 != size)
                    return false;
                break;
            }
        } else {
            parts[part].push_back(c);
        }
    }
    if (part != 2 || parts[0].empty() || parts[0].size() > kTypeAssistMaxWord ||
        parts[1].size() > kTypeAssistMaxReplacement)
        return false;
    *word = std::move(parts[0]);
    *replacement = std::move(parts[1]);
    return true;
}

std::u16string KeyAt(LMList list, int index)
{
    std::u16string word, replacement;
    return TypeAssistEntry(list, index, &word, &replacement) ? LowerKey(word) : std::u16string();
}

bool Usable(const std::string& directory)
{
    if (directory.empty())
        return false;
    std::string folder = directory;
    if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    const DWORD attributes = GetFileAttributes(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    const std::string probe = directory + "temp.act";
    if (GetFileAttributes(probe.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    HANDLE file = CreateFile(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return DeleteFile(probe.c_str()) != FALSE;
}

std::string CustomDir()
{
    char buffer[MAX_PATH] = {};
    if (CfgGetCustomDir(buffer, sizeof buffer) <= 0)
        return std::string();
    std::string dir(buffer);
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/')
        dir.push_back('\\');
    return dir;
}

// Splits the path into folder and name and checks the folder (the custom folder stands in for a
// missing or unusable one). FALSE, after telling the user, when no folder is usable: the root
// of drive C then takes its place and nothing is loaded.
BOOL SplitPath(LPCSTR path, std::string* directory, std::string* name)
{
    const std::string full = path ? path : "";
    const size_t slash = full.find_last_of("\\/");
    *name = slash == std::string::npos ? full : full.substr(slash + 1);
    *directory = slash == std::string::npos ? CustomDir() : full.substr(0, slash + 1);
    if (Usable(*directory))
        return TRUE;
    *directory = CustomDir();
    if (Usable(*directory))
        return TRUE;
    (void)MessageBox(nullptr, ResLoadString(kTxtIdsTypeAssistNoFolder),
                     ResLoadString(kTxtIdsTypeAssistCaption), MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    *directory = "C:\\";
    return FALSE;
}

// A sorted list of the good entries of a loaded list (at most kTypeAssistMaxEntries, the first
// of equal lower-cased words kept) with the loaded option word; *changed tells whether it
// differs from the loaded one. 0 without memory.
LMList CleanList(LMList loaded, DWORD options, BOOL* changed)
{
    struct Entry {
        std::u16string key, word, replacement;
    };
    std::vector<Entry> entries;
    const int count = std::max(LMGetCount(loaded), 0);
    *changed = FALSE;
    for (int i = 0; i < count && static_cast<int>(entries.size()) < kTypeAssistMaxEntries; ++i) {
        Entry e;
        if (TypeAssistEntry(loaded, i, &e.word, &e.replacement)) {
            e.key = LowerKey(e.word);
            entries.push_back(std::move(e));
        }
    }
    if (static_cast<int>(entries.size()) != count)
        *changed = TRUE;
    const bool sorted = std::is_sorted(entries.begin(), entries.end(),
                                       [](const Entry& a, const Entry& b) { return a.key < b.key; });
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    const size_t before = entries.size();
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const Entry& a, const Entry& b) { return a.key == b.key; }),
                  entries.end());
    if (!sorted || entries.size() != before)
        *changed = TRUE;
    LMList list = TypeAssistNewList();
    if (!list)
        return 0;
    (void)LMSetListHeader(list, &options, kHeaderSize);
    for (const Entry& e : entries) {
        const std::vector<BYTE> bytes = EntryBytes(e.word, e.replacement);
        if (LMAppend(list, bytes.data(), static_cast<int>(bytes.size())) < 0) {
            LMDestroyList(list);
            return 0;
        }
    }
    return list;
}

void Load(CTypeAssist* assist, LPCSTR path)
{
    assist->dirty = FALSE;
    assist->changed = FALSE;
    std::string directory, name;
    LMList list = 0;
    if (SplitPath(path, &directory, &name)) {
        int value = 0;
        LMList loaded = LIOLoadList(directory.c_str(), name.c_str(), 0, &value);
        DWORD options = 0;
        if (loaded && (value == kTypeAssistFormat || value == kTypeAssistOldFormat) &&
            LMGetListHeader(loaded, &options, kHeaderSize) == kHeaderSize) {
            BOOL changed = FALSE;
            list = CleanList(loaded, options & kTypeAssistAllOptions, &changed);
            // An old file is written back in the current format at the next save.
            assist->dirty = changed || value == kTypeAssistOldFormat;
            TypeAssistSetOptions(assist, options);
        }
        if (loaded)
            LMDestroyList(loaded);
    }
    assist->valid = TRUE;
    if (!list) {
        list = TypeAssistNewList();
        TypeAssistSetOptions(assist, 0);
        assist->valid = list != 0;
    }
    assist->list = list;
    lstrcpyn(assist->fileName, name.c_str(), sizeof assist->fileName);
    lstrcpyn(assist->directory, directory.c_str(), sizeof assist->directory);
}

} // namespace

LMList TypeAssistNewList()
{
    return LMCreateListWithHeader(kHeaderSize);
}

BOOL TypeAssistEntry(LMList list, int index, std::u16string* word, std::u16string* replacement)
{
    const int size = LMGetSizeAt(list, index);
    if (size <= 0)
        return FALSE;
    std::vector<BYTE> bytes(static_cast<size_t>(size));
    if (LMGetAt(list, index, bytes.data(), size) != size)
        return FALSE;
    return ParseEntry(bytes.data(), size, word, replacement);
}

int TypeAssistFind(LMList list, const WORD* word)
{
    const std::u16string key = LowerKey(FromWords(word));
    int low = 0, high = LMGetCount(list) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const std::u16string at = KeyAt(list, middle);
        if (at == key)
            return middle;
        if (at < key)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

int TypeAssistInsert(LMList list, const WORD* word, const WORD* replacement)
{
    const std::u16string w = FromWords(word), r = FromWords(replacement);
    if (w.empty() || w.size() > kTypeAssistMaxWord || r.size() > kTypeAssistMaxReplacement)
        return 0;
    const std::u16string key = LowerKey(w);
    const int count = std::max(LMGetCount(list), 0);
    int at = count;
    for (int i = 0; i < count; ++i) {
        const std::u16string k = KeyAt(list, i);
        if (k == key)
            return 0;
        if (k > key) {
            at = i;
            break;
        }
    }
    const std::vector<BYTE> bytes = EntryBytes(w, r);
    return LMInsertAt(list, at, bytes.data(), static_cast<int>(bytes.size())) > 0 ? 1 : 0;
}

int TypeAssistSetReplacement(LMList list, const WORD* word, const WORD* replacement)
{
    const int index = TypeAssistFind(list, word);
    std::u16string w, old, r = FromWords(replacement);
    if (index < 0 || r.size() > kTypeAssistMaxReplacement || !TypeAssistEntry(list, index, &w, &old))
        return 0;
    const std::vector<BYTE> bytes = EntryBytes(w, r);
    return LMSetAt(list, index, bytes.data(), static_cast<int>(bytes.size())) > 0 ? 1 : 0;
}

int TypeAssistRemove(LMList list, const WORD* word)
{
    const int index = TypeAssistFind(list, word);
    return index >= 0 && LMRemoveAt(list, index, nullptr, 0) >= 0 ? 1 : 0;
}

CTypeAssist* TypeAssistCreate(LPCSTR path)
{
    CTypeAssist* assist = new (std::nothrow) CTypeAssist;
    if (assist)
        Load(assist, path);
    return assist;
}

int TypeAssistDestroy(CTypeAssist* assist)
{
    if (!assist)
        return 1;
    if (assist->list)
        LMDestroyList(assist->list);
    if (assist->workingList)
        LMDestroyList(assist->workingList);
    delete assist;
    return 1;
}

DWORD TypeAssistGetOptions(const CTypeAssist* assist)
{
    if (!assist)
        return 0;
    return (assist->twoCapitals ? kTypeAssistTwoCapitals : 0) | (assist->quotes ? kTypeAssistQuotes : 0) |
           (assist->sentences ? kTypeAssistSentences : 0) | (assist->days ? kTypeAssistDays : 0) |
           (assist->replace ? kTypeAssistReplace : 0);
}

void TypeAssistSetOptions(CTypeAssist* assist, DWORD options)
{
    assist->twoCapitals = (options & kTypeAssistTwoCapitals) != 0;
    assist->quotes = (options & kTypeAssistQuotes) != 0;
    assist->sentences = (options & kTypeAssistSentences) != 0;
    assist->days = (options & kTypeAssistDays) != 0;
    assist->replace = (options & kTypeAssistReplace) != 0;
}

BOOL TypeAssistLookup(const CTypeAssist* assist, const WORD* word, std::u16string* replacement)
{
    if (!assist || !assist->list || !word)
        return FALSE;
    std::u16string w = FromWords(word), r;
    const auto find = [&](const std::u16string& s) {
        std::vector<WORD> z(s.begin(), s.end());
        z.push_back(0);
        std::u16string found;
        const int index = TypeAssistFind(assist->list, z.data());
        return index >= 0 && TypeAssistEntry(assist->list, index, &found, &r);
    };
    if (find(w)) {
        *replacement = r;
        return TRUE;
    }
    std::u16string punctuation;
    while (!w.empty() && w.back() <= 127 && std::ispunct(static_cast<unsigned char>(w.back()))) {
        punctuation.insert(punctuation.begin(), w.back());
        w.pop_back();
    }
    if (punctuation.empty() || w.empty() || !find(w))
        return FALSE;
    *replacement = r + punctuation;
    return TRUE;
}

int TypeAssistSave(CTypeAssist* assist)
{
    if (!assist || !assist->dirty || !assist->list)
        return 0;
    const DWORD options = TypeAssistGetOptions(assist);
    if (LMSetListHeader(assist->list, &options, kHeaderSize) != kHeaderSize)
        return 0;
    if (!LIOSaveList(assist->directory, assist->fileName, nullptr, 0, kTypeAssistFormat, assist->list))
        return 0;
    assist->dirty = FALSE;
    return 1;
}
