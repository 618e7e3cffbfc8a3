// Files of the framework. CFile reads and writes a file of the system layer through its HANDLE;
// derived classes (memory files, compound-file streams) replace the storage. Every failure is a
// CFileException carrying the cause and the system's error code.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/object.h"

// What GetStatus reports. The times are the system's FILETIMEs (UTC); m_attribute holds the
// low byte of the file attributes (FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_DIRECTORY ...).
struct CFileStatus {
    FILETIME m_ctime;
    FILETIME m_mtime;
    FILETIME m_atime;
    LONG m_size;
    BYTE m_attribute;
    char m_szFullName[MAX_PATH];
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Wraps a handle the caller opened; the caller keeps closing it.
    explicit CFile(HANDLE hFile);
    // Opens the file or throws CFileException.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    // Closes the file when this object opened it; errors are dropped (call Close to see them).
    ~CFile() override;

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens a file by its Windows-style path. On failure returns FALSE and, when pError is
    // given, fills it with the cause; it never throws.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    virtual DWORD GetPosition() const;
    virtual LONG Seek(LONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
    virtual DWORD GetLength() const;
    virtual void SetLength(DWORD dwNewLen);

    // Reads up to nCount bytes; fewer (0 at the end) when the file ends.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes every byte or throws (a full disk is diskFull).
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Flush();
    virtual void Close();
    // Closes without reporting errors; harmless on a closed file.
    virtual void Abort();

    virtual BOOL GetStatus(CFileStatus& rStatus) const;
    static BOOL GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus);
    static void Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);
    static void Remove(LPCSTR lpszFileName);

    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;

    HANDLE m_hFile = INVALID_HANDLE_VALUE;

protected:
    // Throws the CFileException of the system's last error for this file.
    [[noreturn]] void ThrowLastError() const;

    CString m_strFileName;
    BOOL m_bCloseOnDelete = FALSE;
};
