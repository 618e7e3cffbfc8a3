#include "document/companionmerger.h"

#include "document/docgroupframe.h"
#include "document/grouppageframe.h"
#include "document/masterpageframe.h"
#include "document/pageformat.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/system/files.h"

#include <memory>

namespace {

// What the companion merge keeps while it runs.
struct CompanionMergerModule {
    // Only one merge runs at a time: building the companion sets up a new presentation, whose own
    // merge must not start another.
    bool bMergeRunning = false;
    // The folders companions are read from and kept in, and the companion file last worked on.
    CString strProgramDir{};
    CString strUserDir{};
    CString strCompanionPath{};
};

CompanionMergerModule& companionMergerModule()
{
    static CompanionMergerModule state;
    return state;
}

// File name of the companion presentation; messages of failures on it.
constexpr UINT kIdsCompanionFile = 4009;
constexpr UINT kIdsCompanionLoadFailed = 4005;
constexpr UINT kIdsCompanionSaveFailed = 4006;
constexpr UINT kIdsCompanionUnreadable = 132;
// The folder of background presentations in the program directory.
constexpr UINT kIdsBackgroundFolder = 282;

bool fileExists(const CString& strPath)
{
    return !strPath.IsEmpty() && ::GetFileAttributes(strPath) != INVALID_FILE_ATTRIBUTES;
}

// Takes a group out of the companion's root; the caller gets the reference.
CGroupPageFrame* takeGroup(CShowDoc* pCompanion, CGroupPageFrame* pGroup)
{
    if (!pGroup)
        return nullptr;
    AddReference(pGroup);
    pCompanion->GetRoot()->RemoveChild(pGroup);
    return pGroup;
}

// The group now belongs to the document: its pages take the format (when given) and the
// document.
void adopt(CShowDoc* pDocument, CGroupPageFrame* pGroup, CPageFormat* pFormat)
{
    if (!pGroup)
        return;
    if (pFormat)
        SetPagesFormat(pGroup, pFormat);
    pGroup->SetDocument(pDocument);
}

// The gallery's pages of a loaded presentation follow its masters of the same template ids
// (none when it has no such master).
void followMastersOf(CShowDoc* pDocument, CGroupPageFrame* pGallery)
{
    for (int i = 0; i < pGallery->GetChildCount(); ++i) {
        CFrame* pChild = pGallery->GetChildAt(i);
        if (!pChild || !pChild->IsKind(KindPageFrame))
            continue;
        CPageFrame* pPage = static_cast<CPageFrame*>(pChild);
        CMasterPageFrame* pMaster = pPage->GetMaster();
        pPage->SetMaster(pMaster ? pDocument->FindMaster(pMaster->GetTemplateId()) : nullptr);
    }
}

class MergeRunning {
public:
    MergeRunning() { companionMergerModule().bMergeRunning = true; }
    ~MergeRunning() { companionMergerModule().bMergeRunning = false; }
    MergeRunning(const MergeRunning&) = delete;
    MergeRunning& operator=(const MergeRunning&) = delete;
};

} // namespace

CShowDoc* CCompanionMerger::BuildDocument()
{
    std::unique_ptr<CShowDoc> pCompanion(new CShowDoc);
    pCompanion->m_bAutoDelete = FALSE;
    pCompanion->SetLazyBitmaps(0);
    if (!pCompanion->OnNewDocument())
        return nullptr;
    CGroupPageFrame* pMasters = pCompanion->GetMasterGroup();
    const struct {
        int nTemplateId;
        int nPageKind;
        CGroupFrame* pTarget;
        CPageFormat* pFormat;
    } builds[] = {
        {9002, PageTemplateBuilder::BuildMasters, pMasters, pCompanion->GetSlideFormat()},
        {9003, PageTemplateBuilder::BuildLayouts, pCompanion->GetSlideLayoutGallery(), pCompanion->GetSlideFormat()},
        {9004, PageTemplateBuilder::BuildLayouts, pCompanion->GetHandoutLayoutGallery(), pCompanion->GetHandoutFormat()},
        {9005, PageTemplateBuilder::BuildLayouts, pCompanion->GetSpeakerNoteLayoutGallery(),
         pCompanion->GetSpeakerNoteFormat()},
    };
    for (const auto& build : builds) {
        // A damaged template builds nothing; the other templates still do.
        [[maybe_unused]] int nResult =
            m_builder.BuildPages(build.nTemplateId, build.nPageKind, build.pTarget, build.pFormat, pMasters);
    }
    // The gallery pages' thumbnails are left to the views that show them, which render the
    // ones out of date as they come into sight: rendering every layout here would hold up the
    // first new presentation a user makes.
    return pCompanion.release();
}

