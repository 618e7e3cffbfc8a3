#include "platform/framework/archive.h"

#include "platform/framework/exceptions.h"
#include "platform/framework/file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr WORD kNullTag = 0x0000;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kNewClassTag = 0xFFFF;
// Indices from 0x7FFF up: the escape, then the index in 32 bits (top bit set for a class).
constexpr WORD kBigIndexTag = 0x7FFF;
constexpr DWORD kBigClassFlag = 0x80000000;
// A 16-bit string length of 0xFFFE would announce a wide-character string, which this 8-bit
// program never writes.
constexpr WORD kWideStringTag = 0xFFFE;
constexpr WORD kLongStringTag = 0xFFFF;
constexpr BYTE kWordLengthTag = 0xFF;

// Counts the nesting of objects being loaded for the duration of one ReadObject.
class LoadDepthGuard {
public:
    explicit LoadDepthGuard(int& nDepth) : m_nDepth(nDepth) { ++m_nDepth; }
    ~LoadDepthGuard() { --m_nDepth; }
    LoadDepthGuard(const LoadDepthGuard&) = delete;
    LoadDepthGuard& operator=(const LoadDepthGuard&) = delete;

private:
    int& m_nDepth;
};

// The archives loading on this thread, newest first; ForgetLoadedObject walks them.
thread_local CArchive* t_pLoadingArchives = nullptr;

template <class T>
void storeLittleEndian(BYTE* lpBuf, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        lpBuf[i] = static_cast<BYTE>(static_cast<ULONGLONG>(value) >> (8 * i));
}

template <class T>
T loadLittleEndian(const BYTE* lpBuf)
{
    ULONGLONG value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<ULONGLONG>(lpBuf[i]) << (8 * i);
    return static_cast<T>(value);
}

} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize)
    : m_pFile(pFile), m_nMode(nMode), m_buffer(static_cast<size_t>(std::max(nBufSize, 128)))
{
    if (IsLoading()) {
        m_loadArray.push_back(LoadEntry{});
        LinkLoading();
    }
}

CArchive::~CArchive()
{
    UnlinkLoading();
    if (!m_pFile)
        return;
    if (m_nMode & bNoFlushOnDelete) {
        Abort();
        return;
    }
    // A destructor cannot report: the data of a failed final flush is lost, as the owner chose
    // by not calling Close.
    try {
        Close();
    } catch (...) {
        Abort();
    }
}

void CArchive::Throw(int cause) const
{
    if (m_pFile)
        AfxThrowArchiveException(cause, m_pFile->GetFilePath());
    AfxThrowArchiveException(cause);
}

void CArchive::CheckLoading() const
{
    if (!m_pFile)
        Throw(CArchiveException::generic);
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() const
{
    if (!m_pFile)
        Throw(CArchiveException::generic);
    if (IsLoading())
        Throw(CArchiveException::readOnly);
}

// ---------------------------------------------------------------------------------------------
// Bytes

void CArchive::FillBuffer(UINT nNeeded)
{
    UINT nHave = m_nBufMax - m_nBufCur;
    if (nHave >= nNeeded)
        return;
    std::memmove(m_buffer.data(), m_buffer.data() + m_nBufCur, nHave);
    m_nBufCur = 0;
    m_nBufMax = nHave;
    while (m_nBufMax < nNeeded) {
        UINT nRead = m_pFile->Read(m_buffer.data() + m_nBufMax,
                                   static_cast<UINT>(m_buffer.size()) - m_nBufMax);
        if (nRead == 0)
            break;
        m_nBufMax += nRead;
        if (m_nFileRemaining >= 0)
            m_nFileRemaining = std::max<LONGLONG>(0, m_nFileRemaining - nRead);
    }
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    BYTE* lpDest = static_cast<BYTE*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nMax) {
        if (m_nBufCur == m_nBufMax) {
            UINT nLeft = nMax - nDone;
            // Large reads bypass the buffer.
            if (nLeft >= m_buffer.size()) {
                UINT nRead = m_pFile->Read(lpDest + nDone, nLeft);
                if (m_nFileRemaining >= 0)
                    m_nFileRemaining = std::max<LONGLONG>(0, m_nFileRemaining - nRead);
                nDone += nRead;
                break;
            }
            FillBuffer(1);
            if (m_nBufCur == m_nBufMax)
                break;
        }
        UINT nCopy = std::min(nMax - nDone, m_nBufMax - m_nBufCur);
        std::memcpy(lpDest + nDone, m_buffer.data() + m_nBufCur, nCopy);
        m_nBufCur += nCopy;
        nDone += nCopy;
    }
    return nDone;
}

