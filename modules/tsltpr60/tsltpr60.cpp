// The spelling and grammar library: the entry points of textui/proofing/prlib.h over Hunspell.
//
// Language data files ("p*.dat") are short text files of "key=value" lines that name a Hunspell
// affix and dictionary pair and the language they serve:
//     Language=16          language code
//     Dialects=128         dialect flags (bit 7 dialect 128, bit 6 64, bit 5 32)
//     DialectChars=A       the dialect characters of the language list
//     Affix=/usr/share/hunspell/en_US.aff
//     Dictionary=/usr/share/hunspell/en_US.dic
// Hyphenation files ("h*.dat") are "key=value" files of the same kind naming the pattern file of
// the system's hyphenation library (Liang's patterns, with the left and right minimums the
// pattern file sets):
//     Patterns=/usr/share/hyphen/hyph_en_US.dic
// User files (".PF") keep the rule level and the rules' states; personal
// dictionaries (".PD") hold one word a line. Every file is read as untrusted input: its size,
// its line lengths and its word count are bounded, and a file that breaks a bound is refused.
//
// Grammar is checked with four rules of this library: a word repeated, a sentence that does not
// begin with a capital, more than one space between words, and a space before a punctuation
// mark. Nothing else of grammar (agreement, tense, word order) is checked.
#include "textui/proofing/prlib.h"

#include <hunspell/hunspell.hxx>
#include <hyphen.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxDataFile = 16 * 1024;
constexpr size_t kMaxWordsFile = 1024 * 1024;
constexpr size_t kMaxPatternFile = 16 * 1024 * 1024;
constexpr size_t kMaxWordLength = 100;
constexpr size_t kMaxSuggestions = 10;
constexpr size_t kMaxConnections = 255;

// ---- Code page 1252 and UTF-8.

// The code points of bytes 0x80 to 0x9F; 0 where code page 1252 has none.
constexpr unsigned kHighControls[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

std::string toUtf8(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        unsigned cp = c;
        if (c >= 0x80 && c < 0xA0)
            cp = kHighControls[c - 0x80] ? kHighControls[c - 0x80] : '?';
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// FALSE when the text holds a character that code page 1252 cannot show.
bool fromUtf8(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        unsigned cp = 0;
        size_t n = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            n = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < text.size()) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            n = 3;
        } else {
            return false;
        }
        i += n;
        if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) {
            out += static_cast<char>(cp);
            continue;
        }
        bool found = false;
        for (unsigned k = 0; k < 32 && !found; ++k)
            if (kHighControls[k] == cp) {
                out += static_cast<char>(0x80 + k);
                found = true;
            }
        if (!found)
            return false;
    }
    return true;
}

bool isLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7) ||
           c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

bool isLower(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7);
}

char upperOf(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 32);
    if (c >= 0xE0 && c != 0xF7 && c != 0xFF)
        return static_cast<char>(c - 32);
    return static_cast<char>(c);
}

char lowerOf(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char>(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E)
        return static_cast<char>(c + 16);
    if (c == 0x9F)
        return static_cast<char>(0xFF);
    return static_cast<char>(c);
}

// ---- Files.

// The whole file when it exists and is not larger than limit.
bool readSmallFile(const std::string& path, size_t limit, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<size_t>(size) > limit)
        return false;
    in.seekg(0);
    out.assign(static_cast<size_t>(size), '\0');
    in.read(out.data(), size);
    return static_cast<bool>(in) || size == 0;
}

// Writes beside the file and renames over it, so a failed write keeps the old file.
bool writeFileSafely(const std::string& path, const std::string& content)
{
    const std::string temporary = path + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The path of a request's file; empty when the record names none. The directory is read only
// up to its own size.
std::string pathOf(const PRFileName* file)
{
    if (!file || !file->name)
        return {};
    const size_t n = strnlen(file->directory, sizeof(file->directory));
    std::string directory(file->directory, n);
    for (char& c : directory)
        if (c == '\\')
            c = '/';
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    return directory + file->name;
}

// Opens a file of the request ignoring the case of its name, as the program's own folders do.
std::string existingPath(const std::string& path)
{
    if (std::ifstream(path))
        return path;
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> probe(nullptr, std::fclose);
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& candidate : {lower, [&] {
             std::string upper = name;
             for (char& c : upper)
                 c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             return upper;
         }()})
        if (std::ifstream(folder + "/" + candidate))
            return folder + "/" + candidate;
    return path;
}

// Whether the pattern file is whole. A pattern that changes the spelling around its break ("/"
// and the replacement after it) must have a letter before the "/" and must not break before its
// first letter ("1a/x", ".1/x"): a file with such a pattern is damaged.
bool patternsWellFormed(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line); // the character set
    while (std::getline(lines, line)) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const size_t first = !line.empty() && line[0] == '.' ? 1 : 0;
        if (first >= slash || std::isdigit(static_cast<unsigned char>(line[first])))
            return false;
    }
    return true;
}

// The hyphenation library reads a pattern file a line at a time into a buffer of 100 bytes, a
// pattern into arrays of that size and the character set's name into 20 bytes, without checking
// any of them; it ends a pattern at the first blank or control byte.
constexpr size_t kMaxCharsetName = 19;
constexpr size_t kMaxPatternBytes = 64;

