// CTextPara: one paragraph of a story. Its characters are fixed-size cells kept in a gap buffer;
// each cell names one record of the paragraph's character attribute table (the attributes in
// which the character differs from the paragraph's style) and holds one use of it. The style is
// a number in the environment's style sheet, or one the host manages.
//
// A paragraph holds at most kMaxLength characters: insertion refuses more, so that neither a
// damaged document nor a long paste can grow one without bound.
#pragma once

#include "fonts/fontmanager.h"
#include "text/charrecordtable.h"
#include "text/textenv.h"
#include "text/textgapbuffer.h"
#include "text/textlinebreak.h"
#include "text/stylesheet.h"
#include "text/textstream.h"

#include <memory>
#include <vector>

class CTextParaContext;
class WUdxHead;
struct AffineMatrix;
struct FillRecord;
struct TextOutlinePlacement;
struct TextOutlineRecord;
struct UdxAttributePair;
struct WorldRect;

// Passes of drawing a story through an output pipeline, in their order.
constexpr LONG kTxtPassOutlineBehind = 2; // outlines drawn before the fills
constexpr LONG kTxtPassFill = 3;
constexpr LONG kTxtPassOutlineOver = 4;   // outlines drawn over the fills
constexpr LONG kTxtPassBars = 5;          // decoration bars (underline, overline, strike)

// A line painted straight on a screen context while its story is edited. Pointers are the
// caller's.
struct TextPaintLine {
    ScaledDC* context = nullptr;
    const AffineMatrix* transform = nullptr; // frame to world; null: none (edit mode 2)
    COLORREF textColour = CLR_INVALID;       // every character in this colour; CLR_INVALID: its fill's
};

// One pass of drawing lines through an output pipeline. Pointers are the caller's.
struct TextRenderPass {
    WUdxHead* output = nullptr;
    LONG pass = kTxtPassFill;
    const AffineMatrix* transform = nullptr; // frame to world
    const WorldRect* bounds = nullptr;       // the frame's text rectangle in world units
    const UdxAttributePair* passThrough = nullptr; // lens and container given to every run
    const FillRecord* blackFill = nullptr; // non-null: every run is filled with it
    BOOL blackOutline = FALSE;             // outlines drawn in black
};

// One character cell: three 32-bit words.
struct TextCell {
    LONG width; // advance in world units as last measured; a tab cell holds its tab's width
    WORD code;  // 16-bit character code; 9 tab, 13 line end inside the paragraph
    WORD spare;
    DWORD cellFlags;
};
static_assert(sizeof(TextCell) == 12, "a cell is three words");

// Fields of TextCell::cellFlags.
constexpr DWORD kCellKindMask = 0x0000000Fu;     // signed 4-bit kind
constexpr DWORD kCellKerningMask = 0x0000FFF0u;  // signed 12-bit kerning, twentieths of a space
constexpr DWORD kCellRecordMask = 0x0FFF0000u;   // index of the cell's attribute record
constexpr int kCellKerningShift = 4;
constexpr int kCellRecordShift = 16;
constexpr DWORD kCellRangeMark = 1u << 28;   // the cells an operation is to act on
constexpr DWORD kCellPickMark = 1u << 29;    // picked for direct positioning
constexpr DWORD kCellWalkMark = 1u << 30;    // still to be visited by a walk over a range
constexpr DWORD kCellReapplyMark = 1u << 31; // already re-applied after a style change
constexpr DWORD kCellMarks = 0xF0000000u;

// Cell kinds.
constexpr LONG kCellKindChar = 0;
constexpr LONG kCellKindBullet = 1;

inline LONG TxtCellKind(const TextCell& cell)
{
    const LONG kind = static_cast<LONG>(cell.cellFlags & kCellKindMask);
    return kind >= 8 ? kind - 16 : kind;
}
inline LONG TxtCellKerning(const TextCell& cell)
{
    const LONG kerning = static_cast<LONG>((cell.cellFlags & kCellKerningMask) >> kCellKerningShift);
    return kerning >= 0x800 ? kerning - 0x1000 : kerning;
}
inline LONG TxtCellRecord(const TextCell& cell)
{
    return static_cast<LONG>((cell.cellFlags & kCellRecordMask) >> kCellRecordShift);
}
inline void TxtSetCellKind(TextCell& cell, LONG kind)
{
    cell.cellFlags = (cell.cellFlags & ~kCellKindMask) | (static_cast<DWORD>(kind) & kCellKindMask);
}
// Kerning outside -2048..2047 is cut to its low 12 bits, as the field holds them.
inline void TxtSetCellKerning(TextCell& cell, LONG kerning)
{
    cell.cellFlags = (cell.cellFlags & ~kCellKerningMask) |
                     ((static_cast<DWORD>(kerning) << kCellKerningShift) & kCellKerningMask);
}

// The look a glyph is drawn in: its code, typeface, style word and size.
struct TextGlyphKey {
    WORD code = 0;
    LONG font = 0;
    DWORD style = 0;
    LONG size = 0;
    bool operator==(const TextGlyphKey& o) const
    {
        return code == o.code && font == o.font && style == o.style && size == o.size;
    }
    bool operator!=(const TextGlyphKey& o) const { return !(*this == o); }
};

