// Manual two-sided printing and the print wizard.
#include "printman/duplex.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/gdi/text.h"
#include "platform/system/process.h"
#include "platform/system/profile.h"
#include "platform/system/sync.h"
#include "platform/window/window.h"
#include "printman/printrequest.h"
#include "printman/psoutput.h"
#include "printman/router.h"
#include "printman/printrun.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr UINT kSetupSection = 12933;
constexpr UINT kGuideLine1 = 12934;
constexpr UINT kGuideLine2 = 12935;
constexpr UINT kGuideFaceUp = 12936;
constexpr UINT kGuideFaceDown = 12937;
constexpr UINT kTurnQuestion = 12944;
constexpr UINT kCaption = 13016;
constexpr UINT kStartQuestion = 13017;
constexpr char kWizard[] = "Virari.Exe";
constexpr int kSetupDigits = 7;
constexpr int kArrowSide = 5;

bool postScriptToPrinter(const PrintJobBlock* job)
{
    return PrnRouterKind(job) == PrnOutputPsPrinter;
}

std::string text(UINT id, size_t most)
{
    std::string s = ResLoadString(id);
    if (s.size() > most)
        s.resize(most);
    return s;
}

// One argument of a command line that reaches the program as exactly that text, whatever
// blanks, quotes or backslashes it holds.
std::string quoted(const std::string& argument)
{
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

// A device context of the job's printer with one copy (and, for the guide, portrait); the
// device mode is put back when the page is done.
class SinglePage {
public:
    SinglePage(PrintJobBlock* job, bool portrait) : m_job(job)
    {
        if (!job->DevMode || !job->DriverName || !job->DeviceName)
            return;
        m_saved = *job->DevMode;
        job->DevMode->dmCopies = 1;
        if (portrait)
            job->DevMode->dmOrientation = DMORIENT_PORTRAIT;
        m_dc = CreateDC(job->DriverName, job->DeviceName, nullptr, job->DevMode.get());
        DOCINFO info{};
        info.cbSize = sizeof info;
        info.lpszDocName = "";
        if (m_dc && StartDoc(m_dc, &info) > 0) {
            m_started = true;
            if (StartPage(m_dc) <= 0) {
                AbortDoc(m_dc);
                m_started = false;
            }
        }
    }
    ~SinglePage()
    {
        if (m_started) {
            EndPage(m_dc);
            EndDoc(m_dc);
        }
        if (m_dc)
            DeleteDC(m_dc);
        if (m_job->DevMode && m_job->DriverName)
            *m_job->DevMode = m_saved;
    }
    SinglePage(const SinglePage&) = delete;
    SinglePage& operator=(const SinglePage&) = delete;
    HDC dc() const { return m_started ? m_dc : nullptr; }
    bool landscapeBefore() const { return m_saved.dmOrientation == DMORIENT_LANDSCAPE; }

private:
    PrintJobBlock* m_job;
    DEVMODE m_saved{};
    HDC m_dc = nullptr;
    bool m_started = false;
};

// The document is ended and started again around a page of its own (the spooler gets the fronts,
// the backs, the guide and the blank page as separate documents).
void betweenDocuments(PrintJobBlock* job, void (*page)(PrintJobBlock*, const DuplexSetup&), const DuplexSetup& setup)
{
    PrnRouterEndDoc(job);
    page(job, setup);
    PrnRouterStartDoc(job->Request ? job->Request->Owner : nullptr, job);
}

void guidePage(PrintJobBlock* job, const DuplexSetup& setup)
{
    PrnPrintDuplexGuide(job, setup);
}

void blankPage(PrintJobBlock* job, const DuplexSetup&)
{
    PrnPrintBlankPage(job);
}

HWND progressWindow(const PrintJobBlock* job)
{
    return job->PsState ? job->PsState->ProgressWindow : nullptr;
}

int plainOrder(PrintJobBlock* job)
{
    int result = 1;
    while (result && PrnLayoutNextSheet(job->Layout.get(), job->Sheet.get()))
        result = PrnPrintSheet(job);
    return result;
}

} // namespace

int PrnParseDuplexSetup(const char* setupText, DuplexSetup* setup)
{
    if (!setupText)
        return 0;
    LONG digits[kSetupDigits];
    for (int i = 0; i < kSetupDigits; ++i) {
        if (setupText[i] < '0' || setupText[i] > '9')
            return 0;
        digits[i] = setupText[i] - '0';
    }
    *setup = DuplexSetup{digits[0], digits[1], digits[2], digits[3], digits[4], digits[5], digits[6]};
    return 1;
}

