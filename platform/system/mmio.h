// Multimedia file I/O: buffered reading and writing through I/O procedures, RIFF chunk
// navigation, and custom I/O procedures keyed by four-character codes.
//
// An HMMIO is an id below 2^32 (never an address), so that an I/O procedure can keep one in a
// DWORD extra word of MMIOINFO. Positions are the ones the I/O procedure's seek reports: a
// handle starts at position 0 after opening, whatever the procedure's own disk offset is.
//
// The built-in procedures: FOURCC_DOS reads and writes a host file named by a Windows-style
// path (paths.h) and keeps its descriptor in adwInfo[0]; FOURCC_MEM reads and writes the
// memory given as pchBuffer/cchBuffer (or, with MMIO_ALLOCBUF and no pchBuffer, a zeroed block
// of cchBuffer bytes that mmio owns and that grows in steps of adwInfo[0] bytes when that is
// not 0). A memory file is never buffered a second time.
#pragma once

#include "platform/system/types.h"

typedef DWORD FOURCC;
typedef char* HPSTR;
typedef UINT MMRESULT;
typedef LRESULT (*LPMMIOPROC)(LPSTR mmioInfo, UINT message, LPARAM param1, LPARAM param2);

typedef struct _MMIOINFO {
    DWORD dwFlags;
    FOURCC fccIOProc;
    LPMMIOPROC pIOProc;
    UINT wErrorRet;
    HTASK htask;
    LONG cchBuffer;
    HPSTR pchBuffer;
    HPSTR pchNext;
    HPSTR pchEndRead;
    HPSTR pchEndWrite;
    LONG lBufOffset;
    LONG lDiskOffset;
    DWORD adwInfo[3];
    DWORD dwReserved1;
    DWORD dwReserved2;
    HMMIO hmmio;
} MMIOINFO, *PMMIOINFO, *LPMMIOINFO;
typedef const MMIOINFO* LPCMMIOINFO;

typedef struct _MMCKINFO {
    FOURCC ckid;
    DWORD cksize;
    FOURCC fccType;
    DWORD dwDataOffset;
    DWORD dwFlags;
} MMCKINFO, *PMMCKINFO, *LPMMCKINFO;
typedef const MMCKINFO* LPCMMCKINFO;

#define MAKEFOURCC(ch0, ch1, ch2, ch3) \
    (static_cast<DWORD>(static_cast<BYTE>(ch0)) | (static_cast<DWORD>(static_cast<BYTE>(ch1)) << 8) | \
     (static_cast<DWORD>(static_cast<BYTE>(ch2)) << 16) | (static_cast<DWORD>(static_cast<BYTE>(ch3)) << 24))
#define mmioFOURCC(ch0, ch1, ch2, ch3) MAKEFOURCC(ch0, ch1, ch2, ch3)

#define FOURCC_RIFF mmioFOURCC('R', 'I', 'F', 'F')
#define FOURCC_LIST mmioFOURCC('L', 'I', 'S', 'T')
#define FOURCC_DOS mmioFOURCC('D', 'O', 'S', ' ')
#define FOURCC_MEM mmioFOURCC('M', 'E', 'M', ' ')

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NOMEM 7
#define MMSYSERR_NOTSUPPORTED 8
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11

#define MMIOERR_BASE 256
#define MMIOERR_FILENOTFOUND (MMIOERR_BASE + 1)
#define MMIOERR_OUTOFMEMORY (MMIOERR_BASE + 2)
#define MMIOERR_CANNOTOPEN (MMIOERR_BASE + 3)
#define MMIOERR_CANNOTCLOSE (MMIOERR_BASE + 4)
#define MMIOERR_CANNOTREAD (MMIOERR_BASE + 5)
#define MMIOERR_CANNOTWRITE (MMIOERR_BASE + 6)
#define MMIOERR_CANNOTSEEK (MMIOERR_BASE + 7)
#define MMIOERR_CANNOTEXPAND (MMIOERR_BASE + 8)
#define MMIOERR_CHUNKNOTFOUND (MMIOERR_BASE + 9)
#define MMIOERR_UNBUFFERED (MMIOERR_BASE + 10)
#define MMIOERR_PATHNOTFOUND (MMIOERR_BASE + 11)
#define MMIOERR_ACCESSDENIED (MMIOERR_BASE + 12)
#define MMIOERR_SHARINGVIOLATION (MMIOERR_BASE + 13)
#define MMIOERR_NETWORKERROR (MMIOERR_BASE + 14)
#define MMIOERR_TOOMANYOPENFILES (MMIOERR_BASE + 15)
#define MMIOERR_INVALIDFILE (MMIOERR_BASE + 16)

// Open flags.
#define MMIO_RWMODE 0x00000003
#define MMIO_SHAREMODE 0x00000070
#define MMIO_READ 0x00000000
#define MMIO_WRITE 0x00000001
#define MMIO_READWRITE 0x00000002
#define MMIO_COMPAT 0x00000000
#define MMIO_EXCLUSIVE 0x00000010
#define MMIO_DENYWRITE 0x00000020
#define MMIO_DENYREAD 0x00000030
#define MMIO_DENYNONE 0x00000040
#define MMIO_CREATE 0x00001000
#define MMIO_DELETE 0x00000200
#define MMIO_EXIST 0x00004000
#define MMIO_ALLOCBUF 0x00010000
#define MMIO_DIRTY 0x10000000

