// Proofing passes over a story and the proofing walk inside a paragraph.
#include "text/textproof.h"

#include "platform/system/codepage.h"
#include "text/texteditops.h"
#include "text/textenv.h"
#include "text/textpara.h"
#include "text/textstory.h"

#include <algorithm>
#include <vector>

namespace {

// The words of the story's state record that hold the pass position.
enum ProofWord { CurrentPara = 0, FirstPara = 1, LastPara = 2, StartOffset = 3 };

constexpr UINT kGoOnFromStartQuestion = 23838;

TextProofer* prooferOf(const CTextStory* story)
{
    CTextEnv* env = story ? story->environment() : nullptr;
    return env ? env->proofer : nullptr;
}

LONG& position(CTextStory* story, ProofWord word)
{
    return story->state()->proofingPosition[word];
}

// The start of the word round the offset (the offset itself outside any word).
LONG wordStart(const CTextPara& para, LONG offset)
{
    LONG start = -1;
    para.WordBounds(std::clamp<LONG>(offset, 0, std::max<LONG>(para.length() - 1, 0)), &start, nullptr);
    return start < 0 ? offset : std::min(start, offset);
}

LONG sentenceStart(const CTextPara& para, LONG offset)
{
    LONG start = -1;
    para.SentenceBounds(std::clamp<LONG>(offset, 0, std::max<LONG>(para.length() - 1, 0)), &start, nullptr);
    return start < 0 ? offset : std::min(start, offset);
}

// The exclusive end of the sentence at the offset.
LONG sentenceEnd(const CTextPara& para, LONG offset)
{
    LONG end = -1;
    para.SentenceBounds(std::clamp<LONG>(offset, 0, std::max<LONG>(para.length() - 1, 0)), nullptr, &end);
    return end < 0 ? para.length() : end;
}

// The characters from .. to - 1 as 8-bit text of the system code page.
std::string eightBit(const CTextPara& para, LONG from, LONG to)
{
    std::string text;
    for (LONG i = from; i < to; ++i) {
        const TextCell* cell = para.CellAt(i);
        if (!cell)
            break;
        const WORD code = cell->code;
        char converted[4] = {};
        const WCHAR wide[2] = {static_cast<WCHAR>(code), 0};
        if (code >= 128 && WideCharToMultiByte(CP_ACP, 0, wide, 1, converted, sizeof(converted), nullptr, nullptr) == 1)
            text += converted[0];
        else
            text += static_cast<char>(code & 0xFF);
    }
    return text;
}

std::vector<WORD> sixteenBit(const std::string& text)
{
    std::vector<WORD> codes;
    for (char c : text) {
        WCHAR wide = 0;
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 128 && MultiByteToWideChar(CP_ACP, 0, &c, 1, &wide, 1) == 1)
            codes.push_back(wide);
        else
            codes.push_back(byte);
    }
    return codes;
}

// Prepares a paragraph for the pass: kind 1 moves the start back to its word, 3 to its sentence.
void paraProofBegin(CTextPara& para, LONG kind, LONG start, LONG end)
{
    para.ProofEnd() = end;
    if (kind == 1)
        start = wordStart(para, start);
    else if (kind == 3)
        start = sentenceStart(para, start);
    para.ProofStart() = std::max<LONG>(start, 0);
    para.ProofPos() = 0;
}

// Hands the paragraph's sentences to the engine until one stops or the paragraph is done.
LONG paraProofNext(CTextPara& para, TextProofer& proofer, HWND window, BOOL fromNext)
{
    if (para.length() == 0)
        return kTxtProofDone;
    LONG& pos = para.ProofPos();
    LONG& end = para.ProofEnd();
    if (pos == 0)
        pos = para.ProofStart();
    if (end == -1) {
        end = para.length();
        fromNext = FALSE;
    }
    LONG result = kTxtProofGoOn;
    do {
        end = std::min(end, para.length());
        LONG e = std::min(end, sentenceEnd(para, pos));
        if (fromNext) {
            pos = e;
            e = std::min(end, sentenceEnd(para, pos));
            fromNext = FALSE;
        }
        if (pos >= end)
            return kTxtProofDone;
        pos = wordStart(para, pos);
        const TextCell* first = para.CellAt(0);
        if (para.length() == 1 && first && first->code <= 32) {
            result = kTxtProofGoOn;
        } else {
            LONG from = pos;
            if (from == 0 && first && TxtCellKind(*first) == kCellKindBullet)
                from = 1;
            const std::string text = eightBit(para, from, e);
            pos = from;
            result = text.empty() ? kTxtProofGoOn : proofer.CheckText(window, text.c_str());
        }
        if (result != kTxtProofStopped)
            pos = std::max(e, pos + 1);
    } while (result == kTxtProofGoOn);
    return result;
}

