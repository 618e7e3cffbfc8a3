#include "platform/framework/oleclientitem.h"

#include "platform/framework/archive.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/frame.h"
#include "platform/framework/framework_internal.h"
#include "platform/framework/oledata.h"
#include "platform/framework/oledocument.h"
#include "platform/framework/oleexchange.h"
#include "platform/framework/view.h"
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
    releaseObject();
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
    Close(OLECLOSE_NOSAVE);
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
    // A running source gives its present state.
    if (pSrcItem && pSrcItem->IsRunning())
        const_cast<COleClientItem*>(pSrcItem)->SaveObject();
    if (!pSrcItem || !pSrcItem->m_lpStorage || !CreateFromStorage(pSrcItem->m_lpStorage))
        return FALSE;
    m_nDrawAspect = pSrcItem->m_nDrawAspect;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Exchange: the item's storage as one compound file in a block of memory

namespace {

// Upper bound of a storage image read from exchanged data; a larger length is refused before
// anything is allocated for it.
constexpr DWORD kMaxImageBytes = 1u << 30;

// The storage copied into a new compound file in a block of global memory (the caller frees
// it), and the file's length; null when it cannot be made.
HGLOBAL storageImage(IStorage* pSource, DWORD* pLength)
{
    ILockBytes* pBytes = nullptr;
    if (!pSource || FAILED(CreateILockBytesOnHGlobal(nullptr, FALSE, &pBytes)))
        return nullptr;
    IStorage* pImage = nullptr;
    HRESULT hr = StgCreateDocfileOnILockBytes(pBytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pImage);
    if (SUCCEEDED(hr))
        hr = copyStorage(pSource, pImage, 0);
    if (SUCCEEDED(hr))
        hr = pImage->Commit(STGC_DEFAULT);
    if (pImage)
        pImage->Release();
    STATSTG stat = {};
    if (SUCCEEDED(hr))
        hr = pBytes->Stat(&stat, STATFLAG_NONAME);
    HGLOBAL hImage = nullptr;
    if (SUCCEEDED(hr))
        hr = GetHGlobalFromILockBytes(pBytes, &hImage);
    pBytes->Release();
    if (FAILED(hr) || stat.cbSize.QuadPart > kMaxImageBytes) {
        if (hImage)
            GlobalFree(hImage);
        return nullptr;
    }
    if (pLength)
        *pLength = static_cast<DWORD>(stat.cbSize.QuadPart);
    return hImage;
}

// The compound file in the block opened for reading (the block stays the caller's); null when
// it is none.
IStorage* openImage(HGLOBAL hImage)
{
    ILockBytes* pBytes = nullptr;
    if (!hImage || FAILED(CreateILockBytesOnHGlobal(hImage, FALSE, &pBytes)))
        return nullptr;
    IStorage* pStorage = nullptr;
    if (FAILED(StgOpenStorageOnILockBytes(pBytes, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &pStorage)))
        pStorage = nullptr;
    pBytes->Release();
    return pStorage;
}

// The archive of exchanged data being written or read on this thread.
thread_local const CArchive* t_pExchangeArchive = nullptr;

} // namespace

const CArchive* OleSetExchangeArchive(const CArchive* pArchive)
{
    const CArchive* pBefore = t_pExchangeArchive;
    t_pExchangeArchive = pArchive;
    return pBefore;
}

bool OleIsExchangeArchive(const CArchive& ar)
{
    return t_pExchangeArchive == &ar;
}

UINT OleEmbeddedObjectFormat()
{
    static const UINT nFormat = RegisterClipboardFormat("Embedded Object");
    return nFormat;
}

HGLOBAL OleItemStorageImage(COleClientItem* pItem)
{
    if (!pItem || (pItem->IsModified() && !pItem->SaveObject()))
        return nullptr;
    return storageImage(pItem->GetStorage(), nullptr);
}

