// The text actor's pieces: splitting a copy of the frame's text into pieces, giving each its
// life and its keys, and drawing them while the animation plays.
#include "document/anim/animtextactor.h"

#include "document/anim/animactor.h"
#include "document/anim/transition.h"
#include "document/drawobjectframe.h"
#include "document/framecollection.h"
#include "document/pageformat.h"
#include "document/showdoc.h"
#include "objects/drawenv.h"
#include "objects/textobject.h"
#include "text/textsplit.h"

#include <cmath>
#include <vector>

namespace {

LONG splitLevelOf(LONG nOption)
{
    switch (nOption) {
    case WAnimTextActor::SplitParagraphs: return kTxtSplitParagraphs;
    case WAnimTextActor::SplitLines: return kTxtSplitLines;
    case WAnimTextActor::SplitWords: return kTxtSplitWords;
    default: return kTxtSplitNone;
    }
}

// One key of a motion: the way from the off-page place to home at a fraction of the time.
struct MotionRow {
    double dWay;
    double dTime;
};

const std::vector<MotionRow>& motionRows(LONG nMotion)
{
    static const std::vector<MotionRow> rows[] = {
        {{0, 0}, {1, 1}},
        {{0, 0}, {0.25, 0.1}, {0.5, 0.2}, {0.75, 0.4}, {1, 1}},
        {{0, 0}, {0.25, 0.6}, {0.5, 0.8}, {0.75, 0.9}, {1, 1}},
        {{0, 0}, {1, 0.66666}, {0.875, 0.75}, {0.75, 0.83333}, {0.875, 0.916666}, {1, 1}},
        {{0, 0}, {1, 0.7}, {0.7, 0.775}, {1, 0.825}, {0.85, 0.9}, {1, 1}},
        {{0, 0}, {1.15, 0.8}, {1.2, 0.85}, {1.15, 0.9}, {1, 1}},
    };
    static const std::vector<MotionRow> none;
    return nMotion >= 0 && nMotion < 6 ? rows[nMotion] : none;
}

WTime framesTime(LONG nFrames)
{
    WTime time;
    time.SetFrames(nFrames < 0 ? 0 : nFrames);
    return time;
}

LONG framesOf(const WTime* pTime)
{
    return pTime ? pTime->GetTotalFrames() : 0;
}

AnimPair between(AnimPair from, AnimPair to, double dWay)
{
    return AnimPair{from.x + static_cast<LONG>(std::trunc((to.x - from.x) * dWay)),
                    from.y + static_cast<LONG>(std::trunc((to.y - from.y) * dWay))};
}

std::unique_ptr<CTextStory> copyOf(const CTextStory& source)
{
    auto pCopy = std::make_unique<CTextStory>();
    pCopy->ConstructCopy(source, FALSE);
    if (!pCopy->valid())
        return nullptr;
    return pCopy;
}

// Whether the story holds anything that draws: a piece of blanks is no piece.
bool hasInk(const CTextStory& story)
{
    for (LONG p = 0; p < story.ParagraphCount(); ++p) {
        const CTextPara& para = *story.Paragraph(p);
        for (LONG i = 0; i < para.length(); ++i)
            if (para.CellAt(i)->code > 32)
                return true;
    }
    return false;
}

} // namespace

