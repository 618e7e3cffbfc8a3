#include "objects/soundfile.h"

#include "foundation/tmp.h"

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
    selEnd = (length == 0 || length > dataEnd - selStart) ? dataEnd : selStart + length;
    return 1;
}

int WSoundFileObject::Open()
{
    error = SND_ERR_NONE;
    if (handle)
        return 1;
    if (block) {
        handle = TmpOpen(block, 1);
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

void WSoundFileObject::TakeBlockName()
{
    char buffer[128] = {};
    if (TmpGetFileName(block, buffer, sizeof buffer))
        name = buffer;
}
