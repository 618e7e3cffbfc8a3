#include "filters/importsink.h"

#include "filters/importids.h"

#include "document/actorgroupframe.h"
#include "document/anim/animactor.h"
#include "document/anim/masktransition.h"
#include "document/anim/orientation.h"
#include "document/backgroundpageframe.h"
#include "document/createtransaction.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/grouppageframe.h"
#include "document/pageformat.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/showcntritem.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "fills/outlinehandle.h"
#include "foundation/geom.h"
#include "foundation/wtime.h"
#include "graphics/affinematrix.h"
#include "graphics/geocurve.h"
#include "graphics/geoellipse.h"
#include "graphics/georect.h"
#include "graphics/graphicshape.h"
#include "graphics/path.h"
#include "imaging/imgconvert.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "imaging/imgpaintcontext.h"
#include "objects/bitmapobject.h"
#include "objects/drawobject.h"
#include "objects/minidrawobject.h"
#include "objects/vistobject.h"
#include "platform/framework/app.h"
#include "platform/gdi/gdi.h"
#include "platform/system/globalmem.h"
#include "udx/udximage.h"
#include "udx/udxstage.h"
#include "views/showview.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

CImportSink* sinkOf(void* receiver) { return static_cast<CImportSink*>(receiver); }

// World units (0.1 micrometre) in an inch.
constexpr LONG kWorldUnitsPerInch = 254000;

// The most characters of 8-bit graphic text taken.
constexpr int kImportTextALength = 64;

// A bottom-up 24-bit packed DIB holding the image's pixels, in global memory; null on failure.
HGLOBAL dibOfImage(const ImgImage* image)
{
    const size_t rowBytes = (static_cast<size_t>(image->width) * 24 + 31) / 32 * 4;
    const size_t bytes = sizeof(BITMAPINFOHEADER) + rowBytes * image->height;
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    void* memory = dib ? GlobalLock(dib) : nullptr;
    if (!memory) {
        if (dib) GlobalFree(dib);
        return nullptr;
    }
    auto* header = static_cast<BITMAPINFOHEADER*>(memory);
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = image->width;
    header->biHeight = image->height;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(rowBytes * image->height);
    ImgPaintContext* context = ImgCreatePaintContext();
    BOOL pasted = context && ImgPastePackedDib(context, memory, image);
    ImgDestroyPaintContext(context);
    GlobalUnlock(dib);
    if (!pasted) {
        GlobalFree(dib);
        return nullptr;
    }
    return dib;
}

// Pixel x of row y of a bottom-up 24-bit DIB's bits.
BYTE* dibPixel(BYTE* bits, size_t rowBytes, LONG x, LONG y)
{
    return bits + static_cast<size_t>(y) * rowBytes + 3 * static_cast<size_t>(x);
}

size_t dibRowBytes(LONG width, int bitsPerPixel)
{
    return (static_cast<size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

// Turns the rows of a 24-bit DIB (dibOfImage) upside down and/or each row right to left.
void mirrorDib(HGLOBAL dib, bool flip, bool mirror)
{
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    if (!header) return;
    BYTE* bits = reinterpret_cast<BYTE*>(header + 1);
    const LONG width = header->biWidth, height = header->biHeight;
    const size_t rowBytes = dibRowBytes(width, 24);
    for (LONG y = 0; flip && y < height / 2; ++y)
        std::swap_ranges(bits + y * rowBytes, bits + (y + 1) * rowBytes, bits + (height - 1 - y) * rowBytes);
    for (LONG y = 0; mirror && y < height; ++y)
        for (LONG x = 0; x < width / 2; ++x)
            std::swap_ranges(dibPixel(bits, rowBytes, x, y), dibPixel(bits, rowBytes, x, y) + 3,
                             dibPixel(bits, rowBytes, width - 1 - x, y));
    GlobalUnlock(dib);
}

// The bitmap object's mask for a picture DIB (dibOfImage, already mirrored) from the image's
// 1-bit mask of its size, whose set bits are shown, read through the same mirroring: a 1-bit DIB,
// black then white, whose set bits are transparent. The picture's hidden pixels become black,
// since the object draws through its mask by masking the page and then adding the picture.
// Null when memory runs out.
HGLOBAL transparencyOf(HGLOBAL pictureDib, const ImgImage* mask, bool flip, bool mirror)
{
    const LONG width = mask->width, height = mask->height;
    const size_t rowBytes = dibRowBytes(width, 1);
    const size_t headerBytes = sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD);
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, headerBytes + rowBytes * height);
    auto* header = dib ? static_cast<BITMAPINFOHEADER*>(GlobalLock(dib)) : nullptr;
    auto* picture = header ? static_cast<BITMAPINFOHEADER*>(GlobalLock(pictureDib)) : nullptr;
    if (!picture) {
        if (header) GlobalUnlock(dib);
        if (dib) GlobalFree(dib);
        return nullptr;
    }
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 1;
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(rowBytes * height);
    auto* colours = reinterpret_cast<RGBQUAD*>(header + 1);
    colours[1] = RGBQUAD{255, 255, 255, 0};
    BYTE* bits = reinterpret_cast<BYTE*>(header) + headerBytes;
    BYTE* pixels = reinterpret_cast<BYTE*>(picture + 1);
    const size_t pictureRowBytes = dibRowBytes(width, 24);
    for (LONG y = 0; y < height; ++y) {
        const BYTE* maskRow = mask->pixels + static_cast<size_t>(flip ? height - 1 - y : y) * mask->rowBytes;
        for (LONG x = 0; x < width; ++x) {
            const LONG from = mirror ? width - 1 - x : x;
            if (maskRow[from >> 3] & (0x80 >> (from & 7))) continue;
            bits[y * rowBytes + (x >> 3)] |= static_cast<BYTE>(0x80 >> (x & 7));
            memset(dibPixel(pixels, pictureRowBytes, x, y), 0, 3);
        }
    }
    GlobalUnlock(pictureDib);
    GlobalUnlock(dib);
    return dib;
}

