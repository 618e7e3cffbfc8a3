// The byte-level view of one sound on a file: a temporary-storage block owned by the sound, or
// a plain file named by path. The object knows which bytes belong to the sound, keeps a
// selection inside them and the position of its current play cursor.
#pragma once

#include "platform/framework/forward.h"
#include "platform/system/mmio.h"
#include "platform/system/types.h"

#include <string>

// Values of the error field; callers read it after a failed operation.
enum : int {
    SND_ERR_NONE = 0,
    SND_ERR_SEEK = 1,
    SND_ERR_OPEN = 2,
    SND_ERR_NO_WAVE_OR_DATA = 3,
    SND_ERR_ASCEND = 4,
    SND_ERR_NO_FMT = 5,
    SND_ERR_SHORT_READ = 7,
    SND_ERR_FORMAT = 10,
    SND_ERR_SHORT_WRITE = 12,
};

class WSoundFileObject {
public:
    WSoundFileObject() = default;
    // Takes the file's end as dataEnd and closes the file again; block 0 means a plain file.
    WSoundFileObject(const std::string& name, int block, DWORD dataOffset);
    // A block is closed and released; a plain file is closed, never deleted.
    virtual ~WSoundFileObject();

    // A copy reads the same bytes as its source: it takes a reference of its own on the
    // source's block (or reopens the plain file), so it stays usable after the source is gone.
    // The copy opens its own handle when keepOpen is set.
    WSoundFileObject(const WSoundFileObject& source);
    WSoundFileObject& operator=(const WSoundFileObject&) = delete;

    virtual DWORD GetDataSize() const { return dataEnd - dataStart; }
    DWORD GetSelectionSize() const { return selEnd - selStart; }
    // offset counts from dataStart; length 0 selects to dataEnd. Returns 1.
    virtual int SetSelection(DWORD offset, DWORD length);

    // Opens the file when it is not open: a block for reading and writing through temporary
    // storage (reading only for a registered file), a plain file for reading with a buffer. 0 with error 2 on failure.
    int Open();
    // Absolute seek; 0 with error 1 on failure.
    int Seek(DWORD offset);
    // Read and write at the current cursor's position; the byte count, 0 when the seek failed.
    // Write moves the cursor past the bytes written.
    LONG Read(void* buffer, LONG count);
    LONG Write(const void* buffer, LONG count);
    // Closes the handle; release also releases the block or deletes the plain file. Returns 1.
    int Close(int release);
    // Reads up to n bytes from the current cursor, not past the selection end, and moves the
    // cursor past them; opens and closes the file around it when keepOpen is clear. The bytes
    // read.
    DWORD ReadSamples(void* buffer, DWORD n);
    // Writes into a new temporary block of destination (a copy of this object) the bytes before
    // the selection, the given bytes and the bytes after the selection, and selects the given
    // bytes there. The total written, or 0 with this object's error field set.
    DWORD CopyReplacing(WSoundFileObject& destination, const void* bytes, DWORD length);

    // The stored part: dataStart, dataEnd, the file's bytes between them, selStart, selEnd,
    // keepOpen, looping, passesLeft (each number u32). Loading writes the bytes into the open
    // file at dataStart; a stored range or byte run that does not hold together throws
    // CArchiveException.
    void Serialize(CArchive& ar);

    const std::string& GetName() const { return name; }
    HMMIO GetHandle() const { return handle; }
    int GetBlock() const { return block; }
    int GetError() const { return error; }
    DWORD GetDataStart() const { return dataStart; }
    DWORD GetDataEnd() const { return dataEnd; }
    DWORD GetSelectionStart() const { return selStart; }
    DWORD GetSelectionEnd() const { return selEnd; }
    DWORD GetPosition() const { return position; }
    int GetKeepOpen() const { return keepOpen; }

protected:
    // The name of the file behind the block.
    void TakeBlockName();
    // Copies count bytes of this file from offset to the destination's position.
    int CopyRange(HMMIO destination, DWORD offset, DWORD count);
    // The raw bytes [dataStart, dataEnd) to or from the archive.
    void SerializeData(CArchive& ar);

    std::string name;
    HMMIO handle = nullptr;
    int block = 0;
    DWORD dataStart = 0;
    DWORD dataEnd = 0;
    // Position of the current play cursor.
    DWORD position = 0;
    int error = SND_ERR_NONE;
    DWORD selStart = 0;
    DWORD selEnd = 0;
    int keepOpen = 1;
    // Loop settings that play cursors take.
    DWORD looping = 0;
    DWORD passesLeft = 0;
};
