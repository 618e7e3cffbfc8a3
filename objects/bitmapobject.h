// WBitmapObject: the bitmap content object; frames keep one as their thumbnail.
// Least needed so far: the class a thumbnail and a snapshot are held as, with the mask attached
// to a snapshot; the bitmap, its document stream and its stored form come with the content
// objects subsystem.
#pragma once

#include "objects/drawobject.h"

class WBitmapObject : public CDrawObject {
    DECLARE_DYNAMIC(WBitmapObject)
public:
    WBitmapObject() = default;
    WBitmapObject(const WBitmapObject&) = delete;
    WBitmapObject& operator=(const WBitmapObject&) = delete;
    // Releases the mask.
    ~WBitmapObject() override;

    int GetKind() const override { return KindBitmapObject; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindBitmapObject || CDrawObject::IsKind(nKind);
    }
    CDrawObject* Clone() const override { return new WBitmapObject; }

    // Attaches a one-bit mask (taking over the caller's reference), releasing the former one.
    void AttachMask(WBitmapObject* pMask);
    WBitmapObject* GetMask() const { return m_pMask; }

private:
    WBitmapObject* m_pMask = nullptr;
};