void CArchive::ReadExact(void* lpBuf, UINT nCount)
{
    // The scalars of a load come from the buffer: unread bytes are buffered only while loading
    // from a file (a storing archive keeps m_nBufMax at 0), so Read's checks were made when they
    // were filled.
    if (nCount != 0 && m_nBufCur < m_nBufMax && nCount <= m_nBufMax - m_nBufCur) {
        std::memcpy(lpBuf, m_buffer.data() + m_nBufCur, nCount);
        m_nBufCur += nCount;
        return;
    }
    if (Read(lpBuf, nCount) != nCount)
        Throw(CArchiveException::endOfFile);
}

void CArchive::Write(const void* lpBuf, UINT nCount)
{
    CheckStoring();
    const BYTE* lpSrc = static_cast<const BYTE*>(lpBuf);
    if (m_nBufCur + static_cast<size_t>(nCount) > m_buffer.size()) {
        Flush();
        if (nCount >= m_buffer.size()) {
            m_pFile->Write(lpSrc, nCount);
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_nBufCur, lpSrc, nCount);
    m_nBufCur += nCount;
}

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsStoring()) {
        if (m_nBufCur > 0)
            m_pFile->Write(m_buffer.data(), m_nBufCur);
        m_nBufCur = 0;
        return;
    }
    // Hand the bytes read ahead back to the file, so that it stands where the archive stopped.
    UINT nUnread = m_nBufMax - m_nBufCur;
    if (nUnread > 0)
        m_pFile->Seek(-static_cast<LONG>(nUnread), CFile::current);
    m_nBufCur = m_nBufMax = 0;
    m_nFileRemaining = -1;
}

void CArchive::Close()
{
    Flush();
    m_pFile = nullptr;
    UnlinkLoading();
}

void CArchive::Abort()
{
    m_pFile = nullptr;
    m_nBufCur = m_nBufMax = 0;
    UnlinkLoading();
}

void CArchive::LinkLoading()
{
    m_pNextLoading = t_pLoadingArchives;
    t_pLoadingArchives = this;
    m_bLinked = true;
}

void CArchive::UnlinkLoading()
{
    if (!m_bLinked)
        return;
    for (CArchive** ppLink = &t_pLoadingArchives; *ppLink; ppLink = &(*ppLink)->m_pNextLoading) {
        if (*ppLink == this) {
            *ppLink = m_pNextLoading;
            break;
        }
    }
    m_bLinked = false;
    m_pNextLoading = nullptr;
}

void CArchive::EnsureAvailable(ULONGLONG nBytes)
{
    CheckLoading();
    ULONGLONG nBuffered = m_nBufMax - m_nBufCur;
    if (nBytes <= nBuffered)
        return;
    if (m_nFileRemaining < 0) {
        LONGLONG nLeft = static_cast<LONGLONG>(m_pFile->GetLength()) -
                         static_cast<LONGLONG>(m_pFile->GetPosition());
        m_nFileRemaining = std::max<LONGLONG>(0, nLeft);
    }
    if (nBytes > nBuffered + static_cast<ULONGLONG>(m_nFileRemaining))
        Throw(CArchiveException::endOfFile);
}

// ---------------------------------------------------------------------------------------------
// Values

CArchive& CArchive::operator<<(BYTE by)
{
    Write(&by, 1);
    return *this;
}

