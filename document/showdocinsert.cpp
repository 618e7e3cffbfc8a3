// Inserting objects of other programs: objects of a class or from a file, charts and maps, and
// the object placeholders of layouts.
#include "document/showdoc.h"

#include "document/createtransaction.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/groupframe.h"
#include "document/notemgr.h"
#include "document/oleobject.h"
#include "document/pageformat.h"
#include "document/preferences.h"
#include "document/showcntritem.h"
#include "foundation/res.h"
#include "foundation/worldrect.h"
#include "objects/templateobject.h"
#include "platform/framework/app.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/oleexchange.h"
#include "platform/framework/oleinsertdialog.h"
#include "platform/framework/view.h"
#include "platform/window/dialog.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The class registered under the program identifier of the resource string.
BOOL classOfString(UINT nString, CLSID* pClsid)
{
    const char* progId = ResLoadString(nString);
    return progId && *progId && SUCCEEDED(CLSIDFromProgID(progId, pClsid));
}

void tellFailure(UINT nString)
{
    AfxMessageBox(ResLoadString(nString), MB_OK);
}

// The message of a program that was there but made nothing: on top of everything, with the
// application's title.
void tellNotCreated(UINT nString)
{
    ::MessageBox(nullptr, ResLoadString(nString), AfxGetAppName(),
                 MB_OK | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_ICONEXCLAMATION);
}

// Message 135 naming what a chart or a link could not take.
void tellNotTaken(LPCSTR lpszWhat)
{
    std::string message = ResLoadString(CShowDoc::IDS_NOT_TAKEN);
    const size_t at = message.find("%s");
    if (at != std::string::npos)
        message.replace(at, 2, lpszWhat ? lpszWhat : "");
    AfxMessageBox(message.c_str(), MB_OK);
}

} // namespace

BOOL CShowDoc::GetChartClassID(CLSID* pClsid)
{
    return classOfString(IDS_CHART_PROGID, pClsid);
}

BOOL CShowDoc::GetMapClassID(CLSID* pClsid)
{
    return classOfString(IDS_MAP_PROGID, pClsid);
}

CNoteMgr* CShowDoc::GetNoteMgr()
{
    if (!m_pNoteMgr) {
        static const UINT kNoteCommands[] = {33167, 33168, 33169, 33170, 33171, 33172, 33135,
                                             33136, 33137, 33173, 33138, 33139, 33140, 33141};
        m_pNoteMgr = std::make_unique<CNoteMgr>();
        CNoteMgr::InitRecord record = {this, &CShowDoc::SetNoteFlag, &CShowDoc::GetNoteFlag, 0, kNoteCommands,
                                       static_cast<int>(sizeof kNoteCommands / sizeof kNoteCommands[0])};
        m_pNoteMgr->Init(record);
    }
    return m_pNoteMgr.get();
}

int CShowDoc::SetNoteFlag(COleClientItem* pItem, int nWhich, int nValue)
{
    auto* pShowItem = dynamic_cast<CShowCntrItem*>(pItem);
    CFrame* pFrame = pShowItem ? pShowItem->GetFrame() : nullptr;
    if (!pFrame)
        return 0;
    if (nWhich == 0)
        pFrame->SetVisible(nValue);
    else
        pFrame->SetOptionFlag(nValue);
    return 1;
}

int CShowDoc::GetNoteFlag(COleClientItem* pItem, int nWhich)
{
    auto* pShowItem = dynamic_cast<CShowCntrItem*>(pItem);
    CFrame* pFrame = pShowItem ? pShowItem->GetFrame() : nullptr;
    if (!pFrame)
        return 1;
    return nWhich == 0 ? pFrame->IsVisible() : pFrame->GetOptionFlag();
}

