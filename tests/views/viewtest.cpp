#include "tests/views/viewtest.h"

#include "colour/colour.h"
#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/pageformat.h"
#include "document/placeholdertext.h"
#include "document/slideframe.h"
#include "fills/fillhandle.h"
#include "objects/bitmapobject.h"
#include "objects/minidrawobject.h"
#include "platform/display/display.h"
#include "platform/framework/doctemplate.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "views/showview.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace viewtest {

CDrawObjectFrame* AddFrame(CPageFrame* pPage, CDrawObject* pContent, const WorldRect& rect)
{
    auto* pFrame = new CDrawObjectFrame(pContent);
    WorldRect at = rect;
    pFrame->SetRectAtTime(&at, nullptr);
    pPage->InsertChild(pFrame, nullptr, 1);
    pFrame->Release();
    return pFrame;
}

namespace {

// A bitmap of the screen's format in one colour.
WBitmapObject* newPicture(int cx, int cy, COLORREF colour)
{
    auto* pObject = new WBitmapObject;
    HDC hScreen = GetDC(nullptr);
    pObject->CreateBitmap(cx, cy, static_cast<UINT>(GetDeviceCaps(hScreen, PLANES)),
                          static_cast<UINT>(GetDeviceCaps(hScreen, BITSPIXEL)));
    ReleaseDC(nullptr, hScreen);
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, pObject->GetBitmap()->GetSafeHandle());
    HBRUSH hBrush = CreateSolidBrush(colour);
    RECT all{0, 0, cx, cy};
    FillRect(hdc, &all, hBrush);
    DeleteObject(hBrush);
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    return pObject;
}

} // namespace

void GiveFill(CDrawObjectFrame* pFrame, COLORREF colour)
{
    ColorValue value = {};
    value.model = ClrModelRGB;
    value.comp[0] = GetBValue(colour);
    value.comp[1] = GetGValue(colour);
    value.comp[2] = GetRValue(colour);
    WFillHandle* pFill = WFillHandle::WFillHandleFromColor(&value);
    // The content takes the handle.
    pFrame->GetContent()->SetFill(pFill);
}

void ViewTest::SetUp()
{
    SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
    ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
    platform::WinTestClearAnswers();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    ASSERT_TRUE(m_resources.IsLoaded());
    ASSERT_TRUE(m_output.IsStarted());
    m_pDoc = new CShowDoc;
    // The test deletes the document; closing the last frame must not.
    m_pDoc->m_bAutoDelete = FALSE;
    ASSERT_TRUE(m_pDoc->OnNewDocument());
    // Three slides; the first holds a shape, a picture and a title over a blue fill.
    while (m_pDoc->GetSlideCount() < 3)
        m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
    CPageFrame* pSlide = m_pDoc->GetSlide(0);
    const WorldRect unit = {0, 1000, 1000, 0};
    auto* pFill = new CDrawObjectFrame(new CMiniDrawObject(CMiniDrawObject::ShapeRect, unit));
    GiveFill(pFill, kBackground);
    pSlide->SetFillFrame(pFill);
    pFill->Release();
    m_pShape = AddFrame(pSlide, new CMiniDrawObject(CMiniDrawObject::ShapeRect, kShapeRect),
                        kShapeRect);
    GiveFill(m_pShape, kShape);
    AddFrame(pSlide, newPicture(16, 16, kPicture), kPictureRect);
    auto* pTitle = new CTitleTextObject(WorldRect{0, 0, 0, 0});
    pTitle->SetText("Views");
    AddFrame(pSlide, pTitle, kTitleRect);
    m_pDoc->SelectSlide(0);
}

namespace {

// A frame deletes itself when its window is destroyed (a test may close it): only a frame whose
// window is still there and still its own is destroyed here.
void destroyFrame(CFrameWnd* pFrame, HWND hFrame)
{
    if (pFrame && ::IsWindow(hFrame) && CWnd::FromHandlePermanent(hFrame) == pFrame)
        pFrame->DestroyWindow();
}

} // namespace

void ViewTest::TearDown()
{
    platform::WinTestAnswerMessageBox(nullptr, IDNO);
    destroyFrame(m_pFrame, m_hFrame);
    Pump();
    delete m_pDoc;
    platform::WinTestClearAnswers();
}

CShowView* ViewTest::Show(CRuntimeClass* pViewClass)
{
    destroyFrame(m_pFrame, m_hFrame);
    Pump();
    m_pFrame = OpenFrame(m_pDoc, pViewClass, CRect(0, 0, 640, 480));
    if (!m_pFrame)
        return nullptr;
    m_hFrame = m_pFrame->GetSafeHwnd();
    Pump();
    return dynamic_cast<CShowView*>(m_pFrame->GetActiveView());
}

CFrameWnd* ViewTest::OpenFrame(CShowDoc* pDoc, CRuntimeClass* pViewClass, const RECT& rect)
{
    auto* pFrame = new CFrameWnd;
    CCreateContext context;
    context.m_pNewViewClass = pViewClass;
    context.m_pCurrentDoc = pDoc;
    if (!pFrame->Create(nullptr, "Views", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(rect), nullptr,
                        nullptr, 0, &context))
        return nullptr;
    pFrame->InitialUpdateFrame(pDoc, TRUE);
    return pFrame;
}

void ViewTest::Pump()
{
    platform::WinPumpMessages();
}

COLORREF ViewTest::PixelAtDevice(CShowView* pView, POINT device)
{
    pView->ClientToScreen(&device);
    HDC hdc = GetDCEx(nullptr, nullptr, DCX_LOCKWINDOWUPDATE);
    COLORREF colour = GetPixel(hdc, device.x, device.y);
    ReleaseDC(nullptr, hdc);
    return colour;
}

std::vector<COLORREF> ViewTest::ClientPixels(CShowView* pView)
{
    RECT client{0, 0, 0, 0};
    pView->GetClientRect(&client);
    POINT origin{0, 0};
    pView->ClientToScreen(&origin);
    std::vector<COLORREF> out;
    out.reserve(static_cast<size_t>(client.right) * static_cast<size_t>(client.bottom));
    HDC hdc = GetDCEx(nullptr, nullptr, DCX_LOCKWINDOWUPDATE);
    for (LONG y = 0; y < client.bottom; ++y)
        for (LONG x = 0; x < client.right; ++x)
            out.push_back(GetPixel(hdc, origin.x + x, origin.y + y));
    ReleaseDC(nullptr, hdc);
    return out;
}

COLORREF ViewTest::PixelAt(CShowView* pView, POINT world)
{
    pView->LPtoDP(&world);
    return PixelAtDevice(pView, world);
}

void ViewTest::SavePng(const char* suffix)
{
    const char* root = std::getenv("VISTELLE_TEST_TMP");
    std::string dir = root && *root ? root : "/tmp";
    std::filesystem::create_directories(dir);
    const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = dir + "/" + pInfo->name() + "-" + suffix + ".png";
    EXPECT_TRUE(platform::DisplaySaveScreenPng(name.c_str())) << name;
}

} // namespace viewtest