CArchive& CArchive::operator<<(WORD w)
{
    BYTE bytes[2];
    storeLittleEndian(bytes, w);
    Write(bytes, sizeof(bytes));
    return *this;
}

CArchive& CArchive::operator<<(LONG l)
{
    return *this << static_cast<DWORD>(l);
}

CArchive& CArchive::operator<<(DWORD dw)
{
    BYTE bytes[4];
    storeLittleEndian(bytes, dw);
    Write(bytes, sizeof(bytes));
    return *this;
}

CArchive& CArchive::operator<<(float f)
{
    DWORD dw;
    static_assert(sizeof(dw) == sizeof(f), "float must be 32 bits");
    std::memcpy(&dw, &f, sizeof(dw));
    return *this << dw;
}

CArchive& CArchive::operator<<(double d)
{
    ULONGLONG qw;
    static_assert(sizeof(qw) == sizeof(d), "double must be 64 bits");
    std::memcpy(&qw, &d, sizeof(qw));
    BYTE bytes[8];
    storeLittleEndian(bytes, qw);
    Write(bytes, sizeof(bytes));
    return *this;
}

CArchive& CArchive::operator<<(const CString& str)
{
    DWORD nLength = static_cast<DWORD>(str.GetLength());
    if (nLength < kWordLengthTag) {
        *this << static_cast<BYTE>(nLength);
    } else if (nLength < kWideStringTag) {
        *this << kWordLengthTag << static_cast<WORD>(nLength);
    } else {
        *this << kWordLengthTag << kLongStringTag << nLength;
    }
    Write(static_cast<LPCSTR>(str), nLength);
    return *this;
}

CArchive& CArchive::operator<<(const CObject* pOb)
{
    WriteObject(pOb);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& by)
{
    ReadExact(&by, 1);
    return *this;
}

CArchive& CArchive::operator>>(WORD& w)
{
    BYTE bytes[2];
    ReadExact(bytes, sizeof(bytes));
    w = loadLittleEndian<WORD>(bytes);
    return *this;
}

CArchive& CArchive::operator>>(LONG& l)
{
    DWORD dw;
    *this >> dw;
    l = static_cast<LONG>(dw);
    return *this;
}

CArchive& CArchive::operator>>(DWORD& dw)
{
    BYTE bytes[4];
    ReadExact(bytes, sizeof(bytes));
    dw = loadLittleEndian<DWORD>(bytes);
    return *this;
}

CArchive& CArchive::operator>>(float& f)
{
    DWORD dw;
    *this >> dw;
    std::memcpy(&f, &dw, sizeof(f));
    return *this;
}

CArchive& CArchive::operator>>(double& d)
{
    BYTE bytes[8];
    ReadExact(bytes, sizeof(bytes));
    ULONGLONG qw = loadLittleEndian<ULONGLONG>(bytes);
    std::memcpy(&d, &qw, sizeof(d));
    return *this;
}

CArchive& CArchive::operator>>(CString& str)
{
    BYTE byLength;
    *this >> byLength;
    DWORD nLength = byLength;
    if (byLength == kWordLengthTag) {
        WORD wLength;
        *this >> wLength;
        nLength = wLength;
        if (wLength == kWideStringTag)
            Throw(CArchiveException::generic);
        if (wLength == kLongStringTag)
            *this >> nLength;
    }
    if (nLength > 0x7FFFFFFF)
        Throw(CArchiveException::endOfFile);
    EnsureAvailable(nLength);
    CString result;
    ReadExact(result.GetBufferSetLength(static_cast<int>(nLength)), nLength);
    str = std::move(result);
    return *this;
}

CArchive& CArchive::operator>>(CObject*& pOb)
{
    pOb = ReadObject(nullptr);
    return *this;
}

