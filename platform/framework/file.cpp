#include "platform/framework/file.h"

#include "platform/framework/exceptions.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// The system error code of a host errno value.
LONG errnoToOsError(int nErrno)
{
    switch (nErrno) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EBUSY:
        return ERROR_SHARING_VIOLATION;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_INVALID_FUNCTION;
    }
}

[[noreturn]] void throwErrno(LPCSTR lpszFileName)
{
    CFileException::ThrowOsError(errnoToOsError(errno), lpszFileName);
}

// FILETIME counts 100-nanosecond steps since 1601; the host counts seconds since 1970.
FILETIME toFileTime(const timespec& time)
{
    constexpr ULONGLONG kEpochDifference = 11644473600ULL;
    ULONGLONG nTicks = (static_cast<ULONGLONG>(time.tv_sec) + kEpochDifference) * 10000000ULL +
                       static_cast<ULONGLONG>(time.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(nTicks), static_cast<DWORD>(nTicks >> 32)};
}

void fillStatus(const struct stat& st, LPCSTR lpszFullName, CFileStatus& rStatus)
{
    rStatus = CFileStatus();
    rStatus.m_ctime = toFileTime(st.st_ctim);
    rStatus.m_mtime = toFileTime(st.st_mtim);
    rStatus.m_atime = toFileTime(st.st_atim);
    rStatus.m_size = static_cast<LONG>(st.st_size);
    // The attribute bits of the platform: read-only 0x01, directory 0x10.
    if (S_ISDIR(st.st_mode))
        rStatus.m_attribute |= 0x10;
    if (!(st.st_mode & S_IWUSR))
        rStatus.m_attribute |= 0x01;
    lstrcpyn(rStatus.m_szFullName, lpszFullName, MAX_PATH);
}

} // namespace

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
    std::string hostPath = platform::PathToHost(lpszFileName);
    if (hostPath.empty()) {
        if (pError)
            *pError = CFileException(CFileException::badPath, ERROR_PATH_NOT_FOUND, lpszFileName);
        return FALSE;
    }
    int nFlags = O_CLOEXEC;
    switch (nOpenFlags & 3) {
    case modeRead:
        nFlags |= O_RDONLY;
        break;
    case modeWrite:
        nFlags |= O_WRONLY;
        break;
    default:
        nFlags |= O_RDWR;
        break;
    }
    if (nOpenFlags & modeCreate)
        nFlags |= (nOpenFlags & modeNoTruncate) ? O_CREAT : O_CREAT | O_TRUNC;
    int fd = open(hostPath.c_str(), nFlags, 0666);
    if (fd < 0) {
        if (pError) {
            LONG lOsError = errnoToOsError(errno);
            *pError = CFileException(CFileException::OsErrorToException(lOsError), lOsError,
                                     lpszFileName);
        }
        return FALSE;
    }
    m_fd = fd;
    m_strFileName = lpszFileName;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

void CFile::ThrowErrno() const
{
    throwErrno(m_strFileName);
}

DWORD CFile::GetPosition() const
{
    off_t nPos = lseek(m_fd, 0, SEEK_CUR);
    if (nPos < 0)
        ThrowErrno();
    return static_cast<DWORD>(nPos);
}

LONG CFile::Seek(LONG lOff, UINT nFrom)
{
    int nWhence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
    if (nFrom > end)
        AfxThrowFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER, m_strFileName);
    off_t nPos = lseek(m_fd, lOff, nWhence);
    if (nPos < 0) {
        if (errno == EINVAL)
            AfxThrowFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER,
                                  m_strFileName);
        ThrowErrno();
    }
    return static_cast<LONG>(nPos);
}

DWORD CFile::GetLength() const
{
    struct stat st;
    if (fstat(m_fd, &st) != 0)
        ThrowErrno();
    return static_cast<DWORD>(st.st_size);
}

void CFile::SetLength(DWORD dwNewLen)
{
    if (ftruncate(m_fd, static_cast<off_t>(dwNewLen)) != 0)
        ThrowErrno();
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    BYTE* lpDest = static_cast<BYTE*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nCount) {
        ssize_t nRead = read(m_fd, lpDest + nDone, nCount - nDone);
        if (nRead < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno();
        }
        if (nRead == 0)
            break;
        nDone += static_cast<UINT>(nRead);
    }
    return nDone;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    const BYTE* lpSrc = static_cast<const BYTE*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nCount) {
        ssize_t nWritten = write(m_fd, lpSrc + nDone, nCount - nDone);
        if (nWritten < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno();
        }
        if (nWritten == 0)
            AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
        nDone += static_cast<UINT>(nWritten);
    }
}

void CFile::Flush()
{
    if (m_fd >= 0 && fsync(m_fd) != 0 && errno != EINVAL)
        ThrowErrno();
}

void CFile::Close()
{
    int fd = m_fd;
    m_fd = -1;
    m_bCloseOnDelete = FALSE;
    if (fd >= 0 && close(fd) != 0)
        throwErrno(m_strFileName);
}

void CFile::Abort()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_bCloseOnDelete = FALSE;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    struct stat st;
    if (m_fd < 0 || fstat(m_fd, &st) != 0)
        return FALSE;
    fillStatus(st, m_strFileName, rStatus);
    return TRUE;
}

BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus)
{
    struct stat st;
    std::string hostPath = platform::PathToHost(lpszFileName);
    if (hostPath.empty() || stat(hostPath.c_str(), &st) != 0)
        return FALSE;
    fillStatus(st, lpszFileName, rStatus);
    return TRUE;
}

void CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    std::string oldPath = platform::PathToHost(lpszOldName);
    std::string newPath = platform::PathToHost(lpszNewName);
    if (oldPath.empty() || newPath.empty())
        AfxThrowFileException(CFileException::badPath, ERROR_PATH_NOT_FOUND, lpszOldName);
    // The platform's rename refuses to replace an existing file.
    struct stat st;
    if (lstat(newPath.c_str(), &st) == 0)
        AfxThrowFileException(CFileException::accessDenied, ERROR_ALREADY_EXISTS, lpszNewName);
    if (std::rename(oldPath.c_str(), newPath.c_str()) != 0)
        throwErrno(lpszOldName);
}

void CFile::Remove(LPCSTR lpszFileName)
{
    std::string hostPath = platform::PathToHost(lpszFileName);
    if (hostPath.empty())
        AfxThrowFileException(CFileException::badPath, ERROR_PATH_NOT_FOUND, lpszFileName);
    if (unlink(hostPath.c_str()) != 0)
        throwErrno(lpszFileName);
}

CString CFile::GetFileName() const
{
    int nSlash = std::max(m_strFileName.ReverseFind('\\'), m_strFileName.ReverseFind('/'));
    return m_strFileName.Mid(nSlash + 1);
}