int CShowDoc::InsertItemFrame(CShowCntrItem* pItem, CGroupFrame* pGroup, CFrame* pAfter, const WorldRect* pRect,
                              CDrawObjectFrame* pFrame)
{
    if (!pItem)
        return 0;
    auto* pContent = new COleObject;
    pContent->SetItem(pItem);
    WorldRect given{0, 0, 0, 0};
    if (!pRect && pFrame) {
        pFrame->GetRectAtTime(&given, nullptr);
        pRect = &given;
    }
    // The box the object goes into.
    SIZE page = {0, 0};
    if (m_pSlideFormat)
        m_pSlideFormat->GetPageSize(&page);
    const bool bPoint = pRect && pRect->left == pRect->right && pRect->top == pRect->bottom;
    LONG width, height;
    if (!pRect) {
        width = 5 * page.cx / 8;
        height = 5 * page.cy / 8;
    } else if (bPoint) {
        width = page.cx / 2;
        height = page.cy / 2;
    } else {
        width = std::labs(pRect->right - pRect->left);
        height = std::labs(pRect->bottom - pRect->top);
    }
    SIZE extent = {0, 0};
    const BOOL bExtent = pItem->GetExtent(&extent);
    if (m_pPreferences && m_pPreferences->m_bProportionalInsert && bExtent && extent.cx != 0 && extent.cy != 0 &&
        width != 0) {
        const double w = extent.cx, h = extent.cy;
        if (h * width < height * w)
            height = static_cast<LONG>(h * width / w);
        else
            width = static_cast<LONG>(w * height / h);
    }
    if (pItem->IsRunning())
        pItem->SetExtent(SIZE{width / 100, height / 100});
    if (pItem->GetExtent(&extent)) {
        width = extent.cx * 100;
        height = extent.cy * 100;
    }
    WorldRect rect;
    const LONG hw = std::labs(width / 2), hh = std::labs(height / 2);
    if (!pRect) {
        rect = WorldRect{-hw, hh, hw, -hh};
    } else if (bPoint) {
        rect = WorldRect{pRect->left - hw, pRect->top + hh, pRect->left + hw, pRect->top - hh};
    } else {
        rect = *pRect;
        if (pFrame) {
            // The object is centred in the placeholder's rectangle.
            const LONG rectWidth = std::labs(pRect->right - pRect->left);
            const LONG rectHeight = std::labs(pRect->bottom - pRect->top);
            if (rectWidth != width)
                rect.left += std::labs((rectWidth - width) / 2);
            if (rectHeight != height)
                rect.top -= std::labs((rectHeight - height) / 2);
        }
        rect.right = rect.left + width;
        rect.bottom = rect.top - height;
    }
    if (pFrame) {
        pFrame->SetRectAtTime(&rect, nullptr);
        pFrame->SetContent(pContent);
        pItem->SetFrame(pFrame);
        return 1;
    }
    placeInNewFrame(pItem, pContent, pGroup, pAfter, &rect);
    return 1;
}

void CShowDoc::placeInNewFrame(CShowCntrItem* pItem, COleObject* pContent, CGroupFrame* pGroup, CFrame* pAfter,
                               const WorldRect* pRect)
{
    if (!pAfter && pGroup && pGroup->GetChildCount() > 0)
        pAfter = pGroup->GetLastChild();
    auto* pCreate = new CCreateDrawFrameTransaction(pGroup, pAfter, pContent, pRect, this);
    pCreate->Do(nullptr);
    pItem->SetFrame(pCreate->GetLastCreated());
    if (pGroup && pGroup->GetDocument())
        AddTransaction(pCreate);
    else
        delete pCreate;
}

namespace {

// A new item of the class made and placed by the document, else deleted: the item, or null
// (bCreated tells whether the object was made at all).
template <class Item>
Item* createAndPlace(CShowDoc* pDoc, REFCLSID clsid, CGroupFrame* pGroup, CFrame* pAfter, const WorldRect* pRect,
                     CDrawObjectFrame* pFrame, bool* pbCreated)
{
    CWaitCursor wait;
    auto* pItem = new Item(pDoc);
    *pbCreated = pItem->CreateNewItem(clsid) && pItem->UpdateLink();
    if (!*pbCreated || !pDoc->InsertItemFrame(pItem, pGroup, pAfter, pRect, pFrame)) {
        pItem->Delete();
        return nullptr;
    }
    return pItem;
}

// The chart or map program: how its class is found, its two messages (the second shown on
// top of everything when bNotCreatedOnTop) and the verb its new object is told once placed.
struct ProgramObject {
    BOOL (*getClass)(CLSID*);
    UINT nNoServer;
    UINT nNotCreated;
    bool bNotCreatedOnTop;
    LONG nVerb;
};

template <class Item>
Item* insertProgramObject(CShowDoc* pDoc, const ProgramObject& program, CView* pView, CGroupFrame* pGroup,
                          CFrame* pAfter, const WorldRect* pRect, CDrawObjectFrame* pFrame)
{
    if (!pView)
        return nullptr;
    CLSID clsid;
    if (!program.getClass(&clsid)) {
        tellFailure(program.nNoServer);
        return nullptr;
    }
    bool bCreated = false;
    Item* pItem = createAndPlace<Item>(pDoc, clsid, pGroup, pAfter, pRect, pFrame, &bCreated);
    if (!bCreated && program.bNotCreatedOnTop)
        tellNotCreated(program.nNotCreated);
    else if (!bCreated)
        tellFailure(program.nNotCreated);
    if (pItem)
        pItem->DoVerb(program.nVerb, pView);
    return pItem;
}

} // namespace

