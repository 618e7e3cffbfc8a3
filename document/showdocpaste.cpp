// Moving frames between documents and views: selection data on the clipboard, reading frames
// from a data object and placing them by the kind of the frames and of the target.
#include "document/showdoc.h"

#include "document/backgroundpageframe.h"
#include "document/clipformats.h"
#include "document/document_internal.h"
#include "document/drawobjectframe.h"
#include "document/frameclipboard.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/grouppageframe.h"
#include "document/itemviewsite.h"
#include "document/layoutpageframe.h"
#include "document/masterpageframe.h"
#include "document/media/mciframe.h"
#include "document/notesgrouppageframe.h"
#include "document/oleobject.h"
#include "document/pageframe.h"
#include "document/showcntritem.h"
#include "document/slideframe.h"
#include "document/thumbnailframe.h"
#include "document/transaction.h"
#include "foundation/res.h"
#include "graphics/graphicexchange.h"
#include "graphics/graphicgroup.h"
#include "graphics/graphicobject.h"
#include "objects/media/medianame.h"
#include "objects/minitextobject.h"
#include "objects/textobject.h"
#include "objects/textservices.h"
#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/oleexchange.h"
#include "platform/framework/frame.h"
#include "platform/framework/oledata.h"
#include "platform/framework/sharedfile.h"
#include "platform/framework/view.h"
#include "platform/media/mci.h"
#include "platform/ole/storage.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/window/dropfiles.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The media clips' refusals: the caption, and the text for a clip file already placed.
constexpr UINT kIdsMediaCaption = 172;
constexpr UINT kIdsMediaInUse = 173;

// Frames pasted from text lie in a rectangle 8 inches wide and 20 inches high about the origin.
constexpr WorldRect kPastedTextRect = {-1016000, 2540000, 1016000, -2540000};
// Slide miniatures are a fifth of the page.
constexpr LONG kMiniatureDivisor = 5;

// The placement codes of pages (see CShowDoc::PlacementCode).
enum : LONG {
    PlaceLayoutOnSlide = 1,
    PlaceLayoutOnHandout = 2,
    PlaceLayoutOnSpeakerNote = 3,
    PlaceLayoutsInSlideLayouts = 4,
    PlaceLayoutsInHandoutLayouts = 5,
    PlaceLayoutsInSpeakerNoteLayouts = 6,
    PlaceLayoutOnSlideLayout = 7,
    PlaceLayoutOnHandoutLayout = 8,
    PlaceLayoutOnSpeakerNoteLayout = 9,
    PlaceBackgroundOnSlide = 11,
    PlaceBackgroundOnBackground = 14,
    PlaceBackgroundsInGroup = 15,
};

// A data object for the clipboard when the caller passed none.
// An object of another program offered by the data, in a new frame of its extent centred on
// the origin, added to the selection; 0 when the data offers none or it cannot be read.
int readEmbeddedObject(CShowDoc* pDoc, COleDataObject* pData, CFrameSelection* pSelection)
{
    if (!pSelection || !OleItemCanCreateFromData(pData))
        return 0;
    CWaitCursor wait;
    auto* pItem = new CShowCntrItem(pDoc);
    if (!OleItemCreateFromData(pItem, pData)) {
        pItem->Delete();
        return 0;
    }
    auto* pContent = new COleObject;
    pContent->SetItem(pItem);
    auto* pFrame = new CDrawObjectFrame(pContent);
    SIZE extent = {0, 0};
    pItem->GetExtent(&extent);
    // Half the extent in world units (hundredths of a millimetre times 100), held to the
    // coordinate range: the extent is the data's word.
    const auto half = [](LONG nExtent) {
        const long long nHalf = std::llabs(static_cast<long long>(nExtent) * 100 / 2);
        return static_cast<LONG>(std::min<long long>(nHalf, 0x3FFFFFFF));
    };
    const LONG hw = half(extent.cx), hh = half(extent.cy);
    const WorldRect rect{-hw, hh, hw, -hh};
    pFrame->SetRectAtTime(&rect, nullptr);
    pItem->SetFrame(pFrame);
    pSelection->Select(pFrame, 1, 0, 1);
    pFrame->Release();
    return 1;
}

// Links the items of the frames read from exchanged data (in groups too) to their frames.
void linkExchangedItems(CGroupFrame* pGroup)
{
    for (int i = 0; pGroup && i < pGroup->GetChildCount(); ++i) {
        CFrame* pChild = pGroup->GetChildAt(i);
        auto* pDrawFrame = dynamic_cast<CDrawObjectFrame*>(pChild);
        auto* pObject = pDrawFrame ? dynamic_cast<COleObject*>(pDrawFrame->GetContent()) : nullptr;
        if (pObject && pObject->GetItem())
            pObject->GetItem()->SetFrame(pDrawFrame);
        linkExchangedItems(dynamic_cast<CGroupFrame*>(pChild));
    }
}

class DataSource {
public:
    explicit DataSource(COleDataObject* pData) : m_pData(pData)
    {
        if (!m_pData) {
            m_clipboard.AttachClipboard();
            m_pData = &m_clipboard;
        }
    }
    COleDataObject* operator->() const { return m_pData; }
    COleDataObject* get() const { return m_pData; }

private:
    COleDataObject m_clipboard;
    COleDataObject* m_pData;
};

