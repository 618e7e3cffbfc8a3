#include "views/behaviorflip.h"

#include "document/grouppageframe.h"
#include "document/notesgrouppageframe.h"
#include "document/pageframe.h"
#include "views/pageview.h"

BOOL WThingFlipBehavior::Run()
{
    void* pTarget = nullptr;
    switch (m_nMode) {
    case ModeNext:
        pTarget = GetNextThing(GetCurrentThing());
        break;
    case ModePrevious:
        pTarget = GetPreviousThing(GetCurrentThing());
        break;
    case ModeFirst:
        pTarget = GetFirstThing();
        break;
    case ModeLast:
        pTarget = GetLastThing();
        break;
    case ModeTarget:
        pTarget = m_pTarget;
        break;
    default:
        return FALSE;
    }
    return FlipTo(pTarget) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------

BOOL CPageFlipBehavior::Run()
{
    const BOOL bResult = WThingFlipBehavior::Run();
    // The view shows the new page (or the same one again) whatever the flip answered.
    if (m_pView && ::IsWindow(m_pView->GetSafeHwnd()))
        m_pView->Invalidate(TRUE);
    return bResult;
}

void* CPageFlipBehavior::GetNextThing(void* pThing)
{
    CGroupFrame* pPages = GetPages();
    if (!pPages)
        return nullptr;
    const int i = pPages->IndexOfChild(static_cast<CFrame*>(pThing)) + 1;
    return i >= 0 && i < pPages->GetChildCount() ? pPages->GetChildAt(i) : nullptr;
}

void* CPageFlipBehavior::GetPreviousThing(void* pThing)
{
    CGroupFrame* pPages = GetPages();
    if (!pPages)
        return nullptr;
    const int i = pPages->IndexOfChild(static_cast<CFrame*>(pThing));
    return i >= 1 ? pPages->GetChildAt(i - 1) : nullptr;
}

void* CPageFlipBehavior::GetFirstThing()
{
    CGroupFrame* pPages = GetPages();
    return pPages && pPages->GetChildCount() > 0 ? pPages->GetChildAt(0) : nullptr;
}

void* CPageFlipBehavior::GetLastThing()
{
    CGroupFrame* pPages = GetPages();
    const int nCount = pPages ? pPages->GetChildCount() : 0;
    return nCount > 0 ? pPages->GetChildAt(nCount - 1) : nullptr;
}

CShowDoc* CPageFlipBehavior::document() const
{
    return m_pView ? m_pView->GetDocument() : nullptr;
}

BOOL CPageFlipBehavior::flipToPage(void* pThing, void (CShowDoc::*pSelect)(int))
{
    CShowDoc* pDoc = document();
    CGroupFrame* pPages = GetPages();
    if (!pDoc || !pPages)
        return FALSE;
    const int i = pThing ? pPages->IndexOfChild(static_cast<CFrame*>(pThing)) : -1;
    // A target that is not a page of the group changes nothing.
    if (i < 0)
        return TRUE;
    (pDoc->*pSelect)(i);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------

void* CSlideFlipBehavior::GetCurrentThing()
{
    CShowDoc* pDoc = document();
    return pDoc ? static_cast<CFrame*>(pDoc->GetCurrentSlide()) : nullptr;
}

BOOL CSlideFlipBehavior::FlipTo(void* pThing)
{
    return flipToPage(pThing, &CShowDoc::SelectSlide);
}

CGroupFrame* CSlideFlipBehavior::GetPages()
{
    CShowDoc* pDoc = document();
    return pDoc ? pDoc->GetSlideGroup() : nullptr;
}

void* CSpeakerNoteFlipBehavior::GetCurrentThing()
{
    CShowDoc* pDoc = document();
    return pDoc ? static_cast<CFrame*>(pDoc->GetCurrentSpeakerNote()) : nullptr;
}

BOOL CSpeakerNoteFlipBehavior::FlipTo(void* pThing)
{
    return flipToPage(pThing, &CShowDoc::SelectSpeakerNote);
}

CGroupFrame* CSpeakerNoteFlipBehavior::GetPages()
{
    CShowDoc* pDoc = document();
    return pDoc ? pDoc->GetSpeakerNoteGroup() : nullptr;
}

void* CHandoutFlipBehavior::GetCurrentThing()
{
    CShowDoc* pDoc = document();
    return pDoc ? static_cast<CFrame*>(pDoc->GetCurrentHandout()) : nullptr;
}

BOOL CHandoutFlipBehavior::FlipTo(void* pThing)
{
    return flipToPage(pThing, &CShowDoc::SelectHandout);
}

CGroupFrame* CHandoutFlipBehavior::GetPages()
{
    CShowDoc* pDoc = document();
    return pDoc ? pDoc->GetHandoutGroup() : nullptr;
}
