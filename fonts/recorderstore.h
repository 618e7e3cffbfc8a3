// The font recorder's spill store: any number of byte streams kept in 1024-byte pages of a
// store that the client backs (write and read at byte offsets, typically a temporary file).
//
// Page n lies at offset n x 1024. Page 0 is the root page table, taken with the first write.
// A page table holds 512 16-bit page numbers (0 = absent); entries 0-510 map, entry 511 links
// to the next table of the same level. Root entry s points to the first table of stream s
// (streams from 511 on are reached through the root's chain); a stream's table maps the
// stream's page index (offset / 1024) to a data page, its entry 511 chaining on to the table
// of indexes from 511 on. One 1024-byte buffer holds the table being walked.
#pragma once

#include "fonts/fontrecorder.h"

#include <cstdint>

struct RecorderStore {
    FontRecorderSpillWriteProc write = nullptr;
    FontRecorderSpillReadProc read = nullptr;
    void* client = nullptr;
    uint8_t table[1024] = {};  // the page table held
    int32_t pageCount = 0;     // pages taken so far
    int32_t heldPage = -1;     // the page whose table the buffer holds
    bool dirty = false;        // the held table differs from its page in the store
    uint32_t highWater = 0;    // bytes of the store written so far
};

constexpr uint32_t kStorePageSize = 1024;
constexpr int32_t kStoreMaxPages = 32767; // page numbers are 16-bit signed

// Writes length bytes at offset of stream s, taking pages as needed: 0, or kFrSpillWriteFailed,
// kFrSpillReadFailed, kFrPagesExhausted.
int RecorderStoreWrite(RecorderStore* store, int stream, const uint8_t* data, uint32_t length, uint32_t offset);
// Reads length bytes at offset of stream s: 0, kFrMissingPage for a range never written, or
// kFrSpillReadFailed.
int RecorderStoreRead(RecorderStore* store, int stream, uint8_t* buffer, uint32_t length, uint32_t offset);
// Hands length bytes at offset of stream s to the output procedure, a page at a time, at
// resource offsets from `at` on: 0, a read error, or kFrOutputFailed.
int RecorderStoreCopyOut(RecorderStore* store, int stream, uint32_t length, uint32_t offset, uint32_t at,
                         FontRecorderOutputProc output, void* client);
// Lends the buffer to gather other bytes in (a changed table is written first): 0, or the
// store's failure. The next stream operation reads its tables afresh.
int RecorderStoreLend(RecorderStore* store, uint8_t** buffer);
