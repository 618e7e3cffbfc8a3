#include "fuzz/fuzzhyphen.h"

#include "textui/proofing/prlib.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// The language module's entry points, linked into the target rather than loaded.
extern "C" DWORD PRapp(void* record, DWORD code, DWORD flags);
extern "C" DWORD PRdb(void* record, DWORD code, DWORD flags);
extern "C" DWORD PRword(void* record, DWORD code, DWORD flags);

namespace {

// The temporary folder, one pair of files per process.
std::string hyphenFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/";
}

void writeFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Words as the text engine hands them over: plain, with punctuation around them, longer than
// the 32 break points a mask holds, with letters of the upper half of the code page, and none.
const char* const kWords[] = {
    "presentation", "hyphenation", "(typography),", "a", "ab",
    "antidisestablishmentarianismusqualifications", "\xDC" "berbelichtung", "na\xEF" "vet\xE9",
    "co-operation", "x1y2z3", "\xFF\xFE\xFD\xFC\xFB\xFA\xF9\xF8",
};

} // namespace

bool FuzzHyphenatePatterns(const uint8_t* data, size_t size)
{
    const std::string folder = hyphenFolder();
    const std::string stem = "vistelle-fuzz-hyphen-" + std::to_string(getpid());
    const std::string patterns = folder + stem + ".pat";
    const std::string dataFile = stem + ".dat";
    writeFile(patterns, data, size);
    const std::string setting = "Patterns=" + patterns + "\r\n";
    writeFile(folder + dataFile, setting.data(), setting.size());

    PRAppRecord app{};
    if (PRapp(&app, PrAppOpen, 0) != PrOk)
        return false;
    PRFileName file{};
    std::string name = dataFile;
    file.name = &name[0];
    std::strncpy(file.directory, folder.c_str(), sizeof(file.directory) - 1);
    PRDbRecord db{};
    db.connection = app.connection;
    db.userFile = 2;
    db.hyphenFile = &file;
    const bool opened = PRdb(&db, PrDbHyphenation, PrDbHyphenOpenFlag) == PrOk;
    if (opened) {
        for (const char* word : kWords) {
            PRWordRecord request{};
            request.word = word;
            request.connection = app.connection;
            PRword(&request, PrWordHyphenate, 0);
        }
        PRdb(&db, PrDbHyphenation, PrDbHyphenCloseFlag);
    }
    PRapp(&app, PrAppClose, 0);
    std::remove(patterns.c_str());
    std::remove((folder + dataFile).c_str());
    return opened;
}
