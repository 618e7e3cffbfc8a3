// The job information sheet: its report, text file and dialog.
#include "printman/ui/jobinfo.h"

#include "colour/cms.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "foundation/units.h"
#include "printman/printrequest.h"
#include "printman/psoutput.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/outputfile.h"
#include "printman/ui/printoptions.h"
#include "platform/system/codepage.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/print.h"
#include "platform/gdi/text.h"
#include "platform/system/files.h"
#include "platform/system/globalmem.h"
#include "platform/window/commdlg.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

// Texts of the report.
constexpr UINT kTitle = 12561;
constexpr UINT kGeneralHeading = 12562;
constexpr UINT kDocumentLabel = 12563;
constexpr UINT kTitleLabel = 12564;
constexpr UINT kProgramLabel = 12565;
constexpr UINT kPrinterHeading = 12568;
constexpr UINT kPrinterLabel = 12569;
constexpr UINT kDriverLabel = 12570;
constexpr UINT kQualityLabel = 12571;
constexpr UINT kOptionsHeading = 12572;
constexpr UINT kSeparationsHeading = 12589;
constexpr UINT kPlateColumn = 12590;
constexpr UINT kAngleColumn = 12591;
constexpr UINT kFrequencyColumn = 12592;
constexpr UINT kFontsHeading = 12596;
constexpr UINT kFontsSentHeading = 12597;
constexpr UINT kFontsResidentHeading = 12598;
constexpr UINT kResourcesHeading = 12599;
constexpr UINT kNone = 12600;
constexpr UINT kOn = 12601;
constexpr UINT kOff = 12602;
constexpr UINT kYes = 12603;
constexpr UINT kNo = 12604;
constexpr UINT kNotGiven = 12613;
constexpr UINT kLandscape = 12614;
constexpr UINT kPortrait = 12615;
constexpr UINT kNotApplicable = 12616;
constexpr UINT kDefault = 12618;
constexpr UINT kPointsFormat = 12492;     // label, points
constexpr UINT kQualityFormat = 12489;    // label, dots per inch
constexpr UINT kSizeFormat = 13291;       // label, width, height, unit
constexpr UINT kLengthFormat = 13290;     // label, length, unit
constexpr UINT kPageSizeLabel = 13272;    // plus the page kind
constexpr UINT kOrientationLabel = 13280; // plus the page kind
constexpr UINT kFirstQuality = 12473;     // high, medium, low, draft
constexpr UINT kPlateNameFirst = 12440;
constexpr UINT kTextExtension = 12472;
constexpr UINT kPrinterFileTitle = 12468;
constexpr UINT kPrinterFileDefaultExtension = 12469;
constexpr UINT kPrinterFileFilter = 12470;
constexpr UINT kPrinterFileExtension = 12471;
constexpr UINT kTextTitle = 12465;
constexpr DWORD kHelpContext = 12304;
constexpr LPARAM kContextJobInfo = 8502;
// Every section and the printed sheet, no file.
constexpr DWORD kDefaultInfoFlags = 0xBF;
constexpr double kWorldPerPoint = 254000.0 / 72.0;

// Controls of the dialog.
enum : int {
    IdFirstSection = 1008, // 1008 to 1013: the six sections
    IdTextFile = 1014,
    IdChoosePrinter = 1015,
    IdChooseFile = 1016,
    IdPrintSheet = 6025,
    IdPreview = 6024,
};

std::string text(UINT id)
{
    return ResLoadString(id);
}

std::string joined(UINT label, const std::string& value)
{
    return text(label) + value;
}

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

bool isPostScript(const PrintJobBlock* job)
{
    return (job->DeviceCaps & PrnCapsPostScript) != 0;
}

bool separations(const PrintJobBlock* job)
{
    return (job->Flags & PrnFlagSeparations) != 0;
}

UnitType unitOf(const PrintJobBlock*)
{
    return UNIT_INCH;
}

std::string length(UINT label, LONG world, const PrintJobBlock* job)
{
    char line[512];
    std::snprintf(line, sizeof line, ResLoadString(kLengthFormat), ResLoadString(label),
                  UnitFromInternal(unitOf(job), 0, world), UnitGetName(unitOf(job), 1));
    return line;
}

