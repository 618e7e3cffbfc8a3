// The writer of in-memory dialog templates (classic DLGTEMPLATE form).
#include "platform/window/commdlg.h"

#include "platform/system/codepage.h"

namespace platform {

DlgTemplateWriter::DlgTemplateWriter(DWORD style, int x, int y, int cx, int cy, const char* caption,
                                     const char* faceName, WORD pointSize)
{
    if (faceName)
        style |= DS_SETFONT;
    putDword(style);
    putDword(0); // extended style
    put(0);      // the item count, raised by Add
    for (int v : {x, y, cx, cy})
        put(static_cast<WORD>(static_cast<short>(v)));
    put(0); // no menu
    put(0); // the dialog class
    putText(caption);
    if (faceName) {
        put(pointSize);
        putText(faceName);
    }
}

void DlgTemplateWriter::Add(const char* className, const char* text, DWORD style, int x, int y, int cx, int cy,
                            int id, DWORD exStyle)
{
    alignDword();
    putDword(style | WS_CHILD | WS_VISIBLE);
    putDword(exStyle);
    for (int v : {x, y, cx, cy})
        put(static_cast<WORD>(static_cast<short>(v)));
    put(static_cast<WORD>(id));
    putText(className);
    putText(text);
    put(0); // no creation data
    ++m_words[4];
}

void DlgTemplateWriter::putDword(DWORD d)
{
    put(LOWORD(d));
    put(HIWORD(d));
}

void DlgTemplateWriter::putText(const char* text)
{
    for (const char* p = text ? text : ""; *p != '\0'; ++p)
        put(static_cast<WORD>(AnsiCharToUnicode(static_cast<unsigned char>(*p))));
    put(0);
}

void DlgTemplateWriter::alignDword()
{
    if (m_words.size() % 2 != 0)
        put(0);
}

} // namespace platform
