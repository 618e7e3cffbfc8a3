// Structured text of the output pipeline in and out of a story (text/textexchange.cpp,
// text/textimport.cpp): a text definition of paragraph records, character records and
// characters, as the binary metafile keeps it and the rich text reader makes it.
#pragma once

#include "players/rtfplyr/rtfparse.h"
#include "text/textstory.h"
#include "udx/udxcallbacksink.h"

// The pipeline's paragraph record of a set (its fill and outline records borrowed from the
// set's handles), and the set of a record: every attribute marked but the fill and the outline
// (marked once handles are made from the record's) and the bullet (marked when the record's
// bullet is on).
void TxtParaRecordFromSet(const TextAttrSet& set, RtfParagraphStyle& record);
void TxtSetFromParaRecord(const RtfParagraphStyle& record, TextAttrSet& set);
// The pipeline's character record of a character attribute record (its fill and outline
// records borrowed), and back: the record then owns new fill and outline handles made from the
// style's.
void TxtCharStyleFromRecord(const CharAttrRecord& record, RtfCharacterStyle& style);
void TxtRecordFromCharStyle(const RtfCharacterStyle& style, CharAttrRecord& record);

// Writes the selection (nothing for a caret) as one text definition: the single-paragraph flag,
// the selected part of each paragraph. 1 done, 0 when a pipeline call failed.
LONG TxtWriteSelectionDefinition(CTextStory* story, WUdxHead* output);
// Writes the whole story as one text definition: its frames, then every paragraph. FALSE when
// a pipeline call failed.
BOOL TxtWriteStoryDefinition(CTextStory* story, WUdxHead* output);

// ---- Import sinks: a reader's paragraph style, character styles, characters and end mark,
// built into paragraphs at the caret. Each answers 0, or 100 when the paragraph refuses.
constexpr LONG kTxtImportFailed = 100;

// Starts a paragraph of the record's look: with newParagraph the caret's paragraph is broken
// first (an empty story's paragraph takes the look itself).
LONG TxtImportParaStyle(CTextStory* story, LONG hostValue, const RtfParagraphStyle* record,
                        BOOL newParagraph);
// Adds a character record for the characters that follow to name by its index (the records
// of a paragraph are numbered from 0 in the order they come).
LONG TxtImportCharStyle(CTextStory* story, LONG hostValue, const RtfCharacterStyle* style);
// Appends the characters to the caret's paragraph, each with the record its index names:
// kTxtImportParagraphSet names the paragraph's own record's look, rotation and offsets
// included; an index that names nothing gives the paragraph's style. 100, nothing added, when the paragraph would
// pass its length limit. The caret then follows the text.
LONG TxtImportChars(CTextStory* story, LONG count, const WORD* codes, const int32_t* indexes);
// Ends the paragraph: its records are dropped and its table tidied.
LONG TxtImportEnd(CTextStory* story);

// A callback pipeline (device type 12) whose text definition calls feed the import sinks of
// the story, open for the object's life: every paragraph is a new one, but the later paragraphs
// of a single-paragraph story join the first with a carriage return.
class CTextImportPipeline {
public:
    explicit CTextImportPipeline(CTextStory* story);
    ~CTextImportPipeline();
    CTextImportPipeline(const CTextImportPipeline&) = delete;
    CTextImportPipeline& operator=(const CTextImportPipeline&) = delete;

    // Null when it could not be opened.
    WUdxHead* pipeline() const { return m_pipeline; }
    // The paragraphs begun so far.
    LONG paragraphs() const { return m_paragraphs; }

private:
    static LONG beginParagraph(void* user, const void* style);
    static LONG endParagraph(void* user);
    static LONG setCharacterStyle(void* user, const void* style);
    static LONG addCharacters(void* user, int count, const WORD* characters, const void* data);

    CTextStory* m_story;
    UdxCallbackTable m_table{};
    WUdxHead* m_pipeline = nullptr;
    LONG m_paragraphs = 0;
    bool m_lastWasReturn = false;
};