// The two corners of a world rectangle through a matrix, as a rectangle again.
WorldRect transformRect(const WorldRect& rect, const AffineMatrix& matrix)
{
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    MatTransformPoints(corners, &matrix, 2);
    return WorldRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

constexpr BYTE kNodeKindMask = 0xC0, kNodeLine = 0x44, kNodeClose = 0x08;

// The path with each closed figure ending on its first point: a filter marks a closed figure on
// its first and last node, and the shape's outline draws only the segments it is given, so the
// closing edge of a polygon would be missing.
void closeFigures(const POINT* pPoints, const BYTE* pTypes, int nCount, std::vector<POINT>& points,
                  std::vector<BYTE>& types)
{
    size_t start = 0;
    for (int i = 0; i < nCount; ++i) {
        if ((pTypes[i] & kNodeKindMask) == 0) start = points.size();
        points.push_back(pPoints[i]);
        types.push_back(pTypes[i]);
        const bool last = i + 1 == nCount || (pTypes[i + 1] & kNodeKindMask) == 0;
        if (!last || !(pTypes[i] & kNodeClose) || points.size() - start < 2) continue;
        const POINT first = points[start];
        if (first.x == pPoints[i].x && first.y == pPoints[i].y) continue;
        types.back() &= static_cast<BYTE>(~kNodeClose);
        points.push_back(first);
        types.push_back(kNodeLine | kNodeClose);
    }
}

// The geometry turned about the centre by a rotation in millionths of a degree.
void rotateAbout(WGeoShape* pGeometry, LONG rotation, POINT centre)
{
    if (rotation == 0) return;
    WAffineMatrix turn;
    turn.RotateAbout(rotation / 100000, centre.x, centre.y);
    pGeometry->Transform(turn);
}

// A shape object of the geometry (taken over) with the fill (none when null) and outline.
CMiniDrawObject* newShapeObject(WGeoShape* pGeometry, const FillRecord* pFill, const OutlineRecord& outline)
{
    static const FillRecord kNoFill{FillTypeNone, 0};
    WFillHandle* pFillHandle = WFillHandle::WFillHandleFromRecord(pFill ? pFill : &kNoFill, TRUE);
    WOutlineHandle* pOutlineHandle = WOutlineHandle::WOutlineHandleFromRecord(&outline, TRUE);
    return new CMiniDrawObject(new WGraphicShape(pGeometry, FALSE, pFillHandle, pOutlineHandle));
}

} // namespace

CImportSink::CImportSink()
{
    MatSetIdentity(&m_identity);
    m_pCollection = newCollection();
    m_pTopCollection = newCollection();
    m_pNested = newCollection();
}

CImportSink::~CImportSink()
{
    // Placeholders that no frame took leave the pages they were placed on.
    for (auto& entry : m_placeholders) {
        CFrame* pPlaceholder = entry.second;
        if (m_pDoc && pPlaceholder->GetParent() && isPlaced(pPlaceholder)) {
            CFrameSelection selection;
            selection.Select(pPlaceholder, 1, 0, 1);
            auto* pRemove = new CRemoveFromParentTransaction(&selection, m_pDoc, 1);
            if (pRemove->Do(m_pView)) m_pDoc->AddTransaction(pRemove);
            else delete pRemove;
            selection.DeselectAll(0);
        }
        pPlaceholder->Release();
    }
    if (m_pPendingPlaceholder) m_pPendingPlaceholder->Release();
    for (GroupRecord& record : m_groups) releaseGroup(record);
    setTextObject(nullptr);
    for (CGroupFrame* pGroup : {m_pCollection, m_pTopCollection, m_pNested})
        if (pGroup) pGroup->Release();
    if (m_bWaiting) AfxGetApp()->EndWaitCursor();
}

CGroupFrame* CImportSink::newCollection() { return new CGroupFrame(1); }

void CImportSink::moveChildren(CGroupFrame* pFrom, CGroupFrame* pTo)
{
    while (pFrom->GetChildCount() > 0) {
        CFrame* pChild = pFrom->GetChildAt(0);
        pTo->InsertChild(pChild, nullptr, 1);
        pFrom->RemoveChild(pChild);
    }
}

CFrame* CImportSink::GetTarget() const { return m_pTarget; }

CPageFrame* CImportSink::newSlide()
{
    auto* pCreate = new CCreateSlideTransaction(1, m_pDoc->GetSlideGroup(), m_pDoc->GetCurrentSlide(), m_pDoc, 1);
    pCreate->Do(m_pView);
    auto* pSlide = dynamic_cast<CPageFrame*>(pCreate->GetLastCreated());
    m_pDoc->AddTransaction(pCreate);
    return pSlide;
}

FilterDrawingTable* CImportSink::Begin(CShowView* pView, int nPlacement, DWORD dwCategories, int bMultiLayer)
{
    m_pView = pView;
    m_pDoc = pView ? pView->GetDocument() : nullptr;
    if (!m_pDoc) return nullptr;
    m_pDoc->BeginUndoStep(IDS_IMPORT_UNDO);
    AfxGetApp()->BeginWaitCursor();
    m_bWaiting = 1;
    m_bMultiLayer = bMultiLayer;
    if (dwCategories & IMPORT_CAT_SEPARATE_FRAMES) m_bSeparateFrames = 1;

    CPageFrame* pActive = pView->GetActivePage();
    const bool bBackground = pActive && pActive->IsKind(KindBackgroundPageFrame);
    const DWORD dwSlideBits = IMPORT_CAT_SLIDE_TARGET | IMPORT_CAT_SEPARATE_FRAMES;
    m_pTarget = nullptr;
    if (pActive && (!bBackground || dwCategories & (dwSlideBits | IMPORT_CAT_SOUNDS_TO_PRESENTATION))) {
        if (nPlacement == IMPORT_PLACE_NEW_SLIDE) {
            m_pTarget = newSlide();
        } else if (nPlacement != IMPORT_PLACE_CURRENT_PAGE || dwCategories & dwSlideBits) {
            m_pTarget = m_pDoc->GetCurrentSlide();
        } else if (dwCategories & IMPORT_CAT_SOUNDS_TO_PRESENTATION) {
            m_pTarget = m_pDoc->GetCurrentSlide();
            m_bSoundsToPresentation = 1;
        } else if (CPageFrame* pSlide = m_pDoc->GetCurrentSlide()) {
            m_pTarget = pSlide->GetBackground();
        }
    } else if (bBackground && nPlacement == IMPORT_PLACE_CURRENT_PAGE) {
        m_pTarget = pActive;
    } else if (bBackground) {
        // A new background page for the current slide; onto the current slide it starts as a
        // copy of the active one, frames and fill.
        CPageFrame* pNew = newBackground();
        if (pNew && nPlacement == IMPORT_PLACE_CURRENT_SLIDE) copyPage(pActive, pNew, true);
        if (CPageFrame* pSlide = pNew ? m_pDoc->GetCurrentSlide() : nullptr) pSlide->SetBackground(pNew);
        m_pTarget = pNew;
    }
    if (auto* pGroup = dynamic_cast<CGroupPageFrame*>(m_pTarget)) {
        CFrameSelection* pOwn = pGroup->GetOwnSelection();
        m_pTarget = pOwn && pOwn->GetChildCount() > 0
                        ? pOwn->GetChildAt(0)
                        : (pGroup->GetChildCount() > 0 ? pGroup->GetChildAt(0) : nullptr);
    }
    if (!m_pTarget || !m_pTarget->IsKind(KindPageFrame)) {
        AfxGetApp()->EndWaitCursor();
        m_bWaiting = 0;
        return nullptr;
    }
    fillTable();
    return &m_table;
}

