// The table of GDI objects behind HGDIOBJ values (pens, brushes, fonts, bitmaps, palettes,
// regions and device contexts). Used only inside the platform layer.
//
// Each kind derives from GdiObject and answers SelectObject, GetObject and DeleteObject through
// its virtual functions, so a new kind (fonts live in font.cpp) plugs in without this table or
// SelectObject knowing it.
#pragma once

#include "platform/gdi/gdi.h"

#include <memory>

namespace platform {

class DeviceContext;

class GdiObject {
public:
    virtual ~GdiObject() = default;

    // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, ...
    virtual DWORD objectType() const = 0;

    // Selects this object into `dc` and returns the handle it replaced (for a region: the
    // region kind as a handle value); HGDI_ERROR or null when this kind cannot be selected
    // there. `self` is this object's own handle.
    virtual HGDIOBJ selectInto(DeviceContext& dc, HGDIOBJ self, const std::shared_ptr<GdiObject>& me);

    // Fills `buffer` (GetObject); with a null buffer returns the size needed. 0 on failure.
    virtual int getObjectData(int size, void* buffer) const;

    // Stock objects survive DeleteObject.
    bool isStock() const { return m_stock; }
    void markStock() { m_stock = true; }

private:
    bool m_stock = false;
};

// Adds an object and returns its new handle (never null).
HGDIOBJ GdiHandleAdd(std::shared_ptr<GdiObject> object);

// Looks up a handle; null for an unknown or deleted handle.
std::shared_ptr<GdiObject> GdiHandleLookup(HGDIOBJ handle);
// The same without a reference: valid only while the handle stays in the table, so only for use
// within the call that was given the handle.
GdiObject* GdiHandlePeek(HGDIOBJ handle);

// Looks up a handle of one kind; null (with ERROR_INVALID_HANDLE) otherwise.
template <class T>
std::shared_ptr<T> GdiHandleGet(HGDIOBJ handle)
{
    auto object = std::dynamic_pointer_cast<T>(GdiHandleLookup(handle));
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

// Drops the handle from the table. Anything still holding the object (a DC it is selected
// into, a saved DC state) keeps it alive; the handle itself is dead from now on.
bool GdiHandleRemove(HGDIOBJ handle);

// A selected object: the handle the program knows plus a reference that keeps the data alive
// even if the program deletes the handle while it is selected.
struct GdiSlot {
    HGDIOBJ handle = nullptr;
    std::shared_ptr<GdiObject> object;
};

// The stock font with the given index (SYSTEM_FONT, ANSI_VAR_FONT, ...). Defined by the font
// module; GetStockObject and new device contexts call it.
std::shared_ptr<GdiObject> GdiCreateStockFont(int index);

} // namespace platform
