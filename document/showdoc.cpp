#include "document/showdoc.h"

#include "document/backgroundpageframe.h"
#include "document/companionmerger.h"
#include "document/docgroupframe.h"
#include "document/fontsmanager.h"
#include "document/frameclipboard.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/grouppageframe.h"
#include "document/guideline.h"
#include "document/layoutpageframe.h"
#include "document/masterpageframe.h"
#include "document/noteframe.h"
#include "document/notemgr.h"
#include "document/notesgrouppageframe.h"
#include "document/pageformat.h"
#include "document/preferences.h"
#include "document/programdefaults.h"
#include "document/showshell.h"
#include "document/slideframe.h"
#include "document/transactionmanager.h"
#include "fonts/fontmanager.h"
#include "foundation/res.h"
#include "foundation/wtime.h"
#include "objects/textattributes.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/oleclientitem.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "views/outlinetext.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNCREATE(CShowDoc, COleDocument)

BEGIN_MESSAGE_MAP(CShowDoc, COleDocument)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REPEAT, OnUpdateEditRepeat)
    ON_COMMAND(kOptionsCommand, ApplyTabsToAllSlides)
END_MESSAGE_MAP()

namespace {

// The undo step of deleting the current slide.
constexpr LONG kDeleteSlideStep = 208;
// Captions of the Undo and Redo (and Repeat) menu items.
constexpr UINT kIdsUndoCaption = 250;
constexpr UINT kIdsRedoCaption = 257;

// A page format record of the program-wide settings.
struct PageFormatRecord {
    LONG nKind;
    LONG nPaperSize;
    LONG nOrientation;
    LONG nWidth;
    LONG nHeight;
};

SIZE screenSizeInWorldUnits()
{
    LONG nDpiX = 0;
    LONG nDpiY = 0;
    {
        DcWindow hdc(nullptr);
        nDpiX = hdc ? GetDeviceCaps(hdc, LOGPIXELSX) : 0;
        nDpiY = hdc ? GetDeviceCaps(hdc, LOGPIXELSY) : 0;
    }
    SIZE size = {0, 0};
    if (nDpiX > 0 && nDpiY > 0) {
        size.cx = static_cast<LONG>(static_cast<double>(GetSystemMetrics(SM_CXSCREEN)) / nDpiX * 254000);
        size.cy = static_cast<LONG>(static_cast<double>(GetSystemMetrics(SM_CYSCREEN)) / nDpiY * 254000);
    }
    return size;
}

// The current format of a page kind as the settings store starts it, for a document made
// without the program (which otherwise gives the user's own).
PageFormatRecord storeDefaultPageFormat(LONG nKind)
{
    if (nKind == 0) {
        SIZE screen = screenSizeInWorldUnits();
        return {0, 4, 1, screen.cx, screen.cy};
    }
    return {nKind, 0, 0, 2159000, 2794000};
}

// A page group read from a file may hold other frames: they are no pages.
CPageFrame* asPage(CFrame* pFrame)
{
    return pFrame && pFrame->IsKind(KindPageFrame) ? static_cast<CPageFrame*>(pFrame) : nullptr;
}

CPageFrame* pageAt(const CGroupFrame* pGroup, int i)
{
    int nCount = pGroup ? pGroup->GetChildCount() : 0;
    if (nCount == 0)
        return nullptr;
    return asPage(pGroup->GetChildAt(std::clamp(i, 0, nCount - 1)));
}

CFrame* firstSelected(const CGroupFrame* pGroup)
{
    CFrameSelection* pSelection = pGroup ? pGroup->GetOwnSelection() : nullptr;
    return pSelection ? pSelection->GetFirstChild() : nullptr;
}

CPageFrame* currentPage(const CGroupFrame* pGroup)
{
    CFrame* pSelected = firstSelected(pGroup);
    return pSelected ? asPage(pSelected) : pageAt(pGroup, 0);
}

int currentPageIndex(const CGroupFrame* pGroup)
{
    CFrame* pSelected = firstSelected(pGroup);
    return pSelected ? std::max(pGroup->IndexOfChild(pSelected), 0) : 0;
}

// The look primed for the next new document.
struct PrimedLook {
    bool bPrimed = false;
    CBackgroundPageFrame* pBackground = nullptr;
    CLayoutPageFrame* pLayout = nullptr;
};
PrimedLook& primedLook()
{
    static PrimedLook state;
    return state;
}

void selectPage(CGroupFrame* pGroup, int i)
{
    CFrameSelection* pSelection = pGroup ? pGroup->GetOwnSelection() : nullptr;
    CPageFrame* pPage = pageAt(pGroup, i);
    if (!pSelection || !pPage)
        return;
    pSelection->DeselectAll(1);
    pSelection->Select(pPage, 1, 1, 1);
}

} // namespace

