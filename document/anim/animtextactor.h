// WAnimTextActor: the animation of a text frame that brings its text on piece by piece. The
// frame's text is broken into paragraphs, lines or words; each piece becomes a text frame of
// its own (a piece frame) that flies in from a side or corner of the page along one of six
// motion curves, the pieces one after another over the entry duration, then follows the
// frame's own motion path, and flies out again one after another over the exit duration, the
// last piece leaving at the frame's end. Leading bullets can travel as pieces of their own,
// ahead of or behind their text. In a slide show the pieces can also come one step at a time,
// the show pausing after each piece.
//
// The pieces are made lazily: any change of the frame, of the keys or of a duration, a load or
// a copy marks the layout dirty, and the next drawing, invalidation or playback reset builds
// them again. While the animation plays (an animation view playing, or the slide show) the
// pieces draw instead of the frame's text.
//
// The text effects page hands its twelve settings as one record (CFrame::MakeTextActor);
// GetSetting and SetSetting read and write the actor's fields by their number in that record.
#pragma once

#include "document/anim/animobject.h"
#include "foundation/wtime.h"

#include <map>
#include <memory>
#include <vector>

class CComboBox;
class CFrameCollection;
class CTextStory;
class WTransition;

class WAnimTextActor : public WAnimObject {
    DECLARE_SERIAL(WAnimTextActor)
public:
    // Undoable attributes: the entry and the exit duration.
    enum : int { TextActorAttrEntryDuration = 400, TextActorAttrExitDuration = 404 };
    // Entry and exit motions; each but the last is a table of keys.
    enum : LONG {
        TextMotionLinear = 0,
        TextMotionDecelerate = 1,
        TextMotionAccelerate = 2,
        TextMotionBounce = 3,
        TextMotionDoubleBounce = 4,
        TextMotionOvershoot = 5,
        TextMotionNone = 6,
    };
    // Split options with a split level: paragraphs, lines, words. 0, 2 and 5 split nothing.
    enum : LONG { SplitParagraphs = 1, SplitLines = 3, SplitWords = 4 };
    // Where the pieces come from or go to (0 to 8 fixed, 9 the custom displacement).
    enum : LONG { PositionRight = 6, PositionCustom = 9 };
    // Bullet timing: bullets ahead of, with or behind their text.
    enum : LONG { BulletsAhead = 0, BulletsWithText = 1, BulletsBehind = 2 };
    // The numbers of the fields in the text effects page's settings record.
    enum : int {
        SettingEntryMotion = 1,
        SettingExitMotion = 2,
        SettingEntryPosition = 3,
        SettingExitPosition = 4,
        SettingEntryDuration = 5,
        SettingExitDuration = 6,
        SettingSplit = 7,
        SettingBuildMode = 8,
        SettingBulletTiming = 9,
        SettingBulletEntryPosition = 10,
        SettingBulletExitPosition = 11,
        SettingBulletsSeparate = 12,
        SettingCount = 12,
    };
    // The build start clock of a reset: a time the show never reaches.
    static constexpr LONG kBuildResetHours = 9989;
    // The pause of the slide show in build mode; the show window hands itself over.
    typedef void (*ShowPauseProc)(HWND hShowWnd);
    static void SetShowPauseProc(ShowPauseProc pfnPause);

    explicit WAnimTextActor(CFrame* pFrame = nullptr);
    // A text actor for the frame; with an animation its orientation is copied and its path
    // shape id taken over.
    WAnimTextActor(const WAnimObject* pAnimation, CFrame* pFrame);
    WAnimTextActor(const WAnimTextActor&) = delete;
    WAnimTextActor& operator=(const WAnimTextActor&) = delete;
    // Clears the pieces and deletes the build times.
    ~WAnimTextActor() override;

    // From a text actor: the animation part, the build mode, times and count and every option,
    // duration and displacement; both transitions cloned; then the pieces rebuilt. FALSE for
    // another class or null.
    virtual BOOL CopyFromTextActor(const CObject* pOther);
    // A new text actor made by CopyFromTextActor, attached to the same undo history.
    WAnimObject* Clone() const override;

    // 1 creates the two build times when missing; anything else deletes them.
    void SetBuildMode(LONG nMode);
    LONG GetBuildMode() const { return m_nBuildMode; }
    // Record the duration for undo (observers told with code 1006), then copy it; the layout
    // becomes dirty.
    void SetEntryDuration(const WTime& duration);
    void SetExitDuration(const WTime& duration);
    const WTime& GetEntryDuration() const { return m_entryDuration; }
    const WTime& GetExitDuration() const { return m_exitDuration; }
    // The field of the settings record (1 to 12; the durations in frames). Other numbers are
    // ignored, and read as 0.
    void SetSetting(int n, LONG nValue);
    LONG GetSetting(int n) const;
    void SetCustomDisplacements(POINT entry, POINT exit);
    void SetBulletDelay(const WTime& delay) { m_bulletDelay.Copy(delay); MarkDirty(); }

    // The string ids of the motion (439 out of the table) and split option (475 out of it).
    LONG GetEntryMotionNameId() const;
    LONG GetExitMotionNameId() const;
    LONG GetSplitNameId() const;

