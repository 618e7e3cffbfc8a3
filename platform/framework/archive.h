// The serialisation archive: a buffered stream of little-endian values, counted strings and
// object references over a CFile, either storing or loading.
//
// Object references: 0x0000 is a null reference; an index below 0x7FFF refers back to an object
// written before; a new object starts with its class tag and continues with the object's own
// data. A class tag is 0x8000 | index of a class written before, or 0xFFFF, the 16-bit schema,
// the 16-bit length of the class name and the name. Classes and objects share one index counter
// starting at 1, in the order they are first written. Indices from 0x7FFF up, which only
// archives of more than 0x7FFE entries reach, are written as the escape 0x7FFF followed by a
// 32-bit index, with its top bit set for a class; smaller archives never hold the escape.
//
// Loading treats the stream as untrusted: only registered serialisable classes are created,
// every index, count and length is checked, nesting is limited, and every failure is a
// CArchiveException (or the file's CFileException). An object whose loading fails is deleted
// before the exception leaves ReadObject, so nothing half-read is handed out, and its index and
// those of everything read inside it are forgotten. An object freed while the load goes on
// leaves the map too (ForgetLoadedObject), so a later back-reference to it is refused rather
// than handing out freed memory.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/object.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    // Nesting limit of objects being loaded (a new object read inside the Serialize of another).
    static constexpr int kMaxLoadDepth = 256;
    // The highest index an archive can give to a class or an object.
    static constexpr DWORD kMaxMapIndex = 0x3FFFFFFE;

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096);
    // Closes the archive unless it was made with bNoFlushOnDelete; errors of that close are
    // dropped, so callers that care call Close first.
    ~CArchive();

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // Raw bytes. Read returns how many bytes it got (fewer at the end of the data).
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nCount);
    // Writes the buffered bytes to the file (storing) or gives unread buffered bytes back to the
    // file position (loading). The file's own Flush is its owner's business.
    void Flush();
    // Flushes and detaches from the file (which stays open).
    void Close();
    // Detaches from the file without flushing or reporting anything.
    void Abort();

    // A line of text: the characters up to a line feed, without the CR/LF. FALSE (string
    // empty) when nothing was left to read.
    BOOL ReadString(CString& rString);
    // The characters without terminator.
    void WriteString(LPCSTR lpsz);

    // Object references. ReadObject with a class creates only objects of that class or a class
    // derived from it (badClass otherwise); NULL accepts any serialisable class.
    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    // As ReadObject, for a reference that must name an object of its own: a back-reference
    // (an object already read, and so owned elsewhere) raises badIndex.
    CObject* ReadNewObject(const CRuntimeClass* pClassRefRequested);
    // As ReadObject, for a reference its reader will own or count: a back-reference to an
    // object whose loading has not finished (the reader itself or an object enclosing it)
    // raises badIndex, so that no object comes to hold itself or its container.
    CObject* ReadHeldObject(const CRuntimeClass* pClassRefRequested);
    // As ReadObject, for a reference that must name an object read before (one that other
    // objects own): a new object raises badIndex before it is created.
    CObject* ReadBackReference(const CRuntimeClass* pClassRefRequested);
    // Frees every object this archive made that is still alive with no owner and that nothing
    // counts: for a reader that has let go of all it read. A container that does not own its
    // elements (a bare collection or stack) leaves them behind when it is deleted.
    void FreeUnheldObjects();
    // Tells the archives loading on this thread that the object is being freed: its index
    // then names nothing. Cheap when no archive is loading.
    static void ForgetLoadedObject(const CObject* pOb);

    // Class tags on their own. ReadClass returns NULL when the tag read is an object's (null
    // or back-reference; *pObTag then receives it).
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr,
                             UINT* pSchema = nullptr, DWORD* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);

    // The stored schema of the versionable object being loaded; returns (UINT)-1 when asked a
    // second time.
    UINT GetObjectSchema();
    // Gives an object an index without writing it, for objects both sides know beforehand.
    void MapObject(const CObject* pOb);

    // Throws endOfFile unless nBytes more bytes can still be read; loaders call it before they
    // allocate for a count read from the stream.
    void EnsureAvailable(ULONGLONG nBytes);

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    // LONG is also the form of int.
    CArchive& operator<<(LONG l);
    CArchive& operator<<(DWORD dw);
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    CArchive& operator<<(const CString& str);
    CArchive& operator<<(const CObject* pOb);
    // Types without a fixed stored width would otherwise be promoted silently to another
    // width: convert them to one of the types above.
    CArchive& operator<<(bool) = delete;
    CArchive& operator<<(char) = delete;
    CArchive& operator<<(signed char) = delete;
    CArchive& operator<<(short) = delete;
    CArchive& operator<<(long) = delete;
    CArchive& operator<<(unsigned long) = delete;
    CArchive& operator<<(long long) = delete;
    CArchive& operator<<(unsigned long long) = delete;

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(LONG& l);
    CArchive& operator>>(DWORD& dw);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(CString& str);
    CArchive& operator>>(CObject*& pOb);

    // The document whose data the archive holds; objects read it while they serialise.
    CDocument* m_pDocument = nullptr;

