#include "fills/rclists.h"

#include "foundation/tmp.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

IMPLEMENT_SERIAL(WRCOutlineList, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(WRCFillList, CObject, VERSIONABLE_SCHEMA | 1)

template <class Attr>
void WRCList<Attr>::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_bOwns;
        DWORD nCount = static_cast<DWORD>(m_members.GetCount());
        if (nCount < 0xFFFF) {
            ar << static_cast<WORD>(nCount);
        } else {
            ar << static_cast<WORD>(0xFFFF) << nCount;
        }
        for (POSITION pos = m_members.GetHeadPosition(); pos;)
            ar << m_members.GetNext(pos);
    } else {
        ar >> m_bOwns;
        WORD wCount = 0;
        ar >> wCount;
        DWORD nCount = wCount;
        if (wCount == 0xFFFF)
            ar >> nCount;
        for (DWORD i = 0; i < nCount; ++i) {
            // Each reference takes at least two bytes: a damaged count ends with the stream.
            ar.EnsureAvailable(2);
            Attr* pAttr = nullptr;
            ar >> pAttr;
            if (pAttr && !m_members.Find(pAttr))
                m_members.AddTail(pAttr);
        }
    }
    m_nCount = m_members.GetCount();
}

template class WRCList<WRefCountOutline>;
template class WRCList<WRefCountFill>;

namespace {

// The default lists delete their remaining attributes at exit, and fill records then give back
// memory blocks and temporary-storage references: those modules' states are made first so that
// they are destroyed after the lists.
void makeReleaseStatesFirst()
{
    (void)MemSize(0);
    (void)TmpGetSize(0);
}

} // namespace

WRCOutlineList& WRCOutlineList::DefaultList()
{
    static WRCOutlineList s_list;
    return s_list;
}

WRCFillList& WRCFillList::DefaultList()
{
    [[maybe_unused]] static const bool s_bStatesMade = (makeReleaseStatesFirst(), true);
    static WRCFillList s_list;
    return s_list;
}

namespace {

// The default lists are made before the program's own code runs and so outlive every module
// that keeps attributes until exit (the text services' style sheet among them), whatever
// order the modules were first used in.
[[maybe_unused]] const bool s_bDefaultListsMade = (WRCFillList::DefaultList(), WRCOutlineList::DefaultList(), true);

} // namespace
