// Graphic exchange: clipboard formats, the object list and the paste importer.
#include "graphics/graphicexchange.h"

#include "fills/fillhandle.h"
#include "fills/fillmodule.h"
#include "fills/fillrecords.h"
#include "fills/outlinehandle.h"
#include "foundation/crv.h"
#include "graphics/geocurve.h"
#include "graphics/graphicgroup.h"
#include "graphics/graphicimage.h"
#include "graphics/graphicshape.h"
#include "graphics/path.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/oledata.h"
#include "platform/framework/sharedfile.h"
#include "platform/window/clipboard.h"
#include "players/plyfront.h"
#include "players/rtfplyr/rtfparse.h"
#include "players/streamrec.h"
#include "udx/udx.h"
#include "udx/udxcallbacksink.h"
#include "udx/udxhead.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The module's state: the clipboard formats it registered, 0 until then, and the maker of
// graphic text.
struct ExchangeState {
    UINT nGraphicObjects = 0;
    UINT nExchange32 = 0;
    UINT nExchange16 = 0;
    UINT nRichText = 0;
    GraphicTextMaker pTextMaker = nullptr;
};

ExchangeState& exchangeState()
{
    static ExchangeState state;
    return state;
}

// The formats the importer reads, in its order of preference.
std::vector<UINT> ReadFormats()
{
    RegisterGraphicClipboardFormats();
    return {exchangeState().nGraphicObjects, exchangeState().nExchange32, exchangeState().nExchange16,
            CF_ENHMETAFILE, CF_METAFILEPICT, exchangeState().nRichText, CF_TEXT};
}

// The largest side a pasted metafile may give itself, in world units (200 inches).
constexpr int64_t kLargestMetafileSide = 200 * 254000;

// A copy of the clipboard's enhanced metafile (the caller deletes it), or null. The clipboard
// keeps its own, which it may free at any time.
HENHMETAFILE ClipboardEnhMetaFile()
{
    if (!IsClipboardFormatAvailable(CF_ENHMETAFILE) || !OpenClipboard(nullptr))
        return nullptr;
    HENHMETAFILE hCopy = nullptr;
    if (auto hOwn = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE))) {
        const UINT nBytes = GetEnhMetaFileBits(hOwn, 0, nullptr);
        std::vector<BYTE> bytes(nBytes);
        if (nBytes > 0 && GetEnhMetaFileBits(hOwn, nBytes, bytes.data()) == nBytes)
            hCopy = SetEnhMetaFileBits(nBytes, bytes.data());
    }
    CloseClipboard();
    return hCopy;
}

// Plays an enhanced metafile at its frame's size centred on the origin. 1 when every record was
// played.
int PlayEnhMetaFile(WUdxHead* pPipeline, HENHMETAFILE hMetafile)
{
    ENHMETAHEADER header{};
    if (!GetEnhMetaFileHeader(hMetafile, sizeof header, &header))
        return 0;
    // The frame, in 0.01 mm: 100 world units each.
    const int64_t nWidth = (int64_t(header.rclFrame.right) - header.rclFrame.left) * 100;
    const int64_t nHeight = (int64_t(header.rclFrame.bottom) - header.rclFrame.top) * 100;
    if (nWidth <= 0 || nHeight <= 0 || nWidth > kLargestMetafileSide || nHeight > kLargestMetafileSide)
        return 0;
    const WorldRect destination{-LONG(nWidth / 2), LONG(nHeight - nHeight / 2), LONG(nWidth - nWidth / 2),
                                -LONG(nHeight / 2)};
    return EmfPlay(pPipeline, hMetafile, &destination, 0) == kPlyComplete;
}

