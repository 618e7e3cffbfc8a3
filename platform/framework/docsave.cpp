#include "platform/framework/docsave.h"

#include "platform/framework/exceptions.h"
#include "platform/system/files.h"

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
    if (!::MoveFileEx(lpszTempName, lpszTarget, MOVEFILE_REPLACE_EXISTING))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), lpszTarget);
}
