// COutlineText: the text that holds the whole outline of a presentation as one story of the
// text engine: for every slide one title paragraph followed by its body paragraphs. It builds
// the story from the slides' title and body stories, with their formats and bullets, edits it
// in place for the outline views and writes paragraphs back into the slides' text objects. A
// body text object codes a paragraph's outline level in its bullet indent (CBodyTextObject);
// the outline's story codes its paragraphs' levels the same way.
#pragma once

#include "objects/textattributes.h"
#include "platform/framework/cstring.h"
#include "platform/system/types.h"

#include <memory>
#include <vector>

class CDrawObjectFrame;
class CRenderContext;
class COleDataSource;
class CPageFrame;
class CShowDoc;
class CTextObject;
class CTextStory;
class WFillHandle;
class WUdxHead;
struct TextAttrSet;

// Caret motions, numbered as the text engine numbers them.
enum OutlineMotion : int {
    MotionRight = 1,
    MotionLeft = 2,
    MotionWordRight = 3,
    MotionWordLeft = 4,
    MotionUp = 5,
    MotionDown = 6,
    MotionParagraphUp = 7,
    MotionParagraphDown = 8,
    MotionLineStart = 9,
    MotionLineEnd = 10,
    MotionStoryStart = 17,
    MotionStoryEnd = 18,
};

// What DeleteChars deletes.
enum OutlineDeleteKind : int { DeleteNext = 1, DeletePrevious = 2, DeleteSelected = 5 };

// The y of the caret point when there is no laid-out caret.
constexpr LONG kOutlineNoCaret = -76200000;
// The indent of one body level, and the deepest level.
constexpr LONG kOutlineLevelIndent = 127000;
constexpr LONG kOutlineMaxLevel = 5;
constexpr LONG kOutlineTitleLevel = -1;

// A place in the outline: a paragraph and an offset into its text (a bullet is not counted).
struct OutlinePos {
    LONG para = 0;
    LONG offset = 0;
};

inline bool operator==(const OutlinePos& a, const OutlinePos& b)
{
    return a.para == b.para && a.offset == b.offset;
}
inline bool operator<(const OutlinePos& a, const OutlinePos& b)
{
    return a.para < b.para || (a.para == b.para && a.offset < b.offset);
}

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

// One paragraph of a slide's text or of the plain-text outline form.
struct OutlineParagraph {
    CString text;
    LONG level;
};

class COutlineText {
public:
    explicit COutlineText(CShowDoc* pDocument);
    virtual ~COutlineText();
    COutlineText(const COutlineText&) = delete;
    COutlineText& operator=(const COutlineText&) = delete;

    CShowDoc* GetDocument() const { return m_pDocument; }

    // Rebuilds the story from the document's slides (each title paragraph's datum its slide).
    // The caret stays in its paragraph (offset clamped) when that paragraph still exists; the
    // plain-font mode stays.
    virtual void Rebuild();

    // The text object of a frame, or null.
    static CTextObject* TextOf(const CDrawObjectFrame* pFrame);
    // Whether the frame's text object still shows its placeholder prompt (an empty text).
    static BOOL ShowsPrompt(const CDrawObjectFrame* pFrame);
    // The paragraphs of a frame's text: a body's levels by their bullet indents, every other
    // text's level 0. None without a text.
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
    // Whether the frame's text already holds the text of paragraphs first..last, a body each
    // on its paragraph's level.
    BOOL HoldsParagraphs(const CDrawObjectFrame* pFrame, LONG first, LONG last) const;
    // Shows paragraphs first..last of the story as the frame's text has them (its formats and
    // bullets), as many as both have (their texts are taken to be the same); their levels and
    // data stay. An empty text (its frame showing the prompt) has no looks to give.
    void TakeLooks(const CDrawObjectFrame* pFrame, LONG first, LONG last);

    // ---- Paragraphs, caret and editing of the story. Offsets count a paragraph's text
    // without its bullet; positions are clamped into the story wherever they are taken in.
    LONG ParagraphCount() const;
    // The paragraph's text, 8-bit; empty out of range.
    CString Text(LONG para) const;
    // The paragraph's length; -1 out of range.
    LONG Length(LONG para) const;
    LONG Level(LONG para) const { return LevelOf(para); }
    // Levels are clamped to -1 .. 5; a title that becomes a body paragraph loses its datum. The
    // paragraph takes the formats of its new level from the master of its slide (the datum of
    // the title it stands under; the document's default master without one): a title the
    // master title's character formats and no bullet, a body level the master body's character
    // and bullet formats of that level.
    void SetLevel(LONG para, LONG level);
    // The slide of the title the paragraph stands under (its datum); null without one.
    CPageFrame* SlideOf(LONG para) const;
    // The body text of the slide's master, or without a slide (or master) of the document's
    // default master; null when there is none.
    const CTextObject* MasterBodyOf(CPageFrame* pSlide) const;
    // The caller's datum of a paragraph (the outline keeps a title's slide there); null out of
    // range. A paragraph made by a break has none, except that breaking a non-empty paragraph
    // at its start leaves the datum with the text; joined paragraphs keep the first one's, except
    // that whole paragraphs deleted up to the start of another leave that one's.
    void* Data(LONG para) const;
    void SetData(LONG para, void* pData);
    // Moves paragraph `from` so that it ends up at index `to`; the caret and anchor stay with
    // the text they were in.
    void MoveParagraph(LONG from, LONG to);
    // Inserts a paragraph at index `at` (clamped to 0 .. count) in the look of the paragraph
    // before it (after it at the start); the caret and anchor stay with the text they were in.
    void InsertParagraph(LONG at, const CString& text, LONG level, void* pData = nullptr);

