// The arrowhead library: shapes, loading the library file, editing and rewriting it.
#include "fills/arrowlib.h"

#include "fills/blocklists.h"
#include "fills/fillmodule.h"
#include "foundation/cfg.h"
#include "foundation/memkept.h"
#include "foundation/res.h"
#include "platform/system/files.h"
#include "platform/system/littleendian.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"
#include "platform/system/paths.h"

#include <cstring>
#include <string>

namespace {

// Resource strings of the library.
enum : UINT {
    IDS_ARROW_FILE = 22553,
    IDS_ARROW_TEMP_FILE = 22554,
    IDS_ARROW_REPLACE_FAILED = 22586, // format: the library file's path
    IDS_ARROW_CAPTION = 22587,
};

// Allocation failures are reported under this module name with these lines.
constexpr LPCSTR kArrowModule = "arrfile";
constexpr int kArrowLineOffsetTable = 753;
constexpr int kArrowLineEntries = 773;
constexpr int kArrowLineWriteTable = 992;

// A record's fixed head: line end offset, node count, point offset, unused word.
constexpr DWORD kArrowHeadSize = kArrowShapeTypes;
// The file's count field.
constexpr DWORD kArrowCountSize = 2;

enum ArrowEdit { ArrowEditReplace = 1, ArrowEditDelete = 2, ArrowEditAppend = 3 };

// Each entry is 8 bytes: the shape's handle and 4 bytes of 0.
constexpr DWORD kArrowEntrySize = 8;

// The library's shapes in memory. Their blocks go with the memory manager's last level, while
// the library may stay started across it: it then loads its file again on its next use.
struct ArrowLibShapes {
    bool loaded = false;
    SHORT count = 0;
    MemHandle entries = 0; // kArrowEntrySize bytes per entry
};

struct ArrowLibState {
    int useCount = 0;
    MemKept<ArrowLibShapes> shapes;
};

ArrowLibState& arrowLibState()
{
    static ArrowLibState state;
    return state;
}

int ArrowLibLoad();

ArrowLibShapes& arrowLib()
{
    ArrowLibState& state = arrowLibState();
    ArrowLibShapes& shapes = state.shapes.Get();
    if (state.useCount > 0 && !shapes.loaded) {
        shapes.loaded = true;
        (void)ArrowLibLoad();
    }
    return shapes;
}

MemHandle arrowEntry(int index)
{
    const BYTE* entries = static_cast<const BYTE*>(MemLock(arrowLib().entries, 0));
    return entries ? platform::LeGet32(entries + kArrowEntrySize * static_cast<DWORD>(index)) : 0;
}

void arrowSetEntry(BYTE* entries, int index, MemHandle block)
{
    BYTE* entry = entries + kArrowEntrySize * static_cast<DWORD>(index);
    platform::LePut32(entry, block);
    platform::LePut32(entry + 4, 0);
}

// An open file that closes itself.
class ArrowFileHandle {
public:
    explicit ArrowFileHandle(HANDLE file) : m_file(file) {}
    ~ArrowFileHandle() { close(); }
    ArrowFileHandle(const ArrowFileHandle&) = delete;
    ArrowFileHandle& operator=(const ArrowFileHandle&) = delete;