// Manual kerning is kept within these steps (twentieths of a space).
constexpr LONG kTxtMinKerning = -20;
constexpr LONG kTxtMaxKerning = 2047;

// A cell's kerning after one change: absolute sets it to the percent (of a space) in steps of 5
// percent, rounded half away from zero; otherwise one step up (increase) or down. Kept within
// kTxtMinKerning .. kTxtMaxKerning.
LONG TxtChangedKerning(LONG kerning, BOOL absolute, BOOL increase, LONG percent);

// One entry of the placement table of text fitted to a path.
struct TextPlacement {
    LONG horzOffset; // percent of the character's size
    LONG vertOffset;
    LONG rotation; // added to the record's rotation, millionths of a degree
    LONG pathDistance;
    LONG pathVertical;
    LONG pathShift;
};

// Bits of CTextPara::paraFlags().
constexpr DWORD kParaMeasured = 1u << 0;      // every cell's width is current
constexpr DWORD kParaPickMode = 1u << 2;      // only picked cells take part
constexpr DWORD kParaPickBaseline = 1u << 3;  // picking also resets the baseline shift
constexpr DWORD kParaValid = 1u << 4;         // construction got all its storage

// Kinds of caret steps.
constexpr LONG kTxtStepRight = 1;
constexpr LONG kTxtStepLeft = 2;
constexpr LONG kTxtStepNextWord = 3;
constexpr LONG kTxtStepPreviousWord = 4;
constexpr LONG kTxtStepSentenceStart = 11;
constexpr LONG kTxtStepSentenceEnd = 12;

// Options of RemapCharRecords.
constexpr DWORD kRemapSkipWalked = 1u << 0;  // skip walk-marked cells; processed cells get it
constexpr DWORD kRemapOnlyWalked = 1u << 1;  // only walk-marked cells, which lose the mark
constexpr DWORD kRemapOnlyRanged = 1u << 2;  // only range-marked cells, which lose the mark
constexpr DWORD kRemapMarkReapply = 1u << 3; // processed cells get the re-apply mark

// Callbacks of MapResources: each may replace the value it is given; FALSE stops with failure.
// Typefaces go through a TextFontRemapProc (text/stylesheet.h).
typedef BOOL (*TextParaStyleProc)(void* context, LONG* style);
typedef BOOL (*TextParaFillProc)(void* context, WFillHandle** fill);
typedef BOOL (*TextParaOutlineProc)(void* context, WOutlineHandle** outline);

class CTextPara : public CharRecordOwner {
public:
    static constexpr LONG kMaxLength = 32000;

    // An empty paragraph of the style (a use of it taken; with the environment's own sheet an
    // unknown style becomes -1) holding one ordinary cell per byte of text (null: none).
    CTextPara(CTextParaContext* context, TextStorySettings* settings, const char* text,
              LONG style);
    // A copy of the cells, records (with their own handle copies) and, with keepPathMode, the
    // placement table and path orientation; a use of the source's style is taken.
    CTextPara(const CTextPara& source, BOOL keepPathMode);
    // Releases the style and the records' handles.
    ~CTextPara();
    // Copies cells, placements (when the source has them), records and style; keeps this
    // paragraph unchanged when the copy cannot be allocated (valid() then tells).
    CTextPara& operator=(const CTextPara& source);
    CTextPara(const CTextPara&) = delete;

    BOOL valid() const { return (m_paraFlags & kParaValid) != 0; }
    LONG length() const { return m_cells.count(); }
    LONG style() const { return m_style; }
    DWORD paraFlags() const { return m_paraFlags; }
    CTextParaContext* context() const { return m_context; }
    TextStorySettings* settings() const { return m_settings; }
    // Points the paragraph at its story's settings (after it moved into another story).
    void SetSettings(TextStorySettings* settings) { m_settings = settings; }
    LONG pathOrientation() const { return m_pathOrientation; }
    CharRecordTable& records() { return m_records; }
    const CharRecordTable& records() const { return m_records; }
    const TextGapBuffer<TextCell>& cellStore() const { return m_cells; }
    const TextGapBuffer<TextPlacement>* placements() const { return m_placements.get(); }

    // ---- Cells and the gap buffer.

    // The cell at a logical offset; null outside 0 .. length() - 1.
    TextCell* CellAt(LONG offset) { return m_cells.At(offset); }
    const TextCell* CellAt(LONG offset) const { return m_cells.At(offset); }
    // Moves the gap (of cells and placements) to min(offset, length()).
    void MoveGap(LONG offset);
    // Inserts one cell at offset (0 .. length()) with the code (0 becomes 32) and kind; it takes
    // the record and kerning of the cell before it (unless that is a bullet cell), else the
    // record of the cell after it, else record 0, with one use. FALSE, nothing changed, for an
    // offset out of range, a full paragraph or no memory.
    [[nodiscard]] BOOL InsertCell(LONG offset, WORD code, LONG kind);
    // Removes the cell at offset (0 .. length() - 1), releasing its record's use.
    void RemoveCell(LONG offset);