    // Clears the pieces, takes over the frame's transitions and splits a copy of the frame's
    // text into pieces with their lives and keys. FALSE when the split option splits nothing,
    // the text cannot be split or the layout fails (the pieces then have no lives or keys).
    BOOL Rebuild();
    BOOL IsLayoutDirty() const { return m_bLayoutDirty; }
    int GetPieceCount() const { return m_nPieceCount; }
    int GetBulletPieceCount() const { return m_nBulletPieceCount; }
    // Piece i in collection order (the last piece the split delivered first); null out of
    // range.
    CFrame* GetPiece(int i) const;
    CFrame* GetBulletPiece(int i) const;
    // The bullet piece of a text piece, null without one.
    CFrame* GetBulletOf(const CFrame* pPiece) const;
    LONG GetBuildStepCount() const { return m_nBuildStepCount; }
    const WTime* GetBuildStepLength() const { return m_pBuildStepLength.get(); }
    const WTime* GetBuildStepClock() const { return m_pBuildStepClock.get(); }
    WTransition* GetHeldEntryTransition() const { return m_pEntryTransition; }
    WTransition* GetHeldExitTransition() const { return m_pExitTransition; }

    // While the animation plays, the pieces draw instead of the frame's text: 1. Outside the
    // frame's life nothing draws: 1. Otherwise 0 and the frame draws its text itself.
    int Render(CDrawEnv* pEnv) override;
    LONG OnKeysChanged() override;
    int InvalidateIfChanged(CDrawEnv* pEnv, int bWithPath, POINT origin) override;
    // The playback reset (event 1): rebuild when dirty, the build counters back to the start,
    // and the event handed to every piece.
    int OnFrameEvent(int nEvent, LPARAM lParam) override;
    // A change of the frame (code 1006, after) marks the layout dirty.
    void OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData) override;

    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;

    // The animation part, the options, both transitions as object references, the three times
    // inline and, in a run-time show only, the pieces.
    void Serialize(CArchive& ar) override;

private:
    struct Window {
        LONG start;
        LONG end;
    };

    void MarkDirty() { m_bLayoutDirty = 1; }
    void ClearPieces();
    // Splits the story at the level into pieces; FALSE without any.
    BOOL SplitInto(std::unique_ptr<CTextStory> pStory, LONG nLevel);
    // Takes the story, which stands displaced by at from the frame's place, apart down to the
    // level with the text engine's splits, making its pieces from its end back to its start;
    // pLastText is the text piece made last, to which a paragraph's bullet piece belongs.
    void TakeApart(std::unique_ptr<CTextStory> pStory, POINT at, LONG nLevel, CFrame*& pLastText);
    // A text piece (or a bullet piece) holding the story, its text displaced by (dx, dy) from
    // the frame's own place; null when it lays out no line.
    CFrame* MakePiece(std::unique_ptr<CTextStory> pStory, POINT displacement, int bBullet);
    BOOL Layout();
    void AnimatePiece(CFrame* pPiece, Window entry, Window exit, int bBullet);
    // The displacement of the frame at a time given in frames from zero.
    AnimPair HomeAt(LONG nFrames);
    // The off-page displacement of the piece's rectangle for a position.
    AnimPair OffPage(const WorldRect& rect, LONG nPosition, int bEntry) const;
    void DrawPieces(CDrawEnv* pEnv);
    void SetDuration(int nId, WTime& member, const WTime& value);
    // Both held transitions released.
    void DropTransitions();

    static ShowPauseProc s_pfnShowPause;

    int m_bLayoutDirty = 0;
    LONG m_nBuildMode = 0;
    std::unique_ptr<WTime> m_pBuildStepLength;
    std::unique_ptr<WTime> m_pBuildStepClock;
    LONG m_nBuildStepCount = 0;
    WTime m_buildStartClock;
    LONG m_nSplitOption = SplitWords;
    LONG m_nSecondSplitOption = SplitWords;
    LONG m_bBulletsSeparate = 0;
    LONG m_nPieceCount = 0;
    LONG m_nBulletPieceCount = 0;
    LONG m_nReserved = 0;
    WTime m_entryDuration;
    WTime m_exitDuration;
    LONG m_nEntryPosition = PositionRight;
    LONG m_nExitPosition = PositionRight;
    POINT m_customEntry = {0, 0};
    POINT m_customExit = {0, 0};
    LONG m_nBulletEntryPosition = PositionRight;
    LONG m_nBulletExitPosition = PositionRight;
    POINT m_bulletCustomEntry = {0, 0};
    POINT m_bulletCustomExit = {0, 0};
    LONG m_nEntryMotion = TextMotionLinear;
    LONG m_nExitMotion = TextMotionLinear;
    LONG m_nBulletTiming = BulletsWithText;
    WTime m_bulletDelay;
    std::unique_ptr<CFrameCollection> m_pPieces;
    std::unique_ptr<CFrameCollection> m_pBulletPieces;
    std::map<const CFrame*, CFrame*> m_bulletMap;
    WTransition* m_pEntryTransition = nullptr;
    WTransition* m_pExitTransition = nullptr;
};

// The seven motion labels with their values as item data; in the exit box the word of string
// 493 in each label is replaced by that of string 494 (format string 611). Either box may be
// null.
void FillTextActorMotionCombos(CComboBox* pEntry, CComboBox* pExit);
// The six split labels with their values.
void FillTextActorSplitCombo(CComboBox* pCombo);
// The three bullet timing labels with their values.
void FillTextActorBulletTimingCombo(CComboBox* pCombo);
