#include "platform/framework/oleclientitem.h"

#include "platform/framework/archive.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/oledocument.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"
#include "platform/ole/taskmem.h"
#include "platform/window/clipboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

IMPLEMENT_SERIAL(COleClientItem, CObject, 1)

namespace {

constexpr char kPresentationStream[] = "\2OlePres000";
// A presentation stream larger than this is not read.
constexpr ULONG kMaxPresentationBytes = 64u << 20;
// The clipboard-format tag of a standard format in a presentation stream.
constexpr DWORD kStandardFormatTag = 0xFFFFFFFF;
constexpr ULONG kCopyChunk = 64 * 1024;

struct ItemState {
    std::unordered_map<const CDocument*, std::vector<COleClientItem*>> items;
};

ItemState& itemState()
{
    static ItemState state;
    return state;
}

CString storageName(DWORD nItem)
{
    char name[32];
    std::snprintf(name, sizeof name, "Embedding %lu", static_cast<unsigned long>(nItem));
    return name;
}

HRESULT copyStream(IStorage* pFrom, IStorage* pTo, LPCOLESTR name)
{
    IStream* pSource = nullptr;
    IStream* pTarget = nullptr;
    HRESULT hr = pFrom->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pSource);
    if (SUCCEEDED(hr))
        hr = pTo->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &pTarget);
    std::vector<BYTE> chunk(kCopyChunk);
    while (SUCCEEDED(hr)) {
        ULONG nRead = 0, nWritten = 0;
        hr = pSource->Read(chunk.data(), kCopyChunk, &nRead);
        if (FAILED(hr) || nRead == 0)
            break;
        hr = pTarget->Write(chunk.data(), nRead, &nWritten);
        if (SUCCEEDED(hr) && nWritten != nRead)
            hr = STG_E_WRITEFAULT;
    }
    if (pTarget)
        pTarget->Release();
    if (pSource)
        pSource->Release();
    return hr;
}

// Copies the class, the streams and the storages below, element by element.
HRESULT copyStorage(IStorage* pFrom, IStorage* pTo, int nDepth)
{
    if (nDepth > COleClientItem::kMaxStorageDepth)
        return STG_E_DOCFILECORRUPT;
    STATSTG self = {};
    HRESULT hr = pFrom->Stat(&self, STATFLAG_NONAME);
    if (SUCCEEDED(hr))
        hr = pTo->SetClass(self.clsid);
    IEnumSTATSTG* pEnum = nullptr;
    if (SUCCEEDED(hr))
        hr = pFrom->EnumElements(0, nullptr, 0, &pEnum);
    while (SUCCEEDED(hr)) {
        STATSTG element = {};
        ULONG nFetched = 0;
        if (pEnum->Next(1, &element, &nFetched) != S_OK || nFetched != 1)
            break;
        if (element.type == STGTY_STREAM) {
            hr = copyStream(pFrom, pTo, element.pwcsName);
        } else if (element.type == STGTY_STORAGE) {
            IStorage* pSub = nullptr;
            IStorage* pNew = nullptr;
            hr = pFrom->OpenStorage(element.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &pSub);
            if (SUCCEEDED(hr))
                hr = pTo->CreateStorage(element.pwcsName, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                        &pNew);
            if (SUCCEEDED(hr))
                hr = copyStorage(pSub, pNew, nDepth + 1);
            if (pNew)
                pNew->Release();
            if (pSub)
                pSub->Release();
        }
        CoTaskMemFree(element.pwcsName);
    }
    if (pEnum)
        pEnum->Release();
    return hr;
}

// A new storage in memory holding a copy of the source; null when it cannot be made.
IStorage* memoryCopyOf(IStorage* pSource)
{
    ILockBytes* pBytes = nullptr;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &pBytes)))
        return nullptr;
    IStorage* pCopy = nullptr;
    HRESULT hr = StgCreateDocfileOnILockBytes(pBytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pCopy);
    pBytes->Release();
    if (SUCCEEDED(hr))
        hr = copyStorage(pSource, pCopy, 0);
    if (FAILED(hr)) {
        if (pCopy)
            pCopy->Release();
        return nullptr;
    }
    return pCopy;
}

// Reads a little-endian 32-bit value at pos, moving pos on; false past the end.
bool readDword(const std::vector<BYTE>& bytes, size_t& pos, DWORD& out)
{
    if (pos > bytes.size() || bytes.size() - pos < 4)
        return false;
    out = static_cast<DWORD>(bytes[pos]) | static_cast<DWORD>(bytes[pos + 1]) << 8 |
          static_cast<DWORD>(bytes[pos + 2]) << 16 | static_cast<DWORD>(bytes[pos + 3]) << 24;
    pos += 4;
    return true;
}

