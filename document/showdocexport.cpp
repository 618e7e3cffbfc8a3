// Saving in the formats of the save dialog: a presentation, or a run-time show, alone or with
// a copy of the run-time player beside it.
#include "document/showdoc.h"

#include "app/preferences.h"
#include "app/runtimeexport.h"
#include "app/showapp.h"
#include "platform/framework/app.h"
#include "platform/framework/archive.h"

namespace {

constexpr char kExportFailed[] = "could not create the demo file";

// The first Save As name of a document without a path: its title up to the first character
// that cannot stand in a file name, at most eight characters.
CString nameFromTitle(const CString& title)
{
    CString name = title.Left(8);
    const int nBad = name.FindOneOf(" #%;/\\");
    return nBad >= 0 ? name.Left(nBad) : name;
}

} // namespace

BOOL CShowDoc::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    if (lpszPathName && *lpszPathName)
        return COleDocument::DoSave(lpszPathName, bReplace);
    CString name = GetPathName();
    if (name.IsEmpty() && bReplace)
        name = nameFromTitle(GetTitle());
    CShowApp* pApp = ShowApp();
    const int nFormat = pApp ? pApp->PromptFileName(name, FALSE, 1) : 0;
    if (nFormat == 0)
        return FALSE;
    return SaveInFormat(name, nFormat, bReplace);
}

BOOL CShowDoc::SaveInFormat(const CString& chosenPath, int nFormat, BOOL bReplace)
{
    CString path = chosenPath;
    if (nFormat == FormatRunTimeWithPlayer) {
        if (!CopyRuntimePlayer(chosenPath, RunTimeShowName(chosenPath))) {
            AfxMessageBox(kExportFailed, MB_OK, 0);
            return FALSE;
        }
        path = RunTimeShowPath(chosenPath);
        nFormat = FormatRunTimeShow;
    }
    if (nFormat == FormatRunTimeShow)
        m_nKind = KindRunTimeShow;
    const BOOL bReplaceName = nFormat == FormatPresentation && bReplace;
    if (m_nKind == KindRunTimeShow) {
        rtoption options(m_pPreferences, AfxGetMainWnd());
        if (options.DoModal() != IDOK) {
            m_nKind = KindPresentation;
            return FALSE;
        }
    }
    BOOL bSaved = FALSE;
    {
        CWaitCursor wait;
        // A copy leaves the document on its own file, name and modified state.
        m_bRemember = bReplaceName;
        bSaved = OnSaveDocument(path);
        m_bRemember = TRUE;
    }
    m_nKind = KindPresentation;
    // A failed save leaves no partial file: the framework writes beside the target and
    // replaces it only when complete, so a file that was there stays as it was.
    if (!bSaved)
        return FALSE;
    if (bReplaceName)
        SetPathName(path);
    return TRUE;
}
