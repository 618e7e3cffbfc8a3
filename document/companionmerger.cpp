#include "document/companionmerger.h"

#include "document/docgroupframe.h"
#include "document/grouppageframe.h"
#include "document/masterpageframe.h"
#include "document/pageformat.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "platform/framework/app.h"

#include <memory>

namespace {

// Only one merge runs at a time: building the companion sets up a new presentation, whose own
// merge must not start another.
bool g_bMergeRunning = false;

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
    MergeRunning() { g_bMergeRunning = true; }
    ~MergeRunning() { g_bMergeRunning = false; }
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
    // FIXME: the thumbnails of the gallery pages are rendered here, with the thumbnail
    // generator.
    return pCompanion.release();
}

int CCompanionMerger::Merge(CShowDoc* pDocument, int bIsNew)
{
    if (!pDocument || g_bMergeRunning)
        return 0;
    MergeRunning running;
    CWaitCursor wait;
    // FIXME: the companion is read from the program directory when shipped and otherwise
    // built once and kept in a per-user folder, with the application shell; until then it is
    // built anew for every merge.
    std::unique_ptr<CShowDoc> pCompanion(BuildDocument());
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
