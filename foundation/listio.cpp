// List files: reading (both versions) and the safe save.
#include "foundation/listio.h"

#include "foundation/foundation_internal.h"
#include "foundation/mmioutil.h"
#include "platform/system/files.h"
#include "platform/system/littleendian.h"
#include "platform/system/mmio.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kLioSignature[12] = {'L', 'i', 's', 't', 'I', 'O', 0, 0, 2, 0, 0, 0};
constexpr DWORD kLioHeaderSize = 18;
constexpr DWORD kLioV1HeaderSize = 4;

// An open mmio file that closes itself.
class LioFile {
public:
    LioFile(const std::string& name, DWORD flags)
    {
        std::string copy = name;
        MMIOINFO info{};
        m_file = mmioOpen(copy.data(), &info, flags | MMIO_ALLOCBUF);
    }
    ~LioFile() { close(); }
    LioFile(const LioFile&) = delete;
    LioFile& operator=(const LioFile&) = delete;

    HMMIO handle() const { return m_file; }
    bool read(void* buffer, DWORD size)
    {
        return size == 0 || mmioRead(m_file, static_cast<HPSTR>(buffer), static_cast<LONG>(size)) == static_cast<LONG>(size);
    }
    bool write(const void* buffer, DWORD size)
    {
        return size == 0 ||
               mmioWrite(m_file, static_cast<const char*>(buffer), static_cast<LONG>(size)) == static_cast<LONG>(size);
    }
    // Closes the file; false when the last buffered bytes could not be written.
    bool close()
    {
        bool ok = !m_file || mmioClose(m_file, 0) == MMSYSERR_NOERROR;
        m_file = nullptr;
        return ok;
    }

private:
    HMMIO m_file = nullptr;
};

// A new list holding size bytes filled by fill; 0 when it cannot be had or fill fails.
template <class Fill>
LMList lioNewList(DWORD size, Fill fill)
{
    MemHandle list = 0;
    void* bytes = nullptr;
    if (!MemAllocLockedChecked(&list, &bytes, size, "listio", __LINE__))
        return 0;
    if (!fill(static_cast<BYTE*>(bytes))) {
        MemFree(list);
        return 0;
    }
    return list;
}

LMList lioReadVersion2(LioFile& file, LONG fileSize, int* callerValue)
{
    BYTE header[6];
    if (!file.read(header, sizeof(header)))
        return 0;
    DWORD size = fndGetDword(header, 2);
    // The size is checked against the file before anything is allocated.
    if (static_cast<LONGLONG>(size) > static_cast<LONGLONG>(fileSize) - kLioHeaderSize)
        return 0;
    LMList list = lioNewList(size, [&](BYTE* block) { return file.read(block, size) && lmBlockIsConsistent(block, size, true); });
    if (list && callerValue)
        *callerValue = platform::LeGet16(header);
    return list;
}

// Checks a version-1 block of 16-bit words: total, offset table inside, offsets ascending.
bool lioVersion1IsConsistent(const std::vector<BYTE>& old)
{
    DWORD size = static_cast<DWORD>(old.size());
    if (size < 8 || platform::LeGet16(&old[0]) != size)
        return false;
    DWORD n = platform::LeGet16(&old[2]);
    DWORD table = platform::LeGet16(&old[4]);
    DWORD tableEnd = table + 2 * (n + 1);
    if (table < 6 || tableEnd > size)
        return false;
    DWORD previous = tableEnd;
    for (DWORD index = 0; index <= n; ++index) {
        DWORD offset = platform::LeGet16(&old[table + 2 * index]);
        if (offset < previous || offset > size)
            return false;
        previous = offset;
    }
    return previous == size;
}

