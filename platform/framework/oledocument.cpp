#include "platform/framework/oledocument.h"

#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/docsave.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/olestreamfile.h"
#include "platform/system/files.h"

IMPLEMENT_DYNAMIC(COleDocument, CDocument)

namespace {

constexpr char kContentsStream[] = "Contents";

void fileExceptionFromResult(CFileException* pError, HRESULT hr, LPCSTR lpszPathName)
{
    pError->m_cause = COleStreamFile::CauseFromHResult(hr);
    pError->m_lOsError = static_cast<LONG>(hr);
    pError->m_strFileName = lpszPathName;
}

} // namespace

COleDocument::COleDocument() = default;

COleDocument::~COleDocument() { releaseRoot(); }

void COleDocument::releaseRoot()
{
    if (m_lpRootStg != nullptr) {
        m_lpRootStg->Release();
        m_lpRootStg = nullptr;
    }
}

BOOL COleDocument::openRoot(LPCSTR lpszPathName, CFileException* pError)
{
    IStorage* lpStorage = nullptr;
    HRESULT hr = StgOpenStorage(lpszPathName, nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &lpStorage);
    if (FAILED(hr)) {
        fileExceptionFromResult(pError, hr, lpszPathName);
        return FALSE;
    }
    releaseRoot();
    m_lpRootStg = lpStorage;
    return TRUE;
}

BOOL COleDocument::OnNewDocument()
{
    releaseRoot();
    return CDocument::OnNewDocument();
}

BOOL COleDocument::OnOpenDocument(LPCSTR lpszPathName)
{
    if (!m_bCompoundFile)
        return CDocument::OnOpenDocument(lpszPathName);
    CFileException fe;
    if (!openRoot(lpszPathName, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag();
    try {
        CWaitCursor wait;
        LoadFromStorage();
    } catch (CException& e) {
        DeleteContents();
        releaseRoot();
        ReportSaveLoadException(lpszPathName, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void COleDocument::LoadFromStorage()
{
    COleStreamFile file;
    CFileException fe;
    if (!file.OpenStream(m_lpRootStg, kContentsStream, CFile::modeRead | CFile::shareExclusive, &fe))
        AfxThrowFileException(fe.m_cause, fe.m_lOsError, fe.m_strFileName);
    CArchive loadArchive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    loadArchive.m_pDocument = this;
    Serialize(loadArchive);
    loadArchive.Close();
    file.Close();
}

void COleDocument::SaveToStorage(CObject* pObject)
{
    COleStreamFile file;
    CFileException fe;
    if (!file.CreateStream(m_lpRootStg, kContentsStream,
                           CFile::modeReadWrite | CFile::shareExclusive | CFile::modeCreate, &fe))
        AfxThrowFileException(fe.m_cause, fe.m_lOsError, fe.m_strFileName);
    CArchive saveArchive(&file, CArchive::store | CArchive::bNoFlushOnDelete, 512);
    saveArchive.m_pDocument = this;
    try {
        if (pObject != nullptr)
            pObject->Serialize(saveArchive);
        else
            Serialize(saveArchive);
        saveArchive.Close();
        file.Close();
        HRESULT hr = m_lpRootStg->Commit(STGC_OVERWRITE | STGC_ONLYIFCURRENT);
        if (FAILED(hr))
            AfxThrowFileException(COleStreamFile::CauseFromHResult(hr), static_cast<LONG>(hr));
    } catch (...) {
        file.Abort();
        saveArchive.Abort();
        throw;
    }
}

BOOL COleDocument::OnSaveDocument(LPCSTR lpszPathName)
{
    if (!m_bCompoundFile)
        return CDocument::OnSaveDocument(lpszPathName);

    CString strTempName;
    CFileException fe;
    if (!AfxCreateTempFileBeside(lpszPathName, strTempName, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    IStorage* lpNewStg = nullptr;
    HRESULT hr = StgCreateDocfile(strTempName, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &lpNewStg);
    if (FAILED(hr)) {
        ::DeleteFile(strTempName);
        fileExceptionFromResult(&fe, hr, lpszPathName);
        ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    m_bSameAsLoad = m_strPathName.CompareNoCase(lpszPathName) == 0;
    // The document's own streams go into the new root while it serializes.
    IStorage* lpOrigStg = m_lpRootStg;
    m_lpRootStg = lpNewStg;
    try {
        CWaitCursor wait;
        SaveToStorage();
    } catch (CException& e) {
        m_lpRootStg = lpOrigStg;
        lpNewStg->Release();
        ::DeleteFile(strTempName);
        ReportSaveLoadException(lpszPathName, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    m_lpRootStg = lpOrigStg;
    lpNewStg->Release();

    // The loaded file is let go before it is replaced, and opened again if that fails.
    if (m_bSameAsLoad)
        releaseRoot();
    try {
        AfxReplaceFile(strTempName, lpszPathName);
    } catch (CException& e) {
        ::DeleteFile(strTempName);
        if (m_bSameAsLoad && !m_strPathName.IsEmpty()) {
            CFileException reopenError;
            openRoot(m_strPathName, &reopenError);
        }
        ReportSaveLoadException(lpszPathName, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    // The document works on the file it saved (or, for a copy, keeps the one it had).
    if (m_bRemember || m_bSameAsLoad) {
        CFileException reopenError;
        if (!openRoot(lpszPathName, &reopenError))
            releaseRoot();
    }
    if (m_bRemember)
        SetModifiedFlag(FALSE);
    m_bSameAsLoad = TRUE;
    return TRUE;
}

void COleDocument::OnCloseDocument()
{
    // The root goes before the document may delete itself.
    if (!m_bAutoDelete)
        releaseRoot();
    CDocument::OnCloseDocument();
}
