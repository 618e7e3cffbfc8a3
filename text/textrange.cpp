#include "text/textrange.h"

BOOL TextRange::anchorFirst() const
{
    if (anchorPara != caretPara)
        return anchorPara < caretPara;
    return anchorOffset <= caretOffset;
}

void TextRange::GetStart(LONG* para, LONG* offset) const
{
    const BOOL anchor = anchorFirst();
    *para = anchor ? anchorPara : caretPara;
    *offset = anchor ? anchorOffset : caretOffset;
}

void TextRange::GetEnd(LONG* para, LONG* offset) const
{
    const BOOL anchor = anchorFirst();
    *para = anchor ? caretPara : anchorPara;
    *offset = anchor ? caretOffset : anchorOffset;
}

void TextRange::SetStart(LONG para, LONG offset)
{
    if (anchorFirst()) {
        anchorPara = para;
        anchorOffset = offset;
    } else {
        caretPara = para;
        caretOffset = offset;
    }
}

void TextRange::SetEnd(LONG para, LONG offset)
{
    if (anchorFirst()) {
        caretPara = para;
        caretOffset = offset;
    } else {
        anchorPara = para;
        anchorOffset = offset;
    }
}

void TextRange::Collapse(BOOL toStart)
{
    LONG para = 0;
    LONG offset = 0;
    if (toStart)
        GetStart(&para, &offset);
    else
        GetEnd(&para, &offset);
    anchorPara = caretPara = para;
    anchorOffset = caretOffset = offset;
}