CShowDoc::CShowDoc() : m_pPageFormats(new CPageFormatCollection), m_pCompanion(new CCompanionMerger)
{
    m_freeBitmapNumbers.SetSize(10, 5);
    EnableCompoundFile();
}

CShowDoc::~CShowDoc()
{
    releaseStoredOnly();
    DeleteContents();
    delete m_pPageFormats;
    delete m_pCompanion;
    delete m_pOutlineText;
}

COutlineText* CShowDoc::GetOutlineText()
{
    if (!m_pOutlineText)
        m_pOutlineText = new COutlineText(this);
    return m_pOutlineText;
}

BOOL CShowDoc::RefreshOutlineText()
{
    GetOutlineText()->RefreshLayout();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

BOOL CShowDoc::OnNewDocument()
{
    if (!COleDocument::OnNewDocument())
        return FALSE;
    // A primed look is used once, by this document (not by the companion the merge may build).
    m_bLookPrimed = primedLook().bPrimed;
    m_pPrimedBackground = primedLook().pBackground;
    m_pPrimedLayout = primedLook().pLayout;
    primedLook() = PrimedLook();
    m_pRoot = new CDocGroupFrame;
    // The presentation starts from the program-wide settings as they stand.
    const CProgramDefaults* pProgram = ProgramDefaults();
    const CPreferences* pProgramSettings = pProgram ? pProgram->GetPreferences() : nullptr;
    m_pPreferences = pProgramSettings ? new CPreferences(*pProgramSettings) : new CPreferences;
    CreatePageFormats();
    AttachServices();
    m_pRoot->CreateGroups();
    m_pRoot->SetDocument(this);
    m_pRoot->SetTransactionList(GetTransactionList());
    m_pCompanion->Merge(this, 1);
    // The presentation wizard opens a template presentation instead of making a new one while
    // it runs, so every new presentation gets its first slide and pages here.
    CreateDefaultContent();
    SetDefaultTextFonts();
    m_nOutlineScale = 1016000;
    m_bViewOption = m_pPreferences ? m_pPreferences->m_bDisplayFlag : 0;
    ResetUndo();
    return TRUE;
}

void CShowDoc::CreatePageFormats()
{
    struct Size {
        LONG cx, cy;
    };
    SIZE screen = screenSizeInWorldUnits();
    const Size sizes[] = {{2159000, 2794000}, {2159000, 3556000}, {2794000, 4318000},
                          {1861820, 2794000}, {screen.cx, screen.cy}, {2095500, 2794000},
                          {1905000, 2540000}, {2969260, 4201160}, {2100580, 2969260},
                          {1480820, 2100580}, {1821180, 2570480}};
    auto add = [this, &sizes](LONG nKind, LONG nPaper) {
        m_pPageFormats->InsertAt(m_pPageFormats->GetCount(),
                                 new CPageFormat(nKind, nPaper, 0, sizes[nPaper].cx, sizes[nPaper].cy));
    };
    const CProgramDefaults* pProgram = ProgramDefaults();
    auto addCurrent = [this, pProgram](LONG nKind) {
        // The format the user chose in the program's page setup, margins included.
        const CPageFormat* pChosen = pProgram ? pProgram->GetCustomPageFormat(static_cast<int>(nKind)) : nullptr;
        const PageFormatRecord record = storeDefaultPageFormat(nKind);
        CPageFormat* pFormat = pChosen ? new CPageFormat(*pChosen)
                                       : new CPageFormat(record.nKind, record.nPaperSize, record.nOrientation,
                                                         record.nWidth, record.nHeight);
        m_pPageFormats->InsertAt(m_pPageFormats->GetCount(), pFormat);
        return pFormat;
    };
    for (LONG nPaper : {0, 1, 2, 3})
        add(0, nPaper);
    m_pSlideFormat = addCurrent(0);
    for (LONG nPaper = 5; nPaper <= 10; ++nPaper)
        add(0, nPaper);
    m_pSpeakerNoteFormat = addCurrent(1);
    for (LONG nPaper = 1; nPaper <= 10; ++nPaper)
        add(1, nPaper);
    m_pHandoutFormat = addCurrent(2);
    for (LONG nPaper = 1; nPaper <= 10; ++nPaper)
        add(2, nPaper);
}

void CShowDoc::AttachServices()
{
    delete m_pTransactions;
    m_pTransactions = new CTransactionManager(m_pPreferences ? std::max<LONG>(m_pPreferences->m_nUndoLimit, 1) : 5);
    WTransactionList* pHistory = m_pTransactions->GetGraphicsList();
    if (m_pRoot) {
        m_pRoot->SetTransactionList(pHistory);
        m_pRoot->SetDocument(this);
    }
    for (CPageFormat* pFormat : {m_pSlideFormat, m_pSpeakerNoteFormat, m_pHandoutFormat}) {
        if (!pFormat)
            continue;
        pFormat->SetTransactionList(pHistory);
        if (m_pRoot)
            pFormat->AddObserver(m_pRoot);
    }
    // The frame clipboard is made when a copy or drag first asks for it (GetFrameClipboard).
    SetInsertSlideParams(1, 0, 1.0);
}

void CShowDoc::SetInsertSlideParams(LONG nFlag, LONG nPosition, double dCount)
{
    m_nInsertFlag = nFlag;
    m_nInsertPosition = nPosition;
    m_dInsertCount = dCount;
}

void CShowDoc::CreateDefaultContent()
{
    CGroupPageFrame* pSlides = GetSlideGroup();
    CSlideFrame* pSlide = new CSlideFrame;
    AddReference(pSlide);
    AddFrameToGroup(pSlide, pSlides, nullptr);

    auto newBackground = [this](CGroupPageFrame* pGroup, CPageFormat* pFormat) {
        CBackgroundPageFrame* pBackground = new CBackgroundPageFrame;
        pBackground->SetPageFormat(pFormat);
        AddFrameToGroup(pBackground, pGroup, nullptr);
        return pBackground;
    };
    // The primed look's pages pass to this document.
    const bool bPrimed = m_bLookPrimed != 0;
    CBackgroundPageFrame* pPrimedBackground = m_pPrimedBackground;
    CLayoutPageFrame* pPrimedLayout = m_pPrimedLayout;
    m_bLookPrimed = 0;
    m_pPrimedBackground = nullptr;
    m_pPrimedLayout = nullptr;
    if (bPrimed) {
        if (pPrimedBackground) {
            pPrimedBackground->SetPageFormat(m_pSlideFormat);
            AddFrameToGroup(pPrimedBackground, GetSlideBackgroundGroup(), nullptr);
        }
        SetDefaultSlideBackground(pPrimedBackground);
    } else {
        SetDefaultSlideBackground(newBackground(GetSlideBackgroundGroup(), m_pSlideFormat));
    }
    SetDefaultHandoutBackground(newBackground(GetHandoutBackgroundGroup(), m_pHandoutFormat));
    SetDefaultSpeakerNoteBackground(newBackground(GetSpeakerNoteBackgroundGroup(), m_pSpeakerNoteFormat));

    if (bPrimed) {
        if (pPrimedLayout)
            AddFrameToGroup(pPrimedLayout, GetSlideLayoutGroup(), nullptr);
        SetDefaultSlideLayout(pPrimedLayout);
    } else {
        CLayoutPageFrame* pLayout = new CLayoutPageFrame;
        pLayout->SetPageFormat(m_pSlideFormat);
        AddFrameToGroup(pLayout, GetSlideLayoutGroup(), nullptr);
        SetDefaultSlideLayout(pLayout);
        pLayout->SetMaster(FindMaster(DefaultMasterId));
    }

    pSlide->SetPageFormat(m_pSlideFormat);
    pSlide->ChangeLayout(GetDefaultSlideLayout(), 1);
    pSlide->SetBackground(GetDefaultSlideBackground());
    pSlide->Release();

    SetDefaultSpeakerNoteLayout(FindSpeakerNoteLayout(DefaultSpeakerNoteLayoutId));
    SetDefaultHandoutLayout(FindHandoutLayout(DefaultHandoutLayoutId));
    struct NotesPage {
        CNoteFrame* pPage;
        CGroupFrame* pGroup;
        CLayoutPageFrame* pLayout;
        CPageFormat* pFormat;
        CBackgroundPageFrame* pBackground;
    };
    const NotesPage notesPages[] = {
        {new CSpeakerNoteFrame, GetSpeakerNoteGroup(), GetDefaultSpeakerNoteLayout(),
         m_pSpeakerNoteFormat, GetDefaultSpeakerNoteBackground()},
        {new CHandoutFrame, GetHandoutGroup(), GetDefaultHandoutLayout(), m_pHandoutFormat,
         GetDefaultHandoutBackground()},
    };
    for (const NotesPage& page : notesPages) {
        AddReference(page.pPage);
        AddFrameToGroup(page.pPage, page.pGroup, nullptr);
        page.pPage->ChangeLayout(page.pLayout, 1);
        page.pPage->SetPageFormat(page.pFormat);
        page.pPage->SetBackground(page.pBackground);
        page.pPage->Release();
    }
}

void CShowDoc::PrimeNewDocumentLook(const CBackgroundPageFrame* pBackground, const CLayoutPageFrame* pLayout)
{
    PrimedLook& look = primedLook();
    for (CFrame* pFormer : {static_cast<CFrame*>(look.pBackground), static_cast<CFrame*>(look.pLayout)}) {
        if (pFormer)
            pFormer->Release();
    }
    look.bPrimed = true;
    look.pBackground = pBackground ? static_cast<CBackgroundPageFrame*>(pBackground->Clone()) : nullptr;
    look.pLayout = pLayout ? static_cast<CLayoutPageFrame*>(pLayout->Clone()) : nullptr;
}

CShowDoc* CShowDoc::OpenWithoutViews(LPCSTR lpszPathName, int bScratch, int bLazyBitmaps)
{
    if (!lpszPathName || !*lpszPathName)
        return nullptr;
    std::unique_ptr<CShowDoc> pDocument(new CShowDoc);
    pDocument->m_bAutoDelete = FALSE;
    pDocument->m_bScratch = bScratch;
    pDocument->m_bLazyBitmaps = bLazyBitmaps;
    if (!pDocument->OnOpenDocument(lpszPathName))
        return nullptr;
    return pDocument.release();
}

BOOL CShowDoc::OnOpenDocument(LPCSTR lpszPathName)
{
    if (!COleDocument::OnOpenDocument(lpszPathName))
        return FALSE;
    AttachServices();
    int bChanged = 0;
    const std::pair<CGroupPageFrame*, CPageFormat*> groups[] = {
        {GetSlideBackgroundGroup(), m_pSlideFormat},
        {GetHandoutBackgroundGroup(), m_pHandoutFormat},
        {GetSpeakerNoteBackgroundGroup(), m_pSpeakerNoteFormat},
        {GetSlideLayoutGroup(), m_pSlideFormat},
        {GetHandoutLayoutGroup(), m_pHandoutFormat},
        {GetSpeakerNoteLayoutGroup(), m_pSpeakerNoteFormat}};
    for (const auto& [pGroup, pFormat] : groups) {
        for (int i = 0; i < pGroup->GetChildCount(); ++i) {
            CPageFrame* pPage = asPage(pGroup->GetChildAt(i));
            if (pPage && !pPage->GetPageFormat()) {
                pPage->SetPageFormat(pFormat);
                bChanged = 1;
            }
        }
    }
    ResetUndo();
    if (bChanged)
        SetModifiedFlag();
    return TRUE;
}

void CShowDoc::ReleaseCurrentFormats()
{
    for (CPageFormat* pFormat : {m_pSlideFormat, m_pSpeakerNoteFormat, m_pHandoutFormat}) {
        if (pFormat && m_pRoot)
            pFormat->RemoveObserver(m_pRoot);
    }
    m_pSlideFormat = m_pSpeakerNoteFormat = m_pHandoutFormat = nullptr;
}

void CShowDoc::DeleteContents()
{
    FrameClipboardForget(this);
    ClearUndo();
    ReleaseCurrentFormats();
    // The objects go before the undo manager whose history they are attached to.
    if (m_pRoot) {
        m_pRoot->SetDocument(nullptr);
        m_pRoot->Release();
        m_pRoot = nullptr;
    }
    // The items go after the pages; each gives back its frame.
    for (COleClientItem* pItem : COleClientItem::GetDocumentItems(this))
        pItem->Delete();
    m_pPageFormats->DeleteAll();
    for (CGuidelineArray* pArray : {&m_slideGuidelines, &m_handoutGuidelines, &m_speakerNoteGuidelines})
        DeleteAllGuidelines(pArray);
    delete m_pTransactions;
    m_pTransactions = nullptr;
    delete m_pPreferences;
    m_pPreferences = nullptr;
    delete m_pDefaultText;
    m_pDefaultText = nullptr;
    delete m_pDefaultBullets;
    m_pDefaultBullets = nullptr;
    // The fonts a run-time show brought go with its text.
    m_pEmbeddedFonts.reset();
    COleDocument::DeleteContents();
}

void CShowDoc::SetDefaultTextFonts()
{
    enum : UINT { IdsFirstBulletFont = 584, IdsLastBulletFont = 586 };
    auto pBullets = std::make_unique<CBulletAttributes>();
    for (UINT nId = IdsFirstBulletFont; nId <= IdsLastBulletFont; ++nId) {
        CString strName = ResLoadString(nId);
        FontNumber nFont = 0;
        if (!strName.IsEmpty() && FMFindFontNumber(strName, &nFont, nullptr)) {
            pBullets->m_nFont = nFont;
            pBullets->m_strFontName = strName;
            break;
        }
    }
    pBullets->m_nSize = 36;
    pBullets->m_nBulletValue = 0;
    pBullets->m_nBulletChar = CBulletAttributes::DefaultBulletChar;
    // New text starts with the program's default attributes (those of a new set without the
    // program).
    delete m_pDefaultText;
    m_pDefaultText = new CTextAttributes;
    if (const CProgramDefaults* pProgram = ProgramDefaults())
        pProgram->GetDefaultTextAttributes(*m_pDefaultText);
    delete m_pDefaultBullets;
    m_pDefaultBullets = pBullets.release();
}

int CShowDoc::ApplyDefaultTextAttributes(const CTextAttributes& change)
{
    if (!m_pDefaultText)
        return 1;
    // Only the six marked members; the default's fill and outline stay.
    CTextAttributes members;
    members.Assign(change);
    members.m_bFillMark = 0;
    members.m_bOutlineMark = 0;
    m_pDefaultText->MergeFrom(members);
    return 1;
}

int CShowDoc::ApplyDefaultBulletAttributes(const CBulletAttributes& change)
{
    if (!m_pDefaultBullets)
        return 1;
    CBulletAttributes members;
    members.Assign(change);
    members.m_dwMarks &= ~static_cast<DWORD>(CTextAttributes::MarkAlignment);
    members.m_bFillMark = 0;
    members.m_bOutlineMark = 0;
    m_pDefaultBullets->MergeFrom(members);
    if (change.m_dwBulletMark & 1u) {
        m_pDefaultBullets->m_nBulletValue = change.m_nBulletValue;
        m_pDefaultBullets->m_nBulletChar = change.m_nBulletChar;
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The page tree

CGroupPageFrame* CShowDoc::GetSlideGroup() const { return m_pRoot ? m_pRoot->GetSlides() : nullptr; }
CGroupFrame* CShowDoc::GetSoundGroup() const { return m_pRoot ? m_pRoot->GetSounds() : nullptr; }
CNotesGroupPageFrame* CShowDoc::GetSpeakerNoteGroup() const
{
    return m_pRoot ? m_pRoot->GetSpeakerNotes() : nullptr;
}
CNotesGroupPageFrame* CShowDoc::GetHandoutGroup() const { return m_pRoot ? m_pRoot->GetHandouts() : nullptr; }
CGroupPageFrame* CShowDoc::GetSlideBackgroundGroup() const
{
    return m_pRoot ? m_pRoot->GetSlideBackgrounds() : nullptr;
}
CGroupPageFrame* CShowDoc::GetHandoutBackgroundGroup() const
{
    return m_pRoot ? m_pRoot->GetHandoutBackgrounds() : nullptr;
}
CGroupPageFrame* CShowDoc::GetSpeakerNoteBackgroundGroup() const
{
    return m_pRoot ? m_pRoot->GetSpeakerNoteBackgrounds() : nullptr;
}
CGroupPageFrame* CShowDoc::GetSlideLayoutGroup() const { return m_pRoot ? m_pRoot->GetSlideLayouts() : nullptr; }
CGroupPageFrame* CShowDoc::GetSpeakerNoteLayoutGroup() const
{
    return m_pRoot ? m_pRoot->GetSpeakerNoteLayouts() : nullptr;
}
CGroupPageFrame* CShowDoc::GetHandoutLayoutGroup() const
{
    return m_pRoot ? m_pRoot->GetHandoutLayouts() : nullptr;
}
CGroupPageFrame* CShowDoc::GetMasterGroup() const { return m_pRoot ? m_pRoot->GetMasters() : nullptr; }
CGroupPageFrame* CShowDoc::GetSlideLayoutGallery() const
{
    return m_pRoot ? m_pRoot->GetSlideLayoutGallery() : nullptr;
}
CGroupPageFrame* CShowDoc::GetSpeakerNoteLayoutGallery() const
{
    return m_pRoot ? m_pRoot->GetSpeakerNoteLayoutGallery() : nullptr;
}
CGroupPageFrame* CShowDoc::GetHandoutLayoutGallery() const
{
    return m_pRoot ? m_pRoot->GetHandoutLayoutGallery() : nullptr;
}
void CShowDoc::SetMasterGroup(CGroupPageFrame* pGroup) { m_pRoot->SetMasters(pGroup); }
void CShowDoc::SetSlideLayoutGallery(CGroupPageFrame* pGroup) { m_pRoot->SetSlideLayoutGallery(pGroup); }
void CShowDoc::SetSpeakerNoteLayoutGallery(CGroupPageFrame* pGroup)
{
    m_pRoot->SetSpeakerNoteLayoutGallery(pGroup);
}
void CShowDoc::SetHandoutLayoutGallery(CGroupPageFrame* pGroup) { m_pRoot->SetHandoutLayoutGallery(pGroup); }
void CShowDoc::SetBackgroundGallery(CGroupPageFrame* pGroup) { m_pRoot->SetBackgroundGallery(pGroup); }

CGroupPageFrame* CShowDoc::GetBackgroundGallery(LPCSTR lpszName)
{
    m_pCompanion->LoadBackgroundGallery(this, lpszName);
    return m_pRoot ? m_pRoot->GetBackgroundGallery() : nullptr;
}

CLayoutPageFrame* CShowDoc::GetDefaultSlideLayout() const { return m_pRoot ? m_pRoot->GetDefaultSlideLayout() : nullptr; }
CBackgroundPageFrame* CShowDoc::GetDefaultSlideBackground() const { return m_pRoot ? m_pRoot->GetDefaultSlideBackground() : nullptr; }
CBackgroundPageFrame* CShowDoc::GetDefaultHandoutBackground() const
{
    return m_pRoot ? m_pRoot->GetDefaultHandoutBackground() : nullptr;
}
CBackgroundPageFrame* CShowDoc::GetDefaultSpeakerNoteBackground() const
{
    return m_pRoot ? m_pRoot->GetDefaultSpeakerNoteBackground() : nullptr;
}
CLayoutPageFrame* CShowDoc::GetDefaultSpeakerNoteLayout() const { return m_pRoot ? m_pRoot->GetDefaultSpeakerNoteLayout() : nullptr; }
CLayoutPageFrame* CShowDoc::GetDefaultHandoutLayout() const { return m_pRoot ? m_pRoot->GetDefaultHandoutLayout() : nullptr; }
void CShowDoc::SetDefaultSlideLayout(CLayoutPageFrame* pLayout) { m_pRoot->SetDefaultSlideLayout(pLayout); }
void CShowDoc::SetDefaultSlideBackground(CBackgroundPageFrame* pBackground)
{
    m_pRoot->SetDefaultSlideBackground(pBackground);
}
void CShowDoc::SetDefaultHandoutBackground(CBackgroundPageFrame* pBackground)
{
    m_pRoot->SetDefaultHandoutBackground(pBackground);
}
void CShowDoc::SetDefaultSpeakerNoteBackground(CBackgroundPageFrame* pBackground)
{
    m_pRoot->SetDefaultSpeakerNoteBackground(pBackground);
}
void CShowDoc::SetDefaultSpeakerNoteLayout(CLayoutPageFrame* pLayout)
{
    m_pRoot->SetDefaultSpeakerNoteLayout(pLayout);
}
void CShowDoc::SetDefaultHandoutLayout(CLayoutPageFrame* pLayout) { m_pRoot->SetDefaultHandoutLayout(pLayout); }

CMasterPageFrame* CShowDoc::FindMaster(LONG nId) const
{
    CGroupPageFrame* pMasters = GetMasterGroup();
    CFrame* pFound = pMasters ? pMasters->FindByTemplateId(nId) : nullptr;
    return pFound && pFound->IsKind(KindMasterPageFrame) ? static_cast<CMasterPageFrame*>(pFound) : nullptr;
}

CLayoutPageFrame* CShowDoc::FindLayout(CGroupPageFrame* pGroup, CGroupPageFrame* pGallery, LONG nId)
{
    CFrame* pFound = pGroup ? pGroup->FindByTemplateId(nId) : nullptr;
    if (!pFound && pGroup && pGallery) {
        if (CFrame* pModel = pGallery->FindByTemplateId(nId)) {
            // Imported at once, outside the undo history.
            CImportCollectionTransaction import(pModel, pGroup, this);
            if (import.Do(nullptr))
                pFound = import.GetFirstImported();
        }
    }
    return pFound && pFound->IsKind(KindLayoutPageFrame) ? static_cast<CLayoutPageFrame*>(pFound) : nullptr;
}

CLayoutPageFrame* CShowDoc::FindHandoutLayout(LONG nId)
{
    return FindLayout(GetHandoutLayoutGroup(), GetHandoutLayoutGallery(), nId);
}

CLayoutPageFrame* CShowDoc::FindSpeakerNoteLayout(LONG nId)
{
    return FindLayout(GetSpeakerNoteLayoutGroup(), GetSpeakerNoteLayoutGallery(), nId);
}

int CShowDoc::AddFrameToGroup(CFrame* pFrame, CGroupFrame* pGroup, CFrame* pBefore)
{
    return m_pRoot ? m_pRoot->AddChild(pFrame, pGroup, pBefore) : 0;
}

CPageFrame* CShowDoc::GetSlide(int i) const { return pageAt(GetSlideGroup(), i); }
CPageFrame* CShowDoc::GetSpeakerNote(int i) const { return pageAt(GetSpeakerNoteGroup(), i); }
CPageFrame* CShowDoc::GetHandout(int i) const { return pageAt(GetHandoutGroup(), i); }
int CShowDoc::GetSlideCount() const { return GetSlideGroup() ? GetSlideGroup()->GetChildCount() : 0; }
int CShowDoc::GetSpeakerNoteCount() const
{
    return GetSpeakerNoteGroup() ? GetSpeakerNoteGroup()->GetChildCount() : 0;
}
int CShowDoc::GetHandoutCount() const { return GetHandoutGroup() ? GetHandoutGroup()->GetChildCount() : 0; }
CPageFrame* CShowDoc::GetCurrentSlide() const { return currentPage(GetSlideGroup()); }
CPageFrame* CShowDoc::GetCurrentSpeakerNote() const { return currentPage(GetSpeakerNoteGroup()); }
CPageFrame* CShowDoc::GetCurrentHandout() const { return currentPage(GetHandoutGroup()); }
int CShowDoc::GetCurrentSlideIndex() const { return currentPageIndex(GetSlideGroup()); }
int CShowDoc::GetCurrentSpeakerNoteIndex() const { return currentPageIndex(GetSpeakerNoteGroup()); }
int CShowDoc::GetCurrentHandoutIndex() const { return currentPageIndex(GetHandoutGroup()); }
void CShowDoc::SelectSlide(int i) { selectPage(GetSlideGroup(), i); }
void CShowDoc::SelectSpeakerNote(int i) { selectPage(GetSpeakerNoteGroup(), i); }
void CShowDoc::SelectHandout(int i) { selectPage(GetHandoutGroup(), i); }

int CShowDoc::DeleteCurrentSlide()
{
    CFrame* pSelected = firstSelected(GetSlideGroup());
    if (!pSelected)
        return 0;
    if (GetSlideCount() <= 1)
        return 1;
    CFrameSelection* pFrames = new CFrameSelection;
    pFrames->Select(pSelected, 1, 0, 1);
    // The step is opened before the removal, so that the values recorded while it runs belong
    // to this step and not to the previous one.
    BeginUndoStep(kDeleteSlideStep);
    CTransaction* pTransaction = new CDeleteFrameSelectionTransaction(pFrames, this);
    pFrames->Release();
    int bDone = pTransaction->Do(nullptr);
    if (bDone)
        AddTransaction(pTransaction);
    else
        delete pTransaction;
    return bDone;
}

// ---------------------------------------------------------------------------------------------
// Undo

void CShowDoc::BeginUndoStep(LONG nNameId)
{
    if (m_pTransactions && !(m_nJoinedSteps > 0 && m_bJoinedStepOpen))
        m_pTransactions->BeginStep(m_nJoinedSteps > 0 && m_nJoinedStepName != 0 ? m_nJoinedStepName : nNameId);
    if (m_nJoinedSteps > 0)
        m_bJoinedStepOpen = 1;
    SetModifiedFlag();
}

void CShowDoc::AddTransaction(CTransaction* pTransaction)
{
    if (m_pTransactions)
        m_pTransactions->Add(pTransaction);
    else
        delete pTransaction;
}

int CShowDoc::Undo(CObject* pContext)
{
    if (!m_pTransactions)
        return 0;
    m_pTransactions->Undo(pContext);
    UpdateAllViews(nullptr, HintUndoRedo, nullptr);
    SetModifiedFlag(!m_pTransactions->IsClean());
    return 1;
}

int CShowDoc::Redo(CObject* pContext)
{
    if (!m_pTransactions)
        return 0;
    m_pTransactions->Redo(pContext);
    UpdateAllViews(nullptr, HintUndoRedo, nullptr);
    SetModifiedFlag(!m_pTransactions->IsClean());
    return 1;
}

int CShowDoc::Repeat(CObject* pContext)
{
    if (!m_pTransactions)
        return 0;
    m_pTransactions->Repeat(pContext);
    // Repeating changes nothing, so the modified mark stays as it is: it may stand for changes
    // that the history does not hold (typing in the outline that is not yet written back), and
    // taking it from the history would let such work be closed unsaved without a question.
    return 1;
}

void CShowDoc::ResetUndo()
{
    if (m_pTransactions)
        m_pTransactions->Reset();
}

void CShowDoc::ClearUndo()
{
    if (m_pTransactions)
        m_pTransactions->ClearAll();
}

void CShowDoc::SetUndoLimit(int nLimit)
{
    if (m_pTransactions)
        m_pTransactions->SetUndoLimit(nLimit);
}

WTransactionList* CShowDoc::GetTransactionList() const
{
    return m_pTransactions ? m_pTransactions->GetGraphicsList() : nullptr;
}

void CShowDoc::OnUpdateFileSave(CCmdUI* pCmdUI) { pCmdUI->Enable(IsModified()); }

namespace {

void updateUndoRedo(const CTransactionManager* pManager, CCmdUI* pCmdUI, UINT nTextId, int bUndo)
{
    CString strCaption;
    const CProgramDefaults* pProgram = ProgramDefaults();
    const CString strShortcut = pProgram ? pProgram->GetShortcutText(bUndo ? ID_EDIT_UNDO : ID_EDIT_REDO) : CString();
    int bEnabled = pManager ? pManager->GetUndoRedoCaption(nTextId, bUndo, strShortcut, strCaption) : 0;
    if (pManager)
        pCmdUI->SetText(strCaption);
    pCmdUI->Enable(bEnabled);
}

} // namespace

void CShowDoc::OnUpdateEditUndo(CCmdUI* pCmdUI) { updateUndoRedo(m_pTransactions, pCmdUI, kIdsUndoCaption, 1); }

void CShowDoc::OnUpdateEditRedo(CCmdUI* pCmdUI) { updateUndoRedo(m_pTransactions, pCmdUI, kIdsRedoCaption, 0); }

void CShowDoc::OnUpdateEditRepeat(CCmdUI* pCmdUI)
{
    pCmdUI->SetText(ResLoadString(kIdsRedoCaption));
    pCmdUI->Enable(FALSE);
}

// ---------------------------------------------------------------------------------------------
// Frame rate

LONG CShowDoc::GetFrameRate() const
{
    return m_pPreferences ? m_pPreferences->m_nFrameRate : WTime::GetFrameRate();
}

LONG CShowDoc::SetFrameRate(LONG nRate)
{
    LONG nFormer = GetFrameRate();
    if (nRate != 0) {
        if (m_pPreferences)
            m_pPreferences->m_nFrameRate = nRate;
        WTimeSetFrameRate(nRate);
        SetModifiedFlag();
        UpdateAllViews(nullptr, HintFrameRate, nullptr);
    } else if (nFormer != WTime::GetFrameRate()) {
        WTimeSetFrameRate(nFormer);
        UpdateAllViews(nullptr, HintFrameRate, nullptr);
    }
    return nFormer;
}

// ---------------------------------------------------------------------------------------------
// Bitmap numbers

LONG CShowDoc::AllocateBitmapNumber()
{
    if (m_nFreeBitmapTop < 0)
        return m_nNextBitmapNumber++;
    LONG nNumber = static_cast<LONG>(m_freeBitmapNumbers.GetAt(m_nFreeBitmapTop));
    m_freeBitmapNumbers.SetAt(m_nFreeBitmapTop, static_cast<DWORD>(-1));
    --m_nFreeBitmapTop;
    return nNumber;
}

void CShowDoc::FreeBitmapNumber(LONG nNumber)
{
    ++m_nFreeBitmapTop;
    m_freeBitmapNumbers.SetAtGrow(m_nFreeBitmapTop, static_cast<DWORD>(nNumber));
}

// ---------------------------------------------------------------------------------------------
// Guidelines

int CShowDoc::AddGuideline(CGuidelineArray* pArray, LONG nOrientation, LONG nPosition)
{
    if (!pArray)
        return 0;
    pArray->push_back(new CGuideline(nOrientation, nPosition));
    return 1;
}

int CShowDoc::AppendGuideline(CGuidelineArray* pArray, CGuideline* pGuideline)
{
    if (!pArray || !pGuideline)
        return 0;
    pArray->push_back(pGuideline);
    return 1;
}

CGuideline* CShowDoc::FindGuideline(CGuidelineArray* pArray, LONG nOrientation, LONG nPosition)
{
    if (!pArray)
        return nullptr;
    for (CGuideline* pGuideline : *pArray) {
        if (pGuideline->GetOrientation() == nOrientation && pGuideline->GetPosition() == nPosition)
            return pGuideline;
    }
    return nullptr;
}

int CShowDoc::RemoveGuideline(CGuidelineArray* pArray, LONG nOrientation, LONG nPosition)
{
    if (!pArray)
        return 0;
    CGuideline* pFound = FindGuideline(pArray, nOrientation, nPosition);
    if (pFound)
        pArray->erase(std::find(pArray->begin(), pArray->end(), pFound));
    return 1;
}

CGuideline* CShowDoc::GetGuidelineAt(CGuidelineArray* pArray, int i)
{
    if (!pArray || i < 0 || i >= static_cast<int>(pArray->size()))
        return nullptr;
    return (*pArray)[static_cast<size_t>(i)];
}

void CShowDoc::DeleteGuidelineAt(CGuidelineArray* pArray, int i)
{
    CGuideline* pGuideline = GetGuidelineAt(pArray, i);
    if (!pGuideline)
        return;
    delete pGuideline;
    pArray->erase(pArray->begin() + i);
}

void CShowDoc::DeleteAllGuidelines(CGuidelineArray* pArray)
{
    if (!pArray)
        return;
    for (int i = static_cast<int>(pArray->size()) - 1; i >= 0; --i)
        DeleteGuidelineAt(pArray, i);
}