CChartObjItem* CShowDoc::InsertChart(CView* pView, CGroupFrame* pGroup, CFrame* pAfter, const WorldRect* pRect,
                                     CDrawObjectFrame* pFrame)
{
    const ProgramObject chart = {&CShowDoc::GetChartClassID, IDS_NO_CHART_SERVER, IDS_CHART_NOT_CREATED, true,
                                 OLEIVERB_HIDE};
    return insertProgramObject<CChartObjItem>(this, chart, pView, pGroup, pAfter, pRect, pFrame);
}

CChartObjItem* CShowDoc::InsertChartAt(CView* pView, CGroupFrame* pGroup, CFrame* pAfter, const WorldRect* pRect)
{
    if (!pView)
        return nullptr;
    CLSID clsid;
    if (!GetChartClassID(&clsid)) {
        tellFailure(IDS_NO_CHART_SERVER);
        return nullptr;
    }
    CWaitCursor wait;
    auto* pItem = new CChartObjItem(this);
    if (!pItem->CreateNewItem(clsid) || !pItem->UpdateLink()) {
        pItem->Delete();
        tellNotCreated(IDS_CHART_NOT_CREATED);
        return nullptr;
    }
    auto* pContent = new COleObject;
    pContent->SetItem(pItem);
    placeInNewFrame(pItem, pContent, pGroup, pAfter, pRect);
    pItem->DoVerb(10, pView);
    return pItem;
}

CChartObjItem* CShowDoc::InsertChartWithText(CView* pView, LPCSTR lpszText, CGroupFrame* pGroup, CFrame* pAfter)
{
    CChartObjItem* pItem = InsertChart(pView, pGroup, pAfter, nullptr, nullptr);
    if (!pItem || pItem->SetChartText(lpszText))
        return pItem;
    tellNotTaken(lpszText);
    removeChartFrame(pItem);
    return nullptr;
}

CChartObjItem* CShowDoc::InsertChartWithData(CView* pView, HGLOBAL hData, CGroupFrame* pGroup, CFrame* pAfter,
                                             const WorldRect* pRect)
{
    CChartObjItem* pItem = InsertChartAt(pView, pGroup, pAfter, pRect);
    if (!pItem || pItem->SetChartData(hData))
        return pItem;
    removeChartFrame(pItem);
    return nullptr;
}

void CShowDoc::removeChartFrame(CChartObjItem* pItem)
{
    // The new chart frame is deleted as an undo step of its own after the insertion's.
    if (CFrame* pFrame = pItem->GetFrame()) {
        CFrameSelection selection;
        selection.Select(pFrame, 1, 0, 0);
        BeginUndoStep(IDS_UNDO_DELETE);
        auto* pDelete = new CDeleteFrameSelectionTransaction(&selection, this);
        pDelete->Do(nullptr);
        AddTransaction(pDelete);
        selection.DeselectAll(0);
    }
    pItem->Close(OLECLOSE_NOSAVE);
}

CChartObjItem* CShowDoc::InsertNewChart(CView* pView, CGroupFrame* pGroup, CFrame* pAfter, const WorldRect* pRect,
                                        CDrawObjectFrame* pFrame)
{
    CLSID clsid;
    if (!GetChartClassID(&clsid))
        return nullptr;
    return InsertChart(pView, pGroup, pAfter, pRect, pFrame);
}

CMapItem* CShowDoc::InsertMap(CView* pView, CGroupFrame* pGroup, CFrame* pAfter, const WorldRect* pRect,
                              CDrawObjectFrame* pFrame)
{
    const ProgramObject map = {&CShowDoc::GetMapClassID, IDS_NO_MAP_SERVER, IDS_MAP_NOT_CREATED, false,
                               OLEIVERB_SHOW};
    return insertProgramObject<CMapItem>(this, map, pView, pGroup, pAfter, pRect, pFrame);
}

