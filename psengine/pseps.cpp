// Placed EPS files: copied into the document between @BeginEPS and @EndEPS, mapped from their
// bounding box onto the object; separated DCS files place the current plate's file instead.
// The files are untrusted: their size is bounded, they are only copied (never interpreted
// here), and a plate named inside a file is looked up only beside that file.
#include "psengine/psengine_internal.h"

#include "platform/system/paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum : UINT {
    IdKeyRecognizeDcs = 12566,
    IdBeginDocument = 13095,
    IdEndDocument = 13096,
    IdProcessPlateKey = 13123,
    IdPlateOffsetKey = 13124,
    IdPlateFileKey = 25413,
};

// Comments are looked for in the first (and for "(atend)" the last) bytes of a file.
constexpr size_t kCommentWindow = 8191;
constexpr size_t kDcsWindow = 4096;
// A DOS EPS file starts with this binary header: the PostScript section's offset and length.
constexpr unsigned char kDosEpsMagic[4] = {0xC5, 0xD0, 0xD3, 0xC6};
constexpr size_t kDosEpsHeader = 30;

uint32_t le32(const std::string& data, size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(data[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(data[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(data[at + 3])) << 24;
}

// Reads a whole file of at most PSMaxEpsBytes; false when it cannot be read or is larger.
bool readFile(const std::string& hostPath, std::string* out)
{
    FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (!file)
        return false;
    out->clear();
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, file);
        if (got == 0)
            break;
        if (out->size() + got > PSMaxEpsBytes) {
            ok = false;
            break;
        }
        out->append(buffer, got);
    }
    ok = ok && !std::ferror(file);
    std::fclose(file);
    return ok;
}

// The PostScript section of a file: a DOS EPS file's section as its header gives it (checked
// against the file), otherwise the whole file. False for a header that points outside the file.
bool postScriptSection(const std::string& data, std::string* out)
{
    if (data.size() >= 4 && std::memcmp(data.data(), kDosEpsMagic, 4) == 0) {
        if (data.size() < kDosEpsHeader)
            return false;
        const uint64_t offset = le32(data, 4);
        const uint64_t length = le32(data, 8);
        if (offset + length > data.size())
            return false;
        *out = data.substr(static_cast<size_t>(offset), static_cast<size_t>(length));
        return true;
    }
    *out = data;
    return true;
}

// The four numbers after the last (or first) "%%BoundingBox" of the text.
bool parseBox(const std::string& text, bool last, long values[4], bool* atEnd)
{
    const size_t at = last ? text.rfind("%%BoundingBox") : text.find("%%BoundingBox");
    if (at == std::string::npos)
        return false;
    const size_t colon = text.find(':', at);
    if (colon == std::string::npos)
        return false;
    const size_t lineEnd = text.find_first_of("\r\n", colon);
    const std::string value = text.substr(colon + 1, lineEnd == std::string::npos ? std::string::npos : lineEnd - colon - 1);
    *atEnd = value.find("(atend)") != std::string::npos;
    if (*atEnd)
        return false;
    const char* p = value.c_str();
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p)
            return false;
        values[i] = static_cast<long>(v);
        p = end;
    }
    return true;
}

// Copies the section: bytes unchanged (binary data included), only the Ctrl-D and Ctrl-Z bytes
// that DOS tools put before and after the text are left out, since a Ctrl-D ends the job on
// a printer.
void copyEps(PrnJob* job, const std::string& data)
{
    size_t begin = 0;
    size_t end = data.size();
    while (begin < end && (data[begin] == 4 || data[begin] == 26))
        ++begin;
    while (end > begin && (data[end - 1] == 4 || data[end - 1] == 26))
        --end;
    PSWriteBytes(job, data.data() + begin, static_cast<DWORD>(end - begin));
}

std::string directoryOf(const std::string& hostPath)
{
    const size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? std::string(".") : hostPath.substr(0, slash);
}

// The value after a key in the first bytes of the file: cut at "%", CR and LF.
std::string keyValue(const std::string& head, const std::string& key)
{
    const size_t at = head.find(key);
    if (at == std::string::npos)
        return std::string();
    std::string value = head.substr(at + key.size(), head.find_first_of("%\r\n", at + key.size()) - at - key.size());
    while (!value.empty() && value.front() == ' ')
        value.erase(value.begin());
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.pop_back();
    return value;
}

