#include "platform/framework/olestreamfile.h"

#include "platform/framework/exceptions.h"

#include <cstring>

IMPLEMENT_DYNAMIC(COleStreamFile, CFile)

namespace {

// The storage mode of CFile open flags (streams are always opened share-exclusive).
DWORD streamMode(UINT nOpenFlags)
{
    DWORD mode = STGM_SHARE_EXCLUSIVE;
    switch (nOpenFlags & 3) {
    case CFile::modeWrite: mode |= STGM_WRITE; break;
    case CFile::modeReadWrite: mode |= STGM_READWRITE; break;
    default: mode |= STGM_READ; break;
    }
    return mode;
}

} // namespace

COleStreamFile::COleStreamFile(IStream* lpStream)
{
    if (lpStream != nullptr)
        Attach(lpStream);
}

COleStreamFile::~COleStreamFile()
{
    if (m_lpStream != nullptr)
        m_lpStream->Release();
}

int COleStreamFile::CauseFromHResult(HRESULT hr)
{
    switch (hr) {
    case STG_E_FILENOTFOUND: return CFileException::fileNotFound;
    case STG_E_PATHNOTFOUND:
    case STG_E_INVALIDNAME: return CFileException::badPath;
    case STG_E_TOOMANYOPENFILES: return CFileException::tooManyOpenFiles;
    case STG_E_ACCESSDENIED:
    case STG_E_DISKISWRITEPROTECTED: return CFileException::accessDenied;
    case STG_E_SHAREVIOLATION: return CFileException::sharingViolation;
    case STG_E_LOCKVIOLATION: return CFileException::lockViolation;
    case STG_E_MEDIUMFULL: return CFileException::diskFull;
    case STG_E_SEEKERROR: return CFileException::badSeek;
    case STG_E_READFAULT:
    case STG_E_WRITEFAULT: return CFileException::hardIO;
    case STG_E_FILEALREADYEXISTS:
    case STG_E_INVALIDHEADER:
    case STG_E_DOCFILECORRUPT: return CFileException::invalidFile;
    default: return CFileException::generic;
    }
}

void COleStreamFile::ThrowResult(HRESULT hr) const
{
    AfxThrowFileException(CauseFromHResult(hr), static_cast<LONG>(hr), m_strFileName);
}

void COleStreamFile::Attach(IStream* lpStream)
{
    if (m_lpStream != nullptr)
        m_lpStream->Release();
    m_lpStream = lpStream;
    if (m_lpStream != nullptr)
        m_lpStream->AddRef();
}

IStream* COleStreamFile::Detach()
{
    IStream* lpStream = m_lpStream;
    m_lpStream = nullptr;
    return lpStream;
}

BOOL COleStreamFile::openOrCreate(IStorage* lpStorage, LPCSTR lpszStreamName, UINT nOpenFlags,
                                  CFileException* pError, bool create)
{
    IStream* lpStream = nullptr;
    DWORD mode = streamMode(nOpenFlags);
    HRESULT hr = create ? lpStorage->CreateStream(lpszStreamName, mode | ((nOpenFlags & modeCreate) ? STGM_CREATE : 0),
                                                  0, 0, &lpStream)
                        : lpStorage->OpenStream(lpszStreamName, nullptr, mode, 0, &lpStream);
    if (FAILED(hr)) {
        if (pError != nullptr) {
            pError->m_cause = CauseFromHResult(hr);
            pError->m_lOsError = static_cast<LONG>(hr);
            pError->m_strFileName = lpszStreamName;
        }
        return FALSE;
    }
    if (m_lpStream != nullptr)
        m_lpStream->Release();
    m_lpStream = lpStream;
    m_strFileName = lpszStreamName;
    return TRUE;
}

BOOL COleStreamFile::OpenStream(IStorage* lpStorage, LPCSTR lpszStreamName, UINT nOpenFlags, CFileException* pError)
{
    return openOrCreate(lpStorage, lpszStreamName, nOpenFlags, pError, false);
}

BOOL COleStreamFile::CreateStream(IStorage* lpStorage, LPCSTR lpszStreamName, UINT nOpenFlags,
                                  CFileException* pError)
{
    return openOrCreate(lpStorage, lpszStreamName, nOpenFlags, pError, true);
}

DWORD COleStreamFile::GetPosition() const
{
    LARGE_INTEGER zero{};
    ULARGE_INTEGER pos{};
    HRESULT hr = m_lpStream->Seek(zero, STREAM_SEEK_CUR, &pos);
    if (FAILED(hr))
        ThrowResult(hr);
    return static_cast<DWORD>(pos.QuadPart);
}

LONG COleStreamFile::Seek(LONG lOff, UINT nFrom)
{
    LARGE_INTEGER move{};
    move.QuadPart = lOff;
    ULARGE_INTEGER pos{};
    HRESULT hr = m_lpStream->Seek(move, nFrom, &pos);
    if (FAILED(hr))
        ThrowResult(hr);
    return static_cast<LONG>(pos.QuadPart);
}

DWORD COleStreamFile::GetLength() const
{
    STATSTG stat{};
    HRESULT hr = m_lpStream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr))
        ThrowResult(hr);
    return static_cast<DWORD>(stat.cbSize.QuadPart);
}

void COleStreamFile::SetLength(DWORD dwNewLen)
{
    ULARGE_INTEGER size{};
    size.QuadPart = dwNewLen;
    HRESULT hr = m_lpStream->SetSize(size);
    if (FAILED(hr))
        ThrowResult(hr);
}

UINT COleStreamFile::Read(void* lpBuf, UINT nCount)
{
    ULONG nRead = 0;
    HRESULT hr = m_lpStream->Read(lpBuf, nCount, &nRead);
    if (FAILED(hr))
        ThrowResult(hr);
    return nRead;
}

void COleStreamFile::Write(const void* lpBuf, UINT nCount)
{
    ULONG nWritten = 0;
    HRESULT hr = m_lpStream->Write(lpBuf, nCount, &nWritten);
    if (FAILED(hr))
        ThrowResult(hr);
    if (nWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void COleStreamFile::Flush()
{
    HRESULT hr = m_lpStream->Commit(STGC_DEFAULT);
    if (FAILED(hr))
        ThrowResult(hr);
}

void COleStreamFile::Close()
{
    if (m_lpStream != nullptr) {
        m_lpStream->Release();
        m_lpStream = nullptr;
    }
    m_strFileName.Empty();
}

void COleStreamFile::Abort() { Close(); }

BOOL COleStreamFile::GetStatus(CFileStatus& rStatus) const
{
    std::memset(&rStatus, 0, sizeof(rStatus));
    STATSTG stat{};
    if (m_lpStream == nullptr || FAILED(m_lpStream->Stat(&stat, STATFLAG_NONAME)))
        return FALSE;
    rStatus.m_size = static_cast<LONG>(stat.cbSize.QuadPart);
    rStatus.m_mtime = stat.mtime;
    rStatus.m_ctime = stat.ctime;
    rStatus.m_atime = stat.atime;
    return TRUE;
}