void OleItemGetClipboardData(COleClientItem* pItem, COleDataSource* pDataSource)
{
    if (HGLOBAL hImage = pDataSource ? OleItemStorageImage(pItem) : nullptr)
        pDataSource->CacheGlobalData(static_cast<CLIPFORMAT>(OleEmbeddedObjectFormat()), hImage);
}

BOOL OleItemCanCreateFromData(const COleDataObject* pDataObject)
{
    return pDataObject && pDataObject->IsDataAvailable(static_cast<CLIPFORMAT>(OleEmbeddedObjectFormat()));
}

bool OleDataUserType(COleDataObject* pDataObject, std::string* pUserType)
{
    HGLOBAL hImage =
        pDataObject ? pDataObject->GetGlobalData(static_cast<CLIPFORMAT>(OleEmbeddedObjectFormat())) : nullptr;
    IStorage* pStorage = openImage(hImage);
    CLSID clsid = CLSID_NULL;
    const bool bClass = pStorage && SUCCEEDED(ReadClassStg(pStorage, &clsid));
    if (pStorage)
        pStorage->Release();
    if (hImage)
        GlobalFree(hImage);
    return bClass && pUserType && SUCCEEDED(OleRegGetUserType(clsid, USERCLASSTYPE_FULL, pUserType));
}

BOOL OleItemCreateFromImage(COleClientItem* pItem, HGLOBAL hImage)
{
    IStorage* pStorage = pItem ? openImage(hImage) : nullptr;
    const BOOL bMade = pStorage && pItem->CreateFromStorage(pStorage);
    if (pStorage)
        pStorage->Release();
    return bMade;
}

BOOL OleItemCreateFromData(COleClientItem* pItem, COleDataObject* pDataObject)
{
    HGLOBAL hImage =
        pItem && pDataObject ? pDataObject->GetGlobalData(static_cast<CLIPFORMAT>(OleEmbeddedObjectFormat())) : nullptr;
    const BOOL bMade = OleItemCreateFromImage(pItem, hImage);
    if (hImage)
        GlobalFree(hImage);
    return bMade;
}

