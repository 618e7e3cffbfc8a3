// The geometry of graphic text: a single-paragraph story placed by its frame's matrix.
#include "objects/geotext.h"

#include "graphics/affinematrix.h"
#include "graphics/geoellipse.h"
#include "graphics/georect.h"
#include "graphics/path.h"
#include "objects/geotextpage.h"
#include "objects/textservices.h"
#include "objects/texttracker.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/window/window.h"
#include "text/texteditops.h"
#include "text/textenvironment.h"
#include "text/textsplit.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

IMPLEMENT_SERIAL(WGeoText, WGeoShape, VERSIONABLE_SCHEMA | 1)

namespace {

// The shared environment of all text geometries.
struct GeoTextState {
    CTextEnv* env = nullptr;
    bool ownsEnv = false;      // made here through the text engine
    bool fromServices = false; // one story counted with the content objects' text services
    TextHostCallbacks host{};
};

GeoTextState& geoTextState()
{
    static GeoTextState state;
    return state;
}

// The host of an environment made by the graphics layer: frames may always be repainted, and a
// long loop stops while the user drags (the mouse is captured and a move is waiting).
LONG CALLBACK geoTextHostProc(void* /*context*/, UINT message, UINT code, void* data)
{
    if (message != kTxtHostRequest)
        return 1;
    if (code == kTxtHostMayDraw) {
        if (data)
            static_cast<TextHostFrameBlock*>(data)->answer = 1;
        return 1;
    }
    if (code == kTxtHostAbortCheck) {
        MSG msg;
        const BOOL stop = GetCapture() != nullptr &&
                          PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE);
        if (data)
            static_cast<TextHostAbortBlock*>(data)->answer = stop ? 1 : 0;
        return stop ? 1 : 0;
    }
    return 0;
}

std::vector<WORD> widen(const char* psz, int nLength)
{
    std::vector<WORD> text;
    if (psz) {
        const int n = nLength < 0 ? static_cast<int>(std::strlen(psz)) : nLength;
        text.reserve(static_cast<size_t>(n) + 1);
        for (int i = 0; i < n && psz[i]; ++i)
            text.push_back(static_cast<BYTE>(psz[i]));
    }
    text.push_back(0);
    return text;
}

// The frame record of a new graphic text: a plain frame of one column with no width (the text
// sets its own) and the matrix of a translation to the point.
TextFrameShape newFrame(POINT point)
{
    TextFrameShape shape{};
    shape.frameFlags = kTxtFramePlain;
    shape.frameId = 1;
    shape.columnCount = 1;
    MatSetIdentity(&shape.transform);
    MatSetTranslation(&shape.transform, point.x, point.y);
    return shape;
}

} // namespace

void WGeoText::InitTextEnv(CTextEnv* pEnv)
{
    GeoTextState& state = geoTextState();
    if (state.env)
        return;
    if (pEnv) {
        state.env = pEnv;
        return;
    }
    // The content objects' text services share theirs, so that the presentation's archive
    // stores the fonts and styles of graphic texts with those of its other texts.
    if (CTextEnv* pShared = TextServicesAcquireStory()) {
        state.env = pShared;
        state.fromServices = true;
        return;
    }
    state.host = TextHostCallbacks{};
    state.host.hostWord1 = 4;
    state.host.hostProc = geoTextHostProc;
    state.env = TxtCreateEnv(&state.host);
    state.ownsEnv = state.env != nullptr;
}

void WGeoText::DoneTextEnv()
{
    GeoTextState& state = geoTextState();
    if (state.ownsEnv)
        TxtDestroyEnv(state.env);
    if (state.fromServices)
        TextServicesReleaseStory();
    state = GeoTextState{};
}

CTextEnv* WGeoText::GetTextEnv()
{
    InitTextEnv(nullptr);
    return geoTextState().env;
}

WGeoText::WGeoText()
{
    CreateStory(POINT{0, 0});
}

WGeoText::WGeoText(POINT point, const char* pszText) : WGeoShape(WorldRect{point.x, point.y, point.x, point.y})
{
    CreateStory(point);
    InsertText(pszText, -1);
}

