// COleDocument: a document that can live in a compound file. With EnableCompoundFile the
// document's file is a compound file whose stream "Contents" holds the archive of Serialize;
// the document may keep further streams of its own in the root storage (m_lpRootStg), which
// stays open while the document is open so that parts can be read later.
//
// Saving writes a new compound file beside the target (SaveToStorage into its root; during the
// save m_lpRootStg is that new root) and puts it in the target's place when complete. With
// m_bRemember (the default) the document then works on the saved file; a "save copy" clears
// it and keeps the file it had.
#pragma once

#include "platform/framework/document.h"
#include "platform/ole/storage.h"

class COleDocument : public CDocument {
    DECLARE_DYNAMIC(COleDocument)
public:
    COleDocument();
    ~COleDocument() override;

    void EnableCompoundFile(BOOL bEnable = TRUE) { m_bCompoundFile = bEnable; }
    BOOL HasCompoundFile() const { return m_bCompoundFile; }

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;
    void OnCloseDocument() override;

    // Writes the "Contents" stream of m_lpRootStg (created anew, share-exclusive) through a
    // storing archive of 512 bytes, then commits the root. pObject serializes instead of the
    // document when given. On any failure stream and archive are abandoned and the exception
    // goes on to the caller.
    virtual void SaveToStorage(CObject* pObject = nullptr);
    // Reads the "Contents" stream of m_lpRootStg through Serialize.
    virtual void LoadFromStorage();

    // The root storage of the open compound file (NULL for a new document). The document owns
    // one reference.
    IStorage* m_lpRootStg = nullptr;
    BOOL m_bRemember = TRUE;
    // TRUE while a save goes to the file the document was loaded from.
    BOOL m_bSameAsLoad = TRUE;

protected:
    BOOL m_bCompoundFile = FALSE;

private:
    void releaseRoot();
    // Opens the compound file read-only as the root; FALSE with the cause in pError.
    BOOL openRoot(LPCSTR lpszPathName, CFileException* pError);
};