void COleClientItem::Serialize(CArchive& ar)
{
    // Exchanged data carries the storage itself.
    if (OleIsExchangeArchive(ar)) {
        if (ar.IsStoring()) {
            DWORD nLength = 0;
            HGLOBAL hImage = IsModified() && !SaveObject() ? nullptr : storageImage(m_lpStorage, &nLength);
            if (!hImage)
                AfxThrowArchiveException(CArchiveException::generic);
            struct Freed {
                HGLOBAL h;
                ~Freed() { GlobalFree(h); }
            } freed{hImage};
            ar << m_dwItemNumber << static_cast<DWORD>(m_nDrawAspect) << nLength;
            const void* pBytes = GlobalLock(hImage);
            ar.Write(pBytes, nLength);
            GlobalUnlock(hImage);
            return;
        }
        // The number the item had in its own document means nothing here.
        DWORD nNumber = 0, nAspect = 0, nLength = 0;
        ar >> nNumber >> nAspect >> nLength;
        if (nLength == 0 || nLength > kMaxImageBytes)
            AfxThrowArchiveException(CArchiveException::badIndex);
        // The length is the data's word: it must be there before anything is allocated for it.
        ar.EnsureAvailable(nLength);
        HGLOBAL hImage = GlobalAlloc(GMEM_MOVEABLE, nLength);
        if (!hImage)
            AfxThrowMemoryException();
        const UINT nRead = ar.Read(GlobalLock(hImage), nLength);
        GlobalUnlock(hImage);
        if (nRead != nLength) {
            GlobalFree(hImage);
            AfxThrowArchiveException(CArchiveException::endOfFile);
        }
        // The storage reads the block: it goes after the copy is made.
        IStorage* pStorage = openImage(hImage);
        const BOOL bMade = pStorage && CreateFromStorage(pStorage);
        if (pStorage)
            pStorage->Release();
        GlobalFree(hImage);
        if (!bMade)
            AfxThrowArchiveException(CArchiveException::generic);
        m_nDrawAspect = nAspect;
        // The item joins the reading document under a number of its own there: its storage is
        // saved by that number beside the document's other items.
        auto* pDoc = dynamic_cast<COleDocument*>(ar.m_pDocument);
        m_dwItemNumber = 0;
        for (COleClientItem* pItem : GetDocumentItems(pDoc))
            if (pItem != this)
                m_dwItemNumber = std::max(m_dwItemNumber, pItem->m_dwItemNumber);
        ++m_dwItemNumber;
        if (pDoc != m_pDocument)
            setDocument(pDoc);
        return;
    }
    auto* pDoc = dynamic_cast<COleDocument*>(ar.m_pDocument);
    IStorage* pRoot = pDoc ? pDoc->m_lpRootStg : nullptr;
    const CString name = storageName(m_dwItemNumber);
    if (ar.IsStoring()) {
        // An object that never changed keeps its storage as it was read.
        if (!pRoot || !m_lpStorage || (IsModified() && !SaveObject()))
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
    m_picture = readPresentation(OlePresentationStreamName(DVASPECT_CONTENT));
    m_icon = readPresentation(OlePresentationStreamName(DVASPECT_ICON));
}

COleClientItem::Picture COleClientItem::readPresentation(LPCSTR lpszStream) const
{
    Picture picture;
    IStream* pStream = nullptr;
    if (!m_lpStorage ||
        FAILED(m_lpStorage->OpenStream(lpszStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream)))
        return picture;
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
        return picture;
    pos += deviceSize - 4;
    for (int i = 0; i < 4; ++i)
        if (!readDword(bytes, pos, unused))
            return picture;
    if (!readDword(bytes, pos, width) || !readDword(bytes, pos, height) || !readDword(bytes, pos, size) ||
        size > bytes.size() - pos)
        return picture;
    if (format != CF_METAFILEPICT && format != CF_DIB && format != CF_ENHMETAFILE)
        return picture;
    picture.nFormat = format;
    picture.extent = SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
    picture.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                         bytes.begin() + static_cast<std::ptrdiff_t>(pos + size));
    return picture;
}

bool COleClientItem::showsIcon() const
{
    return m_nDrawAspect == DVASPECT_ICON && m_icon.nFormat != 0;
}

BOOL COleClientItem::GetExtent(LPSIZE lpSize) const
{
    if (lpSize && m_lpObject && !showsIcon()) {
        SIZEL size = {0, 0};
        if (FAILED(m_lpObject->GetExtent(m_nDrawAspect, &size)))
            return FALSE;
        *lpSize = SIZE{size.cx, size.cy};
        return TRUE;
    }
    const Picture& picture = shownPicture();
    if (!picture.nFormat || !lpSize)
        return FALSE;
    *lpSize = picture.extent;
    return TRUE;
}

