#include "objects/sound/soundfile.h"

#include "foundation/tmp.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

#include <cstring>

IMPLEMENT_SERIAL(WSoundFileObject, CObject, VERSIONABLE_SCHEMA | 1)

WSoundFileObject::WSoundFileObject(const std::string& fileName, int blockId, DWORD dataOffset)
    : name(fileName), block(blockId), dataStart(dataOffset), selStart(dataOffset), selEnd(dataOffset)
{
    if (!Open())
        return;
    const LONG end = mmioSeek(handle, 0, SEEK_END);
    if (end < 0)
        error = SND_ERR_SEEK;
    else
        dataEnd = static_cast<DWORD>(end);
    Close(0);
}

WSoundFileObject::WSoundFileObject(const WSoundFileObject& source)
    : name(source.name), block(source.block ? TmpAddRef(source.block) : 0), dataStart(source.dataStart),
      dataEnd(source.dataEnd), current(source.current), cursors(source.cursors), selStart(source.selStart), selEnd(source.selEnd),
      keepOpen(source.keepOpen), looping(source.looping), passesLeft(source.passesLeft)
{
    if (keepOpen)
        Open();
}

WSoundFileObject::~WSoundFileObject()
{
    if (block)
        Close(1);
    else if (handle)
        Close(0);
}

int WSoundFileObject::SetSelection(DWORD offset, DWORD length)
{
    if (offset > dataEnd)
        offset = 0;
    selStart = dataStart + offset;
    if (selStart > dataEnd)
        selStart = dataEnd;
    selEnd = (length == 0 || length > dataEnd - selStart) ? dataEnd : selStart + length;
    return 1;
}

void WSoundFileObject::RestoreSelection(DWORD start, DWORD end)
{
    selStart = start < dataStart ? dataStart : start > dataEnd ? dataEnd : start;
    selEnd = end < selStart ? selStart : end > dataEnd ? dataEnd : end;
}

