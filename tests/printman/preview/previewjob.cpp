#include "tests/printman/preview/previewjob.h"

#include "fills/fillrecords.h"
#include "foundation/res.h"
#include "platform/gdi/print.h"
#include "platform/window/window.h"
#include "platform/window/testhooks.h"
#include "printman/printrun.h"
#include "udx/udx.h"

namespace previewtest {

const COLORREF kPageColours[3] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 160, 0)};

namespace {

int drawSquare(WUdxHead* pipeline, LONG page, LONG, PrintRequest* request)
{
    auto* client = static_cast<PreviewClient*>(request->AppData);
    ++client->drawn;
    const COLORREF c = kPageColours[(page - 1) % 3];
    FillUniform fill{};
    fill.header.type = FillTypeUniform;
    fill.color.model = ClrModelRGB;
    fill.color.comp[0] = GetBValue(c);
    fill.color.comp[1] = GetGValue(c);
    fill.color.comp[2] = GetRValue(c);
    PSOptionsInit(&fill.psOptions);
    UdxAttributePair pair{&fill.header, nullptr, nullptr, 0, nullptr};
    const LONG left = (page - 1) * kInch;
    WorldRect square{left, kInch / 2, left + kInch, -kInch / 2};
    return UdxDrawRectFromBounds(pipeline, &pair, &square, nullptr, nullptr);
}

} // namespace

void MakeLetterJob(PrintJobBlock* job, int pages)
{
    job->PaperWidth = kLetterW;
    job->PaperHeight = kLetterH;
    job->PrintableWidth = 8 * kInch;
    job->PrintableHeight = 21 * kInch / 2;
    job->PrintableLeft = kInch / 4;
    job->PrintableTop = kInch / 4;
    job->PageCount = pages;
    job->Pages.reset(new PrintPageEntry[static_cast<size_t>(pages)], pages);
    job->PageList.reset(new LONG[static_cast<size_t>(pages)], pages);
    for (int i = 0; i < pages; ++i) {
        job->PageList[i] = i + 1;
        job->Pages[i].PageNumber = i + 1;
        job->Pages[i].Bounds = WorldRect{-2 * kInch, 3 * kInch / 2, 2 * kInch, -3 * kInch / 2};
    }
}

void PreviewJobTest::SetUp()
{
    platform::PrinterSetCupsEnabled(false);
    platform::WinTestClearAnswers();
    ASSERT_TRUE(m_library.IsStarted());
}

void PreviewJobTest::TearDown()
{
    FreeJob();
    platform::WinTestClearAnswers();
    platform::PrinterSetCupsEnabled(true);
}

void PreviewJobTest::FreeJob()
{
    if (m_parent)
        DestroyWindow(m_parent);
    if (m_job)
        PrnEngineStop(m_job);
    PrnRequestFree(m_request);
    m_parent = m_control = nullptr;
    m_job = nullptr;
    m_request = nullptr;
}

void PreviewJobTest::StartJob(int pages, LONG across, LONG down, LONG layout)
{
    m_request = PrnRequestCreate();
    ASSERT_NE(m_request, nullptr);
    m_request->UseDialog = 0;
    m_request->Interactive = 0;
    m_request->DrawPage = drawSquare;
    m_request->AppData = &m_client;
    m_request->PageCount = pages;
    m_request->FirstPage = 1;
    m_request->LastPage = pages;
    m_request->LayoutType = layout;
    m_request->PagesAcross = across;
    m_request->PagesDown = down;
    m_request->Precision = 45000000;
    m_request->PageRect = WorldRect{-4 * kInch, 3 * kInch, 4 * kInch, -3 * kInch};
    m_job = m_request->Job;
    PrnRequestToJob(m_job, m_request);
    ASSERT_EQ(PrnEngineStart(m_job), 1);
    PrnPreparePageList(m_job);
    ASSERT_EQ(m_job->PageCount, pages);
    ASSERT_EQ(PrnScanResources(m_job, 1, nullptr, 1), 1);
}

HWND PreviewJobTest::CreateControl(int width, int height)
{
    // The engine start registered the control's class.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "PreviewTestParent";
    RegisterClass(&wc);
    m_parent = CreateWindowEx(0, "PreviewTestParent", "Preview test", WS_POPUP | WS_VISIBLE, 0, 0, width + 20,
                              height + 20, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(m_parent, nullptr);
    m_control = CreateWindowEx(0, "TSL60_PreviewCtrl", "", WS_CHILD | WS_VISIBLE, 0, 0, width, height, m_parent,
                               reinterpret_cast<HMENU>(5055), ResGetResourceInstance(), nullptr);
    EXPECT_NE(m_control, nullptr);
    SendMessage(m_control, PrnMsgPreviewAttach, 0, reinterpret_cast<LPARAM>(m_job));
    EXPECT_NE(State(), nullptr);
    return m_control;
}

} // namespace previewtest