// A line of a pattern file as the library is given it, or nothing to leave it out: a minimum
// setting with its number, the level separator, or a plain pattern (letters, with digits between
// them and full stops at its ends) cut at its first blank. Spelling-changing patterns ("/" and the
// replacement after it) and the list of characters not to break at are left out: breaks that
// change the spelling are never offered (a line break only puts a hyphen in), the words asked
// about are letters only, and the library's handling of both writes outside its tables or
// recurses without end for some files.
std::string plainPatternLine(const std::string& line)
{
    static const char* const kSettings[] = {"LEFTHYPHENMIN", "RIGHTHYPHENMIN", "COMPOUNDLEFTHYPHENMIN",
                                            "COMPOUNDRIGHTHYPHENMIN"};
    for (const char* key : kSettings) {
        const size_t length = std::strlen(key);
        if (line.compare(0, length, key) != 0)
            continue;
        std::istringstream rest(line.substr(length));
        int value = -1;
        rest >> value;
        return value >= 0 && value <= 99 ? std::string(key) + ' ' + std::to_string(value) : std::string();
    }
    if (line.compare(0, 9, "NEXTLEVEL") == 0)
        return "NEXTLEVEL";
    size_t end = 0;
    while (end < line.size() && static_cast<unsigned char>(line[end]) > ' ')
        ++end;
    const std::string pattern = line.substr(0, end);
    if (pattern.empty() || pattern.size() > kMaxPatternBytes || pattern[0] == '%' ||
        pattern.find('/') != std::string::npos || pattern.compare(0, 8, "NOHYPHEN") == 0)
        return {};
    const bool hasLetter = std::any_of(pattern.begin(), pattern.end(), [](char c) {
        return c != '.' && !std::isdigit(static_cast<unsigned char>(c));
    });
    return hasLetter ? pattern : std::string();
}

// The hyphenation library's patterns from a pattern file: its character set's name and the lines
// of it the library is given (above). Null when the library cannot read them.
HyphenDict* loadPlainPatterns(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    size_t nameEnd = 0;
    while (nameEnd < line.size() && nameEnd < kMaxCharsetName && static_cast<unsigned char>(line[nameEnd]) > ' ')
        ++nameEnd;
    std::string plain = line.substr(0, nameEnd) + '\n';
    while (std::getline(lines, line)) {
        const std::string kept = plainPatternLine(line);
        if (!kept.empty())
            plain += kept + '\n';
    }
    FILE* file = fmemopen(plain.data(), plain.size(), "r");
    if (!file)
        return nullptr;
    HyphenDict* patterns = hnj_hyphen_load_file(file);
    std::fclose(file);
    return patterns;
}

// ---- Language data files.

// Calls fn(key, value) for each "key=value" line of a data file; lines starting with ";" are
// comments.
template <typename Fn>
void forEachSetting(const std::string& text, Fn fn)
{
    for (const std::string& line : splitLines(text)) {
        if (line.empty() || line[0] == ';')
            continue;
        const size_t eq = line.find('=');
        if (eq != std::string::npos && eq != 0)
            fn(line.substr(0, eq), line.substr(eq + 1));
    }
}

struct LanguageData {
    BYTE code = 0;
    BYTE dialectFlags = 0;
    std::string dialectChars;
    std::string affix;
    std::string dictionary;
};

bool parseLanguageData(const std::string& path, LanguageData& data, LONG& fileCode)
{
    std::string text;
    if (!readSmallFile(existingPath(path), kMaxDataFile, text)) {
        fileCode = PrFileNotFound;
        return false;
    }
    bool haveCode = false, badCode = false;
    forEachSetting(text, [&](const std::string& key, const std::string& value) {
        if (badCode)
            return;
        if (key == "Language") {
            const long n = std::strtol(value.c_str(), nullptr, 10);
            badCode = n < 1 || n > 255;
            if (badCode)
                return; // the rest of the file is not read
            data.code = static_cast<BYTE>(n);
            haveCode = true;
        } else if (key == "Dialects") {
            data.dialectFlags = static_cast<BYTE>(std::strtol(value.c_str(), nullptr, 10) & 0xE0);
        } else if (key == "DialectChars") {
            data.dialectChars = value.substr(0, 8);
        } else if (key == "Affix") {
            data.affix = value;
        } else if (key == "Dictionary") {
            data.dictionary = value;
        }
    });
    if (!haveCode || data.affix.empty() || data.dictionary.empty()) {
        fileCode = PrFileDamaged;
        return false;
    }
    return true;
}

// ---- Rules.

struct RuleDef {
    BYTE id;
    BYTE minimumLevel; // 0, 1 or 2: the rule level from which it is checked
    const char* name;
    const char* title;
    const char* explanation;
};

constexpr BYTE kRuleRepeated = 1;
constexpr BYTE kRuleCapital = 2;
constexpr BYTE kRuleSpaces = 3;
constexpr BYTE kRulePunctuation = 4;