BOOL CArchive::ReadString(CString& rString)
{
    CheckLoading();
    std::string line;
    BOOL bAny = FALSE;
    for (;;) {
        FillBuffer(1);
        if (m_nBufCur == m_nBufMax)
            break;
        bAny = TRUE;
        char ch = static_cast<char>(m_buffer[m_nBufCur++]);
        if (ch == '\n')
            break;
        line += ch;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(line.data(), static_cast<int>(line.size()));
    return bAny;
}

void CArchive::WriteString(LPCSTR lpsz)
{
    if (lpsz)
        Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

// ---------------------------------------------------------------------------------------------
// Classes and objects

void CArchive::WriteIndexTag(DWORD nIndex, bool bClass)
{
    if (nIndex < kBigIndexTag)
        *this << static_cast<WORD>(bClass ? kClassTag | nIndex : nIndex);
    else
        *this << kBigIndexTag << (bClass ? kBigClassFlag | nIndex : nIndex);
}

DWORD CArchive::NextMapIndex()
{
    if (m_nMapCount > kMaxMapIndex)
        Throw(CArchiveException::badIndex);
    return m_nMapCount++;
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckStoring();
    if (!pClassRef || pClassRef->m_wSchema == NON_SERIAL_SCHEMA || !pClassRef->m_pfnCreateObject)
        Throw(CArchiveException::badClass);
    auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end()) {
        WriteIndexTag(it->second, true);
        return;
    }
    size_t nNameLength = std::strlen(pClassRef->m_lpszClassName);
    m_storeMap[pClassRef] = NextMapIndex();
    *this << kNewClassTag << static_cast<WORD>(pClassRef->m_wSchema)
          << static_cast<WORD>(nNameLength);
    Write(pClassRef->m_lpszClassName, static_cast<UINT>(nNameLength));
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema,
                                   DWORD* pObTag)
{
    CheckLoading();
    WORD wTag;
    *this >> wTag;
    // The tag as an object index, or with kBigClassFlag a class index.
    DWORD nTag = (wTag & kClassTag) ? kBigClassFlag | (wTag & ~kClassTag) : wTag;
    if (wTag == kBigIndexTag)
        *this >> nTag;
    CRuntimeClass* pClass = nullptr;
    UINT nSchema = 0;
    if (wTag == kNewClassTag) {
        WORD wSchema, wNameLength;
        *this >> wSchema >> wNameLength;
        EnsureAvailable(wNameLength);
        std::string name(wNameLength, '\0');
        ReadExact(name.data(), wNameLength);
        pClass = CRuntimeClass::FromName(name.c_str());
        if (!pClass || name.size() != std::strlen(name.c_str()))
            Throw(CArchiveException::badClass);
        if (!(pClass->m_wSchema & VERSIONABLE_SCHEMA) &&
            wSchema != static_cast<WORD>(pClass->m_wSchema))
            Throw(CArchiveException::badSchema);
        nSchema = wSchema;
        NextMapIndex();
        LoadEntry entry;
        entry.pClass = pClass;
        entry.nSchema = nSchema;
        AddLoadEntry(entry);
    } else if (nTag & kBigClassFlag) {
        DWORD nIndex = nTag & ~kBigClassFlag;
        if (nIndex == 0 || nIndex >= m_loadArray.size() || !m_loadArray[nIndex].pClass)
            Throw(CArchiveException::badIndex);
        pClass = m_loadArray[nIndex].pClass;
        nSchema = m_loadArray[nIndex].nSchema;
    } else {
        if (!pObTag)
            Throw(CArchiveException::badIndex);
        *pObTag = nTag;
        return nullptr;
    }
    if (pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested))
        Throw(CArchiveException::badClass);
    m_nObjectSchema = nSchema;
    if (pSchema)
        *pSchema = nSchema;
    return pClass;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

UINT CArchive::GetObjectSchema()
{
    UINT nSchema = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return nSchema;
}

void CArchive::MapObject(const CObject* pOb)
{
    if (!pOb)
        return;
    if (IsStoring()) {
        if (m_storeMap.find(pOb) == m_storeMap.end())
            m_storeMap[pOb] = NextMapIndex();
    } else {
        NextMapIndex();
        LoadEntry entry;
        entry.pOb = const_cast<CObject*>(pOb);
        AddLoadEntry(entry);
    }
}

size_t CArchive::LoadIndex::Home(const CObject* pOb) const
{
    // Fibonacci hashing: allocations are aligned, so the low bits alone would cluster.
    auto nKey = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pOb));
    return static_cast<size_t>((nKey * 0x9E3779B97F4A7C15ull) >> m_nShift);
}