    // Makes the placement table when there is none (a zero entry per cell); the table then
    // carries the offsets and rotation, so the records lose theirs. FALSE without memory.
    [[nodiscard]] BOOL CreatePlacements();
    // Drops the placement table: the cells stand where their own attributes put them.
    void DropPlacements() { m_placements.reset(); }
    // The placement entries of the cells first .. first + count - 1 with their offsets in world
    // units (of each cell's size; the set's past the paragraph's end), and back. FALSE without
    // a table.
    BOOL GetPlacements(LONG first, LONG count, const TextAttrSet& set, TextPlacement* out) const;
    BOOL SetPlacements(LONG first, LONG count, const TextAttrSet& set, const TextPlacement* in);
    // The orientation of the characters of a text fitted to a path (that of its fit
    // parameters; 0 when not on a path).
    void SetPathOrientation(LONG orientation) { m_pathOrientation = orientation; }
    // The placement entry of a cell; null without a table or outside the paragraph.
    TextPlacement* PlacementAt(LONG offset)
    {
        return m_placements ? m_placements->At(offset) : nullptr;
    }

    // ---- Characters.

    // Appends a character for the import: control codes other than tab and 13, and 13 in an
    // empty paragraph, are skipped. The cell is a bullet cell with bulletKind. It gets record 0
    // with useRecord0, else a new record of the marked character attributes of attrs (owning
    // copies of its handles); no attrs leaves it the inherited record. FALSE, nothing changed,
    // when the cell or record cannot be stored.
    [[nodiscard]] BOOL AppendChar(WORD code, BOOL useRecord0, const TextAttrSet* attrs,
                                  BOOL bulletKind);
    // Inserts a typed character; returns the caret offset after it, or -1 (nothing changed).
    // A bullet cell only goes to offset 0 of an empty paragraph; text typed at offset 0 goes
    // after a leading bullet. attrs (a partial set) are applied to the new character; with
    // measure set and the paragraph measured, the cells round it are measured again.
    LONG InsertChar(LONG offset, WORD code, LONG kind, const TextAttrSet* attrs, BOOL measure);
    // Deletes the cells from .. to - 1 (clamped to the paragraph), then measures again round
    // the deletion (the whole paragraph when it was not measured).
    void DeleteRange(LONG from, LONG to);
    // Removes every cell with the range mark; with remeasure measures the whole paragraph.
    void DeleteMarked(BOOL remeasure);
    // Splits at offset: this paragraph keeps the text before it, the returned one holds the text
    // from it on (at or after the end: an empty paragraph in the look of the last character).
    // Null when memory runs out (this paragraph unchanged).
    std::unique_ptr<CTextPara> Split(LONG offset);
    // Appends the following paragraph's characters (without its leading bullet cell). FALSE,
    // nothing changed, when the result would exceed kMaxLength; FALSE also when records or
    // measuring fail.
    [[nodiscard]] BOOL Join(const CTextPara& following);
    // Copies the codes of the ordinary cells into buffer (room for length() codes); returns
    // how many.
    LONG GetPlainText(WORD* buffer) const;
    // The proofing walk's positions in the paragraph: where it is, where it began and where it
    // ends (-1: the paragraph's end until the walk starts). See text/textproof.h.
    LONG& ProofPos() { return m_proofPos; }
    LONG& ProofStart() { return m_proofStart; }
    LONG& ProofEnd() { return m_proofEnd; }

    // ---- Stored form.

    // Reads a paragraph written by Write: its style number (kept as read, without taking a
    // use: the paragraph holds one only once MapResources maps the number) and its content. valid() tells whether everything was read; the counter, when
    // given, receives the paragraph's byte count.
    CTextPara(CTextParaContext* context, TextStorySettings* settings, void* stream,
              TextStreamProc read, DWORD* counter, BOOL shortLayout = FALSE);
    // Tidies the paragraph (what all characters share folded into the style, records merged
    // and the table compacted), then writes the style number and the content. The counter,
    // when given, receives the paragraph's byte count. FALSE at the first failing write.
    [[nodiscard]] BOOL Write(void* stream, TextStreamProc write, DWORD* counter);
    // The content alone: the record table with the handles of live records, the cells and the
    // placement table. The counter, when given, grows by the plain bytes moved.
    [[nodiscard]] BOOL WriteStreamContent(void* stream, TextStreamProc write,
                                          DWORD* counter) const;
    // Reads content into this empty paragraph. Damaged content (counts out of range) fails;
    // cells naming a record past the table are given record 0 and the use counts are taken
    // from the cells, so that a damaged count can free nothing still in use.
    [[nodiscard]] BOOL ReadStreamContent(void* stream, TextStreamProc read, DWORD* counter);
    // The short layout: a 16-bit style number and content of 16-bit counts, 36-byte records
    // with lengths in thousandths of an inch and handles as the host's words, and 8-byte cells,
    // without placements. Reading gives back what the short form keeps: sizes to a tenth of a
    // point, lengths to a thousandth of an inch, no kerning, capitals or bit 31 of the style.
    [[nodiscard]] BOOL WriteShort(void* stream, TextStreamProc write, DWORD* counter);
    [[nodiscard]] BOOL WriteStreamContentShort(void* stream, TextStreamProc write,
                                               DWORD* counter) const;
    [[nodiscard]] BOOL ReadStreamContentShort(void* stream, TextStreamProc read, DWORD* counter);

    // ---- Resources named by the paragraph.

