#include "udx/prnglue/previewsink.h"

namespace {

constexpr DWORD kSeparations = 0x200;
constexpr DWORD kPlatesInColour = 0x400;

} // namespace

void UdxPreviewSinkPrepare(PreviewSinkClient* client, int plate, int monochrome, const ColorValue* spot,
                           const DWORD* flags2, const DWORD* flags3, ColorContext* colorContext,
                           GduDrawContext* drawContext)
{
    if (!client)
        return;
    *client = PreviewSinkClient{};
    if (plate >= 0 && plate <= UdxPreviewSpotPlate) {
        client->plateFlags = kSeparations | (monochrome ? 0 : kPlatesInColour);
        if (plate == UdxPreviewSpotPlate) {
            if (spot) {
                client->plate = *spot;
            } else {
                client->plate.model = ClrModelSpot;
                client->plate.paletteType = ClrPaletteSpot;
            }
        } else {
            client->plate.model = ClrModelCMYK;
            client->plate.paletteType = ClrPaletteUser;
            client->plate.comp[plate] = 100;
        }
    }
    client->printer.flags = &client->plateFlags;
    client->printer.flags2 = flags2;
    client->printer.flags3 = flags3;
    client->printer.colorContext = colorContext;
    client->printer.currentPlate = &client->plate;
    client->printer.drawContext = drawContext;
}

WUdxPreviewSink::WUdxPreviewSink(WUdxStage* head, PreviewSinkClient* client)
    : WUdxPrinterSink(head, client ? &client->printer : nullptr)
{
}

int WUdxPreviewSink::IsRectVisible(const POINT* a, const POINT* b)
{
    return WUdxDisplaySink::IsRectVisible(a, b);
}

int WUdxPreviewSink::WorldVectorToDevice(POINT* a, POINT* b)
{
    return WUdxDisplaySink::WorldVectorToDevice(a, b);
}

int WUdxPreviewSink::SetMapping(const UdxMapping* mapping)
{
    return WUdxDisplaySink::SetMapping(mapping);
}
