// The printer sink (device type 16): the display sink working on a printer's device context, for
// jobs that print through the printer driver. Beside the display it maps every colour to the
// plate being printed when the job prints separations, counts every rectangle as visible, snaps
// world vectors to whole device pixels and keeps the band rectangle fixed on the device when the
// mapping changes.
#pragma once

#include "udx/dispglue/displaysink.h"

// The client data of device type 16, filled by the print run. The flag words and the current
// plate are read on every operation, so a plate changed between pages needs no new pipeline.
struct PrinterSinkClient {
    const DWORD* flags = nullptr;  // bit 0x200 separations, bit 0x400 plates in their own colour
    const DWORD* flags2 = nullptr; // bit 0x800 spot colours print as process colours
    const DWORD* flags3 = nullptr; // bit 22 answers capability 9
    ColorContext* colorContext = nullptr;
    const ColorValue* currentPlate = nullptr; // model 1 a spot plate, model 2 a process plate
    GduDrawContext* drawContext = nullptr;    // the printer's draw context
};

// The plate a colour value stands for: 0 cyan, 1 magenta, 2 yellow, 3 black, 4 a spot plate, 5
// the job prints no separations.
int PrnCurrentPlate(const PrinterSinkClient* client);
// Reduces `colour` to the current plate: its component of that plate (in the plate's colour, or
// as black without plates in colour), RGB white where the plate has nothing.
void PrnPlateColor(const PrinterSinkClient* client, ColorValue* colour);

class WUdxPrinterSink : public WUdxDisplaySink {
public:
    WUdxPrinterSink(WUdxStage* head, PrinterSinkClient* client);

    int IsRectVisible(const POINT* a, const POINT* b) override;
    int QueryCapability(int number, const void* detail) override;
    int WorldVectorToDevice(POINT* a, POINT* b) override;
    int SetMapping(const UdxMapping* mapping) override;
    UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds) override;
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
    UdxResult FillPolygon(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult StrokePolyline(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult FillPathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;
    UdxResult StrokePathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;

private:
    bool separations() const;
    // Plate-mapped copies of the pair's uniform fill and outline in the work records.
    UdxAttributePair mapPair(const UdxAttributePair* pair);
    // A plate-mapped copy of a colour of the raw operations (null stays null).
    const ColorValue* plateCopy(const ColorValue* colour);

    PrinterSinkClient* m_pJob;
    FillUniform m_plateFill = {};
    OutlineRecord m_plateOutline = {};
    ColorValue m_rawColour = {};
};
