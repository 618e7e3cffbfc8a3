#include "platform/framework/docsave.h"

#include "platform/framework/exceptions.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

#include <sys/stat.h>

#include <algorithm>

BOOL AfxCreateTempFileBeside(LPCSTR lpszTarget, CString& rTempName, CFileException* pError)
{
    CString target(lpszTarget);
    int nSlash = std::max(target.ReverseFind('\\'), target.ReverseFind('/'));
    CString folder = nSlash >= 0 ? target.Left(nSlash + 1) : CString(".\\");
    char szTemp[MAX_PATH];
    if (::GetTempFileName(folder, "vst", 0, szTemp) == 0) {
        if (pError != nullptr) {
            LONG lError = static_cast<LONG>(::GetLastError());
            pError->m_cause = CFileException::OsErrorToException(lError);
            pError->m_lOsError = lError;
            pError->m_strFileName = lpszTarget;
        }
        return FALSE;
    }
    rTempName = szTemp;
    return TRUE;
}

void AfxReplaceFile(LPCSTR lpszTempName, LPCSTR lpszTarget)
{
    // The temporary file was made private; the document takes the permissions of the file it
    // replaces, or those of a new file.
    const std::string tempHost = platform::PathToHost(lpszTempName);
    const std::string targetHost = platform::PathToHost(lpszTarget);
    if (!tempHost.empty() && !targetHost.empty())
        ::chmod(tempHost.c_str(), platform::FileModeForTarget(targetHost));
    if (!::MoveFileEx(lpszTempName, lpszTarget, MOVEFILE_REPLACE_EXISTING))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), lpszTarget);
}
