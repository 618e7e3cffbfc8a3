#include "tools/textcommands.h"

#include "controls/fontbox.h"
#include "platform/gdi/font.h"
#include "views/viewids.h"

namespace {

constexpr TextAlignmentCommand kAlignments[] = {
    {ID_TEXT_ALIGN_LEFT, CTextAttributes::AlignLeft},
    {ID_TEXT_ALIGN_RIGHT, CTextAttributes::AlignRight},
    {ID_TEXT_ALIGN_CENTRE, CTextAttributes::AlignCentre},
    {ID_TEXT_ALIGN_JUSTIFIED, 3},
};

constexpr TextStyleCommand kStyles[] = {
    {ID_TEXT_BOLD, &CTextAttributes::m_bBold, CTextAttributes::MarkBold},
    {ID_TEXT_ITALIC, &CTextAttributes::m_bItalic, CTextAttributes::MarkItalic},
    {ID_TEXT_UNDERLINE, &CTextAttributes::m_bUnderline, CTextAttributes::MarkUnderline},
};

} // namespace

const TextAlignmentCommand* TextAlignmentCommandOf(UINT nId)
{
    for (const TextAlignmentCommand& a : kAlignments)
        if (a.nId == nId)
            return &a;
    return nullptr;
}

const TextStyleCommand* TextStyleCommandOf(UINT nId)
{
    for (const TextStyleCommand& c : kStyles)
        if (c.nId == nId)
            return &c;
    return nullptr;
}

BOOL TextTakeBoxFont(CTextAttributes& attrs)
{
    FontNumber nFont = -1;
    char name[LF_FACESIZE + 1] = {};
    if (!FontComboGetSelectedFont(&nFont) || !FontComboGetSelectedName(name))
        return FALSE;
    attrs.m_nFont = nFont;
    attrs.m_strFontName = name;
    return TRUE;
}

BOOL TextTakeBoxSize(CTextAttributes& attrs)
{
    int nSize = 0;
    if (!FontSizeComboGetCurrent(&nSize) || nSize <= 0)
        return FALSE;
    attrs.m_nSize = nSize;
    return TRUE;
}
