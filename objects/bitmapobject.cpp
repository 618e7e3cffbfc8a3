#include "objects/bitmapobject.h"

#include "document/showdoc.h"
#include "foundation/dib.h"
#include "foundation/scaleddc.h"
#include "imaging/imgmemory.h"
#include "objects/dibpalette.h"
#include "objects/dibrle.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/gdiobjects.h"
#include "platform/framework/olestreamfile.h"
#include "platform/gdi/dcscope.h"
#include "platform/system/globalmem.h"
#include "udx/udximage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

IMPLEMENT_SERIAL(WBitmapObject, CDrawObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(WMaskBitmap, WBitmapObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The application's palette, which pictures are realised against; null until set.
HPALETTE& applicationPalette()
{
    static HPALETTE hPalette = nullptr;
    return hPalette;
}

// As a DWORD, so that the call picks this module's DibFromBitmap.
constexpr DWORD kUncompressed = BI_RGB;
constexpr LONG kFlagMask = 0x1;
constexpr LONG kFlagOrPass = 0x100;

// Frees a global block when the scope ends, unless released.
class GlobalHolder {
public:
    explicit GlobalHolder(HGLOBAL h = nullptr) : m_h(h) {}
    ~GlobalHolder() { Reset(nullptr); }
    GlobalHolder(const GlobalHolder&) = delete;
    GlobalHolder& operator=(const GlobalHolder&) = delete;
    HGLOBAL Get() const { return m_h; }
    void Reset(HGLOBAL h)
    {
        if (m_h && m_h != h)
            GlobalFree(m_h);
        m_h = h;
    }

private:
    HGLOBAL m_h;
};

// Planes x bits per pixel of a memory context compatible with the display.
WORD displayDepth()
{
    HDC hdc = CreateCompatibleDC(nullptr);
    if (!hdc)
        return 0;
    WORD nDepth = static_cast<WORD>(GetDeviceCaps(hdc, PLANES) * GetDeviceCaps(hdc, BITSPIXEL));
    DeleteDC(hdc);
    return nDepth;
}

void readExactly(CArchive& ar, void* p, UINT nBytes)
{
    if (ar.Read(p, nBytes) != nBytes)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

void formatStreamName(char (&name)[32], LONG nNumber)
{
    std::snprintf(name, sizeof name, "Bitmap%08d", static_cast<int>(nNumber));
}

HBITMAP handleOf(WBitmapObject* pObject)
{
    CBitmap* pBitmap = pObject ? pObject->GetBitmap() : nullptr;
    return pBitmap ? static_cast<HBITMAP>(pBitmap->GetSafeHandle()) : nullptr;
}

} // namespace

HPALETTE GetApplicationPalette() { return applicationPalette(); }

void SetApplicationPalette(HPALETTE hPalette) { applicationPalette() = hPalette; }

COleStreamFile* OpenDocumentStream(IStorage* pStorage, LPCSTR lpszStreamName)
{
    if (!pStorage)
        AfxThrowFileException(CFileException::generic, -1, lpszStreamName);
    auto pFile = std::make_unique<COleStreamFile>();
    CFileException fe;
    const UINT nMode = CFile::modeReadWrite | CFile::shareExclusive;
    if (!pFile->OpenStream(pStorage, lpszStreamName, nMode, &fe) &&
        !pFile->CreateStream(pStorage, lpszStreamName, nMode | CFile::modeCreate, &fe))
        AfxThrowFileException(fe.m_cause, fe.m_lOsError, fe.m_strFileName);
    return pFile.release();
}

void WriteDocumentStream(IStorage* pStorage, LPCSTR lpszStreamName, CDocument* pDocument,
                         const std::function<void(CArchive&)>& write)
{
    std::unique_ptr<COleStreamFile> pFile(OpenDocumentStream(pStorage, lpszStreamName));
    CArchive ar(pFile.get(), CArchive::store | CArchive::bNoFlushOnDelete, 512);
    ar.m_pDocument = pDocument;
    try {
        write(ar);
        ar.Close();
        pFile->Close();
    } catch (...) {
        ar.Abort();
        pFile->Abort();
        throw;
    }
}

void RemapToPalette(HPALETTE hPalette, HGLOBAL hDib)
{
    DibLockScope lock(hDib);
    if (!hPalette || !lock.IsValid())
        return;
    const DibParts& parts = lock.Parts();
    if (parts.pHeader->biBitCount != 8 || parts.pHeader->biCompression != BI_RGB || parts.nColors == 0)
        return;
    RGBQUAD* pTable = reinterpret_cast<RGBQUAD*>(parts.pColorTable);
    // Values beyond the table are not expected; they keep their value.
    BYTE map[256];
    for (int i = 0; i < 256; ++i)
        map[i] = static_cast<BYTE>(i);
    for (DWORD i = 0; i < parts.nColors; ++i)
        map[i] = static_cast<BYTE>(GetNearestPaletteIndex(
            hPalette, RGB(pTable[i].rgbRed, pTable[i].rgbGreen, pTable[i].rgbBlue)));
    const size_t nBytes = static_cast<size_t>(parts.nRowSize) * parts.pHeader->biHeight;
    for (size_t i = 0; i < nBytes; ++i)
        parts.pBits[i] = map[parts.pBits[i]];
    PALETTEENTRY entries[256];
    const UINT nGot = GetPaletteEntries(hPalette, 0, parts.nColors, entries);
    for (UINT i = 0; i < nGot; ++i) {
        pTable[i].rgbBlue = entries[i].peBlue;
        pTable[i].rgbGreen = entries[i].peGreen;
        pTable[i].rgbRed = entries[i].peRed;
    }
}

// ---------------------------------------------------------------------------------------------
// WBitmapObject

WBitmapObject::WBitmapObject(HGLOBAL hDib) { SetFromDib(hDib); }

WBitmapObject::~WBitmapObject()
{
    if (m_pDocument && m_nBitmapNumber >= 0)
        m_pDocument->FreeBitmapNumber(m_nBitmapNumber);
    setStorage(nullptr);
    ClearMask();
    deleteBitmap();
}

void WBitmapObject::deleteBitmap()
{
    delete m_pBitmap;
    m_pBitmap = nullptr;
}

// The object holds a reference on the storage its pixels wait in, so that a lazy read never
// goes through a storage the document has since let go (after a save the document works on a
// newly opened file). Once the pixels are read the reference is dropped: a save always writes
// into the new file's root, which is released when the save ends and must not stay open.
void WBitmapObject::setStorage(IStorage* pStorage)
{
    if (pStorage)
        pStorage->AddRef();
    if (m_pStorage)
        m_pStorage->Release();
    m_pStorage = pStorage;
}

void WBitmapObject::unbind()
{
    setStorage(nullptr);
    m_pDocument = nullptr;
    m_bLoaded = 1;
}

void WBitmapObject::SetFromDib(HGLOBAL hDib)
{
    deleteBitmap();
    ClearMask();
    setStorage(nullptr);
    m_bLoaded = 1;
    m_nWidth = m_nHeight = 0;
    m_nStorageDepth = 0;
    m_bOrPass = 0;
    m_dHorizontalScale = m_dVerticalScale = 0.0;
    if (!hDib)
        return;
    GlobalHolder expanded;
    HGLOBAL hWork = hDib;
    if (DibGetCompression(hDib) == BI_RLE8) {
        expanded.Reset(ExpandPackedDibRle8(hDib, BI_RGB));
        if (!expanded.Get())
            return;
        hWork = expanded.Get();
    }
    {
        DibLockScope lock(hWork);
        if (!lock.IsValid())
            return;
        m_nWidth = lock.Header()->biWidth;
        m_nHeight = lock.Header()->biHeight;
    }
    if (HPALETTE hPalette = GetApplicationPalette()) {
        RemapToPalette(hPalette, hWork);
        BitmapFromDib(hWork);
    }
}

void WBitmapObject::BitmapFromDib(HGLOBAL hDib)
{
    deleteBitmap();
    {
        DibLockScope lock(hDib);
        if (!lock.IsValid())
            return;
        m_nWidth = lock.Header()->biWidth;
        m_nHeight = lock.Header()->biHeight;
    }
    HBITMAP hBitmap = BitmapFromDibWithPalette(hDib, GetApplicationPalette());
    if (!hBitmap)
        return;
    auto pBitmap = std::make_unique<CBitmap>();
    if (!pBitmap->Attach(hBitmap)) {
        DeleteObject(hBitmap);
        return;
    }
    m_pBitmap = pBitmap.release();
}

BOOL WBitmapObject::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitsPerPixel, DWORD, DWORD, DWORD)
{
    EnsureLoaded();
    deleteBitmap();
    HBITMAP hBitmap = ::CreateBitmap(nWidth, nHeight, nPlanes, nBitsPerPixel, nullptr);
    if (!hBitmap)
        return FALSE;
    auto pBitmap = std::make_unique<CBitmap>();
    if (!pBitmap->Attach(hBitmap)) {
        DeleteObject(hBitmap);
        return FALSE;
    }
    m_pBitmap = pBitmap.release();
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    return TRUE;
}

CBitmap* WBitmapObject::GetBitmap()
{
    EnsureLoaded();
    return m_pBitmap;
}

SIZE WBitmapObject::GetSize()
{
    EnsureLoaded();
    return SIZE{m_nWidth, m_nHeight};
}

LONG WBitmapObject::GetPixelWidth() { return GetSize().cx; }

LONG WBitmapObject::GetPixelHeight() { return GetSize().cy; }

void WBitmapObject::GetBounds(WorldRect* pOut) { *pOut = WorldRect{0, 0, m_nWidth, m_nHeight}; }

BOOL WBitmapObject::EnsureLoaded()
{
    loadPixels(Blank);
    return TRUE;
}

void WBitmapObject::loadPixels(LoadFailure failure)
{
    if (m_bLoaded)
        return;
    // Set first: a failed read is not tried again.
    m_bLoaded = 1;
    try {
        readStream();
    } catch (CException& e) {
        setStorage(nullptr);
        // A stream that is not there or holds no readable record is a picture already lost;
        // a save goes on without it. Anything else (the file failing) may pass, and a save
        // must not replace the file with a copy that lost the picture.
        const bool bLost = e.IsKindOf(RUNTIME_CLASS(CArchiveException)) ||
                           (e.IsKindOf(RUNTIME_CLASS(CFileException)) &&
                            static_cast<CFileException&>(e).m_cause == CFileException::fileNotFound);
        if (failure == ThrowAll || (failure == ThrowUnlessLost && !bLost))
            throw;
        // Drawing and the size queries answer an object without pixels.
        return;
    }
    setStorage(nullptr);
}

void WBitmapObject::readStream()
{
    char name[32];
    formatStreamName(name, m_nBitmapNumber);
    if (!m_pStorage)
        AfxThrowFileException(CFileException::fileNotFound, -1, name);
    COleStreamFile file;
    CFileException fe;
    // The document's file is open for reading only; the stream is read, never changed here.
    if (!file.OpenStream(m_pStorage, name, CFile::modeRead | CFile::shareExclusive, &fe))
        AfxThrowFileException(fe.m_cause, fe.m_lOsError, name);
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 512);
    ar.m_pDocument = m_pDocument;
    try {
        ReadRecord(ar);
        ar.Close();
        file.Close();
    } catch (...) {
        ar.Abort();
        file.Abort();
        deleteBitmap();
        ClearMask();
        throw;
    }
}

