#include "fills/fillhandle.h"

#include "fills/tileimage.h"
#include "platform/framework/archive.h"

#include <cstring>

IMPLEMENT_SERIAL(WFillHandle, CObject, VERSIONABLE_SCHEMA | 1)

WFillHandle::WFillHandle(BOOL bUniform, WRCFillList* pList) : WAttrHandle(pList)
{
    Bind(new WRefCountFill(bUniform), TRUE);
}

WFillHandle* WFillHandle::WFillHandleFromColor(const ColorValue* pColor, WRCFillList* pList)
{
    auto* pHandle = new WFillHandle(FALSE, pList);
    pHandle->SetUniformColor(pColor);
    return pHandle;
}

WFillHandle* WFillHandle::WFillHandleFromRecord(const FillRecord* pRecord, BOOL bDuplicate,
                                                WRCFillList* pList)
{
    auto* pHandle = new WFillHandle(FALSE, pList);
    pHandle->Bind(new WRefCountFill(pRecord, bDuplicate), TRUE);
    return pHandle;
}

WFillHandle* WFillHandle::WFillHandleCopy(const WFillHandle& other)
{
    return new WFillHandle(other);
}

WRefCountFill* WFillHandle::makeCopy() const
{
    return m_pAttribute ? new WRefCountFill(*m_pAttribute) : new WRefCountFill(FALSE);
}

const FillPatternTile* WFillHandle::patternTile() const
{
    const FillRecord* pRecord = GetRecord();
    return pRecord && FillTypeHasPatternObject(pRecord->type) ? reinterpret_cast<const FillPatternTile*>(pRecord)
                                                               : nullptr;
}

int WFillHandle::AssignFrom(const WFillHandle& other)
{
    Bind(other.m_pAttribute, FALSE);
    return 1;
}

DWORD WFillHandle::GetTag() const
{
    return m_pAttribute ? m_pAttribute->m_dwTag : 0;
}

int WFillHandle::SetTag(DWORD dwTag)
{
    WRefCountFill* pCopy = makeCopy();
    pCopy->m_dwTag = dwTag;
    BindChanged(pCopy);
    return 0;
}

WORD WFillHandle::GetType() const
{
    return m_pAttribute ? m_pAttribute->GetType() : FillTypeNone;
}

int WFillHandle::SetNone()
{
    return BindChanged(new WRefCountFill(FALSE));
}

int WFillHandle::SetOverprint(int nMode)
{
    int nCurrent = GetOverprint();
    if (nCurrent == 0 || nMode == 0 || nMode == nCurrent)
        return 0;
    WRefCountFill* pCopy = makeCopy();
    pCopy->SetOverprint(nMode);
    return BindChanged(pCopy);
}

int WFillHandle::GetOverprint() const
{
    return m_pAttribute ? m_pAttribute->GetOverprint() : 0;
}

const FillTileParams* WFillHandle::GetTileParams() const
{
    WORD type = GetType();
    if (type < FillTypeTwoColorPattern || type > FillTypeTexture)
        return nullptr;
    // Every pattern and texture type keeps them at the same offset.
    return &reinterpret_cast<const FillTwoColorPattern*>(GetRecord())->tile;
}

int WFillHandle::SetTileParams(const FillTileParams* pParams)
{
    const FillTileParams* pCurrent = GetTileParams();
    if (!pCurrent || std::memcmp(pCurrent, pParams, sizeof(*pParams)) == 0)
        return 0;
    WRefCountFill* pCopy = makeCopy();
    reinterpret_cast<FillTwoColorPattern*>(pCopy->GetRecord())->tile = *pParams;
    return BindChanged(pCopy);
}

MemHandle WFillHandle::GetPatternObject() const
{
    const FillPatternTile* pTile = patternTile();
    return pTile ? pTile->patternObject : 0;
}

int WFillHandle::SetPatternObject(MemHandle block)
{
    const FillPatternTile* pTile = patternTile();
    if (!pTile || pTile->patternObject == block)
        return 0;
    WRefCountFill* pCopy = makeCopy();
    auto* pCopyTile = reinterpret_cast<FillPatternTile*>(pCopy->GetRecord());
    // The copy made a pattern object of its own; the given block's copy replaces it. Like every
    // copy it takes its own reference of a cached preview, which freeing the record gives back.
    FillPatternObjectFree(pCopyTile->patternObject);
    pCopyTile->patternObject = block ? FillPatternObjectCopy(block) : 0;
    pCopy->SetPatternObjectOwner();
    return BindChanged(pCopy);
}

const ColorValue* WFillHandle::GetUniformColor() const
{
    return GetType() == FillTypeUniform ? &reinterpret_cast<const FillUniform*>(GetRecord())->color : nullptr;
}

int WFillHandle::SetUniformColor(const ColorValue* pColor)
{
    if (GetType() > FillTypeUniform)
        return 0;
    auto* pFill = new WRefCountFill(FALSE);
    pFill->SetUniformColor(pColor);
    return BindChanged(pFill);
}

DWORD WFillHandle::GetImageId() const
{
    const FillPatternTile* pTile = patternTile();
    return pTile ? pTile->imageId : 0;
}

int WFillHandle::SetImageId(DWORD id)
{
    const FillPatternTile* pTile = patternTile();
    if (!pTile || pTile->imageId == id)
        return 0;
    WRefCountFill* pCopy = makeCopy();
    auto* pCopyTile = reinterpret_cast<FillPatternTile*>(pCopy->GetRecord());
    // A tile image is used as long as it is referred to: the record freed gives back both.
    FillTileImageRelease(pCopyTile->imageId);
    pCopyTile->imageId = FillTileImageAddRef(id);
    return BindChanged(pCopy);
}

void WFillHandle::GetTileRect(WorldRect* pRect) const
{
    *pRect = WorldRect{0, 0, 0, 0};
    if (const FillPatternTile* pTile = patternTile())
        *pRect = WorldRect{pTile->tileRect[0], pTile->tileRect[1], pTile->tileRect[2], pTile->tileRect[3]};
}

int WFillHandle::SetTileRect(const WorldRect* pRect)
{
    const FillPatternTile* pTile = patternTile();
    if (!pTile)
        return 0;
    const LONG rect[4] = {pRect->left, pRect->top, pRect->right, pRect->bottom};
    if (std::memcmp(pTile->tileRect, rect, sizeof(rect)) == 0)
        return 0;
    WRefCountFill* pCopy = makeCopy();
    std::memcpy(reinterpret_cast<FillPatternTile*>(pCopy->GetRecord())->tileRect, rect, sizeof(rect));
    return BindChanged(pCopy);
}
