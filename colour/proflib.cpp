// Device profile library files: the profile and temporary folders, RIFF profile libraries, the
// extraction of a profile chunk into a file, the profile slots of the engine, and the engine's
// colour call-back between RGB and Lab.
//
// A library is untrusted input: every chunk header is checked against the end of its parent and
// of the file before anything is read or allocated.
#include "colour/colour_internal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

struct ClrProfileLibrary {
    FILE* file = nullptr;
    long length = 0;
};

namespace {

char g_profileDirPath[MAX_PATH];
char g_tempDirPath[MAX_PATH];
std::string g_privateTemp; // this process's own folder for temporary profile files

struct Chunk {
    char id[4];
    uint32_t size;
    long data; // file offset of the chunk's data
};

// The four characters of a resource string as a chunk identifier, padded with blanks.
void fourCC(const std::string& text, char out[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = i < static_cast<int>(text.size()) ? text[i] : ' ';
}

uint32_t le32(const BYTE* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Reads the chunk header at `offset`; false when it does not lie wholly before `end`.
bool readChunk(ClrProfileLibrary* library, long offset, long end, Chunk* chunk)
{
    BYTE head[8];
    if (offset < 0 || end - offset < 8 || std::fseek(library->file, offset, SEEK_SET) != 0 ||
        std::fread(head, 1, 8, library->file) != 8)
        return false;
    std::memcpy(chunk->id, head, 4);
    chunk->size = le32(head + 4);
    chunk->data = offset + 8;
    return static_cast<uint64_t>(chunk->size) <= static_cast<uint64_t>(end - chunk->data);
}

// Enters the outer "RIFF" chunk of the library form type; `end` gets the end of its data.
bool enterLibrary(ClrProfileLibrary* library, long* end)
{
    Chunk riff;
    char form[4], expected[4];
    fourCC(clrString(IDS_CLR_PROFLIB_FORM), expected);
    // A RIFF size beyond the file is cut to the file: its chunks are still checked one by one.
    if (!readChunk(library, 0, LONG_MAX, &riff) || std::memcmp(riff.id, "RIFF", 4) != 0 || riff.size < 4 ||
        std::fread(form, 1, 4, library->file) != 4 || std::memcmp(form, expected, 4) != 0)
        return false;
    *end = std::min<long>(library->length, riff.data + static_cast<long>(riff.size));
    return true;
}

// Finds the chunk `id` inside the library's outer chunk.
bool findChunk(ClrProfileLibrary* library, const char id[4], Chunk* found)
{
    long end = 0;
    if (!enterLibrary(library, &end))
        return false;
    long offset = 12;
    Chunk chunk;
    while (readChunk(library, offset, end, &chunk)) {
        if (std::memcmp(chunk.id, id, 4) == 0) {
            *found = chunk;
            return true;
        }
        offset = chunk.data + static_cast<long>(chunk.size) + (chunk.size & 1);
    }
    return false;
}

// The folder settings are returned with the file name in a buffer of this module; a path that
// does not fit gives an empty text rather than a shortened name.
const char* fillPath(char buffer[MAX_PATH], const std::string& folder, const char* fileName)
{
    std::string path = clrJoinPath(folder, fileName);
    if (path.size() >= MAX_PATH)
        path.clear();
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return buffer;
}

// Temporary profile files live in a private folder of this process (mode 0700), never under
// fixed names in the shared temporary folder.
const std::string& privateTempFolder()
{
    if (g_privateTemp.empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/vistelle-clr-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) != nullptr)
            g_privateTemp = name.data();
    }
    return g_privateTemp;
}

const UINT kExtractedFiles[] = {14898, 14899, 14900, 14848, 14849, 14850, 14851, 14852, 14853,
                                14854, 14855, 14856, 14857, 14860, 14861, 14862, 14863, 14864,
                                14865, 14866, 14867, 14868, 14869, 14870, 14873, 14880, 14881};

} // namespace

