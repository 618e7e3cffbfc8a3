// The attributes written before a path is painted: colours, halftone screens, matrices, outline
// attributes, uniform and fountain fills; pattern fills are in pspattern.cpp.
#include "psengine/psengine_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

bool spotAsProcess(const PrnJob* job) { return (job->Options & PrnOptSpotAsProcess) != 0; }



void setTint(ColorValue* colour, WORD tint)
{
    colour->comp[2] = static_cast<BYTE>(tint & 0xFF);
    colour->comp[3] = static_cast<BYTE>(tint >> 8);
}

bool isSpotInk(const ColorValue* colour) { return colour->model == ClrModelSpot; }

// The start of a fill's attributes: the brace in array mode, the overprint flag and the screen.
void writeFillHead(PrnJob* job, const char* overprintFormat, const PSOptions* halftone)
{
    psOpenBrace(job);
    PSWrite(job, overprintFormat, halftone->overprint ? 1 : 0);
    ScreenSpec screen;
    PSMakeScreen(halftone, &screen);
    PSWriteScreen(job, &screen, 'g');
}

} // namespace

void psToCmyk(const PrnJob* job, const ColorValue* colour, ColorValue* out)
{
    *out = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 0}};
    ClrConvertForOutput(job->Color, out, ClrPurposeSeparation, colour);
}

std::string psDiagonal(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.8f", value);
    if (std::strcmp(text, "0.00000000") == 0 || std::strcmp(text, "-0.00000000") == 0)
        return "0.00000001";
    return text;
}

void PSWriteColor(PrnJob* job, const ColorValue* colour, BOOL withOperator, int operatorKind)
{
    ColorValue cmyk;
    bool spot = false;
    double tint = 100;
    char name[40] = {};
    if (colour->model == ClrModelSpot) {
        tint = psTintOf(colour);
        ColorValue full = *colour;
        if (!(psIsSeparating(job) && spotAsProcess(job)))
            setTint(&full, 100);
        psToCmyk(job, &full, &cmyk);
        ClrGetInkName(psInkOf(colour), name, 33);
        spot = true;
    } else if (colour->model == ClrModelRegistration) {
        if (PrnCurrentPlateKind(job) == 4) {
            psToCmyk(job, &job->State->CurPlate, &cmyk);
            ClrGetInkName(psInkOf(&job->State->CurPlate), name, 33);
            spot = true;
        } else {
            SepGetRegistrationColor(job, &cmyk);
        }
    } else {
        psToCmyk(job, colour, &cmyk);
    }
    PSWrite(job, "%.2f %.2f %.2f %.2f ", cmyk.comp[0] * 0.01, cmyk.comp[1] * 0.01, cmyk.comp[2] * 0.01,
            cmyk.comp[3] * 0.01);
    const bool named = spot && !spotAsProcess(job);
    if (named)
        PSWrite(job, "(%s) %.2f ", PSEscapeString(name).c_str(), tint * 0.01);
    if (withOperator) {
        const char letter = operatorKind == PSOperatorOutline ? (named ? 'X' : 'K') : (named ? 'x' : 'k');
        PSWrite(job, "%c\r\n", letter);
    }
}

void PSMakeScreen(const PSOptions* halftone, ScreenSpec* out)
{
    out->kind = static_cast<BYTE>((halftone->screenType & 0x7F) | ((halftone->overprint & 1) << 7));
    out->angle = halftone->screenAngle * 0.000001;
    out->frequency = halftone->screenFrequency;
    out->atom = static_cast<WORD>(halftone->screenParam);
}

void PSWriteScreen(PrnJob* job, const ScreenSpec* screen, char letter)
{
    const double angle = (job->Options & PrnOptEmulsionDown) ? screen->angle : -screen->angle;
    switch (screen->kind & 0x7F) {
    case 0:
        if (letter == 'D')
            PSWrite(job, "%.14g %.14g /@dot @%c\r\n", screen->frequency, angle, letter);
        else
            PSWrite(job, "0 @%c\r\n", letter);
        break;
    case 1:
    case 2:
        PSWrite(job, "%.14g %.14g %s ", screen->frequency, angle, (screen->kind & 0x7F) == 1 ? "/@dot" : "/@lin");
        if (letter != 'D')
            PSWrite(job, "1 ");
        PSWrite(job, "@%c\r\n", letter);
        break;
    case 3: {
        // A screen of the procedure library: its text defines the spot function named after it.
        const std::string text = PSLoadLibraryEntry(screen->atom);
        PSWriteBytes(job, text.data(), static_cast<DWORD>(text.size()));
        char name[160] = {};
        if (!PSGetLibraryEntryName(screen->atom, name, sizeof name))
            break;
        PSWrite(job, "%.14g %.14g %s ", screen->frequency, angle, PSNameToken(name + 1).c_str());
        if (letter != 'D')
            PSWrite(job, "1 ");
        PSWrite(job, "@%c\r\n", letter);
        break;
    }
    default:
        break;
    }
}

