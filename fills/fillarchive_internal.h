// Block reading and writing shared by the attribute classes' stored forms.
#pragma once

#include "foundation/mem.h"
#include "platform/framework/forward.h"

// Reads exactly nCount bytes; a short stream throws CArchiveException (endOfFile).
void FillReadExact(CArchive& ar, void* pBuffer, DWORD nCount);
// Throws CArchiveException (generic): the stored data cannot be what a writer wrote.
[[noreturn]] void FillThrowDamaged();
// Writes u32 size and the block's bytes (size 0 for an invalid block).
void FillWriteBlock(CArchive& ar, MemHandle block);
// Reads u32 n and n bytes as written by FillWriteBlock. n above nMaxSize, or bytes that fail the
// check, throw; n 0 gives 0. The bytes go into a new block passed through intern; 0 when no
// memory could be had.
MemHandle FillReadInternedBlock(CArchive& ar, DWORD nMaxSize, BOOL (*isValid)(const void*, DWORD),
                                MemHandle (*intern)(MemHandle));
