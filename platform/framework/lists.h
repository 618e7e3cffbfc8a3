// The framework's doubly-linked lists of pointers, walked with POSITION values. A position
// stays valid until its own element is removed.
#pragma once

#include "platform/framework/object.h"

#include <cassert>

namespace platform {

template <class TYPE>
class FrameworkList {
public:
    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return Checked(m_pHead)->data; }
    TYPE GetHead() const { return Checked(m_pHead)->data; }
    TYPE& GetTail() { return Checked(m_pTail)->data; }
    TYPE GetTail() const { return Checked(m_pTail)->data; }

    TYPE RemoveHead() { return Unlink(Checked(m_pHead)); }
    TYPE RemoveTail() { return Unlink(Checked(m_pTail)); }
    POSITION AddHead(TYPE newElement) { return Link(nullptr, m_pHead, newElement); }
    POSITION AddTail(TYPE newElement) { return Link(m_pTail, nullptr, newElement); }
    void AddHead(const FrameworkList* pNewList)
    {
        for (Node* pNode = pNewList->m_pTail; pNode; pNode = pNode->pPrev)
            AddHead(pNode->data);
    }
    void AddTail(const FrameworkList* pNewList)
    {
        for (Node* pNode = pNewList->m_pHead; pNode; pNode = pNode->pNext)
            AddTail(pNode->data);
    }
    void RemoveAll()
    {
        while (m_pHead)
            Unlink(m_pHead);
    }

    POSITION GetHeadPosition() const { return ToPosition(m_pHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pTail); }
    // Return the element at rPosition and move rPosition on (NULL after the last).
    TYPE& GetNext(POSITION& rPosition) { return Step(rPosition, true)->data; }
    TYPE GetNext(POSITION& rPosition) const { return Step(rPosition, true)->data; }
    TYPE& GetPrev(POSITION& rPosition) { return Step(rPosition, false)->data; }
    TYPE GetPrev(POSITION& rPosition) const { return Step(rPosition, false)->data; }
    TYPE& GetAt(POSITION position) { return FromPosition(position)->data; }
    TYPE GetAt(POSITION position) const { return FromPosition(position)->data; }
    void SetAt(POSITION position, TYPE newElement) { FromPosition(position)->data = newElement; }
    void RemoveAt(POSITION position) { Unlink(FromPosition(position)); }
    POSITION InsertBefore(POSITION position, TYPE newElement)
    {
        if (!position)
            return AddHead(newElement);
        Node* pNode = FromPosition(position);
        return Link(pNode->pPrev, pNode, newElement);
    }
    POSITION InsertAfter(POSITION position, TYPE newElement)
    {
        if (!position)
            return AddTail(newElement);
        Node* pNode = FromPosition(position);
        return Link(pNode, pNode->pNext, newElement);
    }

    // The first position holding the value after startAfter (from the head when NULL).
    POSITION Find(TYPE searchValue, POSITION startAfter = nullptr) const
    {
        Node* pNode = startAfter ? FromPosition(startAfter)->pNext : m_pHead;
        for (; pNode; pNode = pNode->pNext) {
            if (pNode->data == searchValue)
                return ToPosition(pNode);
        }
        return nullptr;
    }
    // The position of the zero-based index, or NULL when out of range.
    POSITION FindIndex(int nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        Node* pNode = m_pHead;
        while (nIndex-- > 0)
            pNode = pNode->pNext;
        return ToPosition(pNode);
    }

protected:
    FrameworkList() = default;
    ~FrameworkList() { RemoveAll(); }
    FrameworkList(const FrameworkList&) = delete;
    FrameworkList& operator=(const FrameworkList&) = delete;

private:
    struct Node {
        Node* pPrev;
        Node* pNext;
        TYPE data;
    };

    static POSITION ToPosition(Node* pNode) { return reinterpret_cast<POSITION>(pNode); }
    static Node* FromPosition(POSITION position)
    {
        assert(position);
        return reinterpret_cast<Node*>(position);
    }
    // The node at rPosition; rPosition moves to its neighbour.
    static Node* Step(POSITION& rPosition, bool bForward)
    {
        Node* pNode = FromPosition(rPosition);
        rPosition = ToPosition(bForward ? pNode->pNext : pNode->pPrev);
        return pNode;
    }
    static Node* Checked(Node* pNode)
    {
        assert(pNode);
        return pNode;
    }

    POSITION Link(Node* pPrev, Node* pNext, TYPE newElement)
    {
        Node* pNode = new Node{pPrev, pNext, newElement};
        (pPrev ? pPrev->pNext : m_pHead) = pNode;
        (pNext ? pNext->pPrev : m_pTail) = pNode;
        ++m_nCount;
        return ToPosition(pNode);
    }
    TYPE Unlink(Node* pNode)
    {
        (pNode->pPrev ? pNode->pPrev->pNext : m_pHead) = pNode->pNext;
        (pNode->pNext ? pNode->pNext->pPrev : m_pTail) = pNode->pPrev;
        TYPE data = pNode->data;
        delete pNode;
        --m_nCount;
        return data;
    }

    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    int m_nCount = 0;
};

} // namespace platform

// Lists of object and untyped pointers. They own their nodes, not the elements. Nodes are
// allocated one at a time; the block size of the constructor is accepted for callers that name
// it.
class CObList : public CObject, public platform::FrameworkList<CObject*> {
    DECLARE_DYNAMIC(CObList)
public:
    explicit CObList(int /*nBlockSize*/ = 10) {}
};

class CPtrList : public CObject, public platform::FrameworkList<void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(int /*nBlockSize*/ = 10) {}
};
