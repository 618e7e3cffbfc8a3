// Conversion of colours and pixel rows for a device: display RGB, printer RGB or CMYK
// separations, through the colour-management transform a colour context selects.
#include "colour/colour_internal.h"

#include "platform/gdi/gdi.h"

#include <cstring>

namespace {

bool isPrinterOrSeparation(DWORD purpose)
{
    return purpose == ClrPurposePrinter || purpose == ClrPurposeSeparation;
}

// The transform for a purpose: the default transform without a context, the global output
// transform for printing and separations when the context chose it, else the context's own.
CmsTransform* chooseTransform(const ColorContext* context, DWORD purpose)
{
    if (context == nullptr)
        return CmsGetDefaultTransform();
    if (isPrinterOrSeparation(purpose))
        return context->outputTransform ? CmsGetOutputTransform() : CmsGetDefaultTransform();
    return context->transform;
}

// CMYK-255 components to an intermediate RGB colour through T; for the display the pixel goes
// straight into the result's components.
void cmyk255ToRgb(CmsTransform* t, DWORD purpose, const BYTE cmyk[4], ColorValue* rgb, ColorValue* result)
{
    BYTE pixel[4] = {cmyk[0], cmyk[1], cmyk[2], cmyk[3]};
    if (purpose == ClrPurposeDisplay) {
        CmsCmykToDisplayRows(t, result->comp, pixel, 1, 1);
        return;
    }
    clrSetHeader(rgb, ClrModelRGB);
    std::memset(rgb->comp, 0, 4);
    ClrTransformPixelRows(t, rgb->comp, pixel, 1, 1);
}

BOOL convertWith(CmsTransform* t, ColorValue* result, DWORD purpose, const ColorValue& source)
{
    // 1. The colour is already what was asked for.
    if (source.model == purpose || (source.model == ClrModelCMYK && purpose == ClrPurposeSeparation)) {
        *result = source;
        return TRUE;
    }
    // 2. An intermediate RGB colour.
    ColorValue rgb = source.model == ClrModelRGB ? source : ColorValue{};
    bool displayDone = false; // the display RGB is already in the result's components
    ColorValue cmyk255;
    switch (source.model) {
    case ClrModelSpot: {
        ColorValue ink;
        ClrGetInkColor(clrGetWord(&source, 0), &ink);
        int tint = clrGetWord(&source, 2);
        if (tint != 100)
            clrTintInkColor(&ink, tint);
        return convertWith(t, result, purpose, ink);
    }
    case ClrModelCMYK:
    case ClrModelRegistration:
        if (source.model == ClrModelCMYK && purpose == ClrModelCMYK255) {
            ClrCmykToCmyk255(result, &source);
            return TRUE;
        }
        if (source.model == ClrModelRegistration) {
            if (purpose == ClrPurposeSeparation) {
                clrSetHeader(result, ClrModelRegistration);
                std::memset(result->comp, 100, 4);
                return TRUE;
            }
            ClrInitCmykCyan(&rgb);
            std::memset(rgb.comp, 100, 4);
            ClrCmykToCmyk255(&cmyk255, &rgb);
        } else {
            ClrCmykToCmyk255(&cmyk255, &source);
        }
        cmyk255ToRgb(t, purpose, cmyk255.comp, &rgb, result);
        displayDone = purpose == ClrPurposeDisplay;
        break;
    case ClrModelCMYK255:
        if (purpose == ClrModelCMYK) {
            ClrCmyk255ToCmyk(result, &source);
            return TRUE;
        }
        cmyk255ToRgb(t, purpose, source.comp, &rgb, result);
        displayDone = purpose == ClrPurposeDisplay;
        break;
    case ClrModelCMY: ClrCmyToRgb(&rgb, &source); break;
    case ClrModelRGB: break;
    case ClrModelHSB: ClrHsbToRgb(&rgb, &source); break;
    case ClrModelHLS: ClrHlsToRgb(&rgb, &source); break;
    case ClrModelBW: ClrBwToRgb(&rgb, &source); break;
    case ClrModelGrey: ClrGreyToRgb(&rgb, &source); break;
    case ClrModelYIQ: ClrYiqToRgb(&rgb, &source); break;
    case ClrModelLab: ClrLabToRgb(&rgb, &source); break;
    default: return FALSE;
    }

    // 3. The result by purpose.
    clrSetHeader(result, ClrModelNone);
    BYTE cmyk[4] = {};
    switch (purpose) {
    case ClrModelCMYK:
    case ClrPurposeSeparation: {
        CmsRgbToCmykRows(t, cmyk, rgb.comp, 1, 1);
        ColorValue deep = rgb;
        deep.model = ClrModelCMYK255;
        std::memcpy(deep.comp, cmyk, 4);
        ClrCmyk255ToCmyk(result, &deep);
        break;
    }
    case ClrModelCMYK255:
        CmsRgbToCmykRows(t, cmyk, rgb.comp, 1, 1);
        result->model = ClrModelCMYK255;
        std::memcpy(result->comp, cmyk, 4);
        break;
    case ClrModelCMY: ClrRgbToCmy(result, &rgb); break;
    case ClrModelRGB:
        result->model = ClrModelRGB;
        std::memcpy(result->comp, rgb.comp, 4);
        break;
    case ClrModelHSB: ClrRgbToHsb(result, &rgb); break;
    case ClrModelHLS: ClrRgbToHls(result, &rgb); break;
    case ClrModelBW:
        ClrRgbToGrey(result, &rgb);
        ClrGreyToBw(result, result);
        break;
    case ClrModelGrey: ClrRgbToGrey(result, &rgb); break;
    case ClrModelYIQ: ClrRgbToYiq(result, &rgb); break;
    case ClrModelLab: ClrRgbToLab(result, &rgb); break;
    case ClrModelRegistration:
        clrSetHeader(result, ClrModelRegistration);
        std::memset(result->comp, 100, 4);
        break;
    case ClrPurposePrinter:
        CmsPrinterRgbRows(t, result->comp, rgb.comp, 1, 1);
        break;
    case ClrPurposeDisplay:
        result->model = ClrModelRGB;
        if (displayDone)
            break;
        if (t == nullptr || t->kind != 1)
            CmsCorrectDisplayRows(t, result->comp, rgb.comp, 1, 1);
        else if (CmsProfileIsDirect())
            CmsDisplayRgbRowsDirect(t, result->comp, rgb.comp, 1, 1);
        else
            CmsDisplayRgbRows(t, result->comp, rgb.comp, 1, 1);
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

COLORREF colourRef(const ColorValue& rgb)
{
    return rgb.comp[2] | (rgb.comp[1] << 8) | (static_cast<DWORD>(rgb.comp[0]) << 16);
}

} // namespace

BOOL ClrConvertForOutput(ColorContext* context, ColorValue* result, DWORD purpose, const ColorValue* source)
{
    CmsTransform* t = chooseTransform(context, purpose);
    if (context && purpose == ClrPurposeDisplay && context->paletteInUse)
        purpose = ClrModelRGB; // plain RGB for the realised palette to map
    return convertWith(t, result, purpose, *source);
}

COLORREF ClrToColorRef(ColorContext* context, const ColorValue* colour, BOOL paletteRelative)
{
    ColorValue rgb = {};
    COLORREF flag = paletteRelative ? CLR_PALETTE_RELATIVE : 0;
    if (!ClrConvertForOutput(context, &rgb, ClrPurposeDisplay, colour))
        return flag;
    return colourRef(rgb) | flag;
}

COLORREF ClrToColorRefDefault(const ColorValue* colour, BOOL paletteRelative)
{
    ColorValue rgb = {};
    (void)convertWith(CmsGetDefaultTransform(), &rgb, ClrPurposeDisplay, *colour);
    return colourRef(rgb) | (paletteRelative ? CLR_PALETTE_RELATIVE : 0);
}

COLORREF ClrToDeviceColorRef(ColorContext* context, HDC dc, const ColorValue* colour, BOOL paletteRelative)
{
    int technology = GetDeviceCaps(dc, TECHNOLOGY);
    if (technology == DT_RASDISPLAY)
        return ClrToColorRef(context, colour, paletteRelative);
    // Printers (and technology 11, taken as a printer) get printer RGB; anything else plain RGB.
    // Neither kind of device maps through a palette, so the flag is not set.
    DWORD purpose = technology == DT_RASPRINTER || technology == 11 ? DWORD{ClrPurposePrinter} : DWORD{ClrModelRGB};
    ColorValue out = {};
    ClrConvertForOutput(context, &out, purpose, colour);
    return colourRef(out);
}

BOOL ClrConvertPixelRows(ColorContext* context, const BYTE* source, int sourceType, BYTE* destination,
                         DWORD purpose, int pixels, int rows)
{
    if ((sourceType != ClrModelCMYK255 && sourceType != ClrModelRGB) || pixels < 0 || rows < 0)
        return FALSE;
    CmsTransform* t = chooseTransform(context, purpose);
    bool outputChosen = context && context->outputTransform && isPrinterOrSeparation(purpose);
    bool printerRgb = outputChosen || context == nullptr;
    bool cmykSource = sourceType == ClrModelCMYK255;
    size_t cmykBytes = static_cast<size_t>(pixels) * 4 * rows;
    size_t rgbBytes = static_cast<size_t>(ClrRgbRowStride(pixels)) * rows;

    // The output transform converts with its second channels for the length of the call.
    int32_t savedSwitch = 0;
    if (outputChosen && t)
        savedSwitch = CmsSetSwitch(t, 1);
    BOOL handled = TRUE;
    switch (purpose) {
    case ClrModelCMYK255:
    case ClrPurposeSeparation:
        if (cmykSource)
            std::memmove(destination, source, cmykBytes);
        else
            CmsRgbToCmykRows(t, destination, source, pixels, rows);
        break;
    case ClrModelRGB:
        if (cmykSource)
            ClrTransformPixelRows(t, destination, source, pixels, rows);
        else
            std::memmove(destination, source, rgbBytes);
        break;
    case ClrPurposePrinter:
        if (cmykSource) {
            ClrTransformPixelRows(t, destination, source, pixels, rows);
            if (printerRgb)
                CmsPrinterRgbRows(t, destination, destination, pixels, rows);
        } else if (printerRgb) {
            CmsPrinterRgbRows(t, destination, source, pixels, rows);
        } else {
            std::memmove(destination, source, rgbBytes);
        }
        break;
    case ClrPurposeDisplay: {
        bool palette = context && context->paletteInUse;
        if (cmykSource) {
            if (palette)
                ClrTransformPixelRows(t, destination, source, pixels, rows);
            else
                CmsCmykToDisplayRows(t, destination, source, pixels, rows);
        } else if (palette) {
            std::memmove(destination, source, rgbBytes);
        } else {
            CmsCorrectDisplayRows(t, destination, source, pixels, rows);
        }
        break;
    }
    default:
        handled = FALSE;
        break;
    }
    if (outputChosen && t)
        CmsSetSwitch(t, savedSwitch);
    return handled;
}

BOOL ClrSetTransformFlag(ColorContext* context, BOOL flag)
{
    if (context == nullptr)
        return FALSE;
    BOOL wasOn = CmsGetSwitch(context->transform) == 1;
    CmsSetSwitch(context->transform, flag ? 1 : 0);
    return wasOn;
}

int ClrSelectOutputTransform(ColorContext* context, int value)
{
    if (context == nullptr)
        return 0;
    int previous = context->outputTransform;
    context->outputTransform = value;
    return previous;
}