BOOL WAnimTextActor::Rebuild()
{
    ClearPieces();
    m_bLayoutDirty = 0;
    const LONG nLevel = splitLevelOf(m_nSplitOption);
    CFrame* pFrame = GetFrame();
    if (nLevel == kTxtSplitNone || !pFrame || !pFrame->IsKind(KindDrawObjectFrame))
        return FALSE;
    const auto* pContent =
        dynamic_cast<const CTextObject*>(static_cast<CDrawObjectFrame*>(pFrame)->GetContent());
    if (!pContent)
        return FALSE;
    auto* pSource = const_cast<CTextStory*>(pContent->GetStory());
    if (!pSource || !pSource->valid() || TxtGetSplitLevel(pSource) == kTxtSplitNone)
        return FALSE;
    std::unique_ptr<CTextStory> pCopy = copyOf(*pSource);
    if (!pCopy)
        return FALSE;

    // The frame's transitions move to the actor, which hands them to every piece.
    WTransition* pEntry = pFrame->GetEntryTransition();
    WTransition* pExit = pFrame->GetExitTransition();
    for (auto [pTaken, ppHeld] : {std::pair{pEntry, &m_pEntryTransition}, std::pair{pExit, &m_pExitTransition}}) {
        if (!pTaken)
            continue;
        if (*ppHeld)
            (*ppHeld)->Release();
        *ppHeld = pTaken;
    }
    if (pEntry || pExit)
        pFrame->SetTransitions(nullptr, nullptr);

    if (!SplitInto(std::move(pCopy), nLevel))
        return FALSE;
    return Layout();
}

BOOL WAnimTextActor::SplitInto(std::unique_ptr<CTextStory> pStory, LONG nLevel)
{
    // Pieces go in at the front, so the last piece is made first: the collection then holds
    // the pieces in reading order, the order in which they enter.
    CFrame* pLastText = nullptr;
    TakeApart(std::move(pStory), POINT{0, 0}, nLevel, pLastText);
    return m_nPieceCount > 0;
}

void WAnimTextActor::TakeApart(std::unique_ptr<CTextStory> pStory, POINT at, LONG nLevel,
                               CFrame*& pLastText)
{
    const LONG own = TxtGetSplitLevel(pStory.get());
    const bool bSeparate = m_bBulletsSeparate != 0;
    // A story splits on while it splits at least as finely as asked; a leading bullet comes
    // off as a piece of its own when bullets are separate, else its paragraph splits into lines.
    const bool bFurther = own == kTxtSplitBullet ? bSeparate || nLevel <= kTxtSplitLines
                                                 : own != kTxtSplitNone && own >= nLevel;
    if (bFurther) {
        const LONG step = own == kTxtSplitBullet && !bSeparate ? kTxtSplitLines : own;
        bool bSplit = false;
        std::unique_ptr<CTextStory> pBullet;
        POINT bulletAt{};
        for (;;) {
            CTextStory* pMade = nullptr;
            POINT offset{};
            if (!TxtSplitStory(pStory.get(), step, &pMade, &offset))
                break;
            bSplit = true;
            const POINT partAt{at.x + offset.x, at.y + offset.y};
            if (step == kTxtSplitBullet) {
                pBullet.reset(pMade);
                bulletAt = partAt;
                break;
            }
            TakeApart(std::unique_ptr<CTextStory>(pMade), partAt, nLevel, pLastText);
            if (TxtGetSplitLevel(pStory.get()) != own)
                break;
        }
        if (bSplit) {
            TakeApart(std::move(pStory), at, nLevel, pLastText);
            // The paragraph's bullet goes with its first text piece, made just before.
            if (pBullet)
                if (CFrame* pPiece = MakePiece(std::move(pBullet), bulletAt, TRUE)) {
                    if (pLastText)
                        m_bulletMap[pLastText] = pPiece;
                    pLastText = nullptr;
                }
            return;
        }
    }
    if (!hasInk(*pStory))
        return;
    if (CFrame* pPiece = MakePiece(std::move(pStory), at, FALSE))
        pLastText = pPiece;
}

