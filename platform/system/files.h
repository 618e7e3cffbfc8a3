// Files, folders, directory listings, disk facts and temporary files over the host file system.
//
// Every file name is a Windows-style path in code page 1252, translated by paths.h. Sharing
// modes are honoured between the handles of this process (the host has no such locks between
// processes). A file is read-only when its owner may not write it.
#pragma once

#include "platform/system/kernelobject.h"
#include "platform/system/security.h"

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace platform {

// The POSIX file descriptor behind a file HANDLE from CreateFile, or -1 for any other handle.
// The descriptor stays owned by the handle.
int FileHandleDescriptor(HANDLE file);

// The platform error code for a POSIX errno value (ENOENT: ERROR_FILE_NOT_FOUND, ...).
DWORD ErrorFromErrno(int error);

// The per-user configuration folder (host path, created with mode 0700 when missing):
// $VISTELLE_CONFIG_HOME, else $XDG_CONFIG_HOME/vistelle, else ~/.config/vistelle. Read from the
// environment on every call. Empty when it cannot be created.
std::string ConfigHomeHost();

// The user's own documents folder (host path): ~/Documents when it is a folder, else the home
// folder ($HOME, else the password entry's). Empty when there is no home.
std::string PersonalHostFolder();

// The host path of the per-user private temporary folder that GetTempPath names (created when
// missing); empty, with the last error set, when it cannot be used.
std::string TempHostFolder();

// A scratch file only this process can reach: created exclusively (mode 0600) under a unique
// name with the given prefix in the private temporary folder and unlinked at once, so nothing
// of it outlives the descriptor. The descriptor, or -1 with the last error set.
int ScratchFileOpen(const char* prefix);
// Whole writes and reads at byte offsets of a scratch file; false when fewer bytes moved.
bool ScratchFileWriteAt(int file, const void* data, size_t length, uint64_t offset);
bool ScratchFileReadAt(int file, void* buffer, size_t length, uint64_t offset);
// Closes a scratch file (its bytes go with it); -1 is ignored.
void ScratchFileClose(int file);

// Matches a file name against a pattern by the platform's rules, ignoring case: '*' matches any
// run of characters, '?' one character or none at the end of the name or before a '.', a
// pattern ending in ".*" also matches names without an extension (so "*.*" matches every
// name) and one ending in '.' only names without one.
bool WildcardMatch(const std::string& pattern, const std::string& name);

// Replaces a host file's content safely: the text goes to a new file beside it, which is
// flushed and renamed over the old one, so that a failure leaves the old file whole. An
// existing file keeps its permission bits; a new one gets `newMode`. A link is followed to the
// file it names. False with the last error set on failure.
bool FileWriteAtomically(const std::string& hostPath, const std::string& content, mode_t newMode);

// The permission bits for a file that is written elsewhere and then put in place of `hostTarget`
// (a private temporary file renamed over it): the target's own when it exists, else those of a
// file newly made there under the process's file-creation mask.
mode_t FileModeForTarget(const std::string& hostTarget);

// FILETIME (100 ns since 1601) of a host time, and back.
FILETIME FileTimeFromUnix(int64_t seconds, long nanoseconds);
void FileTimeToUnix(const FILETIME& time, int64_t* seconds, long* nanoseconds);

} // namespace platform

#define GENERIC_READ 0x80000000
#define GENERIC_WRITE 0x40000000

#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFF

#define FILE_FLAG_WRITE_THROUGH 0x80000000
#define FILE_FLAG_RANDOM_ACCESS 0x10000000
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_FILE_SIZE 0xFFFFFFFF
#define INVALID_SET_FILE_POINTER 0xFFFFFFFF

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_GEN_FAILURE 31L
#define ERROR_BUFFER_OVERFLOW 111L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_CANT_RESOLVE_FILENAME 1921L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_DIRECTORY 267L

// Opens or creates a file. access: GENERIC_READ and/or GENERIC_WRITE (0 opens for queries only);
// share: FILE_SHARE_* for later opens of the same file in this process; disposition: CREATE_NEW,
// CREATE_ALWAYS, OPEN_EXISTING, OPEN_ALWAYS, TRUNCATE_EXISTING; flagsAndAttributes: a new file
// with FILE_ATTRIBUTE_READONLY is created read-only; FILE_FLAG_WRITE_THROUGH writes
// synchronously; FILE_FLAG_DELETE_ON_CLOSE deletes the file when the last handle closes.
// CREATE_ALWAYS and OPEN_ALWAYS on an existing file succeed with ERROR_ALREADY_EXISTS.
// Returns INVALID_HANDLE_VALUE on failure (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
// ERROR_FILE_EXISTS, ERROR_ACCESS_DENIED (also for a folder), ERROR_SHARING_VIOLATION, ...).
// The handle is closed with CloseHandle.
HANDLE CreateFile(LPCSTR fileName, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                  DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile);