void CImportSink::GetPageBounds(LONG* pBounds) const
{
    memset(pBounds, 0, 4 * sizeof(LONG));
    CPageFrame* pSlide = m_pDoc ? m_pDoc->GetCurrentSlide() : nullptr;
    CPageFormat* pFormat = pSlide ? pSlide->GetPageFormat() : nullptr;
    if (!pFormat) return;
    pBounds[0] = -pFormat->GetPageWidth() / 2;
    pBounds[1] = pFormat->GetPageHeight() / 2;
    pBounds[2] = pFormat->GetPageWidth() / 2;
    pBounds[3] = -pFormat->GetPageHeight() / 2;
}

int CImportSink::PlaceFrames(int bAgain)
{
    if (!m_pCollection || !m_pTopCollection) return 0;
    if (m_pTopCollection->GetChildCount() > 0) {
        if (m_pCollection->GetChildCount() > 0) {
            m_pTopCollection->InsertChild(m_pCollection, nullptr, 1);
            m_pCollection->Release();
        } else {
            m_pCollection->Release();
        }
    } else {
        m_pTopCollection->Release();
        m_pTopCollection = m_pCollection;
    }
    m_pCollection = nullptr;
    int nResult = 1;
    CGroupFrame* pTop = m_pTopCollection;
    m_pTopCollection = nullptr;
    if (pTop->GetChildCount() > 0) {
        CFrameSelection selection;
        if (pTop->GetChildCount() > 1 && m_bSeparateFrames) {
            while (pTop->GetChildCount() > 0) {
                CFrame* pChild = pTop->GetChildAt(0);
                selection.Select(pChild, 1, 0, 1);
                pTop->RemoveChild(pChild);
            }
        } else if (pTop->GetChildCount() > 1) {
            selection.Select(pTop, 1, 0, 1);
        } else {
            CFrame* pChild = pTop->GetChildAt(0);
            selection.Select(pChild, 1, 0, 1);
            pTop->RemoveChild(pChild);
        }
        auto* pTarget = static_cast<CGroupFrame*>(m_pTarget);
        auto* pInsert = new CInsertTransaction(&selection, pTarget, nullptr, 0, m_pDoc, 1, 1);
        if (pInsert->Do(m_pView)) {
            m_pDoc->AddTransaction(pInsert);
        } else {
            delete pInsert;
            nResult = 0;
        }
        selection.DeselectAll(0);
    }
    pTop->Release();
    if (bAgain) {
        m_pCollection = newCollection();
        m_pTopCollection = newCollection();
    } else {
        if (m_bWaiting) AfxGetApp()->EndWaitCursor();
        m_bWaiting = 0;
        m_bSeparateFrames = 0;
    }
    return nResult;
}

BOOL CImportSink::HasFrames() const
{
    return (m_pCollection && m_pCollection->GetChildCount() > 0) ||
           (m_pTopCollection && m_pTopCollection->GetChildCount() > 0);
}

bool CImportSink::isPlaced(const CFrame* pFrame) const
{
    const CFrame* pRoot = pFrame;
    while (pRoot->GetParent()) pRoot = pRoot->GetParent();
    return pRoot != pFrame && pRoot != m_pCollection && pRoot != m_pTopCollection && pRoot != m_pNested;
}

void CImportSink::addFrame(CFrame* pFrame)
{
    if (!m_pCollection) {
        pFrame->Release();
        return;
    }
    CFrame* pPlaceholder = m_pPendingPlaceholder;
    m_pPendingPlaceholder = nullptr;
    if (CGroupFrame* pParent = pPlaceholder ? pPlaceholder->GetParent() : nullptr) {
        pParent->InsertChild(pFrame, pPlaceholder, 1);
        pParent->RemoveChild(pPlaceholder);
    } else {
        m_pCollection->InsertChild(pFrame, nullptr, 1);
    }
    if (pPlaceholder) pPlaceholder->Release();
    pFrame->Release();
}

void CImportSink::beginActor(const FilterObjectRecord& record)
{
    const FilterActorPath& path = *record.actorPath;
    // The path's times count in its own frames while it is read.
    const LONG nPerSecond = path.period > 0 ? 1000 / path.period : 0;
    const LONG nRate = WTime::GetFrameRate();
    const bool bRescale = m_bTimeScaled && nPerSecond > 0 && nRate > 0;
    if (bRescale) m_nTimeNumerator = nPerSecond * (m_nTimeNumerator / nRate);
    LONG nStart = 0, nEnd = 0;
    const CFrame* pTarget = m_pTarget;
    if (m_bMultiLayer && pTarget && pTarget->GetStartTime() && pTarget->GetEndTime()) {
        nStart = ScaleTime(pTarget->GetStartTime()->GetTotalFrames());
        nEnd = ScaleTime(pTarget->GetEndTime()->GetTotalFrames());
    } else if (record.timing) {
        nStart = ScaleTime(record.timing->start);
        nEnd = ScaleTime(record.timing->end);
    }
    auto* pActor = new WActorGroupFrame;
    if (record.name) pActor->SetName(CString(record.name));
    const WTime start(0, 0, 0, nStart), end(0, 0, 0, nEnd);
    pActor->SetStartTime(&start);
    pActor->SetEndTime(&end);
    // The actor takes the frame's times; its keys step one frame at a time from its start.
    const WorldRect rect{0, 0, path.width, path.height};
    pActor->CFrame::SetRectAtTime(&rect, nullptr); // the group's own, its cels untouched
    auto* pAnimation = new WAnimActor(pActor);
    WOrientation orientation;
    orientation.SetOption(0, 0);
    for (LONG i = 0; path.keys && i < path.keyCount; ++i)
        orientation.SetOffsetKey(WTime(0, 0, 0, i), AnimPair{path.keys[2 * i], path.keys[2 * i + 1]});
    pAnimation->SetOrientation(orientation);
    pActor->SetAnimObject(pAnimation, 1);
    pAnimation->Release();
    m_pCollection->InsertChild(pActor, nullptr, 1);
    pActor->Release();
    m_pActor = pActor;
    if (bRescale) m_nTimeNumerator = (m_nTimeNumerator / nPerSecond) * nRate;
}

void CImportSink::addCel(CDrawObjectFrame* pCel, LONG nPixelWidth, LONG nPixelHeight)
{
    // The cel's size at full scale on the screen, its bottom right corner at the origin.
    HDC hScreen = GetDC(nullptr);
    const LONG nDpiX = hScreen ? std::max(GetDeviceCaps(hScreen, LOGPIXELSX), 1) : 96;
    const LONG nDpiY = hScreen ? std::max(GetDeviceCaps(hScreen, LOGPIXELSY), 1) : 96;
    if (hScreen) ReleaseDC(nullptr, hScreen);
    const LONG nWidth = static_cast<LONG>(int64_t(nPixelWidth) * kWorldUnitsPerInch / nDpiX);
    const LONG nHeight = static_cast<LONG>(int64_t(nPixelHeight) * kWorldUnitsPerInch / nDpiY);
    WorldRect rect{-nWidth, nHeight, 0, 0};
    pCel->SetRectAtTime(&rect, nullptr);
    if (const WTime* pStart = m_pActor->GetStartTime()) pCel->SetStartTime(pStart);
    if (const WTime* pEnd = m_pActor->GetEndTime()) pCel->SetEndTime(pEnd);
    m_pActor->InsertChild(pCel, nullptr, 1);
    pCel->Release();
    // An actor still at its path's place takes the first cel's size, keeping its right and
    // bottom edges.
    WorldRect actor{};
    m_pActor->CFrame::GetRect(&actor, nullptr);
    if (actor.left == 0 && actor.top == 0) {
        const WorldRect sized{actor.right - nWidth, actor.bottom - nHeight, actor.right, actor.bottom};
        m_pActor->CFrame::SetRectAtTime(&sized, nullptr);
    }
}

