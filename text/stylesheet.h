// CTextStyleSheet: the styles that paragraphs name by number, and their resolution into complete
// attribute sets.
//
// Styles form trees: each style defines some attribute groups itself (text/textstyle.h) and
// inherits the rest from its parent. Every style has a kind 1, 2 or 3 and each kind has a
// default style; an unknown number resolves as the kind-3 default. Styles are counted by their
// users (a use of a style counts in all its ancestors too) and deleted when nobody uses them,
// unless protected or a default. Paragraph edits derive styles, reusing an existing style of the
// same kind that resolves to the same attributes.
//
// Resolved sets live in a five-entry round-robin cache: the pointer answered by TxtStyleResolve
// stays valid for five further resolutions, so callers copy what they keep. The fill and
// outline pointers of a resolved set are the styles' own handles, borrowed.
//
// Style numbers are 16-bit values written sign-extended, so the sheet gives numbers from 10 to
// 32767 only; -1 and -2 never name a style.
#pragma once

#include "text/textattrset.h"
#include "text/textstream.h"
#include "text/textstyle.h"

#include <map>
#include <memory>

class CTextStyleSheet {
public:
    static constexpr LONG kFirstNumber = 10;
    static constexpr LONG kLastNumber = 32767;
    static constexpr int kCacheSize = 5;

    // No styles, no defaults, nextNumber 10, every cache entry invalid.
    CTextStyleSheet();
    // Destroys every style.
    ~CTextStyleSheet();
    CTextStyleSheet(const CTextStyleSheet&) = delete;
    CTextStyleSheet& operator=(const CTextStyleSheet&) = delete;

    // The style of a number, null when there is none.
    CTextStyle* Find(LONG number) const;

    // One resolved set of the cache with the number it belongs to (-1: invalid).
    struct CacheEntry {
        TextAttrSet set;
        LONG key;
    };

    std::map<LONG, std::unique_ptr<CTextStyle>> styles; // enumerated in ascending numbers
    LONG defaultStyle[3] = {-1, -1, -1};                // kinds 1, 2, 3
    DWORD nextNumber = kFirstNumber;                    // never decreases
    std::unique_ptr<CacheEntry[]> cache;                // null when it could not be had
    int cachePos = 0;                                   // entry the next miss overwrites
    TextAttrSet scratchSet{};                           // the result buffer without a cache
    std::map<LONG, LONG> loadMap;                       // old number in the stream -> new
    // While a write batch runs: the number each style has in the stream. The defaults keep
    // theirs; the others are numbered densely after them in the order they are first written,
    // so that a text saved, loaded and saved again is stored with the same numbers.
    std::map<LONG, LONG> writeMap;
    bool writeMapping = false;
    LONG enumPos = -1;                                  // last number TxtStyleFirst/Next gave
};

// Deletes every style and makes the three defaults: numbers 10, 11 and 12 of kinds 1, 2 and 3,
// each the default of its kind, named by strings 23702-23704 of the resource library.
// nextNumber becomes 13. FALSE when a style or its name cannot be stored.
[[nodiscard]] BOOL TxtStyleReset(CTextStyleSheet* sheet);

// The resolved set of the style; -1 or an unknown number gives the kind-3 default's set (cached
// under that default's number). Marks say which groups the style defines itself. Resolution
// stops at the first group that no style of the chain defines (the rest stays zero). Valid
// until five further resolutions.
const TextAttrSet* TxtStyleResolve(CTextStyleSheet* sheet, LONG number);

// FALSE for -1, -2 and numbers without a style.
BOOL TxtStyleExists(const CTextStyleSheet* sheet, LONG number);

// The number a style is written with: its own outside a write batch (and for negative numbers
// and the defaults), else its number in the batch's stream, given on first use.
LONG TxtStyleStreamNumber(CTextStyleSheet* sheet, LONG number);

// Adds one use to the style and each ancestor. Returns the number, -1 without such a style.
LONG TxtStyleAddUse(CTextStyleSheet* sheet, LONG number);

// Removes one use from the style and each ancestor (never below 0), then deletes the style and
// each ancestor in turn that is unused, unprotected, no default and no other style's parent,
// stopping at the first that stays. *number becomes -1.
void TxtStyleRelease(CTextStyleSheet* sheet, LONG* number);

// A style of the same kind as style `number` with the marked groups of the partial set applied,
// with one use taken: an existing style that resolves equal, or a new child (or sibling) of the
// style. Returns its number, -1 when the style is missing or nothing can be made.
LONG TxtStyleDerive(CTextStyleSheet* sheet, LONG number, const TextAttrSet& request);

