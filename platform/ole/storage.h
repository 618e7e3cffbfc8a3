// Compound files: storages and streams in one file (structured storage).
//
// A compound file holds a tree of storages (folders) and streams (byte sequences) addressed by
// names of at most 31 characters. This is our own implementation of the public format, version
// 3 (512-byte sectors, streams below 4096 bytes in the mini stream), behind the customary
// interfaces and functions:
// - StgCreateDocfile / StgOpenStorage / StgIsStorageFile on files, and the ...OnILockBytes
//   forms on any byte array (CreateILockBytesOnHGlobal gives one in global memory, for the
//   clipboard and tests);
// - IStorage, IStream, IEnumSTATSTG and ILockBytes as abstract classes with reference counts
//   (see platform/ole/unknown.h). Names are code page 1252 byte strings (OLECHAR is char);
//   the file stores them as UTF-16. Names compare without regard to case. A stored name with
//   characters code page 1252 lacks is reported with '?' in their place.
//
// Modes: a direct root writes stream data at once and the directory and allocation tables at
// Commit and at its last Release. A transacted root (STGM_TRANSACTED) keeps every change in a
// private scratch file until Commit; Revert or a Release without Commit drops them. Child
// storages always work directly inside their root (STGM_TRANSACTED is accepted on them, and
// their Commit and Revert do nothing). Creating a file over an existing one (STGM_CREATE)
// writes a temporary file beside it that replaces the old file at the first Commit of the
// root; a root released without Commit leaves the old file as it was. A read-only root never
// writes to its file.
//
// Sharing: the share flags of a root are kept with advisory locks on the open file, so a second
// open that conflicts (also in the same process) fails with STG_E_SHAREVIOLATION. A share mode
// of 0 counts as STGM_SHARE_EXCLUSIVE. Inside a root, a stream or child storage can be open only
// once at a time (STG_E_ACCESSDENIED otherwise), and streams and child storages must be opened
// with STGM_SHARE_EXCLUSIVE.
//
// File names are the program's Windows-style paths in code page 1252, translated to host paths
// by platform::PathToHost.
//
// Not supported: STGM_SIMPLE, STGM_PRIORITY, STGM_CONVERT, STGM_DELETEONRELEASE and
// STGM_DIRECT_SWMR (STG_E_INVALIDFLAG), a null file name (temporary compound files;
// STG_E_INVALIDNAME), priority opens and exclusion lists (STG_E_INVALIDPARAMETER), and version 4
// files with 4096-byte sectors (STG_E_INVALIDHEADER). STGC_ONLYIFCURRENT needs no check, as the
// sharing modes keep other writers out.
//
// Damaged files are checked when opened: a broken header gives STG_E_INVALIDHEADER (a file that
// is not a compound file at all STG_E_FILEALREADYEXISTS, as customary), broken sector chains or
// directory links STG_E_DOCFILECORRUPT.
#pragma once

#include "platform/ole/unknown.h"

// Access, sharing and creation modes (grfMode).
#define STGM_DIRECT 0x00000000L
#define STGM_TRANSACTED 0x00010000L
#define STGM_SIMPLE 0x08000000L
#define STGM_READ 0x00000000L
#define STGM_WRITE 0x00000001L
#define STGM_READWRITE 0x00000002L
#define STGM_SHARE_DENY_NONE 0x00000040L
#define STGM_SHARE_DENY_READ 0x00000030L
#define STGM_SHARE_DENY_WRITE 0x00000020L
#define STGM_SHARE_EXCLUSIVE 0x00000010L
#define STGM_PRIORITY 0x00040000L
#define STGM_DELETEONRELEASE 0x04000000L
#define STGM_NOSCRATCH 0x00100000L
#define STGM_CREATE 0x00001000L
#define STGM_CONVERT 0x00020000L
#define STGM_FAILIFTHERE 0x00000000L
#define STGM_NOSNAPSHOT 0x00200000L
#define STGM_DIRECT_SWMR 0x00400000L

// Commit flags.
#define STGC_DEFAULT 0
#define STGC_OVERWRITE 1
#define STGC_ONLYIFCURRENT 2
#define STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE 4
#define STGC_CONSOLIDATE 8

// Element kinds, Stat flags, seek origins.
#define STGTY_STORAGE 1
#define STGTY_STREAM 2
#define STGTY_LOCKBYTES 3
#define STGTY_PROPERTY 4
#define STATFLAG_DEFAULT 0
#define STATFLAG_NONAME 1
#define STATFLAG_NOOPEN 2
#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2

