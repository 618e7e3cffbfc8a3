// The two-colour pattern file: reading records, rewriting the file and sharing equal bitmaps.
#include "fills/patternfile.h"

#include "fills/blocklists.h"
#include "foundation/cfg.h"
#include "foundation/uiutil.h"
#include "platform/system/files.h"
#include "platform/system/littleendian.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr LPCSTR kPatFileName = "ORVEXTSL.BPT";
constexpr LPCSTR kPatTempName = "TEMP.BPT";
constexpr DWORD kPatCountSize = 2;
constexpr DWORD kPatFirstRecord = kPatCountSize + 4 * kPatFileMaxCount; // 802
constexpr DWORD kPatBitmapHeader = 40;

struct PatFileState {
    int useCount = 0;
    int count = 0;
};

PatFileState& patFileState()
{
    static PatFileState state;
    return state;
}

std::string patFilePath(LPCSTR name)
{
    char folder[MAX_PATH] = {};
    if (CfgGetCustomDir(folder, sizeof folder) <= 0)
        return std::string();
    return std::string(folder) + name;
}

// The pattern file opened for reading; each read names its position.
class PatReader {
public:
    explicit PatReader(const std::string& path)
        : m_file(path.empty() ? INVALID_HANDLE_VALUE
                              : CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~PatReader()
    {
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
    }
    PatReader(const PatReader&) = delete;
    PatReader& operator=(const PatReader&) = delete;

    bool isOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    // Reads exactly size bytes at offset.
    bool readAt(DWORD offset, void* buffer, DWORD size)
    {
        LONG high = 0;
        DWORD done = 0;
        return SetFilePointer(m_file, static_cast<LONG>(offset), &high, FILE_BEGIN) == offset && high == 0 &&
               ReadFile(m_file, buffer, size, &done, nullptr) && done == size;
    }

private:
    HANDLE m_file;
};

// Writes the bytes as a new file at path in one go; a partial file is deleted.
bool patWriteNewFile(const std::string& path, const std::vector<BYTE>& bytes)
{
    HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
              done == bytes.size() && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    if (!ok)
        DeleteFile(path.c_str());
    return ok;
}

// The whole size of the block a head describes, or 0 when its header is not a pattern's.
DWORD patBlockSizeOfHead(const BYTE* head)
{
    LONG width = static_cast<LONG>(platform::LeGet32(head + 4));
    LONG height = static_cast<LONG>(platform::LeGet32(head + 8));
    if (width < 1 || width > 256 || height < 1 || height > 256)
        return 0;
    DWORD size = kPatternHeadSize + PatternBitsSize(static_cast<DWORD>(width), static_cast<DWORD>(height));
    return PatternBlockIsValid(head, size) ? size : 0;
}

bool patBlockIsValid(MemHandle block)
{
    return block && PatternBlockIsValid(MemLock(block, 0), MemSize(block));
}

// Reads the record of pattern index from the open file into a new block. The header is checked
// before anything is allocated.
MemHandle patReadRecord(PatReader& file, int index)
{
    BYTE offsetField[4];
    if (!file.readAt(kPatCountSize + 4 * static_cast<DWORD>(index), offsetField, sizeof offsetField))
        return 0;
    DWORD offset = platform::LeGet32(offsetField);
    BYTE head[kPatternHeadSize] = {};
    if (offset == 0 || !file.readAt(offset, head, kPatBitmapHeader))
        return 0;
    DWORD size = patBlockSizeOfHead(head);
    MemHandle block = 0;
    void* data = nullptr;
    if (size == 0 || !MemAllocLocked(&block, &data, size))
        return 0;
    std::memcpy(data, head, kPatBitmapHeader);
    if (!file.readAt(offset + kPatBitmapHeader, static_cast<BYTE*>(data) + kPatBitmapHeader,
                     size - kPatBitmapHeader)) {
        MemFree(block);
        return 0;
    }
    return block;
}

int patReadCount()
{
    std::string path = patFilePath(kPatFileName);
    if (path.empty())
        return 0;
    PatReader file(path);
    if (!file.isOpen()) {
        // A missing file holds no patterns; one that is there but cannot be opened is a fault.
        patFileState().count = 0;
        return GetFileAttributes(path.c_str()) == INVALID_FILE_ATTRIBUTES ? 1 : 0;
    }
    BYTE countField[kPatCountSize];
    int count = file.readAt(0, countField, sizeof countField) ? static_cast<SHORT>(platform::LeGet16(countField)) : 0;
    patFileState().count = count < 0 ? 0 : count > kPatFileMaxCount ? kPatFileMaxCount : count;
    return 1;
}

// Holds a use for the length of one call, so the count is read when no other use is open.
class PatFileUse {
public:
    PatFileUse() { PatFileStartup(); }
    ~PatFileUse() { PatFileShutdown(); }
    PatFileUse(const PatFileUse&) = delete;
    PatFileUse& operator=(const PatFileUse&) = delete;
};

class PatBusy {
public:
    PatBusy() { UiBeginBusyCursor(); }
    ~PatBusy() { UiEndBusyCursor(); }
    PatBusy(const PatBusy&) = delete;
    PatBusy& operator=(const PatBusy&) = delete;
};

// Appends the block's bytes to the new file's image and its offset to the table; false for a
// block that is not a valid pattern.
bool patAppendRecord(std::vector<BYTE>& image, MemHandle block, int slot)
{
    if (!patBlockIsValid(block))
        return false;
    platform::LePut32(image.data() + kPatCountSize + 4 * slot, static_cast<DWORD>(image.size()));
    const BYTE* data = static_cast<const BYTE*>(MemLock(block, 0));
    image.insert(image.end(), data, data + MemSize(block));
    return true;
}

// Writes every readable pattern but skipIndex, then appended when given, to the temporary file
// and puts it in place of the pattern file. Returns the number of patterns written, or -1 with
// the pattern file untouched.
int patRewrite(int skipIndex, MemHandle appended)
{
    std::string target = patFilePath(kPatFileName);
    std::string temporary = patFilePath(kPatTempName);
    if (target.empty())
        return -1;
    PatBusy busy;
    std::vector<BYTE> image(kPatFirstRecord, 0);
    int written = 0;
    PatReader in(target);
    // A pattern file that is there but cannot be read must not be replaced by one without its
    // patterns.
    if (!in.isOpen() && GetFileAttributes(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        return -1;
    for (int index = 0; index < patFileState().count; ++index) {
        if (index == skipIndex)
            continue;
        MemHandle block = patReadRecord(in, index);
        if (!block)
            continue; // a damaged record is left out and the later ones move up
        written += patAppendRecord(image, block, written);
        MemFree(block);
        UiStepBusyCursor();
    }
    if (appended && (written >= kPatFileMaxCount || !patAppendRecord(image, appended, written++)))
        return -1;
    platform::LePut16(image.data(), static_cast<WORD>(written));
    // The replacement is one step, so the pattern file is always the old or the complete new one.
    if (!patWriteNewFile(temporary, image) || !MoveFileEx(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFile(temporary.c_str());
        return -1;
    }
    patFileState().count = written;
    return written;
}

} // namespace

MemHandle PatternCreate(LONG width, LONG height, const BYTE* bits)
{
    if (width < 1 || width > 256 || height < 1 || height > 256)
        return 0;
    DWORD bitsSize = PatternBitsSize(static_cast<DWORD>(width), static_cast<DWORD>(height));
    MemHandle block = 0;
    void* data = nullptr;
    if (!MemAllocLocked(&block, &data, kPatternHeadSize + bitsSize))
        return 0;
    BYTE* p = static_cast<BYTE*>(data);
    std::memset(p, 0, kPatternHeadSize);
    platform::LePut32(p, kPatBitmapHeader);
    platform::LePut32(p + 4, static_cast<DWORD>(width));
    platform::LePut32(p + 8, static_cast<DWORD>(height));
    platform::LePut16(p + 12, 1);
    platform::LePut16(p + 14, 1);
    platform::LePut32(p + 20, bitsSize);
    std::memset(p + 44, 255, 3); // colour 1 white; colour 0 stays black
    if (bits)
        std::memcpy(p + kPatternHeadSize, bits, bitsSize);
    else
        std::memset(p + kPatternHeadSize, 0xFF, bitsSize);
    return block;
}

int PatFileStartup()
{
    if (patFileState().useCount++ > 0)
        return 1;
    return patReadCount();
}

void PatFileShutdown()
{
    if (patFileState().useCount == 0)
        return;
    if (--patFileState().useCount == 0)
        patFileState().count = 0;
}

int PatFileGetCount()
{
    PatFileUse use;
    return patFileState().count;
}

MemHandle PatFileLoad(int index)
{
    PatFileUse use;
    if (index < 0 || index >= patFileState().count)
        return 0;
    PatReader file(patFilePath(kPatFileName));
    return file.isOpen() ? patReadRecord(file, index) : 0;
}

int PatFileAdd(MemHandle block)
{
    PatFileUse use;
    if (patFileState().count >= kPatFileMaxCount || !patBlockIsValid(block))
        return -1;
    int written = patRewrite(-1, block);
    return written < 0 ? -1 : written - 1;
}

int PatFileDelete(int index)
{
    PatFileUse use;
    if (index < 0 || index >= patFileState().count)
        return -1;
    return patRewrite(index, 0) < 0 ? -1 : 1;
}

MemHandle PatFileIntern(MemHandle block)
{
    return PatternBlockIntern(block);
}
