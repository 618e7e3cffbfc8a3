// Temporary storage: start and stop, the directory list, the block index and the block calls.
#include "foundation/tmp.h"

#include "foundation/cfg.h"
#include "foundation/foundation_internal.h"
#include "foundation/mmioutil.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/sync.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kTmpSemaphoreName[] = "OLD ORVEX TEMP FILE, ZAVOTH QUENLIRA";
constexpr LONG kTmpSemaphoreMaximum = 100000;
constexpr int kTmpMaxId = 65534;
constexpr int kTmpMaxReferences = 65534;
constexpr char kTmpPatternName[] = "~TS60000.TMP";
constexpr size_t kTmpDigitsAt = 4; // position of "0000" in the pattern name
constexpr FOURCC kTmpProcCode = mmioFOURCC('O', 'T', 'M', 'P');

struct TmpDirectory {
    std::string folder;  // ends in a backslash; empty for an entry that repeats an earlier one
    bool configured;     // read from [TempPaths]
};

struct TmpBlock {
    int id = 0;
    int references = 1;
    int kind = 0;
    bool view = false;
    char digits[5] = {};  // kind 1: the four name characters
    int directory = 0;    // kind 1: index in the directory list
    std::string fileName; // kind 2
    HMMIO mmio = nullptr; // kind 3
    void* object = nullptr; // kind 4
    int userValue = 0;
    LONG offset = 0; // view: start of the window; kind 4: the object's offset
    LONG size = 0;   // view: size of the window; kind 4: the object's size
};

struct TmpState {
    int useCount = 0;
    std::vector<TmpBlock> blocks; // sorted by id
    std::vector<TmpDirectory> directories;
    HANDLE semaphore = nullptr;
    int instance = 0;
};

TmpState& tmpState()
{
    static TmpState state;
    return state;
}

// The module's one critical section; every entry point holds it for its whole run.
class TmpLock {
public:
    TmpLock() { EnterCriticalSection(&section()); }
    ~TmpLock() { LeaveCriticalSection(&section()); }
    TmpLock(const TmpLock&) = delete;
    TmpLock& operator=(const TmpLock&) = delete;

private:
    static CRITICAL_SECTION& section()
    {
        static struct Holder {
            Holder() { InitializeCriticalSection(&section); }
            CRITICAL_SECTION section;
        } holder;
        return holder.section;
    }
};

// The four name characters of a number: the first four of its "%04x" form.
void tmpDigits(unsigned number, char digits[5])
{
    char text[16];
    std::snprintf(text, sizeof text, "%04x", number);
    std::memcpy(digits, text, 4);
    digits[4] = '\0';
}

std::string tmpFileName(const TmpDirectory& directory, const char* digits)
{
    std::string name = directory.folder + kTmpPatternName;
    name.replace(directory.folder.size() + kTmpDigitsAt, 4, digits);
    return name;
}

TmpBlock* tmpFind(int id)
{
    std::vector<TmpBlock>& blocks = tmpState().blocks;
    auto it = std::lower_bound(blocks.begin(), blocks.end(), id,
                               [](const TmpBlock& block, int wanted) { return block.id < wanted; });
    return it != blocks.end() && it->id == id ? &*it : nullptr;
}

// Inserts a block with the smallest free id; returns it, or null when every id is taken.
TmpBlock* tmpNewBlock(int kind)
{
    std::vector<TmpBlock>& blocks = tmpState().blocks;
    int id = 1;
    auto it = blocks.begin();
    for (; it != blocks.end() && it->id == id; ++it)
        ++id;
    if (id > kTmpMaxId)
        return nullptr;
    TmpBlock block;
    block.id = id;
    block.kind = kind;
    return &*blocks.insert(it, block);
}

void tmpRemoveBlock(int id)
{
    std::vector<TmpBlock>& blocks = tmpState().blocks;
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(), [id](const TmpBlock& b) { return b.id == id; }),
                 blocks.end());
}