LONG pageKind(const PrintJobBlock* job)
{
    const LONG kind = job->Request ? job->Request->PageKind : 0;
    return kind >= 0 && kind <= 4 ? kind : 0;
}

void buildGeneral(JobInfoReportSection* section, const PrintJobBlock* job)
{
    section->heading = text(kGeneralHeading);
    section->lines.push_back(joined(kDocumentLabel, job->DocName));
    section->lines.push_back(joined(kTitleLabel, job->Title));
    section->lines.push_back(joined(kProgramLabel, "Version 6.0"));
    const LONG width = std::abs(job->PageRect.right - job->PageRect.left);
    const LONG height = std::abs(job->PageRect.top - job->PageRect.bottom);
    const UINT kind = static_cast<UINT>(pageKind(job));
    char line[512];
    std::snprintf(line, sizeof line, ResLoadString(kSizeFormat), ResLoadString(kPageSizeLabel + kind),
                  UnitFromInternal(unitOf(job), 0, width), UnitFromInternal(unitOf(job), 0, height),
                  UnitGetName(unitOf(job), 1));
    section->lines.push_back(line);
    section->lines.push_back(joined(kOrientationLabel + kind, text(width >= height ? kLandscape : kPortrait)));
}

void buildPrinter(JobInfoReportSection* section, const PrintJobBlock* job)
{
    section->heading = text(kPrinterHeading);
    section->lines.push_back(joined(kPrinterLabel, job->DeviceName ? job->DeviceName : ""));
    section->lines.push_back(joined(kDriverLabel, job->DriverName ? job->DriverName : ""));
    char line[512];
    std::snprintf(line, sizeof line, ResLoadString(kSizeFormat), ResLoadString(kPageSizeLabel + 1),
                  UnitFromInternal(unitOf(job), 0, job->PaperWidth), UnitFromInternal(unitOf(job), 0, job->PaperHeight),
                  UnitGetName(unitOf(job), 1));
    section->lines.push_back(line);
    const DEVMODE* mode = job->DevMode.get();
    UINT orientation = kNotGiven;
    if (mode && (mode->dmFields & DM_ORIENTATION))
        orientation = mode->dmOrientation == DMORIENT_LANDSCAPE ? kLandscape : kPortrait;
    section->lines.push_back(joined(kOrientationLabel + 1, text(orientation)));
    const int quality = mode && (mode->dmFields & DM_PRINTQUALITY) ? mode->dmPrintQuality : 0;
    if (quality >= -4 && quality <= -1) {
        section->lines.push_back(joined(kQualityLabel, text(kFirstQuality + static_cast<UINT>(-1 - quality))));
    } else if (quality <= 0) {
        section->lines.push_back(joined(kQualityLabel, text(kNotGiven)));
    } else {
        std::snprintf(line, sizeof line, ResLoadString(kQualityFormat), ResLoadString(kQualityLabel), quality);
        section->lines.push_back(line);
    }
}

// The colour profile's two names joined by a blank; empty when no profile is configured or it
// cannot be read.
std::string profileTitle()
{
    char title[128] = {};
    return CmsGetProfileTitle(title, sizeof title) ? title : "";
}

