// TextGapBuffer: the gap buffer in which a paragraph keeps its character cells and its
// placement entries, so that typing at one place moves only the entries between the old and the
// new gap position.
//
// Entries lie at physical indexes 0 .. capacity - 1; the gap covers gapStart .. gapStart +
// gapLength - 1, so the entry at logical offset i lies at i below gapStart and at i + gapLength
// from it on. The buffer grows by kGrowBy entries when an insertion finds the gap empty and is
// trimmed to a gap of kGrowBy when a removal finds kTrimAt free entries. No buffer holds more
// than kMaxCapacity entries, which keeps every index and byte count in range.
#pragma once

#include "platform/system/types.h"

#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

template <typename T>
class TextGapBuffer {
    static_assert(std::is_trivially_copyable<T>::value, "entries are moved as bytes");

public:
    static constexpr LONG kGrowBy = 20;
    static constexpr LONG kTrimAt = 50;
    // Far above any paragraph's length; bounds the arithmetic of growth.
    static constexpr LONG kMaxCapacity = 0x00100000;

    // Empty: capacity 0 (call Allocate or CopyFrom before use).
    TextGapBuffer() = default;
    TextGapBuffer(const TextGapBuffer&) = delete;
    TextGapBuffer& operator=(const TextGapBuffer&) = delete;

    LONG capacity() const { return m_capacity; }
    LONG gapLength() const { return m_gapLength; }
    LONG gapStart() const { return m_gapStart; }
    LONG count() const { return m_capacity - m_gapLength; }

    // Makes a buffer of count zero entries followed by a gap of kGrowBy (an empty buffer has
    // capacity kGrowBy). FALSE, nothing changed, when count is out of range or memory runs out.
    [[nodiscard]] BOOL Allocate(LONG entries)
    {
        if (entries < 0 || entries > kMaxCapacity - kGrowBy)
            return FALSE;
        std::unique_ptr<T[]> fresh(new (std::nothrow) T[entries + kGrowBy]());
        if (!fresh)
            return FALSE;
        m_entries = std::move(fresh);
        m_capacity = entries + kGrowBy;
        m_gapLength = kGrowBy;
        m_gapStart = entries;
        return TRUE;
    }

    // Makes this buffer a copy of other's entries in order, with a gap of kGrowBy at the end.
    // FALSE, nothing changed, when memory runs out.
    [[nodiscard]] BOOL CopyFrom(const TextGapBuffer& other)
    {
        if (this == &other)
            return TRUE;
        const LONG n = other.count();
        std::unique_ptr<T[]> fresh(new (std::nothrow) T[n + kGrowBy]());
        if (!fresh)
            return FALSE;
        other.copyOut(fresh.get());
        m_entries = std::move(fresh);
        m_capacity = n + kGrowBy;
        m_gapLength = kGrowBy;
        m_gapStart = n;
        return TRUE;
    }

    // Exchanges the contents of two buffers.
    void Swap(TextGapBuffer& other)
    {
        std::swap(m_entries, other.m_entries);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_gapLength, other.m_gapLength);
        std::swap(m_gapStart, other.m_gapStart);
    }

    // The entry at a logical offset; null outside 0 .. count() - 1.
    T* At(LONG offset)
    {
        if (offset < 0 || offset >= count())
            return nullptr;
        return &m_entries[static_cast<size_t>(offset < m_gapStart ? offset : offset + m_gapLength)];
    }
    const T* At(LONG offset) const { return const_cast<TextGapBuffer*>(this)->At(offset); }

    // Moves the gap to min(offset, count()) (0 for a negative offset).
    void MoveGap(LONG offset)
    {
        if (offset < 0)
            offset = 0;
        if (offset > count())
            offset = count();
        T* base = m_entries.get();
        if (offset < m_gapStart) {
            // The entries offset .. gapStart - 1 move up behind the gap.
            std::memmove(base + offset + m_gapLength, base + offset,
                         sizeof(T) * static_cast<size_t>(m_gapStart - offset));
        } else if (offset > m_gapStart) {
            // The entries after the gap up to the new position move down in front of it.
            std::memmove(base + m_gapStart, base + m_gapStart + m_gapLength,
                         sizeof(T) * static_cast<size_t>(offset - m_gapStart));
        }
        m_gapStart = offset;
    }

    // Opens a zeroed entry at offset (0 .. count()), growing by kGrowBy when the gap is empty.
    // Returns the new entry, or null (nothing changed) for an offset out of range or when the
    // buffer cannot grow.
    T* Insert(LONG offset)
    {
        if (offset < 0 || offset > count())
            return nullptr;
        if (m_gapLength == 0 && !grow())
            return nullptr;
        MoveGap(offset);
        T* entry = &m_entries[static_cast<size_t>(m_gapStart)];
        *entry = T{};
        ++m_gapStart;
        --m_gapLength;
        return entry;
    }

    // Removes the entry at offset (0 .. count() - 1; others are ignored). A gap that has reached
    // kTrimAt free entries is first trimmed to kGrowBy; when that cannot be allocated the larger
    // buffer is kept.
    void Remove(LONG offset)
    {
        if (offset < 0 || offset >= count())
            return;
        if (m_gapLength >= kTrimAt)
            trim();
        MoveGap(offset + 1);
        --m_gapStart;
        ++m_gapLength;
    }

private:
    // Copies the entries in logical order to out (count() entries).
    void copyOut(T* out) const
    {
        const T* base = m_entries.get();
        if (m_gapStart > 0)
            std::memcpy(out, base, sizeof(T) * static_cast<size_t>(m_gapStart));
        const LONG after = count() - m_gapStart;
        if (after > 0)
            std::memcpy(out + m_gapStart, base + m_gapStart + m_gapLength,
                        sizeof(T) * static_cast<size_t>(after));
    }

    BOOL grow()
    {
        if (m_capacity > kMaxCapacity - kGrowBy)
            return FALSE;
        std::unique_ptr<T[]> fresh(new (std::nothrow) T[m_capacity + kGrowBy]());
        if (!fresh)
            return FALSE;
        // The gap is empty, so the old array holds the entries in order.
        if (m_capacity > 0)
            std::memcpy(fresh.get(), m_entries.get(), sizeof(T) * static_cast<size_t>(m_capacity));
        m_entries = std::move(fresh);
        m_gapStart = m_capacity;
        m_capacity += kGrowBy;
        m_gapLength = kGrowBy;
        return TRUE;
    }

    void trim()
    {
        const LONG n = count();
        std::unique_ptr<T[]> fresh(new (std::nothrow) T[n + kGrowBy]());
        if (!fresh)
            return;
        copyOut(fresh.get());
        m_entries = std::move(fresh);
        m_capacity = n + kGrowBy;
        m_gapStart = n;
        m_gapLength = kGrowBy;
    }

    std::unique_ptr<T[]> m_entries;
    LONG m_capacity = 0;
    LONG m_gapLength = 0;
    LONG m_gapStart = 0;
};
