// The conformance pass: a file that the printer driver wrapped around the engine's document is
// rewritten as one document that follows the structuring conventions: one header with the page
// count deferred, the prolog and setup with their resources named as resources, the pages, and
// one trailer listing what the document supplies and needs. The rewrite is written beside the
// file and renamed over it, so the file is either replaced whole or left as it was.
#include "psengine/psengine_internal.h"

#include "platform/system/files.h"
#include "platform/system/paths.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum : UINT {
    IdPrologEnd = 13094,
    IdTrailerMarker = 13098,
    IdProcsetName = 13130,
};

constexpr size_t kMaxLine = 255;
constexpr size_t kHeaderWindow = 1024;

// The next line from pos: at most 255 characters, its CR and LF run included. *complete is
// false when the data ends before the line does.
std::string nextLine(const std::string& data, size_t* pos, size_t end, bool* complete)
{
    const size_t start = *pos;
    size_t i = start;
    while (i < end && i - start < kMaxLine && data[i] != '\r' && data[i] != '\n')
        ++i;
    bool ended = i - start >= kMaxLine;
    while (i < end && i - start < kMaxLine && (data[i] == '\r' || data[i] == '\n')) {
        ++i;
        ended = true;
    }
    *complete = ended;
    *pos = i;
    return data.substr(start, i - start);
}

bool has(const std::string& line, const std::string& text)
{
    return !text.empty() && line.find(text) != std::string::npos;
}

std::string cutAtLineEnd(std::string text)
{
    const size_t end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

void markFontSupplied(PrnJob* job, const std::string& name)
{
    PSFontResources* list = job->State ? job->State->FontResources : nullptr;
    if (!list)
        return;
    const std::string font = cutAtLineEnd(name);
    for (int i = 0; i < list->count; ++i)
        if (font == list->entries[i].firstName) {
            list->entries[i].resourceKind = PSResourceSupplied;
            return;
        }
}

bool copyHeader(const PrnJob* job, const std::string& data, std::string* out)
{
    size_t pos = 0;
    const size_t end = std::min(data.size(), kHeaderWindow);
    while (pos < end) {
        bool complete = false;
        const std::string line = nextLine(data, &pos, end, &complete);
        if (!complete)
            return false;
        if (has(line, "%%Requirements: None"))
            continue;
        if (has(line, "%%Pages: "))
            *out += "%%Pages: (atend)\r\n";
        else if (has(line, "%%LanguageLevel: 1") && (job->PSOptions & PSOptLevel2))
            *out += "%%LanguageLevel: 2\r\n";
        else if (has(line, "%%BeginProlog"))
            return true;
        else
            *out += line;
        if (has(line, "%%EndComments"))
            return true;
    }
    return false;
}

bool copyProlog(PrnJob* job, const std::string& data, std::string* out, size_t* resume)
{
    const std::string marker = psText(IdPrologEnd);
    size_t pos = 0;
    bool copying = false;
    while (pos < data.size()) {
        const size_t lineStart = pos;
        bool complete = false;
        const std::string line = nextLine(data, &pos, data.size(), &complete);
        if (!copying) {
            if (has(line, "%%EndComments")) {
                copying = true;
            } else if (has(line, "%%BeginProlog")) {
                copying = true;
                pos = lineStart;
            }
            continue;
        }
        if (has(line, "%EndDocument")) {
            if (has(line, marker)) {
                *out += line;
                *resume = pos;
                return true;
            }
            continue;
        }
        if (has(line, "%%EndSetup") || has(line, "%%Page:") || has(line, "%%BeginPageSetup") ||
            has(line, "%%BeginDocument:"))
            continue;
        if (has(line, "%%EndPageSetup")) {
            *out += "%%EndSetup\r\n";
        } else if (has(line, "%%BeginFont:")) {
            const size_t blank = line.find(' ');
            const std::string rest = blank == std::string::npos ? std::string("\r\n") : line.substr(blank + 1);
            *out += "%%BeginResource: font " + rest;
            markFontSupplied(job, rest);
        } else if (has(line, "%%BeginResource: font")) {
            *out += line;
            markFontSupplied(job, line.substr(line.find("font ") + 5));
        } else if (has(line, "%%BeginResource: file ")) {
            *out += "%%BeginResource: procset " + line.substr(line.find(" file ") + 6);
        } else if (has(line, "%%EndFont")) {
            *out += "%%EndResource\r\n";
        } else {
            *out += line;
        }
    }
    return false;
}

bool copyBody(const std::string& data, size_t* pos, std::string* out)
{
    const std::string trailer = psText(IdTrailerMarker);
    while (*pos < data.size()) {
        const size_t lineStart = *pos;
        bool complete = false;
        const std::string line = nextLine(data, pos, data.size(), &complete);
        if (has(line, trailer)) {
            *pos = lineStart;
            return true;
        }
        *out += line;
    }
    return false;
}

// Appends what PSWrite formats for the job into a string.
DWORD appendOutput(void* data, const void* bytes, DWORD count)
{
    static_cast<std::string*>(data)->append(static_cast<const char*>(bytes), count);
    return count;
}

std::string resourceComments(const PrnJob* job)
{
    std::string text;
    PrnJob copy = *job;
    copy.Output = appendOutput;
    copy.OutputData = &text;
    copy.ErrorFlag = 0;
    PSWrite(&copy, "%%%%Pages: %d\r\n", static_cast<int>(job->PagesStarted));
    PSWrite(&copy, "%%%%DocumentSuppliedResources: procset %s 6.0 0\r\n", psText(IdProcsetName).c_str());
    psWriteFontComments(&copy, job->State ? job->State->FontResources : nullptr, true);
    return text;
}

void copyTrailer(const PrnJob* job, const std::string& data, size_t pos, std::string* out)
{
    bool complete = false;
    // The marker line itself is not copied.
    nextLine(data, &pos, data.size(), &complete);
    bool trailerSeen = false;
    while (pos < data.size()) {
        const std::string line = nextLine(data, &pos, data.size(), &complete);
        if (has(line, "%%EndDocument") || has(line, "%%PageTrailer") || has(line, "%%Pages:"))
            continue;
        if (has(line, "%%PageResources:") || has(line, "%%DocumentSuppliedResources:") ||
            has(line, "%%DocumentNeededResources:")) {
            size_t next = pos;
            while (next < data.size()) {
                const size_t at = next;
                const std::string more = nextLine(data, &next, data.size(), &complete);
                if (!has(more, "%%+")) {
                    next = at;
                    break;
                }
            }
            pos = next;
            continue;
        }
        if (has(line, "%%Trailer")) {
            if (trailerSeen)
                continue;
            trailerSeen = true;
        }
        if (has(line, "%%EOF"))
            *out += resourceComments(job);
        *out += line;
    }
}

bool readAll(const std::string& path, std::string* out)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out->append(buffer, got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

} // namespace

BOOL PSMakeFileConforming(PrnJob* job)
{
    std::string dir = job->OutputDir;
    if (!dir.empty() && dir.back() != '\\')
        dir += '\\';
    const std::string path = platform::PathToHost((dir + psFileNamePart(job->OutputPath)).c_str());
    std::string data;
    if (!readAll(path, &data))
        return FALSE;
    std::string out;
    size_t pos = 0;
    if (!copyHeader(job, data, &out) || !copyProlog(job, data, &out, &pos) || !copyBody(data, &pos, &out))
        return FALSE;
    copyTrailer(job, data, pos, &out);
    // The rewrite keeps the file's own permissions and leaves it whole when it fails.
    return platform::FileWriteAtomically(path, out, 0644) ? TRUE : FALSE;
}