void WBitmapObject::writeStream()
{
    char name[32];
    formatStreamName(name, m_nBitmapNumber);
    WriteDocumentStream(m_pStorage, name, m_pDocument, [this](CArchive& ar) { WriteRecord(ar); });
}

void WBitmapObject::Serialize(CArchive& ar)
{
    SerializingScope serializing(this);
    // The WObject part: a loaded object's holders count its references.
    WObject::Serialize(ar);
    CShowDoc* pDocument = ar.m_pDocument && ar.m_pDocument->IsKindOf(RUNTIME_CLASS(CShowDoc))
                              ? static_cast<CShowDoc*>(ar.m_pDocument)
                              : nullptr;
    if (pDocument && pDocument->IsSerialising()) {
        serializeInDocument(ar, pDocument);
        return;
    }
    if (ar.IsStoring()) {
        loadPixels(ThrowUnlessLost);
        WriteRecord(ar);
    } else {
        ReadRecord(ar);
        m_bLoaded = 1;
    }
}

void WBitmapObject::serializeInDocument(CArchive& ar, CShowDoc* pDocument)
{
    if (ar.IsLoading()) {
        LONG nNumber = 0;
        ar >> nNumber;
        if (nNumber < 0)
            AfxThrowArchiveException(CArchiveException::badIndex);
        deleteBitmap();
        ClearMask();
        m_pDocument = pDocument;
        m_nBitmapNumber = nNumber;
        setStorage(pDocument->m_lpRootStg);
        m_bLoaded = 0;
        if (!pDocument->GetLazyBitmaps()) {
            // A temporary merge document takes the pixels at once and lets go of its file.
            loadPixels(ThrowAll);
            unbind();
            m_nBitmapNumber = -1;
        }
        return;
    }
    if (m_pDocument != pDocument) {
        // The pixels come along from the stream of the former document before the number
        // changes.
        loadPixels(ThrowUnlessLost);
        m_pDocument = pDocument;
        m_nBitmapNumber = pDocument->AllocateBitmapNumber();
    }
    IStorage* pRoot = pDocument->m_lpRootStg;
    if (!pRoot)
        AfxThrowArchiveException(CArchiveException::generic);
    if (!m_pStorage || m_pStorage != pRoot) {
        loadPixels(ThrowUnlessLost);
        setStorage(pRoot);
        try {
            writeStream();
        } catch (...) {
            setStorage(nullptr);
            throw;
        }
        // The pixels stay in memory and the object on its number: every save writes a new
        // file, so a run-time show saved as a copy leaves the presentation bound to its own
        // document, and the next save of the presentation writes the stream again.
        setStorage(nullptr);
        if (!pDocument->GetLazyBitmaps())
            unbind();
    }
    ar << m_nBitmapNumber;
}