LONG CImportSink::beginPlaceholder(const FilterObjectRecord& record)
{
    if (record.placeholder == IMPORT_USE_PLACEHOLDER) {
        if (m_placeholders.empty()) return 1;
        if (m_pPendingPlaceholder) m_pPendingPlaceholder->Release();
        m_pPendingPlaceholder = m_placeholders.begin()->second;
        m_placeholders.erase(m_placeholders.begin());
        return 0;
    }
    auto* pFrame = new CDrawObjectFrame(new CDrawObject);
    WorldRect rect{record.rect[0], record.rect[1], record.rect[2], record.rect[3]};
    pFrame->SetRectAtTime(&rect, nullptr);
    AddReference(pFrame);
    CFrame*& pKept = m_placeholders[record.id & 0xFFFF];
    if (pKept) pKept->Release();
    pKept = pFrame;
    addFrame(pFrame);
    return 0;
}

LONG CImportSink::BeginDocument(const FilterDocumentRecord* pRecord)
{
    m_nTimeNumerator = 1;
    m_nTimeDenominator = 1;
    m_bTimeScaled = pRecord && pRecord->timeMode == 1;
    if (m_bTimeScaled) {
        m_nTimeNumerator = pRecord->rate * WTime::GetFrameRate();
        m_nTimeDenominator = 1000;
    }
    m_fileTitle.clear();
    if (pRecord && pRecord->fileName) {
        const char* pName = pRecord->fileName;
        for (const char* p = pName; *p; ++p)
            if (*p == '\\' || *p == '/' || *p == ':') pName = p + 1;
        m_fileTitle.assign(pName, strnlen(pName, 128));
    }
    return 0;
}

CPageFrame* CImportSink::newBackground()
{
    CGroupPageFrame* pGroup = m_pDoc->GetSlideBackgroundGroup();
    if (!pGroup) return nullptr;
    auto* pCreate = new CCreateBackgroundTransaction(1, pGroup, pGroup->GetLastChild(), m_pDoc);
    pCreate->Do(m_pView);
    auto* pPage = dynamic_cast<CPageFrame*>(pCreate->GetLastCreated());
    m_pDoc->AddTransaction(pCreate);
    return pPage;
}

CDrawObjectFrame* CImportSink::newFillFrame(const FilterPageRecord& record)
{
    const WorldRect rect{record.fillRect[0], record.fillRect[1], record.fillRect[2], record.fillRect[3]};
    OutlineRecord outline{};
    outline.flags = OutlineKindNone;
    auto* pFrame = new CDrawObjectFrame(newShapeObject(new WGeoRect(rect, FALSE), record.fill, outline));
    WorldRect bounds = rect;
    pFrame->SetRectAtTime(&bounds, nullptr);
    return pFrame;
}

void CImportSink::copyPage(const CPageFrame* pFrom, CPageFrame* pTo, bool bFill)
{
    for (int i = 0; i < pFrom->GetChildCount(); ++i) {
        if (CFrame* pCopy = pFrom->GetChildAt(i)->Clone()) {
            pTo->InsertChild(pCopy, nullptr, 1);
            pCopy->Release();
        }
    }
    if (bFill) copyFill(pFrom, pTo);
}

void CImportSink::copyFill(const CPageFrame* pFrom, CPageFrame* pTo)
{
    if (!pFrom->GetFillFrame()) return;
    if (auto* pFill = dynamic_cast<CDrawObjectFrame*>(pFrom->GetFillFrame()->Clone())) {
        pTo->SetFillFrame(pFill);
        pFill->Release();
    }
}

CPageFrame* CImportSink::backgroundOf(const FilterPageRecord& record)
{
    const LONG count = record.layerCount;
    if (count <= 0) {
        auto it = m_fillBackgrounds.find(record.fillBackground);
        return it == m_fillBackgrounds.end() ? nullptr : it->second;
    }
    // At most nine layers: the key of more would not fit its decimal places.
    if (count > 9 || !record.layers) return nullptr;
    int64_t key = 0;
    for (LONG i = 0; i < count; ++i) key = key * 10 + record.layers[i];
    int64_t power = 1;
    for (LONG i = 0; i < count; ++i) power *= 10;
    if (record.fillBackground != 0) key += int64_t(record.fillBackground) * power;
    auto& combinations = record.fillBackground != 0 ? m_combinedBackgrounds : m_layerBackgrounds;
    if (auto it = combinations.find(key); it != combinations.end()) return it->second;
    CPageFrame* pFill = nullptr;
    if (record.fillBackground != 0) {
        auto it = m_fillBackgrounds.find(record.fillBackground);
        if (it == m_fillBackgrounds.end()) return nullptr;
        pFill = it->second;
    }
    std::vector<CPageFrame*> layers;
    for (LONG i = 0; i < count; ++i) {
        auto it = m_layerBackgrounds.find(record.layers[i]);
        if (it == m_layerBackgrounds.end()) return nullptr;
        layers.push_back(it->second);
    }
    CPageFrame* pBackground = newBackground();
    if (!pBackground) return nullptr;
    for (CPageFrame* pLayer : layers) copyPage(pLayer, pBackground, false);
    if (pFill) copyFill(pFill, pBackground);
    combinations[key] = pBackground;
    return pBackground;
}

