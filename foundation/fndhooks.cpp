// The foundation's plug-in points and their built-in behaviour.
#include "foundation/fndhooks.h"

#include "foundation/foundation_internal.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/system/resource.h"
#include "platform/window/window.h"

#include <cstdio>
#include <cstring>

namespace {

FndHooks& fndInstalled()
{
    static FndHooks hooks = {};
    return hooks;
}

} // namespace

void FndSetHooks(const FndHooks* hooks)
{
    fndInstalled() = hooks ? *hooks : FndHooks{};
}

int fndLoadString(UINT id, LPSTR buffer, int size)
{
    if (size <= 0)
        return 0;
    buffer[0] = '\0';
    if (fndInstalled().loadString)
        return fndInstalled().loadString(id, buffer, size);
    // Until the application has set the resource instance there are no strings.
    HINSTANCE instance = ResGetResourceInstance();
    return instance ? LoadString(instance, id, buffer, size) : 0;
}

int fndMessageBox(LPCSTR text, LPCSTR caption, UINT style)
{
    if (fndInstalled().messageBox)
        return fndInstalled().messageBox(text, caption, style);
    return MessageBox(nullptr, text, caption, style);
}

void fndMessageBeep(UINT type)
{
    if (fndInstalled().messageBeep)
        fndInstalled().messageBeep(type);
    else
        MessageBeep(type);
}

void fndBeginBusyCursor()
{
    if (fndInstalled().beginBusyCursor)
        fndInstalled().beginBusyCursor();
    else
        UiBeginBusyCursor();
}

void fndEndBusyCursor()
{
    if (fndInstalled().endBusyCursor)
        fndInstalled().endBusyCursor();
    else
        UiEndBusyCursor();
}

void fndDebugTrace(LPCSTR text)
{
#ifndef NDEBUG
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
#else
    (void)text;
#endif
}

void fndCopyText(LPSTR buffer, int size, LPCSTR text)
{
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text ? text : "");
}