int placeSection(PrnJob* job, const std::string& section, const char* name, LONG width, LONG height,
                 const AffineMatrix* matrix, const FillRecord* fill, const OutlineRecord* outline)
{
    WorldRect box;
    // Without a bounding box, or with an empty one, the file cannot be mapped onto the object.
    if (!PSReadBoundingBox(section, &box) || box.right == box.left || box.top == box.bottom)
        return 0;
    PSWrite(job, "@rax ");
    PSWrite(job, "@BeginEPS\r\n");
    PSWrite(job, "%.5f %.5f Tl\r\n", job->PageRight * 0.0002834645669291339, job->PageTop * 0.0002834645669291339);
    AffineMatrix identity;
    MatSetIdentity(&identity);
    PSWriteMatrix(job, matrix ? matrix : &identity, TRUE);
    PSWrite(job, "concat\r\n");
    PSSetFill(job, fill);
    PSSetOutline(job, outline);
    PSWrite(job, "%.5f %.5f scale %d %d translate\r\n", static_cast<double>(width) / (box.right - box.left),
            static_cast<double>(height) / (box.top - box.bottom), static_cast<int>(-box.left),
            static_cast<int>(-box.bottom));
    PSWrite(job, "%s ", psText(IdBeginDocument).c_str());
    if (name)
        PSWrite(job, "%s", PSCommentValue(name).c_str());
    PSWrite(job, "\r\n");
    copyEps(job, section);
    PSWrite(job, "\r\n%s\r\n", psText(IdEndDocument).c_str());
    PSWrite(job, "@EndEPS\r\n");
    return 1;
}

} // namespace

BOOL PSReadBoundingBox(const std::string& data, WorldRect* out)
{
    long v[4];
    bool atEnd = false;
    const std::string head = data.substr(0, kCommentWindow);
    if (!parseBox(head, false, v, &atEnd)) {
        if (!atEnd)
            return FALSE;
        const std::string tail = data.size() > kCommentWindow ? data.substr(data.size() - kCommentWindow) : data;
        if (!parseBox(tail, true, v, &atEnd))
            return FALSE;
    }
    out->left = std::min(v[0], v[2]);
    out->right = std::max(v[0], v[2]);
    out->bottom = std::min(v[1], v[3]);
    out->top = std::max(v[1], v[3]);
    return TRUE;
}

std::vector<std::string> PSReadCustomColors(const std::string& data)
{
    const std::string key = "%%DocumentCustomColors:";
    const std::string head = data.substr(0, kCommentWindow);
    size_t at = head.find(key);
    std::string text = head;
    if (at != std::string::npos) {
        const size_t open = text.find('(', at);
        const size_t close = open == std::string::npos ? open : text.find(')', open);
        if (close != std::string::npos && text.substr(open, close - open).find("atend") != std::string::npos) {
            text = data.size() > kCommentWindow ? data.substr(data.size() - kCommentWindow) : data;
            at = text.rfind(key);
        }
    }
    std::vector<std::string> names;
    if (at == std::string::npos)
        return names;
    // The first name after the comment, then one more for every continuation line "%%+".
    size_t pos = at + key.size();
    for (;;) {
        const size_t open = text.find('(', pos);
        if (open == std::string::npos)
            break;
        if (!names.empty() && text.substr(pos, open - pos).find("%%+") == std::string::npos)
            break;
        const size_t close = text.find(')', open + 1);
        if (close == std::string::npos)
            break;
        names.push_back(text.substr(open + 1, std::min<size_t>(close - open - 1, 255)));
        pos = close + 1;
    }
    return names;
}

BOOL PSReadProcessColors(const std::string& data, BYTE cmyk[4])
{
    const std::string key = "%%DocumentProcessColors:";
    // The comment's names run up to the next comment.
    const auto namesAt = [&key](const std::string& text, size_t at) {
        const size_t start = at + key.size();
        const size_t end = text.find('%', start);
        return text.substr(start, end == std::string::npos ? end : end - start);
    };
    std::memset(cmyk, 0, 4);
    const std::string head = data.substr(0, kCommentWindow);
    size_t at = head.find(key);
    if (at == std::string::npos)
        return FALSE;
    std::string names = namesAt(head, at);
    if (names.find("(atend)") != std::string::npos) {
        const std::string tail = data.size() > kCommentWindow ? data.substr(data.size() - kCommentWindow) : data;
        at = tail.rfind(key);
        if (at == std::string::npos)
            return FALSE;
        names = namesAt(tail, at);
    }
    static const char* const plates[4] = {"Cyan", "Magenta", "Yellow", "Black"};
    BOOL any = FALSE;
    for (int i = 0; i < 4; ++i) {
        cmyk[i] = names.find(plates[i]) != std::string::npos ? 100 : 0;
        any = any || cmyk[i];
    }
    return any;
}

