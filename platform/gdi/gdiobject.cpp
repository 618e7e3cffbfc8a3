// The GDI object table and the calls that dispatch on an object's kind.
#include "platform/gdi/gdiobject.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/metafile_internal.h"
#include "platform/system/handletable.h"

namespace platform {
namespace {

HandleTable<GdiObject>& gdiTable()
{
    static HandleTable<GdiObject> table(0x10000);
    return table;
}

} // namespace

HGDIOBJ GdiObject::selectInto(DeviceContext&, HGDIOBJ, const std::shared_ptr<GdiObject>&)
{
    return nullptr;
}

int GdiObject::getObjectData(int, void*) const
{
    return 0;
}

HGDIOBJ GdiHandleAdd(std::shared_ptr<GdiObject> object)
{
    return reinterpret_cast<HGDIOBJ>(gdiTable().add(std::move(object)));
}

std::shared_ptr<GdiObject> GdiHandleLookup(HGDIOBJ handle)
{
    return gdiTable().lookup(reinterpret_cast<uintptr_t>(handle));
}

GdiObject* GdiHandlePeek(HGDIOBJ handle)
{
    return gdiTable().peek(reinterpret_cast<uintptr_t>(handle));
}

bool GdiHandleRemove(HGDIOBJ handle)
{
    return gdiTable().remove(reinterpret_cast<uintptr_t>(handle)) != nullptr;
}

} // namespace platform

using namespace platform;

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    DeviceContext* dc = DcFromHandle(hdc);
    std::shared_ptr<GdiObject> selected = GdiHandleLookup(object);
    if (!dc || !selected) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // A metafile DC records pens, brushes and fonts; it cannot take what it cannot record.
    if (dc->recorder() && !dc->recorder()->select(object, *selected))
        return nullptr;
    return selected->selectInto(*dc, object, selected);
}

BOOL DeleteObject(HGDIOBJ object)
{
    // The table holds the object until it is removed below, the last use of it here.
    GdiObject* target = GdiHandlePeek(object);
    if (!target)
        return FALSE;
    // DCs are deleted with DeleteDC; stock objects live for ever.
    if (DcIsDeviceContext(*target))
        return FALSE;
    if (target->isStock())
        return TRUE;
    MetaRecorder::ObjectDeleted(object);
    return GdiHandleRemove(object) ? TRUE : FALSE;
}

int GetObject(HGDIOBJ object, int size, LPVOID buffer)
{
    std::shared_ptr<GdiObject> target = GdiHandleLookup(object);
    if (!target || size < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return target->getObjectData(buffer ? size : 0, buffer);
}

DWORD GetObjectType(HGDIOBJ object)
{
    std::shared_ptr<GdiObject> target = GdiHandleLookup(object);
    if (!target) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return target->objectType();
}