    bool isOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    bool seek(DWORD position)
    {
        LONG high = 0;
        SetLastError(ERROR_SUCCESS);
        return SetFilePointer(m_file, static_cast<LONG>(position), &high, FILE_BEGIN) == position &&
               GetLastError() == ERROR_SUCCESS;
    }
    DWORD position()
    {
        return SetFilePointer(m_file, 0, nullptr, FILE_CURRENT);
    }
    bool read(void* buffer, DWORD size)
    {
        DWORD done = 0;
        return ReadFile(m_file, buffer, size, &done, nullptr) && done == size;
    }
    bool write(const void* buffer, DWORD size)
    {
        DWORD done = 0;
        return WriteFile(m_file, buffer, size, &done, nullptr) && done == size;
    }
    bool flush() { return FlushFileBuffers(m_file) != FALSE; }
    // The file's length; files beyond 4 GB count as 4 GB - 1, which no valid offset reaches.
    ULONGLONG size()
    {
        DWORD high = 0;
        DWORD low = GetFileSize(m_file, &high);
        if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS)
            return 0;
        return high ? 0xFFFFFFFFull : low;
    }
    // Closes the file; false when closing failed.
    bool close()
    {
        bool closed = m_file == INVALID_HANDLE_VALUE || CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_file;
};

// Reads the record at offset into a new shape block. The head is read first, so the node count
// is checked against the file's length and the record's layout before anything is allocated.
MemHandle arrowReadRecord(ArrowFileHandle& file, ULONGLONG fileSize, DWORD offset)
{
    BYTE head[kArrowHeadSize];
    if (offset + static_cast<ULONGLONG>(kArrowHeadSize) > fileSize || !file.seek(offset) ||
        !file.read(head, sizeof head))
        return 0;
    DWORD size = ArrowShapeSize(platform::LeGet16(head + kArrowShapeNodeCount));
    if (offset + static_cast<ULONGLONG>(size) > fileSize)
        return 0;
    MemHandle block = 0;
    void* data = nullptr;
    if (!MemAllocLocked(&block, &data, size))
        return 0;
    BYTE* bytes = static_cast<BYTE*>(data);
    std::memcpy(bytes, head, sizeof head);
    if (!file.read(bytes + kArrowHeadSize, size - kArrowHeadSize) || !ArrowBlockIsValid(bytes, size)) {
        MemFree(block);
        return 0;
    }
    return block;
}

// Loads the library file into an empty library. Returns 1 when every record was read; the
// readable ones are kept in any case.
int ArrowLibLoad()
{
    ArrowFileHandle file(CreateFile(FillCustomFilePath(IDS_ARROW_FILE).c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.isOpen())
        return 0;
    ULONGLONG fileSize = file.size();
    BYTE countField[kArrowCountSize];
    if (!file.read(countField, sizeof countField))
        return 0;
    int count = static_cast<SHORT>(platform::LeGet16(countField));
    if (count < 0)
        count = 0;
    if (count > kArrowLibMaxCount)
        count = kArrowLibMaxCount;
    if (count == 0)
        return 1;

    MemHandle table = 0;
    void* tableData = nullptr;
    DWORD tableSize = 4 * static_cast<DWORD>(count);
    if (!MemAllocLockedChecked(&table, &tableData, tableSize, kArrowModule, kArrowLineOffsetTable))
        return 0;
    const BYTE* offsets = static_cast<const BYTE*>(tableData);
    if (!file.read(tableData, tableSize)) {
        MemFree(table);
        return 0;
    }
    MemHandle entries = 0;
    void* entryData = nullptr;
    if (!MemAllocLockedChecked(&entries, &entryData, kArrowEntrySize * static_cast<DWORD>(count), kArrowModule,
                               kArrowLineEntries)) {
        MemFree(table);
        return 0;
    }
    int result = 1;
    for (int index = 0; index < count; ++index) {
        MemHandle block = arrowReadRecord(file, fileSize, platform::LeGet32(offsets + 4 * index));
        if (!block)
            result = 0;
        arrowSetEntry(static_cast<BYTE*>(entryData), index, block);
    }
    MemFree(table);
    arrowLib().entries = entries;
    arrowLib().count = static_cast<SHORT>(count);
    return result;
}

// Puts the written temporary file in place of the library file in one step, so the library
// file is always either the old one or the complete new one. On failure warns and returns 0.
int ArrowReplaceFile(const std::string& temporary, const std::string& target)
{
    if (MoveFileEx(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
        return 1;
    std::string format = ResLoadString(IDS_ARROW_REPLACE_FAILED);
    std::string caption = ResLoadString(IDS_ARROW_CAPTION);
    // The path goes in as text, never as a format of its own.
    std::string text = format;
    std::string::size_type at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, platform::PathForUser(target));
    MessageBox(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    return 0;
}

// Writes the shapes to the temporary file and puts it in place of the library file. Empty
// entries are left out. offsets is scratch room of 4 bytes per shape. Returns 1 when the
// library file holds the shapes.
int ArrowLibWriteFile(const MemHandle* shapes, int count, BYTE* offsets)
{
    std::string target = FillCustomFilePath(IDS_ARROW_FILE);
    std::string temporary = FillCustomFilePath(IDS_ARROW_TEMP_FILE);
    if (target.empty() || temporary.empty())
        return 0;
    int written = 0;
    for (int index = 0; index < count; ++index)
        written += shapes[index] != 0;

    ArrowFileHandle file(CreateFile(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.isOpen())
        return 0;
    BYTE countField[kArrowCountSize];
    platform::LePut16(countField, static_cast<WORD>(written));
    bool ok = file.write(countField, sizeof countField) &&
              file.seek(kArrowCountSize + 4 * static_cast<DWORD>(written));
    int slot = 0;
    for (int index = 0; ok && index < count; ++index) {
        if (!shapes[index])
            continue;
        platform::LePut32(offsets + 4 * slot++, file.position());
        ok = file.write(MemLock(shapes[index], 0), MemSize(shapes[index]));
    }
    ok = ok && file.seek(kArrowCountSize) && file.write(offsets, 4 * static_cast<DWORD>(written)) &&
         file.flush();
    ok = file.close() && ok;
    if (!ok) {
        // A partial file is of no use to anyone.
        DeleteFile(temporary.c_str());
        return 0;
    }
    return ArrowReplaceFile(temporary, target);
}

bool arrowShapeIsValid(MemHandle block)
{
    return block && ArrowBlockIsValid(MemLock(block, 0), MemSize(block));
}

// Changes the library and rewrites the file. The change is kept only when the file was
// written, so the library in memory always matches its file.
int ArrowLibEdit(int index, MemHandle block, ArrowEdit operation)
{
    int count = arrowLib().count;
    if (operation != ArrowEditAppend && (index < 0 || index >= count))
        return 0;
    if (operation != ArrowEditDelete && !arrowShapeIsValid(block))
        return 0;
    if (operation == ArrowEditAppend && count >= kArrowLibMaxCount)
        return 0;

    MemHandle copy = 0;
    if (operation != ArrowEditDelete && !(copy = MemDuplicate(0, block)))
        return 0;
    // The entries after the change, first in memory of their own.
    int newCount = operation == ArrowEditDelete ? count - 1 : operation == ArrowEditAppend ? count + 1 : count;
    MemHandle shapes[kArrowLibMaxCount] = {};
    for (int from = 0, to = 0; from < count; ++from) {
        if (from == index && operation == ArrowEditDelete)
            continue;
        shapes[to++] = from == index && operation == ArrowEditReplace ? copy : arrowEntry(from);
    }
    if (operation == ArrowEditAppend)
        shapes[count] = copy;

    // The entry block grows before the file is written, so that keeping the change cannot fail.
    void* entryData = nullptr;
    bool roomOk = true;
    if (operation == ArrowEditAppend) {
        DWORD size = kArrowEntrySize * static_cast<DWORD>(newCount);
        MemHandle& entries = arrowLib().entries;
        if (entries)
            roomOk = MemReAllocLocked(&entries, &entryData, size) != 0;
        else
            roomOk = MemAllocLockedChecked(&entries, &entryData, size, kArrowModule, kArrowLineEntries) != 0;
    }
    MemHandle table = 0;
    void* tableData = nullptr;
    int result = 0;
    if (roomOk && MemAllocLockedChecked(&table, &tableData, 4 * static_cast<DWORD>(newCount > 0 ? newCount : 1),
                                        kArrowModule, kArrowLineWriteTable)) {
        result = ArrowLibWriteFile(shapes, newCount, static_cast<BYTE*>(tableData));
        MemFree(table);
    }
    if (!result) {
        MemFree(copy);
        return 0;
    }
    if (operation != ArrowEditAppend)
        MemFree(arrowEntry(index));
    entryData = MemLock(arrowLib().entries, 0);
    for (int to = 0; to < newCount; ++to)
        arrowSetEntry(static_cast<BYTE*>(entryData), to, shapes[to]);
    arrowLib().count = static_cast<SHORT>(newCount);
    return 1;
}

} // namespace

MemHandle ArrowShapeCreate(LONG lineEnd, WORD nodes, const BYTE* types, const POINT* points)
{
    if (nodes && (!types || !points))
        return 0;
    MemHandle block = 0;
    void* data = nullptr;
    if (!MemAllocLocked(&block, &data, ArrowShapeSize(nodes)))
        return 0;
    BYTE* bytes = static_cast<BYTE*>(data);
    platform::LePutI32(bytes + kArrowShapeLineEnd, lineEnd);
    platform::LePut16(bytes + kArrowShapeNodeCount, nodes);
    platform::LePut16(bytes + kArrowShapePointOffset, static_cast<WORD>(nodes + 7));
    if (nodes)
        std::memcpy(bytes + kArrowShapeTypes, types, nodes);
    BYTE* point = bytes + 11 + nodes;
    for (WORD i = 0; i < nodes; ++i, point += 8) {
        platform::LePutI32(point, points[i].x);
        platform::LePutI32(point + 4, points[i].y);
    }
    return block;
}

BOOL ArrowShapeArrays(MemHandle block, BYTE** points, BYTE** types)
{
    if (points)
        *points = nullptr;
    if (types)
        *types = nullptr;
    BYTE* bytes = static_cast<BYTE*>(MemLock(block, 0));
    if (!block || !ArrowBlockIsValid(bytes, MemSize(block)))
        return FALSE;
    if (points)
        *points = bytes + 4 + platform::LeGet16(bytes + kArrowShapePointOffset);
    if (types)
        *types = bytes + kArrowShapeTypes;
    return TRUE;
}

int ArrowLibStart()
{
    ++arrowLibState().useCount;
    ArrowLibShapes& shapes = arrowLibState().shapes.Get();
    if (shapes.loaded)
        return 1;
    shapes.loaded = true;
    return ArrowLibLoad();
}

void ArrowLibStop()
{
    if (arrowLibState().useCount <= 0 || --arrowLibState().useCount > 0)
        return;
    ArrowLibShapes& shapes = arrowLibState().shapes.Get();
    for (int index = 0; index < shapes.count; ++index)
        MemFree(arrowEntry(index));
    MemFreeHandle(&shapes.entries);
    shapes = {};
}

int ArrowLibCount()
{
    return arrowLib().count;
}

MemHandle ArrowLibGet(int index)
{
    return index >= 0 && index < arrowLib().count ? arrowEntry(index) : 0;
}

int ArrowLibFind(MemHandle block)
{
    if (!block)
        return -1;
    for (int index = 0; index < arrowLib().count; ++index)
        if (arrowEntry(index) == block)
            return index;
    return -1;
}

int ArrowLibReplace(int index, MemHandle block)
{
    return ArrowLibEdit(index, block, ArrowEditReplace);
}

int ArrowLibDelete(int index)
{
    return ArrowLibEdit(index, 0, ArrowEditDelete);
}

int ArrowLibAppend(MemHandle block)
{
    ArrowLibStart();
    int result = ArrowLibEdit(-1, block, ArrowEditAppend);
    ArrowLibStop();
    return result;
}