// The packed DIB's pixels drawn into the rectangle, checked against the block's size.
BOOL drawDib(HDC hdc, const RECT& r, const std::vector<BYTE>& dib)
{
    if (dib.size() < sizeof(BITMAPINFOHEADER))
        return FALSE;
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    if (header.biSize < sizeof header || header.biSize > dib.size() || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biPlanes != 1 || header.biCompression != BI_RGB)
        return FALSE;
    const DWORD bits = header.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return FALSE;
    const unsigned long long colours = bits <= 8 ? (header.biClrUsed ? header.biClrUsed : 1u << bits) : 0;
    const unsigned long long height = header.biHeight < 0 ? -static_cast<long long>(header.biHeight) : header.biHeight;
    const unsigned long long stride = (static_cast<unsigned long long>(header.biWidth) * bits + 31) / 32 * 4;
    const unsigned long long offset = header.biSize + colours * 4;
    if (colours > 256 || offset > dib.size() || stride * height > dib.size() - offset)
        return FALSE;
    return StretchDIBits(hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, header.biWidth,
                         static_cast<int>(height), dib.data() + offset,
                         reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, SRCCOPY) != 0;
}

} // namespace

COleClientItem::COleClientItem(COleDocument* pContainerDoc)
{
    if (pContainerDoc) {
        // The next number after the document's items.
        for (COleClientItem* pItem : GetDocumentItems(pContainerDoc))
            m_dwItemNumber = std::max(m_dwItemNumber, pItem->m_dwItemNumber);
        ++m_dwItemNumber;
        setDocument(pContainerDoc);
    }
}

COleClientItem::~COleClientItem()
{
    setDocument(nullptr);
    if (m_lpStorage)
        m_lpStorage->Release();
}

void COleClientItem::setDocument(COleDocument* pDoc)
{
    auto& items = itemState().items;
    if (m_pDocument) {
        auto found = items.find(m_pDocument);
        if (found != items.end()) {
            auto& list = found->second;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
            if (list.empty())
                items.erase(found);
        }
    }
    m_pDocument = pDoc;
    if (pDoc)
        items[pDoc].push_back(this);
}

std::vector<COleClientItem*> COleClientItem::GetDocumentItems(const CDocument* pDoc)
{
    auto& items = itemState().items;
    auto found = items.find(pDoc);
    return found == items.end() ? std::vector<COleClientItem*>() : found->second;
}

void COleClientItem::Delete()
{
    delete this;
}

BOOL COleClientItem::CreateFromStorage(IStorage* pSource)
{
    IStorage* pCopy = pSource ? memoryCopyOf(pSource) : nullptr;
    if (!pCopy)
        return FALSE;
    if (m_lpStorage)
        m_lpStorage->Release();
    m_lpStorage = pCopy;
    readPicture();
    return TRUE;
}

BOOL COleClientItem::CreateCloneFrom(const COleClientItem* pSrcItem)
{
    if (!pSrcItem || !pSrcItem->m_lpStorage || !CreateFromStorage(pSrcItem->m_lpStorage))
        return FALSE;
    m_nDrawAspect = pSrcItem->m_nDrawAspect;
    return TRUE;
}

void COleClientItem::Serialize(CArchive& ar)
{
    auto* pDoc = dynamic_cast<COleDocument*>(ar.m_pDocument);
    IStorage* pRoot = pDoc ? pDoc->m_lpRootStg : nullptr;
    const CString name = storageName(m_dwItemNumber);
    if (ar.IsStoring()) {
        if (!pRoot || !m_lpStorage)
            AfxThrowArchiveException(CArchiveException::generic);
        ar << m_dwItemNumber << static_cast<DWORD>(m_nDrawAspect);
        IStorage* pTarget = nullptr;
        HRESULT hr = pRoot->CreateStorage(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &pTarget);
        if (SUCCEEDED(hr))
            hr = copyStorage(m_lpStorage, pTarget, 0);
        if (pTarget)
            pTarget->Release();
        if (FAILED(hr))
            AfxThrowArchiveException(CArchiveException::generic);
        return;
    }
    DWORD nItem = 0, nAspect = 0;
    ar >> nItem >> nAspect;
    if (!pRoot)
        AfxThrowArchiveException(CArchiveException::generic);
    IStorage* pSource = nullptr;
    if (FAILED(pRoot->OpenStorage(storageName(nItem), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &pSource)))
        AfxThrowArchiveException(CArchiveException::generic);
    const BOOL bCopied = CreateFromStorage(pSource);
    pSource->Release();
    if (!bCopied)
        AfxThrowArchiveException(CArchiveException::generic);
    m_dwItemNumber = nItem;
    m_nDrawAspect = nAspect;
    if (pDoc != m_pDocument)
        setDocument(pDoc);
}