    OutlinePos Caret() const;
    OutlinePos Anchor() const;
    BOOL HasSelection() const;
    // The selection in story order (start <= end); both the caret without a selection.
    void GetSelection(OutlinePos* pStart, OutlinePos* pEnd) const;
    // Collapses the selection at the position.
    void SetCaret(LONG para, LONG offset);
    // Keeps the anchor and moves the caret to the position.
    void ExtendTo(LONG para, LONG offset);
    void SetSelection(OutlinePos anchor, OutlinePos caret);
    // Moves the caret by the motion; with bExtend the anchor stays.
    void MoveCaret(int motion, BOOL bExtend);
    // The word around the offset: start and end in the paragraph.
    void WordBounds(LONG para, LONG offset, LONG* pStart, LONG* pEnd) const;

    // Editing at the caret (a selection is deleted first); typed characters take the look of
    // the text they join.
    void InsertChar(char ch);
    void InsertString(const char* pText, LONG nLength);
    // Splits the caret paragraph; the new paragraph takes the level and the caret.
    void BreakParagraph();
    // Deletes the selection (DeleteSelected, or any kind while there is one), else one
    // character after or before the caret, joining paragraphs at their ends. FALSE when
    // nothing was deleted.
    BOOL DeleteChars(int kind);

    // ---- Layout and painting, in world units of the outline frame (y up, the frame's top at
    // y = 0).
    // The baseline point of a position (x at the gap before it); y is kOutlineNoCaret when
    // the position is not laid out.
    POINT PointOf(OutlinePos pos) const;
    POINT CaretPoint() const { return PointOf(Caret()); }
    // The position nearest to a world point.
    OutlinePos PosAtPoint(POINT world) const;
    // The top and bottom (y up) of the line holding a position.
    void LineExtent(OutlinePos pos, LONG* pTop, LONG* pBottom) const;
    // The world height of the font of a paragraph's first character.
    LONG FontHeight(LONG para) const;
    // Paints the text, and the selection or (with bCaret) the caret over it.
    void Paint(CRenderContext* pContext, BOOL bCaret) const;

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
    // The same on the selection (or caret) of a story in edit mode.
    static void ApplyCharAttributesTo(CTextStory* story, const CTextAttributes& attributes);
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
    // Appends the other story's paragraphs to the story, which keeps its own single frame.
    static BOOL AppendStory(CTextStory* pStory, const CTextStory* pOther);

    // Reads the plain-text outline form: byte 13 ends a line (one byte 10 after it is skipped,
    // other bytes 10 are ignored), byte 0 or the end of the bytes ends the text. A line that
    // starts with tabs is a body paragraph of level (tabs - 1), at most 5, the further leading
    // tabs dropped; any other line is a title (level -1). A tab after the line's first text
    // byte is text.
    static std::vector<OutlineParagraph> ParsePlainText(const BYTE* pBytes, size_t nBytes);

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

    // A slide's title (one paragraph, empty when the slide has none) and its body paragraphs
    // as the outline shows them.
    static std::vector<OutlineParagraph> SlideParagraphs(CPageFrame* pSlide);

    // ---- The slides' own stories (outlineprint.cpp)
    // A new story of one empty paragraph and one plain frame (id 0) 2 inches wide and 300 inches
    // deep; null when the text environment cannot be had.
    static OutlineStoryPtr CreateScratchStory();
    // Appends the text of a frame's text object to the story with every format it has, the
    // story keeping its own single frame; without a text (or while it shows its prompt) an
    // empty paragraph. FALSE when the text could not be appended.
    static BOOL AppendSlideText(CTextStory* pStory, const CDrawObjectFrame* pFrame);
    // A scratch story of the slide's title and body; a slide without a title text has an
    // empty title paragraph in the look of its master's title, as the outline shows it.
    OutlineStoryPtr SlideStory(CPageFrame* pSlide) const;

protected:
    // A new story for a rebuild: the old one's caret is remembered (its paragraph -1 when it
    // was not edited). FALSE when no story can be made.
    BOOL beginRebuild(OutlinePos* pCaret);
    // The rebuilt story takes the plain-font mode and is edited, the caret put back.
    void endRebuild(OutlinePos caret);
    // Appends the text's paragraphs to the story, which keeps its single frame.
    BOOL appendText(const CTextObject* pText);
    // Enters edit mode 1 with the caret at the start and the story's undo off.
    void beginEdit();
    // Appends a slide's title (one paragraph, the master's title look when it is empty) and
    // body to the engine story; TRUE when the title was empty.
    BOOL appendSlideToText(CPageFrame* pSlide, BOOL bFirst);

    // Offsets of the engine's cells and of the text, both ways.
    LONG cellOffset(LONG para, LONG offset) const;
    OutlinePos textPos(LONG para, LONG cell) const;
    LONG clampOffset(LONG para, LONG offset) const;
    // Sets the engine's selection from text positions.
    void select(OutlinePos anchor, OutlinePos caret);
    void deleteRange(OutlinePos start, OutlinePos end);

    CShowDoc* m_pDocument;
    OutlineStoryPtr m_pText;          // the engine story
    std::vector<void*> m_data;        // per paragraph: the caller's datum
    WFillHandle* m_pBlackFill = nullptr; // owned: the characters' fill of the default attributes
    CTextAttributes m_charAttributes;
    CBulletAttributes m_bulletAttributes;
    BOOL m_bPlainFont = FALSE;
    std::vector<OutlinePrintPage> m_printPages;
    BOOL m_bPrintPagesValid = FALSE;
};
