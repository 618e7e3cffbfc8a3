// Colour separations: the plate helpers shared with the print manager and the marks, the set-up
// at the start and end of every plate page, and the per-drawing overprint and spread decisions.
#include "psengine/psengine_internal.h"

#include "foundation/err.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

enum : UINT {
    IdPage = 13083,
    IdBeginPageSetup = 13085,
    IdEndPageSetup = 13086,
    IdSheet = 13091,
    IdPlateColor = 13092,
    IdPageTrailer = 13097,
    IdLabelCyan = 12440, // then magenta, yellow, black
};

// A plate colour is an ink or a process colour; any other model is the caller's fault and is
// reported as a bad argument. A plate not chosen yet (model none) is not.
bool plateModelExpected(const ColorValue* colour, int line)
{
    if (colour->model == ClrModelSpot || colour->model == ClrModelCMYK || colour->model == ClrModelNone)
        return true;
    ErrReport(ERR_BADARG, "colsep", line, "Orvex PostScript Engine", 0);
    return false;
}

// The process plate of a CMYK colour: the first component at 100; -1 when none is.
int fullComponent(const ColorValue* colour)
{
    for (int i = 0; i < 4; ++i)
        if (colour->comp[i] == 100)
            return i;
    return -1;
}

int copyName(const std::string& name, char* buffer, int size)
{
    std::strncpy(buffer, name.c_str(), static_cast<size_t>(size) - 1);
    buffer[size - 1] = '\0';
    return 1;
}

// The plate's name, the process plates' names given; 0 with the buffer as it was for a colour
// of another model or a process colour with no component at 100.
int plateName(const ColorValue* colour, const char* const process[4], char* buffer, int size)
{
    if (colour->model == ClrModelSpot)
        return ClrGetInkName(psInkOf(colour), buffer, static_cast<size_t>(size));
    const int plate = colour->model == ClrModelCMYK ? fullComponent(colour) : -1;
    return plate < 0 ? 0 : copyName(process[plate], buffer, size);
}

const char* const kProcessNames[4] = {"Cyan", "Magenta", "Yellow", "Black"};




// A process plate's index: the first of C, M, Y, K that is not 0 (3 when none is).
int processIndex(const ColorValue* colour)
{
    for (int i = 0; i < 4; ++i)
        if (colour->comp[i] != 0)
            return i;
    return 3;
}

bool plateOverprints(const PrnJob* job, const ColorValue* colour, BOOL text)
{
    const PSJobState* state = job->State;
    if (!state->OverprintAny || colour->model == ClrModelRegistration)
        return false;
    if (colour->model == ClrModelSpot) {
        if (!state->OverprintSpot || !state->PlateList)
            return false;
        const DWORD bit = text ? PSPlateTextOverprints : PSPlateGraphicsOverprints;
        for (DWORD i = 4; i < state->PlateList->count; ++i) {
            const PSPlateEntry& entry = state->PlateList->entries[i];
            if (entry.color.model == ClrModelSpot && psInkOf(&entry.color) == psInkOf(colour) && (entry.flags & bit))
                return true;
        }
        return false;
    }
    ColorValue cmyk;
    psToCmyk(job, colour, &cmyk);
    for (int i = 0; i < 4; ++i)
        if (cmyk.comp[i] > 0 && (text ? state->OverprintText[i] : state->OverprintGraphics[i]))
            return true;
    return false;
}

bool overprintBlack(const PrnJob* job, const ColorValue* colour)
{
    if (!(job->Options & PrnOptOverprintBlack) || colour->model == ClrModelRegistration)
        return false;
    if (colour->model == ClrModelSpot && !(job->Options & PrnOptSpotAsProcess))
        return false;
    ColorValue cmyk;
    psToCmyk(job, colour, &cmyk);
    return cmyk.comp[3] >= job->State->BlackOverprintLimit;
}

bool overprints(const PrnJob* job, const ColorValue* colour, BOOL text)
{
    return plateOverprints(job, colour, text) || overprintBlack(job, colour);
}

} // namespace

int SepGetColorName(const ColorValue* colour, char* buffer, int size)
{
    if (!colour || !buffer || size <= 0 || !plateModelExpected(colour, 157))
        return 0;
    return plateName(colour, kProcessNames, buffer, size);
}

int SepGetPlateLabel(const ColorValue* colour, char* buffer, int size)
{
    if (!colour || !buffer || size <= 0 || !plateModelExpected(colour, 206))
        return 0;
    std::string labels[4];
    const char* process[4];
    for (int i = 0; i < 4; ++i) {
        labels[i] = psText(IdLabelCyan + i);
        process[i] = labels[i].c_str();
    }
    return plateName(colour, process, buffer, size);
}

