// The command trees of the tool-bar page and the keyboard page.
#include "bars/customize/pagetrees.h"

#include "bars/customize/menulabel.h"

WToolCommandTree::WToolCommandTree()
{
    m_keepEmptyMenus = TRUE;
}

BOOL WToolCommandTree::IncludeEntry(CString& menuText, CString& entryText, UINT commandId)
{
    CString& text = entryText.IsEmpty() ? menuText : entryText;
    if ((GetMenuLabelFlags(text) & MENULABEL_TOOLBAR) == 0)
        return FALSE;
    StripMenuLabel(text, STRIP_AMPERSANDS | STRIP_TAB);
    return entryText.IsEmpty() || commandId == 0;
}

BOOL WKeyCommandTree::IncludeEntry(CString& menuText, CString& entryText, UINT)
{
    CString& text = entryText.IsEmpty() ? menuText : entryText;
    if ((GetMenuLabelFlags(text) & MENULABEL_KEYBOARD) == 0)
        return FALSE;
    StripMenuLabel(text, STRIP_AMPERSANDS | STRIP_TAB);
    return TRUE;
}
