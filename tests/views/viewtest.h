// The fixture of the view tests: a presentation of several slides holding shapes, a title and
// a bitmap, shown in a frame window on the headless display, with helpers that read the screen
// at world points of a view.
#pragma once

#include "document/showdoc.h"
#include "foundation/worldrect.h"
#include "platform/framework/frame.h"
#include "tests/document/transactiontest.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <vector>

class CDrawObject;
class CDrawObjectFrame;
class CShowView;
class CSlideFrame;

namespace viewtest {

// The colours the fixture paints with.
constexpr COLORREF kBackground = RGB(0, 0, 255);
constexpr COLORREF kShape = RGB(255, 0, 0);
constexpr COLORREF kPicture = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The rectangles of the first slide's content, in world units (the page is 10 by 7.5 inches
// centred on the origin).
constexpr WorldRect kShapeRect = {-1000000, 700000, -400000, 200000};
constexpr WorldRect kPictureRect = {300000, 600000, 900000, 100000};
constexpr WorldRect kTitleRect = {-1000000, -200000, 1000000, -600000};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows a view of the class in a new frame window of 640 by 480 pixels at the screen's
    // origin and pumps until it is painted; the view is answered.
    CShowView* Show(CRuntimeClass* pViewClass);
    // A frame window at the rectangle showing a new view of the class on the document, not
    // yet painted; null when it could not be made (the frame deletes itself then).
    static CFrameWnd* OpenFrame(CShowDoc* pDoc, CRuntimeClass* pViewClass, const RECT& rect);
    void Pump();
    // The screen pixel under a world point of the view.
    COLORREF PixelAt(CShowView* pView, POINT world);
    COLORREF PixelAtDevice(CShowView* pView, POINT device);
    // Every screen pixel of the view's client area, row by row.
    static std::vector<COLORREF> ClientPixels(CShowView* pView);
    // Saves the screen as a PNG named after the test and the suffix in the test folder.
    void SavePng(const char* suffix);

    CShowDoc* m_pDoc = nullptr;
    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrame = nullptr; // the frame's window: the frame deletes itself when it goes
    // The first slide's shape frame.
    CDrawObjectFrame* m_pShape = nullptr;
    ResourceLibraryScope m_resources;
    // Views draw through the output pipeline.
    UdxTestLibrary m_output;
};

// A new frame of the content (taken) on top of the page at the world rectangle.
CDrawObjectFrame* AddFrame(CPageFrame* pPage, CDrawObject* pContent, const WorldRect& rect);

// A solid fill of the colour for a content object.
void GiveFill(CDrawObjectFrame* pFrame, COLORREF colour);

} // namespace viewtest