// Read/write at the file pointer. *transferred (always set when given) counts the bytes moved;
// a read at the end of the file succeeds with 0. A write that runs out of room fails with
// ERROR_DISK_FULL after writing what fitted. `overlapped` must be null.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD transferred, LPVOID overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD transferred, LPVOID overlapped);

// Moves the file pointer. With distanceHigh, the distance is the signed 64-bit value of both
// words and *distanceHigh receives the high word of the new position; without, the distance is
// the signed 32-bit one. Returns the low word of the new position, or INVALID_SET_FILE_POINTER
// with the last error set (ERROR_NEGATIVE_SEEK before the start); callers that pass
// distanceHigh check GetLastError, since the low word can itself be 0xFFFFFFFF.
DWORD SetFilePointer(HANDLE file, LONG distance, LPLONG distanceHigh, DWORD method);
// Makes the current position the end of the file (shortening or extending it).
BOOL SetEndOfFile(HANDLE file);
// The size's low word, its high word through sizeHigh; INVALID_FILE_SIZE with an error on failure.
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL FlushFileBuffers(HANDLE file);
// The creation time is the host's birth time where the file system keeps one, else the last
// write time. SetFileTime sets the access and write times; the creation time cannot be set and
// is ignored. Null pointers leave a time as it is.
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite);

// Deletes a file; a folder or a read-only file gives ERROR_ACCESS_DENIED.
BOOL DeleteFile(LPCSTR fileName);
// Renames a file or folder. An existing target fails with ERROR_ALREADY_EXISTS unless
// MOVEFILE_REPLACE_EXISTING is given (the replacement is atomic). A file moved to another file
// system is copied and deleted when MOVEFILE_COPY_ALLOWED is given; MoveFile allows it.
BOOL MoveFile(LPCSTR existingName, LPCSTR newName);
BOOL MoveFileEx(LPCSTR existingName, LPCSTR newName, DWORD flags);
// Copies a file with its content, permission bits and write time. The copy is written beside
// the target under a temporary name and then renamed over it, so a failed copy never leaves a
// half-written target. failIfExists: an existing target fails with ERROR_FILE_EXISTS; an
// existing read-only target fails with ERROR_ACCESS_DENIED.
BOOL CopyFile(LPCSTR existingName, LPCSTR newName, BOOL failIfExists);

BOOL CreateDirectory(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectory(LPCSTR pathName);

// FILE_ATTRIBUTE_DIRECTORY for folders; FILE_ATTRIBUTE_READONLY when the owner may not write;
// FILE_ATTRIBUTE_NORMAL for other files. INVALID_FILE_ATTRIBUTES with an error on failure.
DWORD GetFileAttributes(LPCSTR fileName);
// FILE_ATTRIBUTE_READONLY removes every write permission; without it the owner may write again.
// The other attributes have no host counterpart and are ignored.
BOOL SetFileAttributes(LPCSTR fileName, DWORD attributes);

typedef struct _WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
} WIN32_FIND_DATA, *LPWIN32_FIND_DATA;

// Lists the entries of a folder whose names match the last component of `pattern` (see
// WildcardMatch; a component without wildcards names one entry). Entries come in byte order of
// their host names, "." and ".." first where the pattern matches them (never at a drive's
// root); names that do not fit cFileName are skipped. cAlternateFileName is left empty.
// FindFirstFile returns INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when nothing matches
// (ERROR_PATH_NOT_FOUND when the folder is missing); FindNextFile returns FALSE with
// ERROR_NO_MORE_FILES at the end. The handle is closed with FindClose.
HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data);
BOOL FindNextFile(HANDLE find, LPWIN32_FIND_DATA data);
BOOL FindClose(HANDLE find);

// Free space of the file system holding `rootPath` (any path on the drive; null: the current
// folder). The 32-bit form reports 512-byte sectors and caps both cluster counts at a total of
// 2 GiB - 1, as the original did, so that callers' 32-bit products of the values cannot wrap;
// the 64-bit form reports the true figures (freeToCaller excludes space reserved for the
// superuser). Any output may be null.
BOOL GetDiskFreeSpace(LPCSTR rootPath, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                      LPDWORD freeClusters, LPDWORD totalClusters);
BOOL GetDiskFreeSpaceEx(LPCSTR directory, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* totalBytes,
                        ULARGE_INTEGER* totalFreeBytes);