// Widens a version-1 block: the words become 32-bit, so everything after the header moves by 6
// and everything after the offset table by a further 2 x (n + 1).
LMList lioReadVersion1(LioFile& file, LONG fileSize, int* callerValue)
{
    if (mmioSeek(file.handle(), 0, SEEK_SET) != 0)
        return 0;
    BYTE header[kLioV1HeaderSize];
    if (!file.read(header, sizeof(header)))
        return 0;
    DWORD size = platform::LeGet16(header + 2);
    if (static_cast<LONGLONG>(size) > static_cast<LONGLONG>(fileSize) - kLioV1HeaderSize)
        return 0;
    std::vector<BYTE> old(size);
    if (!file.read(old.data(), size) || !lioVersion1IsConsistent(old))
        return 0;
    DWORD n = platform::LeGet16(&old[2]);
    DWORD table = platform::LeGet16(&old[4]);
    DWORD shift = 6 + 2 * (n + 1);
    DWORD total = size + shift;
    LMList list = lioNewList(total, [&](BYTE* block) {
        fndPutDword(block, 0, total);
        fndPutDword(block, 4, n);
        fndPutDword(block, 8, table + 6);
        std::memcpy(block + 12, &old[6], table - 6);
        for (DWORD index = 0; index <= n; ++index)
            fndPutDword(block, table + 6 + 4 * index, platform::LeGet16(&old[table + 2 * index]) + shift);
        DWORD records = table + 2 * (n + 1);
        std::memcpy(block + records + shift, &old[records], size - records);
        return lmBlockIsConsistent(block, total, false);
    });
    if (list && callerValue)
        *callerValue = platform::LeGet16(header);
    return list;
}

bool lioWriteList(const std::string& path, WORD callerValue, const BYTE* block, DWORD size)
{
    LioFile file(path, MMIO_WRITE);
    if (!file.handle())
        return false;
    BYTE header[6];
    platform::LePut16(header, callerValue);
    fndPutDword(header, 2, size);
    bool written = file.write(kLioSignature, sizeof(kLioSignature)) && file.write(header, sizeof(header)) &&
                   file.write(block, size);
    return file.close() && written;
}

// Renames from over to through the file I/O (an existing target is replaced atomically).
bool lioRename(const std::string& from, const std::string& to)
{
    return mmioRename(from.c_str(), to.c_str(), nullptr, 0) == MMSYSERR_NOERROR;
}

// Puts the complete temporary file in place of the target, keeping the previous file under
// the backup name when one is given. On failure the target is as it was.
bool lioReplace(const std::string& temporary, const std::string& target, const std::string& backup)
{
    bool backedUp = false;
    if (!backup.empty() && MmioFileExists(target.c_str())) {
        MmioDeleteFile(backup.c_str());
        if (!lioRename(target, backup))
            return false;
        backedUp = true;
    }
    if (lioRename(temporary, target))
        return true;
    if (backedUp)
        lioRename(backup, target);
    return false;
}

} // namespace

LMList LIOLoadList(LPCSTR directory, LPCSTR name, int, int* callerValue)
{
    if (callerValue)
        *callerValue = 0;
    LioFile file(std::string(directory) + name, MMIO_READ);
    if (!file.handle())
        return 0;
    LONG fileSize = MmioGetSize(file.handle());
    if (fileSize < 0)
        return 0;
    char signature[sizeof(kLioSignature)];
    if (file.read(signature, sizeof(signature)) && std::memcmp(signature, kLioSignature, sizeof(signature)) == 0)
        return lioReadVersion2(file, fileSize, callerValue);
    return lioReadVersion1(file, fileSize, callerValue);
}

int LIOSaveList(LPCSTR directory, LPCSTR name, LPCSTR backup, int, WORD callerValue, LMList list)
{
    const BYTE* block = static_cast<const BYTE*>(MemLock(list, 0));
    if (!block)
        return 0;
    fndBeginBusyCursor();
    // The new content goes to a file of its own, created exclusively beside the target.
    std::string folder = directory;
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    char temporary[MAX_PATH] = "";
    bool saved = false;
    if (GetTempFileName(folder.empty() ? "." : folder.c_str(), "lio", 0, temporary) != 0) {
        saved = lioWriteList(temporary, callerValue, block, LMBlockSize(block)) &&
                lioReplace(temporary, std::string(directory) + name, backup ? std::string(directory) + backup : "");
        if (!saved)
            MmioDeleteFile(temporary);
    }
    fndEndBusyCursor();
    return saved ? 1 : 0;
}
