// The sink of device type 9: writes what is drawn into a binary metafile on a stream. It keeps
// the writer's book-keeping (open page, layer, groups, clip shapes, mappings, transforms and
// references; the bounds and record counts of every container) and hands each call to the
// recorder, which encodes it. The file is finished when the pipeline is closed.
#pragma once

#include "udx/udxbounds.h"
#include "udx/udxsink.h"

#include <functional>
#include <memory>
#include <vector>

struct StreamRec;
class ZmfRecorder;
class ZmfObjectRegistry;
struct ZmfPendingProcedure;

// The client data of UdxOpen for device type 9.
struct ZmfWriterBlock {
    StreamRec* stream;      // the output, written from its current position
    UdxClientHooks hooks;
    int32_t platformKey;    // 0 or 2 little-endian, 4 byte-swapped
    int32_t wide;           // non-zero: tagged 32-bit records; 0: compact 16-bit records
    int32_t clientValue;    // stored in the header
    int32_t statistics;     // non-zero: the recording's statistics are written
    const char* comment;    // "ICMT" text, or null
    const char* keywords;   // "IKEY" text, or null
    LONG extent[4];         // left, top, right, bottom; written as "xtnt" unless all zero
};

// Result of a failed write of the file.
constexpr UdxResult UdxZmfWriteFailed = 301;
// Result of a clip shape of a kind the file has no form for.
constexpr UdxResult UdxZmfNoTranslation = 353;
// Result of a BeginPage inside a page when no reference is open.
constexpr UdxResult UdxZmfNoReference = 260;
// Result of a preview stored twice or with no data.
constexpr UdxResult UdxZmfMisused = 356;
// Result of a container closed out of order.
constexpr UdxResult UdxZmfBadScope = 354;

class WUdxZmfWriter : public WUdxSink {
public:
    WUdxZmfWriter(WUdxStage* head, const ZmfWriterBlock* block);
    // Finishes the file: the open page, the definition tables, the indexes and the header.
    ~WUdxZmfWriter() override;

    // The result of finishing the file (0 once the pipeline has been closed successfully);
    // tests read it through Finish.
    UdxResult Finish();

    int IsValid() override;
    int GetDeviceType() override;
    int IsRectVisible(const POINT* a, const POINT* b) override;
    int QueryCapability(int number, const void* detail) override;
    int QueryClipCapture() override;
    WUdxStage* CloneChain(WUdxStage* end) override;
    int ExchangeClientHooks(const UdxClientHooks* hooks, UdxClientHooks* old) override;

    UdxResult BeginPage() override;
    UdxResult EndPage() override;
    UdxResult BeginLayer(LONG layer) override;
    UdxResult EndLayer() override;
    UdxResult BeginGroup() override;
    UdxResult EndGroup() override;

    UdxResult BeginTextBlock(LONG* word) override;
    UdxResult EndTextBlock() override;
    UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds) override;
    UdxResult EndTextRun() override;
    UdxResult SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation) override;
    UdxResult DrawGlyph(DWORD code, const POINT* position) override;
    UdxResult DrawGlyphs(int count, const WORD* codes, const POINT* positions) override;
    UdxResult DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                        const AffineMatrix* matrix, const POINT* positions, const WORD* text, int length,
                        const WorldRect* bounds) override;
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height, LONG radius,
                            Angle rotation, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start, Angle end,
                          int closing, LONG further, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2) override;

    // Structured text, with the character and paragraph style records that the rich text
    // player hands the pipeline (RtfCharacterStyle, RtfParagraphStyle).
    UdxResult BeginTextDefinition(const void* record) override;
    UdxResult EndTextDefinition() override;
    UdxResult AddTextFrame(const WorldRect* frame, LONG value1, LONG value2, const void* data) override;
    UdxResult BeginParagraph(const void* style) override;
    UdxResult EndParagraph() override;
    UdxResult SetCharacterStyle(const void* style) override;
    UdxResult AddCharacters(int count, const WORD* characters, const void* data) override;

    UdxResult PushClipShape(const UdxClipShape* shape, int mode, int allowEmulation) override;
    UdxResult PopClipShape() override;
    UdxResult ClearClip() override;
    UdxResult PushColorEffect(const ColorTransformStep* effect) override;
    UdxResult PopColorEffect() override;
    UdxResult PushMapping(const WorldRect* source, const WorldRect* target) override;
    UdxResult PopMapping() override;
    UdxResult PushTransform(const AffineMatrix* matrix) override;
    UdxResult PopTransform() override;

    UdxResult PassUserData(const void* data, LONG length) override;
    UdxResult StoreDataBlock(const void* data, LONG length) override;
    UdxResult OpenReference(LONG key, LONG* token) override;
    UdxResult CloseReference(LONG token) override;