void COleClientItem::readPicture()
{
    m_picture = Picture();
    IStream* pStream = nullptr;
    if (!m_lpStorage ||
        FAILED(m_lpStorage->OpenStream(kPresentationStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream)))
        return;
    STATSTG stat = {};
    std::vector<BYTE> bytes;
    if (SUCCEEDED(pStream->Stat(&stat, STATFLAG_NONAME)) && stat.cbSize.QuadPart <= kMaxPresentationBytes) {
        bytes.resize(static_cast<size_t>(stat.cbSize.QuadPart));
        ULONG nRead = 0;
        if (FAILED(pStream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &nRead)) || nRead != bytes.size())
            bytes.clear();
    }
    pStream->Release();
    // The format tag and format, the target device, then aspect, index, advise flags, a
    // reserved value, the extent and the data's size before the data.
    size_t pos = 0;
    DWORD tag = 0, format = 0, deviceSize = 0, unused = 0, width = 0, height = 0, size = 0;
    if (!readDword(bytes, pos, tag) || tag != kStandardFormatTag || !readDword(bytes, pos, format) ||
        !readDword(bytes, pos, deviceSize) || deviceSize < 4 || deviceSize - 4 > bytes.size() - pos)
        return;
    pos += deviceSize - 4;
    for (int i = 0; i < 4; ++i)
        if (!readDword(bytes, pos, unused))
            return;
    if (!readDword(bytes, pos, width) || !readDword(bytes, pos, height) || !readDword(bytes, pos, size) ||
        size > bytes.size() - pos)
        return;
    if (format != CF_METAFILEPICT && format != CF_DIB && format != CF_ENHMETAFILE)
        return;
    m_picture.nFormat = format;
    m_picture.extent = SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
    m_picture.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                           bytes.begin() + static_cast<std::ptrdiff_t>(pos + size));
}

BOOL COleClientItem::GetExtent(LPSIZE lpSize) const
{
    if (!m_picture.nFormat || !lpSize)
        return FALSE;
    *lpSize = m_picture.extent;
    return TRUE;
}

BOOL COleClientItem::Draw(CDC* pDC, LPCRECT lpBounds)
{
    HDC hdc = pDC ? pDC->GetSafeHdc() : nullptr;
    if (!hdc || !lpBounds || m_picture.bytes.empty())
        return FALSE;
    const RECT& r = *lpBounds;
    const UINT size = static_cast<UINT>(m_picture.bytes.size());
    switch (m_picture.nFormat) {
    case CF_ENHMETAFILE: {
        HENHMETAFILE hMeta = SetEnhMetaFileBits(size, m_picture.bytes.data());
        if (!hMeta)
            return FALSE;
        const BOOL bOk = PlayEnhMetaFile(hdc, hMeta, &r);
        DeleteEnhMetaFile(hMeta);
        return bOk;
    }
    case CF_METAFILEPICT: {
        HMETAFILE hMeta = SetMetaFileBitsEx(size, m_picture.bytes.data());
        if (!hMeta)
            return FALSE;
        // The picture's own window records map it; by default its extent fills the rectangle.
        const int saved = SaveDC(hdc);
        SetMapMode(hdc, MM_ANISOTROPIC);
        SetWindowOrgEx(hdc, 0, 0, nullptr);
        SetWindowExtEx(hdc, std::max<LONG>(m_picture.extent.cx, 1), std::max<LONG>(m_picture.extent.cy, 1), nullptr);
        SetViewportOrgEx(hdc, r.left, r.top, nullptr);
        SetViewportExtEx(hdc, r.right - r.left, r.bottom - r.top, nullptr);
        const BOOL bOk = PlayMetaFile(hdc, hMeta);
        RestoreDC(hdc, saved);
        DeleteMetaFile(hMeta);
        return bOk;
    }
    case CF_DIB:
        return drawDib(hdc, r, m_picture.bytes);
    default:
        return FALSE;
    }
}