bool isSelectionFormat(UINT nFormat)
{
    const FrameClipFormats& formats = FrameClipboardFormats();
    return nFormat != 0 && (nFormat == formats.nFrame || nFormat == formats.nSlide ||
                            nFormat == formats.nBackground || nFormat == formats.nLayout);
}

// The format a selection is placed under: the class of its first page member decides.
UINT placementFormat(const CFrameSelection* pSelection)
{
    for (int i = 0; i < pSelection->GetChildCount(); ++i) {
        CFrame* pMember = pSelection->GetChildAt(i);
        if (!pMember || !pMember->IsKind(KindPageFrame))
            continue;
        if (pMember->IsKind(KindSlideFrame))
            return FrameClipboardFormats().nSlide;
        if (pMember->IsKind(KindLayoutPageFrame))
            return FrameClipboardFormats().nLayout;
        return FrameClipboardFormats().nBackground;
    }
    return FrameClipboardFormats().nFrame;
}

// The child that follows pAfter in the group (null: pAfter is the last or not a child, so the
// frames go to the end).
CFrame* successorOf(CGroupFrame* pGroup, CFrame* pAfter)
{
    if (!pAfter)
        return nullptr;
    const int nIndex = pGroup->IndexOfChild(pAfter);
    if (nIndex < 0 || nIndex + 1 >= pGroup->GetChildCount())
        return nullptr;
    return pGroup->GetChildAt(nIndex + 1);
}

// Performs an insertion of the frames into the group and collects it.
int insertInto(CShowDoc* pDoc, const CFrameSelection* pFrames, CGroupFrame* pGroup,
               CFrame* pAfter, CTransactionList& done)
{
    auto* pInsert =
        new CInsertTransaction(pFrames, pGroup, successorOf(pGroup, pAfter), 1, pDoc, 1, 1);
    if (!pInsert->Do(nullptr)) {
        delete pInsert;
        return 0;
    }
    done.Append(pInsert);
    return 1;
}

// A selection holding one frame for as long as it lives.
class OneFrame {
public:
    explicit OneFrame(CFrame* pFrame)
    {
        if (pFrame)
            m_one.Select(pFrame, 1, 0, 1);
    }
    ~OneFrame() { m_one.DeselectAll(0); }
    OneFrame(const OneFrame&) = delete;
    OneFrame& operator=(const OneFrame&) = delete;
    const CFrameSelection* get() const { return &m_one; }

private:
    CFrameSelection m_one;
};

// Copies the frames of the selection that are not yet children of the group into it, by an
// import that is performed and collected. Answers the copy of the selection's first frame (or
// the child that stood in for it: a frame of the same template id, or the frame itself when it
// is already a child); null when nothing could be imported.
CFrame* importInto(CShowDoc* pDoc, const CFrameSelection* pFrames, CGroupFrame* pGroup,
                   CTransactionList& done)
{
    if (!pDoc || !pGroup || !pFrames || pFrames->GetChildCount() == 0)
        return nullptr;
    CFrame* pFirst = pFrames->GetChildAt(0);
    CFrameSelection outside;
    for (int i = 0; i < pFrames->GetChildCount(); ++i) {
        CFrame* pFrame = pFrames->GetChildAt(i);
        if (pFrame && pFrame->GetParent() != pGroup)
            outside.Select(pFrame, 1, 0, 1);
    }
    CFrame* pResult = pFirst && pFirst->GetParent() == pGroup ? pFirst : nullptr;
    if (outside.GetChildCount() > 0) {
        auto* pImport = new CImportCollectionTransaction(&outside, pGroup, pDoc);
        if (pImport->Do(nullptr)) {
            if (!pResult)
                pResult = pImport->GetFirstImported();
            done.Append(pImport);
        } else {
            delete pImport;
        }
    }
    outside.DeselectAll(0);
    return pResult;
}

// Gives a layout that came in from elsewhere, already a child of this document, one of this
// document's masters: the master of the same template id, or else a copy of its master imported
// into the master group. A master that only came along with the data belongs to no group: no
// master view would show it and no change of this document's masters would reach the slides.
void importMaster(CShowDoc* pDoc, CPageFrame* pPage, CTransactionList& done)
{
    CMasterPageFrame* pMaster = pPage->GetMaster();
    CGroupFrame* pMasters = pDoc->GetMasterGroup();
    if (!pMaster || !pMasters || pMaster->GetParent() == pMasters)
        return;
    auto* pImported =
        dynamic_cast<CMasterPageFrame*>(importInto(pDoc, OneFrame(pMaster).get(), pMasters, done));
    if (pImported && pImported != pMaster)
        pPage->SetMaster(pImported);
}

