// The GDI object table and the calls that dispatch on an object's kind. Handles are small
// numbers, multiples of 4 in a range of their own, so they never look like pointers.
#include "platform/gdi/gdiobject.h"

#include "platform/gdi/dc.h"

#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

struct GdiTable {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<GdiObject>> objects;
    uintptr_t next = 0x10000;
};

GdiTable& gdiTable()
{
    static GdiTable table;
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
    GdiTable& table = gdiTable();
    std::lock_guard<std::mutex> guard(table.lock);
    uintptr_t id = table.next;
    table.next += 4;
    table.objects.emplace(id, std::move(object));
    return reinterpret_cast<HGDIOBJ>(id);
}

std::shared_ptr<GdiObject> GdiHandleLookup(HGDIOBJ handle)
{
    GdiTable& table = gdiTable();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == table.objects.end() ? nullptr : it->second;
}

bool GdiHandleRemove(HGDIOBJ handle)
{
    std::shared_ptr<GdiObject> doomed;
    GdiTable& table = gdiTable();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.objects.end())
        return false;
    doomed = std::move(it->second);
    table.objects.erase(it);
    return true;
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
    return selected->selectInto(*dc, object, selected);
}

BOOL DeleteObject(HGDIOBJ object)
{
    std::shared_ptr<GdiObject> target = GdiHandleLookup(object);
    if (!target)
        return FALSE;
    // DCs are deleted with DeleteDC; stock objects live for ever.
    if (dynamic_cast<DeviceContext*>(target.get()))
        return FALSE;
    if (target->isStock())
        return TRUE;
    target.reset();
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

BOOL UnrealizeObject(HGDIOBJ object)
{
    std::shared_ptr<GdiObject> target = GdiHandleLookup(object);
    return target ? target->unrealize() : FALSE;
}