LONG CImportSink::BeginSlide(const FilterPageRecord* pRecord)
{
    if (!pRecord) return 1;
    if (pRecord->kind == 1 || pRecord->kind == 2) {
        CPageFrame* pBackground = newBackground();
        if (!pBackground) return 1;
        m_pTarget = pBackground;
        if (pRecord->kind == 1) {
            m_layerBackgrounds[pRecord->id] = pBackground;
            return 0;
        }
        CDrawObjectFrame* pFill = newFillFrame(*pRecord);
        pBackground->SetFillFrame(pFill);
        pFill->Release();
        m_fillBackgrounds[pRecord->id] = pBackground;
        return 0;
    }
    const bool bNamesBackground = pRecord->fillBackground != 0 || pRecord->layerCount > 0;
    if (m_bSlideBegun) {
        m_pTarget = newSlide();
    } else {
        m_bSlideBegun = 1;
        if (bNamesBackground) m_pTarget = m_pDoc ? m_pDoc->GetCurrentSlide() : nullptr;
    }
    auto* pSlide = dynamic_cast<CPageFrame*>(m_pTarget);
    if (!pSlide) return 1;
    if (bNamesBackground) {
        CPageFrame* pBackground = backgroundOf(*pRecord);
        if (!pBackground) return 1;
        pSlide->SetBackground(pBackground);
    }
    if (pRecord->fill && pRecord->fillRect[1] != pRecord->fillRect[3]) {
        // The slide's own fill: a further background with that fill over the slide's one.
        CPageFrame* pBackground = newBackground();
        if (!pBackground) return 1;
        CDrawObjectFrame* pFill = newFillFrame(*pRecord);
        pBackground->SetFillFrame(pFill);
        pFill->Release();
        if (CPageFrame* pOld = pSlide->GetBackground()) copyPage(pOld, pBackground, false);
        pSlide->SetBackground(pBackground);
    }
    if (const FilterTimingBlock* pTiming = pRecord->timing) {
        const LONG start = ScaleTime(pTiming->start), end = ScaleTime(pTiming->end);
        WTransition* pEntry =
            pTiming->entry ? MakeTransition(pTiming->entry, 1, start, start + ScaleTime(pTiming->entry->duration)) : nullptr;
        WTransition* pExit =
            pTiming->exit ? MakeTransition(pTiming->exit, 0, end - ScaleTime(pTiming->exit->duration), end) : nullptr;
        pSlide->SetTransitions(pEntry, pExit);
    }
    return 0;
}

LONG CImportSink::EndSlide() { return PlaceFrames(1) ? 0 : 1; }

LONG CImportSink::ScaleTime(LONG time) const
{
    if (m_nTimeDenominator == 0) return 0;
    const int64_t frames = int64_t(time) * m_nTimeNumerator / m_nTimeDenominator;
    return static_cast<LONG>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, frames)));
}

WTransition* CImportSink::MakeTransition(const FilterTransitionRecord* pRecord, int bEntry, LONG fromFrame,
                                         LONG toFrame)
{
    if (!pRecord) return nullptr;
    // Imported transition types and the mask effects they become.
    static const LONG kEffects[][2] = {{2, 32}, {3, 31}, {4, 3}, {5, 25}, {6, 1},
                                       {11, 17}, {12, 20}, {13, 35}, {15, 26}};
    for (const auto& pair : kEffects) {
        if (pair[0] != pRecord->type) continue;
        const WTime duration(0, 0, 0, toFrame - fromFrame);
        auto* pTransition = new WMaskTransition(pair[1], duration, bEntry, pRecord->setting, 1);
        if (pRecord->option != 0) pTransition->SetOption(pRecord->option);
        return pTransition;
    }
    return nullptr;
}

void CImportSink::releaseGroup(GroupRecord& record)
{
    if (record.entry) record.entry->Release();
    if (record.exit) record.exit->Release();
    record.entry = record.exit = nullptr;
}

void CImportSink::applyGroup(CFrame* pFrame, bool bTimed) const
{
    if (!m_groups.empty()) {
        const GroupRecord& top = m_groups.back();
        if (top.entry || top.exit)
            pFrame->SetTransitions(top.entry ? top.entry->Clone() : nullptr, top.exit ? top.exit->Clone() : nullptr);
    }
    if (bTimed && m_times.set) {
        const WTime start(0, 0, 0, m_times.start), end(0, 0, 0, m_times.end);
        pFrame->SetStartTime(&start);
        pFrame->SetEndTime(&end);
    }
}