// Brings the layouts, masters and backgrounds that pages read from elsewhere hold into this
// document: each layout is imported into the layout group and the page takes the imported one
// (the old layout's frames removed), which follows a master of this document; each background
// is imported into the slide backgrounds and set on the page when it differs. A page whose
// layout, master or background is already this document's keeps it.
void importPageLinks(CShowDoc* pDoc, const CFrameSelection* pPages, CGroupFrame* pLayoutGroup,
                     CTransactionList& done)
{
    for (int i = 0; i < pPages->GetChildCount(); ++i) {
        auto* pPage = dynamic_cast<CPageFrame*>(pPages->GetChildAt(i));
        if (!pPage)
            continue;
        if (CLayoutPageFrame* pLayout = pPage->GetLayout()) {
            auto* pImported = dynamic_cast<CLayoutPageFrame*>(
                importInto(pDoc, OneFrame(pLayout).get(), pLayoutGroup, done));
            if (pImported && pImported != pLayout)
                pPage->ChangeLayout(pImported, 1);
            if (pImported)
                importMaster(pDoc, pImported, done);
        }
        if (CPageFrame* pBackground = pPage->GetBackground()) {
            auto* pImported = dynamic_cast<CPageFrame*>(importInto(
                pDoc, OneFrame(pBackground).get(), pDoc->GetSlideBackgroundGroup(), done));
            if (pImported && pImported != pBackground)
                pPage->SetBackground(pImported);
        }
    }
}

// Imports the pages into the group, their layouts and backgrounds first; answers the import of
// the first page (see importInto).
CFrame* importPages(CShowDoc* pDoc, const CFrameSelection* pPages, CGroupFrame* pGroup,
                    CTransactionList& done)
{
    if (!pDoc || !pGroup || !pPages || pPages->GetChildCount() == 0)
        return nullptr;
    importPageLinks(pDoc, pPages, pGroup, done);
    CFrame* pFirst = importInto(pDoc, pPages, pGroup, done);
    // A layout placed from elsewhere follows one of this document's masters as well.
    if (auto* pLayout = dynamic_cast<CLayoutPageFrame*>(pFirst))
        importMaster(pDoc, pLayout, done);
    return pFirst;
}

// Layouts and backgrounds are placed only from pages of their own kind: a speaker-notes page
// travels under the layout format and a master under the background format, and neither
// belongs in those groups.
bool firstPageIs(const CFrameSelection* pSelection, int nKind)
{
    CFrame* pFirst = pSelection->GetChildAt(0);
    return pFirst && pFirst->IsKind(nKind);
}

// Placements that leave the document as it is: frames on a layout or master page, text as
// such, layouts and backgrounds from pages of another kind, and frames for a page group none
// of whose pages is picked.
bool placesNothing(LONG nCode, const CFrameSelection* pSelection, CFrame* pTarget)
{
    switch (nCode) {
    case CShowDoc::PlaceFramesInLayout:
    case CShowDoc::PlaceFramesInMaster:
    case CShowDoc::PlaceText:
        return true;
    case CShowDoc::PlaceFramesInPage:
        if (dynamic_cast<CGroupPageFrame*>(pTarget)) {
            const CFrameSelection* pOwn = static_cast<CGroupFrame*>(pTarget)->GetOwnSelection();
            return !pOwn || pOwn->GetChildCount() == 0;
        }
        return false;
    default:
        break;
    }
    if (nCode >= PlaceLayoutOnSlide && nCode <= PlaceLayoutOnSpeakerNoteLayout)
        return !firstPageIs(pSelection, KindLayoutPageFrame);
    if (nCode >= PlaceBackgroundOnSlide && nCode <= PlaceBackgroundsInGroup)
        return !firstPageIs(pSelection, KindBackgroundPageFrame);
    return false;
}

// The pages of a group, in order.
template <typename Visit>
void forEachPageOf(CGroupFrame* pGroup, Visit visit)
{
    if (!pGroup)
        return;
    for (int i = 0; i < pGroup->GetChildCount(); ++i)
        if (auto* pPage = dynamic_cast<CPageFrame*>(pGroup->GetChildAt(i)))
            visit(pPage);
}

// The formats the graphics layer's importer turns into graphic objects.
bool isGraphicFormat(UINT nFormat)
{
    return nFormat != 0 &&
           (nFormat == GraphicObjectsClipboardFormat() || nFormat == ExchangeData32ClipboardFormat() ||
            nFormat == ExchangeData16ClipboardFormat() || nFormat == RichTextClipboardFormat() ||
            nFormat == CF_ENHMETAFILE || nFormat == CF_METAFILEPICT);
}

// The frame that shows a graphic object: a group frame over the frames of a graphic group's
// members, else a content frame on the object's bounds. Takes over the caller's reference of
// the object; the frame comes with its creation reference.
CFrame* frameOfGraphic(WGraphicObject* pObject)
{
    auto* pGroup = dynamic_cast<WGraphicGroup*>(pObject);
    if (!pGroup)
        return new CDrawObjectFrame(NewMiniContent(pObject));
    auto* pFrame = new CGroupFrame(0);
    while (pGroup->GetMemberCount() > 0) {
        WGraphicObject* pMember = pGroup->GetMemberAt(0);
        // A member taken out of an owning group brings the group's reference along.
        if (!pGroup->OwnsMembers())
            ++pMember->m_nRefCount;
        pGroup->RemoveMember(pMember);
        CFrame* pChild = frameOfGraphic(pMember);
        pFrame->InsertChild(pChild, pFrame->GetChildCount() > 0 ? pFrame->GetChildAt(0) : nullptr, 1);
        pChild->Release();
    }
    pGroup->Release();
    return pFrame;
}

