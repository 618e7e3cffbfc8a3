// The thesaurus library: the entry points of textui/proofing/relib.h over MyThes.
//
// A thesaurus file of the data folder is a short text file of "key=value" lines naming the
// MyThes index and data files ("Index=..." and "Data=..."). It is read as untrusted input
// (bounded size, both names required). Databases are complete-entry databases: one look-up
// gives every meaning of the word with its synonyms. Words travel in code page 1252; meanings
// and synonyms that code page 1252 cannot show are left out.
#include "textui/proofing/relib.h"

#include <cstdio> // mythes.hxx needs FILE declared first

#include <mythes.hxx>

#include <cctype>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxDataFile = 16 * 1024;
constexpr size_t kMaxWord = 100;

std::string toUtf8(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c >= 0xA0) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += '?';
        }
    }
    return out;
}

// Latin-1 range only; FALSE for anything else.
bool fromUtf8(const char* text, std::string& out)
{
    out.clear();
    for (const char* p = text; *p;) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++p;
        } else if ((c == 0xC2 || c == 0xC3) && p[1]) {
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(p[1]) & 0x3F));
            p += 2;
        } else {
            return false;
        }
    }
    return true;
}

struct Meaning {
    std::string word;
    std::string label;
    std::vector<std::string> synonyms;
    std::vector<std::string> notes;
};

// What a look-up built: the records the engine reads and the texts they point to.
struct Result {
    std::vector<Meaning> meanings;
    std::vector<RESynonym> synonymRecords;
    std::vector<std::vector<RESynonym*>> synonymPointers;
    std::vector<REMeaning> meaningRecords;
    std::vector<REMeaning*> meaningPointers;
    REMeaningList list{};
};

struct Database {
    REDatabaseBlock block{};
    REStatus status{};
    std::unique_ptr<MyThes> thesaurus;
    std::string encoding;
    std::vector<Meaning> found;
    Result result;
};

struct Block {
    LONG kind = 0;
    void* data = nullptr;
    void* parent = nullptr;
    REStatus status{};
    std::unique_ptr<REAppBlock> app;
    std::unique_ptr<Database> database;
    std::unique_ptr<REEntryListBlock> entryList;
    std::vector<char> wordBuffer;
    std::unique_ptr<REEntryBlock> entry;
    std::unique_ptr<REParameterBlock> parameter;
    LONG firstEntry = 1;
};

struct Library {
    std::vector<std::unique_ptr<Block>> blocks;
};

Library& library()
{
    static Library state;
    return state;
}

Block* blockOf(const void* data, LONG kind)
{
    for (auto& b : library().blocks)
        if (b->data == data && (kind == 0 || b->kind == kind))
            return b.get();
    return nullptr;
}

LONG failWith(REStatus* status, LONG kind, SHORT code)
{
    if (status) {
        status->kind = kind;
        status->warning = kind == REStatusWarning ? code : 0;
        status->error = kind == REStatusError ? code : 0;
    }
    return REFailed;
}

LONG succeed(REStatus* status)
{
    if (status)
        *status = REStatus{};
    return 0;
}

bool readManifest(const std::string& path, std::string& index, std::string& data)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string text(kMaxDataFile + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (static_cast<size_t>(in.gcount()) > kMaxDataFile)
        return false;
    text.resize(static_cast<size_t>(in.gcount()));
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("Index=", 0) == 0)
            index = line.substr(6);
        else if (line.rfind("Data=", 0) == 0)
            data = line.substr(5);
    }
    return !index.empty() && !data.empty() && std::ifstream(index) && std::ifstream(data);
}

std::string pathOf(const char* const* files)
{
    if (!files || !files[0] || !files[1])
        return {};
    std::string directory(files[0], strnlen(files[0], kReHostPathChars));
    for (char& c : directory)
        if (c == '\\')
            c = '/';
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    return directory + std::string(files[1], strnlen(files[1], 80));
}

// A line's part of speech "(adj)" becomes the label; a synonym's "(generic term)" or similar
// tail becomes its note.
void splitNote(const std::string& text, std::string& word, std::string& note)
{
    const size_t open = text.rfind(" (");
    if (open != std::string::npos && !text.empty() && text.back() == ')') {
        word = text.substr(0, open);
        note = text.substr(open + 2, text.size() - open - 3);
    } else {
        word = text;
        note.clear();
    }
}