void WBitmapObject::WriteRecord(CArchive& ar)
{
    if (!ar.IsStoring())
        return;
    if (!m_pBitmap || !m_pBitmap->GetSafeHandle()) {
        ar << static_cast<LONG>(0);
        return;
    }
    const LONG nDepth = m_nStorageDepth;
    const WORD nBitCount = (nDepth == 4 || nDepth == 8 || nDepth == 16 || nDepth == 24)
                               ? static_cast<WORD>(nDepth)
                               : displayDepth();
    GlobalHolder dib(DibFromBitmap(static_cast<HBITMAP>(m_pBitmap->GetSafeHandle()), kUncompressed,
                                   nBitCount, GetApplicationPalette()));
    // A record without its pixels cannot be read back: the store fails instead.
    if (!dib.Get())
        AfxThrowArchiveException(CArchiveException::generic);
    if (nBitCount == 8) {
        HGLOBAL hCompressed = nullptr;
        if (CompressDibRle8(dib.Get(), &hCompressed))
            dib.Reset(hCompressed);
    }
    DibLockScope lock(dib.Get());
    if (!lock.IsValid())
        AfxThrowArchiveException(CArchiveException::generic);
    BITMAPINFOHEADER* pHeader = lock.Header();
    if (pHeader->biSizeImage == 0)
        pHeader->biSizeImage = lock.Parts().nRowSize * static_cast<DWORD>(pHeader->biHeight);
    if (pHeader->biSizeImage > lock.Parts().nBitsAvailable)
        AfxThrowArchiveException(CArchiveException::generic);
    ar << static_cast<LONG>(1) << nDepth;
    ar.Write(pHeader, sizeof *pHeader);
    ar.Write(lock.Parts().pColorTable, 4 * DibColorCount(pHeader));
    ar.Write(lock.Parts().pBits, pHeader->biSizeImage);
    WBitmapObject* pMask = m_pMask;
    ar << static_cast<LONG>((pMask ? kFlagMask : 0) | (m_bOrPass ? kFlagOrPass : 0));
    if (pMask)
        pMask->SerializeMaskRecord(ar);
}