// The first flag switches a rule on; the second keeps its errors from proposing a change.
constexpr RuleDef kRules[] = {
    {kRuleRepeated, 0, "Repeated word", "Repeated word.",
     "The same word appears twice in a row. Delete the second one."},
    {kRuleCapital, 1, "Capital at the start of a sentence", "Sentence capital.",
     "A sentence begins with a small letter. Begin it with a capital."},
    {kRuleSpaces, 2, "Spaces between words", "Extra spaces.",
     "There is more than one space between these words. Delete the extra spaces."},
    {kRulePunctuation, 1, "Space before punctuation", "Space before punctuation.",
     "A space stands before a punctuation mark. Delete the space."},
};

constexpr BYTE kDefaultRuleState = 1 | 8; // on, proposes a change
constexpr LONG kDefaultRuleLevel = 1;

const RuleDef* ruleOf(BYTE id)
{
    for (const RuleDef& rule : kRules)
        if (rule.id == id)
            return &rule;
    return nullptr;
}

// ---- Connections.

struct Dictionary {
    std::string path;
    std::vector<std::string> words;
};

// An error and everything its record points to.
struct ErrorEntry {
    PRErrorRecord record{};
    std::string word;
    const char* wordText = nullptr;
    PRErrorWord wordRef{};
    std::vector<std::string> proposals;
    std::string chars;
    std::vector<WORD> offsets;
    PRSuggestionList list{};
};

struct SuggestionStore {
    std::string chars;
    std::vector<WORD> offsets;
    PRSuggestionList list{};
};

// A previous error the engine dealt with keeps a new one of the same word, class and place
// from being reported again (the place may have moved by the change of the text's length).
struct DealtWith {
    std::string word;
    BYTE errorClass;
    BYTE subClass;
    LONG start;
};

struct Connection {
    bool open = false;
    // Databases opened by handle: the language data of each.
    std::map<BYTE, LanguageData> databases;
    BYTE nextDatabase = 1;
    BYTE mainDatabase = 0;
    std::unique_ptr<Hunspell> speller;
    std::string userFile;
    std::map<BYTE, Dictionary> dictionaries;
    BYTE nextDictionary = 1;
    // The hyphenation patterns while the hyphenation database is open.
    std::unique_ptr<HyphenDict, void (*)(HyphenDict*)> hyphenation{nullptr, hnj_hyphen_free};
    LONG ruleLevel = kDefaultRuleLevel;
    std::map<BYTE, BYTE> ruleStates;
    PRLanguageEntry languageEntry{};
    PRLanguageList languageList{};
    // The last check: its text and errors (kept until the next check), and the texts of errors.
    std::string lastText;
    std::vector<std::unique_ptr<ErrorEntry>> errors;
    std::vector<DealtWith> dealt;
    std::string title, explanation, detail;
    SuggestionStore suggestions;
    std::vector<std::unique_ptr<PRRuleNode[]>> ruleLists;
    std::string ruleText;
    PRRuleExplanation explanationRecord{};
};

struct Library {
    std::vector<Connection> connections = std::vector<Connection>(kMaxConnections + 1);
};

Library& library()
{
    static Library state;
    return state;
}

DWORD fail(PRStatusWords& words, DWORD status, LONG d1 = 0)
{
    words.status = status;
    words.d1 = static_cast<DWORD>(d1);
    words.d2 = 0;
    return status;
}

Connection* connectionOf(BYTE id)
{
    if (id == 0 || id > kMaxConnections)
        return nullptr;
    Connection& connection = library().connections[id];
    return connection.open ? &connection : nullptr;
}

BYTE stateOfRule(const Connection& connection, BYTE id)
{
    const auto found = connection.ruleStates.find(id);
    return found == connection.ruleStates.end() ? kDefaultRuleState : found->second;
}

void resetRules(Connection& connection)
{
    connection.ruleStates.clear();
}

// The user file: "Level=n" and "Rule=id,state" lines.
void readUserFile(Connection& connection, const std::string& path)
{
    resetRules(connection);
    connection.ruleLevel = kDefaultRuleLevel;
    std::string text;
    if (!readSmallFile(existingPath(path), kMaxDataFile, text))
        return;
    for (const std::string& line : splitLines(text)) {
        if (line.rfind("Level=", 0) == 0) {
            const long level = std::strtol(line.c_str() + 6, nullptr, 10);
            if (level >= 0 && level <= 2)
                connection.ruleLevel = level;
        } else if (line.rfind("Rule=", 0) == 0) {
            char* end = nullptr;
            const long id = std::strtol(line.c_str() + 5, &end, 10);
            if (!end || *end != ',' || !ruleOf(static_cast<BYTE>(id)) || id > 255)
                continue;
            const long state = std::strtol(end + 1, nullptr, 10);
            if (state >= 0 && state <= 15)
                connection.ruleStates[static_cast<BYTE>(id)] = static_cast<BYTE>(state);
        }
    }
}

bool writeUserFile(const Connection& connection)
{
    if (connection.userFile.empty())
        return true;
    std::string text = "Level=" + std::to_string(connection.ruleLevel) + "\n";
    for (const RuleDef& rule : kRules)
        text += "Rule=" + std::to_string(rule.id) + "," + std::to_string(stateOfRule(connection, rule.id)) + "\n";
    return writeFileSafely(connection.userFile, text);
}