CFrame* WAnimTextActor::MakePiece(std::unique_ptr<CTextStory> pStory, POINT displacement, int bBullet)
{
    if (!pStory->LayoutThroughFrame(0) || pStory->LineCount() == 0)
        return nullptr;
    WorldRect rect;
    GetFrame()->GetRect(&rect, nullptr);
    WorldRectOffset(&rect, displacement.x, displacement.y);
    auto* pText = new CTextObject(rect);
    if (CTextStory* pOwn = pText->GetStory())
        pOwn->ConstructCopy(*pStory, FALSE);
    auto* pPiece = new CDrawObjectFrame(pText);
    pPiece->SetRectAtTime(&rect, nullptr);
    pPiece->SetDocument(GetFrame()->GetDocument());
    for (WTransition* pHeld : {m_pEntryTransition, m_pExitTransition})
        if (pHeld)
            ++pHeld->m_nRefCount;
    pPiece->SetTransitions(m_pEntryTransition, m_pExitTransition);
    if (bBullet) {
        m_pBulletPieces->InsertAt(0, pPiece);
        ++m_nBulletPieceCount;
    } else {
        m_pPieces->InsertAt(0, pPiece);
        ++m_nPieceCount;
    }
    return pPiece;
}

BOOL WAnimTextActor::Layout()
{
    CFrame* pFrame = GetFrame();
    const LONG nStart = framesOf(pFrame->GetStartTime());
    const LONG nLife = framesOf(pFrame->GetEndTime()) - nStart;
    const LONG E = m_entryDuration.GetTotalFrames(), X = m_exitDuration.GetTotalFrames();
    const LONG n = m_nPieceCount;
    if (E + X > nLife + 1 || n >= E)
        return FALSE;
    const auto e = static_cast<LONG>(std::trunc(static_cast<double>(E) / n));
    const auto x = static_cast<LONG>(std::trunc(static_cast<double>(X) / n));
    if (m_pBuildStepLength)
        m_pBuildStepLength->SetFrames(e);
    const LONG nDelay = m_bulletDelay.GetTotalFrames();
    const LONG d = m_nBulletTiming == BulletsAhead ? -nDelay : m_nBulletTiming == BulletsBehind ? nDelay : 0;
    const bool bEntryMoves = m_nEntryMotion != TextMotionNone;
    const bool bExitMoves = m_nExitMotion != TextMotionNone;
    Window entry = bEntryMoves ? Window{0, e} : Window{0, 0};
    Window exit = bExitMoves ? Window{nLife - n * x, nLife - (n - 1) * x} : Window{nLife, nLife};
    for (int i = 0; i < m_pPieces->GetCount(); ++i) {
        CFrame* pPiece = m_pPieces->GetFrameAt(i);
        AnimatePiece(pPiece, entry, exit, 0);
        if (CFrame* pBullet = GetBulletOf(pPiece)) {
            Window bulletEntry{entry.start + d, entry.end + d};
            Window bulletExit{exit.start + d, exit.end + d};
            if (bulletEntry.start == bulletEntry.end)
                ++bulletEntry.end;
            if (bulletExit.start == bulletExit.end)
                --bulletExit.start;
            AnimatePiece(pBullet, bulletEntry, bulletExit, 1);
        }
        if (bEntryMoves) {
            entry.start += e;
            entry.end += e;
        }
        if (bExitMoves) {
            exit.start += x;
            exit.end += x;
        }
    }
    return TRUE;
}

AnimPair WAnimTextActor::HomeAt(LONG nFrames)
{
    CFrame* pFrame = GetFrame();
    const WTime at = framesTime(nFrames);
    WorldRect there, here;
    pFrame->GetRectAtTime(&there, &at);
    pFrame->GetRect(&here, nullptr);
    return AnimPair{there.left - here.left, there.top - here.top};
}

AnimPair WAnimTextActor::OffPage(const WorldRect& rect, LONG nPosition, int bEntry) const
{
    LONG W = 0, H = 0;
    if (const auto* pDoc = dynamic_cast<const CShowDoc*>(GetFrame()->GetDocument()))
        if (const CPageFormat* pFormat = pDoc->GetSlideFormat()) {
            W = pFormat->GetPageWidth();
            H = pFormat->GetPageHeight();
        }
    const LONG w = W / 2, h = H / 2;
    const LONG L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    const POINT custom = bEntry ? m_customEntry : m_customExit;
    switch (nPosition) {
    case 0: return {-w - R, h - B};
    case 1: return {w - L, h - B};
    case 2: return {-w - R, -h - T};
    case 3: return {w - L, -h - T};
    case 4: return {0, h - B};
    case 5: return {-w - R, 0};
    case 6: return {w - L, 0};
    case 7: return {0, -h - T};
    case 8: return {-L, -T};
    case PositionCustom: return {-L + custom.x, -T + custom.y};
    default: return {w - L, h - T};
    }
}