int WSoundFileObject::Open()
{
    error = SND_ERR_NONE;
    if (handle)
        return 1;
    if (block) {
        // A block of a registered file can only be read.
        handle = TmpOpen(block, 1);
        if (!handle)
            handle = TmpOpen(block, 0);
    } else {
        std::string path = name;
        handle = mmioOpen(path.data(), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    }
    if (!handle) {
        error = SND_ERR_OPEN;
        return 0;
    }
    return 1;
}

int WSoundFileObject::Seek(DWORD offset)
{
    error = SND_ERR_NONE;
    if (offset > 0x7FFFFFFFu || mmioSeek(handle, static_cast<LONG>(offset), SEEK_SET) < 0) {
        error = SND_ERR_SEEK;
        return 0;
    }
    return 1;
}

LONG WSoundFileObject::Read(void* buffer, LONG count)
{
    if (!Seek(current.position))
        return 0;
    const LONG got = mmioRead(handle, static_cast<HPSTR>(buffer), count);
    return got < 0 ? 0 : got;
}

LONG WSoundFileObject::Write(const void* buffer, LONG count)
{
    if (!Seek(current.position))
        return 0;
    const LONG put = mmioWrite(handle, static_cast<const char*>(buffer), count);
    if (put <= 0)
        return 0;
    current.position += static_cast<DWORD>(put);
    return put;
}

int WSoundFileObject::Close(int release)
{
    if (block) {
        if (handle)
            TmpClose(handle);
        handle = nullptr;
        if (release) {
            TmpRelease(block);
            block = 0;
        }
        return 1;
    }
    if (handle)
        mmioClose(handle, 0);
    handle = nullptr;
    if (release && !name.empty()) {
        std::string path = name;
        mmioOpen(path.data(), nullptr, MMIO_DELETE);
    }
    return 1;
}

DWORD WSoundFileObject::ReadSamples(void* buffer, DWORD n)
{
    if (!keepOpen && !Open())
        return 0;
    AdvanceCursors(n);
    DWORD done = 0;
    while (done < n) {
        const DWORD left = current.position < selEnd ? selEnd - current.position : 0;
        const DWORD want = n - done < left ? n - done : left;
        const LONG got = want ? Read(static_cast<BYTE*>(buffer) + done, static_cast<LONG>(want)) : 0;
        if (got <= 0)
            break;
        current.Advance(static_cast<DWORD>(got), selStart, selEnd);
        done += static_cast<DWORD>(got);
    }
    if (!keepOpen)
        Close(0);
    return done;
}

void SoundCursor::Advance(DWORD n, DWORD selStart, DWORD selEnd)
{
    if (!active)
        return;
    position = n > 0xFFFFFFFFu - position ? 0xFFFFFFFFu : position + n;
    if (looping && selEnd <= selStart)
        looping = 0;
    if (!looping) {
        if (position > selEnd)
            position = selEnd;
        return;
    }
    const DWORD length = selEnd - selStart;
    while (position >= selEnd) {
        position -= length;
        if (passesLeft != 0 && --passesLeft == 0) {
            looping = 0;
            break;
        }
    }
    // The last pass ends at the selection end, however far the advance went.
    if (!looping && position > selEnd)
        position = selEnd;
}

void SoundCursor::Assign(const SoundCursor& other)
{
    position = other.position;
    looping = other.looping;
    passesLeft = other.passesLeft;
    active = other.active;
}

void WSoundFileObject::SetPlayCount(DWORD n)
{
    changed = 1;
    passesLeft = n - 1;
    looping = n == 1 ? 0 : 1;
    ApplyLoopToCursors();
}

void WSoundFileObject::SetLoopForever(int flag)
{
    changed = 1;
    if (flag == 1) {
        passesLeft = 0;
        looping = 1;
    }
    ApplyLoopToCursors();
}

void WSoundFileObject::ApplyLoopToCursors()
{
    changed = 1;
    current.looping = looping;
    current.passesLeft = passesLeft;
    for (SoundCursor& c : cursors) {
        c.looping = looping;
        c.passesLeft = passesLeft;
    }
}

int WSoundFileObject::AddCursor(bool active)
{
    int id = 1;
    auto at = cursors.begin();
    while (at != cursors.end() && at->id == id) {
        ++at;
        ++id;
    }
    SoundCursor cursor = current;
    cursor.id = id;
    cursor.active = active;
    cursors.insert(at, cursor);
    return id;
}

void WSoundFileObject::RemoveAllCursors()
{
    cursors.clear();
}

SoundCursor* WSoundFileObject::FindCursor(int id)
{
    if (cursors.empty()) {
        error = SND_ERR_NO_CURSOR;
        return nullptr;
    }
    for (SoundCursor& c : cursors)
        if (c.id == id)
            return &c;
    error = SND_ERR_CURSOR_NOT_FOUND;
    return nullptr;
}

int WSoundFileObject::LoadCursor(int id)
{
    const SoundCursor* found = FindCursor(id);
    if (!found) {
        error = SND_ERR_NO_CURSOR;
        return SND_ERR_NO_CURSOR;
    }
    current.Assign(*found);
    return 0;
}

int WSoundFileObject::SetPosition(DWORD offset)
{
    current.position = selStart;
    current.looping = looping;
    current.passesLeft = passesLeft;
    current.Advance(offset, selStart, selEnd);
    return 0;
}

int WSoundFileObject::SetCursorActive(int id, bool active)
{
    SoundCursor* c = FindCursor(id);
    if (!c)
        return error;
    c->active = active;
    return 0;
}

int WSoundFileObject::IsCursorFinished(int id)
{
    const SoundCursor* c = FindCursor(id);
    return c && c->IsFinished(selEnd) ? 1 : 0;
}

DWORD WSoundFileObject::GetCursorPosition(int id)
{
    const SoundCursor* c = id == 0 ? &current : FindCursor(id);
    return c ? c->position : 0;
}

int WSoundFileObject::IsCursorLooping(int id)
{
    const SoundCursor* c = id == 0 ? &current : FindCursor(id);
    return c ? static_cast<int>(c->looping) : static_cast<int>(current.looping);
}

// The sizes are reckoned in 64 bits and kept to 32: a sound playing many passes of a long
// file reads as the longest span the times can show rather than wrapping to a short one.
DWORD WSoundFileObject::GetSpanSize(int id)
{
    constexpr DWORD kEndless = 86399000;
    if (IsLoopingForever())
        return kEndless;
    const SoundCursor* c = id == 0 ? &current : FindCursor(id);
    if (c == nullptr)
        return 0;
    const unsigned long long rest = c->position < selEnd ? selEnd - c->position : 0;
    return static_cast<DWORD>(
        std::min<unsigned long long>(static_cast<unsigned long long>(GetDataSize()) * c->passesLeft + rest, 0xFFFFFFFFu));
}

DWORD WSoundFileObject::GetPlayedSize(int id)
{
    if (IsLoopingForever())
        return 0;
    const SoundCursor* c = id == 0 ? &current : FindCursor(id);
    if (c == nullptr)
        return 0;
    const unsigned long long passes = passesLeft > c->passesLeft ? passesLeft - c->passesLeft : 0;
    const unsigned long long within = c->position > selStart ? c->position - selStart : 0;
    return static_cast<DWORD>(
        std::min<unsigned long long>(static_cast<unsigned long long>(GetDataSize()) * passes + within, 0xFFFFFFFFu));
}

void WSoundFileObject::AdvanceCursors(DWORD n)
{
    for (SoundCursor& c : cursors)
        c.Advance(n, selStart, selEnd);
}

void WSoundFileObject::AdvanceAll(DWORD n)
{
    current.Advance(n, selStart, selEnd);
    AdvanceCursors(n);
}

void WSoundFileObject::SetKeepOpen(int flag)
{
    flag = flag ? 1 : 0;
    if (flag == keepOpen)
        return;
    keepOpen = flag;
    if (keepOpen)
        Open();
    else
        Close(0);
}

int WSoundFileObject::CopyRange(HMMIO destination, DWORD offset, DWORD count)
{
    if (count == 0)
        return 1;
    if (!Seek(offset))
        return 0;
    char chunk[8192];
    while (count > 0) {
        const LONG want = static_cast<LONG>(count < sizeof chunk ? count : sizeof chunk);
        if (mmioRead(handle, chunk, want) != want) {
            error = SND_ERR_SHORT_READ;
            return 0;
        }
        if (mmioWrite(destination, chunk, want) != want) {
            error = SND_ERR_SHORT_WRITE;
            return 0;
        }
        count -= static_cast<DWORD>(want);
    }
    return 1;
}

DWORD WSoundFileObject::CopyReplacing(WSoundFileObject& destination, const void* bytes, DWORD length)
{
    // The destination's own view of this file gives way to its new block: its reference on a
    // shared block is let go, but a plain file is the user's and stays where it is (releasing
    // it would delete it, and with it the bytes this copy reads).
    destination.Close(destination.block != 0 ? 1 : 0);
    int id = 0;
    destination.handle = TmpCreateFile(&id, 0);
    destination.block = id;
    if (!destination.handle) {
        error = SND_ERR_OPEN;
        return 0;
    }
    if (!Open())
        return 0;
    const DWORD before = selStart - dataStart;
    const DWORD after = dataEnd - selEnd;
    DWORD total = 0;
    bool ok = CopyRange(destination.handle, dataStart, before);
    if (ok && length > 0 &&
        mmioWrite(destination.handle, static_cast<const char*>(bytes), static_cast<LONG>(length)) !=
            static_cast<LONG>(length)) {
        error = SND_ERR_SHORT_WRITE;
        ok = false;
    }
    ok = ok && CopyRange(destination.handle, selEnd, after);
    if (!keepOpen)
        Close(0);
    if (ok) {
        total = before + length + after;
        destination.selEnd = destination.selStart + length;
    }
    TmpClose(destination.handle);
    destination.handle = TmpOpen(destination.block, 1);
    if (block)
        TakeBlockName();
    destination.TakeBlockName();
    return total;
}

void WSoundFileObject::TakeBlockName()
{
    char buffer[128] = {};
    if (TmpGetFileName(block, buffer, sizeof buffer))
        name = buffer;
}

void WSoundFileObject::SerializeData(CArchive& ar)
{
    // The bytes pass in pieces, so a stored size never decides an allocation.
    char chunk[8192];
    const bool seeked = handle && Seek(dataStart);
    DWORD left = dataEnd - dataStart;
    while (left > 0) {
        const LONG want = static_cast<LONG>(left < sizeof chunk ? left : sizeof chunk);
        if (ar.IsStoring()) {
            // A file shorter than its range is stored padded with zeros, so that the fields
            // after the bytes stay where a loader looks for them.
            LONG got = seeked ? mmioRead(handle, chunk, want) : 0;
            if (got < 0)
                got = 0;
            std::memset(chunk + got, 0, static_cast<size_t>(want - got));
            ar.Write(chunk, static_cast<UINT>(want));
        } else {
            if (ar.Read(chunk, static_cast<UINT>(want)) != static_cast<UINT>(want))
                AfxThrowArchiveException(CArchiveException::endOfFile);
            if (!seeked || mmioWrite(handle, chunk, want) != want)
                error = SND_ERR_SHORT_WRITE;
        }
        left -= static_cast<DWORD>(want);
    }
}

void WSoundFileObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << dataStart << dataEnd;
        SerializeData(ar);
        ar << selStart << selEnd << static_cast<DWORD>(keepOpen) << looping << passesLeft;
        return;
    }
    ar >> dataStart >> dataEnd;
    if (dataEnd < dataStart)
        AfxThrowArchiveException(CArchiveException::generic);
    SerializeData(ar);
    DWORD open = 0;
    ar >> selStart >> selEnd >> open >> looping >> passesLeft;
    keepOpen = open ? 1 : 0;
}