BOOL COleClientItem::Draw(CDC* pDC, LPCRECT lpBounds)
{
    HDC hdc = pDC ? pDC->GetSafeHdc() : nullptr;
    if (hdc && lpBounds && m_lpObject && !showsIcon()) {
        // A running object draws itself; its icon is the container's picture.
        auto* pView = static_cast<IViewObject*>(GetObjectInterface(IID_IViewObject));
        const HRESULT hr = pView ? pView->Draw(m_nDrawAspect, hdc, lpBounds) : E_NOINTERFACE;
        if (pView)
            pView->Release();
        return SUCCEEDED(hr);
    }
    const Picture& picture = shownPicture();
    if (!hdc || !lpBounds || picture.bytes.empty())
        return FALSE;
    const RECT& r = *lpBounds;
    const UINT size = static_cast<UINT>(picture.bytes.size());
    switch (picture.nFormat) {
    case CF_ENHMETAFILE: {
        HENHMETAFILE hMeta = SetEnhMetaFileBits(size, picture.bytes.data());
        if (!hMeta)
            return FALSE;
        const BOOL bOk = PlayEnhMetaFile(hdc, hMeta, &r);
        DeleteEnhMetaFile(hMeta);
        return bOk;
    }
    case CF_METAFILEPICT: {
        HMETAFILE hMeta = SetMetaFileBitsEx(size, picture.bytes.data());
        if (!hMeta)
            return FALSE;
        // The picture's own window records map it; by default its extent fills the rectangle.
        const int saved = SaveDC(hdc);
        SetMapMode(hdc, MM_ANISOTROPIC);
        SetWindowOrgEx(hdc, 0, 0, nullptr);
        SetWindowExtEx(hdc, std::max<LONG>(picture.extent.cx, 1), std::max<LONG>(picture.extent.cy, 1), nullptr);
        SetViewportOrgEx(hdc, r.left, r.top, nullptr);
        SetViewportExtEx(hdc, r.right - r.left, r.bottom - r.top, nullptr);
        const BOOL bOk = PlayMetaFile(hdc, hMeta);
        RestoreDC(hdc, saved);
        DeleteMetaFile(hMeta);
        return bOk;
    }
    case CF_DIB:
        return drawDib(hdc, r, picture.bytes);
    default:
        return FALSE;
    }
}

// ---------------------------------------------------------------------------------------------
// The running object