void WAnimTextActor::AnimatePiece(CFrame* pPiece, Window entry, Window exit, int bBullet)
{
    CFrame* pFrame = GetFrame();
    const LONG nFrameStart = framesOf(pFrame->GetStartTime());
    const WTime start = framesTime(nFrameStart + entry.start);
    const WTime end = framesTime(nFrameStart + exit.end);
    pPiece->SetStartTime(&start);
    pPiece->SetEndTime(&end);

    WAnimObject* pAnimation = pPiece->GetAnimObject();
    if (pAnimation && pAnimation->IsKindOf(RUNTIME_CLASS(WAnimActor))) {
        pAnimation->ClearKeys();
    } else {
        auto* pActor = new WAnimActor(pPiece);
        pPiece->SetAnimObject(pActor, 1);
        pActor->Release();
        pAnimation = pActor;
    }
    // Keys are set at times relative to the piece's start.
    WOrientation keys(pAnimation->Orientation());
    LONG nLastKey = -1;
    auto setKey = [&](LONG nAt, AnimPair value) {
        if (nAt == nLastKey)
            return;
        keys.SetOffsetKey(framesTime(nAt), value);
        nLastKey = nAt;
    };

    WorldRect rect;
    pPiece->GetRect(&rect, nullptr);
    const LONG nEntryLength = entry.end - entry.start;
    const AnimPair home = HomeAt(entry.end);
    if (m_nEntryMotion == TextMotionNone) {
        setKey(nEntryLength, home);
    } else {
        const AnimPair off = OffPage(rect, bBullet ? m_nBulletEntryPosition : m_nEntryPosition, 1);
        for (const MotionRow& row : motionRows(m_nEntryMotion))
            setKey(static_cast<LONG>(std::trunc(row.dTime * nEntryLength)), between(off, home, row.dWay));
    }

    // Between entry and exit the piece follows the frame's own motion path.
    const WOrientation& own = Orientation();
    for (LONG k = 0; k < own.GetKeyCount(WOrientation::TrackOffset); ++k) {
        const LONG nAt = framesOf(own.GetKeyTime(k, WOrientation::TrackOffset)) - entry.start;
        if (nAt > nEntryLength && nAt <= exit.start - entry.start)
            setKey(nAt, own.GetKeyValue(k, WOrientation::TrackOffset));
    }

    if (m_nExitMotion != TextMotionNone) {
        const AnimPair leaving = HomeAt(exit.start);
        const AnimPair off = OffPage(rect, bBullet ? m_nBulletExitPosition : m_nExitPosition, 0);
        const LONG nBase = exit.start - entry.start;
        setKey(nBase, leaving);
        const std::vector<MotionRow>& rows = motionRows(m_nExitMotion);
        for (auto it = rows.rbegin() + 1; it != rows.rend(); ++it)
            setKey(nBase + static_cast<LONG>(std::trunc((1 - it->dTime) * (exit.end - exit.start))),
                   between(off, leaving, it->dWay));
    }
    pAnimation->SetOrientation(keys);
}