void WBitmapObject::ReadRecord(CArchive& ar) { readRecord(ar, true); }

void WBitmapObject::readRecord(CArchive& ar, bool bMaskAllowed)
{
    if (!ar.IsLoading())
        return;
    deleteBitmap();
    m_nWidth = m_nHeight = 0;
    LONG nPresent = 0;
    ar >> nPresent;
    if (nPresent == 0)
        return;
    if (nPresent != 1)
        AfxThrowArchiveException(CArchiveException::generic);
    LONG nDepth = 0;
    ar >> nDepth;
    BITMAPINFOHEADER header;
    readExactly(ar, &header, sizeof header);
    // The header is checked on its own first (any block size passes), then against the data.
    DibParts probe;
    if (!DibGetParts(&header, static_cast<size_t>(-1), &probe) || header.biCompression > BI_RLE4 ||
        header.biSizeImage == 0 ||
        (header.biCompression == BI_RGB &&
         header.biSizeImage < probe.nRowSize * static_cast<DWORD>(header.biHeight)))
        AfxThrowArchiveException(CArchiveException::badSchema);
    const DWORD nTableBytes = 4 * DibColorCount(&header);
    ar.EnsureAvailable(static_cast<ULONGLONG>(nTableBytes) + header.biSizeImage);
    GlobalHolder dib(GlobalAlloc(GHND, sizeof header + nTableBytes + static_cast<size_t>(header.biSizeImage)));
    if (!dib.Get())
        AfxThrowMemoryException();
    {
        BYTE* p = static_cast<BYTE*>(GlobalLock(dib.Get()));
        std::memcpy(p, &header, sizeof header);
        try {
            readExactly(ar, p + sizeof header, nTableBytes);
            readExactly(ar, p + sizeof header + nTableBytes, header.biSizeImage);
        } catch (...) {
            GlobalUnlock(dib.Get());
            throw;
        }
        GlobalUnlock(dib.Get());
    }
    if (header.biCompression != BI_RGB) {
        HGLOBAL hExpanded = nullptr;
        if (ExpandDib(dib.Get(), &hExpanded))
            dib.Reset(hExpanded);
    }
    LONG nFlags = 0;
    ar >> nFlags;
    ClearMask();
    if (nFlags & kFlagMask) {
        // Masks have no masks of their own: a record that says so is damaged.
        if (!bMaskAllowed)
            AfxThrowArchiveException(CArchiveException::badSchema);
        WMaskBitmap* pMask = new WMaskBitmap;
        try {
            pMask->Serialize(ar);
        } catch (...) {
            delete pMask;
            throw;
        }
        AddReference(pMask);
        m_pMask = pMask;
    }
    m_bOrPass = (nFlags & kFlagOrPass) ? 1 : 0;
    m_nStorageDepth = nDepth;
    BitmapFromDib(dib.Get());
}

