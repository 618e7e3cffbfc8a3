// The resources a paragraph names: its style, and the fills, outlines and typefaces of its
// records. The story remaps them after loading and collects the fonts it uses.
#include "text/textpara.h"

BOOL CTextPara::MapResources(void* context, TextFontRemapProc fontProc, TextParaFillProc fillProc,
                             TextParaOutlineProc outlineProc, TextParaStyleProc styleProc)
{
    const LONG before = m_style;
    if (styleProc && !styleProc(context, &m_style))
        return FALSE;
    // A style number mapped after loading comes with a use of its own.
    if (m_style != before)
        m_ownsStyleUse = m_style != -1 && ownSheet() != nullptr;
    TextAttrSet set{};
    if (!ResolveStyle(set) && fontProc)
        return FALSE;
    // Widths taken before the mapping were measured against what the old numbers named in
    // this sheet (the size a stored style carries among them): the next layout measures again.
    m_paraFlags &= ~kParaMeasured;
    return MapRecordResources(fontProc, fillProc, outlineProc, set, context);
}

BOOL CTextPara::MapRecordResources(TextFontRemapProc fontProc, TextParaFillProc fillProc,
                                   TextParaOutlineProc outlineProc, const TextAttrSet& paraSet,
                                   void* context)
{
    for (LONG i = 0; i < m_records.attrRecordCount(); ++i) {
        CharAttrRecord& r = m_records.Record(i);
        if (r.useCount <= 0)
            continue;
        if (fillProc && (r.flags & kCharFill) && !fillProc(context, &r.fill))
            return FALSE;
        if (outlineProc && (r.flags & kCharOutline) && !outlineProc(context, &r.outline))
            return FALSE;
        if (!fontProc)
            continue;
        const DWORD defines = r.flags & (kCharFont | kCharStyleWord);
        if (defines == (kCharFont | kCharStyleWord)) {
            if (!fontProc(context, &r.font, &r.styleWord))
                return FALSE;
            continue;
        }
        if (defines == 0)
            continue;
        // The half the record does not define is remapped as the paragraph's would be; where
        // that comes out differently with the record's own half, the record keeps the result.
        LONG font = (defines & kCharFont) ? r.font : paraSet.font;
        DWORD styleWord = (defines & kCharStyleWord) ? r.styleWord : paraSet.styleWord;
        LONG setFont = paraSet.font;
        DWORD setStyleWord = paraSet.styleWord;
        if (!fontProc(context, &font, &styleWord) ||
            !fontProc(context, &setFont, &setStyleWord))
            return FALSE;
        if (defines & kCharFont) {
            r.font = font;
            if (styleWord != setStyleWord) {
                r.styleWord = styleWord;
                r.flags |= kCharStyleWord;
            }
        } else {
            r.styleWord = styleWord;
            if (font != setFont) {
                r.font = font;
                r.flags |= kCharFont;
            }
        }
    }
    return TRUE;
}

BOOL CTextPara::ListFonts(TextStyleFontProc proc, void* list, void* secondList,
                          void* thirdList) const
{
    TextAttrSet set{};
    if (!ResolveStyle(set) || !proc(set.font, set.styleWord, list, secondList))
        return FALSE;
    return ListRecordFonts(list, proc, secondList, set.font, set.styleWord, thirdList);
}

BOOL CTextPara::ListRecordFonts(void* list, TextStyleFontProc proc, void* secondList,
                                LONG paraFont, DWORD paraStyleWord, void* thirdList) const
{
    for (LONG i = 0; i < m_records.attrRecordCount(); ++i) {
        const CharAttrRecord& r = m_records.Record(i);
        if (r.useCount <= 0)
            continue;
        BOOL listed = TRUE;
        if (r.flags & kCharFont)
            listed = proc(r.font, (r.flags & kCharStyleWord) ? r.styleWord : paraStyleWord, list,
                          secondList);
        else if (r.flags & kCharStyleWord)
            listed = proc(paraFont, r.styleWord, thirdList, list);
        if (!listed)
            return FALSE;
    }
    return TRUE;
}
