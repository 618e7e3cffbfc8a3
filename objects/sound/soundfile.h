// The byte-level view of one sound on a file: a temporary-storage block owned by the sound, or
// a plain file named by path. The object knows which bytes belong to the sound, keeps a
// selection inside them and the position of its current play cursor.
#pragma once

#include "platform/framework/object.h"
#include "platform/system/mmio.h"
#include "platform/system/types.h"

#include <string>
#include <vector>

// Values of the error field; callers read it after a failed operation.
enum : int {
    SND_ERR_NONE = 0,
    SND_ERR_SEEK = 1,
    SND_ERR_OPEN = 2,
    SND_ERR_NO_WAVE_OR_DATA = 3,
    SND_ERR_ASCEND = 4,
    SND_ERR_NO_FMT = 5,
    SND_ERR_SHORT_READ = 7,
    SND_ERR_NO_CURSOR = 9,
    SND_ERR_FORMAT = 10,
    SND_ERR_CURSOR_NOT_FOUND = 11,
    SND_ERR_SHORT_WRITE = 12,
};

// A play position inside its file object's selection. Id 0 is the object's current cursor,
// listed cursors have ids from 1. While looping, a cursor wraps from the selection end to its
// start; passesLeft counts the wraps still allowed (0 while looping: endless).
struct SoundCursor {
    DWORD position = 0;
    DWORD looping = 0;
    DWORD passesLeft = 0;
    int id = 0;
    bool active = true;

    // Moves by n inside [selStart, selEnd]; an inactive cursor stays. A looping cursor over an
    // empty selection cannot wrap, so it stops at the end and counts as finished.
    void Advance(DWORD n, DWORD selStart, DWORD selEnd);
    bool IsFinished(DWORD selEnd) const { return !looping && position >= selEnd; }
    // Position, loop settings and active flag; the id stays.
    void Assign(const SoundCursor& other);
};

class WSoundFileObject : public CObject {
    DECLARE_SERIAL(WSoundFileObject)
public:
    WSoundFileObject() = default;
    // Takes the file's end as dataEnd and closes the file again; block 0 means a plain file.
    WSoundFileObject(const std::string& name, int block, DWORD dataOffset);
    // A block is closed and released; a plain file is closed, never deleted.
    ~WSoundFileObject() override;

    // A copy reads the same bytes as its source: it takes a reference of its own on the
    // source's block (or reopens the plain file), so it stays usable after the source is gone.
    // The copy opens its own handle when keepOpen is set.
    WSoundFileObject(const WSoundFileObject& source);
    WSoundFileObject& operator=(const WSoundFileObject&) = delete;

    virtual DWORD GetDataSize() const { return dataEnd - dataStart; }
    DWORD GetSelectionSize() const { return selEnd - selStart; }
    // offset counts from dataStart; length 0 selects to dataEnd. Returns 1.
    virtual int SetSelection(DWORD offset, DWORD length);
    // Puts back a selection read with GetSelectionStart and GetSelectionEnd (an empty one
    // stays empty), kept inside the data.
    void RestoreSelection(DWORD start, DWORD end);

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
    // Reads up to n bytes from the current cursor and moves it past them: a looping cursor
    // continues at the selection start, another stops at the selection end. The listed cursors
    // move by n. Opens and closes the file around it when keepOpen is clear. The bytes read.
    DWORD ReadSamples(void* buffer, DWORD n);
    // Writes into a new temporary block of destination (a copy of this object) the bytes before
    // the selection, the given bytes and the bytes after the selection, and selects the given
    // bytes there. The total written, or 0 with this object's error field set.
    DWORD CopyReplacing(WSoundFileObject& destination, const void* bytes, DWORD length);

    // The stored part: dataStart, dataEnd, the file's bytes between them, selStart, selEnd,
    // keepOpen, looping, passesLeft (each number u32). Loading writes the bytes into the open
    // file at dataStart; a stored range or byte run that does not hold together throws
    // CArchiveException.
    void Serialize(CArchive& ar) override;

    const std::string& GetName() const { return name; }
    HMMIO GetHandle() const { return handle; }
    int GetBlock() const { return block; }
    int GetError() const { return error; }
    DWORD GetDataStart() const { return dataStart; }
    DWORD GetDataEnd() const { return dataEnd; }
    DWORD GetSelectionStart() const { return selStart; }
    DWORD GetSelectionEnd() const { return selEnd; }
    DWORD GetPosition() const { return current.position; }
    DWORD GetLooping() const { return looping; }
    DWORD GetPassesLeft() const { return passesLeft; }
    int GetKeepOpen() const { return keepOpen; }

    // Loop settings: n passes (1 plays once), or endlessly for flag 1 (other values change
    // nothing). Both mark the object changed and pass the settings to every cursor.
    void SetPlayCount(DWORD n);
    void SetLoopForever(int flag);
    void ApplyLoopToCursors();
    int IsChanged() const { return changed; }

    // A new listed cursor with the first id missing from 1, 2, 3 ..., a copy of the current
    // cursor otherwise; returns the id.
    int AddCursor(bool active);
    void RemoveAllCursors();
    // The listed cursor, or null with error 9 (no listed cursor) or 11 (none with that id).
    SoundCursor* FindCursor(int id);
    // The current cursor takes the listed one's place; 0, or 9 when it is not found.
    int LoadCursor(int id);
    // The current cursor goes to selStart with the object's loop settings and advances by
    // offset. Returns 0.
    int SetPosition(DWORD offset);
    // 0, or the error code when the cursor is not found.
    int SetCursorActive(int id, bool active);
    // The cursor's IsFinished; 0 for an id not in the list.
    int IsCursorFinished(int id);
    // Id 0 is the current cursor; 0 for an id not in the list.
    DWORD GetCursorPosition(int id);
    int IsCursorLooping(int id);
    // 1 while the object loops without end (looping with no pass count).
    int IsLoopingForever() const { return looping != 0 && passesLeft == 0 ? 1 : 0; }
    // Bytes the cursor has still to play: its passes left times the data size and the rest of
    // the selection from its position (86399000 while looping forever). Bytes it has played:
    // the passes it has made times the data size and the part of the selection before its
    // position (0 while looping forever). Both 0 for an id not in the list.
    DWORD GetSpanSize(int id);
    DWORD GetPlayedSize(int id);
    // Every listed cursor moves by n; AdvanceAll moves the current cursor too.
    void AdvanceCursors(DWORD n);
    void AdvanceAll(DWORD n);
    // Opens the file when set, closes it (without release) when cleared.
    void SetKeepOpen(int flag);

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
    // The current play cursor and the listed ones in ascending id order.
    SoundCursor current;
    std::vector<SoundCursor> cursors;
    int error = SND_ERR_NONE;
    DWORD selStart = 0;
    DWORD selEnd = 0;
    int keepOpen = 1;
    // Loop settings that play cursors take.
    DWORD looping = 0;
    DWORD passesLeft = 0;
    int changed = 0;
};
