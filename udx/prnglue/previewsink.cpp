#include "udx/prnglue/previewsink.h"

#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"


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
    : WUdxPrinterSink(head, client ? &client->printer : nullptr), m_pPreview(client)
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

int WUdxPreviewSink::QueryCapability(int number, const void* detail)
{
    // Fills answer as on the printer: a plate splits linear and radial fountains into bands of
    // one colour, which the plate mapping reduces.
    if (number == UdxCapFill)
        return WUdxPrinterSink::QueryCapability(number, detail);
    return WUdxDisplaySink::QueryCapability(number, detail);
}

UdxResult WUdxPreviewSink::drawPlateImage(const UdxAttributePair* pair, UdxImage* image, int kind,
                                          const WorldRect* imageRect, const AffineMatrix* matrix,
                                          const WorldRect* part)
{
    if (PrnCurrentPlate(m_pJob) != UdxPreviewSpotPlate)
        return WUdxPrinterSink::drawPlateImage(pair, image, kind, imageRect, matrix, part);
    MappedImage* mask = nullptr;
    MappedImage* mapped = UdxGetLargestImageVariant(image, &mask);
    ImgRect rect;
    if (!mapped || !ImgGetMappedRect(mapped, &rect))
        return UdxFailed;
    const DWORD type = ImgGetMappedType(mapped);
    if (type == IMG_TYPE_GREY || type == IMG_TYPE_BIT)
        return UdxOk;
    ImgImage* black = ImgCreate(IMG_TYPE_RGB, rect.right - rect.left + 1, rect.top - rect.bottom + 1, 0, 0);
    if (!black || !ImgFill(black, 0)) {
        ImgDestroy(black);
        return UdxFailed;
    }
    return drawMadeImage(pair, black, mask, imageRect, matrix, part);
}

bool WUdxPreviewSink::skipTiledFills() const
{
    return PrnCurrentPlate(m_pJob) == UdxPreviewSpotPlate;
}

UdxResult WUdxPreviewSink::callNested(GduDrawContext* context, LONG value)
{
    // The copy's plate words stay those of this preview's record, which outlives the call.
    PreviewSinkClient job = *m_pPreview;
    job.printer.drawContext = context;
    return runNested(UdxDevicePreviewPlate, &job, value);
}
