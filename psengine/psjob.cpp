// The document skeleton: header comments, prolog, setup, graphics defaults and trailer, for the
// file route (a complete document) and the printer route (embedded in the driver's document).
#include "psengine/psengine_internal.h"

#include "colour/cms.h"
#include "foundation/cfg.h"
#include "platform/system/clock.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// String ids of the skeleton.
enum : UINT {
    IdColourOff = 12300,
    IdProfileSection = 12493,
    IdKeyRegistration = 12495,
    IdKeyGreyImages = 12496,
    IdKeyConforming = 12499,
    IdKeyScreenAngles = 12501,
    IdKeyCmykMarks = 12510,
    IdKeyMaxBitmapFonts = 12511,
    IdKeyMaxBitmapPixels = 12513,
    IdKeyBlackLimit = 12514,
    IdVersion = 13056,
    IdBoundingBox = 13057,
    IdTitle = 13058,
    IdDocumentFile = 13059,
    IdCreationDate = 13060,
    IdEndComments = 13061,
    IdBeginProlog = 13062,
    IdEndProlog = 13063,
    IdBeginSetup = 13064,
    IdEndSetup = 13065,
    IdTrailer = 13066,
    IdProcessColors = 13068,
    IdCustomColors = 13069,
    IdCmykCustomColor = 13070,
    IdContinuation = 13071,
    IdBeginResource = 13077,
    IdEndResource = 13078,
    IdFont = 13079,
    IdProcset = 13080,
    IdSupplied = 13087,
    IdNeeded = 13088,
    IdAtEnd = 13089,
    IdPrinterFirstLine = 13093,
    IdPrologEnd = 13094,
    IdTrailerMarker = 13098,
    IdPrologFile = 13127,
    IdProcsetName = 13130,
};

// The prolog goes out in blocks of at most this many bytes (the pass-through block size).
constexpr size_t kPrologBlock = 498;


void writeHeaderComments(PrnJob* job);
void writePlateComments(PrnJob* job, const PSPlateList* list);

void writeHeaderComments(PrnJob* job)
{
    psWriteLine(job, IdVersion);
    WorldRect bounds;
    bounds.left = bounds.top = bounds.right = bounds.bottom = 0;
    const LONG index = job->State->BoundsPageIndex;
    if (job->PageBounds && index >= 0 && index < job->PageCount)
        bounds = job->PageBounds[index];
    PSWrite(job, "%s ", psText(IdBoundingBox).c_str());
    PSWrite(job, "%d %d %d %d \r\n", static_cast<int>(PSPointX(bounds.left, 1.0, job)) - 1,
            static_cast<int>(PSPointY(bounds.bottom, 1.0, job)) - 1,
            static_cast<int>(PSPointX(bounds.right, 1.0, job)) + 1,
            static_cast<int>(PSPointY(bounds.top, 1.0, job)) + 1);
    // Titles and file names are comment values: a line break in them would start PostScript.
    PSWrite(job, "%s %s\r\n", psText(IdTitle).c_str(), PSCommentValue(job->Title).c_str());
    const std::string name = PSCommentValue(psFileNamePart(job->OutputPath).c_str());
    PSWrite(job, "%s\r\n", psFormatName(IdDocumentFile, name).c_str());
    PSWrite(job, "%s %s\r\n", psText(IdCreationDate).c_str(), PSAscTime().c_str());
    writePlateComments(job, job->State->PlateList);
    // The page count is known at the end; readers of the structure need it.
    PSWrite(job, "%%%%Pages: %s\r\n", psText(IdAtEnd).c_str());
    PSWrite(job, "%s %s\r\n", psText(IdSupplied).c_str(), psText(IdAtEnd).c_str());
    psWriteLine(job, IdEndComments);
}