    // Hands the style number to styleProc, then the records to MapRecordResources with the
    // (new) style's set. Null callbacks are skipped. FALSE when a callback fails or, with a font
    // callback, the style cannot be resolved.
    [[nodiscard]] BOOL MapResources(void* context, TextFontRemapProc fontProc,
                                    TextParaFillProc fillProc, TextParaOutlineProc outlineProc,
                                    TextParaStyleProc styleProc);
    // Hands the fill and outline of every live record that has them to the callbacks, which may
    // replace them (the replacement is the record's own from then on; the old handle is the
    // callback's to delete), and its typeface and style word to fontProc. A record that
    // defines only one of the two gets the other from the paragraph's set; when remapping turns
    // the set's value into something else than the record's, the record keeps it as its own.
    [[nodiscard]] BOOL MapRecordResources(TextFontRemapProc fontProc, TextParaFillProc fillProc,
                                          TextParaOutlineProc outlineProc,
                                          const TextAttrSet& paraSet, void* context);
    // Reports the style's typeface and style word with (list, secondList), then each record's
    // through ListRecordFonts. FALSE when a callback fails or the style cannot be resolved.
    [[nodiscard]] BOOL ListFonts(TextStyleFontProc proc, void* list, void* secondList,
                                 void* thirdList) const;
    // For each live record that defines its typeface: (its font, its style word or the
    // paragraph's, list, secondList); that defines only its style word: (the paragraph's font,
    // its style word, thirdList, list). FALSE when a callback fails.
    [[nodiscard]] BOOL ListRecordFonts(void* list, TextStyleFontProc proc, void* secondList,
                                       LONG paraFont, DWORD paraStyleWord,
                                       void* thirdList) const;

    // ---- Words, sentences and caret steps. White space is a cell whose code is 32 or less.

    // TRUE for a double-byte character: only in a Japanese environment, every code from 256 on
    // and a code from 128 to 255 whose typeface is a double-byte font.
    BOOL IsDoubleByte(LONG offset) const;
    // The word round the offset (a run of non-white characters with the white space after it;
    // an offset in white space belongs to the word before it). The bullet cell and a
    // double-byte character are words of their own. Both -1 in an empty paragraph; end is
    // inclusive. Either output may be null.
    void WordBounds(LONG offset, LONG* start, LONG* end) const;
    // Moves the bounds to the next (forward) or previous word; a bound given as -1 is first
    // computed from the other. FALSE, nothing changed, at the paragraph's edge.
    [[nodiscard]] BOOL StepWord(LONG* start, LONG* end, BOOL forward) const;
    // The sentence round the offset: it ends after a 13, "!", "." or "?" that is followed by
    // white space or the paragraph end, and the white space after it (but not a 13). end is
    // exclusive. Both -1 in an empty paragraph. Either output may be null.
    void SentenceBounds(LONG offset, LONG* start, LONG* end) const;
    // One caret step of the kind (kTxtStep...); FALSE when it is not possible here.
    [[nodiscard]] BOOL StepCaret(LONG& offset, LONG kind) const;
    // Whether a word follows the first one; FALSE for an empty paragraph.
    BOOL HasSecondWord() const;
    // Splits the last word off: this paragraph keeps what is before it and other, a copy of
    // this paragraph, only the word (for a paragraph of one word, its last character). *at
    // receives the offset where the word began. FALSE, both unchanged, when empty.
    BOOL SplitLastWord(CTextPara& other, LONG* at);

    // ---- Automatic corrections while typing (textparacorrect.cpp), as the environment's type
    // assist switches them on. They change codes in place; a replacement changes the word.

    // After the character at offset was typed (or, with endOfWord, at the end of a word): the
    // corrections of the word before white space, or the typographic quote. Returns the
    // offset where the typed character now is.
    LONG AutoCorrect(LONG offset, BOOL endOfWord);
    // The corrections of the word that the character before the caret offset ends (or the
    // white space after it). Returns the caret offset after them (moved by a replacement's
    // change of length).
    LONG AutoCorrectLastWord(LONG offset);
    // Moves start right and end left over typographic quotes, the bullet cell, ASCII
    // punctuation and, with trimWhite, white space. TRUE when a word remains.
    BOOL TrimWord(LONG& start, LONG& end, BOOL trimWhite) const;
    void FixTwoCapitals(LONG offset);
    void CapitaliseSentence(LONG offset);
    void CapitaliseDay(LONG offset);
    void TypographicQuote(LONG offset);
    // Replaces the word round the offset by its type-assist entry; returns the offset moved by
    // the change of length.
    LONG ReplaceAsYouType(LONG offset);

    // ---- Find and replace (textparafind.cpp). Strings are 16-bit codes with their length.

    // Finds the string between start and end (clamped to the paragraph): exactly with
    // matchCase, else ignoring the case of letters below 128. The first match sets start to
    // its first offset and end past its last: TRUE. FALSE, both unchanged, without a match.
    BOOL FindText(const WORD* text, LONG length, BOOL matchCase, LONG& start, LONG& end) const;
    // Replaces the characters from .. to - 1 by the string. Trailing blanks both share stay.
    // With keepCase each overwritten letter below 128 keeps the case of the letter it
    // replaces, and letters added past them take the case all the overwritten letters shared.
    // FALSE only when an insertion failed (the text up to there stays).
    [[nodiscard]] BOOL ReplaceText(LONG from, LONG to, const WORD* text, LONG length,
                                   BOOL keepCase);