// The item's client site, advise sink and in-place site in one object. It lives as long as
// the object holds it; the item forgets it (m_pItem null) when it lets the object go.
class COleClientItem::Site : public IOleClientSite, public IAdviseSink, public IOleInPlaceSite {
public:
    explicit Site(COleClientItem* pItem) : m_pItem(pItem) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
            *ppv = static_cast<IOleClientSite*>(this);
        else if (IsEqualIID(riid, IID_IAdviseSink))
            *ppv = static_cast<IAdviseSink*>(this);
        else if (IsEqualIID(riid, IID_IOleInPlaceSite))
            *ppv = static_cast<IOleInPlaceSite*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG refs = --m_refs;
        if (refs == 0)
            delete this;
        return refs;
    }

    COleClientItem* m_pItem;

    // IOleClientSite
    HRESULT SaveObject() override { return m_pItem && m_pItem->SaveObject() ? S_OK : E_FAIL; }
    HRESULT ShowObject() override { return S_OK; }
    HRESULT OnShowWindow(BOOL fShow) override
    {
        if (m_pItem)
            m_pItem->setState(fShow ? openState : loadedState);
        return S_OK;
    }
    HRESULT RequestNewObjectLayout() override
    {
        if (m_pItem)
            m_pItem->OnChange(OLE_CHANGED, DVASPECT_CONTENT);
        return S_OK;
    }

    // IAdviseSink
    void OnDataChange() override {}
    void OnViewChange(DWORD dwAspect) override
    {
        if (m_pItem) {
            m_pItem->m_bChanged = TRUE;
            m_pItem->OnChange(OLE_CHANGED, dwAspect);
        }
    }
    void OnSave() override
    {
        if (m_pItem)
            m_pItem->OnChange(OLE_SAVED, 0);
    }
    void OnClose() override
    {
        if (COleClientItem* pItem = m_pItem) {
            pItem->releaseObject();
            pItem->OnChange(OLE_CLOSED, 0);
        }
    }

    // IOleInPlaceSite
    HRESULT GetWindow(HWND* phwnd) override
    {
        if (!phwnd)
            return E_POINTER;
        *phwnd = m_pItem && m_pItem->m_pView ? m_pItem->m_pView->GetSafeHwnd() : nullptr;
        return *phwnd ? S_OK : E_FAIL;
    }
    HRESULT CanInPlaceActivate() override
    {
        return m_pItem && m_pItem->m_pView && m_pItem->m_nDrawAspect == DVASPECT_CONTENT ? S_OK : S_FALSE;
    }
    HRESULT OnInPlaceActivate() override
    {
        if (!m_pItem)
            return E_UNEXPECTED;
        // One item is active in place in a view at a time.
        for (COleClientItem* pOther : GetDocumentItems(m_pItem->m_pDocument))
            if (pOther != m_pItem && pOther->m_pView == m_pItem->m_pView && pOther->IsInPlaceActive())
                pOther->Deactivate();
        m_pItem->setState(activeState);
        return S_OK;
    }
    HRESULT OnUIActivate() override
    {
        if (!m_pItem)
            return E_UNEXPECTED;
        m_pItem->setState(activeUIState);
        if (m_pItem->m_pView)
            m_pItem->OnShowControlBars(m_pItem->m_pView->GetTopLevelFrame(), FALSE);
        return S_OK;
    }
    HRESULT GetWindowContext(IOleInPlaceFrame** ppFrame, LPRECT lprcPosRect, LPRECT lprcClipRect) override
    {
        if (!ppFrame || !lprcPosRect || !lprcClipRect)
            return E_POINTER;
        *ppFrame = nullptr;
        if (!m_pItem || !m_pItem->m_pView)
            return E_UNEXPECTED;
        CView* pView = m_pItem->m_pView;
        CFrameWnd* pFrame = pView->GetTopLevelFrame();
        CDocTemplate* pTemplate = m_pItem->m_pDocument ? m_pItem->m_pDocument->GetDocTemplate() : nullptr;
        *ppFrame = platform::AfxCreateInPlaceFrame(pFrame, pTemplate ? pTemplate->m_hMenuInPlace : nullptr);
        CRect position;
        m_pItem->OnGetItemPosition(position);
        *lprcPosRect = position;
        pView->GetClientRect(lprcClipRect);
        return *ppFrame ? S_OK : E_FAIL;
    }
    HRESULT OnPosRectChange(LPCRECT lprcPosRect) override
    {
        if (!m_pItem || !lprcPosRect)
            return E_INVALIDARG;
        return m_pItem->OnChangeItemPosition(CRect(*lprcPosRect)) ? S_OK : E_FAIL;
    }
    HRESULT OnUIDeactivate(BOOL fUndoable) override
    {
        if (!m_pItem)
            return E_UNEXPECTED;
        m_pItem->setState(activeState);
        if (m_pItem->m_pView)
            m_pItem->OnShowControlBars(m_pItem->m_pView->GetTopLevelFrame(), TRUE);
        m_pItem->OnDeactivateUI(fUndoable);
        return S_OK;
    }
    HRESULT OnInPlaceDeactivate() override
    {
        if (!m_pItem)
            return E_UNEXPECTED;
        m_pItem->setState(loadedState);
        return S_OK;
    }

private:
    ~Site() = default;
    ULONG m_refs = 1;
};

UINT COleClientItem::GetItemState() const
{
    if (!m_lpStorage)
        return emptyState;
    return m_lpObject ? m_nItemState : static_cast<UINT>(loadedState);
}

void COleClientItem::setState(UINT nState)
{
    if (nState == m_nItemState)
        return;
    m_nItemState = nState;
    if (nState == loadedState)
        m_pView = nullptr;
    OnChange(OLE_CHANGED_STATE, nState);
}

bool COleClientItem::makeStorage()
{
    ILockBytes* pBytes = nullptr;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &pBytes)))
        return false;
    IStorage* pStorage = nullptr;
    const HRESULT hr =
        StgCreateDocfileOnILockBytes(pBytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pStorage);
    pBytes->Release();
    if (FAILED(hr))
        return false;
    releaseObject();
    if (m_lpStorage)
        m_lpStorage->Release();
    m_lpStorage = pStorage;
    m_picture = Picture();
    m_icon = Picture();
    return true;
}

void COleClientItem::attachObject(IOleObject* pObject)
{
    m_lpObject = pObject;
    m_nItemState = loadedState;
    m_lpObject->Advise(static_cast<IAdviseSink*>(m_pSite), &m_dwConnection);
}

