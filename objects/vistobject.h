// WVistObject: the common base of everything in a presentation's object tree (frames, pages,
// content objects, animations, transitions). To the undoable object of the graphics layer it
// adds a kind code, an owner link (an object may follow another one, which it observes) and an
// attribute map saying which attributes follow that owner.
//
// Notifications of the tree carry the object where a change started as their data (the
// origin), a WObject*; use OriginOf to read it.
#pragma once

#include "graphics/undoableobject.h"
#include "objects/objectkind.h"

class CDrawEnv;
class WAttributeMap;

class WVistObject : public WUndoableObject {
    DECLARE_SERIAL(WVistObject)
public:
    // Undo attribute numbers of this class.
    enum : int { AttrOwner = 84, AttrOwnerChanged = 88, AttrAttributeMap = 100 };
    // Change codes of the page tree.
    enum : int {
        ChangeGeometry = 3,
        ChangePageFormat = 1001,
        ChangeSelection = 1003,
        ChangeSelectionAboutTo = 1004,
        ChangeFrameAttribute = 1006,
        ChangeFrameInserted = 1007,
        ChangeFrameRemoving = 1008,
        ChangeFrameRate = 1011,
        ChangeThumbnail = 1100,
    };
    // Attribute keys of the map.
    enum : DWORD { KeyPresence = 0, KeyPosition = 1, KeySize = 2, KeyFill = 3, KeyOutline = 4 };

    // A fresh object number from the process-wide counter; no owner, no map.
    WVistObject();
    // Copies as CopyFrom does; the copy gets a new object number.
    WVistObject(const WVistObject& other);
    WVistObject& operator=(const WVistObject&) = delete;
    // Deletes the map, then drops the owner link.
    ~WVistObject() override;

    static WObject* OriginOf(void* pData) { return static_cast<WObject*>(pData); }

    // Undo hooks for 84, 88 and 100; other ids go to the base.
    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;

    // An origin that is the owner marks the object out of date (code 1008 drops the link);
    // other notifications are passed on to this object's observers with their origin.
    void OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData) override;

    virtual int GetKind() const { return KindVistObject; }
    virtual BOOL IsKind(int nKind) const { return nKind == KindVistObject; }
    // Brings the object up to date with its owner; subclasses draw. Returns 1.
    virtual int Draw(CDrawEnv* pEnv);
    // 1 while the object is being stored or loaded.
    virtual int IsSerializing() const { return m_bSerializing; }
    // Hooks of the structural transactions; 1 in the base.
    virtual int OnRemoving() { return 1; }
    virtual int OnInserted() { return 1; }
    // Links the object to an owner (counted, observed) or unlinks it with NULL. Returns 1.
    virtual int SetOwner(WObject* pNewOwner);
    // Applies the owner's changed attributes, after bringing the owner itself up to date.
    virtual int UpdateFromOwner();
    // The value stored for the key; 0 without a map or key.
    virtual DWORD FindAttribute(DWORD key) const;
    // Changes the value of a key already in the map (with undo). 0 when there is no such key.
    virtual int SetAttributeValue(DWORD key, DWORD value);
    virtual int SetAllAttributeValues(DWORD value);
    // Adds the class's keys with their defaults; the base adds key 0 with value 0.
    virtual int InitAttributeMap();
    // Takes one attribute from the owner; nothing in the base. Returns 1.
    virtual int ApplyOwnerAttribute(DWORD key, int bRelative);

    // Adds or overwrites a key (with undo), creating the map when needed.
    int AddAttributeKey(DWORD key, DWORD value);
    // Creates and initialises a map when there is none; 1 when it did.
    int CreateAttributeMap();
    void SetOwnerChanged(int bChanged);
    int ApplyOwnerAttributes(int bRelative);
    int ApplyOneOwnerAttribute(DWORD key, int bRelative);
    // Takes the other's owner, flags and a copy of its map.
    void CopyFrom(const WVistObject& other);

    WObject* GetOwner() const { return m_pOwner; }
    int GetOwnerChanged() const { return m_bOwnerChanged; }
    int IsApplyingOwner() const { return m_bApplyingOwner; }
    const WAttributeMap* GetAttributeMap() const { return m_pAttributeMap; }
    LONG GetObjectNumber() const { return m_nObjectNumber; }
    LONG GetSavedObjectNumber() const { return m_nSavedObjectNumber; }
    // Set only while this object itself is being stored or loaded (not its ancestors).
    int IsBeingSerialized() const { return m_bSerializing; }

    // The map (or null), ownerChanged, the owner when it is part of what is stored (else null)
    // and the object number. Loading requires a WVistObject owner that is not itself being
    // loaded and whose owner chain does not lead back to this object.
    void Serialize(CArchive& ar) override;

protected:
    // Sets the serializing flag for the lifetime of a Serialize call.
    class SerializingScope {
    public:
        explicit SerializingScope(WVistObject* pObject)
            : m_pObject(pObject), m_bFormer(pObject->m_bSerializing)
        {
            m_pObject->m_bSerializing = 1;
        }
        ~SerializingScope() { m_pObject->m_bSerializing = m_bFormer; }
        SerializingScope(const SerializingScope&) = delete;
        SerializingScope& operator=(const SerializingScope&) = delete;

    private:
        WVistObject* m_pObject;
        int m_bFormer;
    };

    // Notifies (phase, change) with this object as origin while notifying is on.
    void NotifyChange(int nPhase, int nChange);

private:
    LONG m_nObjectNumber;
    LONG m_nSavedObjectNumber = 0;
    WObject* m_pOwner = nullptr;
    int m_bOwnerChanged = 0;
    int m_bApplyingOwner = 0;
    int m_bSerializing = 0;
    WAttributeMap* m_pAttributeMap = nullptr;
};

// Adds one reference to an object (the holder's); Release gives it back.
inline void AddReference(WObject* pObject)
{
    if (pObject)
        ++pObject->m_nRefCount;
}
