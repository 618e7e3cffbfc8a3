// Cut, copy and paste of a story's text through the platform clipboard as CF_TEXT.
//
// FIXME: the engine's own rich format (a metafile with a structured text definition) and Rich
// Text Format are not offered or read yet; text travels without its attributes.
#include "text/texteditops.h"

#include "platform/system/globalmem.h"
#include "platform/window/clipboard.h"

#include <string>

namespace {

// The selection as 8-bit text: the low byte of each character, CR LF between paragraphs;
// bullet cells are left out.
std::string SelectionText(const CTextStory* story)
{
    LONG sp = 0, so = 0, ep = 0, eo = 0;
    TxtGetSelection(story, &sp, &so, &ep, &eo);
    std::string text;
    for (LONG p = sp; p <= ep; ++p) {
        const CTextPara& para = *story->Paragraph(p);
        const LONG from = p == sp ? so : 0;
        const LONG to = p == ep ? eo : para.length();
        for (LONG i = from; i < to; ++i) {
            const TextCell& cell = *para.CellAt(i);
            if (TxtCellKind(cell) != kCellKindBullet)
                text.push_back(static_cast<char>(cell.code & 0xFF));
        }
        if (p < ep)
            text.append("\r\n");
    }
    return text;
}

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

} // namespace

BOOL TxtCopyToClipboard(CTextStory* story)
{
    if (!TxtHasSelection(story))
        return FALSE;
    const std::string text = SelectionText(story);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block)
        return FALSE;
    if (char* bytes = static_cast<char*>(GlobalLock(block))) {
        text.copy(bytes, text.size());
        bytes[text.size()] = 0;
        (void)GlobalUnlock(block);
    }
    ClipboardScope clipboard;
    if (!clipboard.open() || !EmptyClipboard() || !SetClipboardData(CF_TEXT, block)) {
        (void)GlobalFree(block);
        return FALSE;
    }
    return TRUE;
}

BOOL TxtCanPaste()
{
    return IsClipboardFormatAvailable(CF_TEXT);
}

BOOL TxtPasteFromClipboard(CTextStory* story)
{
    std::string text;
    {
        ClipboardScope clipboard;
        if (!clipboard.open())
            return FALSE;
        HGLOBAL block = GetClipboardData(CF_TEXT);
        if (!block)
            return FALSE;
        // The block is the clipboard's: read no further than its size, whatever it holds.
        const size_t size = GlobalSize(block);
        const char* bytes = static_cast<const char*>(GlobalLock(block));
        if (!bytes)
            return FALSE;
        size_t n = 0;
        while (n < size && bytes[n])
            ++n;
        text.assign(bytes, n);
        (void)GlobalUnlock(block);
    }
    if (TxtInsertStringA(story, text.c_str()))
        (void)TxtTrimToSingleParagraph(story, nullptr);
    return TRUE;
}