// Writes the marked groups of the partial set into the style itself, replacing the records of
// those groups (fill, outline and bullet handles as new copies). Groups without marks are left
// alone. Returns the number, -1 when the style is missing or a record cannot be stored (the
// groups before it stay stored).
LONG TxtStyleModify(CTextStyleSheet* sheet, LONG number, const TextAttrSet& request);

// Gives the style its own copy of the handle, deleting the copy it owned before. Returns the
// number given, also when there is no such style (nothing stored) or the store failed.
LONG TxtStyleSetFill(CTextStyleSheet* sheet, LONG number, const WFillHandle* fill);
LONG TxtStyleSetOutline(CTextStyleSheet* sheet, LONG number, const WOutlineHandle* outline);
// The fill (outline) of the nearest style of the chain, from the style up, that has one; null
// when none has. Borrowed.
WFillHandle* TxtStyleGetFill(const CTextStyleSheet* sheet, LONG number);
WOutlineHandle* TxtStyleGetOutline(const CTextStyleSheet* sheet, LONG number);

// The default style of kind 1-3 (-1 for another kind or when there is none).
LONG TxtStyleGetDefault(const CTextStyleSheet* sheet, LONG kind);
// Sets the default of kind 1-3; other kinds are ignored.
void TxtStyleSetDefault(CTextStyleSheet* sheet, LONG kind, LONG number);
// When the style exists and was made as a default, it becomes the default of its kind.
BOOL TxtStyleOfferDefault(CTextStyleSheet* sheet, LONG number);

// Enumeration of the numbers in ascending order; -1 after the last.
LONG TxtStyleFirst(CTextStyleSheet* sheet);
LONG TxtStyleNext(CTextStyleSheet* sheet);

// Marks choose the styles the next write stores.
void TxtStyleMarkAll(CTextStyleSheet* sheet, LONG value);
// Marks the style and its ancestors, stopping at the first marked one.
void TxtStyleMarkChain(CTextStyleSheet* sheet, LONG number);
LONG TxtStyleCountMarked(const CTextStyleSheet* sheet);

// After a read: a number of the stream that the load map knows becomes its new number with one
// use added (-1 when that style is gone); any other number is returned unchanged.
LONG TxtStyleMapLoaded(CTextStyleSheet* sheet, LONG oldNumber);

// Writes the default numbers, the count of marked styles and each marked style (clearing its
// mark), with the handles of the fill, outline and bullet records after each style's record.
// The counter, when given, grows by the plain bytes moved. A failure inside one style ends that
// style's record but not the others. Returns FALSE when any write failed. The short layout is
// chosen with shortForm: every word 16 bits and no handles.
BOOL TxtStyleWrite(CTextStyleSheet* sheet, void* stream, TextStreamProc write, DWORD* counter,
                   BOOL shortForm);

// Reads a sheet written by TxtStyleWrite into this one: numbers already in use get new ones
// (the load map records each), defaults the sheet already has are kept, styles whose parent was
// not loaded join their kind's default, and records that repeat the parent's values are removed.
// Damaged data (a kind other than 1-3, a malformed attribute block, a record of the wrong size,
// too many styles) fails the read and removes the styles it had added. Returns FALSE on failure.
[[nodiscard]] BOOL TxtStyleRead(CTextStyleSheet* sheet, void* stream, TextStreamProc read,
                                DWORD* counter, BOOL shortForm);

// Called with each font a style uses; returns FALSE to stop with failure.
typedef BOOL (*TextStyleFontProc)(LONG font, DWORD styleWord, void* c1, void* c2);
// For each style whose mark is set (markedFlag non-zero) or clear (zero), calls back the fonts of
// the style and its ancestors: each font block they define and each bullet font that is on.
// FALSE when a callback fails or a chain is broken.
BOOL TxtStyleListFonts(CTextStyleSheet* sheet, BOOL markedFlag, TextStyleFontProc proc, void* c1,
                       void* c2);

// Turns a font and style word of a loaded document into those of this system.
typedef BOOL (*TextFontRemapProc)(void* context, LONG* font, DWORD* styleWord);
// Remaps the fonts of the styles the last read loaded (marked). FALSE when a callback fails.
BOOL TxtStyleRemapFonts(CTextStyleSheet* sheet, void* context, TextFontRemapProc proc);

// TRUE when two resolved sets give equal attributes as far as sharing a style goes: fill and
// outline, font, size, style word, alignment, spacing, the tab stops in use (kind and position),
// indents, the bullet, hyphenation, line records and the effect block's compared words.
BOOL TxtStyleSetsEqual(const TextAttrSet& x, const TextAttrSet& y);