// Plays the Windows metafile of a metafile picture block. Mapping modes 1 to 6 have fixed units
// and play into a square of six inches; the others into their extents (0.01 mm), each half
// truncated before it is scaled. Both are centred on the origin, top above bottom as the
// players take it. 1 when every record was played.
int PlayMetafilePicture(WUdxHead* pPipeline, HGLOBAL hPicture)
{
    if (GlobalSize(hPicture) < sizeof(METAFILEPICT))
        return 0;
    METAFILEPICT picture{};
    if (const void* pBlock = GlobalLock(hPicture)) {
        memcpy(&picture, pBlock, sizeof picture);
        GlobalUnlock(hPicture);
    }
    if (!picture.hMF)
        return 0;
    WorldRect destination{-762000, 762000, 762000, -762000};
    if (picture.mm < MM_TEXT || picture.mm > MM_TWIPS) {
        const int64_t nHalfWidth = std::abs(int64_t(picture.xExt) / 2) * 100;
        const int64_t nHalfHeight = std::abs(int64_t(picture.yExt) / 2) * 100;
        if (nHalfWidth == 0 || nHalfHeight == 0 || 2 * nHalfWidth > kLargestMetafileSide ||
            2 * nHalfHeight > kLargestMetafileSide)
            return 0;
        destination = WorldRect{-LONG(nHalfWidth), LONG(nHalfHeight), LONG(nHalfWidth), -LONG(nHalfHeight)};
    }
    // The block names the clipboard's metafile, which may go away: a copy is played.
    const UINT nBytes = GetMetaFileBitsEx(picture.hMF, 0, nullptr);
    std::vector<BYTE> bytes(nBytes);
    if (nBytes == 0 || GetMetaFileBitsEx(picture.hMF, nBytes, bytes.data()) != nBytes)
        return 0;
    HMETAFILE hCopy = SetMetaFileBitsEx(nBytes, bytes.data());
    if (!hCopy)
        return 0;
    const int nResult = WmfPlay(pPipeline, hCopy, &destination, 0) == kPlyComplete;
    DeleteMetaFile(hCopy);
    return nResult;
}

// Loaded fills and outlines are interned once the transfer is complete.
class LoadBrackets {
public:
    LoadBrackets() : m_bFills(FillBeginLoadFills()), m_bOutlines(FillBeginLoadOutlines()) {}
    ~LoadBrackets()
    {
        if (m_bFills)
            FillEndLoadFills();
        if (m_bOutlines)
            FillEndLoadOutlines();
    }
    LoadBrackets(const LoadBrackets&) = delete;
    LoadBrackets& operator=(const LoadBrackets&) = delete;

private:
    BOOL m_bFills;
    BOOL m_bOutlines;
};

// The clipboard while it is needed, or the caller's data.
class DataSource {
public:
    explicit DataSource(COleDataObject* pData) : m_pData(pData)
    {
        if (!m_pData && m_own.AttachClipboard())
            m_pData = &m_own;
    }
    COleDataObject* Get() const { return m_pData; }

private:
    COleDataObject m_own;
    COleDataObject* m_pData;
};

} // namespace

void RegisterGraphicClipboardFormats()
{
    if (exchangeState().nGraphicObjects)
        return;
    exchangeState().nGraphicObjects = RegisterClipboardFormat("Orvex Graphic Objects");
    exchangeState().nExchange32 = RegisterClipboardFormat("Orvex 32-bit Presentation Exchange Data");
    exchangeState().nExchange16 = RegisterClipboardFormat("Orvex Presentation Exchange Data");
    exchangeState().nRichText = RegisterClipboardFormat("Rich Text Format");
}

bool GraphicTextRun::SameFormat(const GraphicTextRun& other) const
{
    return given == other.given && font == other.font && style == other.style && size == other.size &&
           std::memcmp(&colour, &other.colour, sizeof colour) == 0;
}

void SetGraphicTextMaker(GraphicTextMaker pMaker)
{
    exchangeState().pTextMaker = pMaker;
}

UINT GraphicObjectsClipboardFormat()
{
    RegisterGraphicClipboardFormats();
    return exchangeState().nGraphicObjects;
}

UINT ExchangeData32ClipboardFormat()
{
    RegisterGraphicClipboardFormats();
    return exchangeState().nExchange32;
}

UINT ExchangeData16ClipboardFormat()
{
    RegisterGraphicClipboardFormats();
    return exchangeState().nExchange16;
}

UINT RichTextClipboardFormat()
{
    RegisterGraphicClipboardFormats();
    return exchangeState().nRichText;
}