BOOL ClrReadProfileDirSetting(char* buffer, size_t size)
{
    if (size == 0)
        return FALSE;
    buffer[0] = '\0';
    const ClrHostServices& host = clrHost();
    std::string ini = clrAppIniPath();
    std::string section = clrString(IDS_CLR_PROFDIR_SECTION), key = clrString(IDS_CLR_PROFDIR_KEY);
    if (host.readProfilePath == nullptr || ini.empty() || section.empty() || key.empty())
        return FALSE;
    int read = host.readProfilePath(section.c_str(), key.c_str(), "", buffer, static_cast<int>(size), ini.c_str());
    buffer[size - 1] = '\0';
    return read > 0 && buffer[0] != '\0';
}

const char* ClrGetProfileDir(const char* fileName)
{
    char folder[MAX_PATH];
    if (!ClrReadProfileDirSetting(folder, sizeof folder))
        folder[0] = '\0';
    return fillPath(g_profileDirPath, folder, fileName);
}

const char* ClrGetTempDir(const char* fileName)
{
    return fillPath(g_tempDirPath, privateTempFolder(), fileName);
}

int ClrOpenProfileLibrary(const char* path, ClrProfileLibrary** handle, BOOL* readOnly)
{
    *handle = nullptr;
    *readOnly = FALSE;
    std::string native = clrNativePath(path);
    struct stat info;
    if (stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return ClrProfNoFile;
    FILE* file = std::fopen(native.c_str(), "r+b");
    if (file == nullptr) {
        file = std::fopen(native.c_str(), "rb");
        *readOnly = TRUE;
    }
    if (file == nullptr) {
        *readOnly = FALSE;
        return ClrProfOk;
    }
    ClrProfileLibrary* library = new (std::nothrow) ClrProfileLibrary();
    if (library == nullptr) {
        std::fclose(file);
        return ClrProfOk;
    }
    library->file = file;
    library->length = static_cast<long>(std::min<off_t>(info.st_size, LONG_MAX));
    *handle = library;
    Chunk first;
    if (!readChunk(library, 0, LONG_MAX, &first))
        return ClrProfOk; // no chunk can be entered
    long end = 0;
    return enterLibrary(library, &end) ? ClrProfOk : ClrProfNotLibrary;
}

void ClrCloseProfileLibrary(ClrProfileLibrary* handle)
{
    if (handle == nullptr)
        return;
    std::fclose(handle->file);
    delete handle;
}

int ClrReadProfileHeader(ClrProfileLibrary* handle, BYTE header[CLR_PROFILE_HEADER_SIZE])
{
    if (handle == nullptr)
        return ClrProfNotFound;
    char id[4];
    fourCC(clrString(IDS_CLR_PROFLIB_HEADER), id);
    Chunk chunk;
    if (!findChunk(handle, id, &chunk) || chunk.size < CLR_PROFILE_HEADER_SIZE ||
        std::fseek(handle->file, chunk.data, SEEK_SET) != 0 ||
        std::fread(header, 1, CLR_PROFILE_HEADER_SIZE, handle->file) != CLR_PROFILE_HEADER_SIZE)
        return ClrProfNotFound;
    return ClrProfOk;
}

int ClrExtractChunkToFile(ClrProfileLibrary* handle, const char* chunkId, const char* target)
{
    if (handle == nullptr || chunkId == nullptr)
        return ClrProfNotFound;
    char id[4];
    fourCC(chunkId, id);
    Chunk chunk;
    if (!findChunk(handle, id, &chunk))
        return ClrProfNotFound;
    std::string native = clrNativePath(target);
    FILE* out = std::fopen(native.c_str(), "wb");
    if (out == nullptr)
        return ClrProfCannotWrite;

    size_t bufferSize = std::min<size_t>(chunk.size, 32000);
    std::unique_ptr<BYTE[]> buffer;
    while (bufferSize >= 4 && !(buffer.reset(new (std::nothrow) BYTE[bufferSize]), buffer))
        bufferSize /= 2;
    int result = ClrProfOk;
    if (!buffer) {
        result = ClrProfNoMemory;
    } else if (std::fseek(handle->file, chunk.data, SEEK_SET) != 0) {
        result = ClrProfNotFound;
    } else {
        uint32_t remaining = chunk.size;
        while (remaining > 0) {
            size_t want = std::min<size_t>(bufferSize, remaining);
            size_t got = std::fread(buffer.get(), 1, want, handle->file);
            if (got == 0) { // the library ended or failed before the chunk did
                result = ClrProfNotFound;
                break;
            }
            if (std::fwrite(buffer.get(), 1, got, out) != got) {
                result = ClrProfCannotWrite;
                break;
            }
            remaining -= static_cast<uint32_t>(got);
        }
    }
    if (std::fclose(out) != 0 && result == ClrProfOk)
        result = ClrProfCannotWrite;
    if (result != ClrProfOk) // a partial profile must not be loaded later
        std::remove(native.c_str());
    return result;
}

int ClrExtractProfile(ClrProfileLibrary* handle, UINT chunkStringId, const char* target, int slot)
{
    std::string id = clrString(chunkStringId);
    int result = ClrExtractChunkToFile(handle, id.c_str(), target);
    if (result != ClrProfOk)
        return result;
    return ClrOpenProfileSlot(target, slot);
}

int ClrOpenProfileSlot(const char* path, int slot)
{
    DWORD profile = clrEngine().loadTransform(path);
    clrSetSlotHandle(slot, profile);
    return profile ? ClrProfOk : ClrProfEngineRefused;
}

int ClrCloseAllProfiles()
{
    for (int slot = 0; slot < CMS_CHANNEL_COUNT; ++slot) {
        DWORD profile = CmsGetSlotHandle(slot);
        if (profile) {
            clrEngine().freeTransform(profile);
            clrSetSlotHandle(slot, 0);
        }
    }
    clrFreeSlotTable();
    ClrDeleteProfileFiles(TRUE);
    return 0;
}

void ClrDeleteProfileFiles(BOOL profileFolder)
{
    char folder[MAX_PATH];
    // Without a profile folder nothing was extracted; names alone would point into the current
    // folder, whose files are not ours.
    if (profileFolder && !ClrReadProfileDirSetting(folder, sizeof folder))
        return;
    if (!profileFolder && privateTempFolder().empty())
        return;
    for (UINT id : kExtractedFiles) {
        std::string name = clrString(id);
        if (name.empty() || name.find_first_of("\\/") != std::string::npos)
            continue;
        const char* path = profileFolder ? ClrGetProfileDir(name.c_str()) : ClrGetTempDir(name.c_str());
        if (*path)
            std::remove(clrNativePath(path).c_str());
    }
}

int ProfLibRcsColor(int kind, const float input[3], float output[3])
{
    BYTE in[4] = {}, out[4] = {};
    switch (kind) {
    case 0: // RGB to Lab
        in[2] = static_cast<BYTE>(static_cast<int>(input[0] * 255));
        in[1] = static_cast<BYTE>(static_cast<int>(input[1] * 255));
        in[0] = static_cast<BYTE>(static_cast<int>(input[2] * 255));
        if (!CmsRgbToLabRows(nullptr, out, in, 1, 1))
            return -1;
        output[0] = out[0] * 0.39215687f;
        output[1] = static_cast<int8_t>(out[1]);
        output[2] = static_cast<int8_t>(out[2]);
        return 0;
    case 100: // Lab to RGB
        in[0] = static_cast<BYTE>(static_cast<int>(input[0] * 0.01f * 255));
        in[1] = static_cast<BYTE>(static_cast<int8_t>(static_cast<int>(input[1])));
        in[2] = static_cast<BYTE>(static_cast<int8_t>(static_cast<int>(input[2])));
        if (!CmsLabToRgbRows(nullptr, out, in, 1, 1))
            return -1;
        output[0] = out[2] / 255.0f;
        output[1] = out[1] / 255.0f;
        output[2] = out[0] / 255.0f;
        return 0;
    default:
        clrMessageBox("DEBUG MESSAGE >> ProfLibRcsColor not implemented for this entry", "DEBUG ONLY",
                      CLR_MB_OK);
        return 0;
    }
}