WGeoText::WGeoText(const WGeoText& other) : WGeoShape(other)
{
    if (!other.m_pStory)
        return;
    m_pStory = std::make_unique<CTextStory>();
    m_pStory->ConstructCopy(*other.m_pStory, TRUE);
    if (!m_pStory->valid()) {
        m_pStory.reset();
        return;
    }
    if (TxtGetEditMode(m_pStory.get()) != 0)
        (void)TxtEndEdit(m_pStory.get(), nullptr, nullptr);
}

WGeoText::~WGeoText() = default;

void WGeoText::CreateStory(POINT point)
{
    CTextEnv* env = GetTextEnv();
    m_pStory = std::make_unique<CTextStory>();
    m_pStory->ConstructEmpty(env, newFrame(point), env ? TxtDefaultParaStyle(env, TRUE) : -1, TRUE);
    if (!m_pStory->valid())
        m_pStory.reset();
}

LONG WGeoText::FrameIndex() const
{
    return m_pStory ? m_pStory->FindFrame(1) : 0;
}

BOOL WGeoText::IsEmpty() const
{
    return !m_pStory || (m_pStory->ParagraphCount() == 1 && m_pStory->Paragraph(0)->length() == 0);
}

BOOL WGeoText::GetTextAttributes(TextAttrSet* pSet) const
{
    *pSet = TextAttrSet{};
    return m_pStory ? TxtGetRangeAttrs(m_pStory.get(), pSet, TRUE, 0, -1, FALSE) : FALSE;
}

BOOL WGeoText::SetTextAttributes(const TextAttrSet& set)
{
    if (!m_pStory)
        return FALSE;
    const BOOL done = TxtSetRangeAttrs(m_pStory.get(), set, TRUE, 0, -1);
    refreshBounds();
    return done;
}

BOOL WGeoText::SetRangeAttributes(LONG nStart, LONG nEnd, const TextAttrSet& set)
{
    if (!m_pStory || nStart >= nEnd)
        return FALSE;
    // The range is the selection of a short edit, which leaves no undo behind.
    if (!TxtBeginEdit(m_pStory.get(), 1, FrameIndex(), nullptr, FALSE, FALSE, 0))
        return FALSE;
    (void)TxtSetCaret(m_pStory.get(), nullptr, 0, nStart);
    (void)TxtSetSelectionEnd(m_pStory.get(), nullptr, 0, nEnd);
    const BOOL done = TxtSetRangeAttrs(m_pStory.get(), set, FALSE, -1, -1);
    (void)TxtEndEdit(m_pStory.get(), nullptr, nullptr);
    refreshBounds();
    return done;
}

void WGeoText::InsertText(const char* pszText, int nLength)
{
    if (!m_pStory)
        return;
    const std::vector<WORD> text = widen(pszText, nLength);
    (void)TxtInsertString(m_pStory.get(), text.data());
    refreshBounds();
}

LONG WGeoText::inWholeEdit(const std::function<LONG(CTextStory*)>& op)
{
    CTextStory* story = m_pStory.get();
    const BOOL wasEditing = TxtGetEditMode(story) != 0;
    if (!wasEditing && !TxtBeginEdit(story, 1, FrameIndex(), nullptr, FALSE, FALSE, 0))
        return 0;
    const LONG nResult = op(story);
    if (!wasEditing)
        (void)TxtEndEdit(story, nullptr, nullptr);
    return nResult;
}

LONG WGeoText::Find(const char* pszFind, LONG nOption)
{
    if (!m_pStory || !pszFind || !*pszFind)
        return 0;
    const std::vector<WORD> find = widen(pszFind, -1);
    return inWholeEdit([&](CTextStory* story) { return TxtFind(story, nullptr, find.data(), TRUE, nOption, nullptr); });
}

LONG WGeoText::ReplaceAll(const char* pszFind, const char* pszReplace, LONG nOption)
{
    if (!m_pStory || !pszFind || !*pszFind)
        return 0;
    const std::vector<WORD> find = widen(pszFind, -1);
    const std::vector<WORD> replace = widen(pszReplace, -1);
    const LONG nReplaced = inWholeEdit([&](CTextStory* story) {
        LONG nDone = 0;
        BOOL bFromStart = TRUE;
        // Each replacement is selected afterwards, so the next search starts after it; a
        // replacement that holds the find string is not searched again.
        while (TxtFind(story, nullptr, find.data(), bFromStart, nOption, nullptr)) {
            bFromStart = FALSE;
            if (!TxtReplaceSelection(story, nullptr, replace.data(), 0))
                break;
            ++nDone;
        }
        return nDone;
    });
    refreshBounds();
    return nReplaced;
}

