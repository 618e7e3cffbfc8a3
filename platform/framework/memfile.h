// A file held in memory: it grows in steps of its grow size as it is written, or works over a
// caller's buffer (Attach), which it never reallocates unless given a grow size.
#pragma once

#include "platform/framework/file.h"

class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    // Works over the caller's buffer. With a grow size of 0 the whole buffer is the file and
    // it cannot grow; otherwise the file starts empty and grows by reallocating the buffer
    // (which must then come from this class's Alloc). The buffer is never freed here: Detach
    // hands it back.
    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Gives the buffer back to the caller, who owns it from then on; the file is then empty.
    BYTE* Detach();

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

protected:
    // The storage of the buffer; a derived file (global memory) replaces all three together.
    virtual BYTE* Alloc(DWORD nBytes);
    virtual BYTE* Realloc(BYTE* lpMem, DWORD nBytes);
    virtual void Free(BYTE* lpMem);
    // Makes the buffer at least dwNewLen bytes long; a fixed buffer that is too small throws
    // CMemoryException.
    void GrowFile(DWORD dwNewLen);

    UINT m_nGrowBytes;
    DWORD m_nPosition = 0;
    DWORD m_nBufferSize = 0;
    DWORD m_nFileSize = 0;
    BYTE* m_lpBuffer = nullptr;
    // TRUE when the buffer is ours to reallocate and free.
    BOOL m_bAutoDelete = TRUE;
};