LONG CImportSink::BeginObject(const FilterObjectRecord* pRecord)
{
    if (!pRecord) return 1;
    GroupRecord group;
    group.type = pRecord->type;
    const FilterTimingBlock* pTiming = pRecord->timing;
    if (pTiming) {
        const LONG start = ScaleTime(pTiming->start), end = ScaleTime(pTiming->end);
        if (pTiming->entry) group.entry = MakeTransition(pTiming->entry, 1, start, start + ScaleTime(pTiming->entry->duration));
        if (pTiming->exit) group.exit = MakeTransition(pTiming->exit, 0, end - ScaleTime(pTiming->exit->duration), end);
    }
    m_groups.push_back(group);
    if (pRecord->placeholder == IMPORT_MAKE_PLACEHOLDER) return beginPlaceholder(*pRecord);
    if (pRecord->placeholder == IMPORT_USE_PLACEHOLDER && beginPlaceholder(*pRecord)) return 1;
    if (pRecord->type == kGroupActor) {
        if (pRecord->actorPath) beginActor(*pRecord);
        return 0;
    }
    if (pRecord->type == 0) {
        m_times = TimeSpan{};
        const CFrame* pTarget = m_pTarget;
        if (m_bMultiLayer && pTarget && pTarget->GetStartTime() && pTarget->GetEndTime()) {
            m_times = TimeSpan{pTarget->GetStartTime()->GetTotalFrames(), pTarget->GetEndTime()->GetTotalFrames(), true};
        } else if (pTiming) {
            m_times = TimeSpan{ScaleTime(pTiming->start), ScaleTime(pTiming->end), true};
        }
        return 0;
    }
    // Title and body text groups choose the kind of text object the next text definition fills.
    if (pRecord->type == 11) setTextObject(new CTitleTextObject(WorldRect{}));
    if (pRecord->type == 12) setTextObject(new CBodyTextObject(WorldRect{}));
    // Slide text goes to the current slide's speaker notes when its group ends.
    if (pRecord->type == kGroupSlideText && m_pDoc) m_pTarget = m_pDoc->GetCurrentSlide();
    if (pRecord->type == kGroupObjectRect) {
        POINT corners[2] = {{pRecord->rect[0], pRecord->rect[1]}, {pRecord->rect[2], pRecord->rect[3]}};
        MatTransformPoints(corners, &GetCurrentMatrix(), 2);
        m_objectRect = WorldRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    if (pRecord->type != 1) return 0;
    m_times = TimeSpan{};
    if (!m_pCollection || !m_pTopCollection || !m_pNested) return 1;
    ++m_nDepth;
    if (m_nDepth >= 2) {
        m_pNested->InsertChild(m_pCollection, nullptr, 1);
        m_pCollection->Release();
        m_pCollection = newCollection();
    } else {
        moveChildren(m_pCollection, m_pTopCollection);
    }
    return 0;
}

LONG CImportSink::EndObject()
{
    if (m_groups.empty() || !m_pCollection || !m_pTopCollection || !m_pNested) return 1;
    GroupRecord record = m_groups.back();
    m_groups.pop_back();
    releaseGroup(record);
    if (record.type == kGroupActor) m_pActor = nullptr;
    if (record.type == kGroupSlideText) {
        if (auto* pSlide = dynamic_cast<CSlideFrame*>(m_pTarget); pSlide && m_pText)
            pSlide->CopySpeakerNotesText(m_pText);
        setTextObject(nullptr);
        return 0;
    }
    if (record.type != 1) {
        moveChildren(m_pCollection, m_pTopCollection);
        return 0;
    }
    // The nested group's collection: two or more frames as a group, one frame alone.
    CGroupFrame* pFinished = m_pCollection;
    CGroupFrame* pParent = m_nDepth > 1 ? static_cast<CGroupFrame*>(m_pNested->GetLastChild()) : m_pTopCollection;
    if (!pParent) return 1;
    if (pFinished->GetChildCount() >= 2) {
        pParent->InsertChild(pFinished, nullptr, 1);
    } else if (pFinished->GetChildCount() == 1) {
        CFrame* pChild = pFinished->GetChildAt(0);
        pParent->InsertChild(pChild, nullptr, 1);
        pFinished->RemoveChild(pChild);
    }
    pFinished->Release();
    if (m_nDepth > 1) {
        // The nested group's last child becomes the current collection again.
        AddReference(pParent);
        m_pNested->RemoveChild(pParent);
        m_pCollection = pParent;
    } else {
        m_pCollection = newCollection();
    }
    if (m_nDepth > 0) --m_nDepth;
    return 0;
}

LONG CImportSink::SetTransform(const AffineMatrix* pMatrix)
{
    m_matrices.clear();
    return PushTransform(pMatrix);
}

LONG CImportSink::PushTransform(const AffineMatrix* pMatrix)
{
    if (!pMatrix) return 1;
    AffineMatrix product = *pMatrix;
    MatMultiply(&product, &GetCurrentMatrix());
    m_matrices.push_back(product);
    return 0;
}

LONG CImportSink::PopTransform()
{
    if (m_matrices.empty()) return 1;
    m_matrices.pop_back();
    return 0;
}

LONG CImportSink::DrawBitmap(UdxImage* pImage, const WorldRect* pRect, const AffineMatrix* pMatrix)
{
    MappedImage* pMask = nullptr;
    MappedImage* pLargest = UdxGetLargestImageVariant(pImage, &pMask);
    if (!pLargest || !pRect) return 1;
    // Headers over the shared image's own pixels: the mirroring is done on the copies, so that
    // an image the filter draws twice or keeps is not turned over.
    ImgImage* pPixels = ImgCreateImageLike(pLargest);
    if (!pPixels) return 1;
    HGLOBAL hDib = dibOfImage(pPixels);
    const LONG nWidth = pPixels->width, nHeight = pPixels->height;
    ImgDestroy(pPixels);
    if (!hDib) return 1;
    const AffineMatrix& current = GetCurrentMatrix();
    const bool bFlip = (pMatrix && pMatrix->d < 0) || current.d < 0;
    const bool bMirror = (pMatrix && pMatrix->a < 0) || current.a < 0;
    mirrorDib(hDib, bFlip, bMirror);
    HGLOBAL hMaskDib = nullptr;
    if (ImgImage* pMaskPixels = ImgCreateImageLike(pMask)) {
        if (pMaskPixels->type == IMG_TYPE_BIT && pMaskPixels->width == nWidth && pMaskPixels->height == nHeight)
            hMaskDib = transparencyOf(hDib, pMaskPixels, bFlip, bMirror);
        ImgDestroy(pMaskPixels);
    }
    auto* pBitmap = new WBitmapObject(hDib);
    GlobalFree(hDib);
    if (hMaskDib) {
        auto* pTransparency = new WMaskBitmap;
        pTransparency->SetFromDib(hMaskDib);
        GlobalFree(hMaskDib);
        pBitmap->SetMask(pTransparency);
    }
    auto* pFrame = new CDrawObjectFrame(pBitmap);
    if (m_pActor) {
        applyGroup(pFrame, false);
        addCel(pFrame, nWidth, nHeight);
        return 0;
    }
    // The bitmap's own matrix places its rectangle (a metafile's bitmap lies where its record
    // puts it, at the size it gives); the flip and mirror it holds are in the pixels already.
    WorldRect placed = pMatrix ? transformRect(*pRect, *pMatrix) : *pRect;
    placed = WorldRect{std::min(placed.left, placed.right), std::max(placed.top, placed.bottom),
                       std::max(placed.left, placed.right), std::min(placed.top, placed.bottom)};
    WorldRect rect = transformRect(placed, current);
    pFrame->SetRectAtTime(&rect, nullptr);
    applyGroup(pFrame, true);
    addFrame(pFrame);
    return 0;
}

LONG CImportSink::addShape(WGeoShape* pGeometry, const UdxAttributePair* pPair)
{
    // The filter's outline is copied before its width follows the matrix's vertical scale; a
    // missing outline is none, a missing fill no fill.
    OutlineRecord outline{};
    outline.flags = OutlineKindNone;
    if (pPair && pPair->outline) {
        outline = *pPair->outline;
        if (outline.stretch == 0) outline.stretch = 100;
        outline.width = static_cast<LONG>(outline.width * std::fabs(GetCurrentMatrix().d));
    }
    CMiniDrawObject* pObject = newShapeObject(pGeometry, pPair ? pPair->fill : nullptr, outline);
    WorldRect bounds{};
    pObject->GetBounds(&bounds);
    auto* pFrame = new CDrawObjectFrame(pObject);
    pFrame->SetRectAtTime(&bounds, nullptr);
    applyGroup(pFrame, false);
    addFrame(pFrame);
    return 0;
}

void CImportSink::shapeRect(LONG x, LONG y, LONG width, LONG height, WorldRect* pRect, POINT* pCentre) const
{
    const LONG left = x - width / 2;
    const LONG top = y + height / 2;
    POINT points[3] = {{left, top}, {left + width, top - height}, {x, y}};
    MatTransformPoints(points, &GetCurrentMatrix(), 3);
    *pRect = WorldRect{points[0].x, points[0].y, points[1].x, points[1].y};
    *pCentre = points[2];
}

LONG CImportSink::DrawRectangle(const UdxAttributePair* pPair, LONG x, LONG y, LONG width, LONG height, LONG radius,
                                LONG rotation)
{
    WorldRect rect;
    POINT centre;
    shapeRect(x, y, width, height, &rect, &centre);
    auto* pGeometry = new WGeoRect(rect, FALSE);
    if (radius != 0) {
        POINT corner{radius, 0};
        MatTransformPoints(&corner, &GetCurrentMatrix(), 1);
        pGeometry->SetRadius(static_cast<DWORD>(std::max<LONG>(corner.x, 0)));
    }
    rotateAbout(pGeometry, rotation, centre);
    return addShape(pGeometry, pPair);
}

LONG CImportSink::DrawEllipse(const UdxAttributePair* pPair, LONG x, LONG y, LONG width, LONG height,
                              LONG startAngle, LONG endAngle, LONG arcKind, LONG rotation)
{
    WorldRect rect;
    POINT centre;
    shapeRect(x, y, width, height, &rect, &centre);
    auto* pGeometry = new WGeoEllipse(rect);
    pGeometry->SetAngles(-endAngle, -startAngle, arcKind);
    rotateAbout(pGeometry, rotation, centre);
    return addShape(pGeometry, pPair);
}

LONG CImportSink::DrawPath(const UdxAttributePair* pPair, int nCount, const POINT* pPoints, const BYTE* pTypes)
{
    if (nCount <= 0 || !pPoints || !pTypes) return 1;
    std::vector<POINT> points;
    std::vector<BYTE> types;
    closeFigures(pPoints, pTypes, nCount, points, types);
    nCount = static_cast<int>(points.size());
    MatTransformPoints(points.data(), &GetCurrentMatrix(), nCount);
    WorldRect bounds;
    GeomPointsBounds(points.data(), nCount, &bounds);
    if (bounds.top == bounds.bottom) ++points[0].y;
    GeomPointsBounds(points.data(), nCount, &bounds);
    if (bounds.left == bounds.right) ++points[0].x;
    auto* pPath = new WPath(points.data(), types.data(), nCount);
    return addShape(new WGeoCurve(pPath), pPair);
}

LONG CImportSink::AddOleObject(LONG nKind, const void* pData, LONG)
{
    if (!m_pView || !m_pDoc) return 1;
    if (nKind < 0 || nKind > 2) return 0;
    if (!m_pCollection) return 1;
    // The new frame goes after the pending placeholder, which then leaves.
    CFrame* pPlaceholder = m_pPendingPlaceholder;
    CGroupFrame* pGroup = pPlaceholder && pPlaceholder->GetParent() ? pPlaceholder->GetParent() : m_pCollection;
    CFrame* pAfter = pPlaceholder && pPlaceholder->GetParent() ? pPlaceholder : nullptr;
    const CShowCntrItem* pItem =
        nKind == 2 ? m_pDoc->CreateLinkedItem(m_pView, static_cast<LPCSTR>(pData), pGroup, pAfter, &m_objectRect)
                   : m_pDoc->CreateEmbeddedItem(m_pView, static_cast<HGLOBAL>(const_cast<void*>(pData)), pGroup,
                                                pAfter, &m_objectRect);
    if (!pItem) return 1;
    if (pPlaceholder) {
        m_pPendingPlaceholder = nullptr;
        if (pAfter) pGroup->RemoveChild(pPlaceholder);
        pPlaceholder->Release();
    }
    return 0;
}

LONG CImportSink::Query(LONG nKind, const void* pData)
{
    if (nKind == 6) return 1;
    if (nKind != 0 || !pData) return 0;
    switch (*static_cast<const LONG*>(pData)) {
    case 5:
    case 7:
    case 8:
    case 10:
    case 14:
    case 15:
    case 18:
        return 1;
    default:
        return 0;
    }
}

const FilterCallbackTable* CImportSink::GetCallbackTable()
{
    fillTable();
    const FilterDrawingTable& t = m_table;
    UdxCallbackTable& c = m_callbacks;
    c = UdxCallbackTable{};
    c.user = this;
    // Pictures, text runs and blocks, clips, glyphs, fonts and user data are taken and dropped.
    c.pushClipShape = [](void*, const UdxClipShape*, int) -> LONG { return 0; };
    c.popClipShape = [](void*) -> LONG { return 0; };
    c.beginTextRun = t.BeginTextRun;
    c.endTextRun = t.EndTextRun;
    c.beginTextBlock = t.BeginTextBlock;
    c.endTextBlock = t.EndTextBlock;
    c.clearClip = t.ClearClip;
    c.passUserData = t.PassUserData;
    c.drawGlyph = t.DrawGlyph;
    c.selectFont = t.SelectFont;
    c.beginLayer = t.BeginLayer;
    c.endLayer = t.EndLayer;
    c.beginGroup = t.BeginGroup;
    c.endGroup = t.EndGroup;
    c.beginPage = t.BeginPage;
    c.endPage = t.EndPage;
    c.queryCapability = [](void* r, int number, const void* detail) -> LONG {
        return sinkOf(r)->m_table.QueryCapability(r, number, detail);
    };
    c.isRectVisible = t.IsRectVisible;
    c.drawBitmap = t.DrawBitmap;
    c.drawEllipse = t.DrawEllipse;
    c.drawPath = t.DrawPath;
    c.drawRectangle = t.DrawRectangle;
    c.drawTextA = t.DrawTextA;
    c.drawTextW = t.DrawTextW;
    c.pushTransform = t.PushTransform;
    c.popTransform = t.PopTransform;
    c.beginTextDefinition = t.BeginTextDefinition;
    c.endTextDefinition = t.EndTextDefinition;
    c.addTextFrame = t.AddTextFrame;
    c.beginParagraph = t.BeginParagraph;
    c.endParagraph = t.EndParagraph;
    c.setCharacterStyle = t.SetCharacterStyle;
    c.addCharacters = t.AddCharacters;
    FilterCallbackTable::Procedures& e = m_callbackTable.extensions;
    e.BeginDocument = t.BeginDocument;
    e.EndDocument = t.EndDocument;
    e.BeginSlide = t.BeginSlide;
    e.EndSlide = t.EndSlide;
    e.BeginObject = t.BeginObject;
    e.EndObject = t.EndObject;
    e.Extension13 = t.Extension13;
    e.AddSound = t.AddSound;
    e.Extension15 = t.Extension15;
    e.AddOleObject = t.AddOleObject;
    e.Query = t.Query;
    m_callbackTable.pipeline = &m_callbacks;
    return &m_callbackTable;
}

void CImportSink::fillTable()
{
    FilterDrawingTable& t = m_table;
    t = FilterDrawingTable{};
    t.receiver = this;
    t.BeginDocument = [](void* r, const void* record) -> LONG {
        return sinkOf(r)->BeginDocument(static_cast<const FilterDocumentRecord*>(record));
    };
    t.EndDocument = [](void*) -> LONG { return 0; };
    t.BeginSlide = [](void* r, const void* record) -> LONG {
        return sinkOf(r)->BeginSlide(static_cast<const FilterPageRecord*>(record));
    };
    t.EndSlide = [](void* r) -> LONG { return sinkOf(r)->EndSlide(); };
    t.BeginObject = [](void* r, const void* record) -> LONG {
        return sinkOf(r)->BeginObject(static_cast<const FilterObjectRecord*>(record));
    };
    t.EndObject = [](void* r) -> LONG { return sinkOf(r)->EndObject(); };
    t.BeginPage = [](void* r) -> LONG {
        const FilterDocumentRecord document{601, {0, 1}, 1, 1, 0, nullptr, 0};
        FilterPageRecord page{};
        page.id = 1;
        page.reserved40[0] = 1;
        sinkOf(r)->BeginDocument(&document);
        return sinkOf(r)->BeginSlide(&page);
    };
    t.EndPage = [](void* r) -> LONG { return sinkOf(r)->EndSlide(); };
    t.BeginLayer = [](void* r, LONG layer) -> LONG {
        FilterObjectRecord record{};
        record.type = 1;
        record.id = layer;
        return sinkOf(r)->BeginObject(&record);
    };
    t.EndLayer = [](void* r) -> LONG { return sinkOf(r)->EndObject(); };
    t.BeginGroup = [](void* r) -> LONG {
        FilterObjectRecord record{};
        record.type = 1;
        return sinkOf(r)->BeginObject(&record);
    };
    t.EndGroup = [](void* r) -> LONG { return sinkOf(r)->EndObject(); };
    t.Extension13 = [](void*, LONG) -> LONG { return 0; };
    t.AddSound = [](void* r, const void* record) -> LONG {
        return sinkOf(r)->AddSound(static_cast<const FilterSoundRecord*>(record));
    };
    t.Extension15 = [](void*, LONG) -> LONG { return 0; };
    t.AddOleObject = [](void* r, LONG kind, const void* data, LONG value) -> LONG {
        return sinkOf(r)->AddOleObject(kind, data, value);
    };
    // Nothing is clipped or mapped.
    t.PushClipRegion = [](void*, const UdxClipShape*) -> LONG { return 0; };
    t.PopClipRegion = [](void*) -> LONG { return 0; };
    t.BeginPicture = [](void*, const UdxClipShape*, int) -> LONG { return 0; };
    t.EndPicture = [](void*) -> LONG { return 0; };
    t.ClearClip = [](void*) -> LONG { return 0; };
    t.PushMapping = [](void*, const WorldRect*, const WorldRect*) -> LONG { return 0; };
    t.PopMapping = [](void*) -> LONG { return 0; };
    t.WorldToDevice = [](void*, int, const POINT*, POINT*) -> LONG { return 0; };
    t.DeviceToWorld = [](void*, int, const POINT*, POINT*) -> LONG { return 0; };
    t.WorldVectorToDevice = [](void*, POINT*, POINT*) -> LONG { return 0; };
    t.Op57 = [](void* r, const AffineMatrix* matrix) -> LONG { return sinkOf(r)->SetTransform(matrix); };
    t.PushTransform = [](void* r, const AffineMatrix* matrix) -> LONG { return sinkOf(r)->PushTransform(matrix); };
    t.PopTransform = [](void* r) -> LONG { return sinkOf(r)->PopTransform(); };
    t.Reserved30 = [](void*, LONG, LONG, LONG, LONG, LONG, LONG, LONG) -> LONG { return 0; };
    t.DrawBitmap = [](void* r, const UdxAttributePair*, UdxImage* image, int, const WorldRect* rect,
                      const AffineMatrix* matrix, const WorldRect*, LONG, LONG) -> LONG {
        return sinkOf(r)->DrawBitmap(image, rect, matrix);
    };
    t.DrawRectangle = [](void* r, const UdxAttributePair* pair, LONG x, LONG y, LONG width, LONG height,
                         LONG radius, int32_t rotation, const WorldRect*, WorldRect*) -> LONG {
        return sinkOf(r)->DrawRectangle(pair, x, y, width, height, radius, rotation);
    };
    t.DrawEllipse = [](void* r, const UdxAttributePair* pair, LONG x, LONG y, LONG width, LONG height,
                       int32_t start, int32_t end, int kind, LONG rotation, const WorldRect*, WorldRect*) -> LONG {
        return sinkOf(r)->DrawEllipse(pair, x, y, width, height, start, end, kind, rotation);
    };
    t.DrawPath = [](void* r, const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                    const WorldRect*, WorldRect*) -> LONG { return sinkOf(r)->DrawPath(pair, count, points, types); };
    t.DrawTextW = [](void* r, const UdxAttributePair* pair, LONG font, LONG style, LONG size, int32_t,
                     const AffineMatrix* matrix, const POINT* positions, const WORD* text, int count,
                     const WorldRect*) -> LONG {
        if (count < 0 || (count > 0 && !text)) return 1;
        return sinkOf(r)->DrawText(pair, font, style, size, matrix, positions, std::vector<WORD>(text, text + count));
    };
    // At most 64 characters of 8-bit text, each widened with its sign as the 16-bit slot would
    // get it.
    t.DrawTextA = [](void* r, const UdxAttributePair* pair, LONG font, LONG style, LONG size, int32_t,
                     const AffineMatrix* matrix, const POINT* positions, const char* text, int count,
                     const WorldRect*) -> LONG {
        if (count < 0 || (count > 0 && !text)) return 1;
        std::vector<WORD> wide;
        for (int i = 0; i < std::min(count, kImportTextALength); ++i)
            wide.push_back(static_cast<WORD>(static_cast<SHORT>(static_cast<signed char>(text[i]))));
        return sinkOf(r)->DrawText(pair, font, style, size, matrix, positions, wide);
    };
    // Glyph-level text is not imported.
    t.BeginTextBlock = [](void*, LONG*) -> LONG { return 0; };
    t.EndTextBlock = [](void*) -> LONG { return 0; };
    t.BeginTextRun = [](void*, const UdxAttributePair*, const AffineMatrix*, const WorldRect*) -> LONG { return 0; };
    t.EndTextRun = [](void*) -> LONG { return 0; };
    t.SelectFont = [](void*, const UdxAttributePair*, LONG, LONG, LONG, int32_t) -> LONG { return 0; };
    t.DrawGlyphs = [](void*, int, const WORD*, const POINT*) -> LONG { return 0; };
    t.DrawGlyph = [](void*, DWORD, const POINT*) -> LONG { return 0; };
    t.BeginTextDefinition = [](void* r, const void* record) -> LONG { return sinkOf(r)->BeginTextDefinition(record); };
    t.EndTextDefinition = [](void* r) -> LONG { return sinkOf(r)->EndTextDefinition(); };
    t.AddTextFrame = [](void* r, const WorldRect* frame, LONG, LONG, const void*) -> LONG {
        return sinkOf(r)->AddTextFrame(frame);
    };
    t.BeginParagraph = [](void* r, const void* record) -> LONG { return sinkOf(r)->BeginParagraph(record); };
    t.EndParagraph = [](void* r) -> LONG { return sinkOf(r)->EndParagraph(); };
    t.SetCharacterStyle = [](void* r, const void* record) -> LONG { return sinkOf(r)->SetCharacterStyle(record); };
    t.AddCharacters = [](void* r, int count, const WORD* characters, const void* indexes) -> LONG {
        return sinkOf(r)->AddCharacters(count, characters, static_cast<const int32_t*>(indexes));
    };
    t.PassUserData = [](void*, const void*, LONG) -> LONG { return 0; };
    t.Query = [](void*, LONG kind, const void* data) -> LONG { return Query(kind, data); };
    // The detail is the filters' convention; the answer depends on the number alone.
    t.QueryCapability = [](void*, LONG number, const void*) -> LONG {
        return Query(0, &number);
    };
    t.IsRectVisible = [](void*, const POINT* corners) -> LONG { return Query(6, corners); };
    t.Op44 = [](void*, LONG, LONG) -> LONG { return 0; };
}
