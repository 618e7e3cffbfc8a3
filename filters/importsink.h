// CImportSink: the receiver an import filter draws into. The import command makes one for each
// import; the sink chooses the target page and opens the document's undo step, hands its
// drawing table to the filter, collects what the filter draws as frames, and finally inserts
// them into the target page, all as transactions of that one undo step.
#pragma once

#include "filters/fltservices.h"
#include "foundation/affine.h"
#include "text/textattrset.h"
#include "udx/udxcallbacksink.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CFrame;
class CGroupFrame;
class CPageFrame;
class CShowDoc;
class CDrawObjectFrame;
struct FillRecord;
struct OutlineRecord;
class CShowView;
class CTextObject;
class CTextStory;
struct RtfParagraphStyle;
class WFillHandle;
class WGeoShape;
class WGeoText;
class WOutlineHandle;
class WTransition;

// Where the imported content goes (CImportSink::Begin).
enum : int {
    IMPORT_PLACE_NEW_SLIDE = 0,
    IMPORT_PLACE_CURRENT_SLIDE = 1,
    IMPORT_PLACE_CURRENT_PAGE = 2,
};

// Bits of a file type's categories that change the target.
enum : DWORD {
    IMPORT_CAT_SEPARATE_FRAMES = 0x20000,
    IMPORT_CAT_SOUNDS_TO_PRESENTATION = 0x40000,
    IMPORT_CAT_SLIDE_TARGET = 0x80000,
};

// The records a filter hands to the bracket operations; pointer fields are pointer-sized.
struct FilterDocumentRecord {
    LONG kind;
    LONG reserved4[2];
    LONG timeMode;
    LONG rate;
    LONG reserved20;
    const char* fileName;
    LONG reserved28;
};

struct FilterTimingBlock;

struct FilterPageRecord {
    LONG id;
    LONG kind; // 1 layer background, 2 fill background, other values a slide
    const FilterTimingBlock* timing;
    LONG fillRect[4];
    LONG reserved32;
    const FillRecord* fill;
    LONG reserved40[3];
    LONG fillBackground;
    LONG reserved56;
    LONG layerCount;
    const LONG* layers;
};

// A transition a filter gives with a timing block; times in the document's units.
struct FilterTransitionRecord {
    LONG type;
    LONG duration;
    LONG option; // 0: none
    LONG reserved12[2];
    LONG setting;
};

struct FilterTimingBlock {
    LONG start;
    LONG end;
    const FilterTransitionRecord* entry; // or null
    const FilterTransitionRecord* exit;  // or null
};

// Object group types the sink builds besides nested and timed groups.
constexpr LONG kGroupActor = 2;
constexpr LONG kGroupSlideText = 8;
constexpr LONG kGroupObjectRect = 15; // places the objects of other programs added after it

// The motion of an actor group: a key a frame, each an offset from the actor's place.
struct FilterActorPath {
    LONG reserved0;
    LONG period;   // milliseconds a frame
    LONG keyCount;
    LONG reserved12[2];
    LONG width;    // the actor's size
    LONG height;
    const LONG* keys; // keyCount pairs of x and y offsets
};

// Placeholder codes of an object group record.
enum : LONG {
    IMPORT_MAKE_PLACEHOLDER = -1, // an empty frame at the record's rectangle, kept under the id
    IMPORT_USE_PLACEHOLDER = -2,  // the next frame added takes the next placeholder's place
};

struct FilterObjectRecord {
    LONG type; // 0 timed group, 1 nested group; see CImportSink::BeginObject
    LONG id;   // the low 16 bits key a placeholder
    const char* name;
    const FilterTimingBlock* timing;
    LONG placeholder;
    LONG rect[4];
    const FilterActorPath* actorPath; // actor groups
};

// A sound a filter hands over (AddSound): the temporary-storage block (foundation/tmp.h) that
// holds its RIFF WAVE file. The block stays the filter's; the sound takes a reference of its own.
struct FilterSoundRecord {
    LONG reserved[5];
    LONG block;
};