void PSWriteMatrix(PrnJob* job, const AffineMatrix* matrix, BOOL scaleToPoints)
{
    const double k = scaleToPoints ? 0.0002834645565599203 : 1.0;
    PSWrite(job, "[%s %.8f %.8f %s %.8f %.8f] ", psDiagonal(matrix->a * k).c_str(), matrix->c * k, matrix->b * k,
            psDiagonal(matrix->d * k).c_str(), matrix->tx * k, matrix->ty * k);
}

void psWriteInk(PrnJob* job, const PSOptions* halftone, const ColorValue* colour, char letter, int operatorKind)
{
    PSWrite(job, "%d R ", halftone->overprint ? 1 : 0);
    ScreenSpec screen;
    PSMakeScreen(halftone, &screen);
    PSWriteScreen(job, &screen, letter);
    PSWriteColor(job, colour, operatorKind >= 0, operatorKind >= 0 ? operatorKind : PSOperatorFill);
}

void PSSetOutline(PrnJob* job, const OutlineRecord* outline)
{
    if (!psHasOutline(outline))
        return;
    psOpenBrace(job);
    PSWrite(job, "%d J %d j ", outline->lineCap, outline->lineJoin);
    if ((outline->flags & OutlineKindDashed) && outline->dashCount > 0) {
        PSWrite(job, "[");
        for (int i = 0; i < outline->dashCount && i < OUTLINE_MAX_DASHES; ++i)
            PSWrite(job, "%d ", outline->dashes[i]);
        PSWrite(job, "]");
    } else {
        PSWrite(job, "[]");
    }
    PSWrite(job, " 0 d ");
    psWriteInk(job, &outline->psOptions, &outline->color, 'G', PSOperatorOutline);
    if (outline->flags & OutlineFollowsPenMatrix) {
        PSWriteMatrix(job, &outline->penMatrix, FALSE);
        PSWrite(job, "1 ");
    } else {
        PSWrite(job, "0 ");
    }
    const LONG stretched = static_cast<LONG>(static_cast<int64_t>(outline->width) * outline->stretch / 100);
    PSWrite(job, "%.5lf %.5lf %.5f ", PSWorldToPoints(stretched > 1 ? stretched : 1),
            PSWorldToPoints(outline->width > 1 ? outline->width : 1), outline->nibAngle * 0.000001);
    PSWrite(job, "@w\r\n");
    psCloseBrace(job);
}

int PSWriteFountain(PrnJob* job, int steps, const FillFountain* f)
{
    const int count = f->stopCount < FILL_FOUNTAIN_MAX_STOPS ? f->stopCount : FILL_FOUNTAIN_MAX_STOPS;
    if (count < 1)
        return 0;
    bool spotMode = false;
    bool sameInk = false;
    bool plateMatch = false;
    if (!spotAsProcess(job)) {
        sameInk = isSpotInk(&f->stops[0].color);
        bool allSpot = true;
        bool inksDiffer = false;
        for (int i = 0; i < count; ++i) {
            const ColorValue& c = f->stops[i].color;
            if (!isSpotInk(&c)) {
                allSpot = false;
                sameInk = false;
            } else if (psInkOf(&c) != psInkOf(&f->stops[0].color)) {
                sameInk = false;
                inksDiffer = true;
            }
        }
        if (allSpot && inksDiffer && !psIsSeparating(job))
            allSpot = false;
        spotMode = (sameInk || (allSpot && !(job->PSOptions & PSOptSpotBlendAll))) && f->blend != 1 && f->blend != 2;
        if (spotMode && !sameInk && job->State->CurPlate.model == ClrModelSpot)
            for (int i = 0; i < count; ++i)
                if (psInkOf(&f->stops[i].color) == psInkOf(&job->State->CurPlate))
                    plateMatch = true;
    }
    const auto writeStop = [&](const ColorValue& colour) {
        if (spotMode && !sameInk && plateMatch && psInkOf(&colour) != psInkOf(&job->State->CurPlate)) {
            ColorValue plate = job->State->CurPlate;
            setTint(&plate, 0);
            PSWriteColor(job, &plate, FALSE, PSOperatorFill);
        } else {
            PSWriteColor(job, &colour, FALSE, PSOperatorFill);
        }
        if (!spotMode && isSpotInk(&colour) && !spotAsProcess(job))
            PSWrite(job, " @trp");
    };
    PSWrite(job, "[ ");
    writeStop(f->stops[0].color);
    PSWrite(job, " 0\r\n");
    int written = count;
    int remaining = steps;
    const bool twoOnly = count > 2 && f->blend != 3;
    if (twoOnly)
        written = 2;
    for (int j = 1; j < count; ++j) {
        if (twoOnly && j != count - 1)
            continue;
        const bool last = j == count - 1;
        const int previous = twoOnly ? f->stops[0].position : f->stops[j - 1].position;
        const int r = last ? remaining
                           : static_cast<int>((static_cast<int64_t>(steps) * (f->stops[j].position - previous) + 50) / 100);
        if (r <= 0) {
            --written;
            continue;
        }
        remaining -= r;
        writeStop(f->stops[j].color);
        PSWrite(job, " %d\r\n", r);
    }
    PSWrite(job, "] %d %d %d ", written, steps, f->blend);
    const double angle = f->angle * 0.000001;
    switch (f->kind) {
    case 1:
        PSWrite(job, "%.2f 0 ", angle);
        PSWrite(job, "%.2f 0 0 ", f->edgePad * 0.01);
        break;
    case 2:
        PSWrite(job, "0 1 ");
        PSWrite(job, "%.2f %.2f %.2f ", f->edgePad * 0.01, f->centerX * 0.01, f->centerY * 0.01);
        break;
    case 3:
    case 4:
        PSWrite(job, "%.2f %d ", angle, f->kind == 3 ? 2 : 3);
        PSWrite(job, "%.2f %.2f %.2f ", f->edgePad * 0.01, f->centerX * 0.01, f->centerY * 0.01);
        break;
    default:
        break;
    }
    PSWrite(job, "%d ", f->midPointSwitch == 1 ? f->midPoint : 50);
    PSWrite(job, "@%c\r\n", spotMode ? 'x' : 'k');
    return 1;
}

