// COutlineStory: the editable text of the outline views. It holds paragraphs of 8-bit text, each
// a slide title (level -1) or a body paragraph of level 0 to 5, with a caret and a selection; it
// lays them out into one column of a given width (world units, y up, the first line's top at
// y = 0) and paints them on a render context.
//
// Every character keeps the look the slide's text gives it (font, size, colour, bold, italic,
// underline) and every paragraph its bullet, so the outline shows the slides' formats; the
// slides' texts keep every other format. Characters without a look of their own (text typed
// where the slide has none yet) are shown in the outline's own fonts: titles bold, bodies
// regular. In plain-font mode everything is shown in one 14-point regular black font. Bodies are
// indented by half an inch a level, a bullet hanging before its paragraph's text. Offsets are
// byte offsets into a paragraph; a position is clamped into the story wherever it is taken in.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/system/types.h"

#include <map>
#include <string>
#include <vector>

class CRenderContext;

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
    MotionStoryStart = 15,
    MotionStoryEnd = 16,
    MotionEnd = 18,
};

// What DeleteChars deletes.
enum OutlineDeleteKind : int { DeleteNext = 1, DeletePrevious = 2, DeleteSelected = 5 };

// The faces of the outline's characters: the bits of the slides' texts (CTextObject::Face...).
enum OutlineFace : BYTE { OutlineFaceBold = 1, OutlineFaceItalic = 2, OutlineFaceUnderline = 4 };

// The y of the caret point when there is no laid-out caret.
constexpr LONG kOutlineNoCaret = -76200000;
// The indent of one body level, and the deepest level.
constexpr LONG kOutlineLevelIndent = 127000;
constexpr LONG kOutlineMaxLevel = 5;
constexpr LONG kOutlineTitleLevel = -1;

// How characters look: the slide text's font face, height (world units), colour and faces
// (OutlineFace... bits). An empty face name is the outline's own font of the paragraph.
struct OutlineCharFormat {
    std::string face;
    LONG height = 0;
    COLORREF colour = 0;
    BYTE faces = 0;
};
bool operator==(const OutlineCharFormat& a, const OutlineCharFormat& b);

// Characters start .. end of a paragraph in one format.
struct OutlineRun {
    LONG start;
    LONG end;
    OutlineCharFormat format;
};

// A paragraph's bullet: its character (0 for none) in its format.
struct OutlineBullet {
    BYTE ch = 0;
    OutlineCharFormat format;
};

// How a paragraph looks: its characters' runs, its bullet, and the look a character typed into
// it takes while it is empty.
struct OutlineLook {
    std::vector<OutlineRun> runs;
    OutlineBullet bullet;
    OutlineCharFormat empty;
};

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

// The face, weight and world height of a font kind of the outline (0 title, 1 body, 2 plain);
// the views' margin and the printing of the outline use the same.
struct OutlineFontSpec {
    const char* face;
    int weight;
    LONG worldHeight;
};
OutlineFontSpec OutlineFontOf(int kind);

class COutlineStory {
public:
    // One empty title paragraph, caret at its start, width 2 inches.
    COutlineStory();

    // ---- Paragraphs
    // Back to one empty title paragraph with the caret at its start.
    void Reset();
    LONG ParagraphCount() const { return static_cast<LONG>(m_paras.size()); }
    // The paragraph's text; empty out of range.
    CString Text(LONG para) const;
    // The paragraph's length; -1 out of range.
    LONG Length(LONG para) const;
    // The paragraph's level (-1 title); -1 out of range.
    LONG Level(LONG para) const;
    // Levels are clamped to -1 .. 5; a title that becomes a body paragraph loses its datum.
    void SetLevel(LONG para, LONG level);
    // The caller's datum of a paragraph (the outline keeps a title's slide there); null out of
    // range. A paragraph made by a break has none, except that breaking a non-empty paragraph
    // at its start leaves the datum with the text; joined paragraphs keep the first one's, except
    // that whole paragraphs deleted up to the start of another leave that one's.
    void* Data(LONG para) const;
    void SetData(LONG para, void* pData);
    // The face of a character (OutlineFace... bits); 0 out of range.
    BYTE Face(LONG para, LONG offset) const;
    // The look of a character; the outline's own (an empty face) out of range.
    OutlineCharFormat Format(LONG para, LONG offset) const;
    // A paragraph's bullet; none out of range.
    OutlineBullet Bullet(LONG para) const;
    // Gives the characters the runs' formats (the others the outline's own) and the paragraph
    // the look's bullet and empty look, keeping its text.
    void SetLook(LONG para, const OutlineLook& look);
    // Appends a paragraph with the look. The first append to a fresh story replaces its lone
    // empty paragraph.
    void AppendParagraph(const CString& text, LONG level, void* pData = nullptr, const OutlineLook& look = {});
    // Moves paragraph `from` so that it ends up at index `to`; the caret and anchor stay with
    // the text they were in.
    void MoveParagraph(LONG from, LONG to);
    // Inserts a paragraph at index `at` (clamped to 0 .. count); the caret and anchor stay with
    // the text they were in.
    void InsertParagraph(LONG at, const CString& text, LONG level, void* pData = nullptr);

    // ---- Caret and selection
    OutlinePos Caret() const { return m_caret; }
    OutlinePos Anchor() const { return m_anchor; }
    BOOL HasSelection() const { return !(m_caret == m_anchor); }
    // The selection in story order (start <= end); both the caret without a selection.
    void GetSelection(OutlinePos* pStart, OutlinePos* pEnd) const;
    // Collapses the selection at the clamped position.
    void SetCaret(LONG para, LONG offset);
    // Keeps the anchor and moves the caret to the clamped position.
    void ExtendTo(LONG para, LONG offset);
    void SetSelection(OutlinePos anchor, OutlinePos caret);
    // Moves the caret by the motion; with bExtend the anchor stays.
    void MoveCaret(int motion, BOOL bExtend);
    // The word around the caret's offset: start and end in the caret paragraph.
    void WordBounds(LONG para, LONG offset, LONG* pStart, LONG* pEnd) const;

