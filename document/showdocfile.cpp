// The presentation file: the "Contents" archive of CShowDoc and the streams written beside it.
#include "document/showdoc.h"

#include "document/companionmerger.h"
#include "document/docgroupframe.h"
#include "document/document_internal.h"
#include "document/fontsmanager.h"
#include "document/grouppageframe.h"
#include "document/guideline.h"
#include "document/pageformat.h"
#include "document/preferences.h"
#include "document/showcntritem.h"
#include "document/thumbnailgenerator.h"
#include "fills/fillmodule.h"
#include "foundation/res.h"
#include "graphics/wobject.h"
#include "objects/bitmapobject.h"
#include "objects/textattributes.h"
#include "objects/textservices.h"
#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/olestreamfile.h"

#include <algorithm>
#include <memory>

namespace {

// Messages refusing a file of the other kind: a run-time show offered as a presentation
// (61303) and the reverse (61302).
constexpr UINT kIdsNotAPresentation = 61303;
constexpr UINT kIdsNotARunTimeShow = 61302;

// Sets the document's serialising flag for the lifetime of the Contents archive.
class SerialisingFlag {
public:
    explicit SerialisingFlag(int& rFlag) : m_rFlag(rFlag) { m_rFlag = 1; }
    ~SerialisingFlag() { m_rFlag = 0; }
    SerialisingFlag(const SerialisingFlag&) = delete;
    SerialisingFlag& operator=(const SerialisingFlag&) = delete;

private:
    int& m_rFlag;
};

} // namespace

void ReadNullReference(CArchive& ar)
{
    WORD wTag = 0;
    ar >> wTag;
    if (wTag != 0)
        AfxThrowArchiveException(CArchiveException::badClass);
}

void CShowDoc::Serialize(CArchive& ar)
{
    // What a store that failed part-way kept goes now.
    releaseStoredOnly();
    // The slides' thumbnails are stored with them, and their numbers in "ThumbnailNames".
    if (ar.IsStoring())
        UpdateSlideThumbnails();
    {
        SerialisingFlag serialising(m_bSerialising);
        if (ar.IsStoring()) {
            ar << m_nKind;
            if (m_nKind == KindRunTimeShow)
                PrepareRunTimeShow();
        } else {
            LONG nKind = 0;
            ar >> nKind;
            if (nKind != m_nKind) {
                AfxMessageBox(ResLoadString(m_nKind == KindPresentation ? kIdsNotAPresentation
                                                                        : kIdsNotARunTimeShow));
                AfxThrowUserException();
            }
        }
        {
            // Closed before the companion merge, which opens brackets of its own.
            document_internal::FillLoadBrackets brackets;
            // A presentation keeps its full-colour patterns' tile images; a run-time show is
            // written as its player reads it, without them.
            document_internal::TileImageArchive tileImages(ar, ar.IsStoring() && m_nKind == KindPresentation);
            SerializeContents(ar);
        }
        if (ar.IsLoading() && m_nKind == KindPresentation && !m_bScratch)
            m_pCompanion->Merge(this, 0);
        releaseStoredOnly();
    }
    if (ar.IsStoring()) {
        WriteSideStreams();
        ResetUndo();
    }
}

BOOL CShowDoc::IsRunTimeArchive(const CArchive& ar)
{
    const auto* pDocument = dynamic_cast<const CShowDoc*>(ar.m_pDocument);
    return pDocument && pDocument->GetKind() == KindRunTimeShow;
}

void CShowDoc::KeepUntilStored(WObject* pObject)
{
    if (pObject)
        m_storedOnly.push_back(pObject);
}

void CShowDoc::releaseStoredOnly()
{
    for (WObject* pObject : m_storedOnly)
        pObject->Release();
    m_storedOnly.clear();
}

void CShowDoc::ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    if (!m_pCompanion->ReportFailure(lpszPathName, e, bSaving))
        COleDocument::ReportSaveLoadException(lpszPathName, e, bSaving, nIDPDefault);
}