void buildOptions(JobInfoReportSection* section, const PrintJobBlock* job)
{
    section->heading = text(kOptionsHeading);
    auto yesNo = [](bool on) { return text(on ? kYes : kNo); };
    auto bit2 = [job](int bit) { return (job->Flags2 >> bit) & 1; };
    auto bit3 = [job](int bit) { return (job->Flags3 >> bit) & 1; };
    const bool ps = isPostScript(job);
    const bool spread = bit2(13) && separations(job);
    auto points = [](UINT label, LONG world) {
        char line[256];
        std::snprintf(line, sizeof line, ResLoadString(kPointsFormat), ResLoadString(label), world / kWorldPerPoint);
        return std::string(line);
    };
    std::vector<std::string>& lines = section->lines;
    lines.push_back(joined(12580, profileTitle()));
    lines.push_back(joined(12573, text(separations(job) ? 12605 : 12297)));
    lines.push_back(joined(12574, text(bit2(6) ? 12607 : 12606)));
    lines.push_back(joined(12575, text(bit2(10) ? 12609 : 12608)));
    lines.push_back(joined(12593, format("%.4f", job->Flatness / 100.0)));
    lines.push_back(joined(12576, yesNo(bit2(8))));
    lines.push_back(joined(12577, yesNo(spread)));
    lines.push_back(spread ? points(12594, job->MaxSpread) : joined(12594, text(kNotApplicable)));
    lines.push_back(spread ? points(12595, job->TextAboveSize) : joined(12595, text(kNotApplicable)));
    lines.push_back(joined(12578, std::to_string(job->FountainSteps)));
    lines.push_back(joined(12621, ps ? yesNo(bit3(12)) : text(kNotApplicable)));
    lines.push_back(joined(12622, ps ? yesNo(bit3(13)) : text(kNotApplicable)));
    lines.push_back(joined(12579, text((job->Flags & PrnFlagToFile) && (job->Flags & PrnFlagStripCtrlD) ? kOn : kOff)));
    lines.push_back(joined(12581, separations(job) ? text(12610)
                                  : job->ScreenFrequency ? std::to_string(job->ScreenFrequency)
                                                         : text(kDefault)));
    lines.push_back(job->FramePages ? length(12582, job->FrameInset, job) : joined(12582, text(kNo)));
    lines.push_back(joined(12583, yesNo(bit2(15))));
    lines.push_back(joined(12584, yesNo(bit2(19))));
    lines.push_back(joined(12585, yesNo(bit2(16))));
    lines.push_back(joined(12962, yesNo(bit2(17))));
    lines.push_back(joined(12586, yesNo(bit2(20))));
    lines.push_back(joined(12587, yesNo(bit2(21))));
    lines.push_back(joined(12588, std::to_string(job->Copies)));
    lines.push_back(joined(12619, ps ? text(bit3(11) ? kOn : kOff) : text(kNotApplicable)));
    lines.push_back(joined(12620, ps ? text(bit3(7) ? 12960 : 12961) : text(kNotApplicable)));
}

void buildSeparations(JobInfoReportSection* section, const PrintJobBlock* job)
{
    section->heading = text(kSeparationsHeading);
    section->columns = "     " + text(kAngleColumn) + text(kFrequencyColumn) + text(kPlateColumn);
    const PSPlateList* plates = PrnJobPlates(job);
    if (!plates)
        return;
    for (DWORD i = 0; i < plates->count; ++i) {
        const PSPlateEntry& plate = plates->entries[i];
        if (!(plate.flags & PSPlatePrinted))
            continue;
        section->lines.push_back(format("%.4f         \t%.4f           \t%s", plate.screenAngle / 1000000.0,
                                        static_cast<double>(plate.screenFrequency),
                                        PrnPlateName(plates, static_cast<int>(i)).c_str()));
    }
}

// The fonts of the PostScript resources of a kind (0: all), each name once.
void buildFonts(JobInfoReportSection* section, UINT heading, const PrintJobBlock* job, DWORD kind)
{
    section->heading = text(heading);
    const PrnPsOutput* ps = PrnPsOf(job);
    std::set<std::string> seen;
    for (LONG i = 0; ps && ps->Fonts && i < ps->Fonts->count && i < PSMaxFontResources; ++i) {
        const PSFontResource& font = ps->Fonts->entries[i];
        if (kind && (font.flags & 0xFF) != kind)
            continue;
        std::string name(font.firstName, strnlen(font.firstName, sizeof font.firstName));
        if (!name.empty() && seen.insert(name).second)
            section->lines.push_back(name);
    }
    if (section->lines.empty())
        section->heading = format("%s\t%s", ResLoadString(heading), ResLoadString(kNone));
}