// The full file name of a block of kind 1 or 2, or "".
std::string tmpBlockFileName(const TmpBlock& block)
{
    const TmpState& state = tmpState();
    if (block.kind == TMP_KIND_FILE && block.directory >= 0 &&
        block.directory < static_cast<int>(state.directories.size()))
        return tmpFileName(state.directories[block.directory], block.digits);
    if (block.kind == TMP_KIND_NAMED_FILE)
        return block.fileName;
    return std::string();
}

// Creates a file exclusively: an existing name, also a link, is never opened or truncated.
HANDLE tmpCreateExclusive(const std::string& name)
{
    return CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool tmpSameFolder(const std::string& a, const std::string& b)
{
    return !a.empty() && lstrcmpi(a.c_str(), b.c_str()) == 0;
}

std::string tmpWithBackslash(const char* folder)
{
    std::string text = folder;
    if (!text.empty() && text.back() != '\\')
        text += '\\';
    return text;
}

// Free bytes where a directory lies. Asked of the folder itself rather than of its drive's
// root: on this platform folders of one drive letter can lie on different file systems.
ULONGLONG tmpFreeSpace(const TmpDirectory& directory)
{
    ULARGE_INTEGER available = {};
    if (directory.folder.empty() || !GetDiskFreeSpaceEx(directory.folder.c_str(), &available, nullptr, nullptr))
        return 0;
    return available.QuadPart;
}

// The system's temporary folder, the [TempPaths] folders up to the first empty key and the
// Windows folder, each once.
std::vector<TmpDirectory> tmpBuildDirectories()
{
    std::vector<TmpDirectory> directories;
    char folder[MAX_PATH];
    DWORD length = GetTempPath(MAX_PATH, folder);
    directories.push_back({length > 0 && length < MAX_PATH ? tmpWithBackslash(folder) : std::string(), false});
    for (int index = 0; CfgGetTempPath(index, folder, MAX_PATH) > 0; ++index) {
        std::string candidate = tmpWithBackslash(folder);
        for (const TmpDirectory& earlier : directories) {
            if (tmpSameFolder(earlier.folder, candidate))
                candidate.clear();
        }
        directories.push_back({candidate, true});
    }
    UINT windowsLength = GetWindowsDirectory(folder, MAX_PATH);
    std::string windows = windowsLength > 0 && windowsLength < MAX_PATH ? tmpWithBackslash(folder) : std::string();
    for (TmpDirectory& earlier : directories) {
        if (tmpSameFolder(earlier.folder, windows))
            earlier.folder.clear();
    }
    directories.push_back({windows, false});
    // Paths that leave no room for the file name cannot be used.
    for (TmpDirectory& directory : directories) {
        if (directory.folder.size() + sizeof kTmpPatternName > MAX_PATH)
            directory.folder.clear();
    }
    return directories;
}

// True for an ordinary file (not a link) that belongs to this user.
bool tmpIsOwnOrdinaryFile(const std::string& name)
{
    std::string host = platform::PathToHost(name.c_str());
    struct stat info;
    return !host.empty() && lstat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

// Deletes the files an unclean end left behind: only in the private temporary folder (the
// first directory), only names of the pattern and only the user's own ordinary files.
void tmpDeleteLeftovers(const TmpDirectory& directory)
{
    if (directory.folder.empty())
        return;
    std::string pattern = tmpFileName(directory, "????");
    WIN32_FIND_DATA found;
    HANDLE find = FindFirstFile(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::string> names;
    do {
        if (std::strlen(found.cFileName) == sizeof kTmpPatternName - 1 &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(directory.folder + found.cFileName);
    } while (FindNextFile(find, &found));
    FindClose(find);
    for (const std::string& name : names) {
        if (tmpIsOwnOrdinaryFile(name))
            DeleteFile(name.c_str());
    }
}

// Creates, writes, reads back and deletes a test file of this instance (id 0, which no block
// has) in the directory.
bool tmpDirectoryWorks(const TmpDirectory& directory, int instance)
{
    if (directory.folder.empty())
        return false;
    char digits[5];
    tmpDigits(static_cast<unsigned>(instance) * 4096, digits);
    std::string name = tmpFileName(directory, digits);
    HANDLE file = tmpCreateExclusive(name);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD moved = 0;
    char back = 0;
    bool works = WriteFile(file, "A", 1, &moved, nullptr) && moved == 1 &&
                 SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0 && ReadFile(file, &back, 1, &moved, nullptr) &&
                 moved == 1 && back == 'A';
    works = CloseHandle(file) && works;
    return DeleteFile(name.c_str()) && works;
}

// Drops the directories that do not work; when a configured one went, rewrites [TempPaths]
// with the configured directories that remain.
void tmpDropUnusableDirectories(TmpState& state)
{
    int configuredBefore = 0;
    bool configuredDropped = false;
    std::vector<TmpDirectory> usable;
    for (const TmpDirectory& directory : state.directories) {
        configuredBefore += directory.configured ? 1 : 0;
        if (tmpDirectoryWorks(directory, state.instance))
            usable.push_back(directory);
        else if (directory.configured)
            configuredDropped = true;
    }
    state.directories = usable;
    if (!configuredDropped)
        return;
    int index = 0;
    for (const TmpDirectory& directory : usable) {
        if (directory.configured)
            CfgSetTempPath(index++, directory.folder.c_str());
    }
    for (; index < configuredBefore; ++index)
        CfgSetTempPath(index, nullptr);
}

bool tmpOpenSemaphore(TmpState& state)
{
    state.semaphore = CreateSemaphore(nullptr, 1, kTmpSemaphoreMaximum, kTmpSemaphoreName);
    if (!state.semaphore)
        return false;
    state.instance = 0;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        LONG previous = 0;
        if (!ReleaseSemaphore(state.semaphore, 1, &previous)) {
            CloseHandle(state.semaphore);
            state.semaphore = nullptr;
            return false;
        }
        state.instance = static_cast<int>(previous);
    }
    return true;
}

void tmpCloseSemaphore(TmpState& state)
{
    if (!state.semaphore)
        return;
    WaitForSingleObject(state.semaphore, 0);
    CloseHandle(state.semaphore);
    state.semaphore = nullptr;
}

// Stops the module: deletes the files of temporary blocks still registered, frees the tables
// and gives back the instance number.
void tmpStop(TmpState& state)
{
    for (const TmpBlock& block : state.blocks) {
        if (block.kind == TMP_KIND_FILE && !block.view)
            DeleteFile(tmpBlockFileName(block).c_str());
    }
    state.blocks.clear();
    state.directories.clear();
    mmioInstallIOProc(kTmpProcCode, tmpIOProcedure, MMIO_REMOVEPROC | MMIO_GLOBALPROC);
    tmpCloseSemaphore(state);
    state.useCount = 0;
}

// Opens a block's data through the I/O procedure with the given mmio flags.
HMMIO tmpOpenBlock(const TmpBlock& block, DWORD flags)
{
    MMIOINFO info = {};
    info.fccIOProc = kTmpProcCode;
    info.adwInfo[0] = tmpInfoWord(block.id, block.kind, block.view);
    if (block.kind == TMP_KIND_MMIO)
        info.adwInfo[1] = static_cast<DWORD>(reinterpret_cast<uintptr_t>(block.mmio));
    if (block.view) {
        info.adwInfo[2] = static_cast<DWORD>(block.offset);
        info.dwReserved1 = static_cast<DWORD>(block.size);
    }
    std::string name = tmpBlockFileName(block);
    return mmioOpen(name.data(), &info, flags | MMIO_ALLOCBUF);
}

} // namespace

int TmpStartup()
{
    TmpLock lock;
    TmpState& state = tmpState();
    if (state.useCount > 0) {
        ++state.useCount;
        return 1;
    }
    if (!mmioInstallIOProc(kTmpProcCode, tmpIOProcedure, MMIO_INSTALLPROC | MMIO_GLOBALPROC))
        return 0;
    if (!tmpOpenSemaphore(state)) {
        mmioInstallIOProc(kTmpProcCode, tmpIOProcedure, MMIO_REMOVEPROC | MMIO_GLOBALPROC);
        return 0;
    }
    state.useCount = 1;
    state.directories = tmpBuildDirectories();
    if (CfgGetTempCleanup())
        CfgSetTempCleanup(0);
    else if (state.instance == 0)
        tmpDeleteLeftovers(state.directories.front());
    tmpDropUnusableDirectories(state);
    if (state.directories.empty())
        tmpStop(state);
    return state.useCount != 0 ? 1 : 0;
}

void TmpShutdown()
{
    TmpLock lock;
    TmpState& state = tmpState();
    if (state.useCount <= 0)
        return;
    if (--state.useCount > 0)
        return;
    tmpStop(state);
    CfgSetTempCleanup(1);
}

HMMIO TmpCreateFile(int* id, DWORD needed)
{
    TmpLock lock;
    *id = 0;
    TmpState& state = tmpState();
    if (state.useCount == 0)
        return nullptr;
    TmpBlock* block = tmpNewBlock(TMP_KIND_FILE);
    if (!block)
        return nullptr;
    int blockId = block->id;
    tmpDigits(static_cast<unsigned>(state.instance) * 4096 + static_cast<unsigned>(blockId), block->digits);
    for (size_t index = 0; index < state.directories.size(); ++index) {
        ULONGLONG space = tmpFreeSpace(state.directories[index]);
        if (space == 0 || space < needed)
            continue;
        block->directory = static_cast<int>(index);
        HMMIO mmio = tmpOpenBlock(*block, MMIO_CREATE | MMIO_READWRITE);
        if (mmio) {
            *id = blockId;
            return mmio;
        }
    }
    tmpRemoveBlock(blockId);
    return nullptr;
}

int TmpRegisterFileName(LPCSTR fileName)
{
    TmpLock lock;
    if (tmpState().useCount == 0 || !fileName)
        return 0;
    TmpBlock* block = tmpNewBlock(TMP_KIND_NAMED_FILE);
    if (!block)
        return 0;
    block->fileName = fileName;
    return block->id;
}

int TmpRegisterObject(LONG offset, void* object, LONG size)
{
    TmpLock lock;
    if (tmpState().useCount == 0 || !object)
        return 0;
    TmpBlock* block = tmpNewBlock(TMP_KIND_OBJECT);
    if (!block)
        return 0;
    block->object = object;
    block->offset = offset;
    block->size = size;
    return block->id;
}

int TmpRegisterMmio(HMMIO mmio)
{
    TmpLock lock;
    if (tmpState().useCount == 0 || !mmio)
        return 0;
    TmpBlock* block = tmpNewBlock(TMP_KIND_MMIO);
    if (!block)
        return 0;
    block->mmio = mmio;
    return block->id;
}

int TmpCreateView(int id, LONG offset, LONG size)
{
    TmpLock lock;
    TmpBlock* source = tmpFind(id);
    if (!source || source->kind == TMP_KIND_OBJECT || offset < 0 || size < 0)
        return 0;
    TmpBlock copy = *source;
    TmpBlock* view = tmpNewBlock(copy.kind);
    if (!view)
        return 0;
    int viewId = view->id;
    *view = copy;
    view->id = viewId;
    view->references = 1;
    view->view = true;
    view->offset = copy.offset + offset;
    view->size = size;
    return viewId;
}

int TmpAddRef(int id)
{
    TmpLock lock;
    TmpBlock* block = tmpFind(id);
    if (!block || block->references >= kTmpMaxReferences)
        return 0;
    ++block->references;
    return id;
}

void TmpRelease(int id)
{
    TmpLock lock;
    TmpBlock* block = tmpFind(id);
    if (!block || --block->references > 0)
        return;
    if (block->kind == TMP_KIND_FILE && !block->view)
        DeleteFile(tmpBlockFileName(*block).c_str());
    tmpRemoveBlock(id);
}

HMMIO TmpOpen(int id, int write)
{
    TmpLock lock;
    TmpBlock* block = tmpFind(id);
    if (!block || block->kind == TMP_KIND_OBJECT || (write && block->kind != TMP_KIND_FILE))
        return nullptr;
    return tmpOpenBlock(*block, write ? MMIO_READWRITE : MMIO_READ);
}

void* TmpOpenEx(int id, int write, LONG* offset, int* stream)
{
    TmpLock lock;
    TmpBlock* block = tmpFind(id);
    if (block && block->kind == TMP_KIND_OBJECT) {
        *offset = block->offset;
        *stream = 0;
        return block->object;
    }
    *stream = 1;
    return TmpOpen(id, write);
}

LONG TmpRead(HMMIO mmio, HPSTR buffer, LONG count)
{
    TmpLock lock;
    return mmioRead(mmio, buffer, count);
}

LONG TmpWrite(HMMIO mmio, const char* buffer, LONG count)
{
    TmpLock lock;
    return mmioWrite(mmio, buffer, count);
}

LONG TmpSeek(HMMIO mmio, LONG offset, int origin)
{
    TmpLock lock;
    if (mmioFlush(mmio, 0) != MMSYSERR_NOERROR)
        return -1;
    return mmioSeek(mmio, offset, origin);
}

int TmpClose(HMMIO mmio)
{
    TmpLock lock;
    return mmioClose(mmio, 0) == MMSYSERR_NOERROR ? 1 : 0;
}

int TmpGetFileName(int id, LPSTR buffer, int length)
{
    TmpLock lock;
    TmpBlock* block = tmpFind(id);
    if (!block || length <= 0 || (block->kind != TMP_KIND_FILE && block->kind != TMP_KIND_NAMED_FILE))
        return 0;
    fndCopyText(buffer, length, tmpBlockFileName(*block).c_str());
    return 1;
}

LONG TmpGetSize(int id)
{
    TmpLock lock;
    TmpBlock* block = tmpFind(id);
    if (!block)
        return 0;
    switch (block->kind) {
    case TMP_KIND_FILE:
    case TMP_KIND_NAMED_FILE:
        return MmioFileSize(tmpBlockFileName(*block).c_str());
    case TMP_KIND_MMIO:
        return block->view ? block->size : MmioGetSize(block->mmio);
    default:
        return block->size;
    }
}

int TmpSetUserValue(int id, int value)
{
    TmpLock lock;
    TmpBlock* block = tmpFind(id);
    if (!block)
        return 0;
    block->userValue = value;
    return 1;
}

int TmpGetUserValue(int id, int* value)
{
    TmpLock lock;
    TmpBlock* block = tmpFind(id);
    if (!block)
        return 0;
    *value = block->userValue;
    return 1;
}

bool tmpRelocateFile(int id, HANDLE* file, LONG at, const char* data, LONG count)
{
    TmpState& state = tmpState();
    TmpBlock* block = tmpFind(id);
    if (!block || block->kind != TMP_KIND_FILE || block->view)
        return false;
    DWORD length = GetFileSize(*file, nullptr);
    if (length == INVALID_FILE_SIZE)
        return false;
    ULONGLONG needed = static_cast<ULONGLONG>(length) + static_cast<ULONGLONG>(count);
    std::string oldName = tmpBlockFileName(*block);
    for (size_t index = 0; index < state.directories.size(); ++index) {
        if (static_cast<int>(index) == block->directory)
            continue;
        if (tmpFreeSpace(state.directories[index]) < needed)
            continue;
        std::string newName = tmpFileName(state.directories[index], block->digits);
        HANDLE moved = tmpCreateExclusive(newName);
        if (moved == INVALID_HANDLE_VALUE)
            continue;
        bool copied = SetFilePointer(*file, 0, nullptr, FILE_BEGIN) == 0;
        char chunk[8192];
        for (DWORD done = 0; copied && done < length;) {
            DWORD want = std::min<DWORD>(sizeof chunk, length - done);
            DWORD got = 0;
            DWORD put = 0;
            copied = ReadFile(*file, chunk, want, &got, nullptr) && got == want &&
                     WriteFile(moved, chunk, got, &put, nullptr) && put == got;
            done += got;
        }
        DWORD put = 0;
        copied = copied && SetFilePointer(moved, at, nullptr, FILE_BEGIN) == static_cast<DWORD>(at) &&
                 WriteFile(moved, data, static_cast<DWORD>(count), &put, nullptr) && put == static_cast<DWORD>(count);
        if (!copied) {
            CloseHandle(moved);
            DeleteFile(newName.c_str());
            continue;
        }
        CloseHandle(*file);
        DeleteFile(oldName.c_str());
        *file = moved;
        block->directory = static_cast<int>(index);
        return true;
    }
    return false;
}