int CShowDoc::InsertObjectFromClass(CView* pView, CGroupFrame* pGroup, REFCLSID clsid, const WorldRect* pRect,
                                    CDrawObjectFrame* pFrame)
{
    if (!pView)
        return 0;
    bool bCreated = false;
    CShowCntrItem* pItem = createAndPlace<CShowCntrItem>(this, clsid, pGroup, nullptr, pRect, pFrame, &bCreated);
    if (!pItem) {
        tellFailure(IDS_INSERT_FAILED);
        return 0;
    }
    pItem->DoVerb(OLEIVERB_SHOW, pView);
    return 1;
}

int CShowDoc::InsertObjectFromFile(CView* pView, CGroupFrame* pGroup, LPCSTR lpszFileName, BOOL bLink,
                                   const WorldRect* pRect, CDrawObjectFrame* pFrame)
{
    if (!pView)
        return 0;
    CWaitCursor wait;
    auto* pItem = new CShowCntrItem(this);
    const BOOL bCreated = bLink ? pItem->CreateLinkFromFile(lpszFileName) : pItem->CreateFromFile(lpszFileName);
    if (!bCreated || !pItem->UpdateLink() || !InsertItemFrame(pItem, pGroup, nullptr, pRect, pFrame)) {
        pItem->Delete();
        tellFailure(IDS_INSERT_FAILED);
        return 0;
    }
    pItem->notifyFrameChanged();
    pItem->DoVerb(OLEIVERB_SHOW, pView);
    return 1;
}

CShowCntrItem* CShowDoc::CreateEmbeddedItem(CView* pView, HGLOBAL hImage, CGroupFrame* pGroup, CFrame* pAfter,
                                            const WorldRect* pRect)
{
    if (!pView)
        return nullptr;
    auto* pItem = new CShowCntrItem(this);
    if (!OleItemCreateFromImage(pItem, hImage) || !InsertItemFrame(pItem, pGroup, pAfter, pRect, nullptr)) {
        pItem->Delete();
        return nullptr;
    }
    return pItem;
}

CShowCntrItem* CShowDoc::CreateLinkedItem(CView* pView, LPCSTR lpszFileName, CGroupFrame* pGroup, CFrame* pAfter,
                                          const WorldRect* pRect)
{
    if (!pView)
        return nullptr;
    CWaitCursor wait;
    auto* pItem = new CShowCntrItem(this);
    if (!lpszFileName || !pItem->CreateLinkFromFile(lpszFileName) || !pItem->UpdateLink() ||
        !InsertItemFrame(pItem, pGroup, pAfter, pRect, nullptr)) {
        pItem->Delete();
        tellNotTaken(lpszFileName);
        return nullptr;
    }
    // A link is closed once placed: it draws the picture it took from its file.
    pItem->Close();
    return pItem;
}

int CShowDoc::FillPlaceholder(CView* pView, CDrawObjectFrame* pFrame)
{
    auto* pPlaceholder = pFrame ? dynamic_cast<WTemplateObject*>(pFrame->GetContent()) : nullptr;
    if (!pPlaceholder)
        return 0;
    CGroupFrame* pGroup = pFrame->GetParent();
    switch (pPlaceholder->GetPlaceholderKind()) {
    case KindOleObject: {
        COleInsertDialog dialog(COleInsertDialog::IOF_SELECTCREATENEW, pView);
        CLSID chart;
        if (GetChartClassID(&chart))
            dialog.ExcludeClass(chart);
        if (dialog.DoModal() != IDOK)
            break;
        BeginUndoStep(IDS_UNDO_INSERT_OBJECT);
        if (dialog.GetSelectionType() == COleInsertDialog::createNewItem)
            InsertObjectFromClass(pView, pGroup, dialog.GetClassID(), nullptr, pFrame);
        else
            InsertObjectFromFile(pView, pGroup, dialog.GetPathName(),
                                 dialog.GetSelectionType() == COleInsertDialog::linkToFile, nullptr, pFrame);
        break;
    }
    // The undo step opens only for a registered program: without one the document and its
    // history stay as they were.
    case KindChartObject: {
        CLSID clsid;
        if (GetChartClassID(&clsid))
            BeginUndoStep(IDS_UNDO_INSERT_OBJECT);
        InsertNewChart(pView, pGroup, nullptr, nullptr, pFrame);
        break;
    }
    case KindMapObject: {
        CLSID clsid;
        if (GetMapClassID(&clsid))
            BeginUndoStep(IDS_UNDO_INSERT_OBJECT);
        InsertMap(pView, pGroup, nullptr, nullptr, pFrame);
        break;
    }
    default:
        break;
    }
    return 1;
}
