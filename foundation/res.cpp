// The resource library, its module handles and the string ring.
#include "foundation/res.h"

#include "foundation/fndhooks.h"
#include "foundation/foundation_internal.h"
#include "platform/system/modules.h"

#include <cstdio>

namespace {

constexpr int kResRingSize = 2560;
constexpr int kResRingWrap = 2304;
constexpr int kResMaxString = 256; // 255 characters and the terminator

struct ResState {
    HINSTANCE resourceInstance = nullptr;
    HINSTANCE programInstance = nullptr;
    char ring[kResRingSize] = {};
    int ringPosition = 0;
};

ResState& resState()
{
    static ResState state;
    return state;
}

} // namespace

HINSTANCE ResLoadLibrary(LPCSTR fileName)
{
    HINSTANCE library = LoadLibrary(fileName);
    if (library)
        return library;
    char text[296];
    std::snprintf(text, sizeof text, "Unable to load resource DLL \n%s!", fileName);
    fndMessageBox(text, "Initialization Error", kFndBoxTaskModal | kFndBoxIconExclamation);
    return nullptr;
}

void ResSetResourceInstance(HINSTANCE instance)
{
    resState().resourceInstance = instance;
}

void ResSetProgramInstance(HINSTANCE instance)
{
    resState().programInstance = instance;
}

HINSTANCE ResGetResourceInstance()
{
    return resState().resourceInstance;
}

HINSTANCE ResGetProgramInstance()
{
    return resState().programInstance;
}

LPSTR ResLoadString(UINT id)
{
    ResState& state = resState();
    LPSTR text = state.ring + state.ringPosition;
    int length = fndLoadString(id, text, kResMaxString);
    if (length < 0 || length >= kResMaxString)
        length = 0;
    text[length] = '\0';
    state.ringPosition += length + 1;
    if (state.ringPosition > kResRingWrap)
        state.ringPosition = 0;
    return text;
}

int ResFormatStrings(LPCSTR format, const std::string* args, int count, std::string* out)
{
    out->clear();
    int next = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            *out += *p;
            continue;
        }
        if (p[1] == '%') {
            *out += '%';
        } else if (p[1] == 's' && next < count) {
            *out += args[next++];
        } else {
            return -1;
        }
        ++p;
    }
    return next;
}
