// The text bar's style and alignment commands in the terms of text attributes, one table for
// the views and the text tools alike.
#pragma once

#include "objects/textattributes.h"

// The alignment code an alignment command gives.
struct TextAlignmentCommand {
    UINT nId;
    LONG nAlignment;
};

// The style flag and mark a style toggle changes.
struct TextStyleCommand {
    UINT nId;
    LONG CTextAttributes::*pMember;
    DWORD dwMark;
};

// The command's entry; null for any other command.
const TextAlignmentCommand* TextAlignmentCommandOf(UINT nId);
const TextStyleCommand* TextStyleCommandOf(UINT nId);

// The font chosen in the text bar's name boxes (number and face name), or the size of its
// size boxes, into the attributes, unmarked; FALSE, with the attributes unchanged, when the
// boxes offer no choice.
BOOL TextTakeBoxFont(CTextAttributes& attrs);
BOOL TextTakeBoxSize(CTextAttributes& attrs);
