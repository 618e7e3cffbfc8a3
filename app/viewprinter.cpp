#include "app/viewprinter.h"

#include "document/frameselection.h"
#include "document/notesgrouppageframe.h"
#include "document/pageformat.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "foundation/scaleddc.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "platform/framework/app.h"
#include "platform/system/globalmem.h"
#include "platform/window/commdlg.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "players/patterns/tiledraw.h"
#include "printman/printrequest.h"
#include "printman/printrun.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/preview.h"
#include "printman/ui/printdlg.h"
#include "udx/udx.h"
#include "views/handoutview.h"
#include "views/outlinetext.h"
#include "views/outlineview.h"
#include "views/showview.h"
#include "views/speakerview.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr UINT kProgramName = 528;
constexpr DWORD kDialogOptions = 0x2B;
constexpr int kTextSize = PrnRequestTextSize;

enum PrintKind : int { KindSlides = 0, KindNotes = 1, KindHandouts = 2, KindOutline = 3 };

// The panel the print dialog hosts: the kind of page to print and whether the pages print with
// their backgrounds. The kinds' names are strings 11555 to 11558.
constexpr UINT kPanelTemplate = 390;
constexpr int kKindCombo = 1002;
constexpr int kBackgroundsCheck = 1151;
constexpr UINT kPrintKindNames = 11555;
// The print dialog's caption kind of each page kind: slide, notes page, handout page, outline page.
constexpr LONG kCaptionKinds[] = {0, 2, 3, 4};

// What the command hands the print manager with the request.
struct PrintClient {
    CShowView* view;
    int kind;
    int check;
};

CPageFormat* printFormatOf(CShowDoc* doc, int kind)
{
    switch (kind) {
    case KindSlides: return doc->GetSlideFormat();
    case KindNotes: return doc->GetSpeakerNoteFormat();
    case KindHandouts: return doc->GetHandoutFormat();
    default: return nullptr;
    }
}

CPageFrame* printPageOf(CShowDoc* doc, int kind, int index)
{
    switch (kind) {
    case KindSlides: return doc->GetSlide(index);
    case KindNotes: return doc->GetSpeakerNote(index);
    case KindHandouts: return doc->GetHandout(index);
    default: return nullptr;
    }
}

WorldRect printPageRectOf(LONG w, LONG h)
{
    return WorldRect{-w / 2, h / 2, w / 2, -h / 2};
}

WorldRect printPageRectOf(const CPageFormat* format)
{
    return printPageRectOf(format->GetPageWidth(), format->GetPageHeight());
}

// The document's outline text, which prints its own pages on the paper.
COutlineText* printOutlineOf(CShowView* view)
{
    CShowDoc* doc = view ? view->GetDocument() : nullptr;
    return doc ? doc->GetOutlineText() : nullptr;
}

// Whether a page of this size lies on the job's paper, the paper turned as the page is (the
// print dialog offers to turn it). A page larger than the paper is fitted to its printable
// area, keeping its proportions, instead of losing its edges; a page that lies on the paper
// prints at its own size.
bool liesOnPaper(const PrintJobBlock* job, const WorldRect& page)
{
    const LONG w = std::abs(page.right - page.left);
    const LONG h = std::abs(page.top - page.bottom);
    return std::max(w, h) <= std::max(job->PaperWidth, job->PaperHeight) &&
           std::min(w, h) <= std::min(job->PaperWidth, job->PaperHeight);
}

void bringPrintGroupUpToDate(CNotesGroupPageFrame* group)
{
    if (group)
        group->UpdateFromOwner();
}

