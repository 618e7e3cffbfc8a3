// Cut, copy and paste of a story's text through the platform clipboard. A copy offers the
// engine's own rich format (a binary metafile holding the selection as one structured text
// definition) and plain 8-bit text made from it; a paste takes the first of the rich format,
// Rich Text Format and plain text that the clipboard lists.
#include "text/texteditops.h"

#include "foundation/res.h"
#include "platform/system/globalmem.h"
#include "platform/system/mmio.h"
#include "platform/window/clipboard.h"
#include "players/streamrec.h"
#include "players/zmfglue/zmfwriter.h"
#include "text/textexchange.h"
#include "udx/udx.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The name of the standard rich text format.
constexpr char kRtfFormatName[] = "Rich Text Format";

// The clipboard opened for the scope.
class ClipboardScope {
public:
    ClipboardScope() : m_open(OpenClipboard(nullptr)) {}
    ~ClipboardScope()
    {
        if (m_open)
            (void)CloseClipboard();
    }
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;
    BOOL open() const { return m_open; }

private:
    BOOL m_open;
};

// The plain text of rich data: each character's low byte, CR LF after each paragraph but the
// last.
struct PlainText {
    std::string text;
    bool paragraphEnded = false;

    static LONG beginParagraph(void* user, const void*)
    {
        auto* self = static_cast<PlainText*>(user);
        if (self->paragraphEnded)
            self->text.append("\r\n");
        self->paragraphEnded = false;
        return 0;
    }
    static LONG endParagraph(void* user)
    {
        static_cast<PlainText*>(user)->paragraphEnded = true;
        return 0;
    }
    static LONG addCharacters(void* user, int count, const WORD* characters, const void*)
    {
        auto* self = static_cast<PlainText*>(user);
        for (int i = 0; i < count && characters; ++i)
            self->text.push_back(static_cast<char>(characters[i] & 0xFF));
        return 0;
    }
};

// A copy of bytes in a new moveable block with a terminating zero; null without memory.
HGLOBAL TextBlock(const std::string& text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    char* bytes = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!bytes) {
        if (block)
            (void)GlobalFree(block);
        return nullptr;
    }
    text.copy(bytes, text.size());
    bytes[text.size()] = 0;
    (void)GlobalUnlock(block);
    return block;
}

// A copy of a block the clipboard owns, read no further than its size.
HGLOBAL CopyBlock(HGLOBAL source)
{
    const size_t size = GlobalSize(source);
    const void* bytes = GlobalLock(source);
    if (!bytes)
        return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size > 0 ? size : 1);
    void* target = copy ? GlobalLock(copy) : nullptr;
    if (target) {
        std::memcpy(target, bytes, size);
        (void)GlobalUnlock(copy);
    } else if (copy) {
        (void)GlobalFree(copy);
        copy = nullptr;
    }
    (void)GlobalUnlock(source);
    return copy;
}

// Plays a metafile in a global block into the pipeline; the player's result, or UdxFailed when
// the block cannot be read.
UdxResult PlayBlock(WUdxHead* pipeline, HGLOBAL block)
{
    StreamRec stream;
    if (StrmOpen(block, kStrmMemory | kStrmKindMmio, 1, &stream) != 1)
        return UdxFailed;
    const UdxResult result = UdxPlayMetafile(pipeline, &stream);
    StrmClose(&stream);
    return result;
}

// Steps 3 to 6 of a paste: the caret's paragraph is broken, the data played in between the
// halves, and the halves joined to the first and last pasted paragraphs. TRUE when it all
// worked.
template <typename Play>
BOOL PasteBetweenHalves(CTextStory* story, Play play)
{
    LONG p0 = 0, o0 = 0;
    TxtGetCaret(story, &p0, &o0);
    if (TxtBreakParagraph(story, nullptr) != kTxtEditDone)
        return FALSE;
    (void)TxtSetCaret(story, nullptr, p0, o0);
    CTextImportPipeline import(story);
    // Data that fails to play part way keeps what it brought, joined to the halves as a whole
    // paste would be, so that the caret's paragraph is never left broken in two.
    BOOL ok = import.pipeline() && play(import.pipeline()) == 0;
    // The break before the second half goes: it joins the last pasted paragraph.
    ok = TxtDeleteChars(story, nullptr, kTxtDeleteNext) != kTxtEditFailed && ok;
    LONG p1 = 0, o1 = 0;
    TxtGetCaret(story, &p1, &o1);
    if (import.paragraphs() > 0) {
        // The break before the first pasted paragraph goes: it joins the first half.
        (void)TxtSetCaret(story, nullptr, p0, o0);
        const LONG before = story->ParagraphCount();
        if (TxtDeleteChars(story, nullptr, kTxtDeleteNext) != kTxtEditFailed) {
            if (story->ParagraphCount() < before) {
                if (p1 == p0 + 1)
                    o1 += o0;
                --p1;
            }
            (void)TxtSetCaret(story, nullptr, p1, o1);
        } else {
            ok = FALSE;
        }
    }
    return ok;
}

UINT RichFormat()
{
    const std::string name = ResLoadString(kTxtIdsRichFormat);
    return name.empty() ? 0 : RegisterClipboardFormat(name.c_str());
}

} // namespace

