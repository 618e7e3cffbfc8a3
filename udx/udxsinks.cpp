#include "udx/udxsinks.h"

#include "gdiutils/gdiutils.h"
#include "players/zmfglue/udx2zmf.h"
#include "players/zmfglue/zmfwriter.h"
#include "udx/dispglue/displaysink.h"
#include "udx/prnglue/metafilerendersink.h"
#include "udx/prnglue/previewsink.h"
#include "udx/prnglue/printersink.h"
#include "udx/prnglue/wireframesink.h"
#include "udx/udxcallbacksink.h"
#include "udx/udxhead.h"
#include "udx/udxmemorysink.h"
#include "udx/udxpssink.h"
#include "udx/udxresscan.h"

#include <new>

WUdxStage* UdxCreateSink(int deviceType, WUdxStage* head, void* client)
{
    // A callback sink without a table still answers like the sink base.
    if (deviceType == UdxDeviceCallbacks)
        return new (std::nothrow) WUdxCallbackSink(head, static_cast<const UdxCallbackTable*>(client));
    // A metafile glue without a block feeds the generator of the glue drawing a pattern.
    if (deviceType == UdxDeviceZmfGlue)
        return new (std::nothrow) WUdxZmfGlue(head, static_cast<ZmfGlueBlock*>(client));
    if (!client)
        return nullptr;
    switch (deviceType) {
    case UdxDeviceDisplay:
        return new (std::nothrow) WUdxDisplaySink(head, static_cast<GduDrawContext*>(client));
    case UdxDeviceMetafileDC:
        return new (std::nothrow) WUdxMetafileDCSink(head, static_cast<GduDrawContext*>(client));
    case UdxDeviceMetafileRender:
        return new (std::nothrow) WUdxMetafileRenderSink(head, static_cast<GduDrawContext*>(client));
    case UdxDeviceWireframe:
    case UdxDeviceWireframeGreek:
        return new (std::nothrow)
            WUdxWireframeSink(head, static_cast<const WireframeSinkClient*>(client), deviceType);
    case UdxDeviceMemory:
        return new (std::nothrow) WUdxMemorySink(head, static_cast<MemorySinkBlock*>(client));
    case UdxDevicePrinter:
        return new (std::nothrow) WUdxPrinterSink(head, static_cast<PrinterSinkClient*>(client));
    case UdxDevicePreviewPlate:
        return new (std::nothrow) WUdxPreviewSink(head, static_cast<PreviewSinkClient*>(client));
    case UdxDevicePostScript:
        return new (std::nothrow) WUdxPostScriptSink(head, static_cast<PrnJob*>(client));
    case UdxDeviceResourceScan:
    case UdxDeviceResourceScanDialog:
        return new (std::nothrow) WUdxResourceScan(head, static_cast<PrnJob*>(client), deviceType);
    case UdxDeviceZmfWriter:
        return new (std::nothrow) WUdxZmfWriter(head, static_cast<const ZmfWriterBlock*>(client));
    default:
        return nullptr;
    }
}

Angle UdxSinkMiterLimit(int deviceType, const void* client)
{
    if (client && (deviceType == UdxDeviceDisplay || deviceType == UdxDeviceMetafileDC ||
                   deviceType == UdxDeviceMetafileRender))
        return static_cast<const GduDrawContext*>(client)->miterLimit;
    // The printer's miter limit is the one of the job's own draw context.
    if (client && deviceType == UdxDevicePrinter && static_cast<const PrinterSinkClient*>(client)->drawContext)
        return static_cast<const PrinterSinkClient*>(client)->drawContext->miterLimit;
    if (client && deviceType == UdxDevicePreviewPlate &&
        static_cast<const PreviewSinkClient*>(client)->printer.drawContext)
        return static_cast<const PreviewSinkClient*>(client)->printer.drawContext->miterLimit;
    if (client && deviceType == UdxDeviceMemory)
        return static_cast<const MemorySinkBlock*>(client)->miterLimit;
    return GduDefaultMiterLimit;
}
