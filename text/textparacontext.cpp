#include "text/textparacontext.h"

#include "platform/system/profile.h"

#include <new>

WORD TxtDecimalCharOf(const char* separator)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(separator);
    if (bytes[0] == 0 || bytes[1] == 0)
        return bytes[0];
    return static_cast<WORD>((bytes[0] << 8) | bytes[1]);
}

CTextParaContext* CreateParaContext(CTextEnv* env)
{
    auto* context = new (std::nothrow) CTextParaContext;
    if (!context)
        return nullptr;
    context->env = env;
    char separator[4] = {};
    GetProfileString("intl", "sDecimal", ".", separator, sizeof separator);
    context->decimalChar = TxtDecimalCharOf(separator);
    return context;
}

void DestroyParaContext(CTextParaContext* context)
{
    delete context;
}