// The page range, the page rectangle and the page list of the client's kind; the last page
// number written, or 0 when the kind has no page format or no pages.
int PrintSetPageRange(CShowDoc* doc, PrintRequest* request)
{
    auto* client = static_cast<PrintClient*>(request->AppData);
    delete[] request->PageListIn;
    request->PageListIn = nullptr;
    CPageFormat* format = printFormatOf(doc, client->kind);
    COutlineText* outline = client->kind == KindOutline ? printOutlineOf(client->view) : nullptr;
    const PrintJobBlock* job = request->Job;
    int count = 0;
    switch (client->kind) {
    case KindSlides: count = doc->GetSlideCount(); break;
    // Notes pages and handouts follow the slides only when their group is brought up to date
    // (their views do it when they open): a page made for new slides would not print.
    case KindNotes:
        bringPrintGroupUpToDate(doc->GetSpeakerNoteGroup());
        doc->SelectSpeakerNote(0);
        count = doc->GetSpeakerNoteCount();
        break;
    case KindHandouts:
        bringPrintGroupUpToDate(doc->GetHandoutGroup());
        doc->SelectHandout(0);
        count = doc->GetHandoutCount();
        break;
    default:
        if (outline && job)
            count = outline->Paginate(SIZE{job->PaperWidth, job->PaperHeight});
        break;
    }
    request->PageCount = count;
    request->FirstPage = 1;
    request->LastPage = count;
    if ((!format && !outline) || count <= 0) {
        request->HasPageFormat = 0;
        request->HasSelection = 0;
        request->ListCount = 0;
        return 0;
    }
    request->PageRect = format ? printPageRectOf(format) : printPageRectOf(job->PaperWidth, job->PaperHeight);
    if (format && job && !liesOnPaper(job, request->PageRect))
        request->DialogOptions |= PrnRequestFitPages;
    else
        request->DialogOptions &= ~PrnRequestFitPages;
    request->HasPageFormat = 1;
    CFrameSelection* selection = client->view->GetSelection();
    request->HasSelection = selection && selection->GetChildCount() > 0 ? 1 : 0;
    request->PageListIn = new LONG[static_cast<size_t>(count)];
    for (int i = 0; i < count; ++i)
        request->PageListIn[i] = i + 1;
    request->ListCount = count;
    return count;
}

// Draws page n (1-based) of the client's kind into the print pipeline.
int PrintRenderPage(WUdxHead* pipeline, LONG page, LONG selectionOnly, PrintRequest* request)
{
    auto* client = static_cast<PrintClient*>(request->AppData);
    if (!client || !client->view)
        return 0;
    if (client->kind == KindOutline) {
        COutlineText* outline = printOutlineOf(client->view);
        if (!outline)
            return 0;
        outline->DrawPrintPage(pipeline, page - 1);
        return 1;
    }
    CShowDoc* doc = client->view->GetDocument();
    CPageFrame* frame = doc ? printPageOf(doc, client->kind, static_cast<int>(page - 1)) : nullptr;
    CPageFormat* format = doc ? printFormatOf(doc, client->kind) : nullptr;
    if (!frame || !format)
        return 0;
    const WorldRect pageRect = printPageRectOf(format);
    // Objects that draw on the device themselves get the printer's context and its mapping.
    CRenderContext context;
    if (ScaledDC* printer = PrnGetJobDC(request)) {
        context.InitFromDC(CDC::FromHandle(printer->hdc));
        context.SetMapMode(MM_ANISOTROPIC);
        context.SetWindowOrg(printer->windowOrgX, printer->windowOrgY);
        context.SetWindowExt(printer->windowExtX, printer->windowExtY);
        context.SetViewportOrg(printer->viewportOrgX, printer->viewportOrgY);
        context.SetViewportExt(printer->viewportExtX, printer->viewportExtY);
    }
    CDrawEnv env;
    env.m_pRenderContext = context.GetDC() ? &context : nullptr;
    env.m_pPipeline = pipeline;
    env.m_pPageRect = &pageRect;
    DWORD flags = CDrawEnv::DrawContentDirectly;
    // Printing the selection leaves out the page's fill and background, which are never
    // selected: a frame left out answers 0, and a page whose fill answers 0 stops before it
    // draws its own frames, the selected ones among them.
    if (selectionOnly & 1)
        flags |= CDrawEnv::DrawOnlySelected;
    else if (client->check)
        flags |= CDrawEnv::DrawPageBackgrounds;
    env.m_nFlags = flags;
    env.m_pViewSelection = (selectionOnly & 1) ? client->view->GetSelection() : nullptr;
    // The tiles of pattern and texture fills are drawn by the fill module, as on screen.
    const UdxClientHooks fillHooks = {FillDrawPatternObject, nullptr, nullptr, nullptr, nullptr};
    UdxClientHooks previous{};
    const bool hooked = UdxExchangeClientHooks(pipeline, &fillHooks, &previous) != 0;
    frame->Draw(&env);
    if (hooked)
        UdxExchangeClientHooks(pipeline, &previous, nullptr);
    // The pipeline is the print run's, not the environment's.
    env.m_pPipeline = nullptr;
    return 1;
}

