// The collection pages: a layout or a background for the pages of the active view, picked from
// thumbnails of the presentation's own pages or of a collection. CCollectionPropPage is the base
// of CLayoutPropPage and CBackgroundPropPage; it hosts the kind's thumbnail view over the
// placeholder and applies the picked page. In the collection sheet (wizard mode 0) applying
// opens a named undo step; in the insert-slide wizard (wizard mode 1) the wizard applies the
// pick to the slides it made, inside its own step.
#pragma once

#include "controls/showpropertypage.h"
#include "views/sorterhost.h"

#include <vector>

class CGroupFrame;
class CPageFrame;
class CShowDoc;
class CShowView;
class CThumbnailView;

class CCollectionPropPage : public CShowPropertyPage, public CSorterHost {
    DECLARE_DYNAMIC(CCollectionPropPage)
public:
    enum : int { IDC_PLACEHOLDER = 1099, IDC_SOURCE = 1139, IDC_IMPORT = 260 };
    // The view flags of the document's own pages and of a collection's.
    enum : DWORD { FLAGS_OWN = 5, FLAGS_COLLECTION = 1 };
    // The refusal of importing from the presentation's own file.
    enum : UINT { IDS_SAME_FILE = 196 };

    CCollectionPropPage(UINT nIDTemplate, int bWizardMode);

    // Gives the page picked in the thumbnails to the active view's page, or to the pages
    // selected in it, in an undo step of the kind's name (none in wizard mode). 0 when there is
    // no active view or nothing is picked.
    int ApplySelected();
    // Gives the picked page to the pages, inside the document's open undo step. 0 when nothing
    // is picked.
    int ApplyChosenTo(CShowDoc* pDoc, const std::vector<CPageFrame*>& targets);
    // Whether a page may be deleted from the thumbnails: only while they show the presentation's
    // own pages, not those of a collection file (read from the controls first).
    BOOL CanDelete();
    // The sorter's double click applies the picked page; it deletes while CanDelete allows.
    void TakePickedPage() override { ApplySelected(); }
    BOOL CanDeletePages() override { return CanDelete(); }
    // Keeps the page in step with the active view at the collection sheet's idle time: a view
    // of another presentation gets its own thumbnails, else the thumbnails are brought up to date.
    virtual void Refresh();

    CThumbnailView* GetSortView() const;
    CGroupFrame* GetShownGroup() const { return m_pShownGroup; }
    // The first picked page of the thumbnails, or null.
    CPageFrame* GetChosenPage() const;
    int IsWizardMode() const { return m_bWizardMode; }

protected:
    // The kind's operations.
    virtual void FillSources() {}
    virtual CGroupFrame* GetOwnGroup() { return nullptr; }
    virtual CGroupFrame* GetCollectionGroup(LPCSTR /*lpszName*/) { return nullptr; }
    virtual void ApplyChoice(CPageFrame* /*pTarget*/, CPageFrame* /*pChoice*/) {}
    virtual UINT GetUndoNameId() { return 0; }
    virtual CRuntimeClass* GetSorterClass() { return nullptr; }
    // Shows the page's current group; in wizard mode every thumbnail is made at once.
    virtual void Reload();

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The hosted view goes first, so that a presentation it alone kept open is asked to save.
    void OnDestroy();
    // Hosts a new thumbnail view for the view's document (unless the present one fits).
    void BuildFor(CShowView* pView);
    // The shown group becomes the group (null: none) with the view flags.
    void SetShownGroup(CGroupFrame* pGroup, DWORD nFlags);

    void OnSourceChange();
    void OnSourceEndOk() {}
    void OnImport();
    DECLARE_MESSAGE_MAP()

    int m_nSourceIndex = 0;
    int m_nPreviousIndex = -1;
    CShowView* m_pForView = nullptr;
    CShowDoc* m_pForDoc = nullptr;

private:
    int m_bWizardMode = 0;
    // The frame of the hosted view, by handle: closing a document destroys it from outside.
    HWND m_hFrame = nullptr;
    CGroupFrame* m_pShownGroup = nullptr;
};

class CLayoutPropPage : public CCollectionPropPage {
    DECLARE_DYNAMIC(CLayoutPropPage)
public:
    enum : UINT { IDD = 379, IDS_UNDO = 11533 };
    enum : int { IDC_OWN_LAYOUTS = 1205, IDC_SHARED_LAYOUTS = 1206 };

    explicit CLayoutPropPage(int bWizardMode) : CCollectionPropPage(IDD, bWizardMode) {}

    // The base refresh, then a rebuild for the active view (its kind may have changed).
    void Refresh() override;

protected:
    CGroupFrame* GetOwnGroup() override;
    CGroupFrame* GetCollectionGroup(LPCSTR lpszName) override;
    void ApplyChoice(CPageFrame* pTarget, CPageFrame* pChoice) override;
    UINT GetUndoNameId() override { return IDS_UNDO; }
    CRuntimeClass* GetSorterClass() override;
    void Reload() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnLayoutSource();
    DECLARE_MESSAGE_MAP()

private:
    int m_nLayoutSource = 0;
};

class CBackgroundPropPage : public CCollectionPropPage {
    DECLARE_DYNAMIC(CBackgroundPropPage)
public:
    enum : UINT {
        IDD = 342,
        IDS_UNDO = 306,
        IDS_OWN_BACKGROUNDS = 1088,
        IDS_FILE_PATTERN = 281,
        IDS_FOLDER = 282,
        IDS_ALREADY_OPEN = 283,
    };

    explicit CBackgroundPropPage(int bWizardMode) : CCollectionPropPage(IDD, bWizardMode) {}

protected:
    void FillSources() override;
    CGroupFrame* GetOwnGroup() override;
    CGroupFrame* GetCollectionGroup(LPCSTR lpszName) override;
    void ApplyChoice(CPageFrame* pTarget, CPageFrame* pChoice) override;
    UINT GetUndoNameId() override { return IDS_UNDO; }
    CRuntimeClass* GetSorterClass() override;
    // A collection file that is open as a presentation is refused; the source before the
    // change comes back.
    void Reload() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The text of an entry of the source list.
    CString sourceText(int nEntry);
};

// The program directory with a backslash at its end (empty when not configured).
CString CollectionProgramDir();