int PSWriteTextureFill(PrnJob* job, const FillPostScript* fill)
{
    const std::string text = PSLoadLibraryEntry(fill->texture);
    char name[160] = {};
    if (text.empty() || PSGetLibraryEntryName(fill->texture, name, sizeof name) < 2)
        return 0;
    psOpenBrace(job);
    PSWriteBytes(job, text.data(), static_cast<DWORD>(text.size()));
    PSWrite(job, " 0 O 0 @g ");
    const ColorValue black = {ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 100}};
    PSWriteColor(job, &black, TRUE, PSOperatorFill);
    const int count = std::min<int>(fill->paramCount, PSLibraryMaxParams);
    for (int i = 0; i < count; ++i)
        PSWrite(job, "%d ", fill->params[i]);
    // The name without its kind letter and its slash.
    PSWrite(job, "%d %d /%s @P\r\n", count, PSTextHasColorOperator(text) ? 1 : 0, PSNameToken(name + 2).c_str());
    if (psInArray(job))
        PSWrite(job, "}\r\n");
    return 1;
}

void PSSetFill(PrnJob* job, const FillRecord* fill)
{
    if (!fill)
        return;
    switch (fill->type) {
    case FillTypeUniform: {
        const FillUniform* uniform = reinterpret_cast<const FillUniform*>(fill);
        writeFillHead(job, " %d O ", &uniform->psOptions);
        PSWriteColor(job, &uniform->color, TRUE, PSOperatorFill);
        if (psInArray(job))
            PSWrite(job, "}\r\n");
        break;
    }
    case FillTypeFountain: {
        const FillFountain* fountain = reinterpret_cast<const FillFountain*>(fill);
        writeFillHead(job, "%d O ", &fountain->psOptions);
        PSWriteFountain(job, fountain->steps ? fountain->steps : job->FountainSteps, fountain);
        if (psInArray(job))
            PSWrite(job, "}\r\n");
        break;
    }
    case FillTypeTwoColorPattern:
    case FillTypeTwoColorPatternAlt:
        psWriteBitmapPattern(job, reinterpret_cast<const FillTwoColorPattern*>(fill));
        psOpenBrace(job);
        PSWrite(job, "pinfo @p\r\n");
        psCloseBrace(job);
        break;
    case FillTypePostScript:
        PSWriteTextureFill(job, reinterpret_cast<const FillPostScript*>(fill));
        break;
    case FillTypeFullColorPattern:
    case FillTypeVectorPattern:
    case FillTypeTexture:
        // A clip fill (type 11) is a pattern only inside another pattern; elsewhere the path
        // clips its content.
        if (fill->type == FillTypeTexture && !psInArray(job))
            break;
        {
            // Level 2 pattern procedures cannot hold the picture's own procedures.
            const bool cleared = !psInArray(job) && (job->PSOptions & PSOptLevel2);
            if (cleared) {
                job->PSOptions &= ~PSOptLevel2;
                PSWrite(job, "/UseLevel2 false def\r\n");
            }
            psWriteVectorPattern(job, reinterpret_cast<const FillPatternTile*>(fill));
            // Set back in the document too, or later images would be read in the wrong encoding.
            if (cleared) {
                job->PSOptions |= PSOptLevel2;
                PSWrite(job, "/UseLevel2 true def\r\n");
            }
        }
        psOpenBrace(job);
        PSWrite(job, " 0 O ");
        PSWrite(job, "0 @g\r\n");
        PSWrite(job, "pinfo @p\r\n");
        psCloseBrace(job);
        break;
    default:
        break;
    }
}