std::vector<Meaning> lookUp(Database& db, const std::string& word)
{
    std::vector<Meaning> meanings;
    for (int attempt = 0; attempt < 2 && meanings.empty(); ++attempt) {
        std::string key = word;
        if (attempt == 1)
            for (char& c : key)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string encoded = db.encoding == "UTF-8" ? toUtf8(key) : key;
        mentry* entries = nullptr;
        const int count = db.thesaurus->Lookup(encoded.c_str(), static_cast<int>(encoded.size()), &entries);
        for (int i = 0; i < count; ++i) {
            const mentry& e = entries[i];
            Meaning m;
            // The definition begins with the part of speech in parentheses: that is the label.
            std::string label = e.defn ? e.defn : "";
            const size_t close = label.find(')');
            label = !label.empty() && label.front() == '(' && close != std::string::npos ? label.substr(1, close - 1)
                                                                                          : std::string();
            m.label = label;
            for (int s = 0; s < e.count; ++s) {
                std::string local, synonym, note;
                if (!e.psyns[s] || !fromUtf8(e.psyns[s], local))
                    continue;
                // The first field of a line is the part of speech, already the label.
                if (s == 0 && local.size() >= 2 && local.front() == '(' && local.back() == ')')
                    continue;
                splitNote(local, synonym, note);
                if (synonym.empty() || synonym.size() > kMaxWord)
                    continue;
                m.synonyms.push_back(synonym);
                m.notes.push_back(note);
            }
            if (m.synonyms.empty())
                continue;
            m.word = m.synonyms.front();
            meanings.push_back(std::move(m));
        }
        if (entries)
            db.thesaurus->CleanUpAfterLookup(&entries, count);
    }
    return meanings;
}

void buildResult(Database& db)
{
    Result& r = db.result;
    r = Result{};
    r.meanings = db.found;
    size_t total = 0;
    for (const Meaning& m : r.meanings)
        total += m.synonyms.size();
    r.synonymRecords.reserve(total);
    for (Meaning& m : r.meanings) {
        std::vector<RESynonym*> pointers;
        for (size_t i = 0; i < m.synonyms.size(); ++i) {
            r.synonymRecords.push_back({m.synonyms[i].c_str(), m.notes[i].empty() ? nullptr : m.notes[i].c_str()});
            pointers.push_back(&r.synonymRecords.back());
        }
        r.synonymPointers.push_back(std::move(pointers));
    }
    for (size_t i = 0; i < r.meanings.size(); ++i) {
        REMeaning record{};
        record.word = r.meanings[i].word.c_str();
        record.label = r.meanings[i].label.empty() ? nullptr : r.meanings[i].label.c_str();
        record.entryId = static_cast<LONG>(i + 1);
        record.synonymCount = static_cast<SHORT>(r.synonymPointers[i].size());
        record.synonyms = r.synonymPointers[i].data();
        r.meaningRecords.push_back(record);
    }
    for (REMeaning& m : r.meaningRecords)
        r.meaningPointers.push_back(&m);
    r.list.count = static_cast<SHORT>(r.meaningRecords.size());
    r.list.meanings = r.meaningPointers.data();
}

} // namespace

#define RE_EXPORT extern "C" __attribute__((visibility("default")))

RE_EXPORT LONG REmemory(void** handle, void* parent, LONG kind, LONG action, LONG /*zero*/)
{
    if (!handle)
        return REFailed;
    Library& lib = library();
    if (action == REActionEnd) {
        for (auto it = lib.blocks.begin(); it != lib.blocks.end(); ++it)
            if ((*it)->data == *handle) {
                lib.blocks.erase(it);
                *handle = nullptr;
                return 0;
            }
        return REFailed;
    }
    if (action != REActionStart)
        return REFailed;
    *handle = nullptr;
    auto block = std::make_unique<Block>();
    block->kind = kind;
    block->parent = parent;
    switch (kind) {
    case REKindApp:
        block->app = std::make_unique<REAppBlock>();
        block->app->id = 1;
        block->app->status = &block->status;
        block->data = block->app.get();
        break;
    case REKindDatabase:
        if (!blockOf(parent, REKindApp))
            return REFailed;
        block->database = std::make_unique<Database>();
        block->database->block.status = &block->database->status;
        block->data = &block->database->block;
        break;
    case REKindEntryList:
    case REKindEntry:
    case REKindParameter: {
        Block* db = blockOf(parent, REKindDatabase);
        if (!db)
            return REFailed;
        if (kind == REKindEntryList) {
            block->entryList = std::make_unique<REEntryListBlock>();
            block->wordBuffer.assign(kMaxWord + 1, '\0');
            block->entryList->word = block->wordBuffer.data();
            block->entryList->status = &block->status;
            block->entryList->firstEntry = &block->firstEntry;
            block->data = block->entryList.get();
        } else if (kind == REKindEntry) {
            block->entry = std::make_unique<REEntryBlock>();
            block->entry->status = &block->status;
            block->data = block->entry.get();
        } else {
            block->parameter = std::make_unique<REParameterBlock>();
            block->parameter->status = &block->status;
            block->data = block->parameter.get();
        }
        break;
    }
    default:
        return REFailed;
    }
    *handle = block->data;
    lib.blocks.push_back(std::move(block));
    return 0;
}

