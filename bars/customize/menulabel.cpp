// Customisation marks of menu labels.
#include "bars/customize/menulabel.h"

#include <cstring>
#include <string>

int GetMenuLabelFlags(const char* label)
{
    if (label == nullptr)
        return MENULABEL_ALL_PAGES;
    const char* tab = std::strchr(label, '\t');
    if (tab == nullptr)
        return MENULABEL_ALL_PAGES;
    int flags = MENULABEL_ALL_PAGES;
    for (const char* p = tab + 1; *p != '\0'; ++p) {
        switch (*p) {
        case 'T': case 't': flags = (flags & ~0x0F) | MENULABEL_TOOLBAR; break;
        case 'M': case 'm': flags = (flags & ~0x0F) | MENULABEL_MENU; break;
        case 'A': case 'a': flags = (flags & ~0x0F) | MENULABEL_KEYBOARD; break;
        case 'C': case 'c': flags |= MENULABEL_MARK_C; break;
        default: flags = 0; break;
        }
    }
    return flags;
}

void StripMenuLabel(CString& label, int mode)
{
    std::string text = static_cast<LPCSTR>(label);
    if (mode & STRIP_TAB) {
        const size_t tab = text.find('\t');
        if (tab != std::string::npos)
            text.erase(tab);
    }
    if (mode & STRIP_AMPERSANDS) {
        std::string out;
        out.reserve(text.size());
        for (char c : text) {
            if (c != '&')
                out += c;
        }
        text = std::move(out);
    }
    label = text.c_str();
}
