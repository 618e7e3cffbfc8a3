// The records that paragraphs read from their surroundings: the text environment that a group
// of stories shares (its flags, its style sheet and its host procedure), the host messages about
// paragraph styles, and the settings record of a story.
//
// The environment and the story make and own these records; a paragraph only keeps pointers to
// them and reads them.
#pragma once

#include "foundation/listman.h"
#include "platform/system/types.h"
#include "text/textattrset.h"

#include <memory>
#include <vector>

class CTextStyleSheet;
class CTextParaContext;
class TextHyphenator;
class CTextStory;
class TextProofer;
struct CTypeAssist;

// The host procedure: (context, message, code, data block). The engine passes 0 as the context;
// the host's own context travels in the data block. Answers travel in the blocks.
typedef LONG(CALLBACK* TextHostProc)(void* context, UINT message, UINT code, void* data);

// The message of the engine's requests to its host.
constexpr UINT kTxtHostRequest = 0x5201;
// Codes of kTxtHostRequest.
constexpr UINT kTxtHostMayDraw = 1;        // may the engine draw into a frame now
constexpr UINT kTxtHostAbortCheck = 2;     // should a long loop stop
constexpr UINT kTxtHostQueryStyles = 0x3000; // result bit 0: the host manages styles
constexpr UINT kTxtHostDefaultStyles = 0x3006;
// Codes of kTxtHostRequest about paragraph styles.
constexpr UINT kTxtHostResolveStyle = 0x3001;
constexpr UINT kTxtHostReleaseStyle = 0x3002;
constexpr UINT kTxtHostDeriveStyle = 0x3003;

// Block of kTxtHostResolveStyle: the host answers the resolved set, which stays valid until the
// matching kTxtHostReleaseStyle.
struct TextHostResolveBlock {
    DWORD_PTR hostContext;
    LONG style;
    LONG singleParagraph; // 0 or -1
    const TextAttrSet* set; // out; null in
};

// Block of kTxtHostReleaseStyle.
struct TextHostReleaseBlock {
    DWORD_PTR hostContext;
    LONG style;
};

// Block of kTxtHostDeriveStyle: the base style with the request's marked attributes changed.
struct TextHostDeriveBlock {
    DWORD_PTR hostContext;
    LONG style; // in: the base style; out: the new style, or -1 to keep the base style
    const TextAttrSet* request;
};

// Block of kTxtHostMayDraw: the host leaves answer 1 or clears it to keep the engine from
// drawing into the frame now.
struct TextHostFrameBlock {
    DWORD_PTR hostContext;
    LONG frameId;
    LONG answer; // in 1
};

// Block of kTxtHostAbortCheck: a non-zero answer stops the loop.
struct TextHostAbortBlock {
    LONG answer; // in 0
};

// Block of kTxtHostDefaultStyles: the default styles of new paragraphs.
struct TextHostDefaultStylesBlock {
    DWORD_PTR hostContext;
    LONG singleParagraphStyle; // out
    LONG otherStyle;           // out
};

// The host's record given when the environment is made.
struct TextHostCallbacks {
    DWORD word0; // fewest characters a line may be cut to when a word has no break opportunity
    DWORD hostWord1;
    DWORD hostWord2;
    TextHostProc hostProc;
    DWORD_PTR hostContext;
    CTextStyleSheet* styleSheet; // in: the host's sheet or null; out: the sheet made for it
};

// Bits of CTextEnv::flags.
constexpr DWORD kTxtEnvJapanese = 1u << 0;
constexpr DWORD kTxtEnvOwnSheet = 1u << 1;
constexpr DWORD kTxtEnvHostStyles = 1u << 2;

// The environment of a group of stories, as far as paragraphs read it.
struct CTextEnv {
    TextHostCallbacks host{};
    CTextStyleSheet* styleSheet = nullptr; // the sheet paragraph style numbers refer to
    DWORD flags = 0;
    CTextParaContext* paraContext = nullptr;
    // The proofing engine's hyphenator; none when the environment offers no hyphenation.
    TextHyphenator* hyphenator = nullptr;
    // The proofing engine as proofing passes use it (text/textproof.h), made on first use by
    // the proofing code, which the engine does not link; TxtDestroyEnv ends it through
    // prooferDestroy.
    TextProofer* proofer = nullptr;
    void (*prooferDestroy)(TextProofer*) = nullptr;
    // The switches and list of the automatic corrections (text/typeassist.h); none when it
    // could not be made.
    CTypeAssist* typeAssist = nullptr;
    // During a read batch: the stories read so far, whose style and font numbers the end of the
    // batch renumbers.
    std::unique_ptr<std::vector<CTextStory*>> batchList;
    // During a write or read batch: the fonts the stories use (TextFontListEntry records).
    LMList fontList = 0;
    BOOL batchValid = FALSE;
};

// Bits of the layout block's flags.
constexpr DWORD kTxtLayoutVertical = 1u << 0;
constexpr DWORD kTxtLayoutList1 = 1u << 1;
constexpr DWORD kTxtLayoutList2 = 1u << 2;
constexpr DWORD kTxtLayoutList3 = 1u << 3;
constexpr DWORD kTxtLayoutFonts = 1u << 4; // the three font numbers are given

// The story's layout block (540 bytes in its stored and exchanged forms).
struct TextLayoutBlock {
    DWORD blockFlags;
    LONG fonts[3]; // FontNumbers
    LONG list1Length;
    WORD list1[152]; // characters that may not begin a line
    LONG list2Length;
    WORD list2[52]; // characters that may not end a line
    LONG list3Length;
    WORD list3[52]; // characters that may hang past the margin
};
static_assert(sizeof(TextLayoutBlock) == 540, "layout block size");

// Bits of TextStorySettings::flags.
constexpr DWORD kTxtStorySingleParagraph = 1u << 0;
constexpr DWORD kTxtStoryFixedSize = 1u << 1;
// Story options: the marks of spaces, tabs, paragraph ends and line ends inside a paragraph
// shown while painting; those marks in the pipeline's passes too (not in print). Bits 6 and 7
// also make a self-sizing story's measure count each line's ascent.
constexpr DWORD kTxtStoryShowSpaces = 1u << 4;
constexpr DWORD kTxtStoryShowTabs = 1u << 5;
constexpr DWORD kTxtStoryShowParaEnds = 1u << 6;
constexpr DWORD kTxtStoryShowLineBreaks = 1u << 7;
constexpr DWORD kTxtStoryShowMarksAlways = 1u << 8;
constexpr DWORD kTxtStoryHasDefaultAttrs = 1u << 9;
constexpr DWORD kTxtStoryEditAttrsInForce = 1u << 10;

// The story-wide settings that every paragraph of the story points to.
struct TextStorySettings {
    DWORD flags = 0;
    TextAttrSet* editAttrs = nullptr;    // in force while kTxtStoryEditAttrsInForce is set
    TextAttrSet* defaultAttrs = nullptr; // present with kTxtStoryHasDefaultAttrs
    DWORD editWord = 0;                  // bits 0-2: the edit mode
    LONG editValue = 0;
    TextLayoutBlock layout{};
};