// DRIVE_NO_ROOT_DIR for a drive without a root folder; otherwise from the host file system's
// kind: DRIVE_REMOTE for network file systems, DRIVE_CDROM for disc ones, DRIVE_RAMDISK for
// memory ones, else DRIVE_FIXED. Null: the current drive.
UINT GetDriveType(LPCSTR rootPath);

// The buffer-size rule of the folder queries below: when the text and its terminator fit in
// `size`, it is copied and its length (without the terminator) returned; otherwise the size
// needed (with the terminator) is returned and the buffer is left alone. 0 on failure.

// The per-user private temporary folder, ending in a backslash: $VISTELLE_TEMP when set, else
// $XDG_RUNTIME_DIR/vistelle, else /tmp/vistelle-<uid>. It is created with mode 0700 when
// missing; a default folder that is not a real folder owned by the user fails with
// ERROR_ACCESS_DENIED, and one that others may enter is made private.
DWORD GetTempPath(DWORD size, LPSTR buffer);
// Builds folder\PPPXXXX.TMP from the first three characters of the prefix and the hexadecimal
// (upper-case, four digits) of a number. With unique 0 the number is chosen and the file is
// created, empty, with mode 0600 and exclusively: an existing name (also a link) is never
// opened, truncated or followed, the next number is tried instead. With unique other than 0
// only the name is built. `tempFileName` receives the name (MAX_PATH bytes). Returns the
// number used, or 0 on failure (ERROR_FILE_EXISTS when every number is taken).
UINT GetTempFileName(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName);
// The full Windows-style form of a path: joined to the current folder (or the drive's root)
// and with "." and ".." resolved, by text only. *filePart (when given) points at the last
// component in the buffer, or is null when the path ends in a backslash.
DWORD GetFullPathName(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart);
DWORD GetCurrentDirectory(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectory(LPCSTR pathName);
// The Windows folder stands in the configuration folder ("windows") and the system folder
// inside it ("windows\system"); both are created when missing. (Arguments in the platform's
// order: buffer first.)
UINT GetWindowsDirectory(LPSTR buffer, UINT size);
UINT GetSystemDirectory(LPSTR buffer, UINT size);

// The 16-bit style file functions, over the same handles. HFILE is the handle's value.
typedef int HFILE;
#define HFILE_ERROR (-1)
#define OF_READ 0x00000000
#define OF_WRITE 0x00000001
#define OF_READWRITE 0x00000002
#define OF_SHARE_COMPAT 0x00000000
#define OF_SHARE_EXCLUSIVE 0x00000010
#define OF_SHARE_DENY_WRITE 0x00000020
#define OF_SHARE_DENY_READ 0x00000030
#define OF_SHARE_DENY_NONE 0x00000040
#define OF_PARSE 0x00000100
#define OF_DELETE 0x00000200
#define OF_CREATE 0x00001000
#define OF_EXIST 0x00004000
#define OFS_MAXPATHNAME 128

typedef struct _OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    WORD Reserved1;
    WORD Reserved2;
    CHAR szPathName[OFS_MAXPATHNAME];
} OFSTRUCT, *LPOFSTRUCT;

// OF_CREATE creates or truncates the file for writing (OF_READWRITE: reading too); OF_DELETE
// deletes it (result 1); OF_EXIST tests that it opens and closes it again (result 1); OF_PARSE
// only fills the structure (result 0). Otherwise the file is opened as OF_READ/OF_WRITE/
// OF_READWRITE with the OF_SHARE_* mode. The structure receives the full path (truncated to
// fit) and, on failure, the error code. Returns HFILE_ERROR on failure.
HFILE OpenFile(LPCSTR fileName, LPOFSTRUCT openBuffer, UINT style);
HFILE _lopen(LPCSTR pathName, int readWrite);
// Creates or truncates a file for reading and writing; attribute 1 makes it read-only.
HFILE _lcreat(LPCSTR pathName, int attribute);
// Bytes moved, or HFILE_ERROR (as UINT) on failure.
UINT _lread(HFILE file, LPVOID buffer, UINT count);
UINT _lwrite(HFILE file, LPCSTR buffer, UINT count);
// The new position, or HFILE_ERROR.
LONG _llseek(HFILE file, LONG offset, int origin);
// 0, or HFILE_ERROR for a bad handle.
HFILE _lclose(HFILE file);
