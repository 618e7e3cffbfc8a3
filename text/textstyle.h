// CTextStyle: one style of a text style sheet (text/stylesheet.h). A style names its parent and
// keeps the attribute groups it defines itself as tagged records of a keyed list; the groups it
// does not define come from its ancestors.
#pragma once

#include "foundation/listman.h"
#include "platform/system/types.h"

class WFillHandle;
class WOutlineHandle;

// Tags of a style's attribute records. Every record but the name, the fill and the outline
// starts with a 32-bit flags word followed by the group's slice of the stored TextAttrSet.
enum TextStyleTag : DWORD {
    kStyleTagName = 200,        // 8-bit characters with a terminating 0
    kStyleTagFill = 205,        // 4 bytes: the style owns a fill handle
    kStyleTagOutline = 210,     // 4 bytes: the style owns an outline handle
    kStyleTagFont = 220,        // font block
    kStyleTagOffsets = 225,     // vertOffset, horzOffset, rotation
    kStyleTagAlignment = 230,
    kStyleTagSpacing = 235,
    kStyleTagTabs = 240,
    kStyleTagBullet = 245,      // bullet block; the record owns the bullet's fill and outline
    kStyleTagIndents = 250,
    kStyleTagHyphenation = 255,
    kStyleTagLineTable = 260,
    kStyleTagEffect = 270,
};

// The bullet record: flags word and the 64-byte stored bullet slice.
constexpr LONG kStyleBulletRecordSize = 68;

class CTextStyle {
public:
    // Number and parent -1, every other word 0, no records (Create makes the list).
    CTextStyle() = default;
    // Deletes the handles the records own and the list.
    ~CTextStyle();
    CTextStyle(const CTextStyle&) = delete;
    CTextStyle& operator=(const CTextStyle&) = delete;

    // Makes the empty attribute list; FALSE when it cannot be had.
    [[nodiscard]] BOOL Create();

    // Record access by tag. Get answers the record's bytes inside the list (valid until the next
    // Set or Remove), null when absent; Size 0 when absent.
    BOOL Has(DWORD tag) const;
    const BYTE* Get(DWORD tag) const;
    LONG Size(DWORD tag) const;
    // Stores the record (replacing one under the tag; size 0 deletes it). The fill, outline and
    // bullet records are stored through SetFill, SetOutline and SetBullet, which manage their
    // handles. FALSE on failure, the old record then kept.
    [[nodiscard]] BOOL Set(DWORD tag, const void* data, LONG size);
    // Deletes the record and the handles it owns.
    void Remove(DWORD tag);

    // Takes over the handle as the style's own fill (tag 205), deleting the one it owned.
    // FALSE when the record cannot be stored: the handle is then deleted and the old one kept.
    [[nodiscard]] BOOL SetFill(WFillHandle* fill);
    [[nodiscard]] BOOL SetOutline(WOutlineHandle* outline);
    // Stores the 68-byte bullet record (flags word and the stored bullet slice) and takes over
    // the bullet's fill and outline handles (either may be null). The record's pointer slots mark
    // which handles are present. FALSE on failure: the handles are deleted, the old record kept.
    [[nodiscard]] BOOL SetBullet(const BYTE* record, WFillHandle* fill, WOutlineHandle* outline);

    WFillHandle* Fill() const { return m_fill; }
    WOutlineHandle* Outline() const { return m_outline; }
    WFillHandle* BulletFill() const { return m_bulletFill; }
    WOutlineHandle* BulletOutline() const { return m_bulletOutline; }

    // The list's whole memory block (for the stream), null without a list.
    const BYTE* Block() const;
    LMList List() const { return m_attributes; }

    LONG number = -1;   // a 16-bit value
    LONG parent = -1;   // -1 for a root
    LONG kind = 0;      // 1, 2 or 3
    LONG useCount = 0;  // uses of this style and of every style below it
    LONG spareWord = 0; // kept from the stream and written back
    LONG protect = 0;   // non-zero: never deleted, never replaced by a sibling
    LONG isDefault = 0; // made as (or offered as) the default of its kind
    LONG mark = 0;      // to be written by the next write / loaded by the last read

private:
    LMList m_attributes = 0;
    WFillHandle* m_fill = nullptr;
    WOutlineHandle* m_outline = nullptr;
    WFillHandle* m_bulletFill = nullptr;
    WOutlineHandle* m_bulletOutline = nullptr;
};