// Result codes of the storage functions.
#define STG_E_INVALIDFUNCTION static_cast<HRESULT>(0x80030001UL)
#define STG_E_FILENOTFOUND static_cast<HRESULT>(0x80030002UL)
#define STG_E_PATHNOTFOUND static_cast<HRESULT>(0x80030003UL)
#define STG_E_TOOMANYOPENFILES static_cast<HRESULT>(0x80030004UL)
#define STG_E_ACCESSDENIED static_cast<HRESULT>(0x80030005UL)
#define STG_E_INVALIDHANDLE static_cast<HRESULT>(0x80030006UL)
#define STG_E_INSUFFICIENTMEMORY static_cast<HRESULT>(0x80030008UL)
#define STG_E_INVALIDPOINTER static_cast<HRESULT>(0x80030009UL)
#define STG_E_NOMOREFILES static_cast<HRESULT>(0x80030012UL)
#define STG_E_DISKISWRITEPROTECTED static_cast<HRESULT>(0x80030013UL)
#define STG_E_SEEKERROR static_cast<HRESULT>(0x80030019UL)
#define STG_E_WRITEFAULT static_cast<HRESULT>(0x8003001DUL)
#define STG_E_READFAULT static_cast<HRESULT>(0x8003001EUL)
#define STG_E_SHAREVIOLATION static_cast<HRESULT>(0x80030020UL)
#define STG_E_LOCKVIOLATION static_cast<HRESULT>(0x80030021UL)
#define STG_E_FILEALREADYEXISTS static_cast<HRESULT>(0x80030050UL)
#define STG_E_INVALIDPARAMETER static_cast<HRESULT>(0x80030057UL)
#define STG_E_MEDIUMFULL static_cast<HRESULT>(0x80030070UL)
#define STG_E_ABNORMALAPIEXIT static_cast<HRESULT>(0x800300FAUL)
#define STG_E_INVALIDHEADER static_cast<HRESULT>(0x800300FBUL)
#define STG_E_INVALIDNAME static_cast<HRESULT>(0x800300FCUL)
#define STG_E_UNKNOWN static_cast<HRESULT>(0x800300FDUL)
#define STG_E_UNIMPLEMENTEDFUNCTION static_cast<HRESULT>(0x800300FEUL)
#define STG_E_INVALIDFLAG static_cast<HRESULT>(0x800300FFUL)
#define STG_E_INUSE static_cast<HRESULT>(0x80030100UL)
#define STG_E_NOTCURRENT static_cast<HRESULT>(0x80030101UL)
#define STG_E_REVERTED static_cast<HRESULT>(0x80030102UL)
#define STG_E_CANTSAVE static_cast<HRESULT>(0x80030103UL)
#define STG_E_OLDFORMAT static_cast<HRESULT>(0x80030104UL)
#define STG_E_OLDDLL static_cast<HRESULT>(0x80030105UL)
#define STG_E_SHAREREQUIRED static_cast<HRESULT>(0x80030106UL)
#define STG_E_NOTFILEBASEDSTORAGE static_cast<HRESULT>(0x80030107UL)
#define STG_E_DOCFILECORRUPT static_cast<HRESULT>(0x80030109UL)
#define STG_E_INCOMPLETE static_cast<HRESULT>(0x80030201UL)
#define STG_E_TERMINATED static_cast<HRESULT>(0x80030202UL)
#define STG_S_CONVERTED static_cast<HRESULT>(0x00030200L)

// Interface ids.
constexpr IID IID_ILockBytes = {0x0000000A, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IStorage = {0x0000000B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IEnumSTATSTG = {0x0000000D, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Description of an element (Stat, EnumElements). pwcsName is allocated with CoTaskMemAlloc
// and owned by the caller (null with STATFLAG_NONAME).
typedef struct tagSTATSTG {
    LPOLESTR pwcsName;
    DWORD type;
    ULARGE_INTEGER cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
} STATSTG;

// A list of element names (not supported by OpenStorage here; must be null).
typedef LPOLESTR* SNB;

// A byte array a compound file lives on.
class ILockBytes : public IUnknown {
public:
    // Reads up to cb bytes at the offset; fewer at the end of the array (still S_OK).
    virtual HRESULT ReadAt(ULARGE_INTEGER ulOffset, void* pv, ULONG cb, ULONG* pcbRead) = 0;
    // Writes cb bytes at the offset, growing the array as needed.
    virtual HRESULT WriteAt(ULARGE_INTEGER ulOffset, const void* pv, ULONG cb,
                            ULONG* pcbWritten) = 0;
    // Makes what was written durable.
    virtual HRESULT Flush() = 0;
    virtual HRESULT SetSize(ULARGE_INTEGER cb) = 0;
    // type STGTY_LOCKBYTES and cbSize; no name.
    virtual HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) = 0;
};
typedef ILockBytes* LPLOCKBYTES;

class IStream : public IUnknown {
public:
    // Reads up to cb bytes from the seek position (fewer at the end; S_OK).
    virtual HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) = 0;
    // Writes at the seek position; writing past the end grows the stream (a gap reads as 0).
    virtual HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) = 0;
    // Moves the seek position; a position before the start gives STG_E_INVALIDFUNCTION.
    virtual HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin,
                         ULARGE_INTEGER* plibNewPosition) = 0;
    // Grows (with zero bytes) or shortens the stream; the seek position is unchanged.
    virtual HRESULT SetSize(ULARGE_INTEGER libNewSize) = 0;
    // Streams work directly inside their storage: Commit and Revert do nothing.
    virtual HRESULT Commit(DWORD grfCommitFlags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) = 0;
};
typedef IStream* LPSTREAM;

