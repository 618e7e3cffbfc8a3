#include "tests/support/archivebytes.h"

#include "platform/framework/exceptions.h"

#include <cstdlib>

Bytes StoreBytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, 512);
    write(ar);
    ar.Close();
    DWORD nLength = file.GetLength();
    BYTE* lpBuffer = file.Detach();
    Bytes bytes(lpBuffer, lpBuffer + nLength);
    std::free(lpBuffer);
    return bytes;
}

void LoadBytes(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    Bytes copy(bytes);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load, 512);
    read(ar);
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Concat(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    try {
        LoadBytes(bytes, read);
    } catch (CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}