HGLOBAL TxtMakeRichClipData(CTextStory* story)
{
    HMMIO file = StrmCreateMemoryFile(4096);
    StreamRec stream;
    if (!file || StrmOpen(file, kStrmBorrowedHandle | kStrmKindMmio, 0, &stream) != 1) {
        if (file)
            mmioClose(file, 0);
        return nullptr;
    }
    ZmfWriterBlock block = {};
    block.stream = &stream;
    block.wide = 1;
    WUdxHead* pipeline = UdxOpen(UdxDeviceZmfWriter, &block);
    const LONG written = pipeline ? TxtWriteSelectionDefinition(story, pipeline) : 0;
    // Closing the pipeline finishes the file.
    (void)UdxClose(pipeline);
    StrmClose(&stream);
    HGLOBAL data = written ? StrmCopyToGlobal(file) : nullptr;
    mmioClose(file, 0);
    return data;
}

HGLOBAL TxtRichToPlainText(HGLOBAL rich)
{
    PlainText plain;
    UdxCallbackTable table{};
    table.beginTextDefinition = [](void*, const void*) -> LONG { return 0; };
    table.endTextDefinition = [](void*) -> LONG { return 0; };
    table.addTextFrame = [](void*, const WorldRect*, LONG, LONG, const void*) -> LONG { return 0; };
    table.setCharacterStyle = [](void*, const void*) -> LONG { return 0; };
    table.beginParagraph = &PlainText::beginParagraph;
    table.endParagraph = &PlainText::endParagraph;
    table.addCharacters = &PlainText::addCharacters;
    table.user = &plain;
    WUdxHead* pipeline = UdxOpen(UdxDeviceCallbacks, &table);
    if (!pipeline)
        return nullptr;
    const UdxResult result = PlayBlock(pipeline, rich);
    (void)UdxClose(pipeline);
    return result == UdxOk ? TextBlock(plain.text) : nullptr;
}

BOOL TxtCopyToClipboard(CTextStory* story)
{
    if (!TxtHasSelection(story))
        return FALSE;
    HGLOBAL rich = TxtMakeRichClipData(story);
    HGLOBAL plain = rich ? TxtRichToPlainText(rich) : nullptr;
    const UINT format = RichFormat();
    ClipboardScope clipboard;
    if (!rich || !plain || !clipboard.open() || !EmptyClipboard()) {
        if (rich)
            (void)GlobalFree(rich);
        if (plain)
            (void)GlobalFree(plain);
        return FALSE;
    }
    // The clipboard owns what it took; a format it refused (or that has no name without the
    // resource library) is freed here.
    if (!format || !SetClipboardData(format, rich))
        (void)GlobalFree(rich);
    if (!SetClipboardData(CF_TEXT, plain))
        (void)GlobalFree(plain);
    return TRUE;
}

BOOL TxtGetPasteData(HGLOBAL* data, UINT* format)
{
    *data = nullptr;
    *format = 0;
    const UINT rich = RichFormat();
    const UINT rtf = RegisterClipboardFormat(kRtfFormatName);
    ClipboardScope clipboard;
    if (!clipboard.open())
        return FALSE;
    for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f)) {
        if ((rich && f == rich) || f == rtf || f == CF_TEXT) {
            HGLOBAL block = GetClipboardData(f);
            *data = block ? CopyBlock(block) : nullptr;
            *format = f;
            return *data != nullptr;
        }
    }
    return FALSE;
}

BOOL TxtCanPaste()
{
    const UINT rich = RichFormat();
    return IsClipboardFormatAvailable(CF_TEXT) || (rich && IsClipboardFormatAvailable(rich)) ||
           IsClipboardFormatAvailable(RegisterClipboardFormat(kRtfFormatName));
}

BOOL TxtPasteRichData(CTextStory* story, HGLOBAL data, BOOL rtf)
{
    if (TxtHasSelection(story) && TxtDeleteChars(story, nullptr, kTxtDeleteSelection) == kTxtEditFailed)
        return FALSE;
    // The paste is one undo step: the caret's paragraph as it was, and the paragraphs the
    // paste brings after it; the steps it is made of record nothing.
    TextStoryState& state = *story->state();
    const LONG paragraph = state.selection.caretPara;
    const LONG before = story->ParagraphCount();
    const BOOL recorded = story->RecordUndo(kTxtUndoPaste, kTxtUndoInserted, paragraph, paragraph);
    TxtSuspendUndo(story);
    const BOOL ok = PasteBetweenHalves(story, [&](WUdxHead* pipeline) {
        return rtf ? UdxPlayRtfText(pipeline, data, nullptr) : static_cast<int>(PlayBlock(pipeline, data));
    });
    (void)TxtResumeUndo(story);
    if (recorded && state.undo && !state.undo->undo.empty()) {
        TextUndoRecord& step = *state.undo->undo.back();
        const LONG added = story->ParagraphCount() - before;
        step.count = std::max<LONG>(added, 0);
        if (added <= 0)
            step.kind = kTxtUndoInPlace;
    }
    state.stateFlags |= kTxtStateChanged;
    return ok;
}

BOOL TxtPasteFromClipboard(CTextStory* story)
{
    HGLOBAL data = nullptr;
    UINT format = 0;
    if (!TxtGetPasteData(&data, &format))
        return FALSE;
    BOOL pasted = FALSE;
    if (format == CF_TEXT) {
        // The block is another program's: read no further than its size, whatever it holds.
        const size_t size = GlobalSize(data);
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            const std::string text(bytes, strnlen(bytes, size));
            (void)GlobalUnlock(data);
            pasted = TxtInsertStringA(story, text.c_str());
        }
    } else {
        pasted = TxtPasteRichData(story, data, format != RichFormat());
    }
    (void)GlobalFree(data);
    if (pasted)
        (void)TxtTrimToSingleParagraph(story, nullptr);
    return TRUE;
}
