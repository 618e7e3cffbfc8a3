#include "platform/framework/file.h"

#include "platform/framework/exceptions.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

[[noreturn]] void throwLastError(LPCSTR lpszFileName)
{
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
}

DWORD shareModeOf(UINT nOpenFlags)
{
    switch (nOpenFlags & 0x70) {
    case CFile::shareDenyWrite:
        return FILE_SHARE_READ;
    case CFile::shareDenyRead:
        return FILE_SHARE_WRITE;
    case CFile::shareDenyNone:
        return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default:
        // Compatibility mode is exclusive, as on the platform.
        return 0;
    }
}

} // namespace

CFile::CFile(HANDLE hFile) : m_hFile(hFile)
{
}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw error;
}

CFile::~CFile()
{
    if (m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (pError)
        *pError = CFileException(CFileException::none, -1, lpszFileName);
    Abort();
    DWORD dwAccess = (nOpenFlags & 3) == modeRead    ? GENERIC_READ
                     : (nOpenFlags & 3) == modeWrite ? GENERIC_WRITE
                                                     : GENERIC_READ | GENERIC_WRITE;
    DWORD dwDisposition = OPEN_EXISTING;
    if (nOpenFlags & modeCreate)
        dwDisposition = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    HANDLE hFile = CreateFile(lpszFileName, dwAccess, shareModeOf(nOpenFlags), nullptr,
                              dwDisposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        if (pError) {
            LONG lOsError = static_cast<LONG>(GetLastError());
            *pError = CFileException(CFileException::OsErrorToException(lOsError), lOsError,
                                     lpszFileName);
        }
        return FALSE;
    }
    m_hFile = hFile;
    m_strFileName = lpszFileName;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

void CFile::ThrowLastError() const
{
    throwLastError(m_strFileName);
}

DWORD CFile::GetPosition() const
{
    SetLastError(NO_ERROR);
    DWORD dwPos = SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT);
    if (dwPos == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        ThrowLastError();
    return dwPos;
}

LONG CFile::Seek(LONG lOff, UINT nFrom)
{
    if (nFrom > end)
        AfxThrowFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER, m_strFileName);
    SetLastError(NO_ERROR);
    DWORD dwPos = SetFilePointer(m_hFile, lOff, nullptr, nFrom);
    if (dwPos == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        ThrowLastError();
    return static_cast<LONG>(dwPos);
}

DWORD CFile::GetLength() const
{
    SetLastError(NO_ERROR);
    DWORD dwSize = GetFileSize(m_hFile, nullptr);
    if (dwSize == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        ThrowLastError();
    return dwSize;
}

void CFile::SetLength(DWORD dwNewLen)
{
    Seek(static_cast<LONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile))
        ThrowLastError();
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    DWORD dwRead = 0;
    if (nCount > 0 && !ReadFile(m_hFile, lpBuf, nCount, &dwRead, nullptr))
        ThrowLastError();
    return dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    DWORD dwWritten = 0;
    if (nCount > 0 && !WriteFile(m_hFile, lpBuf, nCount, &dwWritten, nullptr))
        ThrowLastError();
    if (dwWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

void CFile::Flush()
{
    if (m_hFile != INVALID_HANDLE_VALUE && !FlushFileBuffers(m_hFile))
        ThrowLastError();
}

void CFile::Close()
{
    HANDLE hFile = m_hFile;
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    if (hFile != INVALID_HANDLE_VALUE && !CloseHandle(hFile))
        throwLastError(m_strFileName);
}

void CFile::Abort()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    rStatus = CFileStatus();
    if (m_hFile == INVALID_HANDLE_VALUE ||
        !GetFileTime(m_hFile, &rStatus.m_ctime, &rStatus.m_atime, &rStatus.m_mtime))
        return FALSE;
    DWORD dwSize = GetFileSize(m_hFile, nullptr);
    DWORD dwAttributes = GetFileAttributes(m_strFileName);
    rStatus.m_size = static_cast<LONG>(dwSize);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES)
        rStatus.m_attribute = static_cast<BYTE>(dwAttributes);
    lstrcpyn(rStatus.m_szFullName, m_strFileName, MAX_PATH);
    return TRUE;
}

BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus)
{
    rStatus = CFileStatus();
    DWORD dwAttributes = GetFileAttributes(lpszFileName);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    rStatus.m_attribute = static_cast<BYTE>(dwAttributes);
    lstrcpyn(rStatus.m_szFullName, lpszFileName, MAX_PATH);
    if (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return TRUE;
    // Times and size come from the file itself, opened for queries only.
    HANDLE hFile = CreateFile(lpszFileName, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    BOOL bDone = GetFileTime(hFile, &rStatus.m_ctime, &rStatus.m_atime, &rStatus.m_mtime);
    rStatus.m_size = static_cast<LONG>(GetFileSize(hFile, nullptr));
    CloseHandle(hFile);
    return bDone;
}

void CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    if (!MoveFile(lpszOldName, lpszNewName))
        throwLastError(lpszOldName);
}

void CFile::Remove(LPCSTR lpszFileName)
{
    if (!DeleteFile(lpszFileName))
        throwLastError(lpszFileName);
}

CString CFile::GetFileName() const
{
    int nSlash = std::max(m_strFileName.ReverseFind('\\'), m_strFileName.ReverseFind('/'));
    return m_strFileName.Mid(nSlash + 1);
}