// The external files the pages need (images linked to a file), as the resource scan listed them.
void buildResources(JobInfoReportSection* section, const PrintJobBlock* job)
{
    section->heading = text(kResourcesHeading);
    if (const PrnPsOutput* ps = PrnPsOf(job))
        for (const std::string& name : ps->FileNames.Names)
            section->lines.push_back(name);
    if (section->lines.empty())
        section->heading = format("%s\t%s", ResLoadString(kResourcesHeading), ResLoadString(kNone));
}

} // namespace

void PrnJobInfoOptionsInit(PrintJobBlock* job)
{
    if (job && !job->JobInfo) {
        job->JobInfo.reset(new (std::nothrow) JobInfoOptions);
        if (job->JobInfo)
            job->JobInfo->InfoFlags = kDefaultInfoFlags;
    }
}

void JobInfoBuild(JobInfoReport* report, const PrintJobBlock* job)
{
    *report = JobInfoReport{};
    report->title = format("%s: %s", ResLoadString(kTitle), job->DocName);
    JobInfoReportSection* s = report->sections;
    buildGeneral(&s[JobInfoSectionGeneral], job);
    buildPrinter(&s[JobInfoSectionPrinter], job);
    buildOptions(&s[JobInfoSectionOptions], job);
    s[JobInfoSectionGeneral].built = s[JobInfoSectionPrinter].built = s[JobInfoSectionOptions].built = true;
    if (separations(job)) {
        buildSeparations(&s[JobInfoSectionSeparations], job);
        s[JobInfoSectionSeparations].built = true;
    }
    if (isPostScript(job)) {
        buildFonts(&s[JobInfoSectionFontsSent], kFontsSentHeading, job, PSFontKindOutlines);
        buildFonts(&s[JobInfoSectionFontsResident], kFontsResidentHeading, job, PSFontKindBitmap);
        buildResources(&s[JobInfoSectionResources], job);
        s[JobInfoSectionFontsSent].built = s[JobInfoSectionFontsResident].built = true;
        s[JobInfoSectionResources].built = true;
    }
    buildFonts(&s[JobInfoSectionFonts], kFontsHeading, job, 0);
    s[JobInfoSectionFonts].built = true;
}

bool JobInfoSectionOutput(const PrintJobBlock* job, int section)
{
    const DWORD flags = job->JobInfo ? job->JobInfo->InfoFlags : 0;
    const bool ps = isPostScript(job);
    switch (section) {
    case JobInfoSectionGeneral: return flags & JobInfoGeneral;
    case JobInfoSectionPrinter: return flags & JobInfoPrinter;
    case JobInfoSectionOptions: return flags & JobInfoOptionsSection;
    case JobInfoSectionSeparations: return separations(job) && (flags & JobInfoSeparations);
    case JobInfoSectionFontsSent:
    case JobInfoSectionFontsResident: return ps && (flags & JobInfoFonts);
    case JobInfoSectionFonts: return ps || (flags & JobInfoFonts);
    case JobInfoSectionResources: return ps && (flags & JobInfoResources);
    default: return false;
    }
}

std::string JobInfoText(const JobInfoReport& report, const PrintJobBlock* job)
{
    std::string out = report.title + "\n\n\n";
    for (int i = 0; i < JobInfoSectionCount; ++i) {
        const JobInfoReportSection& section = report.sections[i];
        if (!section.built || !JobInfoSectionOutput(job, i))
            continue;
        out += section.heading + "\n";
        if (i == JobInfoSectionSeparations)
            out += section.columns + "\n";
        for (const std::string& line : section.lines)
            out += "     " + line + "\n";
        out += "\n";
    }
    return out;
}

