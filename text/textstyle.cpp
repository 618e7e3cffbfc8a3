#include "text/textstyle.h"

#include "platform/system/littleendian.h"
#include "text/text_internal.h"
#include "text/textattrset.h"

#include <cstring>

namespace {

// Presence words of the handle slots of the fill, outline and bullet records: the stream form
// keeps no addresses, only whether a handle follows the record.
constexpr DWORD kHandlePresent = 1;

} // namespace

CTextStyle::~CTextStyle()
{
    TxtFreeFill(m_fill);
    TxtFreeOutline(m_outline);
    TxtFreeFill(m_bulletFill);
    TxtFreeOutline(m_bulletOutline);
    if (m_attributes)
        LMDestroyKeyedList(m_attributes);
}

BOOL CTextStyle::Create()
{
    if (!m_attributes)
        m_attributes = LMCreateKeyedList(0);
    return m_attributes != 0;
}

BOOL CTextStyle::Has(DWORD tag) const
{
    return m_attributes && LMHasKey(m_attributes, tag);
}

const BYTE* CTextStyle::Get(DWORD tag) const
{
    if (!m_attributes)
        return nullptr;
    void* block = MemLock(m_attributes, 0);
    if (!block)
        return nullptr;
    int size = 0;
    return static_cast<const BYTE*>(LMFindKey(block, tag, &size));
}

LONG CTextStyle::Size(DWORD tag) const
{
    return m_attributes ? LMGetSizeByKey(m_attributes, tag) : 0;
}

BOOL CTextStyle::Set(DWORD tag, const void* data, LONG size)
{
    if (!m_attributes || size < 0)
        return FALSE;
    if (size == 0) {
        Remove(tag);
        return TRUE;
    }
    return LMSetByKey(m_attributes, tag, data, size) == 0;
}

void CTextStyle::Remove(DWORD tag)
{
    if (!m_attributes)
        return;
    if (LMSetByKey(m_attributes, tag, nullptr, 0) != 0)
        return;
    if (tag == kStyleTagFill)
        TxtFreeFill(m_fill);
    else if (tag == kStyleTagOutline)
        TxtFreeOutline(m_outline);
    else if (tag == kStyleTagBullet) {
        TxtFreeFill(m_bulletFill);
        TxtFreeOutline(m_bulletOutline);
    }
}

BOOL CTextStyle::SetFill(WFillHandle* fill)
{
    BYTE word[4];
    platform::LePut32(word, kHandlePresent);
    if (!Set(kStyleTagFill, word, 4)) {
        TxtFreeFill(fill);
        return FALSE;
    }
    TxtFreeFill(m_fill);
    m_fill = fill;
    return TRUE;
}

BOOL CTextStyle::SetOutline(WOutlineHandle* outline)
{
    BYTE word[4];
    platform::LePut32(word, kHandlePresent);
    if (!Set(kStyleTagOutline, word, 4)) {
        TxtFreeOutline(outline);
        return FALSE;
    }
    TxtFreeOutline(m_outline);
    m_outline = outline;
    return TRUE;
}

BOOL CTextStyle::SetBullet(const BYTE* record, WFillHandle* fill, WOutlineHandle* outline)
{
    constexpr size_t kFillSlot = 4 + kTxtStoredBulletFill - kTxtStoredBullet;
    constexpr size_t kOutlineSlot = 4 + kTxtStoredBulletOutline - kTxtStoredBullet;
    BYTE copy[kStyleBulletRecordSize];
    std::memcpy(copy, record, sizeof copy);
    platform::LePut32(copy + kFillSlot, fill ? kHandlePresent : 0);
    platform::LePut32(copy + kOutlineSlot, outline ? kHandlePresent : 0);
    if (!Set(kStyleTagBullet, copy, sizeof copy)) {
        TxtFreeFill(fill);
        TxtFreeOutline(outline);
        return FALSE;
    }
    TxtFreeFill(m_bulletFill);
    TxtFreeOutline(m_bulletOutline);
    m_bulletFill = fill;
    m_bulletOutline = outline;
    return TRUE;
}

const BYTE* CTextStyle::Block() const
{
    return m_attributes ? static_cast<const BYTE*>(MemLock(m_attributes, 0)) : nullptr;
}