void CCompanionMerger::SetFolders(LPCSTR lpszProgramDir, LPCSTR lpszUserDir)
{
    companionMergerModule().strProgramDir = lpszProgramDir ? lpszProgramDir : "";
    companionMergerModule().strUserDir = lpszUserDir ? lpszUserDir : "";
}

CShowDoc* CCompanionMerger::OpenDocument(LPCSTR lpszPathName, int bIsCompanion)
{
    return CShowDoc::OpenWithoutViews(lpszPathName, !bIsCompanion, 0);
}

int CCompanionMerger::LoadBackgroundGallery(CShowDoc* pDocument, LPCSTR lpszName)
{
    CompanionMergerModule& m = companionMergerModule();
    if (!pDocument || m.strProgramDir.IsEmpty() || !lpszName || !*lpszName)
        return 0;
    m.strCompanionPath = m.strProgramDir + ResLoadString(kIdsBackgroundFolder) + lpszName;
    std::unique_ptr<CShowDoc> pSource(OpenDocument(m.strCompanionPath, 0));
    if (!pSource || !pSource->GetRoot())
        return 0;
    if (CGroupPageFrame* pBackgrounds = takeGroup(pSource.get(), pSource->GetSlideBackgroundGroup())) {
        pDocument->SetBackgroundGallery(pBackgrounds);
        adopt(pDocument, pBackgrounds, nullptr);
    }
    return 1;
}

CShowDoc* CCompanionMerger::ObtainCompanion()
{
    CString strName = ResLoadString(kIdsCompanionFile);
    // A companion shipped with the program is only ever read; the program directory is not
    // the user's to write.
    CompanionMergerModule& m = companionMergerModule();
    CString strShipped = m.strProgramDir.IsEmpty() ? CString() : m.strProgramDir + strName;
    CString strKept = m.strUserDir.IsEmpty() ? CString() : m.strUserDir + strName;
    for (const CString& strPath : {strShipped, strKept}) {
        if (!fileExists(strPath))
            continue;
        m.strCompanionPath = strPath;
        if (CShowDoc* pCompanion = OpenDocument(strPath, 1))
            return pCompanion;
    }
    CShowDoc* pCompanion = BuildDocument();
    if (pCompanion && !strKept.IsEmpty()) {
        m.strCompanionPath = strKept;
        // Kept with its galleries, so that the next merge can open it.
        pCompanion->GetRoot()->SetKeepGalleries(1);
        pCompanion->OnSaveDocument(strKept);
    }
    return pCompanion;
}

int CCompanionMerger::ReportFailure(LPCSTR lpszPathName, CException* /*pException*/, BOOL bSaving)
{
    const CString& strCompanion = companionMergerModule().strCompanionPath;
    if (!lpszPathName || strCompanion.IsEmpty() || strCompanion.CompareNoCase(lpszPathName) != 0)
        return 0;
    UINT nMessage = 0;
    if (companionMergerModule().bMergeRunning)
        nMessage = bSaving ? kIdsCompanionSaveFailed : kIdsCompanionLoadFailed;
    else if (!bSaving)
        nMessage = kIdsCompanionUnreadable;
    if (nMessage != 0)
        AfxMessageBox(ResLoadString(nMessage), MB_OK);
    return 1;
}

int CCompanionMerger::Merge(CShowDoc* pDocument, int bIsNew)
{
    if (!pDocument || companionMergerModule().bMergeRunning)
        return 0;
    MergeRunning running;
    CWaitCursor wait;
    std::unique_ptr<CShowDoc> pCompanion(ObtainCompanion());
    if (!pCompanion || !pCompanion->GetRoot())
        return 1;
    // Each group joins the document's tree (and its undo history) before its pages change.
    if (bIsNew) {
        if (CGroupPageFrame* pMasters = takeGroup(pCompanion.get(), pCompanion->GetMasterGroup())) {
            pDocument->SetMasterGroup(pMasters);
            adopt(pDocument, pMasters, pDocument->GetSlideFormat());
        }
    }
    if (CGroupPageFrame* pLayouts = takeGroup(pCompanion.get(), pCompanion->GetSlideLayoutGallery())) {
        pDocument->SetSlideLayoutGallery(pLayouts);
        adopt(pDocument, pLayouts, nullptr);
        if (!bIsNew)
            followMastersOf(pDocument, pLayouts);
    }
    if (CGroupPageFrame* pLayouts = takeGroup(pCompanion.get(), pCompanion->GetHandoutLayoutGallery())) {
        pDocument->SetHandoutLayoutGallery(pLayouts);
        adopt(pDocument, pLayouts, pDocument->GetHandoutFormat());
    }
    if (CGroupPageFrame* pLayouts = takeGroup(pCompanion.get(), pCompanion->GetSpeakerNoteLayoutGallery())) {
        pDocument->SetSpeakerNoteLayoutGallery(pLayouts);
        adopt(pDocument, pLayouts, pDocument->GetSpeakerNoteFormat());
    }
    return 1;
}