// Reads the graphic objects the data offers in the format (0: the first the importer reads)
// and selects one frame per top-level object, front-most first. 1 when any was read.
int readGraphicFrames(COleDataObject* pData, UINT nFormat, CFrameSelection* pSelection)
{
    CObList objects;
    WGraphicBuilder builder(pData, static_cast<CLIPFORMAT>(nFormat));
    const int bImported = builder.Import(&objects);
    while (!objects.IsEmpty()) {
        auto* pObject = static_cast<WGraphicObject*>(objects.RemoveHead());
        if (!bImported) {
            pObject->Release();
            continue;
        }
        CFrame* pFrame = frameOfGraphic(pObject);
        pSelection->Select(pFrame, 1, 0, 1);
        pFrame->Release();
    }
    return bImported && pSelection->GetChildCount() > 0;
}

// The name of the first dropped file (at most 256 characters), empty without one.
// The first dropped file's name as read into a buffer of nBuffer characters; with bWhole an
// empty name when it does not fit (no cut-off name is taken for another file).
std::string firstDroppedFile(COleDataObject* pData, UINT nBuffer = 257, bool bWhole = false)
{
    std::string name;
    if (HGLOBAL hDrop = pData->GetGlobalData(CF_HDROP)) {
        std::vector<char> buffer(nBuffer, '\0');
        const UINT nLength = DragQueryFile(hDrop, 0, buffer.data(), nBuffer);
        if (nLength > 0 && !(bWhole && nLength >= nBuffer))
            name = buffer.data();
        DragFinish(hDrop);
    }
    return name;
}

bool endsWithExtension(const std::string& name, LPCSTR lpszExtension)
{
    const size_t nLength = std::strlen(lpszExtension);
    if (nLength == 0 || name.size() < nLength)
        return false;
    for (size_t i = 0; i < nLength; ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - nLength + i])) !=
            std::tolower(static_cast<unsigned char>(lpszExtension[i])))
            return false;
    return true;
}

// A dropped name that names one existing file plainly: a full path from a drive's root whose
// components hold no "." or ".." and no device or stream syntax, and that is not a folder. The
// clip opened is then the file named and no other.
bool isPlainFilePath(const std::string& name)
{
    if (name.size() < 4 || name.size() >= MAX_PATH || !std::isalpha(static_cast<unsigned char>(name[0])) ||
        name[1] != ':' || !platform::PathIsSeparator(name[2]))
        return false;
    size_t nStart = 3;
    while (nStart <= name.size()) {
        size_t nEnd = nStart;
        while (nEnd < name.size() && !platform::PathIsSeparator(name[nEnd]))
            ++nEnd;
        const std::string component = name.substr(nStart, nEnd - nStart);
        if (component.empty() || component == "." || component == ".." ||
            component.find_first_of(":*?\"<>|") != std::string::npos)
            return false;
        nStart = nEnd + 1;
    }
    const DWORD dwAttributes = GetFileAttributes(name.c_str());
    return dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A presentation is a compound file with a "ThumbnailNames" stream.
bool isPresentationFile(LPCSTR lpszFileName)
{
    IStorage* pStorage = nullptr;
    if (FAILED(StgOpenStorage(lpszFileName, nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                              nullptr, 0, &pStorage)) ||
        !pStorage)
        return false;
    IStream* pStream = nullptr;
    const bool bFound =
        SUCCEEDED(pStorage->OpenStream("ThumbnailNames", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream)) &&
        pStream;
    if (pStream)
        pStream->Release();
    pStorage->Release();
    return bFound;
}

// The program's active view, or null.
CView* activeView()
{
    auto* pMain = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* pActive = pMain ? pMain->GetActiveFrame() : nullptr;
    return pActive ? pActive->GetActiveView() : nullptr;
}

CShowDoc::FileImporter& fileImporter()
{
    static CShowDoc::FileImporter pImport = nullptr;
    return pImport;
}

} // namespace

CFrameClipboard* CShowDoc::GetFrameClipboard()
{
    if (!m_pFrameClipboard)
        m_pFrameClipboard = std::make_unique<CFrameClipboard>(this);
    return m_pFrameClipboard.get();
}

int CShowDoc::SerializeFrames(CArchive& ar, CFrameSelection* pSelection)
{
    document_internal::FillLoadBrackets brackets;
    // Frame data is read back only by this program: full-colour patterns travel with their
    // tile images, as in a presentation's file.
    document_internal::TileImageArchive tileImages(ar, ar.IsStoring());
    CDocument* pFormer = ar.m_pDocument;
    ar.m_pDocument = this;
    // Objects of other programs travel inside the frame data; read back, each joins this
    // document. When the data fails, the items it brought leave again.
    const CArchive* pFormerExchange = OleSetExchangeArchive(&ar);
    const std::vector<COleClientItem*> itemsBefore = COleClientItem::GetDocumentItems(this);
    // FIXME: pages read here keep the backgrounds, layouts and masters read with them until
    // the data carries a source tag that lets them be re-linked to this document's.
    try {
        // The text engine's shared text records (fonts and styles) follow the group.
        TextArchiveScope text(ar);
        pSelection->Serialize(ar);
        text.End();
    } catch (...) {
        ar.m_pDocument = pFormer;
        OleSetExchangeArchive(pFormerExchange);
        if (!ar.IsStoring())
            for (COleClientItem* pItem : COleClientItem::GetDocumentItems(this))
                if (std::find(itemsBefore.begin(), itemsBefore.end(), pItem) == itemsBefore.end())
                    pItem->Delete();
        throw;
    }
    ar.m_pDocument = pFormer;
    OleSetExchangeArchive(pFormerExchange);
    if (!ar.IsStoring())
        linkExchangedItems(pSelection);
    return 1;
}

