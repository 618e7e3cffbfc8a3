// The PostScript sink (device type 15): the terminal stage of the pipelines that the print run
// opens for every sheet of a PostScript job, with the job block as client data. It keeps the
// per-object state (text run, font, clip, halftone screen), copies the attributes into work
// records the engine may change (overprint, spreading) and calls the PostScript engine, which
// writes to the job's output.
//
// It answers the capabilities of bitmap fills, every fill kind, text transforms and outlines,
// mappings and outlines, so the head puts the clip-path and emulation filters in front of it:
// clip shapes reach it as SetClipPath and ClearClip.
#pragma once

#include "fills/fillrecords.h"
#include "fonts/fontmanager.h"
#include "psengine/psengine.h"
#include "udx/udxhookedsink.h"

#include <memory>

class WUdxPostScriptCheckFilter;

class WUdxPostScriptSink : public WUdxHookedSink {
public:
    WUdxPostScriptSink(WUdxStage* head, PrnJob* job);
    ~WUdxPostScriptSink() override;

    WUdxStage* CloneChain(WUdxStage* end) override;
    int IsRectVisible(const POINT* a, const POINT* b) override;
    UdxResult BeginTextBlock(LONG* word) override;
    UdxResult EndTextBlock() override;
    UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds) override;
    UdxResult EndTextRun() override;
    UdxResult SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation) override;
    UdxResult DrawGlyph(DWORD code, const POINT* position) override;
    UdxResult DrawGlyphs(int count, const WORD* codes, const POINT* positions) override;
    UdxResult SetTextAttributes(const UdxAttributePair* pair) override;
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2) override;
    UdxResult SetClipPath(const UdxClipShape* shape) override;
    UdxResult ClearClip() override;
    UdxResult PushMapping(const WorldRect* source, const WorldRect* target) override;
    UdxResult PopMapping() override;
    int QueryCapability(int number, const void* detail) override;
    UdxResult BeginPage() override;
    int GetThinLineLimit() override;
    UdxResult WriteRawLine(const char* text, int length) override;
    // screen: the PSOptions of the screen to set for what follows.
    UdxResult SetHalftoneScreen(const void* screen) override;
    UdxResult ClearHalftoneScreen() override;
    UdxResult ApplyColorTransform(const ColorTransformChain* chain) override;
    // The client's sub-pipeline procedure draws a pattern's content into a nested PostScript
    // pipeline on the same job.
    UdxResult CallWithSubPipeline(ScaledDC* device, LONG value) override;

private:
    // Work copies of an attribute pair that the engine may change.
    struct Work {
        alignas(8) BYTE fill[sizeof(FillFountain)];
        OutlineRecord outline;
        bool hasFill;
        bool hasOutline;
        FillRecord* Fill() { return hasFill ? reinterpret_cast<FillRecord*>(fill) : nullptr; }
        OutlineRecord* Outline() { return hasOutline ? &outline : nullptr; }
    };
    static void expand(const UdxAttributePair* pair, Work* work);
    void openWrap();
    void closeWrap();
    void endText();
    // Links the complexity check in front of this sink (at the first page that asks for it).
    void linkCheck();
    // Unlinks the check once the user asked for no more warnings in the job.
    void checkTest();
    // The stage whose next stage is `stage`, from the head; null when none.
    WUdxStage* stageBefore(const WUdxStage* stage) const;

    // The engine draws the content of a pattern fill through this sink's nested pipeline.
    static void drawPatternContent(PrnJob* job, DWORD object, void* sink);

    PrnJob* m_pJob;
    bool m_checkPending = false;
    WUdxPostScriptCheckFilter* m_pCheck = nullptr;
    // An unlinked check is kept until the sink goes: the unlinking may happen inside one of its
    // own calls.
    std::unique_ptr<WUdxStage> m_retiredCheck;
    // The engine's drawing procedure that this sink replaced, given back when it goes.
    PSDrawItemProc m_savedDrawCallback = nullptr;
    void* m_savedCallbackData = nullptr;
    Work m_work = {};
    bool m_spreadText = false;
    bool m_textOpen = false;
    bool m_clipActive = false;
    bool m_screenSet = false;
    WorldRect m_clipBounds = {};
    UdxAttributePair m_runPair = {};
    AffineMatrix m_textMatrix = {};
    WorldRect m_textBounds = {};
    PSFontRecord m_font = {};
    Angle m_rotation = 0;
    FontHandle m_fontHandle = 0;
};