// Flags of the other calls.
#define MMIO_FHOPEN 0x0010
#define MMIO_EMPTYBUF 0x0010
#define MMIO_TOUPPER 0x0010
#define MMIO_INSTALLPROC 0x00010000
#define MMIO_GLOBALPROC 0x10000000
#define MMIO_REMOVEPROC 0x00020000
#define MMIO_FINDPROC 0x00040000
#define MMIO_FINDCHUNK 0x0010
#define MMIO_FINDRIFF 0x0020
#define MMIO_FINDLIST 0x0040
#define MMIO_CREATERIFF 0x0020
#define MMIO_CREATELIST 0x0040

// Messages to I/O procedures.
#define MMIOM_READ MMIO_READ
#define MMIOM_WRITE MMIO_WRITE
#define MMIOM_SEEK 2
#define MMIOM_OPEN 3
#define MMIOM_CLOSE 4
#define MMIOM_WRITEFLUSH 5
#define MMIOM_RENAME 6
#define MMIOM_USER 0x8000

#define MMIO_DEFAULTBUFFER 8192

#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

// Opens a file through an I/O procedure: mmioInfo->pIOProc when set, else the procedure
// installed for mmioInfo->fccIOProc when that is set, else the one installed for the extension
// of a "name.EXT+element" file name, else FOURCC_DOS. From mmioInfo (may be null) the handle
// takes fccIOProc, pIOProc, adwInfo, dwReserved1/2, lDiskOffset and the buffer: pchBuffer and
// cchBuffer give a caller's buffer (kept by the caller), MMIO_ALLOCBUF one of cchBuffer bytes
// (MMIO_DEFAULTBUFFER when 0); without either the handle is unbuffered. The procedure gets
// MMIOM_OPEN with the file name in param1.
// MMIO_DELETE deletes the file and MMIO_EXIST tests that it exists; both return a non-null
// value on success and keep no handle. On failure NULL, with the error in mmioInfo->wErrorRet.
HMMIO mmioOpen(LPSTR fileName, LPMMIOINFO mmioInfo, DWORD openFlags);

// Writes a dirty buffer, sends MMIOM_CLOSE (param1 = flags) and frees the handle. 0, or the
// first error met (the handle is freed anyway).
MMRESULT mmioClose(HMMIO mmio, UINT flags);

// Bytes read (0 at the end of the data), or -1 on an error or a bad handle.
LONG mmioRead(HMMIO mmio, HPSTR buffer, LONG count);
// Bytes written, or -1.
LONG mmioWrite(HMMIO mmio, const char* buffer, LONG count);
// The new position, or -1 (also for a position before the start).
LONG mmioSeek(HMMIO mmio, LONG offset, int origin);

// Writes a dirty buffer (MMIOM_WRITEFLUSH); MMIO_EMPTYBUF also empties it. 0 or
// MMIOERR_CANNOTWRITE.
MMRESULT mmioFlush(HMMIO mmio, UINT flags);

// Direct buffer access: mmioGetInfo copies the handle's state out; mmioSetInfo takes back
// pchNext, pchEndRead, the MMIO_DIRTY flag and adwInfo (pointers must stay inside the buffer);
// mmioAdvance (MMIO_READ or MMIO_WRITE) does the same with mmioInfo when given, writes the
// buffer when dirty and moves it on: refilled from the file for MMIO_READ, empty for
// MMIO_WRITE; it then copies the state back. MMIOERR_UNBUFFERED for an unbuffered handle.
MMRESULT mmioGetInfo(HMMIO mmio, LPMMIOINFO mmioInfo, UINT flags);
MMRESULT mmioSetInfo(HMMIO mmio, LPCMMIOINFO mmioInfo, UINT flags);
MMRESULT mmioAdvance(HMMIO mmio, LPMMIOINFO mmioInfo, UINT flags);

// RIFF chunks. mmioDescend reads the chunk header at the current position (ckid, cksize and,
// for RIFF and LIST chunks, fccType) and leaves the position at the chunk's data (after the
// form type). With MMIO_FINDCHUNK (ckid), MMIO_FINDRIFF or MMIO_FINDLIST (fccType) it skips
// chunks (and their pad bytes) until one matches, never past the end of parent (when given);
// MMIOERR_CHUNKNOTFOUND when none does. dwDataOffset is the file position of the data.
MMRESULT mmioDescend(HMMIO mmio, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags);
// Leaves a chunk: a chunk made by mmioCreateChunk gets its real size written into its header;
// the position moves past the chunk and its pad byte to an even size (written as 0 for a new
// chunk).
MMRESULT mmioAscend(HMMIO mmio, LPMMCKINFO chunk, UINT flags);
// Writes a chunk header at the current position (ckid and cksize, and fccType for
// MMIO_CREATERIFF / MMIO_CREATELIST, which also set ckid) and marks the chunk MMIO_DIRTY.
MMRESULT mmioCreateChunk(HMMIO mmio, LPMMCKINFO chunk, UINT flags);

// The first four characters of text, padded with blanks; MMIO_TOUPPER makes them upper case.
FOURCC mmioStringToFOURCC(LPCSTR text, UINT flags);

// MMIO_INSTALLPROC installs procedure under code (a later one hides an earlier one) and returns
// it; MMIO_REMOVEPROC removes the latest under code (only procedure, when given) and returns it;
// MMIO_FINDPROC returns the one in force. MMIO_GLOBALPROC is accepted: every procedure serves
// the whole process. NULL when nothing was found; the built-in procedures cannot be removed.
LPMMIOPROC mmioInstallIOProc(FOURCC code, LPMMIOPROC procedure, DWORD flags);

// Renames a file through the I/O procedure chosen as mmioOpen does (MMIOM_RENAME with both
// names). 0 or the procedure's error.
MMRESULT mmioRename(LPCSTR fileName, LPCSTR newFileName, LPCMMIOINFO mmioInfo, DWORD flags);