void CShowDoc::SerializeContents(CArchive& ar)
{
    const bool bPresentation = m_nKind == KindPresentation;
    TextArchiveScope text(ar);
    if (bPresentation) {
        // The container's items come before the pages, each with the frame that shows it.
        if (ar.IsStoring()) {
            const std::vector<COleClientItem*> items = COleClientItem::GetDocumentItems(this);
            ar << static_cast<LONG>(items.size());
            for (const COleClientItem* pItem : items)
                ar << static_cast<const CObject*>(pItem);
        } else {
            LONG nItems = 0;
            ar >> nItems;
            if (nItems < 0)
                AfxThrowArchiveException(CArchiveException::badIndex);
            // Each item places itself in the document as it loads.
            for (LONG i = 0; i < nItems; ++i) {
                if (!ar.ReadNewObject(RUNTIME_CLASS(CShowCntrItem)))
                    AfxThrowArchiveException(CArchiveException::badIndex);
            }
        }
    }
    if (ar.IsStoring()) {
        m_pPageFormats->Serialize(ar);
    } else {
        m_pPageFormats->DeleteAll();
        m_pPageFormats->Serialize(ar);
    }
    SerializeGuidelines(ar, m_handoutGuidelines);
    SerializeGuidelines(ar, m_slideGuidelines);
    SerializeGuidelines(ar, m_speakerNoteGuidelines);
    if (!bPresentation)
        SerializeEmbeddedFonts(ar);

    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_pRoot);
    } else {
        if (m_pRoot) {
            m_pRoot->Release();
            m_pRoot = nullptr;
        }
        // The archive's new root carries the one reference the document holds.
        m_pRoot = static_cast<CDocGroupFrame*>(ar.ReadObject(RUNTIME_CLASS(CDocGroupFrame)));
        if (!m_pRoot)
            AfxThrowArchiveException(CArchiveException::badIndex);
    }

    LONG* const pSettings[] = {&m_bShowGrid,       &m_bShowGuidelines,   &m_bViewOption,
                               &m_bSnapToGrid,     &m_bSnapToGuidelines, &m_bSnapToObjects,
                               &m_nReserved1,      &m_nReserved2,        &m_nReserved3,
                               &m_nReserved4,      &m_nSnapTolerance,    &m_gridSpacing.x,
                               &m_gridSpacing.y,   &m_gridOrigin.x,      &m_gridOrigin.y,
                               &m_reserved5.x,     &m_reserved5.y};
    for (LONG* pValue : pSettings) {
        if (ar.IsStoring())
            ar << *pValue;
        else
            ar >> *pValue;
    }
    SerializeSettings(ar);
    SerializeBitmapNumbers(ar);
    if (bPresentation)
        SerializeDefaultAttributes(ar);
    SerializeCurrentFormats(ar);
    // The text engine's shared text records (the fonts and styles of the texts) come last.
    text.End();
}

void CShowDoc::SerializeEmbeddedFonts(CArchive& ar)
{
    if (ar.IsStoring()) {
        const LONG bEmbed = m_pPreferences ? m_pPreferences->m_bEmbedFonts : 0;
        ar << bEmbed;
        if (bEmbed)
            CFontsManager().WriteFonts(ar, this);
        return;
    }
    m_pEmbeddedFonts.reset();
    LONG bEmbed = 0;
    ar >> bEmbed;
    if (!bEmbed)
        return;
    auto pFonts = std::make_unique<CFontsManager>();
    pFonts->ReadFonts(ar);
    m_pEmbeddedFonts = std::move(pFonts);
}

bool CShowDoc::isOwnedGuideline(const CGuideline* pGuideline) const
{
    for (const CGuidelineArray* pArray : {&m_handoutGuidelines, &m_slideGuidelines, &m_speakerNoteGuidelines}) {
        if (std::find(pArray->begin(), pArray->end(), pGuideline) != pArray->end())
            return true;
    }
    return false;
}

void CShowDoc::SerializeGuidelines(CArchive& ar, CGuidelineArray& guidelines)
{
    if (ar.IsStoring()) {
        if (guidelines.size() > 0xFFFF)
            AfxThrowArchiveException(CArchiveException::generic);
        ar << static_cast<WORD>(guidelines.size());
        for (const CGuideline* pGuideline : guidelines)
            ar << static_cast<const CObject*>(pGuideline);
        return;
    }
    DeleteAllGuidelines(&guidelines);
    WORD nCount = 0;
    ar >> nCount;
    // Each guideline takes at least a two-byte reference.
    ar.EnsureAvailable(2ull * nCount);
    for (WORD i = 0; i < nCount; ++i) {
        CGuideline* pGuideline = static_cast<CGuideline*>(ar.ReadObject(RUNTIME_CLASS(CGuideline)));
        // A guideline read twice (a back-reference) would be owned twice.
        if (!pGuideline || isOwnedGuideline(pGuideline))
            AfxThrowArchiveException(CArchiveException::badIndex);
        guidelines.push_back(pGuideline);
    }
}