bool validWord(const std::string& word)
{
    if (word.empty() || word.size() > kMaxWordLength)
        return false;
    for (unsigned char c : word)
        if (c <= ' ')
            return false;
    return true;
}

// ---- Checking.

struct Token {
    size_t start;
    size_t length;
};

// The words of the text: runs of letters with apostrophes inside; runs that hold a digit are
// not words.
std::vector<Token> wordsOf(const std::string& text)
{
    std::vector<Token> words;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!isLetter(c) && !(c >= '0' && c <= '9')) {
            ++i;
            continue;
        }
        size_t end = i;
        bool digit = false;
        while (end < text.size()) {
            const auto d = static_cast<unsigned char>(text[end]);
            if (d >= '0' && d <= '9')
                digit = true;
            else if (!isLetter(d) &&
                     !((d == '\'' || d == 0x92) && end + 1 < text.size() &&
                       isLetter(static_cast<unsigned char>(text[end + 1])) && end > i))
                break;
            ++end;
        }
        if (!digit)
            words.push_back({i, end - i});
        i = end;
    }
    return words;
}

ErrorEntry& addError(Connection& connection, size_t start, size_t length, BYTE errorClass, BYTE subClass,
                     const std::string& word)
{
    auto entry = std::make_unique<ErrorEntry>();
    entry->record.start = static_cast<WORD>(start);
    entry->record.length = static_cast<WORD>(length);
    entry->record.errorClass = errorClass;
    entry->record.subClass = subClass;
    entry->word = word;
    connection.errors.push_back(std::move(entry));
    return *connection.errors.back();
}

void checkSpelling(Connection& connection, const std::string& text)
{
    for (const Token& token : wordsOf(text)) {
        const std::string word = text.substr(token.start, token.length);
        if (word.size() > kMaxWordLength || connection.speller->spell(toUtf8(word)))
            continue;
        addError(connection, token.start, token.length, PrClassSpelling, 1, word);
    }
}

bool ruleActive(const Connection& connection, const RuleDef& rule)
{
    return (stateOfRule(connection, rule.id) & 1) != 0 && rule.minimumLevel <= connection.ruleLevel;
}

bool ruleProposes(const Connection& connection, BYTE id)
{
    return (stateOfRule(connection, id) & 4) == 0;
}

bool sameWordIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperOf(static_cast<unsigned char>(a[i])) != upperOf(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void checkGrammar(Connection& connection, const std::string& text)
{
    const std::vector<Token> words = wordsOf(text);
    if (ruleActive(connection, *ruleOf(kRuleRepeated)))
        for (size_t i = 1; i < words.size(); ++i) {
            const Token& a = words[i - 1];
            const Token& b = words[i];
            const std::string first = text.substr(a.start, a.length);
            const std::string second = text.substr(b.start, b.length);
            if (!sameWordIgnoringCase(first, second) ||
                text.find_first_not_of(' ', a.start + a.length) != b.start)
                continue;
            ErrorEntry& e = addError(connection, b.start, b.length, PrClassGrammar, kRuleRepeated, second);
            if (ruleProposes(connection, kRuleRepeated)) {
                e.record.deleteStart = static_cast<WORD>(a.start + a.length);
                e.record.deleteLength = static_cast<WORD>(b.start + b.length - (a.start + a.length));
            }
        }
    if (ruleActive(connection, *ruleOf(kRuleCapital))) {
        bool sentenceStart = true;
        size_t wordIndex = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (wordIndex < words.size() && words[wordIndex].start == i) {
                const Token& w = words[wordIndex++];
                if (sentenceStart && isLower(c)) {
                    const std::string word = text.substr(w.start, w.length);
                    ErrorEntry& e = addError(connection, w.start, w.length, PrClassGrammar, kRuleCapital, word);
                    if (ruleProposes(connection, kRuleCapital))
                        e.proposals.push_back(upperOf(c) + word.substr(1));
                }
                sentenceStart = false;
                i = w.start + w.length - 1;
                continue;
            }
            // A full stop, exclamation or question mark ends a sentence only before white
            // space or the text's end: "9.a" or "e.g." inside a sentence starts none.
            const bool beforeSpace =
                i + 1 >= text.size() || static_cast<unsigned char>(text[i + 1]) <= ' ';
            if (c == 13 || ((c == '.' || c == '!' || c == '?') && beforeSpace))
                sentenceStart = true;
            else if (c > ' ' && c != '"' && c != '(' && c != 0x93)
                sentenceStart = false;
        }
    }
    const bool spaces = ruleActive(connection, *ruleOf(kRuleSpaces));
    const bool punctuation = ruleActive(connection, *ruleOf(kRulePunctuation));
    for (size_t i = 0; i < text.size();) {
        if (text[i] != ' ') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && text[end] == ' ')
            ++end;
        const bool between = i > 0 && end < text.size() && static_cast<unsigned char>(text[i - 1]) > ' ';
        const char next = end < text.size() ? text[end] : 0;
        if (between && punctuation && std::strchr(",;:.!?", next) && next) {
            ErrorEntry& e = addError(connection, i, end - i, PrClassGrammar, kRulePunctuation,
                                     text.substr(i, end - i + 1));
            if (ruleProposes(connection, kRulePunctuation)) {
                e.record.deleteStart = static_cast<WORD>(i);
                e.record.deleteLength = static_cast<WORD>(end - i);
            }
        } else if (between && spaces && end - i > 1) {
            ErrorEntry& e = addError(connection, i, end - i, PrClassGrammar, kRuleSpaces, text.substr(i, end - i));
            if (ruleProposes(connection, kRuleSpaces)) {
                e.record.deleteStart = static_cast<WORD>(i + 1);
                e.record.deleteLength = static_cast<WORD>(end - i - 1);
            }
        }
        i = end;
    }
}