RE_EXPORT LONG REapp(void* block, LONG /*code*/, LONG action)
{
    Block* b = blockOf(block, REKindApp);
    if (!b)
        return REFailed;
    return action == REActionStart || action == REActionEnd ? succeed(&b->status)
                                                            : failWith(&b->status, REStatusError, REErrBadBlock);
}

RE_EXPORT LONG REdb(void* block, LONG /*code*/, LONG action)
{
    Block* b = blockOf(block, REKindDatabase);
    if (!b)
        return REFailed;
    Database& db = *b->database;
    if (action == REActionEnd) {
        db.thesaurus.reset();
        db.result = Result{};
        return succeed(&db.status);
    }
    std::string index, data;
    if (!readManifest(pathOf(db.block.files), index, data))
        return failWith(&db.status, REStatusError, REErrNoFile);
    db.thesaurus = std::make_unique<MyThes>(index.c_str(), data.c_str());
    const char* encoding = db.thesaurus->get_th_encoding();
    if (!encoding) {
        db.thesaurus.reset();
        return failWith(&db.status, REStatusError, REErrDamagedFile);
    }
    db.encoding = encoding;
    db.block.flags |= REDbCompleteEntries;
    db.block.type = 1;
    db.block.longestWord38 = static_cast<SHORT>(kMaxWord);
    db.block.longestWord40 = static_cast<SHORT>(kMaxWord);
    db.block.longestLabel44 = 40;
    return succeed(&db.status);
}

RE_EXPORT LONG REentlst(void* block, LONG /*code*/, LONG /*action*/)
{
    Block* b = blockOf(block, REKindEntryList);
    if (!b)
        return REFailed;
    Block* dbBlock = blockOf(b->parent, REKindDatabase);
    Database* db = dbBlock ? dbBlock->database.get() : nullptr;
    if (!db || !db->thesaurus)
        return failWith(&b->status, REStatusError, REErrBadBlock);
    const std::string word(b->wordBuffer.data(), strnlen(b->wordBuffer.data(), kMaxWord));
    db->found = word.empty() ? std::vector<Meaning>() : lookUp(*db, word);
    if (db->found.empty())
        return failWith(&b->status, REStatusWarning, REWarnNotFound);
    b->firstEntry = 1;
    return succeed(&b->status);
}

RE_EXPORT LONG REentry(void* block, LONG /*code*/, LONG action)
{
    Block* b = blockOf(block, REKindEntry);
    if (!b)
        return REFailed;
    // A complete-entry database has one entry per word: the first read is also the last.
    if (action == REActionNext)
        return failWith(&b->status, REStatusError, REErrBadBlock);
    b->entry->data = b->entry->id;
    b->status = REStatus{REStatusWarning, REWarnLastEntry, 0};
    return 0;
}

RE_EXPORT LONG REetpar1(void* block, LONG /*code*/, LONG action)
{
    Block* b = blockOf(block, REKindParameter);
    if (!b || !b->parameter->database)
        return REFailed;
    Block* dbBlock = blockOf(b->parameter->database, REKindDatabase);
    if (!dbBlock)
        return failWith(&b->status, REStatusError, REErrBadBlock);
    if (action != REActionStart)
        return succeed(&b->status);
    buildResult(*dbBlock->database);
    b->parameter->result = &dbBlock->database->result.list;
    return succeed(&b->status);
}

RE_EXPORT LONG REetpar2(void* block, LONG /*code*/, LONG /*action*/)
{
    // Meaning-by-meaning databases only; every database here is a complete-entry one.
    Block* b = blockOf(block, REKindParameter);
    return b ? failWith(&b->status, REStatusError, REErrBadBlock) : REFailed;
}