    // ---- Character attribute records of the cells.

    // Points the cell (0 .. length() - 1) at the record, moving its use.
    void SetCellCharRecord(LONG offset, LONG index);
    // Points the cells first <= offset < end that name oldIndex at newIndex; options
    // (kRemap...) choose and mark the cells.
    void RemapCharRecords(LONG first, LONG end, LONG oldIndex, LONG newIndex, DWORD options);
    // Gives the cell record 0 (plain), or a new record of the partial set's marked character
    // attributes (no sharing); no set leaves it alone. FALSE, cell unchanged, when the record
    // cannot be stored.
    [[nodiscard]] BOOL SetCellAttrsFromSet(LONG offset, BOOL plain, const TextAttrSet* partial,
                                           BOOL copyHandles);
    // Applies the partial set request to one cell against the paragraph's set paraSet; with
    // force the applied attributes stay in the record even where they equal the style's, and
    // the leading bullet is measured again. FALSE, cell unchanged, when no record can be had.
    [[nodiscard]] BOOL ApplyCharAttrsToCell(LONG offset, const TextAttrSet& request,
                                            const TextAttrSet& paraSet, BOOL force);
    // Applies the request to the walk-marked cells, computing each distinct record once; then
    // measures the paragraph. FALSE when an application failed (the rest stay as they were).
    [[nodiscard]] BOOL ReapplyCharAttrs(const TextAttrSet& request, const TextAttrSet& paraSet);
    // Every cell gets record 0.
    void ClearCharAttrs();
    // The character attributes that all explicitly formatted characters share (bullet cell
    // excluded); bulletIndex receives the bullet cell's record (0 without one). FALSE when some
    // characters are plain or nothing is shared.
    [[nodiscard]] BOOL CommonCharAttrs(TextAttrSet& set, LONG& bulletIndex);
    // Removes from the records (but record 0 and the bullet's) what equals the set's.
    void StripCharAttrs(const TextAttrSet& set, LONG bulletIndex);
    void MergeCharRecords();
    [[nodiscard]] BOOL CompactCharRecords(BOOL truncate);
    // Merges equal records, compacts the table (cut to its live prefix with truncate), then
    // measures the whole paragraph; the result is the measuring's.
    [[nodiscard]] BOOL TidyCharRecords(BOOL truncate, const TextAttrSet& set);

    // ---- Attributes of ranges (textparastyle.cpp).

    // The attributes at the character: its record's over the style's, plus its placement on a
    // path, and the kerning after it in percent of a space; every mark set. Where there is no
    // such character (past the end, an empty paragraph) the style's, which a character typed
    // there takes.
    void GetAttrsAt(LONG offset, TextAttrSet& set) const;
    // The paragraph attributes the partial set marks (alignment, spacing, tabs, bullet,
    // indents, hyphenation, effect and line table) go into a style derived from the
    // paragraph's, which it takes; the leading bullet cell then follows the style. Returns the
    // bullet cell's change: 1 inserted, -1 removed, 0 none.
    LONG ApplyParaAttrs(const TextAttrSet& request);
    // Every attribute the partial set marks but rotation and the two offsets goes into the
    // derived style (for a paragraph holding at most its bullet), a kerning between all of
    // its characters, the records are re-applied and the bullet follows. The bullet cell's change as ApplyParaAttrs.
    LONG SetParaAttrs(const TextAttrSet& request);
    // Applies the character attributes the partial set marks to the cells from .. to - 1, its
    // kerning between them (SetKerning); a leading bullet cell among other cells takes only a
    // fill or outline given, which its bullet block keeps. What every character then shares
    // moves into the style. FALSE when a record could not be had (the
    // cells before it are changed).
    [[nodiscard]] BOOL ApplyCharAttrs(const TextAttrSet& request, LONG from, LONG to);
    // Changes the kerning after each character from min(first, last') (one earlier with
    // includePrevious) to last' - 1, last' being last kept within the paragraph: the pairs of
    // neighbours up to the character at last. The paragraph's last character (which has no
    // neighbour after it) is never changed. See TxtChangedKerning for the change.
    void SetKerning(LONG first, LONG last, BOOL absolute, BOOL increase, LONG percent,
                    BOOL includePrevious);
    // Brings the leading bullet cell in line with the style: inserted at offset 0 with the
    // style's bullet character and look when the style has a bullet (the default bullet's
    // character for one of 32 or less), removed when it has none. 1 inserted, -1 removed, 0
    // otherwise (also when the cell cannot be inserted).
    LONG UpdateBullet();
    // Turns the typefaces of the records and the style into their vertical (or horizontal)
    // twins, where a face has one, and measures the paragraph again.
    void SwitchVerticalFonts(BOOL vertical);
    // The records' part of it: each live record that gives a font takes its twin. TRUE when
    // any record gives a font.
    BOOL SwitchRecordFonts(BOOL vertical);

    // ---- Style and measuring.