// Carries out the engine's correction in the paragraph; FALSE when the text did not change.
BOOL paraProofApply(CTextPara& para, TextProofer& proofer, LONG action)
{
    const LONG pos = para.ProofPos();
    LONG& end = para.ProofEnd();
    BOOL changed = FALSE;
    if (action == 2) {
        // The edited text stands for the text the engine checked (its copy's length now), not
        // for the rest of the paragraph, which it never showed.
        std::string edited;
        proofer.GetEditedText(edited);
        const LONG checked = std::min(proofer.CheckedLength(), para.length() - pos);
        const std::vector<WORD> codes = sixteenBit(edited);
        (void)para.ReplaceText(pos, pos + checked, codes.data(), static_cast<LONG>(codes.size()), FALSE);
        end += static_cast<LONG>(codes.size()) - checked;
        changed = TRUE;
    } else if (action == 4 || action == 5) {
        LONG start = 0, stop = 0;
        proofer.GetErrorRange(&start, &stop);
        std::string replacement;
        proofer.GetReplacement(replacement);
        if (!replacement.empty() && stop >= start) {
            const std::vector<WORD> codes = sixteenBit(replacement);
            const LONG a = std::clamp<LONG>(pos + start, 0, para.length());
            const LONG b = std::clamp<LONG>(pos + stop, a, para.length());
            (void)para.ReplaceText(a, b, codes.data(), static_cast<LONG>(codes.size()), FALSE);
            end += static_cast<LONG>(codes.size()) - (b - a);
            changed = TRUE;
        }
    } else if (action == 6 || action == 7) {
        LONG start = 0, stop = 0;
        proofer.GetDeleteRange(&start, &stop);
        const LONG a = std::clamp<LONG>(pos + start, 0, para.length());
        const LONG b = std::clamp<LONG>(pos + stop, a, para.length());
        if (b > a) {
            para.DeleteRange(a, b);
            end -= b - a;
            changed = TRUE;
        }
    }
    end = std::min(end, para.length());
    return changed;
}

} // namespace

LONG TxtProofBegin(CTextStory* story, LONG scope)
{
    if (!story || !story->state())
        return 0;
    const LONG count = story->ParagraphCount();
    LONG first = 0, last = count - 1, startOffset = 0, endLimit = -1;
    if (scope == kTxtProofSelection) {
        LONG sp = 0, so = 0, ep = 0, eo = 0;
        TxtGetSelection(story, &sp, &so, &ep, &eo);
        if (sp > ep || (sp == ep && so > eo)) {
            std::swap(sp, ep);
            std::swap(so, eo);
        }
        first = sp;
        last = ep;
        startOffset = so;
        endLimit = eo;
    } else if (scope == kTxtProofFromCaret) {
        LONG p = 0, o = 0;
        TxtGetCaret(story, &p, &o);
        first = p;
        startOffset = o;
    }
    first = std::clamp<LONG>(first, 0, std::max<LONG>(count - 1, 0));
    last = std::clamp<LONG>(last, first, std::max<LONG>(count - 1, 0));
    position(story, CurrentPara) = 0;
    position(story, FirstPara) = first;
    position(story, LastPara) = count > 0 ? last : -1;
    position(story, StartOffset) = startOffset;
    for (LONG i = scope == kTxtProofSelection ? first : 0; i <= last && i < count; ++i) {
        CTextPara* para = story->Paragraph(i);
        if (!para)
            continue;
        if (i == first)
            paraProofBegin(*para, scope == kTxtProofSelection ? 1 : scope == kTxtProofFromCaret ? 3 : 0,
                           startOffset, scope == kTxtProofSelection && i == last ? endLimit : -1);
        else
            paraProofBegin(*para, 0, 0, scope == kTxtProofSelection && i == last ? endLimit : -1);
    }
    return 1;
}

