#include "objects/sound/soundfile.h"

#include "foundation/tmp.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

#include <cstring>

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
      dataEnd(source.dataEnd), position(source.position), selStart(source.selStart), selEnd(source.selEnd),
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
    if (!Seek(position))
        return 0;
    const LONG got = mmioRead(handle, static_cast<HPSTR>(buffer), count);
    return got < 0 ? 0 : got;
}

LONG WSoundFileObject::Write(const void* buffer, LONG count)
{
    if (!Seek(position))
        return 0;
    const LONG put = mmioWrite(handle, static_cast<const char*>(buffer), count);
    if (put <= 0)
        return 0;
    position += static_cast<DWORD>(put);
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
    DWORD done = 0;
    while (done < n && position < selEnd) {
        const DWORD want = n - done < selEnd - position ? n - done : selEnd - position;
        const LONG got = Read(static_cast<BYTE*>(buffer) + done, static_cast<LONG>(want));
        if (got <= 0)
            break;
        position += static_cast<DWORD>(got);
        done += static_cast<DWORD>(got);
    }
    if (!keepOpen)
        Close(0);
    return done;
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
    // The destination's own view of this file gives way to its new block.
    destination.Close(1);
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