void buildSuggestionList(const std::vector<std::string>& proposals, std::string& chars, std::vector<WORD>& offsets,
                         PRSuggestionList& list)
{
    chars.clear();
    offsets.clear();
    for (const std::string& p : proposals) {
        if (chars.size() + p.size() + 1 > 0xFFFF)
            break;
        offsets.push_back(static_cast<WORD>(chars.size()));
        chars += p;
        chars += '\0';
    }
    list = PRSuggestionList{};
    list.chars = chars.data();
    list.offsets = offsets.data();
    list.count = static_cast<WORD>(offsets.size());
}

DWORD checkBuffer(PRCheckRecord* r, DWORD code)
{
    Connection* connection = connectionOf(r->connection);
    if (!connection)
        return fail(r->words, PrBadRequest, PrBadConnection);
    if (!connection->speller || r->database != connection->mainDatabase)
        return fail(r->words, PrBadRequest, PrBadHandle);
    if (code != PrBufSpelling && code != PrBufGrammar && code != PrBufBoth)
        return fail(r->words, PrBadRequest, PrBadFunction);
    if (!r->text)
        return fail(r->words, PrBadRequest, PrBadFunction);
    const size_t available = strnlen(r->text, 0x10000);
    if (available > 0xFFFF || r->length > available || r->start > r->length)
        return fail(r->words, PrBadRequest, PrTextTooLong);
    const std::string text(r->text + r->start, r->length - r->start);

    // What was dealt with stays dealt with for the rest of the check: errors suppressed on an
    // earlier recheck are carried on with the ones marked in the last list.
    std::vector<DealtWith> dealt;
    const LONG shift = static_cast<LONG>(text.size()) - static_cast<LONG>(connection->lastText.size());
    if (r->flags & PrBufRecheck) {
        dealt = connection->dealt;
        for (const auto& e : connection->errors)
            if (e->record.mark == PrMarkSkipped || e->record.mark == PrMarkChanged)
                dealt.push_back({e->word, e->record.errorClass, e->record.subClass, e->record.start});
    }
    connection->dealt.clear();
    connection->errors.clear();
    connection->lastText = text;

    if (code != PrBufGrammar)
        checkSpelling(*connection, text);
    if (code != PrBufSpelling)
        checkGrammar(*connection, text);
    std::stable_sort(connection->errors.begin(), connection->errors.end(),
                     [](const auto& a, const auto& b) { return a->record.start < b->record.start; });

    std::vector<std::unique_ptr<ErrorEntry>> reported;
    for (auto& e : connection->errors) {
        bool suppressed = false;
        for (auto it = dealt.begin(); it != dealt.end() && !suppressed; ++it)
            if (it->word == e->word && it->errorClass == e->record.errorClass && it->subClass == e->record.subClass &&
                (it->start == e->record.start || it->start + shift == e->record.start)) {
                connection->dealt.push_back({e->word, e->record.errorClass, e->record.subClass, e->record.start});
                dealt.erase(it);
                suppressed = true;
            }
        if (!suppressed)
            reported.push_back(std::move(e));
    }
    connection->errors = std::move(reported);
    PRErrorRecord* previous = nullptr;
    for (auto& e : connection->errors) {
        e->wordText = e->word.c_str();
        e->wordRef.text = &e->wordText;
        e->record.word = &e->wordRef;
        e->record.start = static_cast<WORD>(e->record.start + r->start);
        if (!e->proposals.empty()) {
            buildSuggestionList(e->proposals, e->chars, e->offsets, e->list);
            e->record.suggestions = &e->list;
        }
        if (previous)
            previous->next = &e->record;
        previous = &e->record;
    }
    r->errors = connection->errors.empty() ? nullptr : &connection->errors.front()->record;
    return PrOk;
}

const ErrorEntry* entryOf(const Connection& connection, const PRErrorRecord* record)
{
    for (const auto& e : connection.errors)
        if (&e->record == record)
            return e.get();
    return nullptr;
}

bool loadDictionaryWords(const std::string& path, std::vector<std::string>& words)
{
    std::string text;
    if (!readSmallFile(path, kMaxWordsFile, text))
        return false;
    for (const std::string& line : splitLines(text))
        if (validWord(line))
            words.push_back(line);
    return true;
}

} // namespace

#define PR_EXPORT extern "C" __attribute__((visibility("default")))

