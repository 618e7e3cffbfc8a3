#include "tests/support/embeddeditem.h"

#include "platform/gdi/metafile.h"
#include "platform/window/clipboard.h"

#include <gtest/gtest.h>

namespace testing_support {

namespace {

void putDword(std::string& out, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The drawing aspect of an object's content.
constexpr DWORD kContentAspect = 1;

} // namespace

IStorage* NewMemoryStorage()
{
    ILockBytes* pBytes = nullptr;
    if (CreateILockBytesOnHGlobal(nullptr, TRUE, &pBytes) != S_OK)
        return nullptr;
    IStorage* pStorage = nullptr;
    const HRESULT hr =
        StgCreateDocfileOnILockBytes(pBytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pStorage);
    pBytes->Release();
    return hr == S_OK ? pStorage : nullptr;
}

void WriteStorageStream(IStorage* pStorage, const char* name, const std::string& bytes)
{
    IStream* pStream = nullptr;
    ASSERT_EQ(S_OK, pStorage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &pStream));
    ULONG written = 0;
    ASSERT_EQ(S_OK, pStream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written));
    pStream->Release();
}

std::string FilledPresentation(COLORREF colour)
{
    HDC hdc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    RECT all = {0, 0, 40, 40};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &all, brush);
    DeleteObject(brush);
    HENHMETAFILE hMeta = CloseEnhMetaFile(hdc);
    std::string bits(GetEnhMetaFileBits(hMeta, 0, nullptr), '\0');
    GetEnhMetaFileBits(hMeta, static_cast<UINT>(bits.size()), reinterpret_cast<BYTE*>(bits.data()));
    DeleteEnhMetaFile(hMeta);
    std::string stream;
    putDword(stream, 0xFFFFFFFF);
    putDword(stream, CF_ENHMETAFILE);
    putDword(stream, 4); // no target device
    for (DWORD v : {kContentAspect, DWORD{0xFFFFFFFF}, DWORD{0}, DWORD{0}, DWORD{1000}, DWORD{1000}})
        putDword(stream, v);
    putDword(stream, static_cast<DWORD>(bits.size()));
    return stream + bits;
}

IStorage* NewItemStorage(COLORREF colour)
{
    IStorage* pStorage = NewMemoryStorage();
    if (pStorage)
        WriteStorageStream(pStorage, "\2OlePres000", FilledPresentation(colour));
    return pStorage;
}

} // namespace testing_support
