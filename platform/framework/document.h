// CDocument: the data of a document and its file, shown by one or more views. The document
// knows its title, its path, whether it changed since it was saved, and its views; it opens
// and saves itself through CArchive (Serialize) and asks the user before changes are lost.
//
// Opening: OnOpenDocument opens the file, DeleteContents, Serialize from a loading archive.
// Saving: DoSave/DoFileSave → OnSaveDocument, which writes into a temporary file beside the
// target and puts it in the target's place only when everything was written, so a failed save
// leaves the old file as it was. Failures are reported through ReportSaveLoadException.
#pragma once

#include "platform/framework/cmdtarget.h"
#include "platform/framework/cstring.h"

#include <list>

class CArchive;
class CDocTemplate;
class CException;
class CFile;
class CFileException;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the full path; the title becomes the file's name, and the path joins the recent-file
    // list unless bAddToMRU is FALSE.
    virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // Views.
    virtual void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    // Calls OnUpdate of every view but pSender with the hint.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);
    // A view came or went: without views an auto-deleting document closes; frames are numbered
    // ("title:1", "title:2") while the document has more than one.
    virtual void OnChangedViewList();
    void UpdateFrameCounts();

    // The document's life.
    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
    // Closes every frame showing the document, empties it and (auto-delete) deletes it.
    virtual void OnCloseDocument();
    virtual void ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);
    // The file a load or save works on; NULL with the cause in pError when it cannot be opened.
    virtual CFile* GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);

    // Closing a frame: may it close (the last frame of a modified document asks to save)?
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Asks whether to save a modified document (Yes saves, No drops, Cancel stops): FALSE
    // when the user cancelled or the save failed.
    virtual BOOL SaveModified();
    virtual void PreCloseFrame(CFrameWnd* pFrame);

    // Saves under lpszPathName (NULL: asks for a name); with bReplace the document takes the
    // new name.
    virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Deleted when its last view goes (documents of templates); FALSE for documents the
    // program owns itself.
    BOOL m_bAutoDelete = TRUE;
    BOOL m_bEmbedded = FALSE;

protected:
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::list<CView*> m_viewList;
    BOOL m_bModified = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    friend class CDocTemplate;
};