class CImportSink {
public:
    CImportSink();
    // Removes the placeholders no frame took from their pages (steps of the undo step), the
    // collections, and frees the matrices.
    ~CImportSink();
    CImportSink(const CImportSink&) = delete;
    CImportSink& operator=(const CImportSink&) = delete;

    // Opens the document's undo step (named by IDS_IMPORT_UNDO) and the wait cursor, chooses the
    // target page by placement and the file type's categories, and answers the drawing table;
    // null (and the wait cursor ended) when there is no usable page.
    FilterDrawingTable* Begin(CShowView* pView, int nPlacement, DWORD dwCategories, int bMultiLayer);
    // The current slide's page rectangle centred on the origin (left, top, right, bottom, y up);
    // zeros without a slide.
    void GetPageBounds(LONG* pBounds) const;
    // Inserts what was collected into the target page as one transaction: one frame alone, two
    // or more as one group, or one by one with the separate-frames flag. With bAgain fresh
    // collections are made for a next page; without it the wait cursor ends. 1, or 0 without
    // collections or when the insertion cannot be made.
    int PlaceFrames(int bAgain);
    // The table of a callback pipeline (device type 12) whose operations, and the drawing
    // operations the pipeline lacks, reach the sink as the drawing table's slots do: the replay
    // of a filter's rich text. Filled on each call; it lives as long as the sink.
    const FilterCallbackTable* GetCallbackTable();
    // TRUE when frames wait to be placed.
    BOOL HasFrames() const;
    // The frames collected for the page so far, before any group closed.
    const CGroupFrame* GetCollection() const { return m_pCollection; }

    // The operations of the drawing table; each answers 0 on success, 1 when what it should
    // make could not be made.
    LONG BeginDocument(const FilterDocumentRecord* pRecord);
    LONG BeginSlide(const FilterPageRecord* pRecord);
    LONG EndSlide();
    LONG BeginObject(const FilterObjectRecord* pRecord);
    LONG EndObject();
    LONG SetTransform(const AffineMatrix* pMatrix);
    LONG PushTransform(const AffineMatrix* pMatrix);
    LONG PopTransform();
    LONG DrawBitmap(UdxImage* pImage, const WorldRect* pRect, const AffineMatrix* pMatrix);
    // Shapes centred on (x, y) at the size, through the current matrix, turned by the rotation
    // (millionths of a degree) about their centre.
    LONG DrawRectangle(const UdxAttributePair* pPair, LONG x, LONG y, LONG width, LONG height, LONG radius,
                       LONG rotation);
    LONG DrawEllipse(const UdxAttributePair* pPair, LONG x, LONG y, LONG width, LONG height, LONG startAngle,
                     LONG endAngle, LONG arcKind, LONG rotation);
    // A curve of the points and node types through the current matrix; a path without height or
    // width gets its first point moved by one unit so that its bounds are not empty.
    LONG DrawPath(const UdxAttributePair* pPair, int nCount, const POINT* pPoints, const BYTE* pTypes);
    // Graphic text: the low bytes of the characters at the first position (the text matrix's
    // translation when none is given) through the text matrix, in the pair's fill and outline,
    // the font, the style word and the size through the matrix's vertical scale; a frame at the
    // text's bounds, without transitions.
    LONG DrawText(const UdxAttributePair* pPair, LONG font, LONG style, LONG size, const AffineMatrix* pMatrix,
                  const POINT* pPositions, const std::vector<WORD>& characters);
    // Structured text: a definition fills one text object (a body text unless an object group
    // of title or body text chose it) with the paragraphs, character styles and characters, in
    // the rectangle of its first frame (through the current matrix; the page when the frame is
    // empty), and adds it as a frame. Definitions nest; the outermost one counts. A definition
    // given a record forgets the text object: its characters are collected and become graphic
    // text at its frame's corner in the look of its last paragraph style.
    LONG BeginTextDefinition(const void* pRecord);
    LONG EndTextDefinition();
    LONG AddTextFrame(const WorldRect* pFrame);
    LONG BeginParagraph(const void* pRecord);
    LONG SetCharacterStyle(const void* pRecord);
    LONG EndParagraph();
    // Characters for the story, each with the index of its paragraph's character style (null:
    // the paragraph's look); collected as their low bytes when there is no story.
    LONG AddCharacters(int nCount, const WORD* pCharacters, const int32_t* pIndexes);
    // A sound frame of the wave file in the record's block, named by the imported file's title,
    // from the animation view's current time (else the start) for the wave's length, cut at the
    // target page's end (sounds going to the presentation: at the end of its slides). 1 when the
    // block holds no readable wave file.
    LONG AddSound(const FilterSoundRecord* pRecord);

