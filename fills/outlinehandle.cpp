#include "fills/outlinehandle.h"

#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(WOutlineHandle, CObject, VERSIONABLE_SCHEMA | 1)

WOutlineHandle::WOutlineHandle(BOOL bSolid, WRCOutlineList* pList) : WAttrHandle(pList)
{
    Bind(new WRefCountOutline(bSolid), TRUE);
}

WOutlineHandle* WOutlineHandle::WOutlineHandleFromRecord(const OutlineRecord* pRecord, BOOL bDuplicate,
                                                         WRCOutlineList* pList)
{
    auto* pHandle = new WOutlineHandle(FALSE, pList);
    pHandle->Bind(new WRefCountOutline(pRecord, bDuplicate), TRUE);
    return pHandle;
}

WOutlineHandle* WOutlineHandle::WOutlineHandleFromPen(LONG nWidth, const ColorValue* pColor, int nDash,
                                                      int nStartArrow, int nEndArrow, WRCOutlineList* pList)
{
    auto* pHandle = new WOutlineHandle(FALSE, pList);
    pHandle->Bind(new WRefCountOutline(nWidth, pColor, nDash, nStartArrow, nEndArrow), TRUE);
    return pHandle;
}

WOutlineHandle* WOutlineHandle::WOutlineHandleCopy(const WOutlineHandle& other)
{
    return new WOutlineHandle(other);
}

WRefCountOutline* WOutlineHandle::makeCopy(BOOL bSolidDefault) const
{
    return m_pAttribute ? new WRefCountOutline(*m_pAttribute) : new WRefCountOutline(bSolidDefault);
}

int WOutlineHandle::SetOverprint(int nMode)
{
    if (!m_pAttribute || nMode == 0 || GetOverprint() == 0 || GetOverprint() == nMode)
        return 1;
    WRefCountOutline* pCopy = makeCopy(FALSE);
    pCopy->SetOverprint(nMode);
    return BindChanged(pCopy);
}

int WOutlineHandle::SetNone()
{
    return BindChanged(new WRefCountOutline(FALSE));
}

int WOutlineHandle::GetOverprint() const
{
    return m_pAttribute ? m_pAttribute->GetOverprint() : 0;
}

WORD WOutlineHandle::GetFlags() const
{
    return m_pAttribute ? m_pAttribute->m_record.flags : OutlineKindNone;
}

int WOutlineHandle::SetFlags(WORD wFlags)
{
    if (wFlags == GetFlags())
        return 0;
    WRefCountOutline* pCopy = makeCopy(TRUE);
    pCopy->m_record.flags = wFlags;
    return BindChanged(pCopy);
}

int WOutlineHandle::SetKind(int nKind)
{
    WORD wFlags = static_cast<WORD>((GetFlags() & ~OutlineKindMask) | (nKind & OutlineKindMask));
    return SetFlags(wFlags);
}

LONG WOutlineHandle::GetWidth() const
{
    return m_pAttribute && m_pAttribute->m_record.flags != OutlineKindNone ? m_pAttribute->m_record.width
                                                                          : 0;
}

int WOutlineHandle::SetWidth(LONG nWidth)
{
    if (nWidth == GetWidth())
        return 0;
    WRefCountOutline* pCopy = makeCopy(TRUE);
    if (pCopy->m_record.flags == OutlineKindNone)
        pCopy->m_record.flags = OutlineKindSolid;
    pCopy->m_record.width = nWidth;
    return BindChanged(pCopy);
}

int WOutlineHandle::GetPenMatrix(AffineMatrix* pMatrix) const
{
    if (!m_pAttribute)
        return 0;
    const OutlineRecord& record = m_pAttribute->m_record;
    if ((record.flags & 1) || !(record.flags & OutlineFollowsPenMatrix))
        return 0;
    *pMatrix = record.penMatrix;
    return 1;
}

const ColorValue* WOutlineHandle::GetColor() const
{
    return m_pAttribute && m_pAttribute->m_record.flags != OutlineKindNone ? &m_pAttribute->m_record.color
                                                                          : nullptr;
}

int WOutlineHandle::SetColor(const ColorValue* pColor)
{
    const ColorValue* pCurrent = GetColor();
    if (pCurrent && ClrEqual(pCurrent, pColor))
        return 0;
    WRefCountOutline* pCopy = makeCopy(TRUE);
    if (!m_pAttribute)
        pCopy->m_record.width = 1;
    if (pCopy->m_record.flags == OutlineKindNone)
        pCopy->m_record.flags = OutlineKindSolid;
    pCopy->m_record.color = *pColor;
    return BindChanged(pCopy);
}

int WOutlineHandle::CopyFrom(const WOutlineHandle& other, BOOL bColor, BOOL bPen)
{
    WRefCountOutline* pCopy = makeCopy(FALSE);
    WRefCountOutline none(FALSE);
    const WRefCountOutline* pSource = other.m_pAttribute ? other.m_pAttribute : &none;
    pCopy->CopyFrom(&pSource->m_record, bColor, bPen, FALSE);
    return BindChanged(pCopy);
}
