// WBitmapObject: the content object of a picture (kind 31), and the program's general holder of
// a display bitmap (off-screen drawing, rendered caches, page thumbnails, work bitmaps).
//
// In memory it keeps a device bitmap compatible with the display, its size, an optional one-bit
// mask and a few drawing settings. Stored, it is a bitmap record: a packed DIB with a small
// header (8-bit pixels RLE8-compressed when that is smaller). Inside a presentation's own
// archive the record lives in the stream "Bitmap%08d" of the root storage, named by the
// object's bitmap number, and the archive holds only the number; the stream is read the first
// time the pixels are needed (at once when the document's lazyBitmaps flag is 0). Any other
// archive (clipboard and drag data) holds the record inline.
#pragma once

#include "objects/drawobject.h"
#include "platform/gdi/gdi.h"

#include <functional>

class CArchive;
class CBitmap;
class CDocument;
class COleStreamFile;
class CRenderContext;
class CShowDoc;
class IStorage;

// The application palette the shell makes at start-up; null while there is none. Without it a
// bitmap made from a DIB (SetFromDib, Clone) keeps no pixels.
HPALETTE GetApplicationPalette();
void SetApplicationPalette(HPALETTE hPalette);

// A new stream file on the named stream of the storage, opened (else created) for reading and
// writing with exclusive sharing. Throws CFileException with the cause and system error of the
// failed attempt. The caller deletes the stream file.
COleStreamFile* OpenDocumentStream(IStorage* pStorage, LPCSTR lpszStreamName);
// Writes the named stream of the storage (OpenDocumentStream) through a storing archive of the
// document; a failure aborts archive and stream and passes the exception on.
void WriteDocumentStream(IStorage* pStorage, LPCSTR lpszStreamName, CDocument* pDocument,
                         const std::function<void(CArchive&)>& write);

// Remaps an uncompressed 8-bit DIB with a colour table to the palette in place: every pixel
// takes the index of the palette colour nearest to its table entry, and the table's entries
// become the palette's first entries. Other DIBs are left as they are.
void RemapToPalette(HPALETTE hPalette, HGLOBAL hDib);

class WBitmapObject : public CDrawObject {
    DECLARE_SERIAL(WBitmapObject)
public:
    WBitmapObject() = default;
    // SetFromDib on a fresh object; the caller keeps the DIB.
    explicit WBitmapObject(HGLOBAL hDib);
    WBitmapObject(const WBitmapObject&) = delete;
    WBitmapObject& operator=(const WBitmapObject&) = delete;
    // Gives the bitmap number back to the document, frees bitmap and mask.
    ~WBitmapObject() override;

    void Serialize(CArchive& ar) override;
    int GetKind() const override { return KindBitmapObject; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindBitmapObject || CDrawObject::IsKind(nKind);
    }
    // Draws the whole bitmap into the environment's rectangle on its render context, through
    // the object's mask and the environment's mask. FALSE without a render context or a
    // rectangle. With CDrawEnv::DrawContentDirectly the picture goes into the environment's
    // output pipeline as an image with the object's mask instead, and the answer is FALSE.
    int Draw(CDrawEnv* pEnv) override;
    // A new object with its own device bitmap (converted through a DIB at the display's depth
    // with the application palette) and the same size, storage depth, OR pass and draw scales;
    // no mask, number, document or storage.
    CDrawObject* Clone() const override;
    // (0, 0, width, height) as they stand, without loading the pixels.
    void GetBounds(WorldRect* pOut) override;
    virtual LONG GetPixelWidth();
    virtual LONG GetPixelHeight();