// ---------------------------------------------------------------------------------------------
// Text along a path

namespace {

LONG pathKindOf(const WGeoShape* pGeometry)
{
    if (pGeometry->IsKindOf(RUNTIME_CLASS(WGeoRect)))
        return WGeoText::PathRectangle;
    if (pGeometry->IsKindOf(RUNTIME_CLASS(WGeoEllipse)))
        return WGeoText::PathEllipse;
    return WGeoText::PathOpen;
}

} // namespace

void WGeoText::CreateTracker()
{
    SetTracker(new WTextTracker(this));
}

BOOL WGeoText::FitToGeometry(WGeoShape* pGeometry, const TextPathFit& fit)
{
    std::unique_ptr<WPath> pPath(pGeometry ? pGeometry->CreatePath() : nullptr);
    if (!pPath)
        return FALSE;
    const LONG nKind = pathKindOf(pGeometry);
    return FitToPath(*pPath, fit, nKind, nKind == PathEllipse);
}

BOOL WGeoText::FitToPath(const WPath& path, const TextPathFit& fit, LONG nKind, BOOL bReversed)
{
    if (!m_pStory)
        return FALSE;
    const BOOL done = TxtFitToPath(m_pStory.get(), path.GetPoints(), path.GetTypes(), path.GetCount(),
                                   nKind, fit, bReversed);
    refreshBounds();
    return done;
}

BOOL WGeoText::RefitToGeometry(WGeoShape* pGeometry)
{
    TextPathFit fit{};
    return m_pStory && TxtGetPathFit(m_pStory.get(), &fit) && FitToGeometry(pGeometry, fit);
}

BOOL WGeoText::RefitToPath(const WPath& path, LONG nKind, BOOL bReversed)
{
    TextPathFit fit{};
    return m_pStory && TxtGetPathFit(m_pStory.get(), &fit) && FitToPath(path, fit, nKind, bReversed);
}

BOOL WGeoText::Straighten(BOOL bKeepShape)
{
    if (!m_pStory || !TxtHasPath(m_pStory.get()))
        return FALSE;
    (void)TxtRemovePath(m_pStory.get(), bKeepShape);
    refreshBounds();
    return TRUE;
}

BOOL WGeoText::SetParagraphFlag(LONG nValue)
{
    // Offsets of 0 given in world units, so that the size of each character does not matter.
    TextAttrSet set{};
    set.marks = kTxtMarkVertOffset;
    if (nValue & 1)
        set.marks |= kTxtMarkHorzOffset | kTxtMarkRotation;
    set.marks2 = kTxtMarks2Absolute;
    return SetTextAttributes(set);
}

// ---------------------------------------------------------------------------------------------
// The geometry interface

WGeoShape* WGeoText::Clone() const
{
    return new WGeoText(*this);
}

AffineMatrix WGeoText::frameMatrix() const
{
    TextFrameShape shape{};
    TxtGetFrameShape(m_pStory.get(), 1, &shape);
    return shape.transform;
}

void WGeoText::setFrameMatrix(const AffineMatrix& m)
{
    TextFrameShape shape{};
    TxtGetFrameShape(m_pStory.get(), 1, &shape);
    shape.transform = m;
    (void)TxtSetFrameShape(m_pStory.get(), 1, shape, FALSE);
    refreshBounds();
}

void WGeoText::refreshBounds()
{
    GetBounds(&m_bounds);
}

