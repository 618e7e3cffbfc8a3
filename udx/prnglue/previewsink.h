// The preview sink (device type 20): the display sink on the preview's draw context, with the
// printer's plate mapping always on for the plate the print preview shows. The preview fills its
// client record for the plate it shows before it opens the pipeline; the composite it draws
// through the display sink.
#pragma once

#include "udx/prnglue/printersink.h"

// The plates the preview can show (the job's PreviewPlate): 0 cyan, 1 magenta, 2 yellow, 3 black,
// 4 the spot plate; any other value shows the composite.
enum : int { UdxPreviewSpotPlate = 4, UdxPreviewComposite = 100 };

// The client data of device type 20. `printer` is what the plate mapping reads; it points at
// `plateFlags` and `plate` of the same record, so the record must stay where it was prepared
// until the pipeline closes.
struct PreviewSinkClient {
    PrinterSinkClient printer;
    DWORD plateFlags = 0;
    ColorValue plate{};
};

// Prepares the client for `plate`: a process plate (0 to 3) is the plate of that process colour,
// the spot plate is `spot` (a spot colour value; without one the spot plate shows nothing of the
// process colours and only spot colours of ink 0), anything else the composite. Plates show in
// their own colour unless `monochrome`. flags2 and flags3 are the job's flag words, read at every
// operation as the printer sink reads them.
void UdxPreviewSinkPrepare(PreviewSinkClient* client, int plate, int monochrome, const ColorValue* spot,
                           const DWORD* flags2, const DWORD* flags3, ColorContext* colorContext,
                           GduDrawContext* drawContext);

class WUdxPreviewSink : public WUdxPrinterSink {
public:
    WUdxPreviewSink(WUdxStage* head, PreviewSinkClient* client);

    // The display's answers: the preview culls, keeps sub-pixel vectors and has no band.
    int IsRectVisible(const POINT* a, const POINT* b) override;
    int WorldVectorToDevice(POINT* a, POINT* b) override;
    int SetMapping(const UdxMapping* mapping) override;
    // The display's answers (text with complex fills is drawn whatever the job says for its
    // printer), except for fills, which answer as on the printer.
    int QueryCapability(int number, const void* detail) override;

protected:
    // On the spot plate a colour image shows as a black rectangle where the printer leaves it
    // out; the process plates as the printer.
    UdxResult drawPlateImage(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                             const AffineMatrix* matrix, const WorldRect* part) override;
    bool skipTiledFills() const override;
    bool layTwoColourPatterns() const override { return false; }
    UdxResult callNested(GduDrawContext* context, LONG value) override;

private:
    PreviewSinkClient* m_pPreview;
};