    // An object of another program where the last object rectangle group put it (the origin
    // when none did), in the pending placeholder's place or at the end of the collection. Kinds
    // 0 and 1: data is a block of global memory holding the object's storage as a compound
    // file (the layout of the "Embedded Object" clipboard format), embedded; kind 2: data is the
    // name of a file the object is linked to (a failure is reported, message 135). A negative
    // kind or another kind does nothing and answers 0. 1 without a view or a collection, or
    // when the object cannot be made.
    LONG AddOleObject(LONG nKind, const void* pData, LONG value);

    // Kind 0: 1 for the capability numbers 5, 7, 8, 10, 14, 15 and 18; kind 6: 1; else 0.
    static LONG Query(LONG nKind, const void* pData);

    // An imported time in frames of the global rate: time x numerator / denominator of the
    // document's scale (0 until the document information gives one).
    LONG ScaleTime(LONG time) const;
    // The mask transition of an imported transition record over the frames from-to, or null for
    // a type without an effect. bEntry: entry (1) or exit (0).
    static WTransition* MakeTransition(const FilterTransitionRecord* pRecord, int bEntry, LONG fromFrame,
                                       LONG toFrame);

    const AffineMatrix& GetCurrentMatrix() const { return m_matrices.empty() ? m_identity : m_matrices.back(); }
    CFrame* GetTarget() const;

private:
    // An open object group and the transitions its frames get (owned).
    struct GroupRecord {
        LONG type = 0;
        WTransition* entry = nullptr;
        WTransition* exit = nullptr;
    };
    // The open timed group's times, or null.
    struct TimeSpan {
        LONG start = 0;
        LONG end = 0;
        bool set = false;
    };

    // Adds a frame of the content at the rectangle to the current collection, or in place of the
    // pending placeholder; the collection takes the frame's reference.
    void addFrame(CFrame* pFrame);
    // Whether the frame lies in the document (placed on a page), not in a collection.
    bool isPlaced(const CFrame* pFrame) const;
    // An actor group of the record's path at the end of the collection; later bitmaps become
    // its cels.
    void beginActor(const FilterObjectRecord& record);
    // Makes the bitmap frame a cel of the open actor group, sized by its pixels at full scale on
    // the screen, with the actor's times.
    void addCel(CDrawObjectFrame* pCel, LONG nPixelWidth, LONG nPixelHeight);
    // Placeholder codes of a group record: makes a placeholder or makes the next one pending.
    // 1 when none is left to use.
    LONG beginPlaceholder(const FilterObjectRecord& record);
    // Gives the frame copies of the innermost group's transitions, and with bTimed the open timed
    // group's times.
    void applyGroup(CFrame* pFrame, bool bTimed) const;
    static void releaseGroup(GroupRecord& record);
    // A frame of a shape of the geometry (taken over) with the pair's fill and outline, at the
    // shape's bounds; 1 when it cannot be made.
    LONG addShape(WGeoShape* pGeometry, const UdxAttributePair* pPair);
    // The rectangle of a shape centred on (x, y) through the current matrix, with its centre.
    void shapeRect(LONG x, LONG y, LONG width, LONG height, WorldRect* pRect, POINT* pCentre) const;
    CPageFrame* newSlide();
    // A new background page appended to the slide backgrounds.
    CPageFrame* newBackground();
    // A frame of a rectangle shape over the page record's fill rectangle with its fill; null
    // when it cannot be made.
    CDrawObjectFrame* newFillFrame(const FilterPageRecord& record);
    // Copies every child of the page into the target page and, with bFill, a copy of its fill
    // frame.
    static void copyPage(const CPageFrame* pFrom, CPageFrame* pTo, bool bFill);
    // Gives the target page a copy of the page's fill frame, when it has one.
    static void copyFill(const CPageFrame* pFrom, CPageFrame* pTo);
    // The background a slide record names (layers and fill combined); null and 1 when a named
    // background is missing.
    CPageFrame* backgroundOf(const FilterPageRecord& record);
    // A new collection with its own selection.
    static CGroupFrame* newCollection();
    // Moves every child of one group to the end of another.
    static void moveChildren(CGroupFrame* pFrom, CGroupFrame* pTo);
    void fillTable();
    // Replaces the text object a definition fills (deleting the one before).
    void setTextObject(CTextObject* pText);
    // The look graphic text takes: the set's font block with handles of the fill and outline
    // records (none for a null record); the sink keeps the handles until the next look.
    void setCharacterLook(const TextAttrSet& set, const FillRecord* pFill, const OutlineRecord* pOutline);
    // Starts a paragraph of the story being filled in the style's look (null: the look of the
    // paragraph before); 1 when the story refuses it.
    LONG beginStoryParagraph(const RtfParagraphStyle* pStyle);
    // A frame of graphic text of the 8-bit characters at the point in the current look, with
    // bTransitions those of the innermost group.
    void addGraphicText(POINT at, const std::string& text, bool bTransitions);
    // The time in frames a new sound may not pass: the target page's end, or for sounds of the
    // presentation the sum of its slides' ends; -1 when there is none.
    LONG soundLimit() const;

