#include "document/pageformat.h"

#include "objects/vistobject.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

#include <algorithm>
#include <array>

IMPLEMENT_SERIAL(WInnerPageFormat, WUndoableObject, 1)
IMPLEMENT_SERIAL(CPageFormat, WUndoableObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CPageFormatCollection, CCollection, 1)

namespace {

constexpr int kChangePageFormat = WVistObject::ChangePageFormat;

// A recorded attribute value: up to four int32.
typedef std::array<LONG, 4> FormatValues;

void NotifyFormat(WObject* pFormat, int nPhase, void* pData)
{
    if (pFormat->m_nNotify)
        pFormat->NotifyObservers(nPhase, kChangePageFormat, pData);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// WInnerPageFormat

WInnerPageFormat::WInnerPageFormat(const WInnerPageFormat& other) : WUndoableObject()
{
    std::copy(std::begin(other.m_values), std::end(other.m_values), std::begin(m_values));
}

WInnerPageFormat::Span WInnerPageFormat::SpanOf(int nId)
{
    switch (nId) {
    case AttrSize:
        return {kWidth, 2};
    case AttrMargins:
        return {kLeft, 4};
    case AttrPaperSize:
        return {kPaperSize, 1};
    case AttrOrientation:
        return {kOrientation, 1};
    case AttrPageKind:
        return {kPageKind, 1};
    case AttrSetupValue2:
        return {kSetupValue2, 1};
    default:
        return {0, 0};
    }
}

WAttrValue WInnerPageFormat::GetAttribute(int nId)
{
    Span span = SpanOf(nId);
    if (span.nCount == 0)
        return WUndoableObject::GetAttribute(nId);
    auto* pValues = new FormatValues{};
    std::copy_n(m_values + span.nFirst, span.nCount, pValues->begin());
    return reinterpret_cast<WAttrValue>(pValues);
}

void WInnerPageFormat::SetAttribute(int nId, WAttrValue* pValue)
{
    Span span = SpanOf(nId);
    if (span.nCount == 0) {
        WUndoableObject::SetAttribute(nId, pValue);
        return;
    }
    NotifyFormat(this, PhaseAfter, this);
    auto* pValues = reinterpret_cast<FormatValues*>(*pValue);
    NotifyFormat(this, PhaseBefore, nullptr);
    std::swap_ranges(m_values + span.nFirst, m_values + span.nFirst + span.nCount,
                     pValues->begin());
    NotifyFormat(this, PhaseAfter, nullptr);
}

void WInnerPageFormat::FreeAttribute(int nId, WAttrValue value)
{
    if (SpanOf(nId).nCount == 0) {
        WUndoableObject::FreeAttribute(nId, value);
        return;
    }
    delete reinterpret_cast<FormatValues*>(value);
}

void WInnerPageFormat::SetValues(int nId, const LONG* pValues)
{
    Span span = SpanOf(nId);
    RecordAttribute(nId);
    NotifyFormat(this, PhaseBefore, this);
    std::copy_n(pValues, span.nCount, m_values + span.nFirst);
    NotifyFormat(this, PhaseAfter, this);
}

void WInnerPageFormat::SetPageSize(LONG nWidth, LONG nHeight)
{
    const LONG values[] = {nWidth, nHeight};
    SetValues(AttrSize, values);
}

void WInnerPageFormat::SetMargins(LONG nLeft, LONG nTop, LONG nRight, LONG nBottom)
{
    const LONG values[] = {nLeft, nTop, nRight, nBottom};
    SetValues(AttrMargins, values);
}

void WInnerPageFormat::SetPaperSize(LONG nPaperSize, LONG nWidth, LONG nHeight)
{
    SetValues(AttrPaperSize, &nPaperSize);
    SetPageSize(nWidth, nHeight);
}

void WInnerPageFormat::SetOrientation(LONG nOrientation)
{
    SetValues(AttrOrientation, &nOrientation);
}

void WInnerPageFormat::SetPageKind(LONG nKind)
{
    SetValues(AttrPageKind, &nKind);
}

void WInnerPageFormat::SetSetupValue2(LONG nValue)
{
    SetValues(AttrSetupValue2, &nValue);
}

RECT WInnerPageFormat::GetMargins() const
{
    return RECT{m_values[kLeft], m_values[kTop], m_values[kRight], m_values[kBottom]};
}

void WInnerPageFormat::Serialize(CArchive& ar)
{
    WUndoableObject::Serialize(ar);
    for (LONG& value : m_values) {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    // Pages are drawn and fitted by their proportions: a page without width or height is
    // damaged data.
    if (ar.IsLoading() && (m_values[kWidth] <= 0 || m_values[kHeight] <= 0))
        AfxThrowArchiveException(CArchiveException::generic);
}

// ---------------------------------------------------------------------------------------------
// CPageFormat

// The page format's own (1, 1001) and (2, 1001) around an inner setter.
class CPageFormat::ChangeScope {
public:
    explicit ChangeScope(CPageFormat* pFormat) : m_pFormat(pFormat)
    {
        NotifyFormat(m_pFormat, PhaseBefore, m_pFormat);
    }
    ~ChangeScope() { NotifyFormat(m_pFormat, PhaseAfter, m_pFormat); }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    CPageFormat* m_pFormat;
};

CPageFormat::CPageFormat(const CPageFormat& other)
    : WUndoableObject(),
      m_pInner(other.m_pInner ? new WInnerPageFormat(*other.m_pInner) : new WInnerPageFormat)
{
}

CPageFormat::CPageFormat(WInnerPageFormat* pInner) : m_pInner(pInner)
{
    if (m_pInner)
        ++m_pInner->m_nRefCount;
}

CPageFormat::CPageFormat(LONG nPageKind, LONG nPaperSize, LONG nOrientation, LONG nWidth,
                         LONG nHeight)
    : m_pInner(new WInnerPageFormat)
{
    // A new inner format has no history and no observers: nothing is recorded or told.
    m_pInner->SetPageKind(nPageKind);
    m_pInner->SetPaperSize(nPaperSize, nWidth, nHeight);
    m_pInner->SetOrientation(nOrientation);
}

CPageFormat::~CPageFormat()
{
    if (m_pInner)
        m_pInner->Release();
}

void CPageFormat::AddObserver(WObject* pObserver)
{
    if (m_pInner)
        m_pInner->AddObserver(pObserver);
}

void CPageFormat::RemoveObserver(WObject* pObserver)
{
    if (m_pInner)
        m_pInner->RemoveObserver(pObserver);
}

WTransactionList* CPageFormat::SetTransactionList(WTransactionList* pHistory)
{
    if (m_pInner)
        m_pInner->SetTransactionList(pHistory);
    return WUndoableObject::SetTransactionList(pHistory);
}

WAttrValue CPageFormat::GetAttribute(int nId)
{
    if (nId == AttrRefCount || !m_pInner)
        return WUndoableObject::GetAttribute(nId);
    return m_pInner->GetAttribute(nId);
}

void CPageFormat::SetAttribute(int nId, WAttrValue* pValue)
{
    if (nId == AttrRefCount || !m_pInner) {
        WUndoableObject::SetAttribute(nId, pValue);
        return;
    }
    m_pInner->SetAttribute(nId, pValue);
}

void CPageFormat::FreeAttribute(int nId, WAttrValue value)
{
    if (nId == AttrRefCount || !m_pInner) {
        WUndoableObject::FreeAttribute(nId, value);
        return;
    }
    m_pInner->FreeAttribute(nId, value);
}

SIZE* CPageFormat::GetPageSize(SIZE* pSize) const
{
    pSize->cx = m_pInner->GetPageWidth();
    pSize->cy = m_pInner->GetPageHeight();
    return pSize;
}

RECT* CPageFormat::GetMargins(RECT* pMargins) const
{
    *pMargins = m_pInner->GetMargins();
    return pMargins;
}

void CPageFormat::SetMargins(LONG nLeft, LONG nTop, LONG nRight, LONG nBottom)
{
    ChangeScope scope(this);
    m_pInner->SetMargins(nLeft, nTop, nRight, nBottom);
}

void CPageFormat::SetPageKind(LONG nKind)
{
    m_pInner->SetPageKind(nKind);
}

void CPageFormat::SetOrientation(LONG nOrientation)
{
    ChangeScope scope(this);
    m_pInner->SetOrientation(nOrientation);
}

void CPageFormat::SetPaperSize(LONG nPaperSize, LONG nWidth, LONG nHeight)
{
    ChangeScope scope(this);
    m_pInner->SetPaperSize(nPaperSize, nWidth, nHeight);
}

void CPageFormat::SetPageSize(LONG nWidth, LONG nHeight)
{
    ChangeScope scope(this);
    m_pInner->SetPageSize(nWidth, nHeight);
}

void CPageFormat::SetSetupValue2(LONG nValue)
{
    ChangeScope scope(this);
    m_pInner->SetSetupValue2(nValue);
}

void CPageFormat::Serialize(CArchive& ar)
{
    WUndoableObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_pInner);
        return;
    }
    auto* pInner = static_cast<WInnerPageFormat*>(ar.ReadObject(RUNTIME_CLASS(WInnerPageFormat)));
    // Every accessor reads the inner format: a format without one is damaged data.
    if (!pInner)
        AfxThrowArchiveException(CArchiveException::generic);
    ++pInner->m_nRefCount;
    if (m_pInner)
        m_pInner->Release();
    m_pInner = pInner;
}

// ---------------------------------------------------------------------------------------------
// CPageFormatCollection

CPageFormat* CPageFormatCollection::GetFormat(int nIndex) const
{
    return nIndex == -1 ? nullptr : static_cast<CPageFormat*>(GetAt(nIndex));
}

CObject* CPageFormatCollection::ReadElement(CArchive& ar)
{
    // The list owns each of its formats, by the reference a new format starts with; pages
    // link to them later by back-references, which they count.
    auto* pFormat = static_cast<CPageFormat*>(ar.ReadNewObject(RUNTIME_CLASS(CPageFormat)));
    AddReference(pFormat);
    return pFormat;
}
