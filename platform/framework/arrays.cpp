#include "platform/framework/arrays.h"

#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

IMPLEMENT_DYNAMIC(CObArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_DYNAMIC(CDWordArray, CObject)
IMPLEMENT_DYNAMIC(CWordArray, CObject)
IMPLEMENT_DYNAMIC(CByteArray, CObject)
IMPLEMENT_DYNAMIC(CStringArray, CObject)

namespace {

constexpr int kMaxStoredElements = 0xFFFF;

template <class ARRAY>
void storeElements(CArchive& ar, const ARRAY& array)
{
    if (array.GetSize() > kMaxStoredElements)
        AfxThrowArchiveException(CArchiveException::generic);
    ar << static_cast<WORD>(array.GetSize());
    for (int i = 0; i < array.GetSize(); ++i)
        ar << array.GetAt(i);
}

// Reads the count and checks that the stream still holds that many elements of at least
// nMinElementSize bytes before anything is allocated for them.
int readElementCount(CArchive& ar, UINT nMinElementSize)
{
    WORD wCount;
    ar >> wCount;
    ar.EnsureAvailable(static_cast<ULONGLONG>(wCount) * nMinElementSize);
    return wCount;
}

} // namespace

void CObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        storeElements(ar, *this);
        return;
    }
    // Every element takes at least its 16-bit reference.
    int nCount = readElementCount(ar, sizeof(WORD));
    RemoveAll();
    for (int i = 0; i < nCount; ++i)
        Add(ar.ReadObject(nullptr));
}

void CDWordArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        storeElements(ar, *this);
        return;
    }
    int nCount = readElementCount(ar, sizeof(DWORD));
    SetSize(nCount);
    for (int i = 0; i < nCount; ++i)
        ar >> ElementAt(i);
}