private:
    enum ScopeType : int32_t {
        kScopeFile = 0,
        kScopePage = 9,
        kScopeLayer = 11,
        kScopeGroup = 13,
        kScopeProcedure = 17,
        kScopeClip = 88,
        kScopeMapping = 91,
        kScopeTransform = 94,
    };
    struct Scope {
        int32_t type;
        WorldRect bounds; // bounding scopes: what was drawn inside, in the scope's coordinates
        AffineMatrix matrix; // mapping and transform scopes: carries inner bounds outwards
        int32_t count;
    };
    struct Reference {
        LONG key;
        LONG procedure;
    };

    UdxResult ensurePage();
    UdxResult openPage(bool implicit);
    UdxResult closePage();
    // Closes the scopes above the innermost one of type (writing their end records); 354 when
    // there is none.
    UdxResult closeScopesAbove(int32_t type);
    UdxResult closeScope();
    void pushScope(int32_t type, const AffineMatrix* matrix);
    // Adds bounds and one record to the innermost bounding scope, carried through the mapping
    // and transform scopes on the way.
    void account(const WorldRect* bounds);
    void carry(WorldRect bounds, int32_t count, size_t below);
    // The recorder's result as a pipeline result (301 for a failed write).
    UdxResult recorded(int result, const WorldRect* bounds);
    // Records a shape whose outline, when it draws one, covers `outlined` (the stage's measure
    // of it; 0 when that succeeded) rather than the shape's bounds.
    UdxResult drawShape(const UdxAttributePair* pair, const WorldRect& bounds, UdxResult measured,
                        const WorldRect& outlined, const std::function<int()>& record);
    // Text, whose outline widens its bounds by half the outline's width.
    UdxResult drawShape(const UdxAttributePair* pair, const WorldRect& bounds, const std::function<int()>& record)
    {
        return drawShape(pair, bounds, UdxFailed, bounds, record);
    }
    // Draws every procedure that the records so far introduced and that is not in the file
    // yet (the objects of pattern fills through the client's sub-pipeline procedure, the
    // contents of containers through its hook A), each into its own "proc" chunk; inside a
    // page behind a jump that readers of the page take.
    UdxResult writePending(bool jump);
    UdxResult writeProcedure(const ZmfPendingProcedure& pending);

    // Measures what outlined shapes cover.
    WUdxBoundsStage m_bounds;
    std::unique_ptr<ZmfObjectRegistry> m_registry;
    std::unique_ptr<ZmfRecorder> m_recorder;
    UdxClientHooks m_hooks = {};
    std::vector<Scope> m_scopes;
    std::vector<Reference> m_references; // every reference ever opened
    std::vector<size_t> m_openReferences; // indexes into m_references
    // The images drawn, held until the file is finished: the file names them by their address.
    std::vector<UdxImage*> m_images;
    // The open text stream: its frames' bounds and counts, and the font of its paragraph.
    bool m_textStream = false;
    WorldRect m_textBounds = {};
    int m_textFrames = 0;
    int m_textParagraphs = 0;
    LONG m_paragraphFont[3] = {}; // font, style, size
    int m_page = 0;
    int m_nestedPages = 0;
    int m_layer = 0;
    int m_groups = 0;
    bool m_pageImplicit = false;
    // While procedures are written: their content goes into their chunk, pages and layers
    // drawn there are passed over, and groups and clip shapes stay inside the procedure.
    bool m_writingProcedures = false;
    int m_procedurePages = 0;
    size_t m_procedureScope = 0; // index of the procedure's scope
    bool m_valid = false;
    bool m_finished = false;
    UdxResult m_finish = UdxOk;
};