LONG CShowDoc::PlacementCode(UINT nFormat, CFrame* pTarget) const
{
    if (!pTarget || nFormat == 0)
        return 0;
    if (nFormat == CF_TEXT)
        return PlaceText;
    const CFrame* pParent = pTarget->GetParent();
    if (nFormat == FrameClipboardFormats().nLayout) {
        if (pTarget->IsKind(KindSlideFrame))
            return 1;
        if (pTarget->IsKind(KindHandoutFrame))
            return 2;
        if (pTarget->IsKind(KindSpeakerNoteFrame))
            return 3;
        const CFrame* const groups[] = {GetSlideLayoutGroup(), GetHandoutLayoutGroup(),
                                        GetSpeakerNoteLayoutGroup()};
        for (int i = 0; i < 3; ++i)
            if (groups[i] && pTarget == groups[i])
                return 4 + i;
        for (int i = 0; i < 3; ++i)
            if (groups[i] && pParent == groups[i] && pTarget->IsKind(KindPageFrame))
                return 7 + i;
        return 0;
    }
    if (nFormat == FrameClipboardFormats().nBackground) {
        if (pTarget->IsKind(KindBackgroundPageFrame))
            return 14;
        if (pTarget == GetSlideBackgroundGroup())
            return 15;
        if (pTarget->IsKind(KindSlideFrame))
            return 11;
        return 0;
    }
    if (nFormat == FrameClipboardFormats().nSlide) {
        if (pTarget->IsKind(KindSlideFrame))
            return PlaceSlideMiniatures;
        if (pTarget == GetSlideGroup())
            return PlaceSlidesInGroup;
        return 0;
    }
    if (nFormat == FrameClipboardFormats().nFrame) {
        if (pTarget->IsKind(KindLayoutPageFrame))
            return PlaceFramesInLayout;
        if (pTarget->IsKind(KindMasterPageFrame))
            return PlaceFramesInMaster;
        return PlaceFramesInPage;
    }
    return 0;
}

LONG CShowDoc::CanPasteFrom(COleDataObject* pData, CFrame* pTarget)
{
    RegisterFrameClipboardFormats();
    DataSource data(pData);
    const FrameClipFormats& formats = FrameClipboardFormats();
    UINT nFormat = formats.nFrame;
    for (UINT nOffered : {static_cast<UINT>(CF_TEXT), formats.nSlide, formats.nBackground, formats.nLayout}) {
        if (data->IsDataAvailable(static_cast<CLIPFORMAT>(nOffered))) {
            nFormat = nOffered;
            break;
        }
    }
    return PlacementCode(nFormat, pTarget);
}

int CShowDoc::ReadFramesInFormat(COleDataObject* pData, UINT nFormat, CFrameSelection* pSelection)
{
    RegisterFrameClipboardFormats();
    DataSource data(pData);
    if (!pSelection || !data->IsDataAvailable(static_cast<CLIPFORMAT>(nFormat)))
        return 0;
    if (isGraphicFormat(nFormat))
        return readGraphicFrames(data.get(), nFormat, pSelection);
    HGLOBAL hData = data->GetGlobalData(static_cast<CLIPFORMAT>(nFormat));
    if (!hData)
        return 0;
    int nResult = 0;
    if (isSelectionFormat(nFormat)) {
        // Clipboard data is anyone's: a failed read leaves the selection empty.
        try {
            CSharedFile file;
            file.SetHandle(hData, FALSE);
            CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 512);
            SerializeFrames(ar, pSelection);
            ar.Close();
            file.Close();
            nResult = pSelection->GetChildCount() > 0;
        } catch (CException&) {
            pSelection->DeselectAll(0);
            nResult = 0;
        }
    } else if (nFormat == CF_TEXT) {
        const size_t nSize = GlobalSize(hData);
        const char* pText = static_cast<const char*>(GlobalLock(hData));
        if (pText) {
            // The text ends at its terminator or at the end of the block.
            CString strText(pText, static_cast<int>(strnlen(pText, nSize)));
            GlobalUnlock(hData);
            // The text in the document's default text format, its rectangle made the size
            // of the laid-out text about the same centre.
            auto* pObject = new CTextObject(kPastedTextRect);
            CTextAttributes attrs;
            if (GetDefaultTextAttributes())
                attrs.Assign(*GetDefaultTextAttributes());
            attrs.SetAllMarks(1);
            pObject->ApplyCharAttributes(attrs, 1);
            pObject->SetText(strText);
            WorldRect rect = kPastedTextRect;
            if (pObject->FitRectToText(&rect))
                pObject->SetTextRect(rect);
            auto* pFrame = new CDrawObjectFrame(pObject);
            pFrame->SetRectAtTime(&rect, nullptr);
            pSelection->Select(pFrame, 1, 0, 1);
            pFrame->Release();
            nResult = 1;
        }
    }
    // FIXME: other data becomes an embedded item once the embedding layer exists; such data
    // is not pasted until then.
    GlobalFree(hData);
    return nResult;
}