void writePlateComments(PrnJob* job, const PSPlateList* list)
{
    if (!list || list->count == 0)
        return;
    DWORD i = 0;
    char name[64];
    if (list->entries[0].color.model == ClrModelCMYK) {
        PSWrite(job, "%s ", psText(IdProcessColors).c_str());
        for (; i < list->count && list->entries[i].color.model == ClrModelCMYK; ++i) {
            if (!(list->entries[i].flags & PSPlatePrinted))
                continue;
            name[0] = '\0';
            SepGetColorName(&list->entries[i].color, name, sizeof name);
            PSWrite(job, "%s ", name);
        }
        PSWrite(job, "\r\n");
    }
    if (i >= list->count)
        return;
    const DWORD firstSpot = i;
    PSWrite(job, "%s ", psText(IdCustomColors).c_str());
    for (DWORD j = firstSpot; j < list->count; ++j) {
        if (j > firstSpot)
            PSWrite(job, "%s ", psText(IdContinuation).c_str());
        name[0] = '\0';
        SepGetColorName(&list->entries[j].color, name, sizeof name);
        PSWrite(job, "(%s)\r\n", PSEscapeString(name).c_str());
    }
    for (DWORD j = firstSpot; j < list->count; ++j) {
        PSWrite(job, "%s ", psText(j == firstSpot ? IdCmykCustomColor : IdContinuation).c_str());
        ColorValue cmyk = {};
        name[0] = '\0';
        SepGetColorCmyk(job->Color, &list->entries[j].color, name, sizeof name, &cmyk);
        PSWrite(job, "%.3g %.3g %.3g %.3g (%s)\r\n", cmyk.comp[0] * 0.01, cmyk.comp[1] * 0.01, cmyk.comp[2] * 0.01,
                cmyk.comp[3] * 0.01, PSEscapeString(name).c_str());
    }
}

// Copies the prolog data file in blocks; a missing file stops the job.
void writePrologData(PrnJob* job)
{
    char dir[MAX_PATH] = {};
    CfgGetDataDir(dir, sizeof dir);
    const std::string host = platform::PathToHost((std::string(dir) + psText(IdPrologFile)).c_str());
    FILE* file = std::fopen(host.c_str(), "rb");
    if (!file) {
        job->ErrorFlag = 1;
        return;
    }
    BYTE block[kPrologBlock];
    for (;;) {
        const size_t got = std::fread(block, 1, kPrologBlock, file);
        if (got == 0)
            break;
        // Only the last, short read is cleaned of end-of-file marks (Ctrl-Z).
        if (got < kPrologBlock)
            for (size_t i = 0; i < got; ++i)
                if (block[i] == 26)
                    block[i] = ' ';
        PSWriteBytes(job, block, static_cast<DWORD>(got));
    }
    std::fclose(file);
}

void writeProlog(PrnJob* job)
{
    if (psIsFileRoute(job))
        psWriteLine(job, IdBeginProlog);
    PSWrite(job, (job->Options & PrnOptAutoFlatness) ? "/AutoFlatness true def\r\n" : "/AutoFlatness false def\r\n");
    const DWORD steps = job->PSOptions & (PSOptAutoSteps1 | PSOptAutoSteps2);
    const int autoSteps = steps == (PSOptAutoSteps1 | PSOptAutoSteps2) ? 3 : steps == PSOptAutoSteps1 ? 2
                          : steps == PSOptAutoSteps2                    ? 1
                                                                        : 0;
    PSWrite(job, "/AutoSteps %d def\r\n", autoSteps);
    PSWrite(job, psProfileInt(IdKeyCmykMarks, 1) != 0 && !psIsSeparating(job) ? "/CMYKMarks true def\r\n"
                                                                             : "/CMYKMarks false def\r\n");
    PSWrite(job, (job->PSOptions & PSOptLevel2) ? "/UseLevel2 true def\r\n" : "/UseLevel2 false def\r\n");
    PSWrite(job, "%%Color profile: ");
    const BOOL cms = ClrSetTransformFlag(job->Color, TRUE);
    ClrSetTransformFlag(job->Color, cms);
    // The line ends even without a profile's name: the next definition must not become part of
    // the comment.
    PSWrite(job, "%s\r\n", PSCommentValue((cms ? psColourProfileName() : psText(IdColourOff)).c_str()).c_str());
    if (psIsPrinterRoute(job)) {
        if (psIsSeparating(job)) {
            PSWrite(job, "%%Option: Separations\r\n");
            PSWrite(job, (job->Options & PrnOptEmulsionDown) ? "%%Option: Emulsion down\r\n"
                                                             : "%%Option: Emulsion up\r\n");
            PSWrite(job, (job->Options & PrnOptNegative) ? "%%Option: Negative\r\n" : "%%Option: Positive\r\n");
            if (job->Options & PrnOptOverprintBlack)
                PSWrite(job, "%%Option: Always overprint black\r\n");
            if (job->Options & PrnOptAutoSpread)
                PSWrite(job, "%%Option: Automatic spreading\r\n");
            PSWrite(job, (job->Flags & PrnFlagColorSeparations) ? "/SepsColor true def\r\n"
                                                                 : "/SepsColor false def\r\n");
        } else {
            PSWrite(job, "%%Option: Composite\r\n");
        }
        PSWrite(job, "/SepMode_5 0 def /CurrentInkName_5 (Composite) def /$ink_5 -1 def \r\n");
    }
    PSWrite(job, "%s %s ", psText(IdBeginResource).c_str(), psText(IdProcset).c_str());
    PSWrite(job, "%s 6.0 0\r\n", psText(IdProcsetName).c_str());
    writePrologData(job);
    if (job->ErrorFlag)
        return;
    psWriteLine(job, IdEndResource);
    if (psIsFileRoute(job))
        psWriteLine(job, IdEndProlog);
}