    FilterDrawingTable m_table{};
    UdxCallbackTable m_callbacks{};
    FilterCallbackTable m_callbackTable{};
    CShowDoc* m_pDoc = nullptr;
    CShowView* m_pView = nullptr;
    CFrame* m_pTarget = nullptr;
    CGroupFrame* m_pCollection = nullptr;
    CGroupFrame* m_pTopCollection = nullptr;
    CGroupFrame* m_pNested = nullptr;
    int m_nDepth = 0;
    std::vector<GroupRecord> m_groups;
    // Fill backgrounds by page id; layer backgrounds by page id and by the combination key of
    // their layers; backgrounds of layers with a fill by combination key. The pages are the
    // document's.
    std::map<int64_t, CPageFrame*> m_fillBackgrounds;
    std::map<int64_t, CPageFrame*> m_layerBackgrounds;
    std::map<int64_t, CPageFrame*> m_combinedBackgrounds;
    // Placeholder frames by the low 16 bits of their group's id, each with a reference of the
    // sink's; the one the next frame replaces (also referenced).
    std::map<LONG, CFrame*> m_placeholders;
    CFrame* m_pPendingPlaceholder = nullptr;
    // Where objects of other programs go (the last object rectangle group's, through the matrix).
    WorldRect m_objectRect{0, 0, 0, 0};
    // The actor group whose cels bitmaps become (in the collection).
    CGroupFrame* m_pActor = nullptr;
    TimeSpan m_times;
    LONG m_nTimeNumerator = 0;
    LONG m_nTimeDenominator = 1;
    int m_bTimeScaled = 0; // the document information gave a rate
    std::vector<AffineMatrix> m_matrices;
    AffineMatrix m_identity;
    int m_bSlideBegun = 0;
    int m_bSeparateFrames = 0;
    int m_bMultiLayer = 0;
    int m_bSoundsToPresentation = 0;
    int m_bWaiting = 0;
    std::string m_fileTitle;
    // The text object a text definition fills (owned until added) and its story while the
    // definition edits it, the paragraphs begun in it, its rectangle, the nesting of
    // definitions and the characters collected without a story.
    CTextObject* m_pText = nullptr;
    CTextStory* m_pStory = nullptr;
    int m_nParagraphs = 0;
    bool m_bParagraphOpen = false;
    WorldRect m_textRect{};
    bool m_bTextRect = false;
    int m_nTextNesting = 0;
    std::string m_strText;
    // The look of graphic text: font block and marks, with the handles it owns. Paragraph sizes
    // of graphic text are scaled by the text frame's vertical scale.
    TextAttrSet m_look{};
    std::unique_ptr<WFillHandle> m_pLookFill;
    std::unique_ptr<WOutlineHandle> m_pLookOutline;
    double m_outlineScale = 1;
};