PR_EXPORT DWORD PRapp(void* record, DWORD code, DWORD /*flags*/)
{
    auto* r = static_cast<PRAppRecord*>(record);
    if (!r)
        return PrBadRequest;
    if (code == PrAppOpen) {
        for (size_t id = 1; id <= kMaxConnections; ++id) {
            Connection& connection = library().connections[id];
            if (!connection.open) {
                connection = Connection{};
                connection.open = true;
                r->connection = static_cast<BYTE>(id);
                return PrOk;
            }
        }
        return fail(r->words, PrBadRequest, PrTooManyConnections);
    }
    Connection* connection = connectionOf(r->connection);
    if (!connection)
        return fail(r->words, PrBadRequest, PrBadConnection);
    if (code != PrAppClose)
        return fail(r->words, PrBadRequest, PrBadFunction);
    library().connections[r->connection] = Connection{};
    return PrOk;
}

PR_EXPORT DWORD PRdb(void* record, DWORD code, DWORD flags)
{
    auto* r = static_cast<PRDbRecord*>(record);
    if (!r)
        return PrBadRequest;
    Connection* connection = connectionOf(r->connection);
    if (!connection)
        return fail(r->words, PrBadRequest, PrBadConnection);
    if (code == PrDbHyphenation) {
        if (flags == PrDbHyphenCloseFlag) {
            connection->hyphenation.reset();
            return PrOk;
        }
        const std::string path = pathOf(r->hyphenFile);
        std::string content;
        if (path.empty() || !readSmallFile(existingPath(path), kMaxDataFile, content))
            return fail(r->words, PrFileError, PrFileNotFound);
        std::string patterns;
        forEachSetting(content, [&](const std::string& key, const std::string& value) {
            if (key == "Patterns")
                patterns = value;
        });
        if (patterns.empty())
            return fail(r->words, PrFileError, PrFileDamaged);
        // The pattern file must be a plain file: the library reads it whole.
        std::error_code error;
        const std::string found = existingPath(patterns);
        if (!std::filesystem::is_regular_file(found, error))
            return fail(r->words, PrFileError, PrFileNotFound);
        std::string patternText;
        if (!readSmallFile(found, kMaxPatternFile, patternText) || !patternsWellFormed(patternText))
            return fail(r->words, PrFileError, PrFileDamaged);
        connection->hyphenation.reset(loadPlainPatterns(patternText));
        if (!connection->hyphenation)
            return fail(r->words, PrFileError, PrFileDamaged);
        return PrOk;
    }
    if (code == PrDbClose) {
        const auto found = connection->databases.find(r->database);
        if (found == connection->databases.end())
            return fail(r->words, PrBadRequest, PrBadHandle);
        if (r->database == connection->mainDatabase) {
            const bool saved = writeUserFile(*connection);
            connection->speller.reset();
            connection->mainDatabase = 0;
            connection->userFile.clear();
            connection->databases.erase(found);
            if (!saved)
                return fail(r->words, PrFileError, PrFileNotWritten);
            return PrOk;
        }
        connection->databases.erase(found);
        return PrOk;
    }
    if (code != PrDbOpen)
        return fail(r->words, PrBadRequest, PrBadFunction);

    LanguageData data;
    LONG fileCode = 0;
    if (!parseLanguageData(pathOf(r->mainFile), data, fileCode))
        return fail(r->words, PrFileError, fileCode);
    if (connection->databases.size() >= 250)
        return fail(r->words, PrBadRequest, PrTooManyConnections);
    const bool scan = r->value30 == 0;
    if (!scan && r->languageCode != 0 && r->languageCode != data.code)
        return fail(r->words, PrBadRequest, PrBadLanguage);
    if (!scan) {
        if (connection->speller)
            return fail(r->words, PrBadRequest, PrBadHandle);
        const std::string affix = existingPath(data.affix), dictionary = existingPath(data.dictionary);
        std::string probe;
        if (!readSmallFile(affix, 64 * 1024 * 1024, probe) || !std::ifstream(dictionary))
            return fail(r->words, PrFileError, PrFileNotFound);
        connection->speller = std::make_unique<Hunspell>(affix.c_str(), dictionary.c_str());
        connection->userFile = r->userFile == 1 ? existingPath(pathOf(r->userFileName)) : std::string();
        readUserFile(*connection, connection->userFile);
        connection->languageEntry = PRLanguageEntry{};
        connection->languageEntry.code = data.code;
        std::memcpy(connection->languageEntry.dialects, data.dialectChars.data(), data.dialectChars.size());
        connection->languageList.first = &connection->languageEntry;
        r->languages = &connection->languageList;
        for (const auto& dictionaryEntry : connection->dictionaries)
            for (const std::string& word : dictionaryEntry.second.words)
                connection->speller->add(toUtf8(word));
    }
    while (connection->databases.count(connection->nextDatabase) || connection->nextDatabase == 0)
        ++connection->nextDatabase;
    r->database = connection->nextDatabase++;
    connection->databases[r->database] = data;
    if (!scan)
        connection->mainDatabase = r->database;
    r->languageCode = data.code;
    r->dialectFlags = data.dialectFlags;
    if (r->dialect == 0)
        r->dialect = 128;
    return PrOk;
}

