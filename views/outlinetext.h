// COutlineText: the text that holds the whole outline of a presentation as one story: for every
// slide one title paragraph followed by its body paragraphs. It builds the story from the
// slides' title and body text objects, with the look of their characters and bullets, and
// writes paragraphs back into them. A body text object codes a paragraph's outline level in its
// bullet indent (CBodyTextObject), which the outline reads and writes as the paragraph's level.
#pragma once

#include "objects/textattributes.h"
#include "platform/framework/cstring.h"
#include "views/outlinestory.h"

#include <memory>
#include <vector>

class CDrawObjectFrame;
class COleDataSource;
class CPageFrame;
class CShowDoc;
class CTextObject;
class CTextStory;
class WFillHandle;
class WUdxHead;
struct TextAttrSet;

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
    explicit COutlineText(CShowDoc* pDocument);
    virtual ~COutlineText();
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

    // Plain-font mode: the whole outline in one 14-point regular black font. It is kept
    // across rebuilds.
    void SetPlainFontMode(BOOL bOn);
    BOOL IsPlainFontMode() const { return m_bPlainFont; }
    // Gives the outline's frame the width and depth (world units, the depth negative: the
    // frame runs downwards) and lays the text out through it.
    void SetFrameSize(LONG width, LONG depth);

    // ---- The outline as one story of the text engine (outlinetextstory.cpp)
    //
    // Every slide gives one title paragraph (level -1, bullet indent 0) followed by its body
    // paragraphs with the slides' formats; a body paragraph's level is coded in its bullet
    // indent, (level + 1) x 127000, as the slides' bodies code it. The story is edited in
    // place (edit mode 1) from its first build on; Rebuild replaces it, so a story pointer
    // held elsewhere is valid until the next rebuild.
    CTextStory* GetTextStory() const { return m_pText.get(); }
    // Rebuilds keeping the frame's shape (the width and depth the view gave it).
    void RefreshLayout();
    // Caret at the paragraph's start, selection end at its end.
    void SelectParagraph(LONG para);
    // The paragraph under a world point of the outline frame (frame coordinates), the caret
    // and selection left as they were; -1 when the frame has no line.
    LONG ParagraphAtPoint(POINT world) const;
    // The selection collapses to the caret and the selection display is shown.
    void CollapseSelection();
    // The selected paragraphs (the caret's without a selection) go to the level: -1 is a
    // title, 0 to 5 body levels; a bulleted paragraph hangs its text beyond its bullet, any
    // other starts at its level's indent.
    void SetLevelIndent(LONG level);
    // The level of the paragraph at the start of the selection.
    LONG GetLevel() const;
    // The level of a paragraph: -1 for a title (and out of range), else 0 to 5.
    LONG LevelOf(LONG para) const;
    // The marked fields of the attributes go to the selected characters (at a caret they wait
    // for the next character typed; an empty paragraph takes them into its style); with
    // bReread the attributes members are read again.
    void ApplyCharAttributes(const CTextAttributes& attributes, BOOL bReread);
    // The marked bullet fields go to every paragraph of the selection (the caret's without a
    // selection), the selection kept.
    void ApplyBulletAttributes(const CBulletAttributes& attributes, BOOL bReread);
    // Reads the attributes at the selection into the members: bold, italic, underline, font
    // and size (rounded points) of the characters, the same of the bullet with its value and
    // character. The members' marks stay.
    void ReadAttributes();
    void CopyCharAttributesTo(CTextAttributes* pAttributes) const { pAttributes->Assign(m_charAttributes); }
    void CopyBulletAttributesTo(CBulletAttributes* pAttributes) const { pAttributes->Assign(m_bulletAttributes); }
    // The story's default attributes of the mode: black characters, left-aligned, no
    // decoration, plain spacing; in plain-font mode also the plain face, size and style.
    void BuildDefaultAttributes(TextAttrSet* pSet, BOOL bPlainFont) const;
    // A temporary change of the story between these two is taken back exactly: the first
    // turns the story's own undo on, the second undoes every step and turns it off again.
    void BeginScratchUndo();
    void UndoAllScratch();
    // The selected text of the story as CF_TEXT (8-bit characters, paragraph ends as 13 10, a
    // terminating 0); nothing without selected text.
    void CopyTextToDataSource(COleDataSource* pSource) const;
    // The same bytes, for the clipboard form; empty without selected text.
    std::vector<BYTE> SelectedTextBytes() const;
    // Offers the bytes to the data source as CF_TEXT; nothing for none.
    static void OfferText(COleDataSource* pSource, const BYTE* pBytes, size_t nBytes);
    // Hangs the text of each bulleted paragraph of the range (the engine's range arguments)
    // beyond its bullet, and starts the text of paragraphs first..last without one at their
    // bullet indent, as a slide's body shows its levels.
    static void HangBullets(CTextStory* pStory, LONG byFrames, LONG first, LONG last);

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
    // Builds the engine story from the slides, the caret kept in its paragraph.
    void rebuildTextStory();
    // Enters edit mode 1 with the caret at the start and the story's undo off.
    void beginEdit();
    // Appends a slide's title (one paragraph, the master's title look when it is empty) and
    // body to the engine story; TRUE when the title was empty.
    BOOL appendSlideToText(CPageFrame* pSlide, BOOL bFirst);

    CShowDoc* m_pDocument;
    COutlineStory m_story;
    OutlineStoryPtr m_pText;          // the engine story
    WFillHandle* m_pBlackFill = nullptr; // owned: the characters' fill of the default attributes
    CTextAttributes m_charAttributes;
    CBulletAttributes m_bulletAttributes;
    BOOL m_bPlainFont = FALSE;
    std::vector<OutlinePrintPage> m_printPages;
    BOOL m_bPrintPagesValid = FALSE;
};
