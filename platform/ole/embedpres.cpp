// The cached presentation of an object: a metafile picture of it in its storage.
#include "platform/ole/embedding.h"

#include "platform/ole/embed_internal.h"
#include "platform/gdi/metafile.h"
#include "platform/window/clipboard.h"

#include <vector>

namespace {

constexpr char kPresentationStream[] = "\2OlePres000";
constexpr char kIconPresentationStream[] = "\2OlePres001";
// The clipboard-format tag of a standard format.
constexpr DWORD kStandardFormatTag = 0xFFFFFFFF;

} // namespace

void EmbedPutDword(std::vector<BYTE>& out, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

HRESULT EmbedWriteStream(IStorage* pStg, LPCSTR name, const std::vector<BYTE>& bytes)
{
    IStream* pStream = nullptr;
    HRESULT hr = pStg->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &pStream);
    ULONG written = 0;
    if (SUCCEEDED(hr))
        hr = pStream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    if (pStream)
        pStream->Release();
    return SUCCEEDED(hr) && written != bytes.size() ? STG_E_WRITEFAULT : hr;
}

HRESULT OleWritePresentation(IStorage* pStg, IUnknown* pObject, DWORD dwAspect)
{
    if (!pStg || !pObject)
        return E_INVALIDARG;
    IOleObject* pOle = nullptr;
    IViewObject* pView = nullptr;
    SIZEL extent = {0, 0};
    HRESULT hr = pObject->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&pOle));
    if (SUCCEEDED(hr))
        hr = pOle->GetExtent(dwAspect, &extent);
    if (SUCCEEDED(hr))
        hr = pObject->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&pView));
    std::vector<BYTE> picture;
    if (SUCCEEDED(hr)) {
        // The picture spans its extent: whoever plays it maps that onto the target. The
        // metafile says so itself (its window), as players without the picture's header need
        // it to place the drawing at all.
        HDC hdc = CreateMetaFile(nullptr);
        const RECT bounds = {0, 0, extent.cx, extent.cy};
        if (hdc) {
            SetWindowOrgEx(hdc, 0, 0, nullptr);
            SetWindowExtEx(hdc, extent.cx, extent.cy, nullptr);
        }
        hr = hdc ? pView->Draw(dwAspect, hdc, &bounds) : E_OUTOFMEMORY;
        HMETAFILE hMeta = hdc ? CloseMetaFile(hdc) : nullptr;
        const UINT size = hMeta ? GetMetaFileBitsEx(hMeta, 0, nullptr) : 0;
        if (SUCCEEDED(hr) && size == 0)
            hr = E_FAIL;
        if (SUCCEEDED(hr)) {
            picture.resize(size);
            GetMetaFileBitsEx(hMeta, size, picture.data());
        }
        if (hMeta)
            DeleteMetaFile(hMeta);
    }
    if (pView)
        pView->Release();
    if (pOle)
        pOle->Release();
    if (FAILED(hr))
        return hr;
    return OleWritePresentationBits(pStg, dwAspect, extent, picture);
}

LPCSTR OlePresentationStreamName(DWORD dwAspect)
{
    return dwAspect == DVASPECT_ICON ? kIconPresentationStream : kPresentationStream;
}

HRESULT OleWritePresentationBits(IStorage* pStg, DWORD dwAspect, SIZEL extent, const std::vector<BYTE>& metafile)
{
    if (!pStg || metafile.empty())
        return E_INVALIDARG;
    // The format tag and format, an empty target device, aspect, index, advise flags, a
    // reserved value, the extent and the data's size before the data.
    std::vector<BYTE> stream;
    const DWORD header[] = {kStandardFormatTag,
                            CF_METAFILEPICT,
                            4, // the target device record: its size alone
                            dwAspect,
                            0xFFFFFFFF, // index
                            0,          // advise flags
                            0,          // reserved
                            static_cast<DWORD>(extent.cx),
                            static_cast<DWORD>(extent.cy),
                            static_cast<DWORD>(metafile.size())};
    for (DWORD value : header)
        EmbedPutDword(stream, value);
    stream.insert(stream.end(), metafile.begin(), metafile.end());
    return EmbedWriteStream(pStg, OlePresentationStreamName(dwAspect), stream);
}