bool PSReadFileHead(const char* path, std::string* data)
{
    return path && readFile(platform::PathToHost(path), data);
}

int PSDetectDCS(const std::string& data)
{
    if (psProfileInt(IdKeyRecognizeDcs, 1) == 0)
        return 0;
    const std::string head = data.substr(0, kDcsWindow);
    static const char* const processKeys[] = {"%%CyanPlate:", "%%MagentaPlate:", "%%YellowPlate:", "%%BlackPlate:"};
    for (const char* key : processKeys)
        if (head.find(key) != std::string::npos)
            return 1;
    const size_t at = head.find("%%PlateFile:");
    if (at == std::string::npos)
        return 0;
    const size_t paren = head.find(')', at);
    const size_t percent = paren == std::string::npos ? std::string::npos : head.find('%', paren);
    if (paren != std::string::npos && head.substr(paren, percent - paren).find("EPS #") != std::string::npos)
        return 2;
    return 3;
}

int PSPlaceEPS(PrnJob* job, const char* path, LONG width, LONG height, const AffineMatrix* matrix,
               const FillRecord* fill, const OutlineRecord* outline)
{
    std::string data;
    std::string section;
    if (!path || !readFile(platform::PathToHost(path), &data) || !postScriptSection(data, &section))
        return 0;
    return placeSection(job, section, path, width, height, matrix, fill, outline);
}

int PSPlaceDCSPlate(PrnJob* job, const char* path, LONG width, LONG height, const AffineMatrix* matrix,
                    const FillRecord* fill, const OutlineRecord* outline, int kind)
{
    if (!psIsSeparating(job) || !job->State || !path)
        return 1;
    char plateName[40] = {};
    SepGetColorName(&job->State->CurPlate, plateName, 33);
    const int plateKind = PrnCurrentPlateKind(job);
    UINT keyId;
    if (kind == 1 && plateKind < 4)
        keyId = IdProcessPlateKey;
    else if (kind == 2)
        keyId = IdPlateOffsetKey;
    else if (kind == 3)
        keyId = IdPlateFileKey;
    else
        return 1;
    const std::string hostPath = platform::PathToHost(path);
    std::string composite;
    if (!readFile(hostPath, &composite))
        return 1;
    const std::string value = keyValue(composite.substr(0, kDcsWindow), psFormatName(keyId, plateName));
    if (value.empty())
        return 1;
    std::string plate;
    if (kind == 2) {
        // An offset and a length inside the same file, checked against it.
        char* end = nullptr;
        const unsigned long long offset = std::strtoull(value.c_str(), &end, 10);
        const unsigned long long length = std::strtoull(end, nullptr, 10);
        if (offset == 0 || length == 0 || offset > composite.size() || length > composite.size() - offset)
            return 1;
        plate = composite.substr(static_cast<size_t>(offset), static_cast<size_t>(length));
    } else {
        // Only the file name part counts, looked up beside the composite: a plate comment cannot
        // make the job copy a file from elsewhere.
        std::string name = value;
        const size_t cut = name.find_last_of("/\\:");
        if (cut != std::string::npos)
            name = name.substr(cut + 1);
        if (name.empty() || name == "." || name == "..")
            return 1;
        std::string data;
        if (!readFile(directoryOf(hostPath) + "/" + name, &data) || !postScriptSection(data, &plate))
            return 1;
    }
    return placeSection(job, plate, path, width, height, matrix, fill, outline);
}

int PSDrawLinkedGraphic(PrnJob* job, MappedImage* mapped, const char* path, LONG a, LONG b, const LONG* rect,
                        const AffineMatrix* matrix, const FillRecord* fill, const OutlineRecord* outline)
{
    std::string data;
    if (!path || !readFile(platform::PathToHost(path), &data))
        return 0;
    // The object's own space: the rectangle's lower-left corner at the origin, then placed.
    AffineMatrix place;
    MatSetIdentity(&place);
    MatTranslate(&place, rect[0], rect[3]);
    if (matrix)
        MatMultiply(&place, matrix);
    const LONG width = rect[2] - rect[0];
    const LONG height = rect[1] - rect[3];
    const int kind = PSDetectDCS(data);
    if (kind == 0) {
        std::string section;
        if (!postScriptSection(data, &section))
            return 0;
        return placeSection(job, section, path, width, height, &place, fill, outline);
    }
    if (psIsSeparating(job))
        return PSPlaceDCSPlate(job, path, width, height, &place, fill, outline, kind);
    return mapped ? PSDrawImage(job, mapped, a, b, rect, matrix, fill, outline) : 0;
}