void COleClientItem::releaseObject()
{
    if (m_pSite)
        m_pSite->m_pItem = nullptr;
    if (m_lpObject) {
        IOleObject* pObject = m_lpObject;
        m_lpObject = nullptr;
        // An object still in place takes its window away first.
        if (m_nItemState >= activeState)
            if (auto* pInPlace = static_cast<IOleInPlaceObject*>(queryInterface(pObject, IID_IOleInPlaceObject))) {
                pInPlace->InPlaceDeactivate();
                pInPlace->Release();
            }
        pObject->Unadvise(m_dwConnection);
        pObject->SetClientSite(nullptr);
        pObject->Release();
    }
    if (m_pSite)
        m_pSite->Release();
    m_pSite = nullptr;
    m_dwConnection = 0;
    m_nItemState = loadedState;
    m_pView = nullptr;
}

void* COleClientItem::queryInterface(IUnknown* pUnknown, REFIID riid)
{
    void* pInterface = nullptr;
    if (!pUnknown || FAILED(pUnknown->QueryInterface(riid, &pInterface)))
        return nullptr;
    return pInterface;
}

void* COleClientItem::GetObjectInterface(REFIID riid) const
{
    return queryInterface(m_lpObject, riid);
}

BOOL COleClientItem::create(Creation how, const CLSID* pClsid, LPCSTR lpszFileName)
{
    if (!makeStorage())
        return FALSE;
    m_pSite = new Site(this);
    IOleObject* pObject = nullptr;
    HRESULT hr = E_UNEXPECTED;
    void** out = reinterpret_cast<void**>(&pObject);
    switch (how) {
    case Creation::NewItem:
        hr = OleCreate(*pClsid, IID_IOleObject, m_pSite, m_lpStorage, out);
        break;
    case Creation::FromFile:
        hr = OleCreateFromFile(lpszFileName, IID_IOleObject, m_pSite, m_lpStorage, out);
        break;
    case Creation::LinkToFile:
        hr = OleCreateLinkToFile(lpszFileName, IID_IOleObject, m_pSite, m_lpStorage, out);
        break;
    }
    if (FAILED(hr)) {
        releaseObject();
        m_lpStorage->Release();
        m_lpStorage = nullptr;
        return FALSE;
    }
    attachObject(pObject);
    // The storage holds the object and its picture at once, so that a copy or a save made
    // before anything else happens is complete.
    return SaveObject();
}

BOOL COleClientItem::CreateNewItem(REFCLSID clsid)
{
    return create(Creation::NewItem, &clsid, nullptr);
}

BOOL COleClientItem::CreateFromFile(LPCSTR lpszFileName)
{
    return lpszFileName && create(Creation::FromFile, nullptr, lpszFileName);
}

BOOL COleClientItem::CreateLinkFromFile(LPCSTR lpszFileName)
{
    return lpszFileName && create(Creation::LinkToFile, nullptr, lpszFileName);
}

BOOL COleClientItem::Run()
{
    if (m_lpObject)
        return TRUE;
    if (!m_lpStorage)
        return FALSE;
    m_pSite = new Site(this);
    IOleObject* pObject = nullptr;
    if (FAILED(OleLoad(m_lpStorage, IID_IOleObject, m_pSite, reinterpret_cast<void**>(&pObject)))) {
        releaseObject();
        return FALSE;
    }
    attachObject(pObject);
    return TRUE;
}

BOOL COleClientItem::IsLinked() const
{
    return OleGetLinkSource(m_lpStorage, nullptr);
}

BOOL COleClientItem::UpdateLink()
{
    if (!IsLinked())
        return m_lpStorage != nullptr;
    // The object of a link is its file's data as it is now.
    const BOOL bWasRunning = IsRunning();
    releaseObject();
    if (!Run())
        return FALSE;
    const BOOL bSaved = SaveObject();
    if (!bWasRunning)
        Close(OLECLOSE_NOSAVE);
    return bSaved;
}