int SepGetColorCmyk(ColorContext* context, const ColorValue* plate, char* name, int size, ColorValue* out)
{
    *out = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 0}};
    if (!plateModelExpected(plate, 252))
        return 0;
    if (name && size > 0)
        plateName(plate, kProcessNames, name, size);
    if (plate->model == ClrModelSpot) {
        ColorValue full = *plate;
        full.comp[2] = 100;
        full.comp[3] = 0;
        return ClrConvertForOutput(context, out, ClrPurposeSeparation, &full);
    }
    if (plate->model == ClrModelCMYK) {
        *out = *plate;
        return 1;
    }
    return 0;
}

int SepSelectPlate(int n, const PSPlateList* list, ColorValue* out)
{
    *out = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 0}};
    if (!list || n < 0)
        return 0;
    int seen = 0;
    for (DWORD i = 0; i < list->count && i < static_cast<DWORD>(PSMaxPlates); ++i) {
        if (!(list->entries[i].flags & PSPlatePrinted))
            continue;
        if (seen++ == n) {
            *out = list->entries[i].color;
            return 1;
        }
    }
    return 0;
}

void SepGetPlateScreen(const PrnJob* job, const ColorValue* plate, ScreenSpec* out)
{
    out->kind = job->ScreenFrequency ? 1 : 0;
    out->angle = 45.0;
    out->frequency = job->ScreenFrequency;
    out->atom = 0;
    const PSPlateList* list = job->State ? job->State->PlateList : nullptr;
    if (!list)
        return;
    const PSPlateEntry* found = nullptr;
    if (plate->model == ClrModelCMYK) {
        const DWORD index = static_cast<DWORD>(processIndex(plate));
        if (index < list->count)
            found = &list->entries[index];
    } else if (plate->model == ClrModelSpot) {
        for (DWORD i = 4; i < list->count && !found; ++i)
            if (list->entries[i].color.model == ClrModelSpot && psInkOf(&list->entries[i].color) == psInkOf(plate))
                found = &list->entries[i];
    }
    if (!found)
        return;
    out->kind = static_cast<BYTE>(found->screenKind);
    out->angle = found->screenAngle * 0.000001;
    out->frequency = found->screenFrequency;
    out->atom = static_cast<WORD>(found->screenAtom);
}

void SepGetRegistrationColor(const PrnJob* job, ColorValue* out)
{
    if (psIsSeparating(job) && job->State) {
        *out = job->State->CurPlate;
        return;
    }
    *out = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 100}};
}

int PrnCurrentPlateKind(const PrnJob* job)
{
    if (!psIsSeparating(job) || !job->State)
        return 5;
    const ColorValue& plate = job->State->CurPlate;
    if (plate.model == ClrModelSpot)
        return 4;
    for (int i = 0; i < 3; ++i)
        if (plate.comp[i] == 100)
            return i;
    return 3;
}

void PSInitPlateList(PSPlateList* list)
{
    *list = PSPlateList{};
    static const Angle angles[] = {15000000, 75000000, 0, 45000000};
    for (int i = 0; i < 4; ++i) {
        PSPlateEntry& entry = list->entries[i];
        entry.flags = PSPlatePrinted;
        entry.screenKind = 0;
        entry.screenAngle = angles[i];
        entry.color = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 0}};
        entry.color.comp[i] = 100;
    }
    list->count = 4;
}

int PSAddPlateColor(PSPlateList* list, const ColorValue* colour, ColorContext* context)
{
    if (!list || !colour || colour->model == ClrModelRegistration)
        return 1;
    if (colour->model == ClrModelNone)
        return 1;
    if (colour->model != ClrModelSpot) {
        // A process colour prints on the plates of the components it has.
        ColorValue cmyk = {ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 0}};
        ClrConvertForOutput(context, &cmyk, ClrPurposeSeparation, colour);
        for (DWORD i = 0; i < 4 && i < list->count; ++i)
            if (cmyk.comp[i] > 0)
                list->entries[i].flags |= PSPlatePrinted;
        return 1;
    }
    for (DWORD i = 4; i < list->count; ++i)
        if (list->entries[i].color.model == ClrModelSpot && psInkOf(&list->entries[i].color) == psInkOf(colour))
            return 1;
    if (list->count >= static_cast<DWORD>(PSMaxPlates))
        return 0;
    PSPlateEntry& entry = list->entries[list->count++];
    entry = PSPlateEntry{};
    entry.flags = PSPlatePrinted;
    entry.screenAngle = 45000000;
    entry.color = *colour;
    // A plate is the ink at full strength.
    entry.color.comp[2] = 100;
    entry.color.comp[3] = 0;
    return 1;
}

