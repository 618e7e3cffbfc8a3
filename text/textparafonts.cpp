// The resources a paragraph names: its style, and the fills, outlines and typefaces of its
// records. The story remaps them after loading and collects the fonts it uses.
#include "text/textpara.h"

BOOL CTextPara::MapResources(void* context, TextParaFontProc fontProc, TextParaFillProc fillProc,
                             TextParaOutlineProc outlineProc, TextParaStyleProc styleProc)
{
    if (styleProc && !styleProc(context, &m_style))
        return FALSE;
    for (LONG i = 0; i < m_records.attrRecordCount(); ++i) {
        CharAttrRecord& r = m_records.Record(i);
        if (r.useCount <= 0)
            continue;
        if (fillProc && (r.flags & kCharFill) && !fillProc(context, &r.fill))
            return FALSE;
        if (outlineProc && (r.flags & kCharOutline) && !outlineProc(context, &r.outline))
            return FALSE;
        if (fontProc && (r.flags & kCharFont) && !fontProc(context, &r.font, &r.styleWord))
            return FALSE;
    }
    return TRUE;
}

BOOL CTextPara::ListFonts(void* list, TextParaFontListProc fontProc,
                          TextParaStyleProc styleProc) const
{
    LONG style = m_style;
    if (styleProc && !styleProc(list, &style))
        return FALSE;
    TextAttrSet set{};
    if (!ResolveStyle(set) || !fontProc(list, set.font, set.styleWord))
        return FALSE;
    for (LONG i = 0; i < m_records.attrRecordCount(); ++i) {
        const CharAttrRecord& r = m_records.Record(i);
        if (r.useCount <= 0 || !(r.flags & (kCharFont | kCharStyleWord)))
            continue;
        const LONG font = (r.flags & kCharFont) ? r.font : set.font;
        const DWORD styleWord = (r.flags & kCharStyleWord) ? r.styleWord : set.styleWord;
        if (!fontProc(list, font, styleWord))
            return FALSE;
    }
    return TRUE;
}
