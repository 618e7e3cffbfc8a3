// WRCOutlineList and WRCFillList: the intern lists of outline and fill attributes. Equal
// attributes are kept once; a list that owns its members deletes those still in it when it
// goes. The default lists (one of each) hold every attribute of handles made without a list.
#pragma once

#include "fills/refcountfill.h"
#include "fills/refcountoutline.h"
#include "platform/framework/lists.h"

// The shared working of both lists over their attribute class.
template <class Attr>
class WRCList : public CObject {
public:
    ~WRCList() override
    {
        if (m_bOwns)
            RemoveAll(TRUE);
    }

    // The listed attribute to use for pAttr: pAttr itself when listed; an equal member, which
    // takes over pAttr's count while pAttr is deleted; otherwise pAttr, appended. Null gives
    // null.
    Attr* Intern(Attr* pAttr)
    {
        if (!pAttr)
            return nullptr;
        for (POSITION pos = m_members.GetHeadPosition(); pos;) {
            Attr* pMember = static_cast<Attr*>(m_members.GetNext(pos));
            if (pMember == pAttr)
                return pAttr;
            if (pMember->IsEqual(pAttr)) {
                pMember->m_nRefCount += pAttr->m_nRefCount;
                delete pAttr;
                return pMember;
            }
        }
        m_members.AddTail(pAttr);
        m_nCount = m_members.GetCount();
        return pAttr;
    }
    // Unlinks a member (deleting it when asked) and returns it; null when it is not a member.
    Attr* Remove(Attr* pAttr, BOOL bDelete)
    {
        POSITION pos = pAttr ? m_members.Find(pAttr) : nullptr;
        if (!pos)
            return nullptr;
        m_members.RemoveAt(pos);
        m_nCount = m_members.GetCount();
        if (bDelete)
            delete pAttr;
        return pAttr;
    }
    // Removes every member from the front, deleting each when asked. Returns 1.
    int RemoveAll(BOOL bDelete)
    {
        while (!m_members.IsEmpty()) {
            Attr* pAttr = static_cast<Attr*>(m_members.RemoveHead());
            if (bDelete)
                delete pAttr;
        }
        m_nCount = 0;
        return 1;
    }
    BOOL IsMember(const Attr* pAttr) const
    {
        return m_members.Find(const_cast<Attr*>(pAttr)) != nullptr;
    }
    LONG GetCount() const { return m_nCount; }

    // The owns flag, then the member list: its count (16 bits, 0xFFFF and 32 bits beyond) and
    // each attribute as an object. Loaded members are appended as read, without interning.
    void Serialize(CArchive& ar) override;

    LONG m_bOwns = 1;

protected:
    WRCList() = default;

private:
    CObList m_members{10};
    LONG m_nCount = 0;
};

class WRCOutlineList : public WRCList<WRefCountOutline> {
    DECLARE_SERIAL(WRCOutlineList)
public:
    WRCOutlineList() = default;
    // The list of handles made without one.
    static WRCOutlineList& DefaultList();
};

class WRCFillList : public WRCList<WRefCountFill> {
    DECLARE_SERIAL(WRCFillList)
public:
    WRCFillList() = default;
    static WRCFillList& DefaultList();
};