LONG TxtProofNext(CTextStory* story, HWND window, ScaledDC* /*context*/, LONG scope, BOOL interactive)
{
    TextProofer* proofer = prooferOf(story);
    if (!story || !story->state() || !proofer)
        return kTxtProofDone;
    LONG& current = position(story, CurrentPara);
    const LONG first = position(story, FirstPara);
    LONG last = std::min(position(story, LastPara), story->ParagraphCount() - 1);
    if (last < 0)
        return kTxtProofDone;
    if (current == 0)
        current = first;
    current = std::min(current, last);
    BOOL fromNext = interactive;
    for (;;) {
        CTextPara* para = story->Paragraph(current);
        const LONG result = para ? paraProofNext(*para, *proofer, window, fromNext) : kTxtProofDone;
        fromNext = FALSE;
        if (result != kTxtProofDone)
            return result;
        if (current < last) {
            ++current;
            continue;
        }
        if (scope != kTxtProofFromCaret || position(story, FirstPara) == 0)
            return kTxtProofDone;
        if (!proofer->AskQuestion(kGoOnFromStartQuestion))
            return kTxtProofDone;
        // From the start of the story up to where the pass began; the range then begins at
        // paragraph 0, so the pass does not ask again.
        const LONG wrapEnd = position(story, FirstPara);
        position(story, LastPara) = wrapEnd;
        position(story, FirstPara) = 0;
        last = wrapEnd;
        current = 0;
        for (LONG i = 0; i <= wrapEnd; ++i)
            if (CTextPara* p = story->Paragraph(i))
                paraProofBegin(*p, 0, 0, i == wrapEnd ? position(story, StartOffset) : -1);
    }
}

LONG TxtProofApply(CTextStory* story, LONG action)
{
    TextProofer* proofer = prooferOf(story);
    if (!story || !story->state() || !proofer)
        return 0;
    const LONG index = position(story, CurrentPara);
    CTextPara* para = story->Paragraph(index);
    const BOOL changed = para && paraProofApply(*para, *proofer, action);
    const LONG answer = proofer->ApplyAction();
    if (changed) {
        story->MarkChangedFrom(index);
        if (TxtGetEditMode(story) != 0) {
            LONG p = 0, o = 0;
            TxtGetCaret(story, &p, &o);
            if (p == index && o >= para->length())
                (void)TxtSetCaret(story, nullptr, index, std::max<LONG>(para->length() - 1, 0));
        }
        story->state()->stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
    }
    return answer;
}

LONG TxtProofReset(CTextStory* story)
{
    TextProofer* proofer = prooferOf(story);
    const LONG answer = proofer ? proofer->EndCheck(TRUE) : 0;
    if (story && story->state())
        position(story, CurrentPara) = 0;
    return answer;
}

LONG TxtGetProofParagraph(const CTextStory* story)
{
    return story && story->state() ? story->state()->proofingPosition[CurrentPara] : 0;
}

BOOL TxtGetProofError(CTextStory* story, LONG* paragraph, LONG* start, LONG* end)
{
    *paragraph = *start = *end = 0;
    TextProofer* proofer = prooferOf(story);
    if (!story || !story->state() || !proofer)
        return FALSE;
    const LONG index = position(story, CurrentPara);
    CTextPara* para = story->Paragraph(index);
    if (!para)
        return FALSE;
    LONG from = 0, to = 0;
    proofer->GetErrorRange(&from, &to);
    const LONG pos = para->ProofPos();
    *paragraph = index;
    *start = std::clamp<LONG>(pos + from, 0, para->length());
    *end = std::clamp<LONG>(pos + to, *start, para->length());
    return TRUE;
}