void writeSetup(PrnJob* job)
{
    if (psIsFileRoute(job))
        psWriteLine(job, IdBeginSetup);
    if (psIsPrinterRoute(job) && !(job->Flags & PrnFlagDriverCopies)) {
        PSWrite(job, "/#copies %d def\r\n", static_cast<int>(job->Copies));
        job->Copies = 1;
    }
    if (job->ManualFeed)
        PSWrite(job, "statusdict /manualfeed true put\r\n");
    PSWrite(job, "%s begin\r\n", psText(IdProcsetName).c_str());
    PSWrite(job, "@BeginSysOrvexDict\r\n");
    if (psIsFileRoute(job))
        return;
    if (job->Options & PrnOptEmulsionDown)
        PSWrite(job, "%.5lf 0 Tl -1 1 scale\r\n", PSWorldToPoints(job->PaperWidth));
    if (job->Options & PrnOptNegative)
        PSWrite(job, "@neg\r\n");
    if (job->PaperWidth > job->PaperHeight)
        PSWrite(job, "/$Scra -90.0 def\r\n");
    const double scale = 1.0;
    double x;
    double y;
    if (job->Options & PrnOptTiling) {
        x = -(std::trunc((job->PageRight + job->TileLeft) * scale) - job->PrintableX - 25400);
        y = -(std::trunc((job->TileBottom + job->PageTop) * scale) - job->PrintableY - 50800);
    } else {
        x = job->PaperWidth / 2 - std::trunc((job->PageRight - job->PageLeft) * 0.5);
        y = job->PaperHeight / 2 - std::trunc((job->PageTop - job->PageBottom) * 0.5);
    }
    PSWrite(job, "%.5lf %.5lf Tl\r\n", PSWorldToPoints(x), PSWorldToPoints(y));
}

int writeGraphicsDefaults(PrnJob* job)
{
    if ((job->PSOptions & PSOptLevel2) && psProfileInt(IdKeyScreenAngles, 1) != 0)
        PSWrite(job, "@ssa\r\n");
    if (job->MiterAngle == 0)
        job->MiterAngle = 45000000;
    PSWrite(job, "%3.4f setmiterlimit\r\n", 1.0 / std::sin(job->MiterAngle * M_PI / 360000000.0));
    if (job->ScreenFrequency != 0)
        PSWrite(job, "%d %d /@dot @D\r\n", static_cast<int>(job->ScreenFrequency), 45);
    PSWrite(job, "%3.2f setflat\r\n", job->Flatness * 0.01);
    PSWrite(job, "/$fst %d def\r\n", static_cast<int>(job->FountainSteps));
    if ((psIsSeparating(job) && job->Copies > 1) || (job->Options & PrnOptTiling))
        PSWrite(job, "/#copies %d def\r\n", static_cast<int>(job->Copies));
    return 1;
}

bool isFirstResourceName(const PSFontResources* list, int index)
{
    const PSFontResource& entry = list->entries[index];
    for (int i = 0; i < index; ++i)
        if (list->entries[i].resourceKind == entry.resourceKind &&
            std::strcmp(list->entries[i].firstName, entry.firstName) == 0)
            return false;
    return true;
}

} // namespace

std::string PSAscTime()
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    char text[64];
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", days[now.wDayOfWeek % 7],
                  months[(now.wMonth + 11) % 12], now.wDay, now.wHour, now.wMinute, now.wSecond, now.wYear);
    return text;
}

std::string psFileNamePart(const char* path)
{
    const char* slash = std::strrchr(path, '\\');
    return slash ? std::string(slash + 1) : std::string(path);
}

std::string psColourProfileName()
{
    char name[MAX_PATH] = {};
    if (!CmsGetProfileName(name))
        return std::string();
    CharUpper(name);
    std::string text = name;
    char description[128] = {};
    if (CmsGetProfileTitle(description, sizeof description))
        text += std::string(" - ") + description;
    return text;
}

