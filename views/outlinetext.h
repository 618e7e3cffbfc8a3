// COutlineText: the text that holds the whole outline of a presentation as one story: for every
// slide one title paragraph followed by its body paragraphs. It builds the story from the
// slides' title and body text objects and writes paragraphs back into them, and it knows the
// plain-text form in which a body text object keeps its paragraphs and their levels.
//
// A body text object holds its paragraphs separated by character 13, each paragraph's outline
// level written as that many leading tab characters (level 0 has none).
// FIXME: the text objects keep stories of the text engine once it edits and lays out text; the
// levels then become paragraph indents and this form goes.
#pragma once

#include "platform/framework/cstring.h"
#include "views/outlinestory.h"

#include <vector>

class CDrawObjectFrame;
class CPageFrame;
class CShowDoc;
class CTextObject;

// One paragraph of a text object's plain text.
struct OutlineParagraph {
    CString text;
    LONG level;
};

class COutlineText {
public:
    explicit COutlineText(CShowDoc* pDocument) : m_pDocument(pDocument) {}
    virtual ~COutlineText() = default;
    COutlineText(const COutlineText&) = delete;
    COutlineText& operator=(const COutlineText&) = delete;

    COutlineStory* GetStory() { return &m_story; }
    CShowDoc* GetDocument() const { return m_pDocument; }

    // Rebuilds the story from the document's slides. The caret stays in its paragraph (offset
    // clamped) when that paragraph still exists; the frame width and plain-font mode stay.
    virtual void Rebuild();

    // The text object of a frame, or null.
    static CTextObject* TextOf(const CDrawObjectFrame* pFrame);
    // Whether the frame's text object still shows its placeholder prompt (an empty text).
    static BOOL ShowsPrompt(const CDrawObjectFrame* pFrame);
    // The paragraphs of a body text object's plain text (none for an empty text).
    static std::vector<OutlineParagraph> SplitBody(const CString& text);
    // The plain text of paragraphs first..last of the story; as body paragraphs their levels
    // are written as leading tabs. Empty for an invalid range.
    CString JoinParagraphs(LONG first, LONG last, BOOL bBody) const;

    void SetPlainFontMode(BOOL bOn) { m_story.SetPlainFont(bOn); }
    void SetFrameSize(LONG width) { m_story.SetFrameWidth(width); }

    // Reads the plain-text outline form: byte 13 ends a line (one byte 10 after it is skipped,
    // other bytes 10 are ignored), byte 0 or the end of the bytes ends the text. A line that
    // starts with tabs is a body paragraph of level (tabs - 1), at most 5, the further leading
    // tabs dropped; any other line is a title (level -1). A tab after the line's first text
    // byte is text.
    static std::vector<OutlineParagraph> ParsePlainText(const BYTE* pBytes, size_t nBytes);

    // The selected text as the plain-text clipboard form: 8-bit characters, paragraph ends as
    // 13 10, a terminating 0. Empty without a selection.
    CString GetSelectedPlainText() const;

protected:
    // Appends a slide's title (one paragraph, empty when the slide has none) and its body.
    void appendSlide(CPageFrame* pSlide);

    CShowDoc* m_pDocument;
    COutlineStory m_story;
};