void WGeoText::GetBounds(WorldRect* pRect) const
{
    if (!m_pStory) {
        *pRect = m_bounds;
        return;
    }
    const LONG nFrame = FrameIndex();
    RECT box{0, 0, 0, 0};
    LONG first = 0, last = -1;
    if (m_pStory->LayoutThroughFrame(nFrame) && m_pStory->GetFrameLines(nFrame, FALSE, &first, &last)) {
        box = RECT{INT_MAX, INT_MIN, INT_MIN, INT_MAX};
        for (LONG i = first; i <= last; ++i) {
            const TextLine& line = *m_pStory->Line(i);
            box.left = std::min(box.left, line.x);
            box.right = std::max<LONG>(box.right, line.x + line.width);
            box.top = std::max<LONG>(box.top, line.y + line.ascent);
            box.bottom = std::min<LONG>(box.bottom, line.y - line.descent);
        }
    }
    POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
    const AffineMatrix m = frameMatrix();
    MatTransformPoints(corners, &m, 2);
    *pRect = WorldRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

WPath* WGeoText::CreatePath()
{
    TextOutlineHeader header{};
    POINT* points = nullptr;
    BYTE* types = nullptr;
    if (!m_pStory || !TxtBuildTextOutline(m_pStory.get(), &header, &points, &types, nullptr, nullptr) ||
        header.pointCount == 0) {
        std::free(points);
        std::free(types);
        WorldRect b;
        GetBounds(&b);
        auto* pPath = new WPath(1);
        pPath->MoveTo(b.left, b.top);
        return pPath;
    }
    const AffineMatrix m = frameMatrix();
    MatTransformPoints(points, &m, header.pointCount);
    auto* pPath = new WPath(points, types, header.pointCount);
    std::free(points);
    std::free(types);
    return pPath;
}

void WGeoText::Offset(LONG dx, LONG dy)
{
    if (!m_pStory)
        return;
    AffineMatrix m = frameMatrix();
    MatTranslate(&m, dx, dy);
    setFrameMatrix(m);
}

void WGeoText::Transform(const WAffineMatrix& matrix)
{
    if (!m_pStory)
        return;
    const AffineMatrix current = frameMatrix();
    WAffineMatrix frame(&current.a);
    frame.Concatenate(matrix);
    setFrameMatrix(frame.GetElements());
}

int WGeoText::IsTransformed() const
{
    if (!m_pStory)
        return 0;
    const AffineMatrix m = frameMatrix();
    return m.a != 1.0 || m.b != 0.0 || m.c != 0.0 || m.d != 1.0;
}

int WGeoText::GetTransform(WAffineMatrix* pMatrix) const
{
    if (pMatrix && m_pStory) {
        const AffineMatrix current = frameMatrix();
        *pMatrix = WAffineMatrix(&current.a);
    }
    return 1;
}

void WGeoText::Serialize(CArchive& ar)
{
    WGeoShape::Serialize(ar);
    TextArchiveStream stream{&ar};
    if (ar.IsStoring()) {
        if (!m_pStory)
            AfxThrowArchiveException(CArchiveException::generic);
        if (!TxtWriteStory(m_pStory.get(), &stream, TextArchiveStreamProc, nullptr, 0))
            TextArchiveThrow(stream);
        return;
    }
    m_pStory.reset();
    auto pStory = std::make_unique<CTextStory>();
    pStory->ConstructRead(GetTextEnv(), &stream, TextArchiveStreamProc, nullptr, 0);
    if (!pStory->valid())
        TextArchiveThrow(stream);
    m_pStory = std::move(pStory);
}

// ---------------------------------------------------------------------------------------------
// The text page

void WGeoText::AddPropertyPages(CWnd* /*pOwner*/, WPropertyPageSet& pages)
{
    GeoTextAddPropertyPage(pages);
}

void WGeoText::InitPropertyPages(CPropertySheet* pSheet, int nPhase)
{
    WGeoTextPage* pPage = nPhase == 1 ? GeoTextFindPage(pSheet) : nullptr;
    // A page the user is changing keeps what it shows.
    if (!pPage || pPage->IsModified())
        return;
    TextAttrSet set{};
    (void)GetTextAttributes(&set);
    pPage->LoadText(set);
}

int WGeoText::ApplyPropertyPage(CPropertyPage* pPage)
{
    auto* pTextPage = dynamic_cast<WGeoTextPage*>(pPage);
    TextAttrSet set{};
    if (!pTextPage || !pTextPage->TakeChanges(&set))
        return 0;
    return SetTextAttributes(set) ? 1 : 0;
}

int WGeoText::ApplyPropertyPages(CPropertySheet* pSheet)
{
    WGeoTextPage* pPage = GeoTextFindPage(pSheet);
    return pPage && pPage->ShouldApply() ? ApplyPropertyPage(pPage) : 0;
}