BOOL COleClientItem::GetClassID(CLSID* pClsid) const
{
    if (!pClsid)
        return FALSE;
    if (m_lpObject)
        return SUCCEEDED(m_lpObject->GetUserClassID(pClsid));
    return m_lpStorage && SUCCEEDED(ReadClassStg(m_lpStorage, pClsid)) && *pClsid != CLSID_NULL;
}

BOOL COleClientItem::SaveObject()
{
    if (!m_lpObject || !m_lpStorage)
        return FALSE;
    auto* pPersist = static_cast<IPersistStorage*>(GetObjectInterface(IID_IPersistStorage));
    HRESULT hr = pPersist ? OleSave(pPersist, m_lpStorage, TRUE) : E_NOINTERFACE;
    if (pPersist)
        pPersist->Release();
    if (SUCCEEDED(hr))
        hr = OleWritePresentation(m_lpStorage, m_lpObject, DVASPECT_CONTENT);
    if (SUCCEEDED(hr))
        hr = m_lpStorage->Commit(STGC_DEFAULT);
    if (FAILED(hr))
        return FALSE;
    readPicture();
    m_bChanged = FALSE;
    return TRUE;
}

BOOL COleClientItem::IsModified() const
{
    if (!m_lpObject)
        return FALSE;
    if (m_bChanged)
        return TRUE;
    auto* pPersist = static_cast<IPersistStorage*>(GetObjectInterface(IID_IPersistStorage));
    const BOOL bDirty = pPersist && pPersist->IsDirty() == S_OK;
    if (pPersist)
        pPersist->Release();
    return bDirty;
}

