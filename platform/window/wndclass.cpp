// Window classes: registration per module (with global classes visible to every module), class
// information, class longs, and the string atoms shared by class names and registered messages.
#include "platform/window/controls.h"
#include "platform/window/wnd_internal.h"
#include "platform/window/wndclass.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <strings.h>

namespace platform {

namespace {

struct ClassTable {
    std::list<WndClassRec> classes; // stable addresses
    std::vector<std::string> atoms; // atom 0xC000 + index
};

ClassTable& classes()
{
    static ClassTable t;
    return t;
}

bool sameName(const std::string& a, LPCSTR b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// Class names may be given as atoms.
std::string nameOf(LPCSTR name)
{
    if (!IS_INTRESOURCE(name))
        return name;
    ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    const auto& atoms = classes().atoms;
    if (atom >= 0xC000 && atom - 0xC000u < atoms.size())
        return atoms[atom - 0xC000];
    return "#" + std::to_string(atom);
}

WndClassRec* find(HINSTANCE instance, LPCSTR className, bool exactOnly)
{
    if (!className)
        return nullptr;
    std::string name = nameOf(className);
    ClassTable& t = classes();
    for (WndClassRec& c : t.classes)
        if (c.instance == instance && !(c.style & CS_GLOBALCLASS) && sameName(c.name, name.c_str()))
            return &c;
    for (WndClassRec& c : t.classes)
        if ((c.style & CS_GLOBALCLASS || c.system) && sameName(c.name, name.c_str()))
            return &c;
    if (exactOnly)
        return nullptr;
    // One process holds every module, and the program registers some classes under its
    // resource library's instance while creating them from other code: any class of the name.
    for (WndClassRec& c : t.classes)
        if (sameName(c.name, name.c_str()))
            return &c;
    return nullptr;
}

ATOM registerRecord(WndClassRec rec)
{
    if (rec.name.empty() || !rec.proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (rec.clsExtra < 0 || rec.wndExtra < 0 || rec.clsExtra > 40000 || rec.wndExtra > 40000) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (find(rec.instance, rec.name.c_str(), true)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    rec.atom = WndAddAtom(rec.name.c_str());
    rec.extra.assign(static_cast<size_t>(rec.clsExtra), 0);
    classes().classes.push_back(std::move(rec));
    return classes().classes.back().atom;
}

void setMenuName(WndClassRec& rec, LPCSTR menuName)
{
    if (!menuName)
        return;
    if (IS_INTRESOURCE(menuName))
        rec.menuId = reinterpret_cast<ULONG_PTR>(menuName);
    else
        rec.menuName = menuName;
}

LPCSTR menuNameOf(const WndClassRec& rec)
{
    if (rec.menuId)
        return MAKEINTRESOURCE(rec.menuId);
    return rec.menuName.empty() ? nullptr : rec.menuName.c_str();
}

} // namespace

ATOM WndAddAtom(LPCSTR name)
{
    auto& atoms = classes().atoms;
    for (size_t i = 0; i < atoms.size(); ++i)
        if (sameName(atoms[i], name))
            return static_cast<ATOM>(0xC000 + i);
    if (atoms.size() >= 0x3FFF)
        return 0;
    atoms.emplace_back(name);
    return static_cast<ATOM>(0xC000 + atoms.size() - 1);
}

bool WndAtomName(ATOM atom, std::string* name)
{
    const auto& atoms = classes().atoms;
    if (atom < 0xC000 || atom - 0xC000u >= atoms.size())
        return false;
    *name = atoms[atom - 0xC000u];
    return true;
}

WndClassRec* WndFindClass(HINSTANCE instance, LPCSTR className)
{
    WndClassRec* rec = find(instance, className, false);
    if (!rec) {
        // The standard controls are registered on first demand, so that a control can be
        // created by class name before any dialog has been built.
        WndRegisterControlClasses();
        rec = find(instance, className, false);
    }
    return rec;
}

ATOM WndRegisterSystemClass(const WNDCLASSEX& wc)
{
    ATOM atom = RegisterClassEx(&wc);
    if (atom)
        classes().classes.back().system = true;
    return atom;
}

} // namespace platform

using namespace platform;

ATOM RegisterClassEx(const WNDCLASSEX* wc)
{
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WndClassRec rec;
    rec.name = wc->lpszClassName;
    rec.style = wc->style;
    rec.proc = wc->lpfnWndProc;
    rec.clsExtra = wc->cbClsExtra;
    rec.wndExtra = wc->cbWndExtra;
    rec.instance = wc->hInstance;
    rec.icon = wc->hIcon;
    rec.iconSmall = wc->hIconSm;
    rec.cursor = wc->hCursor;
    rec.background = wc->hbrBackground;
    setMenuName(rec, wc->lpszMenuName);
    return registerRecord(std::move(rec));
}

ATOM RegisterClass(const WNDCLASS* wc)
{
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSEX ex{sizeof(WNDCLASSEX), wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra,
                  wc->hInstance, wc->hIcon, wc->hCursor, wc->hbrBackground, wc->lpszMenuName,
                  wc->lpszClassName, nullptr};
    return RegisterClassEx(&ex);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance)
{
    WndClassRec* rec = find(instance, className, true);
    if (!rec || rec->system) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (rec->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    classes().classes.remove_if([rec](const WndClassRec& c) { return &c == rec; });
    return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE instance, LPCSTR className, LPWNDCLASSEX wc)
{
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WndClassRec* rec = WndFindClass(instance, className);
    if (!rec) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    wc->style = rec->style;
    wc->lpfnWndProc = rec->proc;
    wc->cbClsExtra = rec->clsExtra;
    wc->cbWndExtra = rec->wndExtra;
    wc->hInstance = rec->instance;
    wc->hIcon = rec->icon;
    wc->hCursor = rec->cursor;
    wc->hbrBackground = rec->background;
    wc->lpszMenuName = menuNameOf(*rec);
    wc->lpszClassName = rec->name.c_str();
    wc->hIconSm = rec->iconSmall;
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, LPWNDCLASS wc)
{
    WNDCLASSEX ex{};
    if (!wc || !GetClassInfoEx(instance, className, &ex))
        return FALSE;
    *wc = WNDCLASS{ex.style, ex.lpfnWndProc, ex.cbClsExtra, ex.cbWndExtra, ex.hInstance,
                   ex.hIcon, ex.hCursor, ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || !buffer || size <= 0)
        return 0;
    size_t n = std::min(w->cls->name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, w->cls->name.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index)
{
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return 0;
    WndClassRec& c = *w->cls;
    switch (index) {
    case GCL_MENUNAME: return reinterpret_cast<ULONG_PTR>(menuNameOf(c));
    case GCL_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.background);
    case GCL_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCL_HICON: return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCL_HICONSM: return reinterpret_cast<ULONG_PTR>(c.iconSmall);
    case GCL_HMODULE: return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c.wndExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c.clsExtra);
    case GCL_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE: return c.style;
    case GCW_ATOM: return c.atom;
    default: break;
    }
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG) > c.extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    DWORD value;
    std::memcpy(&value, c.extra.data() + index, sizeof(value));
    return value;
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return 0;
    ULONG_PTR old = GetClassLongPtr(hwnd, index);
    WndClassRec& c = *w->cls;
    switch (index) {
    case GCL_HBRBACKGROUND: c.background = reinterpret_cast<HBRUSH>(value); break;
    case GCL_HCURSOR: c.cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCL_HICON: c.icon = reinterpret_cast<HICON>(value); break;
    case GCL_HICONSM: c.iconSmall = reinterpret_cast<HICON>(value); break;
    case GCL_WNDPROC: c.proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c.style = static_cast<UINT>(value); break;
    case GCL_HMODULE: c.instance = reinterpret_cast<HINSTANCE>(value); break;
    default:
        if (index < 0 || static_cast<size_t>(index) + sizeof(LONG) > c.extra.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        {
            DWORD v = static_cast<DWORD>(value);
            std::memcpy(c.extra.data() + index, &v, sizeof(v));
        }
        break;
    }
    return old;
}

DWORD GetClassLong(HWND hwnd, int index)
{
    return static_cast<DWORD>(GetClassLongPtr(hwnd, index));
}

DWORD SetClassLong(HWND hwnd, int index, LONG value)
{
    return static_cast<DWORD>(SetClassLongPtr(hwnd, index, value));
}

WORD GetClassWord(HWND hwnd, int index)
{
    return static_cast<WORD>(GetClassLongPtr(hwnd, index));
}