void CShowDoc::SerializeDefaultAttributes(CArchive& ar)
{
    if (ar.IsStoring()) {
        // A document that never had its defaults (one only loaded in part) stores new ones.
        if (!m_pDefaultText || !m_pDefaultBullets)
            SetDefaultTextFonts();
        ar << static_cast<const CObject*>(m_pDefaultText) << static_cast<const CObject*>(m_pDefaultBullets);
        return;
    }
    // Both are owned by the document: a back reference or a missing set is a damaged file.
    std::unique_ptr<CTextAttributes> pText(
        static_cast<CTextAttributes*>(ar.ReadNewObject(RUNTIME_CLASS(CTextAttributes))));
    if (!pText)
        AfxThrowArchiveException(CArchiveException::badClass);
    std::unique_ptr<CBulletAttributes> pBullets(
        static_cast<CBulletAttributes*>(ar.ReadNewObject(RUNTIME_CLASS(CBulletAttributes))));
    if (!pBullets)
        AfxThrowArchiveException(CArchiveException::badClass);
    delete m_pDefaultText;
    m_pDefaultText = pText.release();
    delete m_pDefaultBullets;
    m_pDefaultBullets = pBullets.release();
}

void CShowDoc::SerializeSettings(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_pPreferences);
        return;
    }
    CPreferences* pPreferences =
        static_cast<CPreferences*>(ar.ReadObject(RUNTIME_CLASS(CPreferences)));
    if (!pPreferences)
        AfxThrowArchiveException(CArchiveException::badIndex);
    delete m_pPreferences;
    m_pPreferences = pPreferences;
}

void CShowDoc::SerializeBitmapNumbers(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nOutlineScale << m_nNextBitmapNumber << m_nFreeBitmapTop;
        m_freeBitmapNumbers.Serialize(ar);
        return;
    }
    ar >> m_nOutlineScale >> m_nNextBitmapNumber >> m_nFreeBitmapTop;
    m_freeBitmapNumbers.Serialize(ar);
    // The top indexes the array of freed numbers; the next number only grows from here.
    if (m_nNextBitmapNumber < 0 || m_nFreeBitmapTop < -1 ||
        m_nFreeBitmapTop >= m_freeBitmapNumbers.GetSize())
        AfxThrowArchiveException(CArchiveException::badIndex);
}

void CShowDoc::SerializeCurrentFormats(CArchive& ar)
{
    CPageFormat** const pFormats[] = {&m_pSlideFormat, &m_pSpeakerNoteFormat, &m_pHandoutFormat};
    const int nFormats = m_nKind == KindPresentation ? 3 : 1;
    for (int i = 0; i < nFormats; ++i) {
        if (ar.IsStoring()) {
            ar << static_cast<const CObject*>(*pFormats[i]);
            continue;
        }
        // The current formats are members of the document's list, which owns them.
        CPageFormat* pFormat =
            static_cast<CPageFormat*>(ar.ReadBackReference(RUNTIME_CLASS(CPageFormat)));
        if (!pFormat || m_pPageFormats->IndexOf(pFormat) < 0)
            AfxThrowArchiveException(CArchiveException::badIndex);
        *pFormats[i] = pFormat;
    }
}

void CShowDoc::WriteSideStreams()
{
    if (!m_lpRootStg)
        return;
    WriteDocumentStream(m_lpRootStg, "Preferences", this, [this](CArchive& ar) {
        ar << m_nKind;
        m_pPreferences->Serialize(ar);
    });
    WriteDocumentStream(m_lpRootStg, "ThumbnailNames", this, [this](CArchive& ar) {
        CDWordArray names;
        CGroupFrame* pSlides = GetSlideGroup();
        for (int i = 0; pSlides && i < pSlides->GetChildCount(); ++i) {
            CFrame* pSlide = pSlides->GetChildAt(i);
            WBitmapObject* pThumbnail = pSlide ? pSlide->GetThumbnail() : nullptr;
            names.Add(static_cast<DWORD>(pThumbnail ? pThumbnail->GetBitmapNumber() : -1));
        }
        names.Serialize(ar);
    });
}

void CShowDoc::UpdateSlideThumbnails()
{
    CGroupPageFrame* pSlides = GetSlideGroup();
    if (!pSlides || !m_pSlideFormat)
        return;
    // Group bounds that wait to be recalculated are brought up to date first: recalculated
    // while the archive is written, they would mark the new thumbnails out of date again.
    WorldRect bounds;
    m_pRoot->GetRectAtTime(&bounds, nullptr);
    SIZE pageSize;
    m_pSlideFormat->GetPageSize(&pageSize);
    // One generator a slide, so that only that slide is drawn, and only when out of date.
    for (int i = 0; i < pSlides->GetChildCount(); ++i) {
        CThumbnailGenerator generator;
        generator.GenerateNext(nullptr, pSlides, pageSize, i, i);
    }
}
