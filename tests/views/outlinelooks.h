// How the characters and paragraphs of the outline look: their attributes in the outline's
// story, read for the outline tests.
#pragma once

#include "colour/colour.h"
#include "fills/fillhandle.h"
#include "fonts/fontmanager.h"
#include "text/textattrset.h"
#include "text/texteditops.h"
#include "text/textpara.h"
#include "text/textstory.h"
#include "views/outlinetext.h"

#include <cstring>
#include <string>

// The faces of a character of the outline, as bits.
enum : BYTE { FaceBold = 1, FaceItalic = 2, FaceUnderline = 4 };

// The attributes of a character of the outline (offsets count the text without its bullet).
inline TextAttrSet AttrsAt(const COutlineText* pOutline, LONG nPara, LONG nOffset)
{
    TextAttrSet set{};
    CTextStory* story = pOutline->GetTextStory();
    if (const CTextPara* para = story ? story->Paragraph(nPara) : nullptr)
        para->GetAttrsAt(nOffset + (TxtHasBullet(story, nPara) ? 1 : 0), set);
    return set;
}

inline BYTE FaceAt(const COutlineText* pOutline, LONG nPara, LONG nOffset)
{
    const TextAttrSet set = AttrsAt(pOutline, nPara, nOffset);
    const DWORD face = set.styleWord & kTxtStyleFace;
    return static_cast<BYTE>((face == kTxtFaceBold || face == kTxtFaceBoldItalic ? FaceBold : 0) |
                             (face == kTxtFaceItalic || face == kTxtFaceBoldItalic ? FaceItalic : 0) |
                             ((set.styleWord & kTxtStyleUnderline) ? FaceUnderline : 0));
}

// The face name of a character's font.
inline std::string FontFaceAt(const COutlineText* pOutline, LONG nPara, LONG nOffset)
{
    FMFontInfo info{};
    if (!FMGetFontInfo(AttrsAt(pOutline, nPara, nOffset).font, &info))
        return std::string();
    return std::string(info.faceName, strnlen(info.faceName, sizeof info.faceName));
}

// The colour of a character's fill (black without a uniform fill).
inline COLORREF ColourAt(const COutlineText* pOutline, LONG nPara, LONG nOffset)
{
    const TextAttrSet set = AttrsAt(pOutline, nPara, nOffset);
    const ColorValue* pColour = set.fill ? set.fill->GetUniformColor() : nullptr;
    return pColour ? ClrToColorRefDefault(pColour, FALSE) : RGB(0, 0, 0);
}

// The bullet character a paragraph of the outline starts with, 0 for none.
inline WORD BulletOf(const COutlineText* pOutline, LONG nPara)
{
    CTextStory* story = pOutline->GetTextStory();
    if (!story || nPara < 0 || nPara >= story->ParagraphCount() || !TxtHasBullet(story, nPara))
        return 0;
    return story->Paragraph(nPara)->CellAt(0)->code;
}
