// A growable array of fixed-size elements used last-in first-out: the chunk stacks of the
// metafile's streams.
#pragma once

#include "foundation/mem.h"

#include <cstdint>

class ZmfStack {
public:
    explicit ZmfStack(int elementSize);
    ~ZmfStack();
    ZmfStack(const ZmfStack&) = delete;
    ZmfStack& operator=(const ZmfStack&) = delete;

    enum Option { kAlignment = 1, kInitialCapacity = 2, kGrowth = 3 };
    // kAlignment rounds the slot size up to a multiple of value (refused once memory exists or
    // when the result is 0); kInitialCapacity and kGrowth refuse values below 1. 1 or 0.
    int SetOption(int kind, int value);

    // The stored copy, or null when memory cannot be had.
    void* Push(const void* element);
    // The removed element (valid until the next push), or null when empty.
    void* Pop();
    void* Pop(void* buffer);
    // The element depth places below the top (0 = top), or null when depth is not below count.
    void* Peek(int depth) const;
    void* Peek(int depth, void* buffer) const;

    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    void Free();

private:
    int m_stride;
    int m_elementSize;
    int m_capacity = 0;
    int m_count = 0;
    int m_initialCapacity = 8;
    int m_growth = 32;
    MemHandle m_memory = 0;
    uint8_t* m_pointer = nullptr;
};
