// Critical sections, semaphores (also named ones shared between processes) and waiting.
//
// A named semaphore is a small record (count and maximum) in a file of the named-object folder,
// /dev/shm unless the environment variable VISTELLE_NAMED_OBJECTS names another folder. The
// file's name is "vistelle-<user id>-sem-" plus the object's name with every byte other than a
// letter, a digit, '_', '.' or '-' written as %XX, so each user has its own names and every
// byte of a name counts (names are case-sensitive, as on the original platform).
//
// Every process that holds a handle to the semaphore holds a shared flock on the file; the
// kernel drops it when the process ends, however it ends. Creating or opening the object first
// tests for an exclusive flock: when nobody holds the file the object does not exist any more,
// and it is made anew with the initial count. So, as on the original platform, the object lives
// exactly as long as some process holds a handle to it, and a count that a crashed process
// left raised is forgotten once the last holder has gone. The last holder to close also removes
// the file. Every change of the count happens under an open-file-description lock on the file,
// which a dying process also cannot leave behind.
//
// Waits with a timeout measure real time, also while the platform clock is virtual, because
// another process may be the one to release.
#pragma once

#include "platform/system/kernelobject.h"
#include "platform/system/security.h"

#include <pthread.h>

// A recursive lock: the thread that holds it may enter again, and leaves as often as it entered.
typedef struct _CRITICAL_SECTION {
    pthread_mutex_t mutex;
} CRITICAL_SECTION, *PCRITICAL_SECTION, *LPCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);

#define WAIT_OBJECT_0 0x00000000L
#define WAIT_ABANDONED 0x00000080L
#define WAIT_TIMEOUT 0x00000102L
#define WAIT_FAILED 0xFFFFFFFF
#ifndef INFINITE
#define INFINITE 0xFFFFFFFF
#endif

#define SYNCHRONIZE 0x00100000L
#define SEMAPHORE_MODIFY_STATE 0x0002
#define SEMAPHORE_ALL_ACCESS 0x001F0003

// Creates a semaphore, or opens the existing one of that name (then initial and maximum are
// ignored and GetLastError gives ERROR_ALREADY_EXISTS; ERROR_SUCCESS for a new one). A null
// name makes a semaphore private to the process. NULL with ERROR_INVALID_PARAMETER when
// maximum < 1 or initial is outside 0..maximum, ERROR_INVALID_NAME for a name too long for the
// named-object folder.
HANDLE CreateSemaphore(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount, LPCSTR name);

// Opens an existing named semaphore; NULL with ERROR_FILE_NOT_FOUND when no process holds one.
HANDLE OpenSemaphore(DWORD access, BOOL inheritHandle, LPCSTR name);

// Adds releaseCount to the count in one step and stores the count before it in
// *previousCount (when not null). FALSE with ERROR_TOO_MANY_POSTS, the count unchanged, when
// the result would pass the maximum; ERROR_INVALID_PARAMETER for a count below 1.
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount);

// Waits for a semaphore (taking one count) or for a started program to end: WAIT_OBJECT_0, or
// WAIT_TIMEOUT after ms milliseconds (0: just test; INFINITE: no limit); WAIT_FAILED with
// ERROR_INVALID_HANDLE for a handle of any other kind.
DWORD WaitForSingleObject(HANDLE handle, DWORD ms);
