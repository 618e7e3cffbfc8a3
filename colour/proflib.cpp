// Device profile library files: the profile and temporary folders, RIFF profile libraries, the
// extraction of a profile chunk into a file, the profile slots of the engine, and the engine's
// colour call-back between RGB and Lab.
//
// A library is untrusted input: every chunk header is checked against the end of its parent and
// of the file before anything is read or allocated.
#include "colour/colour_internal.h"

#include "platform/window/winuser.h"

#include "foundation/mmioutil.h"
#include "foundation/util.h"
#include "platform/system/mmio.h"
#include "platform/system/files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

struct ClrProfileLibrary {
    HMMIO mmio = nullptr;
    LONG length = 0; // bytes in the file: no chunk may reach beyond them
};

namespace {

// The module's state: the paths the two folder functions hand out, valid until their next call.
struct ProfLibState {
    char profileDirPath[MAX_PATH] = {};
    char tempDirPath[MAX_PATH] = {};
};

ProfLibState& proflibState()
{
    static ProfLibState state;
    return state;
}

FOURCC fourCC(const std::string& text)
{
    return mmioStringToFOURCC(text.c_str(), 0);
}

// Enters the outer "RIFF" chunk of the library form type from the start of the file.
bool enterLibrary(ClrProfileLibrary* library, MMCKINFO* outer)
{
    std::memset(outer, 0, sizeof *outer);
    outer->fccType = fourCC(clrString(IDS_CLR_PROFLIB_FORM));
    return mmioSeek(library->mmio, 0, SEEK_SET) == 0 &&
           mmioDescend(library->mmio, outer, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR;
}

// Finds chunk `id` inside the outer chunk and checks that its data lies wholly inside both the
// outer chunk and the file. The position is left at the chunk's data.
bool findChunk(ClrProfileLibrary* library, FOURCC id, MMCKINFO* outer, MMCKINFO* chunk)
{
    if (!enterLibrary(library, outer))
        return false;
    std::memset(chunk, 0, sizeof *chunk);
    chunk->ckid = id;
    if (mmioDescend(library->mmio, chunk, outer, MMIO_FINDCHUNK) != MMSYSERR_NOERROR)
        return false;
    int64_t end = static_cast<int64_t>(chunk->dwDataOffset) + chunk->cksize;
    int64_t outerEnd = static_cast<int64_t>(outer->dwDataOffset) + outer->cksize;
    return end <= library->length && end <= outerEnd;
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

// The system's temporary folder: the platform's per-user private folder, so that the fixed
// names of the work files never meet another user's files.
std::string tempFolder()
{
    char buffer[MAX_PATH] = {};
    DWORD length = GetTempPath(sizeof buffer, buffer);
    return length > 0 && length < sizeof buffer ? std::string(buffer) : std::string();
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
    std::string ini = clrAppIniPath();
    std::string section = clrString(IDS_CLR_PROFDIR_SECTION), key = clrString(IDS_CLR_PROFDIR_KEY);
    if (ini.empty() || section.empty() || key.empty())
        return FALSE;
    int read = UtlReadProfilePath(section.c_str(), key.c_str(), "", buffer, static_cast<int>(size), ini.c_str());
    buffer[size - 1] = '\0';
    return read > 0 && buffer[0] != '\0';
}

const char* ClrGetProfileDir(const char* fileName)
{
    char folder[MAX_PATH];
    if (!ClrReadProfileDirSetting(folder, sizeof folder))
        folder[0] = '\0';
    return fillPath(proflibState().profileDirPath, folder, fileName);
}

const char* ClrGetTempDir(const char* fileName)
{
    return fillPath(proflibState().tempDirPath, tempFolder(), fileName);
}

int ClrOpenProfileLibrary(const char* path, ClrProfileLibrary** handle, BOOL* readOnly)
{
    *handle = nullptr;
    *readOnly = FALSE;
    if (!clrIsFile(path))
        return ClrProfNoFile;
    std::vector<char> name(path, path + std::strlen(path) + 1);
    HMMIO mmio = mmioOpen(name.data(), nullptr, MMIO_READWRITE);
    if (mmio == nullptr) {
        mmio = mmioOpen(name.data(), nullptr, MMIO_READ);
        *readOnly = TRUE;
    }
    ClrProfileLibrary* library = mmio ? new (std::nothrow) ClrProfileLibrary() : nullptr;
    if (library == nullptr) {
        if (mmio)
            mmioClose(mmio, 0);
        *readOnly = FALSE;
        return ClrProfOk;
    }
    library->mmio = mmio;
    library->length = MmioGetSize(mmio);
    *handle = library;
    MMCKINFO first = {};
    if (mmioDescend(mmio, &first, nullptr, 0) != MMSYSERR_NOERROR)
        return ClrProfOk; // no chunk can be entered
    bool isLibrary = first.ckid == FOURCC_RIFF && first.fccType == fourCC(clrString(IDS_CLR_PROFLIB_FORM));
    return isLibrary ? ClrProfOk : ClrProfNotLibrary;
}

void ClrCloseProfileLibrary(ClrProfileLibrary* handle)
{
    if (handle == nullptr)
        return;
    mmioClose(handle->mmio, 0);
    delete handle;
}

int ClrReadProfileHeader(ClrProfileLibrary* handle, BYTE header[CLR_PROFILE_HEADER_SIZE])
{
    if (handle == nullptr)
        return ClrProfNotFound;
    MMCKINFO outer, chunk;
    if (!findChunk(handle, fourCC(clrString(IDS_CLR_PROFLIB_HEADER)), &outer, &chunk) ||
        chunk.cksize < CLR_PROFILE_HEADER_SIZE ||
        mmioRead(handle->mmio, reinterpret_cast<HPSTR>(header), CLR_PROFILE_HEADER_SIZE) != CLR_PROFILE_HEADER_SIZE)
        return ClrProfNotFound;
    mmioAscend(handle->mmio, &outer, 0);
    return ClrProfOk;
}

int ClrExtractChunkToFile(ClrProfileLibrary* handle, const char* chunkId, const char* target)
{
    if (handle == nullptr || chunkId == nullptr)
        return ClrProfNotFound;
    MMCKINFO outer, chunk;
    if (!findChunk(handle, fourCC(chunkId), &outer, &chunk))
        return ClrProfNotFound;
    std::vector<char> name(target, target + std::strlen(target) + 1);
    HMMIO out = mmioOpen(name.data(), nullptr, MMIO_CREATE | MMIO_WRITE);
    if (out == nullptr)
        return ClrProfCannotWrite;

    LONG bufferSize = static_cast<LONG>(std::min<DWORD>(chunk.cksize, 32000));
    std::unique_ptr<char[]> buffer;
    while (bufferSize >= 4 && !(buffer.reset(new (std::nothrow) char[bufferSize]), buffer))
        bufferSize /= 2;
    int result = ClrProfOk;
    if (!buffer) {
        result = ClrProfNoMemory;
    } else {
        DWORD remaining = chunk.cksize;
        while (remaining > 0) {
            LONG want = static_cast<LONG>(std::min<DWORD>(static_cast<DWORD>(bufferSize), remaining));
            LONG got = mmioRead(handle->mmio, buffer.get(), want);
            if (got <= 0) { // the library ended or failed before the chunk did
                result = ClrProfNotFound;
                break;
            }
            if (mmioWrite(out, buffer.get(), got) != got) {
                result = ClrProfCannotWrite;
                break;
            }
            remaining -= static_cast<DWORD>(got);
        }
    }
    mmioAscend(handle->mmio, &chunk, 0);
    mmioAscend(handle->mmio, &outer, 0);
    if (mmioClose(out, 0) != MMSYSERR_NOERROR && result == ClrProfOk)
        result = ClrProfCannotWrite;
    if (result != ClrProfOk) // a partial profile must not be loaded later
        MmioDeleteFile(target);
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
    if (!profileFolder && tempFolder().empty())
        return;
    for (UINT id : kExtractedFiles) {
        std::string name = clrString(id);
        if (name.empty() || name.find_first_of("\\/") != std::string::npos)
            continue;
        const char* path = profileFolder ? ClrGetProfileDir(name.c_str()) : ClrGetTempDir(name.c_str());
        if (*path)
            MmioDeleteFile(path);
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
                      MB_OK);
        return 0;
    }
}
