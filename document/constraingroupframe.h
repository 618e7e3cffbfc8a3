// CConstrainGroupFrame and its notes, speaker-notes and handout variants: group frames kept
// for reading documents that contain them; nothing creates them except loading and cloning.
// They ignore moving and resizing, and linking one to another constrain group links their
// children pair by pair.
#pragma once

#include "document/groupframe.h"

class CPageFormat;

class CConstrainGroupFrame : public CGroupFrame {
    DECLARE_SERIAL(CConstrainGroupFrame)
public:
    // Without its own selection.
    CConstrainGroupFrame() = default;
    CConstrainGroupFrame(const CConstrainGroupFrame& other) : CGroupFrame(other) {}

    CFrame* Clone() const override { return new CConstrainGroupFrame(*this); }
    // With a constrain group as owner, each child follows the owner's child at its index.
    int SetOwner(WObject* pNewOwner) override;
    int SetRectAtTime(const WorldRect* /*pRect*/, const WTime* /*pTime*/) override { return 1; }
    int Transform(const WAffineMatrix* /*pMatrix*/, const WTime* /*pTime*/) override { return 1; }
    int RecalcBounds(const WTime* /*pTime*/) override { return 1; }
};

class CNotesConstrainGroupFrame : public CConstrainGroupFrame {
    DECLARE_SERIAL(CNotesConstrainGroupFrame)
public:
    CNotesConstrainGroupFrame() = default;
    CNotesConstrainGroupFrame(const CNotesConstrainGroupFrame& other)
        : CConstrainGroupFrame(other)
    {
    }

    int GetKind() const override { return KindConstrainGroup; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindConstrainGroup || CConstrainGroupFrame::IsKind(nKind);
    }
    CFrame* Clone() const override { return new CNotesConstrainGroupFrame(*this); }
    // The document's page format for this kind of notes; null here.
    virtual CPageFormat* GetPageFormat() const { return nullptr; }
};

class CSpeakerNoteConstrainGroupFrame : public CNotesConstrainGroupFrame {
    DECLARE_SERIAL(CSpeakerNoteConstrainGroupFrame)
public:
    CSpeakerNoteConstrainGroupFrame() = default;
    CSpeakerNoteConstrainGroupFrame(const CSpeakerNoteConstrainGroupFrame& other)
        : CNotesConstrainGroupFrame(other)
    {
    }
    CFrame* Clone() const override { return new CSpeakerNoteConstrainGroupFrame(*this); }
    // The speaker-notes page format of the parent's document; null without either.
    CPageFormat* GetPageFormat() const override;
};

class CHandoutConstrainGroupFrame : public CNotesConstrainGroupFrame {
    DECLARE_SERIAL(CHandoutConstrainGroupFrame)
public:
    CHandoutConstrainGroupFrame() = default;
    CHandoutConstrainGroupFrame(const CHandoutConstrainGroupFrame& other)
        : CNotesConstrainGroupFrame(other)
    {
    }
    CFrame* Clone() const override { return new CHandoutConstrainGroupFrame(*this); }
    // The handout page format of the parent's document; null without either.
    CPageFormat* GetPageFormat() const override;
};