void WBitmapObject::SerializeMaskRecord(CArchive& ar)
{
    if (ar.IsStoring()) {
        EnsureLoaded();
        WBitmapObject* pOwnMask = m_pMask;
        m_pMask = nullptr;
        try {
            WriteRecord(ar);
        } catch (...) {
            m_pMask = pOwnMask;
            throw;
        }
        m_pMask = pOwnMask;
        ar << static_cast<LONG>(m_pBitmap ? 1 : 0) << m_nWidth << m_nHeight;
        return;
    }
    readRecord(ar, false);
    LONG bHasBitmap = 0, nWidth = 0, nHeight = 0;
    ar >> bHasBitmap >> nWidth >> nHeight;
    if (nWidth < 0 || nHeight < 0)
        AfxThrowArchiveException(CArchiveException::badSchema);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_bLoaded = 1;
}

CDrawObject* WBitmapObject::Clone() const
{
    WBitmapObject& source = const_cast<WBitmapObject&>(*this);
    WBitmapObject* pCopy = new WBitmapObject;
    pCopy->CopyPixelsFrom(source);
    return pCopy;
}

void WBitmapObject::CopyPixelsFrom(WBitmapObject& source)
{
    source.EnsureLoaded();
    GlobalHolder dib;
    if (source.m_pBitmap && GetApplicationPalette())
        dib.Reset(DibFromBitmap(static_cast<HBITMAP>(source.m_pBitmap->GetSafeHandle()), kUncompressed,
                                displayDepth(), GetApplicationPalette()));
    SetFromDib(dib.Get());
    m_nWidth = source.m_nWidth;
    m_nHeight = source.m_nHeight;
    m_nStorageDepth = source.m_nStorageDepth;
    m_bOrPass = source.m_bOrPass;
    m_dHorizontalScale = source.m_dHorizontalScale;
    m_dVerticalScale = source.m_dVerticalScale;
}

BOOL WBitmapObject::FillWithRop(CRenderContext* pContext, DWORD dwRop)
{
    EnsureLoaded();
    RECT rect = {0, 0, m_nWidth, m_nHeight};
    return FillRectWithRop(pContext, &rect, dwRop);
}