int PSBeginPlatePage(PrnJob* job)
{
    char name[64] = "Black";
    if (psIsSeparating(job)) {
        name[0] = '\0';
        SepGetColorName(&job->State->CurPlate, name, sizeof name);
    }
    PSWrite(job, "\r\n%s %d %d\r\n", psText(IdPage).c_str(), static_cast<int>(job->PagesStarted),
            static_cast<int>(job->PagesStarted));
    PSWrite(job, "%s %d\r\n", psText(IdSheet).c_str(), static_cast<int>(job->SheetsStarted));
    if (psIsSeparating(job))
        PSWrite(job, "%s %s\r\n", psText(IdPlateColor).c_str(), PSCommentValue(name).c_str());
    psWriteLine(job, IdBeginPageSetup);
    PSWrite(job, "@sv\r\n");
    if (job->Options & PrnOptNegative)
        PSWrite(job, "@whi\r\n");
    if (psIsSeparating(job)) {
        ScreenSpec screen;
        SepGetPlateScreen(job, &job->State->CurPlate, &screen);
        PSWrite(job, "/SepMode_5 2 def\r\n");
        PSWrite(job, "/CurrentInkName_5 (%s) def\r\n", PSEscapeString(name).c_str());
        PSWrite(job, "@sep\r\n");
        PSWriteScreen(job, &screen, 'D');
    }
    PSWrite(job, "@sm\r\n");
    PSWrite(job, "@sv\r\n");
    psWriteLine(job, IdEndPageSetup);
    return 1;
}

int PSEndPlatePage(PrnJob* job)
{
    psWriteLine(job, IdPageTrailer);
    PSWrite(job, "@rs\r\n");
    PSWrite(job, "@rs\r\n");
    return 1;
}

void PSSetupOverprint(PrnJob* job)
{
    PSJobState* state = job->State;
    std::fill(std::begin(state->OverprintText), std::end(state->OverprintText), FALSE);
    std::fill(std::begin(state->OverprintGraphics), std::end(state->OverprintGraphics), FALSE);
    state->OverprintSpot = FALSE;
    state->OverprintAny = FALSE;
    const PSPlateList* list = state->PlateList;
    if (!psIsSeparating(job) || !list)
        return;
    for (DWORD i = 0; i < 4 && i < list->count; ++i) {
        state->OverprintText[i] = (list->entries[i].flags & PSPlateTextOverprints) != 0;
        state->OverprintGraphics[i] = (list->entries[i].flags & PSPlateGraphicsOverprints) != 0;
        state->OverprintAny |= state->OverprintText[i] || state->OverprintGraphics[i];
    }
    for (DWORD i = 4; i < list->count; ++i)
        if (list->entries[i].flags & (PSPlateTextOverprints | PSPlateGraphicsOverprints))
            state->OverprintSpot = TRUE;
    state->OverprintAny |= state->OverprintSpot;
}

void PSApplyOverprint(PrnJob* job, FillRecord* fill, OutlineRecord* outline, BOOL text)
{
    if (!psIsSeparating(job))
        return;
    if (fill && fill->type == FillTypeUniform) {
        FillUniform* uniform = reinterpret_cast<FillUniform*>(fill);
        if (overprints(job, &uniform->color, text))
            uniform->psOptions.overprint = 1;
    }
    if (outline && !(outline->flags & 1) && overprints(job, &outline->color, text))
        outline->psOptions.overprint = 1;
}

void PSAutoSpread(PrnJob* job, const FillRecord* fill, OutlineRecord* outline, BOOL text, LONG textSize)
{
    if (!fill || fill->type != FillTypeUniform || !outline || (outline->flags & OutlineKindMask) != OutlineKindNone)
        return;
    if (!(job->Options & PrnOptAutoSpread) || !psIsSeparating(job))
        return;
    const FillUniform* uniform = reinterpret_cast<const FillUniform*>(fill);
    if (uniform->psOptions.overprint || (text && textSize < job->SpreadMinTextSize) ||
        uniform->color.model == ClrModelRegistration)
        return;
    const int tint = uniform->color.model == ClrModelSpot ? std::min<int>(psTintOf(&uniform->color), 100) : 100;
    ColorValue cmyk;
    psToCmyk(job, &uniform->color, &cmyk);
    const auto channel = [tint](int a, int k) { return 10000 - std::min(10000, tint * (a + k)); };
    const int r = channel(cmyk.comp[0], cmyk.comp[3]);
    const int g = channel(cmyk.comp[1], cmyk.comp[3]);
    const int b = channel(cmyk.comp[2], cmyk.comp[3]);
    std::memset(outline, 0, sizeof *outline);
    outline->flags = OutlineKindSolid;
    outline->color = uniform->color;
    outline->psOptions = uniform->psOptions;
    outline->stretch = 100;
    outline->psOptions.overprint = 1;
    outline->width = static_cast<LONG>((0.299 * r + 0.587 * g + 0.114 * b) * 0.0001 * job->SpreadWidth);
}