    // The paragraph's resolved style, copied (handles borrowed from the style); FALSE, set
    // zeroed, when there is no environment or the style cannot be resolved.
    [[nodiscard]] BOOL ResolveStyle(TextAttrSet& set) const;
    // Measures the cells first .. last (clamped) and their records against set; FALSE when a
    // font or width could not be had.
    [[nodiscard]] BOOL MeasureChars(const TextAttrSet& set, LONG first, LONG last);
    // Measures the leading bullet cell's glyph into its record (TRUE without a bullet cell).
    [[nodiscard]] BOOL MeasureBulletRecord(const TextAttrSet& set);

    // While the story's edit attribute set is in force, its marked typeface, style fields and
    // size replace the given ones (with keepFace only the size), the face then fitted to the
    // font. TRUE when anything was replaced.
    BOOL ApplyEditAttrs(LONG& font, DWORD& styleWord, LONG& size, BOOL keepFace) const;

    // ---- Line breaking and justification. Widths in world units; breaking reads the stored
    // cell widths and record metrics only, never the fonts.

    // The paragraph's resolved style with the attributes the story's edit attribute set marks
    // put over it (while that set is in force). FALSE, set zeroed, when nothing resolves.
    [[nodiscard]] BOOL ResolveLayoutAttrs(TextAttrSet& set) const;
    // Measures the cells from .. to (clamped to the paragraph) with the font manager; the
    // measured bit follows the result when the whole paragraph is measured.
    [[nodiscard]] BOOL Measure(LONG from, LONG to);
    // The advance of the cell at offset with spacing, manual kerning and justification; 0
    // outside the paragraph.
    LONG Advance(LONG offset, const TextJustify& justify, const TextAttrSet& set) const;
    // Fits the cells from start into width: returns the first offset that does not fit (the
    // length when all fit), fitted the width of those that fit, hasTab whether they hold a tab.
    // With zeroTabs every tab reached is given width 0 first. A 13 after the first cell ends
    // the fit unless onPath.
    LONG FitCells(LONG start, LONG width, LONG& fitted, BOOL& hasTab, BOOL zeroTabs,
                  BOOL onPath, const TextAttrSet& set);
    // Gives each tab from start to before end its width for a line starting at start with the
    // indent; in a centred or right-aligned paragraph a tab is as wide as a space. Returns end.
    LONG TabWidths(LONG start, LONG end, LONG indent, BOOL centreOrRight, const TextAttrSet& set);
    // The first tab stop beyond x; none: position x, kind 0, index -1.
    static TextTabFound FindTabStop(LONG x, const TextAttrSet& set);
    // Breaks one line from start into width (indents are taken off here). FALSE when the width
    // left is not positive (single-paragraph stories go on with 0) or not one character fits.
    [[nodiscard]] BOOL BreakLine(LONG start, LONG width, TextLineBreak& result, BOOL firstSegment,
                                 BOOL lastSegment, BOOL onPath);
    // Widths, alignment shift and justification of the line start .. end; result.indent holds
    // the indent on entry. widthLeft is the width after indents, widthGiven BreakLine's width.
    [[nodiscard]] BOOL FinishLine(LONG start, LONG end, BOOL firstSegment, BOOL lastSegment,
                                  BOOL hyphen, LONG widthLeft, LONG widthGiven,
                                  TextLineBreak& result, BOOL onPath);
    // Spreads slack over the line start .. lastVisible after its last tab or 13.
    void Justify(LONG start, LONG lastVisible, LONG slack, TextJustify& justify,
                 const TextAttrSet& set) const;
    // The largest size of the cells from .. to - 1; the style's size when there is none.
    LONG MaxFontSize(LONG from, LONG to) const;
    // The largest capTop and capBottom of the records the cells from .. to use (record 0 when
    // there is no cell); measures the paragraph first when it is not measured. FALSE when that
    // measuring failed (the values are then those of the records as they stand).
    BOOL LineMetrics(LONG from, LONG to, LONG& ascent, LONG& descent);
    // The same of the records as they stand, without measuring.
    void RangeCharExtent(LONG from, LONG to, LONG& top, LONG& bottom) const;
    // The capTop and capBottom of the first live record whose effective font and size are
    // these and whose face and position bits are those of the style word; FALSE when none is.
    BOOL FindCharMetrics(LONG font, DWORD styleWord, LONG size, LONG& top, LONG& bottom) const;
    // Whether the style itself has this font, size and style word; its plain characters'
    // ascent and descent (record 0's) then.
    BOOL FontMetrics(LONG font, LONG size, DWORD styleWord, LONG& ascent, LONG& descent) const;
    // The position of the cell at offset on a line starting at lineStart drawn from (x0, y0).
    // verticalCentre centres the cell on the line's ascent (lineStart .. metricsEnd) in vertical
    // Japanese text; withOffsets adds the cell's offsets.
    POINT CharPosition(LONG offset, LONG lineStart, LONG metricsEnd, LONG x0, LONG y0,
                       const TextJustify& justify, BOOL withOffsets, BOOL verticalCentre,
                       const TextAttrSet& set) const;
    // The union of the ink boxes of the cells from .. to (left, top, right, bottom, y up);
    // widen extends each by half its width on both sides. Returns 1.
    LONG RangeBox(LONG from, LONG to, const TextJustify& justify, LONG x0, LONG y0, RECT& box,
                  BOOL widen, const TextAttrSet& set) const;
    // Moves a break at a double-byte character left past characters that may not begin or end
    // a line. The result may lie before start.
    LONG KinsokuAdjust(LONG start, LONG breakOffset) const;

