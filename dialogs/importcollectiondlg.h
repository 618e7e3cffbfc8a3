// The import-collection dialog: the pages of another presentation file as thumbnails; the pages
// picked there are copied into the active presentation in one undo step. Four hooks make it
// serve one kind of page; those here serve backgrounds, the kind the collection pages import:
// the file's slide backgrounds become backgrounds of the active presentation. The file is read
// into a document without views that lives while the dialog does.
#pragma once

#include "controls/showdialog.h"
#include "views/sorterhost.h"

class CFrameSelection;
class CGroupFrame;
class CShowDoc;
class CShowView;
class CThumbnailView;

class CImportCollectionDlg : public CShowDialog, public CSorterHost {
    DECLARE_DYNAMIC(CImportCollectionDlg)
public:
    enum : UINT { IDD = 380, IDS_UNDO_IMPORT = 232 };
    enum : int { IDC_PLACEHOLDER = 1099, IDC_IMPORT = 1137, IDC_IMPORT_ALT = 4 };

    CImportCollectionDlg(LPCSTR lpszFileName, CWnd* pParentWnd);
    ~CImportCollectionDlg() override;

    CShowDoc* GetScratchDocument() const { return m_pScratchDoc; }
    CThumbnailView* GetSourceView() const;

    // The sorter's double click imports the picked pages as the Import button does; the pages
    // of a file being imported from are never deleted.
    void TakePickedPage() override;
    BOOL CanDeletePages() override { return FALSE; }

protected:
    // The group whose picked pages are imported: the view's slide backgrounds.
    virtual CGroupFrame* GetImportSource(CThumbnailView* pView);
    // Copies the picked pages into the target view's presentation as slide backgrounds, in an
    // undo step named by the import (the flag is not used by backgrounds).
    virtual int ImportInto(CShowView* pTarget, CFrameSelection* pSelection, int nFlag);
    virtual CRuntimeClass* GetViewClass();
    // Makes the thumbnail of every slide background of the file at its slide size.
    virtual void PrepareView(CThumbnailView* pView);

    // A file that cannot be read as a presentation (its open reported it) ends the dialog.
    BOOL OnInitDialog() override;
    void OnClose();
    void OnDestroy();
    BOOL OnImport(UINT nId);
    DECLARE_MESSAGE_MAP()

private:
    // Closes and deletes the document read from the file, with the view showing it.
    void closeScratch();

    CString m_strFileName;
    CShowDoc* m_pScratchDoc = nullptr;
    HWND m_hSourceFrame = nullptr;
};