BOOL COleClientItem::DoVerb(LONG nVerb, CView* pView, BOOL bReport)
{
    if (!Run()) {
        if (bReport)
            AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CView* pPrevious = m_pView;
    m_pView = pView;
    CRect position;
    if (pView)
        OnGetItemPosition(position);
    const HRESULT hr = m_lpObject->DoVerb(nVerb, m_pSite, pView ? pView->GetSafeHwnd() : nullptr, &position);
    if (FAILED(hr)) {
        if (m_nItemState < activeState)
            m_pView = pPrevious;
        if (bReport)
            AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // A verb that showed nothing in the view leaves the item without an active view.
    if (m_nItemState < activeState && m_nItemState != openState)
        m_pView = nullptr;
    return TRUE;
}

void COleClientItem::Close(DWORD dwCloseOption)
{
    if (!m_lpObject)
        return;
    if (dwCloseOption != OLECLOSE_NOSAVE && IsModified())
        SaveObject();
    IOleObject* pObject = m_lpObject;
    pObject->AddRef();
    pObject->Close(OLECLOSE_NOSAVE);
    pObject->Release();
    // An object that did not say it closed is let go all the same.
    if (m_lpObject) {
        releaseObject();
        OnChange(OLE_CLOSED, 0);
    }
}

void COleClientItem::Deactivate()
{
    if (m_nItemState < activeState)
        return;
    if (auto* pInPlace = static_cast<IOleInPlaceObject*>(GetObjectInterface(IID_IOleInPlaceObject))) {
        pInPlace->InPlaceDeactivate();
        pInPlace->Release();
    }
    setState(loadedState);
}

void COleClientItem::DeactivateUI()
{
    if (m_nItemState != activeUIState)
        return;
    if (auto* pInPlace = static_cast<IOleInPlaceObject*>(GetObjectInterface(IID_IOleInPlaceObject))) {
        pInPlace->UIDeactivate();
        pInPlace->Release();
    }
    if (m_nItemState == activeUIState)
        setState(activeState);
}

BOOL COleClientItem::SetItemRects(LPCRECT lpPosRect, LPCRECT lpClipRect)
{
    if (m_nItemState < activeState || !m_pView)
        return FALSE;
    CRect position, clip;
    if (lpPosRect)
        position = *lpPosRect;
    else
        OnGetItemPosition(position);
    if (lpClipRect)
        clip = *lpClipRect;
    else
        m_pView->GetClientRect(&clip);
    auto* pInPlace = static_cast<IOleInPlaceObject*>(GetObjectInterface(IID_IOleInPlaceObject));
    const HRESULT hr = pInPlace ? pInPlace->SetObjectRects(&position, &clip) : E_NOINTERFACE;
    if (pInPlace)
        pInPlace->Release();
    return SUCCEEDED(hr);
}

BOOL COleClientItem::SetExtent(const SIZE& size)
{
    SIZEL extent = {size.cx, size.cy};
    return m_lpObject && SUCCEEDED(m_lpObject->SetExtent(m_nDrawAspect, &extent));
}

void COleClientItem::SetDrawAspect(DVASPECT nDrawAspect)
{
    if (nDrawAspect == m_nDrawAspect)
        return;
    // An item first shown as an icon shows its class's.
    if (nDrawAspect == DVASPECT_ICON && !m_icon.nFormat)
        SetIcon(GetIconId(), GetIconLabel().c_str());
    m_nDrawAspect = nDrawAspect;
    m_bChanged = TRUE;
    if (m_lpObject)
        SaveObject();
    OnChange(OLE_CHANGED_ASPECT, nDrawAspect);
}

WORD COleClientItem::GetIconId() const
{
    WORD nIcon = 0;
    std::string label;
    return OleReadIconSource(m_lpStorage, &nIcon, &label) ? nIcon : OleStandardIcons().front();
}

std::string COleClientItem::GetIconLabel() const
{
    WORD nIcon = 0;
    std::string label;
    CLSID clsid = CLSID_NULL;
    if (!OleReadIconSource(m_lpStorage, &nIcon, &label) && GetClassID(&clsid))
        OleRegGetUserType(clsid, USERCLASSTYPE_SHORT, &label);
    return label;
}

BOOL COleClientItem::SetIcon(WORD nIcon, LPCSTR lpszLabel)
{
    std::vector<BYTE> metafile;
    SIZEL extent = {0, 0};
    const std::string label = lpszLabel ? lpszLabel : "";
    HRESULT hr = m_lpStorage ? OleMakeIconPicture(nIcon, label.c_str(), &metafile, &extent) : E_UNEXPECTED;
    if (SUCCEEDED(hr))
        hr = OleWritePresentationBits(m_lpStorage, DVASPECT_ICON, extent, metafile);
    if (SUCCEEDED(hr))
        hr = OleWriteIconSource(m_lpStorage, nIcon, label);
    if (SUCCEEDED(hr))
        hr = m_lpStorage->Commit(STGC_DEFAULT);
    if (FAILED(hr))
        return FALSE;
    m_icon = readPresentation(OlePresentationStreamName(DVASPECT_ICON));
    OnChange(OLE_CHANGED, DVASPECT_ICON);
    return TRUE;
}

COleClientItem* COleClientItem::GetInPlaceActiveItem(const CView* pView)
{
    if (!pView)
        return nullptr;
    for (const auto& entry : itemState().items)
        for (COleClientItem* pItem : entry.second)
            if (pItem->m_pView == pView && pItem->IsInPlaceActive())
                return pItem;
    return nullptr;
}

void COleClientItem::OnChange(OLE_NOTIFICATION nCode, DWORD)
{
    if ((nCode == OLE_CHANGED || nCode == OLE_CHANGED_ASPECT) && m_pDocument)
        m_pDocument->SetModifiedFlag();
}

void COleClientItem::OnGetItemPosition(CRect& rPosition)
{
    rPosition.SetRectEmpty();
}

BOOL COleClientItem::OnChangeItemPosition(const CRect& rectPos)
{
    return SetItemRects(&rectPos);
}

void COleClientItem::OnDeactivateUI(BOOL) {}
