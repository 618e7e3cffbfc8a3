// Words, sentences and caret steps within one paragraph. The story moves on to the neighbouring
// paragraph itself when a step here fails.
#include "text/textpara.h"

#include "text/textparacontext.h"

namespace {

BOOL isWhiteCell(const TextCell& cell)
{
    return cell.code <= 32;
}

BOOL isBulletCell(const TextCell& cell)
{
    return TxtCellKind(cell) == kCellKindBullet;
}

BOOL isTerminatorCode(WORD code)
{
    return code == 13 || code == '!' || code == '.' || code == '?';
}

} // namespace

BOOL CTextPara::IsDoubleByte(LONG offset) const
{
    const TextCell* cell = CellAt(offset);
    const CTextEnv* environment = env();
    if (!cell || !environment || !(environment->flags & kTxtEnvJapanese))
        return FALSE;
    if (cell->code >= 256)
        return TRUE;
    if (cell->code < 128)
        return FALSE;
    const CharAttrRecord& record = recordOf(*cell);
    LONG font = record.font;
    if (!(record.flags & kCharFont)) {
        TextAttrSet style{};
        if (!ResolveStyle(style))
            return FALSE;
        font = style.font;
    }
    return FMIsDbcsFont(font) != 0;
}

void CTextPara::WordBounds(LONG offset, LONG* start, LONG* end) const
{
    LONG first = -1;
    LONG last = -1;
    if (length() > 0) {
        LONG n = offset < 0 ? 0 : offset >= length() ? length() - 1 : offset;
        if (isBulletCell(*CellAt(n)) || IsDoubleByte(n)) {
            first = last = n;
        } else {
            // White space belongs to the word before it.
            while (n >= 1 && isWhiteCell(*CellAt(n)) && !isBulletCell(*CellAt(n)))
                --n;
            first = n;
            while (first >= 1 && !isWhiteCell(*CellAt(first - 1)) &&
                   !isBulletCell(*CellAt(first - 1)))
                --first;
            last = n;
            if (!isWhiteCell(*CellAt(last))) {
                while (last + 1 < length() && !isWhiteCell(*CellAt(last + 1)))
                    ++last;
            }
            while (last + 1 < length() && isWhiteCell(*CellAt(last + 1)))
                ++last;
        }
    }
    if (start)
        *start = first;
    if (end)
        *end = last;
}

BOOL CTextPara::StepWord(LONG* start, LONG* end, BOOL forward) const
{
    if (*start == -1 && *end == -1)
        return FALSE;
    if (*end == -1)
        WordBounds(*start, nullptr, end);
    else if (*start == -1)
        WordBounds(*end, start, nullptr);
    if (forward) {
        if (*end + 1 >= length())
            return FALSE;
        WordBounds(*end + 1, start, end);
    } else {
        if (*start - 1 < 0)
            return FALSE;
        WordBounds(*start - 1, start, end);
    }
    return TRUE;
}

void CTextPara::SentenceBounds(LONG offset, LONG* start, LONG* end) const
{
    LONG first = -1;
    LONG last = -1;
    if (length() > 0) {
        const LONG n = offset < 0 ? 0 : offset >= length() ? length() - 1 : offset;
        // A terminator counts only before white space or the paragraph end.
        auto terminates = [this](LONG i) {
            const TextCell* next = CellAt(i + 1);
            return isTerminatorCode(CellAt(i)->code) && (!next || isWhiteCell(*next));
        };
        first = n;
        while (first > 0 && !terminates(first - 1))
            --first;
        if (first > 0) {
            while (first < length() && isWhiteCell(*CellAt(first)))
                ++first;
        }
        last = n;
        while (last < length()) {
            const BOOL stop = terminates(last);
            ++last;
            if (stop)
                break;
        }
        while (last < length() && isWhiteCell(*CellAt(last)) && CellAt(last)->code != 13)
            ++last;
    }
    if (start)
        *start = first;
    if (end)
        *end = last;
}

BOOL CTextPara::StepCaret(LONG& offset, LONG kind) const
{
    LONG bound = -1;
    switch (kind) {
    case kTxtStepRight:
        if (offset >= length())
            return FALSE;
        ++offset;
        return TRUE;
    case kTxtStepLeft:
        if (offset <= 0)
            return FALSE;
        --offset;
        return TRUE;
    case kTxtStepNextWord:
        if (offset >= length() - 1)
            return FALSE;
        WordBounds(offset, nullptr, &bound);
        offset = bound + 1;
        return TRUE;
    case kTxtStepPreviousWord:
        if (offset <= 0)
            return FALSE;
        WordBounds(offset, &bound, nullptr);
        if (bound == offset)
            WordBounds(offset - 1, &bound, nullptr);
        offset = bound;
        return TRUE;
    case kTxtStepSentenceStart:
    case kTxtStepSentenceEnd:
        // An empty paragraph has no sentence; the caret stays at 0.
        if (kind == kTxtStepSentenceStart)
            SentenceBounds(offset, &bound, nullptr);
        else
            SentenceBounds(offset, nullptr, &bound);
        if (bound >= 0)
            offset = bound;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CTextPara::HasSecondWord() const
{
    if (length() == 0)
        return FALSE;
    LONG start = -1, end = -1;
    WordBounds(0, &start, &end);
    return StepWord(&start, &end, TRUE);
}

BOOL CTextPara::SplitLastWord(CTextPara& other, LONG* at)
{
    if (length() == 0)
        return FALSE;
    LONG start = -1, end = -1;
    WordBounds(length() - 1, &start, &end);
    const LONG w = start > 0 ? start : end;
    if (at)
        *at = w;
    DeleteRange(w, length());
    other.DeleteRange(0, w);
    return TRUE;
}