    // ---- Output through a pipeline.

    // Draws the characters from .. to (inclusive) of one line whose text starts at (x, y) in
    // frame coordinates, x lying the line's indent (as layout left it) right of the column's
    // edge, with the line's justification and hyphen flag, as the pass asks: runs
    // of characters sharing typeface, style, size, rotation, fill and outline, each a text run
    // of the pipeline. White space draws nothing. In the bar pass each run draws the bars of
    // its decoration style bits instead, as closed paths in the run's fill, leaving out the
    // blanks that end the line. FALSE when a pipeline call failed (the remaining runs are
    // still drawn).
    [[nodiscard]] BOOL RenderLine(const TextRenderPass& pass, LONG from, LONG to, LONG x, LONG indent, LONG y,
                                  const TextJustify& justify, BOOL hyphen) const;

    // ---- Painting on a screen context (textparapaint.cpp).

    // Paints the characters from .. to (inclusive) of one line as RenderLine places them, on the
    // paint's context through the font manager: runs of characters sharing typeface, style,
    // size, rotation and brush colour (a uniform fill's, light grey for lighter ones and for
    // other fills), each run's cells marked drawn (kCellWalkMark) and as the run
    // (kCellReapplyMark). Tab leaders, the automatic hyphen, and the marks the story's settings
    // ask for (183 a space, 155 a tab, 171 or 182 a line end, 182 after the paragraph) are
    // drawn, and the decoration bars at once. The marks are cleared again at the end, as other
    // walks over the cells use the same bits. FALSE when a font could not be had or drawn with
    // (the other runs are still painted).
    BOOL PaintLine(const TextPaintLine& paint, LONG from, LONG to, LONG x, LONG indent, LONG y,
                   const TextJustify& justify, BOOL hyphen);
    // Clears the drawn and run marks of every cell.
    void ClearDrawnMarks();
    // The next run of cells for the decoration bars among start .. min(end, length - 1): it
    // starts at the first cell marked as the run (kCellReapplyMark; with skipBlanks also a code
    // above 32, blanks before it passed over) and ends before the first later cell that is not
    // so marked (with skipBlanks: or is a blank), or that is drawn (kCellWalkMark) with another
    // record whose horizontal or vertical offset differs from the run record's; else at the
    // end. FALSE (both outs -1) when no run starts.
    BOOL NextDecorationRun(LONG start, LONG end, BOOL skipBlanks, LONG* runStart, LONG* runEnd) const;

    // ---- Glyph geometry of the range-marked characters (textoutline.cpp). An entry is a
    // marked character above 32, and one more for a marked character with decoration bars.

    LONG CountOutlineEntries() const;
    // One record per entry, in cell order: the glyph's or its bars' fill and outline (record
    // over style), as new handles. FALSE without memory; the records filled keep their handles.
    [[nodiscard]] BOOL FillOutlineRecords(TextOutlineRecord* records) const;
    // Writes the placements of the entries of the cells from .. to of a line that starts at
    // (x0, y0) with the justification, and moves at past them: each character's position with
    // its own offsets, and its rotation (record over style, plus its placement on a path).
    void PlaceOutlineEntries(TextOutlinePlacement*& at, LONG from, LONG to, LONG x0, LONG y0,
                             const TextJustify& justify) const;
    // Appends the outline of every entry, turned by its placement's rotation and moved to its
    // place, as closed subpaths; a glyph is fetched once for all its repetitions in one look.
    // FALSE when a font or glyph cannot be had.
    [[nodiscard]] BOOL BuildOutlines(const TextOutlinePlacement* placements,
                                     std::vector<POINT>& points, std::vector<BYTE>& types) const;
    // The glyph of every character flattened into closed rings about the character's origin
    // on its baseline, unturned; none for characters up to 32. Each entry comes with the look
    // it was built in (keys): an entry given in rings and keys, index for index, whose key is
    // still the character's is kept as it is, so that only changed characters are built again.
    // FALSE when a font or glyph cannot be had.
    [[nodiscard]] BOOL GlyphRings(std::vector<std::vector<std::vector<POINT>>>& rings,
                                  std::vector<TextGlyphKey>& keys) const;

    // ---- Structured export (textexchange.cpp).

    // Writes count characters from `from` as one paragraph of a text definition: the style's
    // paragraph record, then WriteRuns. FALSE when a pipeline call failed.
    [[nodiscard]] BOOL WriteContent(WUdxHead* output, LONG from, LONG count) const;
    // Writes every record slot of the table as a character record (free slots too, so that the
    // characters' record indexes name them), then the ordinary cells first .. last with their
    // record indexes in batches of 50. FALSE when a pipeline call failed.
    [[nodiscard]] BOOL WriteRuns(WUdxHead* output, LONG first, LONG last) const;

    // CharRecordOwner.
    void RemapAllCells(CharRecordTable& table, LONG oldIndex, LONG newIndex) override;
    BOOL MeasureCharRecord(CharAttrRecord& record, const TextAttrSet& set) override;
    BOOL GetFontFaces(LONG font, DWORD& faces) override;

private:
    CTextPara(CTextParaContext* context, TextStorySettings* settings);
    BOOL copyFrom(const CTextPara& source, BOOL withPlacements);

