#include "fills/refcountoutline.h"

#include "fills/arrowlib.h"
#include "fills/attrhandle.h"
#include "fills/blocklists.h"
#include "fills/dashstyles.h"
#include "fills/fillarchive_internal.h"
#include "fills/penresources.h"
#include "platform/framework/archive.h"

#include <cstring>

IMPLEMENT_SERIAL(WRefCountOutline, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The largest arrowhead shape: 65535 nodes.
constexpr DWORD kMaxArrowBlockSize = 9 * 0xFFFFu + 11;

MemHandle duplicateArrow(MemHandle block)
{
    return block ? ArrowBlockIntern(MemDuplicate(0, block)) : 0;
}

} // namespace

WRefCountOutline::WRefCountOutline(BOOL bSolid)
{
    OutlineRecordInitDefault(&m_record, bSolid);
}

WRefCountOutline::WRefCountOutline(const OutlineRecord* pRecord, BOOL bDuplicate)
{
    std::memset(&m_record, 0, sizeof(m_record));
    if (pRecord)
        CopyFrom(pRecord, TRUE, TRUE, bDuplicate);
    else
        m_record.flags = OutlineKindNone;
}

WRefCountOutline::WRefCountOutline(LONG nWidth, const ColorValue* pColor, int nDash, int nStartArrow,
                                   int nEndArrow)
{
    OutlineRecordInitDefault(&m_record, TRUE);
    std::memset(&m_record.color, 0, sizeof(m_record.color));
    m_record.width = nWidth;
    if (pColor)
        m_record.color = *pColor;
    if (nDash > 0)
        (void)SetDashStyle(nDash);
    if (nStartArrow > 0)
        (void)SetArrowhead(0, nStartArrow);
    if (nEndArrow > 0)
        (void)SetArrowhead(1, nEndArrow);
}

WRefCountOutline::WRefCountOutline(const WRefCountOutline& other) : CObject()
{
    m_record = other.m_record;
}

int WRefCountOutline::CopyFrom(const OutlineRecord* pSource, BOOL bColor, BOOL bPen, BOOL bDuplicate)
{
    if (bPen) {
        ColorValue ownColor = m_record.color;
        m_record = *pSource;
        if (!bColor)
            m_record.color = ownColor;
        if (bDuplicate) {
            m_record.startArrow = duplicateArrow(m_record.startArrow);
            m_record.endArrow = duplicateArrow(m_record.endArrow);
        }
    } else if (bColor) {
        m_record.color = pSource->color;
    }
    return bColor || bPen;
}

BOOL WRefCountOutline::IsEqual(const WRefCountOutline* pOther) const
{
    return pOther && std::memcmp(&m_record, &pOther->m_record, sizeof(m_record)) == 0;
}

int WRefCountOutline::SetDashStyle(int nNumber)
{
    (void)PenDlgResourcesStart();
    return nNumber >= 1 && DashTableApply(nNumber - 1, &m_record) ? 1 : 0;
}

int WRefCountOutline::SetArrowhead(int nSlot, int nNumber)
{
    (void)PenDlgResourcesStart();
    if (nNumber < 0 || nNumber > ArrowLibCount())
        return 0;
    MemHandle block = 0;
    if (nNumber > 0) {
        block = duplicateArrow(ArrowLibGet(nNumber - 1));
        if (!block)
            return 0;
    }
    (nSlot == 0 ? m_record.startArrow : m_record.endArrow) = block;
    return 1;
}

int WRefCountOutline::SetOverprint(int nMode)
{
    if (m_record.flags == OutlineKindNone)
        return 0;
    m_record.psOptions.overprint = nMode == 1 ? 1 : 0;
    return 1;
}

int WRefCountOutline::GetOverprint() const
{
    if (m_record.flags == OutlineKindNone)
        return 0;
    return m_record.psOptions.overprint == 1 ? 1 : 2;
}

BOOL WRefCountOutline::DeleteUnheld()
{
    return WAttrHandle<WRefCountOutline, WRCOutlineList>::ReleaseUnheld(this);
}

void WRefCountOutline::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The arrowhead fields carry this program's handles; the reader only asks whether a
        // block follows.
        ar.Write(&m_record, sizeof(m_record));
        if (m_record.startArrow)
            FillWriteBlock(ar, m_record.startArrow);
        if (m_record.endArrow)
            FillWriteBlock(ar, m_record.endArrow);
        return;
    }
    m_nRefCount = 0;
    OutlineRecord record;
    FillReadExact(ar, &record, sizeof(record));
    if (record.dashCount > OUTLINE_MAX_DASHES)
        FillThrowDamaged();
    // The stored handles name nothing here: the record keeps only blocks read below.
    MemHandle storedStart = record.startArrow;
    MemHandle storedEnd = record.endArrow;
    record.startArrow = 0;
    record.endArrow = 0;
    m_record = record;
    if (storedStart)
        m_record.startArrow =
            FillReadInternedBlock(ar, kMaxArrowBlockSize, ArrowBlockIsValid, ArrowBlockIntern);
    if (storedEnd)
        m_record.endArrow =
            FillReadInternedBlock(ar, kMaxArrowBlockSize, ArrowBlockIsValid, ArrowBlockIntern);
}