PR_EXPORT DWORD PRpd(void* record, DWORD code, DWORD flags)
{
    auto* r = static_cast<PRPdRecord*>(record);
    if (!r)
        return PrBadRequest;
    Connection* connection = connectionOf(r->connection);
    if (!connection)
        return fail(r->words, PrBadRequest, PrBadConnection);
    if (code == PrPdOpen) {
        Dictionary dictionary;
        dictionary.path = existingPath(pathOf(r->file));
        if (dictionary.path.empty())
            return fail(r->words, PrBadRequest, PrBadFunction);
        if (!loadDictionaryWords(dictionary.path, dictionary.words)) {
            if (flags != PrPdOpenCreate || std::ifstream(dictionary.path))
                return fail(r->words, PrFileError, PrFileUnreadable);
            if (!writeFileSafely(dictionary.path, std::string()))
                return fail(r->words, PrFileError, PrFileNotWritten);
        }
        if (connection->speller)
            for (const std::string& word : dictionary.words)
                connection->speller->add(toUtf8(word));
        while (connection->dictionaries.count(connection->nextDictionary) || connection->nextDictionary == 0)
            ++connection->nextDictionary;
        r->dictionary = connection->nextDictionary++;
        connection->dictionaries[r->dictionary] = std::move(dictionary);
        return PrOk;
    }
    if (code != PrPdClose)
        return fail(r->words, PrBadRequest, PrBadFunction);
    const auto found = connection->dictionaries.find(r->dictionary);
    if (found == connection->dictionaries.end())
        return fail(r->words, PrBadRequest, PrBadHandle);
    bool saved = true;
    if (flags == PrPdCloseSave) {
        std::string text;
        for (const std::string& word : found->second.words)
            text += word + "\n";
        saved = writeFileSafely(found->second.path, text);
    }
    if (connection->speller)
        for (const std::string& word : found->second.words)
            connection->speller->remove(toUtf8(word));
    connection->dictionaries.erase(found);
    return saved ? PrOk : fail(r->words, PrFileError, PrFileNotWritten);
}

PR_EXPORT DWORD PRrule(void* record, DWORD code, DWORD flags)
{
    if (code == PrRuleRelease) {
        auto* r = static_cast<PRAppRecord*>(record);
        if (!r)
            return PrBadRequest;
        Connection* connection = connectionOf(r->connection);
        if (!connection)
            return fail(r->words, PrBadRequest, PrBadConnection);
        auto& lists = connection->ruleLists;
        for (auto it = lists.begin(); it != lists.end(); ++it)
            if (it->get() == r->result) {
                lists.erase(it);
                r->result = nullptr;
                return PrOk;
            }
        return fail(r->words, PrBadRequest, PrBadHandle);
    }
    auto* r = static_cast<PRAppRecord*>(record);
    if (!r)
        return PrBadRequest;
    Connection* connection = connectionOf(r->connection);
    if (!connection)
        return fail(r->words, PrBadRequest, PrBadConnection);
    switch (code) {
    case PrRuleGetLevel:
        r->ruleLevel = static_cast<WORD>(3 + connection->ruleLevel);
        return PrOk;
    case PrRuleSetLevel:
        if (flags < 3 || flags > 5)
            return fail(r->words, PrBadRequest, PrBadFunction);
        connection->ruleLevel = static_cast<LONG>(flags) - 3;
        return PrOk;
    case PrRuleList: {
        constexpr size_t count = sizeof(kRules) / sizeof(kRules[0]);
        std::unique_ptr<PRRuleNode[]> nodes(new PRRuleNode[count]());
        for (size_t i = 0; i < count; ++i) {
            nodes[i].name = kRules[i].name;
            nodes[i].id = kRules[i].id;
            nodes[i].state = stateOfRule(*connection, kRules[i].id);
            nodes[i].next = i + 1 < count ? &nodes[i + 1] : nullptr;
        }
        r->result = nodes.get();
        connection->ruleLists.push_back(std::move(nodes));
        return PrOk;
    }
    case PrRuleSet:
        if (!ruleOf(r->ruleId) || r->ruleState > 15)
            return fail(r->words, PrBadRequest, PrBadFunction);
        connection->ruleStates[r->ruleId] = r->ruleState;
        return PrOk;
    case PrRuleExplain: {
        const RuleDef* rule = ruleOf(r->ruleId);
        if (!rule)
            return fail(r->words, PrBadRequest, PrBadFunction);
        connection->ruleText = rule->explanation;
        connection->explanationRecord.text = connection->ruleText.c_str();
        r->result = &connection->explanationRecord;
        return PrOk;
    }
    case PrRuleDefaults:
        resetRules(*connection);
        return PrOk;
    default:
        return fail(r->words, PrBadRequest, PrBadFunction);
    }
}

PR_EXPORT DWORD PRbuf(void* record, DWORD code, DWORD /*flags*/)
{
    auto* r = static_cast<PRCheckRecord*>(record);
    if (!r)
        return PrBadRequest;
    try {
        return checkBuffer(r, code);
    } catch (const std::bad_alloc&) {
        return fail(r->words, PrNoMemory);
    }
}