// The slot holding the object, or the empty slot where it would go.
size_t CArchive::LoadIndex::SlotOf(const CObject* pOb) const
{
    size_t nMask = m_slots.size() - 1;
    size_t i = Home(pOb);
    while (m_slots[i].pOb && m_slots[i].pOb != pOb)
        i = (i + 1) & nMask;
    return i;
}

void CArchive::LoadIndex::Grow()
{
    std::vector<Slot> old(m_slots.empty() ? 64 : m_slots.size() * 2);
    old.swap(m_slots);
    m_nShift = 64;
    for (size_t n = m_slots.size(); n > 1; n >>= 1)
        --m_nShift;
    for (const Slot& slot : old) {
        if (slot.pOb)
            m_slots[SlotOf(slot.pOb)] = slot;
    }
}

void CArchive::LoadIndex::Insert(const CObject* pOb, DWORD nIndex)
{
    if ((m_nCount + 1) * 2 > m_slots.size())
        Grow();
    Slot& slot = m_slots[SlotOf(pOb)];
    if (!slot.pOb) {
        slot.pOb = pOb;
        ++m_nCount;
    }
    slot.nIndex = nIndex;
}

DWORD CArchive::LoadIndex::Find(const CObject* pOb) const
{
    if (m_nCount == 0)
        return 0;
    return m_slots[SlotOf(pOb)].nIndex;
}

void CArchive::LoadIndex::Erase(const CObject* pOb)
{
    if (m_nCount == 0)
        return;
    size_t nMask = m_slots.size() - 1;
    size_t i = SlotOf(pOb);
    if (!m_slots[i].pOb)
        return;
    // Backward-shift deletion: every later entry of the probe run whose home does not lie
    // cyclically in (i, j] moves into the hole, so no tombstones are left behind.
    for (size_t j = (i + 1) & nMask; m_slots[j].pOb; j = (j + 1) & nMask) {
        size_t k = Home(m_slots[j].pOb);
        bool bStays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
        if (bStays)
            continue;
        m_slots[i] = m_slots[j];
        i = j;
    }
    m_slots[i] = Slot{};
    --m_nCount;
}

void CArchive::LoadIndex::Clear()
{
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_nCount = 0;
}

void CArchive::AddLoadEntry(const LoadEntry& entry)
{
    if (entry.pOb)
        m_loadIndex.Insert(entry.pOb, static_cast<DWORD>(m_loadArray.size()));
    m_loadArray.push_back(entry);
}

void CArchive::TruncateLoadMap(size_t nMark)
{
    if (nMark <= 1) {
        m_loadIndex.Clear();
    } else {
        for (size_t i = nMark; i < m_loadArray.size(); ++i) {
            if (m_loadArray[i].pOb)
                m_loadIndex.Erase(m_loadArray[i].pOb);
        }
    }
    m_loadArray.resize(nMark);
    m_nMapCount = static_cast<DWORD>(nMark);
}

void CArchive::FreeOrphans(size_t nFrom)
{
    // An object is made while its maker loads, so makers come before what they made: walking
    // forwards, an object whose maker is gone and that no counted reference holds has no
    // owner left, and freeing it frees (and forgets) what it owns in turn. An object still
    // held waits for its holders; one freed later lets go of it, so the walk repeats until it
    // frees nothing more.
    for (bool bFreed = true; bFreed;) {
        bFreed = false;
        for (size_t i = nFrom; i < m_loadArray.size(); ++i) {
            const LoadEntry& entry = m_loadArray[i];
            if (!entry.pOb || !entry.bCreated || m_loadArray[entry.nCreator].pOb)
                continue;
            if (entry.pOb->DeleteUnheld())
                bFreed = true;
        }
    }
}