    CTextEnv* env() const;
    CTextStyleSheet* ownSheet() const;
    void addStyleUse();
    void releaseStyle();
    // A style derived from this paragraph's with the request's marked attributes; the
    // paragraph takes it (and drops its old style) when one is given.
    void deriveStyle(const TextAttrSet& request);
    // The look the request gave the leading bullet cell alone goes into the style's bullet
    // block (its font block, fill, outline, vertical offset and rotation as the cell now has
    // them), so that renewing the bullet keeps it.
    void updateBulletStyle(const TextAttrSet& given);
    // The request kept within the values a paragraph can take (text/textlimits.h), its spacing
    // read in its own unit or else the paragraph's.
    TextAttrSet limited(const TextAttrSet& request) const;
    // After reading: cells naming a record past the table take record 0, and the records' use
    // counts become those of the cells (unused slots are cleared).
    void settleReadUses(LONG recordCount);
    // A table of exactly count slots for reading into; FALSE for a count out of range.
    BOOL makeReadTable(LONG count);
    // The size of the cell by its record or the set; the set's past the end.
    double cellSize(LONG offset, const TextAttrSet& set) const;
    // A request that gives the spacing unit without all three spacing values keeps the
    // paragraph's unit: the unit's mark is cleared and the values it gives are converted from
    // the request's unit into the paragraph's.
    void convertSpacing(TextAttrSet& request);
    // The style's full set at a character: the record's attributes over the style's, all marked.
    void FullAttrsAt(LONG offset, TextAttrSet& set) const;
    // Folds the attributes all characters share into the style, then tidies the records.
    void tidy(BOOL shrink);
    // Measures cells first .. last against the resolved style; the measured bit follows the
    // result when the whole paragraph is measured.
    BOOL remeasure(LONG first, LONG last);
    // After codes changed in place: measures cells first .. last again when the paragraph is
    // measured.
    void remeasureChanged(LONG first, LONG last);
    // The record a cell names; a cell naming a slot past the table counts as plain.
    CharAttrRecord& recordOf(const TextCell& cell);
    const CharAttrRecord& recordOf(const TextCell& cell) const;
    void effectiveFont(const TextCell& cell, const TextAttrSet& set, LONG& font, DWORD& style,
                       LONG& size) const;
    static BOOL measureRecordWith(FontHandle font, CharAttrRecord& record,
                                  const TextAttrSet& set);
    // The marks of invisible characters the cell at offset of a line from .. to shows under the
    // story's settings, at most two: 155 at the middle of a tab's space, 183 at a space, 171
    // (171: several paragraphs) or 182 (one paragraph) at a line end inside the paragraph, 182
    // after the paragraph's last character; on print output only the tab's. The count.
    int invisibleMarks(LONG offset, LONG from, LONG to, LONG x, LONG y, const TextJustify& justify,
                       const TextAttrSet& set, BOOL printOutput, WORD codes[2], POINT at[2]) const;
    // Painting helper: a run's bars over its segments.
    void paintBars(const TextPaintLine& paint, FontHandle font, DWORD styleWord, LONG size, LONG from, LONG to,
                   LONG x, LONG y, const TextJustify& justify, BOOL hyphen, const TextAttrSet& set) const;

    // Line breaking: mayRebreak allows one more break of a line whose overhang is pulled in.
    BOOL breakLine(LONG start, LONG width, TextLineBreak& result, BOOL firstSegment,
                   BOOL lastSegment, BOOL onPath, BOOL mayRebreak, const TextAttrSet& set);
    BOOL finishLine(LONG start, LONG end, BOOL firstSegment, BOOL lastSegment, BOOL hyphen,
                    LONG widthLeft, LONG widthGiven, TextLineBreak& result, BOOL onPath,
                    BOOL mayRebreak, const TextAttrSet& set);
    // The end of a hyphenated line from start whose fitted part ends at lastFit, or -1.
    LONG hyphenateAt(LONG start, LONG wordFrom, LONG lastFit, LONG width,
                     const TextAttrSet& set);
    // The space width of the cell's record; past the end that of the last cell, in an empty
    // paragraph that of record 0.
    LONG spaceWidthAt(LONG offset) const;
    LONG cellSize(const TextCell& cell, const TextAttrSet& set) const;
    // The sum of the advances of the cells from .. to - 1, clamped to the LONG range.
    LONG advanceSum(LONG from, LONG to, const TextJustify& justify, const TextAttrSet& set) const;
    // The advances of from .. last - 1 plus the stored width of last: the drawn width of a run.
    LONG runWidth(LONG from, LONG last, const TextAttrSet& set) const;

    CharRecordTable m_records;
    TextGapBuffer<TextCell> m_cells;
    std::unique_ptr<TextGapBuffer<TextPlacement>> m_placements;
    TextStorySettings* m_settings = nullptr;
    LONG m_style = -1;
    bool m_ownsStyleUse = false; // the paragraph holds a use of m_style in the sheet
    LONG m_pathOrientation = 0;
    DWORD m_paraFlags = 0;
    LONG m_pickShiftX = 0;
    LONG m_pickShiftY = 0;
    CTextParaContext* m_context = nullptr;
    LONG m_proofPos = 0;
    LONG m_proofStart = 0;
    LONG m_proofEnd = -1;
};