BOOL WBitmapObject::FillRectWithRop(CRenderContext* pContext, const RECT* pRect, DWORD dwRop)
{
    EnsureLoaded();
    if (!pRect)
        return FALSE;
    const int cx = pRect->right - pRect->left, cy = pRect->bottom - pRect->top;
    if (pContext)
        return pContext->PatBlt(pRect->left, pRect->top, cx, cy, dwRop);
    if (!m_pBitmap)
        return FALSE;
    HDC hdc = CreateCompatibleDC(nullptr);
    if (!hdc)
        return FALSE;
    BOOL bDone;
    {
        DcSelect selected(hdc, static_cast<HBITMAP>(m_pBitmap->GetSafeHandle()));
        bDone = ::PatBlt(hdc, pRect->left, pRect->top, cx, cy, dwRop);
    }
    DeleteDC(hdc);
    return bDone;
}

BOOL WBitmapObject::SetMask(WBitmapObject* pMask)
{
    if (!pMask)
        return FALSE;
    EnsureLoaded();
    if (m_pMask && m_pMask != pMask)
        m_pMask->Release();
    m_pMask = pMask;
    return TRUE;
}

BOOL WBitmapObject::ClearMask()
{
    if (m_pMask)
        m_pMask->Release();
    m_pMask = nullptr;
    return TRUE;
}

void WBitmapObject::AttachMask(WBitmapObject* pMask)
{
    if (pMask)
        SetMask(pMask);
    else
        ClearMask();
}

WBitmapObject* WBitmapObject::GetMask()
{
    EnsureLoaded();
    return m_pMask;
}

void WBitmapObject::SetDrawScales(double dHorizontal, double dVertical)
{
    m_dHorizontalScale = dHorizontal;
    m_dVerticalScale = dVertical;
}

int WBitmapObject::Draw(CDrawEnv* pEnv)
{
    EnsureLoaded();
    if (!pEnv || !pEnv->m_pRect)
        return FALSE;
    if (pEnv->m_nFlags & CDrawEnv::DrawContentDirectly) {
        drawIntoPipeline(pEnv);
        return FALSE;
    }
    CRenderContext* pContext = pEnv->m_pRenderContext;
    if (!pContext || !pContext->GetScaledDC())
        return FALSE;
    if (!m_pBitmap)
        return TRUE;
    WorldRect r = *pEnv->m_pRect;
    if (m_dHorizontalScale != 0.0 || m_dVerticalScale != 0.0) {
        const LONG dx = static_cast<LONG>((m_dHorizontalScale - 1.0) * (r.right - r.left) / 2);
        const LONG dy = static_cast<LONG>((m_dVerticalScale - 1.0) * (r.top - r.bottom) / 2);
        r.left -= dx;
        r.right += dx;
        r.top += dy;
        r.bottom -= dy;
        // One more device pixel to the right and below, so that no seam stays between
        // neighbouring pieces.
        ScaledDC* sdc = pContext->GetScaledDC();
        POINT world[2] = {{r.left, r.top}, {r.right, r.bottom}};
        POINT device[2];
        SdcLPtoDP(sdc, world, device, 2);
        RECT d = {std::min(device[0].x, device[1].x), std::min(device[0].y, device[1].y),
                  std::max(device[0].x, device[1].x) + 1, std::max(device[0].y, device[1].y) + 1};
        POINT corners[2] = {{d.left, d.top}, {d.right, d.bottom}};
        SdcDPtoLP(sdc, corners, world, 2);
        r = WorldRect{world[0].x, world[0].y, world[1].x, world[1].y};
    }
    CRenderContext source;
    if (!source.CreateCompatible(nullptr))
        return FALSE;
    const RECT dest = {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                       std::max(r.top, r.bottom)};
    HDC hdcDest = pContext->GetDC();
    HPALETTE hPalette = GetApplicationPalette();
    HPALETTE hOldPalette = hPalette ? SelectPalette(hdcDest, hPalette, FALSE) : nullptr;
    if (hPalette)
        RealizePalette(hdcDest);
    drawRops(pEnv, source, dest);
    if (hOldPalette)
        SelectPalette(hdcDest, hOldPalette, FALSE);
    return TRUE;
}