    // ---- Editing at the caret (a selection is deleted first). Inserted characters take the
    // look of the character before them (of the one after at a paragraph's start, the empty
    // look in an empty paragraph); a paragraph emptied keeps the look of its first character
    // as its empty look.
    void InsertChar(char ch);
    void InsertString(const char* pText, LONG nLength);
    // Splits the caret paragraph; the new paragraph takes the level and the caret.
    void BreakParagraph();
    // Deletes the selection (DeleteSelected, or any kind while there is one), else one
    // character after or before the caret, joining paragraphs at their ends. FALSE when
    // nothing was deleted.
    BOOL DeleteChars(int kind);

    // ---- Layout
    // The column width in world units; lines wrap at word boundaries inside it.
    void SetFrameWidth(LONG width);
    LONG GetFrameWidth() const { return m_width; }
    // Plain font: every paragraph in one 14-point regular font.
    void SetPlainFont(BOOL bOn);
    BOOL IsPlainFont() const { return m_bPlainFont; }
    // Lays the story out again when it changed; queries do it themselves.
    void Layout() const;
    // The baseline point of a position (x at the character's left edge).
    POINT PointOf(OutlinePos pos) const;
    POINT CaretPoint() const { return PointOf(m_caret); }
    // The position nearest to a world point.
    OutlinePos PosAtPoint(POINT world) const;
    // The top and bottom (y up) of the line holding a position.
    void LineExtent(OutlinePos pos, LONG* pTop, LONG* pBottom) const;
    // The depth of the laid-out text below y = 0 (positive).
    LONG TextDepth() const;
    // The first and last paragraphs with a line between the world y values (top > bottom).
    void ParagraphsBetween(LONG top, LONG bottom, LONG* pFirst, LONG* pLast) const;
    // The world height of the font of a paragraph's first character.
    LONG FontHeight(LONG para) const;
    // ---- Painting
    // Paints the lines meeting the world clip rectangle (left < right, top > bottom): black
    // text, the selection inverted, and with bCaret the caret as a one-pixel bar.
    void Paint(CRenderContext* pContext, const RECT& worldClip, BOOL bCaret) const;

private:
    // The laid-out lines as Paint draws them: runs of bytes in one font, the left x of each
    // byte, and the line's baseline and bottom. A bullet is a run of its own.
    struct LaidRun {
        std::string face;
        int weight = 0;
        LONG height = 0; // world units
        BYTE faces = 0;  // OutlineFace bits
        COLORREF colour = 0;
        CString text;
        std::vector<LONG> x;
        LONG right = 0; // after the last byte
    };
    struct LaidLine {
        std::vector<LaidRun> runs;
        LONG baseline = 0;
        LONG bottom = 0;
    };
    LONG LineCount() const;
    // FALSE out of range.
    BOOL GetLine(LONG index, LaidLine* pLine) const;

    struct Para {
        CString text;
        LONG level = kOutlineTitleLevel;
        void* data = nullptr;
        std::vector<WORD> formats; // per byte of text: an index into m_formats
        BYTE bullet = 0;
        WORD bulletFormat = 0;
        WORD emptyFormat = 0; // the look of a character typed while it is empty
    };
    // A font the outline measures and paints in.
    struct FontKey {
        std::string face;
        LONG height;
        int weight;
        BYTE faces;
        bool operator<(const FontKey& other) const;
    };
    struct Metrics {
        LONG height, ascent, descent;
        std::vector<LONG> advance; // world advance of each byte 0..255
    };
    struct Line {
        LONG para;
        LONG start, end; // offsets; end excludes the line's trailing break
        LONG x;          // left edge of the text (the level's indent, beyond a bullet)
        LONG bulletX;    // left edge of the bullet on a paragraph's first line, else -1
        LONG top, baseline, bottom;
    };

    Para makePara(const CString& text, LONG level, void* pData, const OutlineLook& look);
    // The look of a paragraph's first character, else its empty look.
    WORD startFormat(const Para& para) const { return para.formats.empty() ? para.emptyFormat : para.formats.front(); }
    WORD intern(const OutlineCharFormat& format);
    OutlinePos clamp(OutlinePos pos) const;
    void changed() { m_bDirty = TRUE; }
    // The font a character of a paragraph is shown in (the outline's own for a format without
    // a face and in plain-font mode); its metrics, measured once.
    FontKey fontOf(LONG para, WORD format) const;
    const Metrics& metricsOf(const FontKey& key) const;
    LONG advanceOf(LONG para, LONG offset) const;
    // The x of an offset within its line (world).
    LONG xOf(const Line& line, LONG offset) const;
    // The index of the line holding the position (the last line of its paragraph for an
    // offset at the end).
    size_t lineOf(OutlinePos pos) const;
    void deleteRange(OutlinePos start, OutlinePos end);

    std::vector<Para> m_paras;
    std::vector<OutlineCharFormat> m_formats{OutlineCharFormat{}};
    OutlinePos m_caret;
    OutlinePos m_anchor;
    LONG m_width = 508000;
    BOOL m_bPlainFont = FALSE;
    BOOL m_bFresh = TRUE; // nothing appended since Reset
    mutable BOOL m_bDirty = TRUE;
    mutable std::map<FontKey, Metrics> m_metrics;
    mutable std::vector<std::vector<LONG>> m_advances; // per paragraph, per byte
    mutable std::vector<Line> m_lines;
};

