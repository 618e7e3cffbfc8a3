// Page-turning behaviours: a generic flip through a sequence of things, its binding to a page
// view and a page group of the document, and the three page kinds a view turns through
// (slides, speaker-notes pages, handout pages). The views build one on the stack for their
// next-page and previous-page commands and run it once.
#pragma once

#include "controls/behavior.h"

class CGroupFrame;
class CPageView;
class CShowDoc;

// Flips to a target chosen by the mode: 0 next, 1 previous, 2 first, 3 last, 4 the fixed
// target; any other mode flips nowhere. Things are opaque pointers to the subclass (the page
// behaviours pass CFrame pointers).
class WThingFlipBehavior : public WBehavior {
public:
    enum : LONG { ModeNext = 0, ModePrevious = 1, ModeFirst = 2, ModeLast = 3, ModeTarget = 4 };

    WThingFlipBehavior() = default;
    WThingFlipBehavior(LONG nMode, void* pTarget) : m_nMode(nMode), m_pTarget(pTarget) {}

    // TRUE when FlipTo the chosen target answered TRUE; FALSE for an unknown mode.
    BOOL Run() override;

    virtual void* GetNextThing(void* /*pThing*/) { return nullptr; }
    virtual void* GetPreviousThing(void* /*pThing*/) { return nullptr; }
    virtual void* GetFirstThing() { return nullptr; }
    virtual void* GetLastThing() { return nullptr; }
    virtual void* GetCurrentThing() { return nullptr; }
    virtual BOOL FlipTo(void* /*pThing*/) { return FALSE; }

protected:
    LONG m_nMode = ModeNext;
    void* m_pTarget = nullptr;
};

// Flips through the pages of GetPages and repaints the view afterwards, whatever the result.
class CPageFlipBehavior : public WThingFlipBehavior {
public:
    CPageFlipBehavior(LONG nMode, void* pTarget, CPageView* pView)
        : WThingFlipBehavior(nMode, pTarget), m_pView(pView)
    {
    }

    BOOL Run() override;
    // Navigation over GetPages: a page outside the group has no previous page and the first
    // page as its next one.
    void* GetNextThing(void* pThing) override;
    void* GetPreviousThing(void* pThing) override;
    void* GetFirstThing() override;
    void* GetLastThing() override;
    void* GetCurrentThing() override { return nullptr; }
    BOOL FlipTo(void* /*pThing*/) override { return TRUE; }
    // The page group whose pages are flipped; none here.
    virtual CGroupFrame* GetPages() { return nullptr; }

protected:
    CShowDoc* document() const;
    // The select step shared by the three page kinds: FALSE without a document or pages, TRUE
    // for a target outside the group, else the select operation's answer.
    BOOL flipToPage(void* pThing, void (CShowDoc::*pSelect)(int));

    CPageView* m_pView = nullptr; // not owned
};

class CSlideFlipBehavior : public CPageFlipBehavior {
public:
    using CPageFlipBehavior::CPageFlipBehavior;
    void* GetCurrentThing() override;
    BOOL FlipTo(void* pThing) override;
    CGroupFrame* GetPages() override;
};

class CSpeakerNoteFlipBehavior : public CPageFlipBehavior {
public:
    using CPageFlipBehavior::CPageFlipBehavior;
    void* GetCurrentThing() override;
    BOOL FlipTo(void* pThing) override;
    CGroupFrame* GetPages() override;
};

class CHandoutFlipBehavior : public CPageFlipBehavior {
public:
    using CPageFlipBehavior::CPageFlipBehavior;
    void* GetCurrentThing() override;
    BOOL FlipTo(void* pThing) override;
    CGroupFrame* GetPages() override;
};
