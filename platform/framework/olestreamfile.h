// COleStreamFile: a CFile over a stream of a compound file (IStream), so that an archive can
// read and write a document's streams. Failures are CFileExceptions whose m_lOsError is the
// storage's HRESULT.
#pragma once

#include "platform/framework/file.h"
#include "platform/ole/storage.h"

class COleStreamFile : public CFile {
    DECLARE_DYNAMIC(COleStreamFile)
public:
    // Wraps a stream the caller opened; the file takes a reference of its own.
    explicit COleStreamFile(IStream* lpStream = nullptr);
    ~COleStreamFile() override;

    // The stream of that name in the storage (CFile mode flags: modeRead/modeWrite/
    // modeReadWrite, modeCreate replaces an existing stream). FALSE with the cause in pError.
    BOOL OpenStream(IStorage* lpStorage, LPCSTR lpszStreamName, UINT nOpenFlags, CFileException* pError = nullptr);
    BOOL CreateStream(IStorage* lpStorage, LPCSTR lpszStreamName, UINT nOpenFlags, CFileException* pError = nullptr);
    void Attach(IStream* lpStream);
    // Gives the stream (and its reference) back to the caller.
    IStream* Detach();
    IStream* GetStream() const { return m_lpStream; }

    // The CFileException cause of a storage result code.
    static int CauseFromHResult(HRESULT hr);

    DWORD GetPosition() const override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    DWORD GetLength() const override;
    void SetLength(DWORD dwNewLen) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Flush() override;
    void Close() override;
    void Abort() override;
    BOOL GetStatus(CFileStatus& rStatus) const override;

private:
    [[noreturn]] void ThrowResult(HRESULT hr) const;
    BOOL openOrCreate(IStorage* lpStorage, LPCSTR lpszStreamName, UINT nOpenFlags, CFileException* pError, bool create);

    IStream* m_lpStream = nullptr;
};