int JobInfoWriteFile(const PrintJobBlock* job, const JobInfoReport& report, const char* file, const char* folder)
{
    if (!file || !*file)
        return 0;
    std::string path = folder ? folder : "";
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    path += file;
    const std::string content = JobInfoText(report, job);
    // The old file stays until the new one is complete.
    const std::string temporary = path + "~";
    HANDLE handle = CreateFile(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return 0;
    DWORD written = 0;
    const BOOL ok = WriteFile(handle, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                    written == content.size();
    CloseHandle(handle);
    if (!ok || !MoveFileEx(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFile(temporary.c_str());
        return 0;
    }
    return 1;
}

namespace {

constexpr LONG kWorldPerInch = 254000;
constexpr LONG kSheetFontHeight = 30480;
constexpr LONG kSheetStart = 100;
constexpr LONG kLineGap = 10;

// One printed page after another: the mapping, the font and the title on each.
class SheetPrinter {
public:
    SheetPrinter(HDC dc, const std::string& title) : m_dc(dc), m_title(title)
    {
        const int dpiY = std::max(GetDeviceCaps(dc, LOGPIXELSY), 1);
        m_height = MulDiv(GetDeviceCaps(dc, PHYSICALHEIGHT), kWorldPerInch, dpiY);
    }
    ~SheetPrinter()
    {
        if (m_font)
            DeleteObject(m_font);
    }
    bool start()
    {
        if (StartPage(m_dc) <= 0)
            return false;
        SetMapMode(m_dc, MM_ANISOTROPIC);
        SetWindowExtEx(m_dc, kWorldPerInch, kWorldPerInch, nullptr);
        SetViewportExtEx(m_dc, GetDeviceCaps(m_dc, LOGPIXELSX), GetDeviceCaps(m_dc, LOGPIXELSY), nullptr);
        if (!m_font)
            m_font = CreateFont(kSheetFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                                "Courier New");
        SelectObject(m_dc, m_font);
        SetTextAlign(m_dc, TA_LEFT | TA_TOP);
        m_y = kSheetStart;
        write(m_title);
        return true;
    }
    // Writes a line and moves down; a full page ends and the next begins.
    bool line(const std::string& text)
    {
        write(text);
        if (m_y < m_height)
            return true;
        return EndPage(m_dc) > 0 && start();
    }
    bool skip()
    {
        m_y += kSheetFontHeight + kLineGap;
        return true;
    }

private:
    void write(const std::string& text)
    {
        TextOut(m_dc, kSheetStart, m_y, text.c_str(), static_cast<int>(text.size()));
        m_y += kSheetFontHeight + kLineGap;
    }

    HDC m_dc;
    std::string m_title;
    HFONT m_font = nullptr;
    LONG m_height = 0;
    LONG m_y = kSheetStart;
};

} // namespace

int JobInfoPrint(const PrintJobBlock* job, const JobInfoReport& report)
{
    const JobInfoOptions* options = job->JobInfo.get();
    const bool own = options && !options->InfoDevice.empty() && !options->InfoDriver.empty();
    const std::string device = own ? options->InfoDevice : job->DeviceName ? job->DeviceName : "";
    const std::string driver = own ? options->InfoDriver : job->DriverName ? job->DriverName : "";
    const std::string port = own || !job->PortName ? std::string() : job->PortName;
    HDC dc = CreateDC(driver.c_str(), device.c_str(), port.empty() ? nullptr : port.c_str(),
                      own ? nullptr : job->DevMode.get());
    if (!dc)
        return 0;
    const std::string output = options ? options->InfoOutput : std::string();
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = ResLoadString(kTitle);
    info.lpszOutput = output.empty() ? nullptr : output.c_str();
    bool ok = StartDoc(dc, &info) > 0;
    if (ok) {
        SheetPrinter sheet(dc, report.title);
        ok = sheet.start();
        for (int i = 0; ok && i < JobInfoSectionCount; ++i) {
            const JobInfoReportSection& section = report.sections[i];
            if (!section.built || !JobInfoSectionOutput(job, i))
                continue;
            ok = sheet.skip() && sheet.line(section.heading);
            if (ok && i == JobInfoSectionSeparations)
                ok = sheet.line(section.columns);
            for (size_t l = 0; ok && l < section.lines.size(); ++l)
                ok = sheet.line("     " + section.lines[l]);
        }
        ok = ok && EndPage(dc) > 0;
        if (ok)
            ok = EndDoc(dc) > 0;
        else
            AbortDoc(dc);
    }
    DeleteDC(dc);
    return ok ? 1 : 0;
}

int JobInfoOutput(PrintJobBlock* job)
{
    if (!job || !job->JobInfo)
        return 0;
    JobInfoReport report;
    JobInfoBuild(&report, job);
    const JobInfoOptions& options = *job->JobInfo;
    int result = 1;
    if (options.InfoFlags & JobInfoTextFile) {
        std::string file = options.InfoTextFile;
        std::string folder = options.InfoFolder;
        if (file.empty() || folder.empty()) {
            // The document's name with the text extension, in the output folder.
            std::string name = job->DocName;
            const size_t cut = name.find_last_of("\\/:");
            if (cut != std::string::npos)
                name = name.substr(cut + 1);
            const std::string extension = text(kTextExtension);
            const size_t dot = extension.rfind('.');
            name = name.substr(0, name.rfind('.')) + (dot == std::string::npos ? std::string() : extension.substr(dot));
            file = name;
            folder = job->OutputDir;
            while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/'))
                folder.pop_back();
        }
        result = JobInfoWriteFile(job, report, file.c_str(), folder.c_str());
    }
    if ((options.InfoFlags & JobInfoPrintSheet) && !JobInfoPrint(job, report))
        result = 0;
    return result;
}

namespace {

// The report previewed by the open dialog.
struct JobInfoDialogState {
    JobInfoReport report;
};

JobInfoDialogState& dialogState()
{
    static JobInfoDialogState state;
    return state;
}

void fillPreview(HWND dialog, const PrintJobBlock* job, const JobInfoReport& report)
{
    HWND list = GetDlgItem(dialog, IdPreview);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    auto add = [list](const std::string& line) {
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    };
    const int shown[] = {JobInfoSectionGeneral, JobInfoSectionPrinter, JobInfoSectionOptions,
                         JobInfoSectionSeparations, JobInfoSectionFonts, JobInfoSectionResources};
    for (int i : shown) {
        const JobInfoReportSection& section = report.sections[i];
        if (!section.built || (i == JobInfoSectionResources && !isPostScript(job)))
            continue;
        add(section.heading);
        if (i == JobInfoSectionSeparations)
            add(section.columns);
        for (const std::string& line : section.lines)
            add("     " + line);
        add(" ");
    }
}

BOOL onJobInfoInit(HWND dialog, PrintJobBlock* job)
{
    PrnDlgAttach(dialog, job);
    PrnJobInfoOptionsInit(job);
    if (!job->JobInfo) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    UiSetDialogFontEx(dialog, 0, FALSE);
    UiCenterOnParent(dialog);
    PrnDlgAddHelpItem(dialog);
    DWORD& flags = job->JobInfo->InfoFlags;
    if (!separations(job))
        flags &= ~JobInfoSeparations;
    if (!isPostScript(job))
        flags &= ~JobInfoResources;
    for (int i = 0; i <= IdTextFile - IdFirstSection; ++i)
        PrnDlgCheck(dialog, IdFirstSection + i, (flags >> i) & 1);
    PrnDlgCheck(dialog, IdPrintSheet, (flags & JobInfoPrintSheet) != 0);
    PrnDlgEnable(dialog, IdFirstSection + 3, separations(job));
    PrnDlgEnable(dialog, IdFirstSection + 5, isPostScript(job));
    PrnDlgEnable(dialog, IdChooseFile, (flags & JobInfoTextFile) != 0);
    PrnDlgEnable(dialog, IdChoosePrinter, (flags & JobInfoPrintSheet) != 0);
    JobInfoReport& report = dialogState().report;
    JobInfoBuild(&report, job);
    const int stops[] = {120, 160};
    SendDlgItemMessage(dialog, IdPreview, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops));
    fillPreview(dialog, job, report);
    SetWindowText(dialog, report.title.c_str());
    PrnDlgNotifyParent(dialog, dialog, kContextJobInfo);
    return TRUE;
}

// An output file, proposed from the document's name with the extension of `extensionId`, chosen
// with the save dialog of the three strings from `titleId`; false when the user cancels.
bool chooseOutputFile(HWND dialog, PrintJobBlock* job, UINT extensionId, UINT titleId, std::string* chosen)
{
    std::string folder, name;
    PrnSplitPath(job->DocName, &folder, &name);
    const std::string extension = text(extensionId);
    const size_t dot = name.rfind('.');
    const size_t extensionDot = extension.rfind('.');
    // A document name without an extension proposes no name.
    name = dot == std::string::npos || extensionDot == std::string::npos
               ? std::string()
               : name.substr(0, dot) + extension.substr(extensionDot);
    char path[MAX_PATH] = {};
    lstrcpyn(path, name.c_str(), MAX_PATH);
    if (!PrnSaveFileDialog(dialog, titleId, titleId + 1, titleId + 2, job->OutputDir, path, 0))
        return false;
    *chosen = path;
    return true;
}

// The text file (title, default extension and filter are strings 12465 to 12467).
void chooseTextFile(HWND dialog, PrintJobBlock* job)
{
    std::string path;
    if (!chooseOutputFile(dialog, job, kTextExtension, kTextTitle, &path))
        return;
    PrnSplitPath(path.c_str(), &job->JobInfo->InfoFolder, &job->JobInfo->InfoTextFile);
}

// The printer of the printed sheet, chosen with the printer set-up dialog; a printer that prints
// into files asks for the file (strings 12468 to 12470).
void choosePrinter(HWND dialog, PrintJobBlock* job)
{
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = dialog;
    pd.Flags = PD_PRINTSETUP | PD_NOSELECTION | PD_NOPAGENUMS;
    pd.nCopies = 1;
    if (!PrintDlg(&pd))
        return;
    JobInfoOptions& info = *job->JobInfo;
    if (const auto* names = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames))) {
        const char* base = reinterpret_cast<const char*>(names);
        info.InfoDevice = base + names->wDeviceOffset;
        info.InfoDriver = base + names->wDriverOffset;
        const bool toFile = std::strcmp(base + names->wOutputOffset, PRINTER_FILE_PORT) == 0;
        GlobalUnlock(pd.hDevNames);
        info.InfoOutput.clear();
        std::string path, name;
        if (toFile && chooseOutputFile(dialog, job, kPrinterFileExtension, kPrinterFileTitle, &path)) {
            info.InfoOutput = path;
            PrnSplitPath(path.c_str(), &info.InfoFolder, &name);
        }
    }
    GlobalFree(pd.hDevNames);
    GlobalFree(pd.hDevMode);
}

} // namespace

