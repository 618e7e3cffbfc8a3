// WAttrHandle: what outline and fill handles share. A handle binds one shared attribute (or
// none), counts itself in it, and changes it only by binding another (copy-on-write): two
// handles carry equal attributes exactly when they point to the same attribute object.
//
// While a load bracket of the kind is open, handles read from an archive keep their loaded
// attribute un-interned and are collected; closing the bracket interns each distinct loaded
// attribute once.
#pragma once

#include "fills/rclists.h"
#include "platform/framework/lists.h"

template <class Attr, class List>
class WAttrHandle : public CObject {
public:
    // Leaves the load list and releases the attribute.
    ~WAttrHandle() override;

    // The one place where a handle changes its attribute: releases the current one (the last
    // release removes it from its list and deletes it; an attribute that is in no list is
    // deleted too, or at the end of an open load bracket), then binds pAttr, interned in the
    // handle's list with the flag, and counts the handle in it.
    void Bind(Attr* pAttr, BOOL bIntern);
    // Binds without interning. Returns 1. An attribute that is in no list goes with the last
    // handle that lets it go, so a caller hands its attribute over here.
    int Attach(Attr* pAttr)
    {
        Bind(pAttr, FALSE);
        return 1;
    }
    Attr* GetAttribute() const { return m_pAttribute; }
    // TRUE when both handles carry the same attribute object (null included).
    BOOL SameAs(const WAttrHandle& other) const { return m_pAttribute == other.m_pAttribute; }
    bool operator==(const WAttrHandle& other) const { return SameAs(other) != FALSE; }
    bool operator!=(const WAttrHandle& other) const { return !SameAs(other); }
    // The handle's intern list (the default list when it has none of its own).
    List* GetList() const { return m_pList ? m_pList : &List::DefaultList(); }

    // Storing writes the attribute as an object (null, or a back reference when written
    // before). Loading reads an attribute of the kind's class (or null), binds it without
    // interning and joins the load list when one is open.
    void Serialize(CArchive& ar) override;

    // The load bracket of the kind: Begin opens it (FALSE when one is open already: brackets do
    // not nest); End interns each distinct attribute of the collected handles once and closes
    // it (1).
    static BOOL BeginLoad();
    static int EndLoad();
    static BOOL IsLoading() { return s_pLoadList != nullptr; }
    // Lets go of an attribute that a failed load made and no handle holds, as its last handle
    // would: deleted now, or at the end of the open load bracket, where it may wait already.
    // TRUE when it was deleted now; FALSE while a handle holds it or it waits for the bracket.
    static BOOL ReleaseUnheld(Attr* pAttr);

protected:
    explicit WAttrHandle(List* pList) : m_pList(pList) {}
    WAttrHandle(const WAttrHandle& other) : CObject(), m_pList(other.m_pList)
    {
        Bind(other.m_pAttribute, FALSE);
    }
    WAttrHandle& operator=(const WAttrHandle&) = delete;

    // Binds a changed copy with interning. Returns 1.
    int BindChanged(Attr* pCopy)
    {
        Bind(pCopy, TRUE);
        return 1;
    }

    Attr* m_pAttribute = nullptr;
    List* m_pList = nullptr;

private:
    // Deletes an attribute whose last handle let it go, unless a load bracket is open: the
    // archive may still refer back to it, so it waits for the end of the bracket.
    static void releaseUnlisted(Attr* pAttr);

    static CPtrList* s_pLoadList;
    static CPtrList* s_pPendingList;
};

class WOutlineHandle;
class WFillHandle;
