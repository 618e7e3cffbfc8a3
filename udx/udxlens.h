// Lenses: shapes that change how the drawing beneath them looks. A lens is drawn by clipping to
// its shape, painting a background and letting the client redraw what lies beneath it through
// hook B while the lens's effect stages sit in the pipeline. A capture (the head's
// BeginLensCapture / EndLensCapture) first records each lens shape with its effects; the lens
// filter it leaves behind then draws every lens object from its captured entries.
#pragma once

#include "colour/colour.h"
#include "udx/udxclipshape.h"
#include "udx/udxfilter.h"

#include <memory>
#include <vector>

// The lens record of a lens object (word 3 of the attribute pair), owned by the caller.
struct UdxLensRecord {
    BYTE kind; // 1 colour, 2 magnify, 3 fish-eye, 4 wireframe
    BYTE reserved0[3];
    DWORD key;
    union {
        struct {
            BYTE operation;
            BYTE reserved;
            SHORT rate; // the step's amount: -1000 to 1000
            ColorValue color1;
            ColorValue color2;
        } colour;
        struct {
            WORD magnification; // tenths: 10 unchanged
        } magnify;
        struct {
            SHORT strength; // percent: positive bulges, negative pinches
        } fishEye;
        struct {
            LONG outlineMode; // 2 use the outline colour, 1 none
            ColorValue outlineColor;
            LONG fillMode; // 2 use the fill colour, 1 none
            ColorValue fillColor;
        } wireframe;
        BYTE data[36];
    };
    LONG viewpointFlag;
    LONG viewpointX;
    LONG viewpointY;
};

enum : BYTE { UdxLensColor = 1, UdxLensMagnify = 2, UdxLensFishEye = 3, UdxLensWireframe = 4 };

// One effect of a lens: a matrix, a colour change or a wireframe look.
class WUdxLensEffect {
public:
    WUdxLensEffect(int code, DWORD key) : m_code(code), m_key(key) {}
    virtual ~WUdxLensEffect() = default;
    virtual WUdxLensEffect* Clone() const = 0;
    virtual int ChangesGeometry() const { return 0; }
    virtual int NeedsSubdivision() const { return 0; }
    // Takes the other effect over when it can (answers 1 and deletes it).
    virtual int Merge(WUdxLensEffect*) { return 0; }
    virtual int MapColor(int* red, int* green, int* blue) const;
    virtual int MapPoints(POINT* points, BYTE* types, int count, int largest) const;
    // Links the effect's stage directly behind the insertion stage; 1 when it did.
    virtual int InsertStage(WUdxStage*) const { return 0; }
    virtual int MapBounds(POINT*) const { return 0; }

    int m_code;
    DWORD m_key;
};

class WUdxLensEffectList {
public:
    WUdxLensEffectList() = default;
    WUdxLensEffectList(const WUdxLensEffectList&) = delete;
    WUdxLensEffectList& operator=(const WUdxLensEffectList&) = delete;
    ~WUdxLensEffectList();
    void Add(WUdxLensEffect* effect);
    WUdxLensEffectList* Clone() const;
    int MapColor(int* red, int* green, int* blue) const;
    // Geometric lists only: every effect maps the two corners in turn; 1 when any did.
    int MapBounds(POINT* corners) const;
    // Geometric lists only: every effect maps the path in turn (the arrays hold largest nodes);
    // the final count.
    int MapPoints(POINT* points, BYTE* types, int count, int largest) const;
    // Links every effect's stage behind the insertion stage in list order; the last stage made.
    WUdxStage* InsertStages(WUdxStage* insertion) const;

    std::vector<WUdxLensEffect*> m_effects;
    bool m_bGeometric = false;
    bool m_bSubdivision = false;
};

struct UdxLensEntry {
    DWORD drawingKey = 0;
    DWORD sourceKey = 0;
    UdxClipShape shape = {}; // kind 4, owns its arrays
    WorldRect bounds = {};
    bool noClip = false;
    std::unique_ptr<WUdxLensEffectList> effects;
    // Drawing keys of the lower lenses this lens was combined with (not copied).
    std::vector<DWORD> seen;

    UdxLensEntry() = default;
    UdxLensEntry(const UdxLensEntry&) = delete;
    UdxLensEntry& operator=(const UdxLensEntry&) = delete;
    ~UdxLensEntry() { UdxClipShapeFree(&shape); }
    UdxLensEntry* Copy() const;
};

// The captured lens entries in capture order; the list owns them.
struct UdxLensList {
    std::vector<std::unique_ptr<UdxLensEntry>> entries;
};

// Records each lens shape with its effects and swallows every DrawPath while a capture runs.
class WUdxCaptureFilter : public WUdxFilter {
public:
    // Captures into list (the caller's) or into a list of its own; null when memory runs out.
    static WUdxCaptureFilter* Create(WUdxStage* head, UdxLensList* list);
    ~WUdxCaptureFilter() override;

    int IsRectVisible(const POINT* a, const POINT* b) override;
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
    int QueryCapability(int number, const void* detail) override;

    // The lens filter holding a copy of what was captured; null when nothing was.
    WUdxStage* TakeLensFilter(bool copy);

private:
    WUdxCaptureFilter(WUdxStage* head, UdxLensList* list, bool owns) : WUdxFilter(head, nullptr), m_pList(list), m_bOwns(owns) {}

    UdxLensList* m_pList;
    bool m_bOwns;
    std::vector<UdxClipShape> m_clipStack;
    UdxClipShape m_current = {};
};

// Draws each lens object from its captured entries.
class WUdxLensFilter : public WUdxFilter {
public:
    WUdxLensFilter(WUdxStage* head, UdxLensList* list) : WUdxFilter(head, nullptr), m_pList(list) {}
    ~WUdxLensFilter() override { delete m_pList; }

    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;

private:
    UdxLensList* m_pList;
    int m_depth = 0;
};

// Completes a captured list where lenses overlap: for each lens, the regions of lower lenses
// seen through it become entries of its own (drawn at it, with the lower lens's effects then its
// own), level by level for lenses seen through several others. The number of combined entries is
// bounded (UdxLensMaxCombined); what passes the bound is left out.
void UdxCombineOverlappingLenses(UdxLensList* list);
constexpr size_t UdxLensMaxCombined = 4096;

// Builds an entry of the lens record for the shape (copied with its filled open subpaths
// closed); null when memory runs out.
UdxLensEntry* UdxMakeLensEntry(const UdxLensRecord* lens, const UdxClipShape* shape, const WorldRect* bounds,
                               bool noClip);
