#include "fills/refcountfill.h"

#include "fills/attrhandle.h"
#include "fills/blocklists.h"
#include "fills/fillarchive_internal.h"
#include "fills/fillmodule.h"
#include "fills/texture.h"
#include "fills/tileimage.h"
#include "foundation/tmp.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

IMPLEMENT_SERIAL(WRefCountFill, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Two-colour pattern bitmaps are at most 256 by 256 pixels.
constexpr DWORD kMaxPatternBlockSize = 48 + 2 * 16 * 256;
// Large blocks go through the archive in pieces of this size.
constexpr DWORD kBlockPiece = 20479;
constexpr DWORD kPreviewIdOffset = FILL_PATTERN_NAME_LENGTH;

FillPatternTile* patternTile(FillRecord* record)
{
    return record && FillTypeHasPatternObject(record->type) ? reinterpret_cast<FillPatternTile*>(record)
                                                             : nullptr;
}

DWORD previewId(const BYTE* pObject)
{
    DWORD id;
    std::memcpy(&id, pObject + kPreviewIdOffset, sizeof(id));
    return id;
}

// Writes the data of a temporary block: u32 size and the bytes, or u32 0 when the block cannot
// be read.
void writeTmpBlock(CArchive& ar, DWORD id)
{
    LONG nSize = TmpGetSize(static_cast<int>(id));
    HMMIO mmio = nSize > 0 ? TmpOpen(static_cast<int>(id), 0) : nullptr;
    std::vector<char> data;
    if (mmio) {
        data.resize(static_cast<size_t>(nSize));
        if (TmpRead(mmio, data.data(), nSize) != nSize)
            data.clear();
        TmpClose(mmio);
    }
    ar << static_cast<DWORD>(data.size());
    if (!data.empty())
        ar.Write(data.data(), static_cast<UINT>(data.size()));
}

// Reads nSize bytes into a new temporary file block. The bytes are always consumed; returns the
// new id, or 0 when the block could not be made or written.
DWORD readTmpBlock(CArchive& ar, DWORD nSize)
{
    ar.EnsureAvailable(nSize);
    int id = 0;
    HMMIO mmio = TmpCreateFile(&id, nSize);
    std::vector<char> piece(std::min(nSize, kBlockPiece));
    bool ok = mmio != nullptr;
    for (DWORD done = 0; done < nSize;) {
        DWORD n = std::min(nSize - done, kBlockPiece);
        FillReadExact(ar, piece.data(), n);
        if (ok && TmpWrite(mmio, piece.data(), static_cast<LONG>(n)) != static_cast<LONG>(n))
            ok = false;
        done += n;
    }
    if (mmio && !TmpClose(mmio))
        ok = false;
    if (!ok && id) {
        TmpRelease(id);
        id = 0;
    }
    return static_cast<DWORD>(id);
}

} // namespace

PSOptions* FillRecordPSOptions(FillRecord* record)
{
    if (!record)
        return nullptr;
    switch (record->type) {
    case FillTypeUniform:
        return &reinterpret_cast<FillUniform*>(record)->psOptions;
    case FillTypeFountain:
        return &reinterpret_cast<FillFountain*>(record)->psOptions;
    case FillTypeTwoColorPattern:
    case FillTypeTwoColorPatternAlt:
        return &reinterpret_cast<FillTwoColorPattern*>(record)->psOptions;
    default:
        return nullptr;
    }
}

MemHandle FillPatternObjectCopy(MemHandle block)
{
    if (!block)
        return MemAlloc(0, 0, FILL_PATTERN_OBJECT_SIZE);
    MemHandle copy = MemDuplicate(0, block);
    BYTE* pObject = static_cast<BYTE*>(MemLock(copy, 0));
    if (!pObject || MemSize(copy) < FILL_PATTERN_OBJECT_SIZE) {
        MemFree(copy);
        return 0;
    }
    DWORD id = previewId(pObject);
    if (id) {
        // A cached preview is a tile image: every reference is also a use of the image.
        id = FillTileImageAddRef(id);
        std::memcpy(pObject + kPreviewIdOffset, &id, sizeof(id));
    }
    return copy;
}

void FillPatternObjectFree(MemHandle block)
{
    const BYTE* pObject = static_cast<const BYTE*>(MemLock(block, 0));
    if (!pObject)
        return;
    if (MemSize(block) >= FILL_PATTERN_OBJECT_SIZE)
        FillTileImageRelease(previewId(pObject));
    MemFree(block);
}

WRefCountFill::WRefCountFill(BOOL bUniform)
{
    if (bUniform) {
        ColorValue color = {ClrModelRGB, ClrPaletteUser, 0, {0, 64, 0, 0}};
        SetUniformColor(&color);
    } else if (AllocRecord(FillTypeNone)) {
        m_pRecord->type = FillTypeNone;
    }
}

