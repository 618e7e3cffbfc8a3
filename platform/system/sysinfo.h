// Version and system facts.
//
// The program was written for one generation of the platform and reads the version only to
// show it, so the version is fixed: Windows NT 4.0 (platform id VER_PLATFORM_WIN32_NT, 4.0,
// build 1381, no service-pack text), the generation whose interface this layer follows. The
// processor is reported as a Pentium-class Intel processor (PROCESSOR_INTEL_PENTIUM), with the
// host's real number of processors. Memory figures are the host's, clamped to 0x7FFFFFFF as
// the 32-bit program received them.
#pragma once

#include "platform/system/types.h"

typedef struct _OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
} OSVERSIONINFO, *POSVERSIONINFO, *LPOSVERSIONINFO;

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

// Fills the record; FALSE with ERROR_INSUFFICIENT_BUFFER when dwOSVersionInfoSize is smaller
// than the record.
BOOL GetVersionEx(LPOSVERSIONINFO versionInfo);

// Major version in the low byte, minor version in the next, build number in the high word
// (bit 31 clear: the NT platform).
DWORD GetVersion();

typedef struct _SYSTEM_INFO {
    union {
        DWORD dwOemId;
        struct {
            WORD wProcessorArchitecture;
            WORD wReserved;
        };
    };
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
} SYSTEM_INFO, *LPSYSTEM_INFO;

#define PROCESSOR_INTEL_386 386
#define PROCESSOR_INTEL_486 486
#define PROCESSOR_INTEL_PENTIUM 586
#define PROCESSOR_MIPS_R4000 4000
#define PROCESSOR_ALPHA_21064 21064
#define PROCESSOR_ARCHITECTURE_INTEL 0

// Page size 4096, allocation granularity 65536 (the granularity of file-mapping offsets),
// the 32-bit program's address range, processor type 586 and the host's processor count.
void GetSystemInfo(LPSYSTEM_INFO systemInfo);

typedef struct _MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    DWORD dwTotalPhys;
    DWORD dwAvailPhys;
    DWORD dwTotalPageFile;
    DWORD dwAvailPageFile;
    DWORD dwTotalVirtual;
    DWORD dwAvailVirtual;
} MEMORYSTATUS, *LPMEMORYSTATUS;

// Physical memory (total and available), the commit limit as the paging file (memory plus
// swap), and the 2 GB address space of a 32-bit program less what this process maps; each
// figure clamped to 0x7FFFFFFF. dwMemoryLoad is the percentage of physical memory in use.
void GlobalMemoryStatus(LPMEMORYSTATUS buffer);
