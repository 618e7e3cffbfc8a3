// Shared helpers of the fill and outline tests: archives in memory and small fixtures.
#pragma once

#include "fills/blocklists.h"
#include "fills/fillhandle.h"
#include "fills/fillmodule.h"
#include "platform/framework/archive.h"
#include "platform/framework/memfile.h"
#include "tests/support/archivebytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

inline Bytes StoreObject(const CObject* pObject)
{
    return StoreBytes([&](CArchive& ar) { ar << pObject; });
}

// Little-endian pieces of expected streams.
inline void PutWord(Bytes& bytes, WORD value)
{
    bytes.push_back(static_cast<BYTE>(value));
    bytes.push_back(static_cast<BYTE>(value >> 8));
}

inline void PutDword(Bytes& bytes, DWORD value)
{
    PutWord(bytes, static_cast<WORD>(value));
    PutWord(bytes, static_cast<WORD>(value >> 16));
}

inline void PutRaw(Bytes& bytes, const void* data, size_t size)
{
    const BYTE* p = static_cast<const BYTE*>(data);
    bytes.insert(bytes.end(), p, p + size);
}

// A new class tag: 0xFFFF, schema 1, the name.
inline Bytes ClassTag(const char* name)
{
    Bytes bytes;
    PutWord(bytes, 0xFFFF);
    PutWord(bytes, 1);
    PutWord(bytes, static_cast<WORD>(std::strlen(name)));
    PutRaw(bytes, name, std::strlen(name));
    return bytes;
}

inline ColorValue Rgb(BYTE c0, BYTE c1, BYTE c2)
{
    return ColorValue{ClrModelRGB, ClrPaletteUser, 0, {c0, c1, c2, 0}};
}

// An arrowhead shape of n nodes, its bytes derived from seed.
inline MemHandle MakeArrowBlock(WORD nodes, BYTE seed)
{
    DWORD size = 9u * nodes + 11;
    MemHandle block = MemAlloc(0, 0, size);
    BYTE* p = static_cast<BYTE*>(MemLock(block, 0));
    p[0] = seed;
    p[4] = static_cast<BYTE>(nodes);
    p[5] = static_cast<BYTE>(nodes >> 8);
    p[6] = static_cast<BYTE>(nodes + 7);
    p[7] = static_cast<BYTE>((nodes + 7) >> 8);
    for (DWORD i = 10; i < size; ++i)
        p[i] = static_cast<BYTE>(seed + i);
    return block;
}

// A one-bit pattern bitmap of side n.
inline MemHandle MakePatternBlock(LONG side, BYTE seed)
{
    DWORD bits = static_cast<DWORD>((side + 15) / 16) * static_cast<DWORD>(side) * 2;
    MemHandle block = MemAlloc(0, 0, 48 + bits);
    BYTE* p = static_cast<BYTE*>(MemLock(block, 0));
    DWORD header[3] = {40, static_cast<DWORD>(side), static_cast<DWORD>(side)};
    std::memcpy(p, header, sizeof(header));
    p[12] = 1; // planes
    p[14] = 1; // bits per pixel
    for (DWORD i = 48; i < 48 + bits; ++i)
        p[i] = static_cast<BYTE>(seed ^ i);
    return block;
}

// Every test ends with the default lists as it found them (each test lets go of its handles)
// and with the block lists empty; the memory handles live for one test.
class FillsTest : public ::testing::Test {
protected:
    void SetUp() override { MemInit(); }
    void TearDown() override
    {
        EXPECT_EQ(WRCOutlineList::DefaultList().GetCount(), m_nOutlines);
        EXPECT_EQ(WRCFillList::DefaultList().GetCount(), m_nFills);
        FillFreeBlockLists();
        MemTerm();
    }

    LONG m_nOutlines = WRCOutlineList::DefaultList().GetCount();
    LONG m_nFills = WRCFillList::DefaultList().GetCount();
};