WRefCountFill::WRefCountFill(const FillRecord* pRecord, BOOL bDuplicate)
{
    WORD type = pRecord ? pRecord->type : FillTypeNone;
    if (!AllocRecord(type))
        return;
    if (pRecord)
        CopyRecord(pRecord, bDuplicate);
    else
        m_pRecord->type = FillTypeNone;
}

WRefCountFill::WRefCountFill(const WRefCountFill& other) : CObject()
{
    if (other.m_pRecord && AllocRecord(other.m_pRecord->type))
        CopyRecord(other.m_pRecord, FALSE);
}

WRefCountFill::~WRefCountFill()
{
    FreeRecord();
}

DWORD WRefCountFill::AllocRecord(WORD type)
{
    FreeRecord();
    DWORD nSize = FillTypeMaxSize(type);
    void* p = ::operator new(nSize, std::nothrow);
    if (!p)
        return 0;
    std::memset(p, 0, nSize);
    m_pRecord = static_cast<FillRecord*>(p);
    return nSize;
}

void WRefCountFill::FreeRecord()
{
    if (!m_pRecord)
        return;
    if (FillPatternTile* pTile = patternTile(m_pRecord)) {
        // A tile image gives back its use with the block's reference; a vector pattern's
        // picture block is a plain file.
        FillTileImageRelease(pTile->imageId);
        // Every copy and load makes its own pattern object, so every record frees its own.
        FillPatternObjectFree(pTile->patternObject);
    }
    ::operator delete(m_pRecord);
    m_pRecord = nullptr;
}

void WRefCountFill::CopyRecord(const FillRecord* pSource, BOOL bDuplicate)
{
    std::memcpy(m_pRecord, pSource, FillTypeMaxSize(pSource->type));
    if (m_pRecord->type == FillTypeFountain) {
        // A fountain never claims more stops than it has room for, so what is stored loads.
        auto* pFountain = reinterpret_cast<FillFountain*>(m_pRecord);
        pFountain->stopCount = std::min<WORD>(pFountain->stopCount, FILL_FOUNTAIN_MAX_STOPS);
    }
    if (FillPatternTile* pTile = patternTile(m_pRecord)) {
        pTile->imageId = FillTileImageAddRef(pTile->imageId);
        pTile->patternObject = FillPatternObjectCopy(pTile->patternObject);
        SetPatternObjectOwner();
    } else if (bDuplicate && (pSource->type == FillTypeTwoColorPattern ||
                              pSource->type == FillTypeTwoColorPatternAlt)) {
        auto* pPattern = reinterpret_cast<FillTwoColorPattern*>(m_pRecord);
        if (pPattern->pattern)
            pPattern->pattern = PatternBlockIntern(MemDuplicate(0, pPattern->pattern));
    }
}

void WRefCountFill::SetPatternObjectOwner()
{
    FillPatternTile* pTile = patternTile(m_pRecord);
    BYTE* pObject = pTile ? static_cast<BYTE*>(MemLock(pTile->patternObject, 0)) : nullptr;
    if (!pObject || MemSize(pTile->patternObject) < FILL_PATTERN_OBJECT_SIZE)
        return;
    WRefCountFill* pOwner = this;
    std::memcpy(pObject + FILL_PATTERN_OBJECT_OWNER, &pOwner, sizeof(pOwner));
}

int WRefCountFill::SetUniformColor(const ColorValue* pColor)
{
    m_nRefCount = 0;
    m_dwTag = 0;
    if (!AllocRecord(FillTypeUniform))
        return 0;
    auto* pUniform = reinterpret_cast<FillUniform*>(m_pRecord);
    pUniform->header.type = FillTypeUniform;
    pUniform->color = *pColor;
    return 1;
}

DWORD WRefCountFill::RecordSize() const
{
    return FillRecordStoredSize(m_pRecord);
}

BOOL WRefCountFill::IsEqual(const WRefCountFill* pOther) const
{
    if (!pOther || GetType() != pOther->GetType() || m_dwTag != pOther->m_dwTag)
        return FALSE;
    DWORD nSize = RecordSize();
    if (nSize != pOther->RecordSize())
        return FALSE;
    return nSize == 0 || std::memcmp(m_pRecord, pOther->m_pRecord, nSize) == 0;
}

int WRefCountFill::SetOverprint(int nMode)
{
    PSOptions* pOptions = FillRecordPSOptions(m_pRecord);
    if (!pOptions)
        return 0;
    pOptions->overprint = nMode == 1 ? 1 : 0;
    return 1;
}

int WRefCountFill::GetOverprint() const
{
    const PSOptions* pOptions = FillRecordPSOptions(m_pRecord);
    if (!pOptions)
        return 0;
    return pOptions->overprint ? 1 : 2;
}

BOOL WRefCountFill::DeleteUnheld()
{
    return WAttrHandle<WRefCountFill, WRCFillList>::ReleaseUnheld(this);
}