// The print dialog's panel. It finds the request through the print dialog, its parent.
INT_PTR CALLBACK PrintHookProc(HWND panel, UINT message, WPARAM wParam, LPARAM)
{
    HWND dialog = GetParent(panel);
    PrintJobBlock* job = PrnDlgJob(dialog);
    PrintRequest* request = job ? job->Request : nullptr;
    auto* client = request ? static_cast<PrintClient*>(request->AppData) : nullptr;
    if (!client)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG: {
        HWND combo = GetDlgItem(panel, kKindCombo);
        for (int kind = KindSlides; kind <= KindOutline; ++kind) {
            const LRESULT item = SendMessage(combo, CB_ADDSTRING, 0,
                                             reinterpret_cast<LPARAM>(ResLoadString(kPrintKindNames + static_cast<UINT>(kind))));
            SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), kind);
            if (kind == client->kind)
                SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
        }
        CheckDlgButton(panel, kBackgroundsCheck, client->check ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
            PostMessage(dialog, WM_COMMAND, LOWORD(wParam), 0);
            return TRUE;
        case kKindCombo: {
            if (HIWORD(wParam) != CBN_SELCHANGE)
                return FALSE;
            HWND combo = GetDlgItem(panel, kKindCombo);
            const LRESULT item = SendMessage(combo, CB_GETCURSEL, 0, 0);
            const int kind = item >= 0 ? static_cast<int>(SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0))
                                       : client->kind;
            if (kind != client->kind && kind >= KindSlides && kind <= KindOutline) {
                client->kind = kind;
                if (CShowDoc* doc = client->view->GetDocument())
                    PrintSetPageRange(doc, request);
                SendMessage(dialog, WM_COMMAND, PrnCmdPageKind, kCaptionKinds[kind]);
                PrnRefreshPrintDialog(dialog);
            }
            return TRUE;
        }
        case kBackgroundsCheck:
            client->check = IsDlgButtonChecked(panel, kBackgroundsCheck) == BST_CHECKED ? 1 : 0;
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

// The job starts from the program's printer (the one Print Setup chose, or the last one printed
// on), with the paper and orientation it was left with.
void startFromProgramPrinter(PrintJobBlock* job)
{
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_hDevNames)
        return;
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(app->m_hDevNames));
    if (!names)
        return;
    const char* base = reinterpret_cast<const char*>(names);
    const std::string device = base + names->wDeviceOffset;
    const std::string port = base + names->wOutputOffset;
    GlobalUnlock(app->m_hDevNames);
    const DEVMODE* mode = app->m_hDevMode ? static_cast<const DEVMODE*>(GlobalLock(app->m_hDevMode)) : nullptr;
    PrnJobUsePrinter(job, device.c_str(), port.c_str(), mode);
    if (mode)
        GlobalUnlock(app->m_hDevMode);
}