PR_EXPORT DWORD PRerr(void* record, DWORD code, DWORD flags)
{
    auto* r = static_cast<PRErrInfoRecord*>(record);
    if (!r)
        return PrBadRequest;
    Connection* connection = connectionOf(r->connection);
    if (!connection)
        return fail(r->words, PrBadRequest, PrBadConnection);
    if (code == PrErrRelease) {
        r->title = r->explanation = r->detail = nullptr;
        return PrOk;
    }
    if (code != PrErrTexts)
        return fail(r->words, PrBadRequest, PrBadFunction);
    const ErrorEntry* entry = entryOf(*connection, r->error);
    if (!entry)
        return fail(r->words, PrBadRequest, PrBadHandle);
    if (flags == 2)
        return PrOk; // preparing: nothing to do
    if (entry->record.errorClass == PrClassSpelling) {
        connection->title = "Not in dictionary.";
        connection->explanation = "The word \"" + entry->word + "\" is not in the dictionary.";
        connection->detail.clear();
    } else {
        const RuleDef* rule = ruleOf(entry->record.subClass);
        connection->title = rule ? rule->title : "Grammar.";
        connection->explanation = rule ? rule->explanation : "";
        connection->detail = rule ? std::string("Rule: ") + rule->name : std::string();
    }
    r->title = connection->title.c_str();
    r->explanation = connection->explanation.c_str();
    r->detail = connection->detail.empty() ? nullptr : connection->detail.c_str();
    return PrOk;
}

// The break points of a word as a mask: bit 31 - j set for a break after character j + 1.
// Only the word's letters are hyphenated, from its first letter to the first character that is
// none (punctuation around a word is no part of the patterns' words); the patterns see the
// letters in small letters, as they are written.
DWORD hyphenMaskOf(HyphenDict* patterns, const std::string& word)
{
    if (!patterns)
        return 0;
    size_t first = 0;
    while (first < word.size() && !isLetter(static_cast<unsigned char>(word[first])))
        ++first;
    size_t last = first;
    std::string letters;
    while (last < word.size() && isLetter(static_cast<unsigned char>(word[last])))
        letters += lowerOf(static_cast<unsigned char>(word[last++]));
    if (letters.empty())
        return 0;
    // Every character of code page 1252 is one character of the UTF-8 form, and the library
    // answers by characters of a UTF-8 pattern file, by bytes otherwise.
    const std::string text = patterns->utf8 ? toUtf8(letters) : letters;
    std::vector<char> hyphens(text.size() + 5, '0');
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    const int failed = hnj_hyphen_hyphenate3(patterns, text.c_str(), static_cast<int>(text.size()),
                                             hyphens.data(), nullptr, &rep, &pos, &cut, 0, 0, 0, 0);
    DWORD mask = 0;
    // No break after the word's last letter: the rest of the word follows it unbroken.
    for (size_t i = 0; !failed && i + 1 < letters.size(); ++i) {
        const size_t j = first + i;
        if ((hyphens[i] & 1) && j < 32)
            mask |= 1u << (31 - j);
    }
    // The library makes the replacement tables only for spelling-changing patterns, which it is
    // not given; should it make them, they are the caller's to free.
    if (rep) {
        for (size_t i = 0; i < text.size(); ++i)
            std::free(rep[i]);
        std::free(rep);
        std::free(pos);
        std::free(cut);
    }
    return mask;
}

PR_EXPORT DWORD PRword(void* record, DWORD code, DWORD /*flags*/)
{
    auto* r = static_cast<PRWordRecord*>(record);
    if (!r)
        return PrBadRequest;
    Connection* connection = connectionOf(r->connection);
    if (!connection)
        return fail(r->words, PrBadRequest, PrBadConnection);
    if (code == PrWordRelease) {
        r->suggestions = nullptr;
        return PrOk;
    }
    const std::string word = r->word ? std::string(r->word, strnlen(r->word, kMaxWordLength + 1)) : std::string();
    if (!validWord(word))
        return fail(r->words, PrBadRequest, PrBadFunction);
    switch (code) {
    case PrWordSuggest: {
        if (!connection->speller)
            return fail(r->words, PrBadRequest, PrBadHandle);
        std::vector<std::string> proposals;
        for (const std::string& s : connection->speller->suggest(toUtf8(word))) {
            std::string local;
            if (fromUtf8(s, local) && proposals.size() < kMaxSuggestions)
                proposals.push_back(local);
        }
        SuggestionStore& store = connection->suggestions;
        buildSuggestionList(proposals, store.chars, store.offsets, store.list);
        r->suggestions = &store.list;
        return PrOk;
    }
    case PrWordAdd: {
        const auto found = connection->dictionaries.find(r->dictionary);
        if (found == connection->dictionaries.end())
            return fail(r->words, PrBadRequest, PrBadHandle);
        found->second.words.push_back(word);
        if (connection->speller)
            connection->speller->add(toUtf8(word));
        return PrOk;
    }
    case PrWordHyphenate:
        r->hyphenMask = hyphenMaskOf(connection->hyphenation.get(), word);
        return r->hyphenMask ? PrOk : fail(r->words, PrWarning, PrWarnNoBreak);
    default:
        return fail(r->words, PrBadRequest, PrBadFunction);
    }
}