void WBitmapObject::drawIntoPipeline(CDrawEnv* pEnv)
{
    if (!m_pBitmap || !pEnv->m_pPipeline)
        return;
    // The pipeline takes device-independent pixels: a 24-bit copy read from the display, drawn
    // over the whole rectangle without draw scales. The mask goes with it, so that transparent
    // parts stay transparent in print: under them the picture's own pixels are black.
    ImgStartup();
    if (HGLOBAL hDib = DibFromBitmap(static_cast<HBITMAP>(m_pBitmap->GetSafeHandle()), false, 24, nullptr)) {
        HBITMAP hMask = handleOf(m_pMask);
        HGLOBAL hClear = hMask ? DibFromBitmap(hMask, false, 1, nullptr) : nullptr;
        // The image's lower-left corner, then its upper-right one (world y up).
        const WorldRect& r = *pEnv->m_pRect;
        const POINT corners[2] = {{r.left, r.bottom}, {r.right, r.top}};
        // A mask that cannot be copied leaves nothing drawn rather than a black square.
        if (!hMask || hClear)
            (void)UdxDrawMaskedPackedDib(pEnv->m_pPipeline, hDib, hClear, corners);
        if (hClear)
            GlobalFree(hClear);
        GlobalFree(hDib);
    }
    ImgShutdown();
}

void WBitmapObject::drawRops(CDrawEnv* pEnv, CRenderContext& source, const RECT& dest)
{
    CRenderContext* pContext = pEnv->m_pRenderContext;
    const LONG w = m_nWidth, h = m_nHeight;
    // Each pass stretches the whole of one bitmap over the destination, starting at its upper
    // edge (y up) with a negative height. A shrunk picture keeps one of the pixels that fall
    // together: the device's own mode ANDs them, which leaves dark false colours in a colour
    // picture. Its own mask keeps the same pixels, so that what shows is never a transparent
    // pixel's black; the environment's masks keep the device's mode, which keeps their black.
    HBITMAP hPicture = static_cast<HBITMAP>(m_pBitmap->GetSafeHandle());
    HBITMAP hMask = handleOf(m_pMask);
    HBITMAP hEnvMask = handleOf(pEnv->m_pMask);
    auto pass = [&](HBITMAP hBitmap, DWORD dwRop) {
        if (!hBitmap)
            return;
        DcSelect selected(source.GetDC(), hBitmap);
        const bool bOwn = hBitmap == hPicture || hBitmap == hMask;
        const int nOldMode = bOwn ? SetStretchBltMode(pContext->GetDC(), COLORONCOLOR) : 0;
        pContext->StretchBlt(dest.left, dest.bottom, dest.right - dest.left, dest.top - dest.bottom,
                             &source, 0, 0, w, h, dwRop);
        if (nOldMode)
            SetStretchBltMode(pContext->GetDC(), nOldMode);
    };
    if (!hMask && !hEnvMask) {
        pass(hPicture, SRCCOPY);
    } else if (!hMask) {
        pass(hPicture, SRCINVERT);
        pass(hEnvMask, SRCAND);
        pass(hPicture, SRCINVERT);
    } else if (hEnvMask) {
        pass(hPicture, SRCINVERT);
        // Transparent where either mask is: M OR E in a monochrome bitmap of the picture's size.
        HBITMAP hCombined = ::CreateBitmap(w, h, 1, 1, nullptr);
        HDC hdcCombined = CreateCompatibleDC(nullptr);
        HDC hdcPart = CreateCompatibleDC(nullptr);
        if (hCombined && hdcCombined && hdcPart) {
            DcSelect combined(hdcCombined, hCombined);
            {
                DcSelect part(hdcPart, hMask);
                BitBlt(hdcCombined, 0, 0, w, h, hdcPart, 0, 0, SRCCOPY);
            }
            DcSelect part(hdcPart, hEnvMask);
            BitBlt(hdcCombined, 0, 0, w, h, hdcPart, 0, 0, SRCPAINT);
        }
        if (hdcPart)
            DeleteDC(hdcPart);
        if (hdcCombined)
            DeleteDC(hdcCombined);
        pass(hCombined, SRCAND);
        if (hCombined)
            DeleteObject(hCombined);
        pass(hPicture, SRCINVERT);
    } else {
        if (m_bOrPass)
            pass(hPicture, SRCPAINT);
        pass(hMask, SRCAND);
        pass(hPicture, SRCPAINT);
    }
}

// ---------------------------------------------------------------------------------------------
// WMaskBitmap

WMaskBitmap::WMaskBitmap(WBitmapObject& other) { CopyPixelsFrom(other); }

void WMaskBitmap::Serialize(CArchive& ar)
{
    SerializingScope serializing(this);
    WObject::Serialize(ar);
    SerializeMaskRecord(ar);
}

WMaskBitmap* WMaskBitmap::CloneMask() { return new WMaskBitmap(static_cast<WBitmapObject&>(*this)); }