int CShowDoc::ReadFramesFromData(COleDataObject* pData, CFrameSelection* pSelection)
{
    RegisterFrameClipboardFormats();
    DataSource data(pData);
    const FrameClipFormats& formats = FrameClipboardFormats();
    for (UINT nFormat : {formats.nFrame, formats.nSlide, formats.nBackground, formats.nLayout,
                         static_cast<UINT>(CF_TEXT)}) {
        if (data->IsDataAvailable(static_cast<CLIPFORMAT>(nFormat)))
            return ReadFramesInFormat(data.get(), nFormat, pSelection);
    }
    if (InsertDroppedMedia(data.get()) > 0)
        return 1;
    return readEmbeddedObject(this, data.get(), pSelection);
}

int CShowDoc::InsertDroppedMedia(COleDataObject* pData, LONG nUndoName)
{
    DataSource data(pData);
    if (!data->IsDataAvailable(CF_HDROP))
        return -1;
    const std::string name = firstDroppedFile(data.get(), MAX_PATH, true);
    if (!MciIsMediaFileName(name.c_str()))
        return -1;
    CPageFrame* pSlide = GetCurrentSlide();
    if (!pSlide)
        return 0;
    const HWND hOwner = AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr;
    const CString caption = ResLoadString(kIdsMediaCaption);
    // Dropped names are anyone's: only a file named plainly and present is placed.
    if (!isPlainFilePath(name)) {
        char text[256] = {};
        mciGetErrorString(MCIERR_FILE_NOT_FOUND, text, sizeof text);
        ::MessageBox(hOwner, text, caption, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    CString path = name.c_str();
    if (!MciIsNewFileName(path)) {
        ::MessageBox(hOwner, ResLoadString(kIdsMediaInUse), caption, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // A clip that cannot be played is placed with its placeholder; the user learns why.
    const CString reason = MciWhyNotPlayable(name.c_str());
    if (!reason.IsEmpty())
        ::MessageBox(hOwner, reason, caption, MB_OK | MB_ICONINFORMATION);
    auto* pClip = new WMCIFrame(name.c_str());
    OneFrame one(pClip);
    pClip->Release();
    if (nUndoName != 0)
        BeginUndoStep(nUndoName);
    auto* pInsert = new CInsertTransaction(one.get(), pSlide, nullptr, 1, this, 1, 1);
    if (!pInsert->Do(nullptr)) {
        delete pInsert;
        return 0;
    }
    AddTransaction(pInsert);
    return 1;
}

CFrameSelection* CShowDoc::ReadFramesToPlace(COleDataObject* pData, CFrame* pTarget, UINT nFormat)
{
    DataSource data(pData);
    if (CanPasteFrom(data.get(), pTarget) == 0)
        return nullptr;
    CFrameClipboard* pClipboard = GetFrameClipboard();
    CFrameSelection* pFrames = nullptr;
    if (nFormat == 0 && pClipboard->IsDragging() && CFrameClipboard::AreGlobalFramesValid()) {
        pFrames = pClipboard->GetFrames();
    } else {
        pFrames = new CFrameSelection;
        if (nFormat == 0)
            ReadFramesFromData(data.get(), pFrames);
        else
            ReadFramesInFormat(data.get(), nFormat, pFrames);
    }
    if (pFrames->GetChildCount() == 0) {
        pFrames->Release();
        return nullptr;
    }
    return pFrames;
}

BOOL CShowDoc::PastesFileNames(COleDataObject* pData)
{
    DataSource data(pData);
    // Templates travel as files but are not pasted as files; media files become clips.
    for (LPCSTR lpszExtension : {"TSL", "RSX"})
        if (HasDroppedFileExtension(data.get(), lpszExtension))
            return FALSE;
    if (data->IsDataAvailable(CF_HDROP) && MciIsMediaFileName(firstDroppedFile(data.get(), MAX_PATH, true).c_str()))
        return FALSE;
    return HasFileName(data.get());
}

int CShowDoc::Paste(COleDataObject* pData, CFrame* pTarget, CFrame* pAfter, LONG nUndoName)
{
    DataSource data(pData);
    if (CanPasteFrom(data.get(), pTarget) == 0)
        return 0;
    if (PastesFileNames(data.get()))
        return PasteFileNames(data.get(), nUndoName);
    // A dropped clip is placed on the current slide by the reading itself.
    if (!GetFrameClipboard()->IsDragging()) {
        const int nMedia = InsertDroppedMedia(data.get(), nUndoName);
        if (nMedia >= 0)
            return nMedia;
    }
    return PasteFormat(data.get(), pTarget, pAfter, 0, nUndoName);
}

int CShowDoc::PasteFormat(COleDataObject* pData, CFrame* pTarget, CFrame* pAfter, UINT nFormat,
                          LONG nUndoName)
{
    CFrameSelection* pFrames = ReadFramesToPlace(pData, pTarget, nFormat);
    if (!pFrames)
        return 0;
    // A paste that would change nothing opens no step and is not taken, so that the source
    // of a dragged move keeps its frames (a drop of frames on a layout or master page).
    if (placesNothing(PlacementCode(placementFormat(pFrames), pTarget), pFrames, pTarget)) {
        pFrames->DeselectAll(0);
        pFrames->Release();
        return 0;
    }
    if (nUndoName != 0)
        BeginUndoStep(nUndoName);
    const int nResult = PlaceFrames(pFrames, pTarget, pAfter);
    pFrames->DeselectAll(0);
    pFrames->Release();
    return nResult;
}

BOOL CShowDoc::HasDroppedFileExtension(COleDataObject* pData, LPCSTR lpszExtension)
{
    DataSource data(pData);
    if (!lpszExtension || !data->IsDataAvailable(CF_HDROP))
        return FALSE;
    return endsWithExtension(firstDroppedFile(data.get()), lpszExtension) ? TRUE : FALSE;
}

BOOL CShowDoc::HasFileName(COleDataObject* pData)
{
    DataSource data(pData);
    return data->IsDataAvailable(CF_HDROP) ||
           data->IsDataAvailable(static_cast<CLIPFORMAT>(RegisterClipboardFormat("FileName")));
}

BOOL CShowDoc::PasteFileNames(COleDataObject* pData, LONG nUndoName)
{
    DataSource data(pData);
    std::vector<std::string> names;
    if (HGLOBAL hDrop = data->GetGlobalData(CF_HDROP)) {
        names = platform::DropFilesNames(hDrop);
        DragFinish(hDrop);
    } else if (HGLOBAL hName = data->GetGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormat("FileName")))) {
        const size_t nSize = GlobalSize(hName);
        if (const auto* pName = static_cast<const char*>(GlobalLock(hName))) {
            const size_t nLength = strnlen(pName, std::min<size_t>(nSize, MAX_PATH));
            if (nLength > 0)
                names.emplace_back(pName, nLength);
            GlobalUnlock(hName);
        }
        GlobalFree(hName);
    }
    // Every file's import begins a step; all of them share one.
    if (m_nJoinedSteps++ == 0) {
        m_bJoinedStepOpen = nUndoName == 0 ? 1 : 0;
        m_nJoinedStepName = nUndoName;
    }
    BOOL bPasted = FALSE;
    for (const std::string& name : names)
        if (name.size() < MAX_PATH && PasteFile(name.c_str()))
            bPasted = TRUE;
    if (--m_nJoinedSteps == 0) {
        m_bJoinedStepOpen = 0;
        m_nJoinedStepName = 0;
    }
    return bPasted;
}

void CShowDoc::SetFileImporter(FileImporter pImport)
{
    fileImporter() = pImport;
}

int CShowDoc::PasteFile(LPCSTR lpszFileName)
{
    CView* pView = activeView();
    if (!pView || !lpszFileName)
        return 0;
    if (isPresentationFile(lpszFileName))
        return AfxGetApp()->OpenDocumentFile(lpszFileName) != nullptr;
    if (fileImporter() && fileImporter()(pView, lpszFileName))
        return 1;
    // A file the filters cannot read is embedded on the view's page, by the program registered
    // for its kind; the answer stays 0 either way.
    auto* pSite = dynamic_cast<CItemViewSite*>(pView);
    CPageFrame* pPage = pSite ? pSite->ItemTargetPage() : nullptr;
    if (!pPage)
        return 0;
    CWaitCursor wait;
    auto* pItem = new CShowCntrItem(this);
    if (!pItem->CreateFromFile(lpszFileName)) {
        pItem->Delete();
        return 0;
    }
    BeginUndoStep(IDS_UNDO_INSERT_OBJECT);
    InsertItemFrame(pItem, pPage, nullptr, nullptr, nullptr);
    return 0;
}

int CShowDoc::PasteSelection(CFrameSelection* pSelection, CFrame* pTarget, CFrame* pAfter)
{
    return PlaceFrames(pSelection, pTarget, pAfter);
}

int CShowDoc::PlaceFrame(CFrame* pFrame, CFrame* pTarget, CFrame* pAfter)
{
    auto* pOne = new CFrameSelection;
    pOne->Select(pFrame, 1, 0, 1);
    const int nResult = PlaceFrames(pOne, pTarget, pAfter);
    pOne->DeselectAll(0);
    pOne->Release();
    return nResult;
}

int CShowDoc::PlaceFrames(CFrameSelection* pSelection, CFrame* pTarget, CFrame* pAfter)
{
    RegisterFrameClipboardFormats();
    if (!pSelection || pSelection->GetChildCount() == 0 || !pTarget)
        return 0;
    const LONG nCode = PlacementCode(placementFormat(pSelection), pTarget);
    if (nCode >= PlaceLayoutOnSlide && nCode <= PlaceLayoutOnSpeakerNoteLayout &&
        !firstPageIs(pSelection, KindLayoutPageFrame))
        return 1;
    if (nCode >= PlaceBackgroundOnSlide && nCode <= PlaceBackgroundsInGroup &&
        !firstPageIs(pSelection, KindBackgroundPageFrame))
        return 1;
    CTransactionList done;
    // Pasted layouts and backgrounds apply the first page to the pages that take it.
    const OneFrame first(pSelection->GetChildAt(0));
    int nResult = 1;
    switch (nCode) {
    case 0:
        return 0;
    case PlaceFramesInPage: {
        CFrame* pPage = pTarget;
        if (dynamic_cast<CGroupPageFrame*>(pTarget)) {
            CFrameSelection* pOwn = static_cast<CGroupFrame*>(pTarget)->GetOwnSelection();
            pPage = pOwn && pOwn->GetChildCount() > 0 ? pOwn->GetChildAt(0) : nullptr;
        }
        auto* pGroup = dynamic_cast<CGroupFrame*>(pPage);
        if (pGroup)
            nResult = insertInto(this, pSelection, pGroup, pAfter, done);
        break;
    }
    case PlaceSlideMiniatures: {
        auto* pGroup = dynamic_cast<CGroupFrame*>(pTarget);
        if (!pGroup)
            return 0;
        CFrameSelection miniatures;
        for (int i = 0; i < pSelection->GetChildCount(); ++i) {
            CFrame* pPage = pSelection->GetChildAt(i);
            if (!pPage || !pPage->IsKind(KindPageFrame))
                continue;
            auto* pMiniature = new CPageThumbnailFrame(pPage, 0);
            pMiniature->SetKeepAspect(0);
            WorldRect rect{0, 0, 0, 0};
            pPage->GetRectAtTime(&rect, nullptr);
            rect.left /= kMiniatureDivisor;
            rect.top /= kMiniatureDivisor;
            rect.right /= kMiniatureDivisor;
            rect.bottom /= kMiniatureDivisor;
            pMiniature->SetRectAtTime(&rect, nullptr);
            miniatures.Select(pMiniature, 1, 0, 1);
            pMiniature->Release();
        }
        if (miniatures.GetChildCount() > 0)
            nResult = insertInto(this, &miniatures, pGroup, pAfter, done);
        miniatures.DeselectAll(0);
        break;
    }
    case PlaceSlidesInGroup:
        importPageLinks(this, pSelection, GetSlideLayoutGroup(), done);
        nResult = insertInto(this, pSelection, GetSlideGroup(), pAfter, done);
        break;
    case PlaceLayoutOnSlide:
        if (auto* pLayout = dynamic_cast<CLayoutPageFrame*>(
                importPages(this, pSelection, GetSlideLayoutGroup(), done))) {
            static_cast<CPageFrame*>(pTarget)->ChangeLayout(pLayout, 1);
            SetDefaultSlideLayout(pLayout);
        }
        break;
    case PlaceLayoutOnHandout:
    case PlaceLayoutOnHandoutLayout:
    case PlaceLayoutOnSpeakerNote:
    case PlaceLayoutOnSpeakerNoteLayout: {
        const bool bHandout = nCode == PlaceLayoutOnHandout || nCode == PlaceLayoutOnHandoutLayout;
        CGroupFrame* pLayouts = bHandout ? GetHandoutLayoutGroup() : GetSpeakerNoteLayoutGroup();
        auto* pLayout = dynamic_cast<CLayoutPageFrame*>(
            importPages(this, first.get(), pLayouts, done));
        if (!pLayout)
            break;
        forEachPageOf(bHandout ? static_cast<CGroupFrame*>(GetHandoutGroup())
                               : static_cast<CGroupFrame*>(GetSpeakerNoteGroup()),
                      [pLayout](CPageFrame* pPage) { pPage->ChangeLayout(pLayout, 1); });
        if (bHandout)
            SetDefaultHandoutLayout(pLayout);
        else
            SetDefaultSpeakerNoteLayout(pLayout);
        break;
    }
    case PlaceLayoutsInSlideLayouts:
    case PlaceLayoutsInHandoutLayouts:
    case PlaceLayoutsInSpeakerNoteLayouts:
    case PlaceBackgroundsInGroup:
        importPages(this, pSelection, static_cast<CGroupFrame*>(pTarget), done);
        break;
    case PlaceLayoutOnSlideLayout: {
        auto* pLayout = dynamic_cast<CLayoutPageFrame*>(
            importPages(this, first.get(), GetSlideLayoutGroup(), done));
        if (!pLayout)
            break;
        // Every slide that had the target layout takes the pasted one.
        forEachPageOf(GetSlideGroup(), [pLayout, pTarget](CPageFrame* pSlide) {
            if (pSlide->GetLayout() == pTarget)
                pSlide->ChangeLayout(pLayout, 1);
        });
        SetDefaultSlideLayout(pLayout);
        break;
    }
    case PlaceBackgroundOnSlide:
        if (auto* pBackground = dynamic_cast<CBackgroundPageFrame*>(
                importPages(this, pSelection, GetSlideBackgroundGroup(), done))) {
            static_cast<CPageFrame*>(pTarget)->SetBackground(pBackground);
            SetDefaultSlideBackground(pBackground);
        }
        break;
    case PlaceBackgroundOnBackground: {
        auto* pBackground = dynamic_cast<CBackgroundPageFrame*>(
            importPages(this, first.get(), GetSlideBackgroundGroup(), done));
        if (!pBackground)
            break;
        // Slides showing the target background take the pasted one and make it the default;
        // handout and speaker-notes pages accept no background placement.
        bool bApplied = false;
        forEachPageOf(GetSlideGroup(), [&](CPageFrame* pSlide) {
            if (pSlide->GetBackground() == pTarget) {
                pSlide->SetBackground(pBackground);
                bApplied = true;
            }
        });
        if (bApplied)
            SetDefaultSlideBackground(pBackground);
        break;
    }
    case PlaceFramesInLayout:
    case PlaceFramesInMaster:
    case PlaceText:
        break;
    default:
        return 0;
    }
    if (done.GetCount() > 0) {
        auto* pComposite = new CCompositeTransaction(this, done);
        pComposite->SetDone();
        AddTransaction(pComposite);
    }
    return nResult;
}