int psProfileInt(UINT keyId, int defaultValue)
{
    char path[MAX_PATH] = {};
    if (CfgGetPrnIniPath(path, sizeof path) <= 0)
        return defaultValue;
    return static_cast<int>(GetPrivateProfileInt(psText(IdProfileSection).c_str(), psText(keyId).c_str(),
                                                 defaultValue, path));
}

void psWriteFontComments(PrnJob* job, const PSFontResources* list, bool dscFormat)
{
    if (!list)
        return;
    const std::string cont = dscFormat ? "%%+" : psText(IdContinuation);
    const std::string font = dscFormat ? "font" : psText(IdFont);
    for (int i = 0; i < list->count; ++i)
        if (list->entries[i].resourceKind == PSResourceSupplied && isFirstResourceName(list, i))
            PSWrite(job, "%s %s %s\r\n", cont.c_str(), font.c_str(), PSNameToken(list->entries[i].firstName).c_str());
    bool first = true;
    for (int i = 0; i < list->count; ++i) {
        if (list->entries[i].resourceKind != PSResourceNeeded)
            continue;
        if (first) {
            PSWrite(job, "%s %s %s\r\n", dscFormat ? "%%DocumentNeededResources:" : psText(IdNeeded).c_str(),
                    font.c_str(), PSNameToken(list->entries[i].firstName).c_str());
            first = false;
        } else if (isFirstResourceName(list, i)) {
            PSWrite(job, "%s %s %s\r\n", cont.c_str(), font.c_str(), PSNameToken(list->entries[i].firstName).c_str());
        }
    }
}

int PSStartJob(PrnJob* job)
{
    if (!job || !job->State)
        return 0;
    PSJobState* state = job->State;
    state->MaxBitmapFonts = psProfileInt(IdKeyMaxBitmapFonts, 8);
    state->MaxBitmapFontPixels = psProfileInt(IdKeyMaxBitmapPixels, 75);
    state->BlackOverprintLimit = psProfileInt(IdKeyBlackLimit, 95);
    state->ArrayMode = 0;
    job->PSOptions = (job->PSOptions & ~0x3Fu) | (psProfileInt(IdKeyRegistration, 1) & 0x1F) |
                     ((psProfileInt(IdKeyGreyImages, 1) & 1) << 5);
    int result = 0;
    if (state->PlateList) {
        if (psIsFileRoute(job))
            writeHeaderComments(job);
        if (!job->ErrorFlag) {
            if (psIsPrinterRoute(job))
                psWriteLine(job, IdPrinterFirstLine);
            writeProlog(job);
            if (!job->ErrorFlag)
                writeSetup(job);
            if (!job->ErrorFlag) {
                result = writeGraphicsDefaults(job);
                if (!result)
                    job->ErrorFlag = 1;
            }
        }
    }
    if (psIsPrinterRoute(job))
        PSWrite(job, "userdict begin\r\n");
    if (state->FontResources)
        PSWriteFontResources(job, TRUE);
    if (psIsPrinterRoute(job)) {
        PSWrite(job, "end\r\n");
        PSWrite(job, "%s\r\n\r\n", psText(IdPrologEnd).c_str());
    }
    if (psIsFileRoute(job))
        psWriteLine(job, IdEndSetup);
    return job->ErrorFlag ? 0 : result;
}

int PSEndJob(PrnJob* job)
{
    if (!job || !job->State)
        return 0;
    if (psIsPrinterRoute(job) && (job->Flags & PSFlagToFile) && psProfileInt(IdKeyConforming, 0) != 0)
        psWriteLine(job, IdTrailerMarker);
    psWriteLine(job, IdTrailer);
    PSWrite(job, "@EndSysOrvexDict\r\n");
    PSWrite(job, "end\r\n");
    if (psIsPrinterRoute(job))
        writePlateComments(job, job->State->PlateList);
    PSWrite(job, "%s %s ", psText(IdSupplied).c_str(), psText(IdProcset).c_str());
    PSWrite(job, "%s 6.0 0\r\n", psText(IdProcsetName).c_str());
    psWriteFontComments(job, job->State->FontResources, false);
    if (psIsFileRoute(job)) {
        PSWrite(job, "%%%%Pages: %d\r\n", static_cast<int>(job->PagesStarted));
        PSWrite(job, "%%%%EOF\r\n");
    }
    return job->ErrorFlag ? 0 : 1;
}

int PSBeginSheet(PrnJob* job)
{
    (void)job;
    return 1;
}

int PSEndSheet(PrnJob* job)
{
    (void)job;
    return 1;
}