class IEnumSTATSTG : public IUnknown {
public:
    // Copies up to celt descriptions; S_FALSE when fewer were left. The names belong to the
    // caller (CoTaskMemFree).
    virtual HRESULT Next(ULONG celt, STATSTG* rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT Skip(ULONG celt) = 0;
    virtual HRESULT Reset() = 0;
};
typedef IEnumSTATSTG* LPENUMSTATSTG;

class IStorage : public IUnknown {
public:
    // A new stream; with STGM_CREATE an existing element of the name is replaced, otherwise
    // it gives STG_E_FILEALREADYEXISTS. reserved1 and reserved2 must be 0.
    virtual HRESULT CreateStream(LPCOLESTR pwcsName, DWORD grfMode, DWORD reserved1,
                                 DWORD reserved2, IStream** ppstm) = 0;
    // An existing stream (STG_E_FILENOTFOUND when there is none).
    virtual HRESULT OpenStream(LPCOLESTR pwcsName, void* reserved1, DWORD grfMode,
                               DWORD reserved2, IStream** ppstm) = 0;
    virtual HRESULT CreateStorage(LPCOLESTR pwcsName, DWORD grfMode, DWORD reserved1,
                                  DWORD reserved2, IStorage** ppstg) = 0;
    virtual HRESULT OpenStorage(LPCOLESTR pwcsName, IStorage* pstgPriority, DWORD grfMode,
                                SNB snbExclude, DWORD reserved, IStorage** ppstg) = 0;
    // Root: writes the changes to the file (see the header comment); child storages: S_OK.
    virtual HRESULT Commit(DWORD grfCommitFlags) = 0;
    // Transacted root: drops every change since the last Commit; objects opened below it are
    // left reverted (their calls answer STG_E_REVERTED).
    virtual HRESULT Revert() = 0;
    virtual HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                                 IEnumSTATSTG** ppenum) = 0;
    // Removes an element (a storage with everything in it); objects open on it become reverted.
    virtual HRESULT DestroyElement(LPCOLESTR pwcsName) = 0;
    virtual HRESULT RenameElement(LPCOLESTR pwcsOldName, LPCOLESTR pwcsNewName) = 0;
    virtual HRESULT SetClass(REFCLSID clsid) = 0;
    virtual HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) = 0;
};
typedef IStorage* LPSTORAGE;

// Creates a compound file. Without STGM_CREATE an existing file gives
// STG_E_FILEALREADYEXISTS. pwcsName is the program's path (code page 1252); null is not
// supported (STG_E_INVALIDNAME).
HRESULT StgCreateDocfile(LPCOLESTR pwcsName, DWORD grfMode, DWORD reserved,
                         IStorage** ppstgOpen);
// Opens a compound file: STG_E_FILENOTFOUND when missing, STG_E_FILEALREADYEXISTS when it is
// not a compound file, STG_E_INVALIDHEADER / STG_E_DOCFILECORRUPT when damaged.
HRESULT StgOpenStorage(LPCOLESTR pwcsName, IStorage* pstgPriority, DWORD grfMode,
                       SNB snbExclude, DWORD reserved, IStorage** ppstgOpen);
// S_OK when the file starts with the compound file signature, S_FALSE when not,
// STG_E_FILENOTFOUND when it cannot be opened.
HRESULT StgIsStorageFile(LPCOLESTR pwcsName);

// The same on a byte array; the storage keeps a reference to it.
HRESULT StgCreateDocfileOnILockBytes(ILockBytes* plkbyt, DWORD grfMode, DWORD reserved,
                                     IStorage** ppstgOpen);
HRESULT StgOpenStorageOnILockBytes(ILockBytes* plkbyt, IStorage* pstgPriority, DWORD grfMode,
                                   SNB snbExclude, DWORD reserved, IStorage** ppstgOpen);
HRESULT StgIsStorageILockBytes(ILockBytes* plkbyt);

// A byte array in a global memory block, for the clipboard and other in-memory storages. With
// hGlobal null a new moveable block is made; otherwise the given block's bytes are the array's
// (its whole size). With fDeleteOnRelease the block is freed when the array is released. The
// block may move as the array grows: GetHGlobalFromILockBytes gives the current one
// (E_INVALIDARG for an array not made here). Its size may exceed the array's (Stat tells).
HRESULT CreateILockBytesOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, ILockBytes** pplkbyt);
HRESULT GetHGlobalFromILockBytes(ILockBytes* plkbyt, HGLOBAL* phglobal);

// The class id of a storage: written into it, and read back (CLSID_NULL when none was set).
HRESULT WriteClassStg(IStorage* pStg, REFCLSID rclsid);
HRESULT ReadClassStg(IStorage* pStg, CLSID* pclsid);
