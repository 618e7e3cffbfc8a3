// WBitmapObject: the bitmap content object; frames keep one as their thumbnail.
// Least needed so far: the class a thumbnail is held as; the bitmap, its document stream and
// its stored form come with the content objects subsystem.
#pragma once

#include "objects/drawobject.h"

class WBitmapObject : public CDrawObject {
    DECLARE_DYNAMIC(WBitmapObject)
public:
    WBitmapObject() = default;

    int GetKind() const override { return KindBitmapObject; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindBitmapObject || CDrawObject::IsKind(nKind);
    }
    CDrawObject* Clone() const override { return new WBitmapObject; }
};