int PrnReadDuplexSetup(const PrintJobBlock* job, DuplexSetup* setup)
{
    char file[260];
    if (!job || !job->DeviceName || !*job->DeviceName || CfgGetPrnIniPath(file, sizeof file) <= 0)
        return 0;
    const std::string section = ResLoadString(kSetupSection);
    char keys[4] = {};
    if (!GetPrivateProfileString(section.c_str(), nullptr, "", keys, sizeof keys, file))
        return 0;
    char value[10] = {};
    GetPrivateProfileString(section.c_str(), job->DeviceName, "", value, sizeof value, file);
    return value[0] ? PrnParseDuplexSetup(value, setup) : 0;
}

int PrnRunDuplexWizard(const PrintJobBlock* job)
{
    char folder[101];
    if (!job->DeviceName || CfgGetProgramsDir(folder, sizeof folder) <= 0)
        return 0;
    std::string program = folder;
    if (!program.empty() && program.back() != '\\')
        program += '\\';
    program += kWizard;
    // The program is named apart from the command line, and the printer's name is one quoted
    // argument: no printer name can change what runs.
    std::string commandLine = quoted(program) + " " + quoted(job->DeviceName);
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcess(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process))
        return 0;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 1;
}

BOOL PrnDrawGuideArrow(HDC dc, LONG l, LONG t, LONG r, LONG b, int down)
{
    const LONG cx = l + (r - l) / 2;
    const LONG cy = t + (b - t) / 2;
    const LONG tail = down ? t : b, head = down ? b : t;
    const POINT points[7] = {{cx, tail}, {cx, cy}, {l, cy}, {cx, head}, {r, cy}, {cx + kArrowSide, cy},
                             {cx + kArrowSide, tail}};
    return Polyline(dc, points, 7);
}

