// CDrawObject: the content object that a frame places on a page, and the picture a frame keeps
// as its snapshot. Least needed so far: an empty content object that draws nothing, with the
// content keys of the attribute map; geometry, drawing and the stored form come with the
// content objects subsystem.
#pragma once

#include "document/vistobject.h"

class CDrawObject : public WVistObject {
    DECLARE_DYNAMIC(CDrawObject)
public:
    CDrawObject() = default;

    int GetKind() const override { return KindDrawObject; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindDrawObject || nKind == KindVistObject;
    }
    // Content objects follow their owner's fill and outline (keys 3 and 4), then key 0.
    int InitAttributeMap() override;
    // A new copy of the content, reference count 1.
    virtual CDrawObject* Clone() const { return new CDrawObject; }
};