    // Resets the object, then makes its bitmap from a packed DIB (an RLE8 DIB is expanded
    // first): width and height from the header; with an application palette the DIB is
    // remapped to it (an uncompressed DIB in place) and becomes the device bitmap, without one
    // the object keeps no bitmap. The caller keeps the DIB.
    void SetFromDib(HGLOBAL hDib);
    // Replaces the bitmap by a new uninitialised device bitmap of that format (the resolution
    // values are not used). Non-zero on success.
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitsPerPixel, DWORD = 0, DWORD = 0, DWORD = 0);
    BOOL CreateMonoBitmap(int nWidth, int nHeight) { return CreateBitmap(nWidth, nHeight, 1, 1); }
    // The device bitmap, owned by the object; null without pixels. Loads the pixels first.
    CBitmap* GetBitmap();
    // Width and height, after loading.
    SIZE GetSize();
    // Reads the pixels from the stream when they still wait there (once: a failed read leaves
    // the object without pixels). Always TRUE.
    BOOL EnsureLoaded();

    // Fills the whole bitmap (a rectangle of it) with a raster operation: through the render
    // context when given (the caller has selected the bitmap into it), else in a memory
    // context of its own.
    BOOL FillWithRop(CRenderContext* pContext, DWORD dwRop);
    BOOL FillRectWithRop(CRenderContext* pContext, const RECT* pRect, DWORD dwRop);

    // The mask (1-bits transparent), owned. SetMask with null returns FALSE and changes
    // nothing; otherwise the old mask is released and the object takes the caller's reference.
    BOOL SetMask(WBitmapObject* pMask);
    BOOL ClearMask();
    // SetMask, or ClearMask for null.
    void AttachMask(WBitmapObject* pMask);
    WBitmapObject* GetMask();

    // Bits per pixel written (4, 8, 16 or 24; anything else: the display's depth then).
    LONG GetStorageDepth() const { return m_nStorageDepth; }
    void SetStorageDepth(LONG nDepth) { m_nStorageDepth = nDepth; }
    LONG GetOrPass() const { return m_bOrPass; }
    void SetOrPass(LONG bOrPass) { m_bOrPass = bOrPass ? 1 : 0; }
    // Ratios of the area the pixels cover to the rectangle Draw is given; 0.0 when not set.
    void SetDrawScales(double dHorizontal, double dVertical);
    double GetHorizontalScale() const { return m_dHorizontalScale; }
    double GetVerticalScale() const { return m_dVerticalScale; }

    // The stream number in the document (-1 when none), the document that gave it, and
    // whether the pixels are in memory (0 while they wait in the stream).
    LONG GetBitmapNumber() const { return m_nBitmapNumber; }
    CShowDoc* GetDocument() const { return m_pDocument; }
    int IsLoaded() const { return m_bLoaded; }

    // The bitmap record, outside a document's own archive. WriteRecord converts first and
    // throws CArchiveException when the bitmap cannot be converted; ReadRecord checks every
    // size against the data and throws CArchiveException for a damaged record.
    void WriteRecord(CArchive& ar);
    void ReadRecord(CArchive& ar);

protected:
    // A mask's record: a bitmap record without mask, whether there is a bitmap, width, height.
    void SerializeMaskRecord(CArchive& ar);
    // The DIB's bitmap on the screen with the application palette; sets width and height.
    void BitmapFromDib(HGLOBAL hDib);
    // Clone's copy: the other object's pixels through a DIB at the display's depth, and its
    // size, storage depth, OR pass and draw scales.
    void CopyPixelsFrom(WBitmapObject& source);

private:
    void serializeInDocument(CArchive& ar, CShowDoc* pDocument);
    void readRecord(CArchive& ar, bool bMaskAllowed);
    // Which failures of a stream read pass on; the others leave the object without pixels.
    enum LoadFailure { Blank, ThrowUnlessLost, ThrowAll };
    void loadPixels(LoadFailure failure);
    void readStream();
    void writeStream();
    void setStorage(IStorage* pStorage);
    void unbind();
    void deleteBitmap();
    // The picture as an image into the environment's output pipeline over its rectangle.
    void drawIntoPipeline(CDrawEnv* pEnv);
    void drawRops(CDrawEnv* pEnv, CRenderContext& source, const RECT& dest);

    WBitmapObject* m_pMask = nullptr;
    CBitmap* m_pBitmap = nullptr;
    LONG m_nWidth = 0;
    LONG m_nHeight = 0;
    LONG m_nStorageDepth = 0;
    LONG m_bOrPass = 0;
    double m_dVerticalScale = 0.0;
    double m_dHorizontalScale = 0.0;
    // The storage the stream is to be read from; one reference held while the pixels wait in
    // it (see setStorage).
    IStorage* m_pStorage = nullptr;
    int m_bLoaded = 1;
    LONG m_nBitmapNumber = -1;
    CShowDoc* m_pDocument = nullptr;
};

// The one-bit mask of a bitmap: a bitmap object whose record carries its size and which never
// has a mask of its own. Its record is always written inline.
class WMaskBitmap : public WBitmapObject {
    DECLARE_SERIAL(WMaskBitmap)
public:
    WMaskBitmap() = default;
    // A mask with a copy of the other object's pixels (as Clone makes them).
    explicit WMaskBitmap(WBitmapObject& other);
    void Serialize(CArchive& ar) override;
    // A new mask with its own copy of the pixels.
    virtual WMaskBitmap* CloneMask();
};
