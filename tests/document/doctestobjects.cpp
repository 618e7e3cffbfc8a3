#include "tests/document/doctestobjects.h"

#include "platform/framework/archive.h"

std::set<const CObject*> g_liveFrames;

IMPLEMENT_SERIAL(TestFrame, CFrame, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(TestGroupFrame, CGroupFrame, VERSIONABLE_SCHEMA | 1)

Bytes U16(WORD w)
{
    return Bytes{static_cast<BYTE>(w), static_cast<BYTE>(w >> 8)};
}

Bytes I32(LONG l)
{
    DWORD v = static_cast<DWORD>(l);
    return Bytes{static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                 static_cast<BYTE>(v >> 24)};
}

Bytes NewClass(const std::string& name)
{
    return Concat({U16(0xFFFF), U16(1), U16(static_cast<WORD>(name.size())), Text(name)});
}

Bytes Str(const std::string& text)
{
    return Concat({Bytes{static_cast<BYTE>(text.size())}, Text(text)});
}

Bytes StoreObject(const CObject* pObject)
{
    return StoreBytes([&](CArchive& ar) { ar << pObject; });
}

Bytes FreshFrameItems(WORD nTimeClassIndex, bool bTimeClassIsNew, std::vector<LONG> base)
{
    Bytes timeTag = bTimeClassIsNew ? NewClass("WTime") : U16(0x8000 | nTimeClassIndex);
    return Concat({U16(0), Str(""), I32(1), I32(1),
                   I32(-2), I32(2), I32(2), I32(-2),  // rect
                   I32(base[0]), I32(base[1]), I32(base[2]), I32(base[3]),
                   I32(0),                            // template id
                   timeTag, I32(0), I32(0), I32(0), I32(0),
                   U16(0x8000 | nTimeClassIndex), I32(0), I32(0), I32(5), I32(0),
                   U16(0), U16(0), U16(0),            // animation, entry, exit transition
                   I32(0), I32(0), I32(0), I32(0), I32(0),
                   U16(0),                            // thumbnail
                   I32(1), I32(0)});
}

BOOL TestPage::IsKind(int nKind) const
{
    // Every page answers 8; the page classes below it answer their ancestors' codes too.
    static const int kAncestors[][3] = {
        {KindSlideFrame, KindPageFrame, 0},
        {KindHandoutFrame, KindNoteFrame, KindPageFrame},
        {KindSpeakerNoteFrame, KindNoteFrame, KindPageFrame},
        {KindBackgroundPageFrame, KindPageFrame, 0},
    };
    if (nKind == m_nKind || nKind == KindPageFrame || CGroupFrame::IsKind(nKind))
        return TRUE;
    for (const auto& row : kAncestors) {
        if (row[0] == m_nKind && (row[1] == nKind || row[2] == nKind))
            return TRUE;
    }
    return FALSE;
}