INT_PTR JobInfoRunDialog(HWND parent, PrintJobBlock* job)
{
    if (!job)
        return IDCANCEL;
    return DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(JobInfoTemplate), parent, JobInfoDlgProc,
                          reinterpret_cast<LPARAM>(job));
}

INT_PTR CALLBACK JobInfoDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return onJobInfoInit(dialog, reinterpret_cast<PrintJobBlock*>(lParam));
    PrintJobBlock* job = PrnDlgJob(dialog);
    if (!job || !job->JobInfo)
        return FALSE;
    if (message == WM_DESTROY)
        dialogState().report = JobInfoReport{};
    if (message != WM_COMMAND)
        return PrnDlgHandleCommon(dialog, message, wParam, lParam, kHelpContext);
    switch (LOWORD(wParam)) {
    case IDOK: {
        DWORD& flags = job->JobInfo->InfoFlags;
        for (int i = 0; i <= IdTextFile - IdFirstSection; ++i)
            PrnSetBits(&flags, 1u << i, PrnDlgChecked(dialog, IdFirstSection + i));
        PrnSetBits(&flags, JobInfoPrintSheet, PrnDlgChecked(dialog, IdPrintSheet));
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case IDHELP:
        return PrnDlgHandleCommon(dialog, WM_SYSCOMMAND, PrnSysMenuHelp, 0, kHelpContext);
    case IdTextFile:
        PrnDlgEnable(dialog, IdChooseFile, PrnDlgChecked(dialog, IdTextFile));
        return TRUE;
    case IdChooseFile:
        chooseTextFile(dialog, job);
        return TRUE;
    case IdPrintSheet:
        PrnDlgEnable(dialog, IdChoosePrinter, PrnDlgChecked(dialog, IdPrintSheet));
        return TRUE;
    case IdChoosePrinter:
        choosePrinter(dialog, job);
        return TRUE;
    default:
        return FALSE;
    }
}