BOOL CanPasteGraphics(COleDataObject* pData, CLIPFORMAT nFormat)
{
    DataSource data(pData);
    if (!data.Get())
        return FALSE;
    if (nFormat)
        return data.Get()->IsDataAvailable(nFormat);
    for (UINT nOffered : ReadFormats())
        if (data.Get()->IsDataAvailable(static_cast<CLIPFORMAT>(nOffered)))
            return TRUE;
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// WGraphicObjectList

WGraphicObjectList::~WGraphicObjectList()
{
    ReleaseAll();
}

void WGraphicObjectList::ReleaseAll()
{
    while (!IsEmpty())
        static_cast<WGraphicObject*>(RemoveHead())->Release();
}

void WGraphicObjectList::Serialize(CArchive& ar)
{
    LoadBrackets brackets;
    if (ar.IsStoring()) {
        if (GetCount() > 0xFFFF)
            AfxThrowArchiveException(CArchiveException::generic);
        ar << static_cast<WORD>(GetCount());
        for (POSITION position = GetHeadPosition(); position;)
            ar.WriteObject(GetNext(position));
        return;
    }
    WORD nCount = 0;
    ar >> nCount;
    std::vector<WGraphicObject*> objects(nCount);
    SerializeGraphicObjects(ar, objects.data(), nCount);
    for (WGraphicObject* pObject : objects)
        if (pObject)
            AddTail(pObject);
}

// ---------------------------------------------------------------------------------------------
// WGraphicImporter

namespace {

WGraphicImporter* ImporterOf(void* user)
{
    return static_cast<WGraphicImporter*>(user);
}

// The client table of the importer's pipeline: every wired entry calls the importer's
// operation; the rest fall back to the pipeline's own handling (rectangles, ellipses and text
// then arrive as paths).
UdxCallbackTable MakeCallbackTable(WGraphicImporter* pImporter)
{
    UdxCallbackTable table = {};
    table.beginLayer = [](void* user, LONG) { return ImporterOf(user)->BeginGroup(); };
    table.beginGroup = [](void* user) { return ImporterOf(user)->BeginGroup(); };
    table.endLayer = [](void* user) { return ImporterOf(user)->EndGroup(); };
    table.endGroup = [](void* user) { return ImporterOf(user)->EndGroup(); };
    table.queryCapability = [](void* user, int number, const void*) { return ImporterOf(user)->QueryCapability(number); };
    table.drawBitmap = [](void* user, const UdxAttributePair*, UdxImage* image, int, const WorldRect* imageRect,
                          const AffineMatrix*, const WorldRect*, LONG, LONG) {
        return imageRect ? ImporterOf(user)->DrawBitmap(image, *imageRect) : LONG{0};
    };
    table.drawPath = [](void* user, const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                        const WorldRect*, WorldRect*) { return ImporterOf(user)->DrawPath(pair, count, points, types); };
    table.fillPolygon = [](void* user, const POINT* points, int count, const ColorValue* colour) {
        return ImporterOf(user)->FillPolygon(points, count, colour);
    };
    table.strokePolyline = [](void* user, const POINT* points, int count, const ColorValue* colour) {
        return ImporterOf(user)->StrokePolyline(points, count, colour);
    };
    table.fillPathRaw = [](void* user, const POINT* points, const BYTE* types, int count, const ColorValue* colour) {
        return ImporterOf(user)->FillPathRaw(points, types, count, colour);
    };
    table.strokePathRaw = [](void* user, const POINT* points, const BYTE* types, int count, const ColorValue* colour) {
        return ImporterOf(user)->StrokePathRaw(points, types, count, colour);
    };
    table.beginTextDefinition = [](void* user, const void*) { return ImporterOf(user)->BeginTextDefinition(); };
    table.endTextDefinition = [](void* user) { return ImporterOf(user)->EndTextDefinition(); };
    table.beginParagraph = [](void* user, const void* style) { return ImporterOf(user)->BeginParagraph(style); };
    table.endParagraph = [](void* user) { return ImporterOf(user)->EndParagraph(); };
    table.setCharacterStyle = [](void* user, const void* style) { return ImporterOf(user)->SetCharacterStyle(style); };
    table.addTextFrame = [](void*, const WorldRect*, LONG, LONG, const void*) { return LONG{0}; };
    table.addCharacters = [](void* user, int count, const WORD* characters, const void* data) {
        return ImporterOf(user)->AddCharacters(count, characters, static_cast<const int32_t*>(data));
    };
    table.user = pImporter;
    return table;
}

} // namespace

LONG WGraphicImporter::DrawPath(const UdxAttributePair*, int, const POINT*, const BYTE*)
{
    return 0;
}

LONG WGraphicImporter::DrawBitmap(UdxImage*, const WorldRect&)
{
    return 0;
}

LONG WGraphicImporter::QueryCapability(int)
{
    return 0;
}

LONG WGraphicImporter::BeginGroup()
{
    return 0;
}

LONG WGraphicImporter::EndGroup()
{
    return 0;
}

LONG WGraphicImporter::FillPolygon(const POINT*, int, const ColorValue*)
{
    return 0;
}

LONG WGraphicImporter::StrokePolyline(const POINT*, int, const ColorValue*)
{
    return 0;
}

LONG WGraphicImporter::FillPathRaw(const POINT*, const BYTE*, int, const ColorValue*)
{
    return 0;
}

LONG WGraphicImporter::StrokePathRaw(const POINT*, const BYTE*, int, const ColorValue*)
{
    return 0;
}

LONG WGraphicImporter::AddObjectList(CObList& list)
{
    while (!list.IsEmpty())
        static_cast<WGraphicObject*>(list.RemoveHead())->Release();
    return 1;
}

LONG WGraphicImporter::BeginTextDefinition()
{
    return 0;
}

LONG WGraphicImporter::EndTextDefinition()
{
    return 0;
}

LONG WGraphicImporter::BeginParagraph(const void*)
{
    return 0;
}

LONG WGraphicImporter::EndParagraph()
{
    return 0;
}

LONG WGraphicImporter::SetCharacterStyle(const void*)
{
    return 0;
}

LONG WGraphicImporter::AddCharacters(int, const WORD*, const int32_t*)
{
    return 0;
}

LONG WGraphicImporter::AddText(const char*)
{
    return 1;
}

int WGraphicImporter::Run()
{
    UdxCallbackTable table = MakeCallbackTable(this);
    WUdxHead* pPipeline = UdxOpen(UdxDeviceCallbacks, &table);
    if (!pPipeline)
        return 0;
    int nResult = ReadClipboard(pPipeline);
    UdxClose(pPipeline);
    return nResult;
}

int WGraphicImporter::ReadClipboard(WUdxHead* pPipeline)
{
    DataSource data(m_pData);
    return data.Get() ? ReadFrom(data.Get(), pPipeline) : 0;
}

int WGraphicImporter::ReadFrom(COleDataObject* pData, WUdxHead* pPipeline)
{
    for (UINT nOffered : ReadFormats()) {
        const auto nFormat = static_cast<CLIPFORMAT>(nOffered);
        if ((m_nFormat && m_nFormat != nFormat) || !pData->IsDataAvailable(nFormat))
            continue;
        if (nOffered == CF_ENHMETAFILE) {
            // The format's data is a metafile handle, not a block: it is read from the clipboard.
            HENHMETAFILE hMetafile = ClipboardEnhMetaFile();
            if (!hMetafile)
                continue;
            m_nFormat = nFormat;
            const int nResult = PlayEnhMetaFile(pPipeline, hMetafile);
            DeleteEnhMetaFile(hMetafile);
            return nResult;
        }
        HGLOBAL hData = pData->GetGlobalData(nFormat);
        if (!hData)
            continue;
        m_nFormat = nFormat;
        if (nOffered == exchangeState().nGraphicObjects) {
            // Another process's bytes: any damage ends the read with nothing kept.
            WGraphicObjectList list;
            bool bRead = false;
            try {
                CSharedFile file;
                file.SetHandle(hData, FALSE);
                CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 512);
                list.Serialize(ar);
                ar.Close();
                bRead = true;
            } catch (CException&) {
                list.ReleaseAll();
            }
            GlobalFree(hData);
            return bRead ? AddObjectList(list) : 0;
        }
        if (nOffered == exchangeState().nRichText) {
            const int nResult = UdxPlayRtfText(pPipeline, hData, nullptr) == kRtfOk;
            GlobalFree(hData);
            return nResult;
        }
        if (nOffered == CF_TEXT) {
            // Another program's bytes: the text ends at its terminator or the block's end.
            std::string text;
            if (const auto* pText = static_cast<const char*>(GlobalLock(hData))) {
                text.assign(pText, strnlen(pText, GlobalSize(hData)));
                GlobalUnlock(hData);
            }
            GlobalFree(hData);
            return AddText(text.c_str());
        }
        if (nOffered == CF_METAFILEPICT) {
            const int nResult = PlayMetafilePicture(pPipeline, hData);
            GlobalFree(hData);
            return nResult;
        }
        StreamRec stream;
        int nResult = 0;
        if (StrmOpen(hData, kStrmMemory | kStrmKindMmio, 1, &stream)) {
            nResult = UdxPlayMetafile(pPipeline, &stream) == UdxOk;
            StrmClose(&stream);
        }
        GlobalFree(hData);
        return nResult;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// WGraphicBuilder

WGraphicBuilder::~WGraphicBuilder() = default;

int WGraphicBuilder::Import(CObList* pOutput)
{
    pOutput->RemoveAll();
    m_pOutput = pOutput;
    int nResult = Run() && m_groups.IsEmpty();
    // Groups left open are in the output already; only the stack forgets them.
    m_groups.RemoveAll();
    // A metafile's shapes stay together as one group, also after a failed import.
    const CLIPFORMAT nFormat = GetFormat();
    if ((nFormat == CF_METAFILEPICT || nFormat == CF_ENHMETAFILE) && pOutput->GetCount() > 1) {
        auto* pGroup = new WGraphicGroup();
        pGroup->AppendMembers(*pOutput, 0);
        pOutput->RemoveAll();
        pOutput->AddHead(pGroup);
    }
    return nResult;
}

void WGraphicBuilder::AddObject(WGraphicObject* pObject)
{
    if (!m_groups.IsEmpty())
        static_cast<WGraphicGroup*>(m_groups.GetHead())->AddMember(pObject, 0);
    else
        m_pOutput->AddHead(pObject);
}

LONG WGraphicBuilder::AddObjectList(CObList& list)
{
    if (!m_groups.IsEmpty()) {
        static_cast<WGraphicGroup*>(m_groups.GetHead())->AppendMembers(list, 0);
        list.RemoveAll();
        return 1;
    }
    while (!list.IsEmpty())
        m_pOutput->AddHead(list.RemoveTail());
    return 1;
}

LONG WGraphicBuilder::BeginGroup()
{
    if (m_groups.GetCount() >= kMaxOpenGroups)
        return ResultNoGroup;
    auto* pGroup = new WGraphicGroup();
    AddObject(pGroup);
    m_groups.AddHead(pGroup);
    return 0;
}

LONG WGraphicBuilder::BeginTextDefinition()
{
    m_bInText = true;
    m_runs.clear();
    m_paragraphFormat = GraphicTextRun{};
    m_paragraphStyles.clear();
    return 0;
}

size_t WGraphicBuilder::textLength() const
{
    size_t nLength = 0;
    for (const GraphicTextRun& run : m_runs)
        nLength += run.text.size();
    return nLength;
}

void WGraphicBuilder::addCharacter(char c, const GraphicTextRun& format)
{
    if (m_runs.empty() || !m_runs.back().SameFormat(format)) {
        m_runs.push_back(format);
        m_runs.back().text.clear();
    }
    m_runs.back().text += c;
}

LONG WGraphicBuilder::BeginParagraph(const void* pStyle)
{
    m_paragraphStyles.clear();
    m_paragraphFormat = GraphicTextRun{};
    // The paragraph's own font and size stand for characters without a style of their own.
    if (const auto* pRecord = static_cast<const RtfParagraphStyle*>(pStyle)) {
        m_paragraphFormat.given = GraphicTextRun::GivenFont | GraphicTextRun::GivenStyle;
        m_paragraphFormat.font = pRecord->fields[kRtfParaFont];
        m_paragraphFormat.style = static_cast<DWORD>(pRecord->fields[kRtfParaStyle]);
        if (pRecord->fields[kRtfParaSize] > 0) {
            m_paragraphFormat.given |= GraphicTextRun::GivenSize;
            m_paragraphFormat.size = pRecord->fields[kRtfParaSize];
        }
    }
    return 0;
}

LONG WGraphicBuilder::SetCharacterStyle(const void* pStyle)
{
    const auto* pRecord = static_cast<const RtfCharacterStyle*>(pStyle);
    if (!m_bInText || !pRecord || m_paragraphStyles.size() >= kMaxParagraphStyles)
        return 0;
    GraphicTextRun format = m_paragraphFormat;
    format.given |= GraphicTextRun::GivenFont | GraphicTextRun::GivenStyle;
    format.font = pRecord->font;
    format.style = pRecord->style;
    if ((pRecord->flags & kRtfCharSize) && pRecord->size > 0) {
        format.given |= GraphicTextRun::GivenSize;
        format.size = pRecord->size;
    }
    // Text takes a plain colour; other fills are left to the default.
    if ((pRecord->flags & kRtfCharColour) && pRecord->fill && pRecord->fill->type == FillTypeUniform) {
        format.given |= GraphicTextRun::GivenColour;
        format.colour = reinterpret_cast<const FillUniform*>(pRecord->fill)->color;
    }
    m_paragraphStyles.push_back(format);
    return 0;
}

LONG WGraphicBuilder::AddCharacters(int nCount, const WORD* pCharacters, const int32_t* pData)
{
    if (!m_bInText || nCount <= 0 || !pCharacters)
        return 0;
    size_t nLength = textLength();
    for (int i = 0; i < nCount && nLength < kMaxTextLength; ++i, ++nLength) {
        // The program's text is code page 1252; other characters cannot be kept. The carriage
        // return an empty paragraph holds is its end mark, which EndParagraph gives.
        const WORD c = pCharacters[i];
        if (c == '\r') {
            --nLength;
            continue;
        }
        const int32_t nStyle = pData ? pData[i] : -1;
        const bool bStyled = nStyle >= 0 && static_cast<size_t>(nStyle) < m_paragraphStyles.size();
        addCharacter(c < 0x20 ? ' ' : c < 0x100 ? static_cast<char>(c) : '?',
                     bStyled ? m_paragraphStyles[static_cast<size_t>(nStyle)] : m_paragraphFormat);
    }
    return 0;
}

LONG WGraphicBuilder::EndParagraph()
{
    // Graphic text is one paragraph, where a carriage return starts a new line: each paragraph
    // of the rich text keeps its own lines after the ones before it.
    if (m_bInText && !m_runs.empty() && textLength() < kMaxTextLength)
        m_runs.back().text += '\r';
    return 0;
}

LONG WGraphicBuilder::EndTextDefinition()
{
    if (!m_bInText)
        return 0;
    m_bInText = false;
    // The last paragraph's end starts no line of its own.
    while (!m_runs.empty()) {
        std::string& text = m_runs.back().text;
        while (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (!text.empty())
            break;
        m_runs.pop_back();
    }
    LONG nMade = 1;
    if (!m_runs.empty()) {
        GraphicTextMaker pMaker = exchangeState().pTextMaker;
        WGraphicObject* pObject = pMaker ? pMaker(m_runs) : nullptr;
        if (pObject)
            AddObject(pObject);
        nMade = pObject ? 1 : 0;
    }
    m_runs.clear();
    m_paragraphStyles.clear();
    return nMade ? 0 : ResultNoText;
}

LONG WGraphicBuilder::AddText(const char* pszText)
{
    GraphicTextMaker pMaker = exchangeState().pTextMaker;
    if (!pMaker || !pszText || !*pszText)
        return 0;
    GraphicTextRuns runs(1);
    runs.front().text = pszText;
    WGraphicObject* pObject = pMaker(runs);
    if (!pObject)
        return 0;
    AddObject(pObject);
    return 1;
}

LONG WGraphicBuilder::EndGroup()
{
    if (m_groups.IsEmpty())
        return ResultNoGroup;
    auto* pGroup = static_cast<WGraphicGroup*>(m_groups.RemoveHead());
    if (pGroup->GetMemberCount() > 1)
        return 0;
    // A group of one object or none gives way to its member.
    if (m_groups.IsEmpty())
        m_pOutput->RemoveAt(m_pOutput->Find(pGroup));
    else
        static_cast<WGraphicGroup*>(m_groups.GetHead())->RemoveMember(pGroup);
    if (pGroup->GetMemberCount() == 1)
        AddObject(pGroup->GetMemberAt(0));
    pGroup->RemoveAllMembers(0);
    pGroup->Release();
    return 0;
}

LONG WGraphicBuilder::QueryCapability(int nNumber)
{
    return nNumber == 5 || nNumber == 18 || nNumber == 23;
}

LONG WGraphicBuilder::DrawPath(const UdxAttributePair* pPair, int nCount, const POINT* pPoints, const BYTE* pTypes)
{
    if (nCount < 1 || !CrvNodeTypesAreValid(pTypes, nCount))
        return ResultBadPath;
    return BuildShape(new WGeoCurve(new WPath(pPoints, pTypes, nCount)), pPair);
}

LONG WGraphicBuilder::DrawBitmap(UdxImage* pImage, const WorldRect& rect)
{
    AddObject(new WGraphicImage(pImage, rect));
    return 0;
}

LONG WGraphicBuilder::BuildShape(WGeoShape* pGeometry, const UdxAttributePair* pPair)
{
    WFillHandle* pFill = nullptr;
    if (pPair && pPair->fill) {
        const WORD nType = pPair->fill->type;
        if (nType == 9 || nType == 10 || nType == 11) {
            // Fills that refer to objects of the other drawing become a middle grey.
            const ColorValue grey = {5, 5, 0, {128, 128, 128, 0}};
            pFill = WFillHandle::WFillHandleFromColor(&grey);
        } else {
            pFill = WFillHandle::WFillHandleFromRecord(pPair->fill, TRUE);
        }
    }
    WOutlineHandle* pOutline =
        pPair && pPair->outline ? WOutlineHandle::WOutlineHandleFromRecord(pPair->outline, TRUE) : nullptr;
    AddShapeObject(pGeometry, pFill, pOutline);
    return 0;
}

void WGraphicBuilder::AddShapeObject(WGeoShape* pGeometry, WFillHandle* pFill, WOutlineHandle* pOutline)
{
    auto* pShape = new WGraphicShape(pGeometry, TRUE, nullptr, nullptr);
    if (!pFill) {
        const FillRecord none = {0, 0};
        pFill = WFillHandle::WFillHandleFromRecord(&none, TRUE);
    }
    if (!pOutline) {
        OutlineRecord none = {};
        none.flags = 1;
        pOutline = WOutlineHandle::WOutlineHandleFromRecord(&none, TRUE);
    }
    pShape->SetFillHandle(pFill);
    pShape->SetOutlineHandle(pOutline);
    AddObject(pShape);
}

LONG WGraphicBuilder::BuildCurve(WPath* pPath, const ColorValue* pFill, const ColorValue* pOutline)
{
    WFillHandle* pFillHandle = pFill ? WFillHandle::WFillHandleFromColor(pFill) : nullptr;
    WOutlineHandle* pOutlineHandle = pOutline ? WOutlineHandle::WOutlineHandleFromPen(1, pOutline, 0, 0, 0) : nullptr;
    AddShapeObject(new WGeoCurve(pPath), pFillHandle, pOutlineHandle);
    return 0;
}

LONG WGraphicBuilder::BuildPolyline(const POINT* pPoints, int nCount, const ColorValue* pFill,
                                    const ColorValue* pOutline)
{
    if (nCount <= 1)
        return ResultTooFewPoints;
    std::vector<BYTE> types(nCount, NodeLineTo | NodeVisible);
    types[0] = NodeMoveTo | NodeVisible;
    if (pPoints[0].x == pPoints[nCount - 1].x && pPoints[0].y == pPoints[nCount - 1].y) {
        types[0] |= NodeClosed;
        types[nCount - 1] |= NodeClosed;
    }
    return BuildCurve(new WPath(pPoints, types.data(), nCount), pFill, pOutline);
}

LONG WGraphicBuilder::FillPolygon(const POINT* pPoints, int nCount, const ColorValue* pColour)
{
    return BuildPolyline(pPoints, nCount, pColour, nullptr);
}

LONG WGraphicBuilder::StrokePolyline(const POINT* pPoints, int nCount, const ColorValue* pColour)
{
    return BuildPolyline(pPoints, nCount, nullptr, pColour);
}

LONG WGraphicBuilder::FillPathRaw(const POINT* pPoints, const BYTE* pTypes, int nCount, const ColorValue* pColour)
{
    if (nCount < 1 || !CrvNodeTypesAreValid(pTypes, nCount))
        return ResultBadPath;
    return BuildCurve(new WPath(pPoints, pTypes, nCount), pColour, nullptr);
}

LONG WGraphicBuilder::StrokePathRaw(const POINT* pPoints, const BYTE* pTypes, int nCount, const ColorValue* pColour)
{
    if (nCount < 1 || !CrvNodeTypesAreValid(pTypes, nCount))
        return ResultBadPath;
    return BuildCurve(new WPath(pPoints, pTypes, nCount), nullptr, pColour);
}