void PrnPrintDuplexGuide(PrintJobBlock* job, const DuplexSetup& setup)
{
    SinglePage page(job, true);
    HDC dc = page.dc();
    if (!dc)
        return;
    const int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const bool down = page.landscapeBefore() != (setup.GuideArrowFlip != 0);
    PrnDrawGuideArrow(dc, w / 3, h / 3, w - w / 3, h - h / 3, down ? 1 : 0);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    const std::string lines[3] = {text(kGuideLine1, 49), text(setup.GuideText ? kGuideFaceUp : kGuideFaceDown, 19),
                                  text(kGuideLine2, 59)};
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // From the page's bottom up: the second line, the orientation, the first line.
    RECT band{0, 0, w, h};
    for (int i = 2; i >= 0; --i) {
        DrawText(dc, lines[i].c_str(), static_cast<int>(lines[i].size()), &band, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
        band.bottom -= metrics.tmHeight;
    }
}

void PrnPrintBlankPage(PrintJobBlock* job)
{
    SinglePage page(job, false);
    if (HDC dc = page.dc()) {
        RECT band{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
        DrawText(dc, "    ", 4, &band, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    }
}

void PrnWriteCancelTrailer(PrintJobBlock* job, PrnEngineState* state)
{
    PrnPsOutput* ps = state ? state->Ps.get() : nullptr;
    if (ps && ps->State.StringOpen)
        PrnPsWrite(job, ")\r\n");
    PrnPsWrite(job, "%%Job cancelled\r\n");
    PrnPsWrite(job, "quit\r\n\r\n");
}

int PrnPromptTurnPaper(const DuplexSetup& setup, PrintJobBlock* job, PrnEngineState* state)
{
    if (!setup.GuideFirst) {
        betweenDocuments(job, guidePage, setup);
        if (postScriptToPrinter(job))
            PrnWriteCancelTrailer(job, state);
    }
    PrnRouterEndDoc(job);
    const int answer = MessageBox(progressWindow(job), ResLoadString(kTurnQuestion), text(kCaption, 255).c_str(),
                                  MB_OKCANCEL | MB_ICONINFORMATION);
    PrnRouterStartDoc(job->Request ? job->Request->Owner : nullptr, job);
    if (answer != IDOK)
        return 0;
    if (setup.BlankAfter) {
        if (postScriptToPrinter(job))
            PrnWriteCancelTrailer(job, state);
        betweenDocuments(job, blankPage, setup);
    }
    return 1;
}

int PrnLayoutNextSheetDuplex(SheetLayout* layout, SheetCursor* cursor, const DuplexSetup& setup)
{
    const bool collate = (layout->LayoutFlags & PrnLayoutCollate) != 0;
    const LONG copies = layout->Copies;
    const LONG count = layout->SheetCount;
    auto reversed = [&](LONG side) { return (side == 0 ? setup.FrontReverse : setup.BackReverse) != 0; };
    auto firstOf = [&](LONG side) { return reversed(side) ? count - 1 : 0; };
    auto past = [&](LONG side, LONG index) { return reversed(side) ? index < 0 : index >= count; };
    const bool onSheet = layout->SheetIndex >= 0 && layout->SheetIndex < count;
    if (copies > 1 && !collate && onSheet && layout->CopyIndex < copies - 1) {
        // Uncollated copies repeat the sheet.
        ++layout->CopyIndex;
    } else {
        layout->SheetIndex += reversed(layout->Side) ? -1 : 1;
        if (past(layout->Side, layout->SheetIndex)) {
            const bool sideEnds = (layout->Side == 1) == (setup.BackFirst != 0);
            if (collate && layout->CopyIndex < copies - 1) {
                ++layout->CopyIndex;
                layout->SheetIndex = firstOf(layout->Side);
            } else if (sideEnds) {
                layout->Side = 1 - layout->Side;
                layout->CopyIndex = 0;
                layout->SheetIndex = firstOf(layout->Side);
            }
        }
        if (copies > 1 && !collate)
            layout->CopyIndex = 0;
    }
    const LONG lastOfSide = reversed(layout->Side) ? 0 : count - 1;
    cursor->Last = collate && layout->CopyIndex < copies - 1 ? 0 : layout->SheetIndex == lastOfSide ? 1 : 0;
    cursor->First = layout->SheetIndex == firstOf(layout->Side) && layout->CopyIndex == 0 ? 1 : 0;
    cursor->Index = layout->SheetIndex;
    cursor->Rect = layout->PaperRect;
    layout->CellIndex = 0;
    return reversed(layout->Side) ? (layout->SheetIndex >= 0 ? 1 : 0) : (layout->SheetIndex < count ? 1 : 0);
}

void PrnLayoutStartDuplex(SheetLayout* layout, const DuplexSetup& setup)
{
    layout->Side = setup.BackFirst ? 1 : 0;
    const bool reversed = setup.BackFirst ? setup.BackReverse != 0 : setup.FrontReverse != 0;
    layout->SheetIndex = reversed ? layout->SheetCount : -1;
    layout->CopyIndex = 0;
}

int PrnPrintSheetsTwoSided(PrintJobBlock* job)
{
    SheetLayout* layout = job->Layout.get();
    PrnEngineState* state = job->PsState.get();
    HWND owner = job->Request ? job->Request->Owner : nullptr;
    DuplexSetup setup;
    const bool toFile = (job->Flags & PrnFlagToFile) != 0;
    bool found = !toFile && PrnReadDuplexSetup(job, &setup);
    if (!found && !toFile) {
        // The wizard finds out how the printer delivers its paper; the document waits for it.
        if (postScriptToPrinter(job))
            PrnWriteCancelTrailer(job, state);
        PrnRouterEndDoc(job);
        PrnRunDuplexWizard(job);
        PrnRouterStartDoc(owner, job);
        found = PrnReadDuplexSetup(job, &setup);
    }
    if (!found || (job->DeviceCaps & PrnCapsDuplex) || !layout->TwoSided)
        return plainOrder(job);
    if (MessageBox(progressWindow(job), ResLoadString(kStartQuestion), text(kCaption, 255).c_str(),
                   MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) {
        layout->SheetIndex = 0;
        return 1;
    }
    PrnLayoutStartDuplex(layout, setup);
    if (setup.GuideFirst) {
        if (postScriptToPrinter(job))
            PrnWriteCancelTrailer(job, state);
        job->Cancelled = 0;
        betweenDocuments(job, guidePage, setup);
    }
    const LONG firstSide = layout->Side;
    bool turned = false;
    int result = 1;
    while (result && PrnLayoutNextSheetDuplex(layout, job->Sheet.get(), setup)) {
        if (!turned && layout->Side != firstSide) {
            turned = true;
            if (!PrnPromptTurnPaper(setup, job, state))
                break;
        }
        result = PrnPrintSheet(job);
    }
    if (!setup.BlankAfter) {
        betweenDocuments(job, blankPage, setup);
        if (postScriptToPrinter(job))
            PrnWriteCancelTrailer(job, state);
    }
    return result;
}