// A confirmed print leaves its printer, paper and orientation as the program's printer, so the
// next print starts from them: a paper turned for these pages is not asked about again.
void keepAsProgramPrinter(const PrintJobBlock* job)
{
    CWinApp* app = AfxGetApp();
    if (!app || !job->DeviceName || !job->DevMode)
        return;
    HGLOBAL names = PrintDlgNewDevNames(job->DeviceName, job->PortName, FALSE);
    HGLOBAL mode = GlobalAlloc(GMEM_MOVEABLE, sizeof(DEVMODE));
    void* bytes = mode ? GlobalLock(mode) : nullptr;
    if (!names || !bytes) {
        if (names)
            GlobalFree(names);
        if (mode)
            GlobalFree(mode);
        return;
    }
    std::memcpy(bytes, job->DevMode.get(), sizeof(DEVMODE));
    GlobalUnlock(mode);
    app->SelectPrinter(names, mode);
}

char* newPrintText(const char* text)
{
    char* buffer = new char[kTextSize]();
    std::strncpy(buffer, text ? text : "", kTextSize - 1);
    return buffer;
}

// Prepares the request of the view's page kind, asks (the print dialog, or the preview) and
// prints on OK.
void printFromView(CShowView* view, int (*ask)(PrintRequest*))
{
    PrintRequest* request = PrnRequestCreate();
    if (!request)
        return;
    startFromProgramPrinter(request->Job);
    CShowDoc* doc = view->GetDocument();
    PrintClient client{view, KindSlides, 0};
    if (view->IsKindOf(RUNTIME_CLASS(CSpeakerView)))
        client.kind = KindNotes;
    else if (view->IsKindOf(RUNTIME_CLASS(CHandoutView)))
        client.kind = KindHandouts;
    else if (view->IsKindOf(RUNTIME_CLASS(COutlineView)))
        client.kind = KindOutline;
    CWnd* main = AfxGetMainWnd();
    request->Owner = main ? main->GetSafeHwnd() : nullptr;
    request->UseDialog = 1;
    request->ShowProgress = 1;
    request->DialogOptions = kDialogOptions;
    request->ChildDialogInstance = ResGetResourceInstance();
    request->ChildDialogTemplate = kPanelTemplate;
    request->ChildDialogProc = reinterpret_cast<void*>(PrintHookProc);
    request->PageKind = kCaptionKinds[client.kind];
    request->ClientKind = 255;
    request->ColorContext = CRenderContext::GetApplicationColorContext();
    request->Title = newPrintText(ResLoadString(kProgramName));
    request->DocName = newPrintText(doc ? static_cast<LPCSTR>(doc->GetPathName()) : "");
    request->OutputDir = newPrintText("");
    request->OutputFile = newPrintText("");
    request->DrawPage = PrintRenderPage;
    request->AppData = &client;
    request->CurrentPage = 1;
    if (doc) {
        switch (client.kind) {
        case KindSlides: request->CurrentPage = doc->GetCurrentSlideIndex() + 1; break;
        case KindNotes: request->CurrentPage = doc->GetCurrentSpeakerNoteIndex() + 1; break;
        case KindHandouts: request->CurrentPage = doc->GetCurrentHandoutIndex() + 1; break;
        default: break;
        }
        PrintSetPageRange(doc, request);
    }
    client.check = 1;
    if (request->PageCount > 0 && ask(request)) {
        keepAsProgramPrinter(request->Job);
        PrnPrint(request);
    }
    // The outline may have laid out pages while its kind was chosen in the dialog.
    if (COutlineText* outline = printOutlineOf(view))
        outline->FreePrintPages();
    delete[] request->Title;
    delete[] request->DocName;
    delete[] request->OutputDir;
    delete[] request->OutputFile;
    delete[] request->PageListIn;
    request->Title = request->DocName = request->OutputDir = request->OutputFile = nullptr;
    request->PageListIn = nullptr;
    PrnRequestFree(request);
}

} // namespace

void CViewPrinter::Print(CShowView* pView)
{
    printFromView(pView, PrnShowPrintDialog);
}

void CViewPrinter::PrintPreview(CShowView* pView)
{
    printFromView(pView, PrnShowPreview);
}
