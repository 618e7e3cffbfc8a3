#include "players/zmf/zmfstack.h"

#include <cstring>

ZmfStack::ZmfStack(int elementSize) : m_stride(elementSize), m_elementSize(elementSize)
{
}

ZmfStack::~ZmfStack()
{
    Free();
}

int ZmfStack::SetOption(int kind, int value)
{
    switch (kind) {
    case kAlignment: {
        if (m_memory != 0 || value < 1)
            return 0;
        const int stride = (m_elementSize + value - 1) / value * value;
        if (stride == 0)
            return 0;
        m_stride = stride;
        return 1;
    }
    case kInitialCapacity:
        if (value < 1)
            return 0;
        m_initialCapacity = value;
        return 1;
    case kGrowth:
        if (value < 1)
            return 0;
        m_growth = value;
        return 1;
    default:
        return 0;
    }
}

void* ZmfStack::Push(const void* element)
{
    if (m_memory == 0) {
        void* pointer = nullptr;
        const int64_t bytes = static_cast<int64_t>(m_stride) * m_initialCapacity;
        if (bytes <= 0 || bytes > 0x7FFFFFFF ||
            !MemAllocLocked(&m_memory, &pointer, static_cast<DWORD>(bytes)))
            return nullptr;
        m_pointer = static_cast<uint8_t*>(pointer);
        m_capacity = m_initialCapacity;
    } else if (m_count == m_capacity) {
        void* pointer = nullptr;
        const int64_t bytes = (static_cast<int64_t>(m_count) + m_growth) * m_stride;
        if (bytes > 0x7FFFFFFF || !MemReAllocLocked(&m_memory, &pointer, static_cast<DWORD>(bytes)))
            return nullptr;
        m_pointer = static_cast<uint8_t*>(pointer);
        m_capacity += m_growth;
    }
    uint8_t* slot = m_pointer + static_cast<size_t>(m_count) * m_stride;
    memcpy(slot, element, static_cast<size_t>(m_elementSize));
    ++m_count;
    return slot;
}

void* ZmfStack::Pop()
{
    if (m_count == 0)
        return nullptr;
    --m_count;
    return m_pointer + static_cast<size_t>(m_count) * m_stride;
}

void* ZmfStack::Pop(void* buffer)
{
    void* element = Pop();
    if (element == nullptr)
        return nullptr;
    memcpy(buffer, element, static_cast<size_t>(m_elementSize));
    return buffer;
}

void* ZmfStack::Peek(int depth) const
{
    if (depth < 0 || depth >= m_count)
        return nullptr;
    return m_pointer + static_cast<size_t>(m_count - 1 - depth) * m_stride;
}

void* ZmfStack::Peek(int depth, void* buffer) const
{
    void* element = Peek(depth);
    if (element == nullptr)
        return nullptr;
    memcpy(buffer, element, static_cast<size_t>(m_elementSize));
    return buffer;
}

void ZmfStack::Free()
{
    MemFreeHandle(&m_memory);
    m_pointer = nullptr;
    m_capacity = 0;
    m_count = 0;
}