void WRefCountFill::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        DWORD nSize = RecordSize();
        ar << static_cast<DWORD>(GetType()) << nSize << m_dwTag;
        if (!nSize)
            return;
        ar.Write(m_pRecord, nSize);
        switch (m_pRecord->type) {
        case FillTypeTwoColorPattern:
        case FillTypeTwoColorPatternAlt:
            if (MemHandle pattern = reinterpret_cast<FillTwoColorPattern*>(m_pRecord)->pattern)
                FillWriteBlock(ar, pattern);
            break;
        case FillTypeFullColorPattern:
            // Only a presentation's own file keeps the tile image; elsewhere the record is
            // stored as before, without it.
            if (FillArchiveKeepsTileImages(ar))
                FillTileImageStore(ar, reinterpret_cast<FillPatternTile*>(m_pRecord)->imageId);
            else
                ar << static_cast<DWORD>(0);
            break;
        case FillTypeTexture:
            // A texture's tile is not stored: it is rendered again when read.
            ar << static_cast<DWORD>(0);
            break;
        case FillTypeVectorPattern:
            if (DWORD id = reinterpret_cast<FillPatternTile*>(m_pRecord)->imageId)
                writeTmpBlock(ar, id);
            break;
        default:
            break;
        }
        return;
    }

    m_nRefCount = 0;
    DWORD nType = 0;
    DWORD nSize = 0;
    ar >> nType >> nSize >> m_dwTag;
    if (nSize == 0)
        return;
    // The record's own type word must agree with the type read before it, and the size must
    // be the one a writer gives that record: nothing may reach past the allocation.
    if (nType > 0xFFFF || nSize < sizeof(FillRecord) || nSize > FillTypeMaxSize(static_cast<WORD>(nType)))
        FillThrowDamaged();
    ar.EnsureAvailable(nSize);
    // The stored bytes are checked in a scratch record first: a record that fails its checks
    // never becomes ours, so the clean-up never takes its handles and ids (the writer's) or
    // its type word (which may name a larger record) for our own.
    DWORD nMax = FillTypeMaxSize(static_cast<WORD>(nType));
    std::unique_ptr<BYTE[]> pScratch(new (std::nothrow) BYTE[nMax]());
    if (!pScratch)
        AfxThrowMemoryException();
    auto* pStored = reinterpret_cast<FillRecord*>(pScratch.get());
    FillReadExact(ar, pStored, nSize);
    if (pStored->type != nType)
        FillThrowDamaged();
    if (pStored->type == FillTypeFountain &&
        reinterpret_cast<FillFountain*>(pStored)->stopCount > FILL_FOUNTAIN_MAX_STOPS)
        FillThrowDamaged();
    if (FillRecordStoredSize(pStored) != nSize)
        FillThrowDamaged();
    if (!AllocRecord(static_cast<WORD>(nType)))
        AfxThrowMemoryException();
    std::memcpy(m_pRecord, pStored, nMax);

    switch (m_pRecord->type) {
    case FillTypeTwoColorPattern:
    case FillTypeTwoColorPatternAlt: {
        auto* pPattern = reinterpret_cast<FillTwoColorPattern*>(m_pRecord);
        // The stored handle only says whether a bitmap follows.
        bool bFollows = pPattern->pattern != 0;
        pPattern->pattern = 0;
        if (bFollows)
            pPattern->pattern =
                FillReadInternedBlock(ar, kMaxPatternBlockSize, PatternBlockIsValid, PatternBlockIntern);
        break;
    }
    case FillTypeFullColorPattern:
    case FillTypeVectorPattern:
    case FillTypeTexture: {
        auto* pTile = reinterpret_cast<FillPatternTile*>(m_pRecord);
        // The stored pattern object and id are the writer's; none of them is ours to release.
        bool bHadId = pTile->imageId != 0;
        pTile->patternObject = 0;
        pTile->imageId = 0;
        if (m_pRecord->type == FillTypeVectorPattern) {
            DWORD nData = 0;
            if (bHadId)
                ar >> nData;
            if (nData)
                pTile->imageId = readTmpBlock(ar, nData);
            if (!pTile->imageId) {
                FreeRecord();
                return;
            }
        } else if (m_pRecord->type == FillTypeFullColorPattern) {
            // Without its tile image (files written before images were kept, and archives
            // other than a presentation's) a full-colour pattern reads back as no fill.
            pTile->imageId = FillTileImageLoad(ar);
            if (!pTile->imageId) {
                m_pRecord->type = FillTypeNone;
                break;
            }
        } else {
            // Writers store 0 here and no image data; nothing follows the word either way.
            DWORD nImage = 0;
            ar >> nImage;
            // The texture's tile is rendered again from its description (a texture that cannot
            // be rendered keeps its record and draws nothing).
            pTile->imageId = FillTileImageRenderTexture(
                reinterpret_cast<TextureRecord*>(reinterpret_cast<FillTexture*>(m_pRecord)->texture),
                FillTextureTilePixels, FillTextureTilePixels);
        }
        MemHandle object = FillPatternObjectCopy(0);
        if (!object) {
            FreeRecord();
            return;
        }
        pTile->patternObject = object;
        SetPatternObjectOwner();
        break;
    }
    default:
        break;
    }
}
