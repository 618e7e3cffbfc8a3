// WBitmapObject: the bitmap content object; frames keep one as their thumbnail.
// Least needed so far: the class a thumbnail and a snapshot are held as, with the mask attached
// to a snapshot, and the device bitmap of a thumbnail; loading the bitmap from its document
// stream and the stored form come with the content objects subsystem.
#pragma once

#include "objects/drawobject.h"
#include "platform/gdi/gdi.h"

class WBitmapObject : public CDrawObject {
    DECLARE_DYNAMIC(WBitmapObject)
public:
    WBitmapObject() = default;
    WBitmapObject(const WBitmapObject&) = delete;
    WBitmapObject& operator=(const WBitmapObject&) = delete;
    // Releases the mask and deletes the bitmap.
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

    // Makes a bitmap of the size compatible with the device context and fills it white,
    // replacing the former one. 0 when it cannot be made (the former one is then gone too).
    [[nodiscard]] int CreateCompatible(HDC hdc, int cx, int cy);
    // The device bitmap (owned by the object), or null.
    HBITMAP GetBitmap() const { return m_hBitmap; }
    SIZE GetSize() const { return m_size; }

private:
    void DeleteBitmap();

    HBITMAP m_hBitmap = nullptr;
    SIZE m_size = {0, 0};
    WBitmapObject* m_pMask = nullptr;
};