int WAnimTextActor::Render(CDrawEnv* pEnv)
{
    if (!pEnv || !pEnv->m_pTime)
        return 0;
    const bool bAnimView = pEnv->IsAnimView();
    const bool bPlayingView =
        (pEnv->m_nFlags & CDrawEnv::ScreenRendering) && bAnimView && !pEnv->IsAnimViewStopped();
    const bool bShow = (pEnv->m_nFlags & CDrawEnv::ShowMode) == CDrawEnv::ShowMode && !bAnimView;
    if (!bPlayingView && !bShow)
        return 0;
    CFrame* pFrame = GetFrame();
    if (!pFrame || !pFrame->IsTimeWithin(pEnv->m_pTime))
        return 1;
    if (m_bLayoutDirty)
        Rebuild();
    WOffsetScaleRecord* pRecord = pEnv->m_pRecord;
    pEnv->m_pRecord = nullptr;
    DrawPieces(pEnv);
    pEnv->m_pRecord = pRecord;
    return 1;
}

void WAnimTextActor::DrawPieces(CDrawEnv* pEnv)
{
    const bool bShow = (pEnv->m_nFlags & CDrawEnv::ShowMode) == CDrawEnv::ShowMode;
    if (m_nBuildMode == 1 && bShow && m_pBuildStepClock && m_pBuildStepLength) {
        CFrame* pFrame = GetFrame();
        const LONG nNow = framesOf(pEnv->m_pTime);
        const bool bAtStart = nNow == framesOf(pFrame->GetStartTime());
        const bool bShowWindow = s_pfnShowPause && pEnv->m_hOtherWnd;
        auto pause = [&] {
            if (bShowWindow)
                s_pfnShowPause(pEnv->m_hOtherWnd);
        };
        // The build moves on once per show frame: drawing again at a frame it has already
        // reached (the window uncovered while the show waits for the next piece) shows the
        // pieces as they stand.
        bool bStep = true;
        if (bAtStart) {
            if (m_buildStartClock.GetHours() == kBuildResetHours) {
                m_buildStartClock = *pEnv->m_pTime;
                pause();
            }
        } else if (nNow <= m_buildStartClock.GetTotalFrames()) {
            bStep = false;
        } else {
            m_buildStartClock = framesTime(m_buildStartClock.GetTotalFrames() + 1);
        }
        if (bStep && m_nBuildStepCount < m_nPieceCount) {
            if (bAtStart) {
                m_pBuildStepClock->SetFrames(1);
                m_nBuildStepCount = 0;
            } else if (m_pBuildStepClock->GetTotalFrames() < m_pBuildStepLength->GetTotalFrames()) {
                m_pBuildStepClock->SetFrames(m_pBuildStepClock->GetTotalFrames() + 1);
            } else if (bShowWindow) {
                pause();
                m_pBuildStepClock->SetFrames(1);
                ++m_nBuildStepCount;
            } else {
                m_nBuildStepCount = m_nPieceCount;
            }
        }
    }
    for (int i = 0; i < m_pPieces->GetCount(); ++i)
        if (CFrame* pPiece = m_pPieces->GetFrameAt(i))
            pPiece->Draw(pEnv);
    if (m_bBulletsSeparate)
        for (int i = 0; i < m_pBulletPieces->GetCount(); ++i)
            if (CFrame* pBullet = m_pBulletPieces->GetFrameAt(i))
                pBullet->Draw(pEnv);
}

int WAnimTextActor::InvalidateIfChanged(CDrawEnv* pEnv, int bWithPath, POINT origin)
{
    WAnimObject::InvalidateIfChanged(pEnv, bWithPath, origin);
    if (m_bLayoutDirty)
        Rebuild();
    auto invalidate = [&](CFrameCollection* pCollection) {
        for (int i = 0; i < pCollection->GetCount(); ++i) {
            CFrame* pPiece = pCollection->GetFrameAt(i);
            WAnimObject* pAnimation = pPiece ? pPiece->GetAnimObject() : nullptr;
            if (!pAnimation)
                continue;
            WorldRect rect;
            pPiece->GetRect(&rect, nullptr);
            pAnimation->InvalidateIfChanged(pEnv, 0, POINT{rect.left, rect.top});
        }
    };
    invalidate(m_pPieces.get());
    if (m_bBulletsSeparate)
        invalidate(m_pBulletPieces.get());
    return 1;
}
