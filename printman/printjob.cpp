// Life of a job block: defaults, duplicates, copies and release.
#include "printman/printjob.h"

#include "colour/cms.h"
#include "printman/printprofile.h"
#include "printman/printrequest.h"
#include "printman/sheetlayout.h"
#include "psengine/psengine.h"
#include "udx/udxpscheck.h"

#include <cstring>
#include <new>

namespace {

// The PostScript preference of the largest number of points of a path.
constexpr UINT kPrefPathPointLimit = 12512;
// The PostScript preference of whether previews show the pages' contents (the prepress page's
// "Preview separations").
constexpr UINT kPrefPreviewContents = 12494;
// The PostScript preferences of three choices of the PostScript engine: whether fonts are
// downloaded to a printer, whether TrueType fonts may be converted for it, and whether a
// fountain between different spot inks is written as an ordinary blend instead of ink by ink.
constexpr UINT kPrefDownloadFonts = 12502;
constexpr UINT kPrefConvertTrueType = 12503;
constexpr UINT kPrefSpotBlendAll = 12498;

void setBitFromPreference(DWORD* word, DWORD bit, UINT keyId)
{
    *word = PrnPsPreference(keyId, 1) ? (*word | bit) : (*word & ~bit);
}

} // namespace

PrintJobBlock::PrintJobBlock() = default;
PrintJobBlock::PrintJobBlock(const PrintJobBlock& other) = default;
PrintJobBlock& PrintJobBlock::operator=(const PrintJobBlock& other) = default;
PrintJobBlock::~PrintJobBlock() = default;

PrnDeviceText& PrnDeviceText::operator=(const PrnDeviceText& other)
{
    if (this == &other)
        return *this;
    std::memcpy(DeviceText, other.DeviceText, sizeof DeviceText);
    // The names move onto the same places in this block's own text.
    const auto rebase = [&](const char* name) { return name ? DeviceText + (name - other.DeviceText) : nullptr; };
    DeviceName = rebase(other.DeviceName);
    DriverName = rebase(other.DriverName);
    PortName = rebase(other.PortName);
    return *this;
}

void PrnJobSetDefaults(PrintJobBlock* job)
{
    if (!job)
        return;
    job->Interactive = 1;
    job->OrientationAnswer = 0;
    job->PageCount = 1;
    job->LastPage = 1;
    job->FirstPage = 1;
    job->LayoutType = 1;
    job->PagesDown = 1;
    job->PagesAcross = 1;
    job->GutterX = 63500;
    job->GutterY = 63500;
    job->LayoutOption = 0;
    job->HasPageFormat = 0;
    job->Precision = 45000000;
    job->RequestOption = 2;
    job->Flags |= PrnFlagAllPages;
    job->Flags &= ~DWORD(PrnFlagSelectionOnly | PrnFlagToFile | PrnFlagStripCtrlD | PrnFlagCollate |
                         PrnFlagSeparations | PrnFlagSepOption6011 | PrnFlagCustomScreens);
    // Bits 1, 2, 3, 5, 6 to 13 and 15 to 21 cleared; bit 4 (keep proportions) set.
    job->Flags2 &= ~DWORD(0x2 | 0x4 | 0x8 | 0x20 | 0x3FC0 | 0x3F8000);
    job->Flags2 |= PrnFlag2KeepProportions;
    // The preview shows the pages as the prepress page last left it.
    if (PrnPsPreference(kPrefPreviewContents, 0))
        job->Flags2 |= PrnFlag2ContentsShown;
    else
        job->Flags2 &= ~DWORD(PrnFlag2ContentsShown);
    // A printer has its warnings about what it may fail on or band; a PostScript file for a
    // client is written as asked.
    if (PrnJobOutputKind(job) == PrnOutputPsFile)
        job->Flags3 &= ~DWORD(UdxCheckComplexity | UdxCheckFountains);
    else
        job->Flags3 |= UdxCheckComplexity | UdxCheckFountains;
    // Images go to PostScript in RGB unless the colour profile separates them itself; the
    // comments for image replacement and the two style items start off.
    if (!CmsProfileIsDirect())
        job->Flags3 |= PSOptRgbImages;
    job->Flags3 &= ~DWORD(PSOptOpiComments | PSOptAutoSteps1 | PSOptAutoSteps2);
    job->OffsetX = 0;
    job->OffsetY = 0;
    job->Copies = 1;
    job->ScaleX = 100;
    job->ScaleY = 100;
    std::memset(job->DeviceText, 0, sizeof job->DeviceText);
    job->DeviceName = job->DriverName = job->PortName = nullptr;
    PrnQueryDevice(job, 0, 0);
    job->Flatness = 100;
    job->PageRangeText[0] = '\0';
    job->ScreenFrequency = 0;
    job->ScreenAngle = 45000000;
    job->MaxSpread = 1763;
    job->TextAboveSize = 63500;
    setBitFromPreference(&job->Flags2, PrnOptDownloadToPrinter, kPrefDownloadFonts);
    setBitFromPreference(&job->Flags2, PrnOptConvertTrueType, kPrefConvertTrueType);
    setBitFromPreference(&job->Flags3, PSOptSpotBlendAll, kPrefSpotBlendAll);
    job->PathPointLimit = PrnPsPreference(kPrefPathPointLimit, 1500);
    job->TilesAcross = 1;
    job->PlateCount = 1;
    job->FountainSteps = (job->DeviceCaps & PrnCapsPostScript) ? 128 : 64;
    job->Pipeline = nullptr;
    job->Layout.reset();
    job->Sheet.reset();
    job->Cell.reset();
}

PrintJobBlock* PrnJobNew()
{
    auto* job = new (std::nothrow) PrintJobBlock;
    if (job)
        PrnJobSetDefaults(job);
    return job;
}

void PrnJobCopy(PrintJobBlock* destination, const PrintJobBlock* source)
{
    if (!destination || !source || destination == source)
        return;
    *destination = *source;
}

PrintJobBlock* PrnJobDuplicate(const PrintJobBlock* job)
{
    if (!job)
        return nullptr;
    try {
        return new (std::nothrow) PrintJobBlock(*job);
    } catch (const std::bad_alloc&) {
        // A text or list of the settings could not be copied.
        return nullptr;
    }
}

void PrnJobFree(PrintJobBlock* job)
{
    delete job;
}

bool PrnJobIsOneUp(const PrintJobBlock* job)
{
    return job && job->LayoutType == 1 && job->PagesDown == 1 && job->PagesAcross == 1;
}

bool PrnNamedPage(const PrintJobBlock* job, LONG pageIndex, std::string* name)
{
    const PrintRequest* request = job ? job->Request : nullptr;
    if (!request || !(request->DialogOptions & PrnRequestNamesPages) || !request->NameList)
        return false;
    name->clear();
    if (!PrnJobIsOneUp(job) || !job->Pages || pageIndex < 0 || pageIndex >= job->PageCount)
        return true;
    const LONG page = job->Pages[pageIndex].PageNumber;
    if (page >= 0 && page < request->NameCount && request->NameList[page])
        *name = request->NameList[page];
    return true;
}

int PrnGetPaperInfo(const PrintRequest* request, SIZE* paperSize, LONG* paperCode, BOOL* landscape)
{
    if (!request || !request->Job)
        return 0;
    const PrintJobBlock* job = request->Job;
    if (paperSize)
        *paperSize = SIZE{job->PaperWidth, job->PaperHeight};
    if (paperCode)
        *paperCode = job->PaperCode;
    if (landscape)
        *landscape = (job->Flags & PrnFlagLandscape) ? TRUE : FALSE;
    return 1;
}