void CArchive::FreeUnheldObjects()
{
    CheckLoading();
    FreeOrphans(1);
}

void CArchive::ForgetLoadedObject(const CObject* pOb)
{
    for (CArchive* pArchive = t_pLoadingArchives; pArchive; pArchive = pArchive->m_pNextLoading) {
        DWORD nIndex = pArchive->m_loadIndex.Find(pOb);
        if (nIndex == 0)
            continue;
        pArchive->m_loadArray[nIndex].pOb = nullptr;
        pArchive->m_loadIndex.Erase(pOb);
    }
}

void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    if (!pOb) {
        *this << kNullTag;
        return;
    }
    auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end()) {
        WriteIndexTag(it->second, false);
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    m_storeMap[pOb] = NextMapIndex();
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    return ReadObjectReference(pClassRefRequested, BackRefs::any);
}

CObject* CArchive::ReadNewObject(const CRuntimeClass* pClassRefRequested)
{
    return ReadObjectReference(pClassRefRequested, BackRefs::none);
}

CObject* CArchive::ReadHeldObject(const CRuntimeClass* pClassRefRequested)
{
    return ReadObjectReference(pClassRefRequested, BackRefs::finished);
}

CObject* CArchive::ReadBackReference(const CRuntimeClass* pClassRefRequested)
{
    return ReadObjectReference(pClassRefRequested, BackRefs::only);
}

CObject* CArchive::ReadObjectReference(const CRuntimeClass* pClassRefRequested, BackRefs backRefs)
{
    CheckLoading();
    size_t nMark = m_loadArray.size();
    UINT nSchema = 0;
    DWORD nObTag = 0;
    CRuntimeClass* pClass = ReadClass(pClassRefRequested, &nSchema, &nObTag);
    if (!pClass) {
        if (nObTag == kNullTag)
            return nullptr;
        if (backRefs == BackRefs::none)
            Throw(CArchiveException::badIndex);
        // An index past the map, a class's or a freed object's names nothing that may be
        // handed out.
        if (nObTag >= m_loadArray.size() || !m_loadArray[nObTag].pOb)
            Throw(CArchiveException::badIndex);
        if (backRefs == BackRefs::finished && m_loadArray[nObTag].bLoading)
            Throw(CArchiveException::badIndex);
        CObject* pOb = m_loadArray[nObTag].pOb;
        if (pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            Throw(CArchiveException::badClass);
        return pOb;
    }

    if (backRefs == BackRefs::only)
        Throw(CArchiveException::badIndex);
    if (m_nLoadDepth >= kMaxLoadDepth)
        Throw(CArchiveException::generic);
    LoadDepthGuard depth(m_nLoadDepth);
    std::unique_ptr<CObject> pOb(pClass->CreateObject());
    if (!pOb)
        Throw(CArchiveException::badClass);
    NextMapIndex();
    size_t nIndex = m_loadArray.size();
    LoadEntry entry;
    entry.pOb = pOb.get();
    entry.bLoading = true;
    entry.bCreated = true;
    entry.nCreator = m_nLoadingEntry;
    AddLoadEntry(entry);
    const size_t nEnclosing = m_nLoadingEntry;
    m_nLoadingEntry = nIndex;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        m_nLoadingEntry = nEnclosing;
        // The object and whatever was read inside it are gone: what it owned goes with it,
        // what nobody took is freed here, and their indices are forgotten so that nothing can
        // refer back to them.
        if (!m_loadArray[nIndex].pOb)
            (void)pOb.release(); // a holder inside it freed it already
        pOb.reset();
        FreeOrphans(nIndex + 1);
        TruncateLoadMap(nMark);
        throw;
    }
    m_nLoadingEntry = nEnclosing;
    if (!m_loadArray[nIndex].pOb) {
        // The object was freed while it loaded (a holder inside it let it go): there is
        // nothing left to hand out or to delete.
        (void)pOb.release();
        Throw(CArchiveException::badIndex);
    }
    m_loadArray[nIndex].bLoading = false;
    return pOb.release();
}
