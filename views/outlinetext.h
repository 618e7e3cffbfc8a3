// COutlineText: the text that holds the whole outline of a presentation as one story: for every
// slide one title paragraph followed by its body paragraphs. It builds the story from the
// slides' title and body text objects, with the look of their characters and bullets, and
// writes paragraphs back into them. A body text object codes a paragraph's outline level in its
// bullet indent (CBodyTextObject), which the outline reads and writes as the paragraph's level.
#pragma once

#include "platform/framework/cstring.h"
#include "views/outlinestory.h"

#include <memory>
#include <vector>

class CDrawObjectFrame;
class CPageFrame;
class CShowDoc;
class CTextAttributes;
class CTextObject;
class CTextStory;
class WUdxHead;

// A story the outline makes for itself in the shared text environment, which stays acquired
// while the story lives.
struct OutlineStoryDeleter {
    void operator()(CTextStory* pStory) const;
};
using OutlineStoryPtr = std::unique_ptr<CTextStory, OutlineStoryDeleter>;

// One printed page of the outline (outlineprint.cpp): whole slides in a story of their own whose
// frame lies on the page at the outline's print scale. Lengths are world units of the page, its
// centre at 0, y up.
struct OutlinePrintPage {
    OutlineStoryPtr story;
    LONG firstSlide = 0;              // index of the first slide on the page
    std::vector<LONG> numberPositions; // per slide: the baseline y of its title's first line
    LONG numberX = 0;                 // left edge of the slide numbers
    LONG ruleX = 0;                   // left edge of the rule between numbers and text
    LONG textTop = 0;
    LONG textBottom = 0;
    POINT textOrigin{0, 0};           // where the story's frame starts on the page
};

// One paragraph of a slide's text or of the plain-text outline form, with its characters'
// looks and its bullet (none in the plain-text form).
struct OutlineParagraph {
    CString text;
    LONG level;
    OutlineLook look{};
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
    // The paragraphs of a frame's text with their looks: a body's levels by their bullet
    // indents, every other text's level 0. None without a text.
    static std::vector<OutlineParagraph> ParagraphsOf(const CDrawObjectFrame* pFrame);
    static std::vector<OutlineParagraph> ParagraphsOf(const CTextObject* pText);
    // The plain text of paragraphs first..last of the story, paragraphs ended by 13. Empty for
    // an invalid range.
    CString JoinParagraphs(LONG first, LONG last) const;
    // Makes the frame's text paragraphs first..last of the story: only the characters that
    // differ change (with bReplace the whole text is set), and a body's paragraphs are put on
    // the story's levels with the levels' formats of the body's format source. FALSE for an
    // invalid range or a frame without text.
    BOOL WriteParagraphs(CDrawObjectFrame* pFrame, LONG first, LONG last, BOOL bReplace) const;
    // Shows paragraphs first.. of the story with the looks of the frame's paragraphs, as many
    // as both have (their texts are taken to be the same).
    void TakeLooks(const CDrawObjectFrame* pFrame, LONG first);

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

    // The level-0 text attributes of the title of the slide's master, or without a slide of the
    // document's default master; FALSE, nothing assigned, when any of them is missing.
    BOOL GetTitleAttributesOfMaster(CPageFrame* pSlide, CTextAttributes* pAttributes) const;

    // ---- Printing (outlineprint.cpp)
    // The outline's print scale: the default master's title prints at 13.8 points (a title of
    // 46 points at 0.3 of its size); without that title the outline's own title font stands
    // for it.
    double GetPrintScale() const;
    // Cuts the outline into printed pages of whole slides for a page of `pageSize` (world
    // units); answers the page count. Valid pages are answered without work.
    LONG Paginate(SIZE pageSize);
    // Draws printed page `index` (0-based) into the pipeline; nothing outside the pages.
    void DrawPrintPage(WUdxHead* pPipeline, LONG index) const;
    // Forgets the printed pages.
    void FreePrintPages();
    LONG GetPrintPageCount() const { return static_cast<LONG>(m_printPages.size()); }
    const OutlinePrintPage* GetPrintPage(LONG index) const;

    // Appends a slide's title (one paragraph, empty when the slide has none, the slide its
    // datum) and its body paragraphs to a story.
    static void AppendSlideTo(COutlineStory* pStory, CPageFrame* pSlide);

    // ---- The slides' own stories (outlineprint.cpp)
    // A new story of one empty paragraph and one plain frame (id 0) 2 inches wide and 300 inches
    // deep; null when the text environment cannot be had.
    static OutlineStoryPtr CreateScratchStory();
    // Appends the text of a frame's text object to the story with every format it has, the
    // story keeping its own single frame; without a text (or while it shows its prompt) an
    // empty paragraph. FALSE when the text could not be appended.
    static BOOL AppendSlideText(CTextStory* pStory, const CDrawObjectFrame* pFrame);
    // A scratch story of the slide's title (an empty paragraph when it has none) and body.
    static OutlineStoryPtr SlideStory(CPageFrame* pSlide);

protected:
    void appendSlide(CPageFrame* pSlide) { AppendSlideTo(&m_story, pSlide); }

    CShowDoc* m_pDocument;
    COutlineStory m_story;
    std::vector<OutlinePrintPage> m_printPages;
    BOOL m_bPrintPagesValid = FALSE;
};
