// List manager: indexed and keyed lists of variable-length records kept in one memory-handle
// block, so that a whole list can be copied, saved and loaded as one piece of bytes.
//
// Block layout (32-bit little-endian words, byte offsets from the block's start):
//   indexed: total, count n, offset-table offset (12 + user header), n + 1 record offsets
//            (entry n = total), a gap of spare bytes, the records in index order;
//   keyed:   total, count n, offset-table offset (16 + h), key-table offset, an h-byte user
//            header, n + 1 record offsets, n keys ascending, the records in descending key
//            order (record i holds the key at key-table position n - 1 - i).
// Every operation locks the list for the call only. Failures are reported through ErrReport
// with module "listman": 1000 allocation, 1001 lock, 1002 resize, 5002 bad argument.
#pragma once

#include "foundation/mem.h"

typedef MemHandle LMList;

// Called per record; returns 0 to stop the walk.
typedef int (*LMEnumProc)(void* record, int size, int index, LPARAM user);
typedef int (*LMEnumKeyedProc)(DWORD key, void* record, int size, LPARAM user);

// Indexed lists.

// Returns a new empty indexed list (16 bytes), or 0 (error 1000 or 1001).
[[nodiscard]] LMList LMCreateList();

// Returns a new empty indexed list with a zeroed header of headerSize bytes (a multiple of 4)
// between the block's header words and its offset table, or 0 (error 5002 for a bad size).
[[nodiscard]] LMList LMCreateListWithHeader(int headerSize);

// The header of an indexed list: the bytes between its header words and its offset table.
// Get copies min(header size, size) bytes to buffer; Set copies size bytes from data, which
// must fit in the header. Both return the bytes copied, or -1 (error 5002 for a bad argument).
int LMGetListHeader(LMList list, void* buffer, int size);
int LMSetListHeader(LMList list, const void* data, int size);

// Frees the list. Returns 1, or 0 for a null handle or a failed free.
int LMDestroyList(LMList list);

// Adds a record of size bytes (copied from data when given, else zero) at the end.
// Returns the new count, or -1 (also for a size of 0 or below).
int LMAppend(LMList list, const void* data, int size);

// Inserts a record before record 0. Returns the new count or -1.
int LMInsertFirst(LMList list, const void* data, int size);

// Inserts a record before record index; an index at or past the count (compared unsigned, so
// also a negative one) appends. Returns the new count or -1.
int LMInsertAt(LMList list, int index, const void* data, int size);

// Removes record index, copying up to outputSize bytes of it to output first when given.
// Returns the new count, or -1 (error 5002 for an index outside 0 .. count - 1).
int LMRemoveAt(LMList list, int index, void* output, int outputSize);
int LMRemoveFirst(LMList list, void* output, int outputSize);
int LMRemoveLast(LMList list, void* output, int outputSize);

// Replaces record index: in place when the size is unchanged (result: the count), otherwise by
// removing it and inserting the new record at the same index (result of the insertion; a size
// of 0 thus removes the record and gives -1). A bad index gives error 5002 and -1.
int LMSetAt(LMList list, int index, const void* data, int size);

// Copies min(record size, bufferSize) bytes of record index. Returns the bytes copied; 0 for a
// buffer size of 0; -1 for a bad index; error 5002 and -1 for a null list or buffer.
int LMGetAt(LMList list, int index, void* buffer, int bufferSize);

// Returns the size of record index, or -1 (error 5002 for a null list).
int LMGetSizeAt(LMList list, int index);

// Returns the record count, or -1.
int LMGetCount(LMList list);

// Calls proc for every record of non-zero size in index order until it returns 0. Returns the
// index at which the walk stopped (the count when all were visited), -1 when the list cannot be
// locked.
int LMEnumRecords(LMList list, LMEnumProc proc, LPARAM user);

// Returns the address of record index inside a locked block and stores its size, or null with
// the size 0 (error 5002) past the end.
void* LMRecordPtr(void* block, int index, int* size);

// Word 1 (the count) and word 0 (the total size) of a locked block.
int LMCountOfBlock(const void* block);
DWORD LMBlockSize(const void* block);

// Returns a new list holding a byte copy of the block, or 0 (error 1000 or 1001).
[[nodiscard]] LMList LMDuplicateList(LMList list);

// Keyed lists. The user header starts 16 bytes into the locked block.

// Returns a new empty keyed list with a zeroed user header of headerSize bytes, or 0.
[[nodiscard]] LMList LMCreateKeyedList(int headerSize);

// Frees the list; as MemFree.
int LMDestroyKeyedList(LMList list);

// Stores a record under key (replacing the old one); a size of 0 deletes the key's record.
// Returns 0 on success (also for deleting an absent key), -1 on failure.
int LMSetByKey(LMList list, DWORD key, const void* data, int size);

// Returns min(record size, bufferSize), copying the bytes when buffer is given; 0 when the key
// is absent; -1 when the list cannot be locked.
int LMGetByKey(LMList list, DWORD key, void* buffer, int bufferSize);

// Returns the size of the key's record, 0 when absent.
int LMGetSizeByKey(LMList list, DWORD key);

// Returns 1 when a record with the key exists, else 0.
int LMHasKey(LMList list, DWORD key);

// Returns the address of the key's record in a locked block and stores its size, or null with
// the size 0.
void* LMFindKey(void* block, DWORD key, int* size);

// Calls proc for records 0, 1, ... (descending keys) until it returns 0. Returns the count, or
// -1 when the list cannot be locked.
int LMEnumKeyed(LMList list, LMEnumKeyedProc proc, LPARAM user);