private:
    // Which back-references a reader accepts.
    enum class BackRefs { any, none, finished, only };
    CObject* ReadObjectReference(const CRuntimeClass* pClassRefRequested, BackRefs backRefs);
    struct LoadEntry {
        CRuntimeClass* pClass = nullptr; // set for a class entry
        CObject* pOb = nullptr;          // set for an object entry, null once it is freed
        UINT nSchema = 0;                // schema read with a class
        bool bLoading = false;           // its ReadObject has not returned
        bool bCreated = false;           // made by this archive (not mapped by MapObject)
        size_t nCreator = 0;             // the entry of the object loading when it was made, or 0
    };
    // The position in m_loadArray of each object in it, looked up when an object is freed
    // during the load: an open-addressing table with linear probing, at most half full, so an
    // entry costs no allocation of its own.
    class LoadIndex {
    public:
        // Adds the object or moves it to a new position.
        void Insert(const CObject* pOb, DWORD nIndex);
        // The object's position, or 0 (the null entry's) when it is not in the table.
        DWORD Find(const CObject* pOb) const;
        void Erase(const CObject* pOb);
        void Clear();

    private:
        struct Slot {
            const CObject* pOb = nullptr;
            DWORD nIndex = 0;
        };
        size_t Home(const CObject* pOb) const;
        size_t SlotOf(const CObject* pOb) const;
        void Grow();

        std::vector<Slot> m_slots;
        size_t m_nCount = 0;
        // 64 less the log2 of the table's size: the top bits of the multiplied key pick a slot.
        unsigned m_nShift = 64;
    };
    void AddLoadEntry(const LoadEntry& entry);
    // Forgets the entries from nMark on (of objects deleted with a failed load).
    void TruncateLoadMap(size_t nMark);
    // Frees the objects made from entry nFrom on that a failed load left with no owner.
    void FreeOrphans(size_t nFrom);
    void LinkLoading();
    void UnlinkLoading();

    // A back-reference to an object or a class by its index, escaped when it is too large for
    // 16 bits.
    void WriteIndexTag(DWORD nIndex, bool bClass);
    void FillBuffer(UINT nNeeded);
    void ReadExact(void* lpBuf, UINT nCount);
    void CheckLoading() const;
    void CheckStoring() const;
    DWORD NextMapIndex();
    [[noreturn]] void Throw(int cause) const;

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    // Loading: the unread bytes are m_buffer[m_nBufCur, m_nBufMax). Storing: m_buffer[0,
    // m_nBufCur) waits to be written.
    UINT m_nBufCur = 0;
    UINT m_nBufMax = 0;
    // Loading: bytes left in the file after the buffered ones (-1 until first needed).
    LONGLONG m_nFileRemaining = -1;

    DWORD m_nMapCount = 1;
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<LoadEntry> m_loadArray;
    // The index of each object of m_loadArray.
    LoadIndex m_loadIndex;
    // The next loading archive of this thread (a chain headed in archive.cpp).
    CArchive* m_pNextLoading = nullptr;
    bool m_bLinked = false;
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    int m_nLoadDepth = 0;
    // The entry of the innermost object being loaded, 0 outside any.
    size_t m_nLoadingEntry = 0;
};
