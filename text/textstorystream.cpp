// The stored form of a story: its flags and story values, the path's fit parameters, the frames'
// ids, transforms and columns, then the paragraphs.
#include "text/textstory.h"

#include "text/textstreamio.h"

#include <cstring>
#include <new>

namespace {

// Counts every plain byte the story tries to move, the failing move included.
struct CountingStream {
    void* stream;
    TextStreamProc proc;
    DWORD count;
};

BOOL CountingProc(void* context, void* data, LONG size, LONG kind)
{
    auto* s = static_cast<CountingStream*>(context);
    if (kind == kTxtStreamBytes && size > 0)
        s->count += static_cast<DWORD>(size);
    return s->proc(s->stream, data, size, kind);
}

LONG Flag(BOOL set)
{
    return set ? -1 : 0;
}

// A 4-bit value sign-extended to 32 bits.
LONG SignExtend4(DWORD value)
{
    const LONG v = static_cast<LONG>(value & 0xF);
    return v >= 8 ? v - 16 : v;
}

bool PutDouble(TextStreamIo& io, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return io.Put32(static_cast<LONG>(bits & 0xFFFFFFFFu)) &&
           io.Put32(static_cast<LONG>(bits >> 32));
}

bool GetDouble(TextStreamIo& io, double* value)
{
    LONG low = 0;
    LONG high = 0;
    if (!io.Get32(&low) || !io.Get32(&high))
        return false;
    const uint64_t bits = (static_cast<uint64_t>(static_cast<DWORD>(high)) << 32) |
                          static_cast<DWORD>(low);
    std::memcpy(value, &bits, sizeof bits);
    return true;
}

bool PutMatrix(TextStreamIo& io, const AffineMatrix& m)
{
    return PutDouble(io, m.a) && PutDouble(io, m.b) && PutDouble(io, m.tx) &&
           PutDouble(io, m.c) && PutDouble(io, m.d) && PutDouble(io, m.ty);
}

bool GetMatrix(TextStreamIo& io, AffineMatrix* m)
{
    return GetDouble(io, &m->a) && GetDouble(io, &m->b) && GetDouble(io, &m->tx) &&
           GetDouble(io, &m->c) && GetDouble(io, &m->d) && GetDouble(io, &m->ty);
}

// Reads and drops n bytes, a piece at a time.
bool Skip(TextStreamIo& io, LONG n)
{
    uint8_t piece[256];
    while (n > 0) {
        const LONG size = n < static_cast<LONG>(sizeof piece) ? n : static_cast<LONG>(sizeof piece);
        if (!io.Bytes(piece, size))
            return false;
        n -= size;
    }
    return true;
}

} // namespace

BOOL TxtWriteStory(CTextStory* story, void* stream, TextStreamProc write, DWORD* counter,
                   LONG layoutFlag)
{
    if (!story || !story->valid() || !write || (layoutFlag != 0 && layoutFlag != kTxtStoryLayoutShort))
        return 0;
    if (!story->ListFontsForBatch())
        return 0;

    CountingStream counting{stream, write, 0};
    TextStreamIo io(&counting, CountingProc, nullptr);
    if (layoutFlag == kTxtStoryLayoutShort) {
        const BOOL written = story->WriteShort(io, &counting);
        if (counter)
            *counter = counting.count;
        return written;
    }
    const TextStoryState& state = *story->state();
    const BOOL single = TxtIsSingleParagraph(story);
    const BOOL hasPath = TxtHasPath(story);
    bool ok = io.Put32(Flag(single)) && io.Put32(Flag(state.stateFlags & kTxtStateDrawFrameOutline)) &&
              io.Put32(Flag(state.stateFlags & kTxtStateDrawBaselines)) &&
              io.Put32(Flag(state.stateFlags & kTxtStateBaselineOnTop)) && io.Put32(0) &&
              io.Put32(SignExtend4(state.storyValues)) &&
              io.Put32(SignExtend4(state.storyValues >> 4)) && io.Put32(hasPath ? 1 : 0);
    if (ok && hasPath)
        for (LONG word : state.path->fit.words)
            ok = ok && io.Put32(word);
    ok = ok && io.Put32(story->FrameCount());
    for (LONG i = 0; ok && i < story->FrameCount(); ++i) {
        const TextFrameShape& frame = story->Frame(i)->shape;
        ok = io.Put32(frame.frameId) && PutMatrix(io, frame.transform);
        if (ok && !single)
            ok = io.Put32(frame.columnCount) && io.Put32(frame.equalColumns);
    }
    ok = ok && io.Put32(story->ParagraphCount());
    for (LONG i = 0; ok && i < story->ParagraphCount(); ++i)
        ok = story->Paragraph(i)->Write(&counting, CountingProc, nullptr) != FALSE;
    if (counter)
        *counter = counting.count;
    return ok ? 1 : 0;
}

BOOL CTextStory::WriteShort(TextStreamIo& io, void* stream)
{
    // The short form keeps the single-paragraph flag, the frames' ids and the paragraphs.
    bool ok = io.WriteWord(Flag(TxtIsSingleParagraph(this)), true) && io.WriteWord(FrameCount(), true);
    for (LONG i = 0; ok && i < FrameCount(); ++i)
        ok = io.Put32(Frame(i)->shape.frameId);
    ok = ok && io.WriteWord(ParagraphCount(), true);
    for (LONG i = 0; ok && i < ParagraphCount(); ++i)
        ok = Paragraph(i)->WriteShort(stream, CountingProc, nullptr) != FALSE;
    return ok ? 1 : 0;
}

BOOL CTextStory::ReadShortFields(void* stream, TextStreamProc read)
{
    TextStreamIo io(stream, read, nullptr);
    LONG single = 0;
    LONG frameCount = 0;
    if (!io.ReadWord(&single, true) || !io.ReadWord(&frameCount, true) || frameCount < 1 ||
        frameCount > kMaxFrames)
        return FALSE;
    if (single)
        m_settings->flags |= kTxtStorySingleParagraph;
    for (LONG i = 0; i < frameCount; ++i) {
        std::unique_ptr<TextStoryFrame> frame(new (std::nothrow) TextStoryFrame);
        if (!frame)
            return FALSE;
        // Only the id is kept: the host places the frame again.
        TextFrameShape& shape = frame->shape;
        shape.frameFlags = kTxtFramePlain | kTxtFrameUpright;
        shape.columnCount = 1;
        MatSetIdentity(&shape.transform);
        if (!io.Get32(&shape.frameId))
            return FALSE;
        try {
            m_frames.push_back(std::move(frame));
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
    }
    return readParagraphs(io, stream, read, TRUE);
}

BOOL CTextStory::readParagraphs(TextStreamIo& io, void* stream, TextStreamProc read, BOOL shortLayout)
{
    LONG paraCount = 0;
    if (!io.ReadWord(&paraCount, shortLayout != FALSE) || paraCount < 1 || paraCount > kMaxParagraphs)
        return FALSE;
    for (LONG i = 0; i < paraCount; ++i) {
        std::unique_ptr<CTextPara> para(new (std::nothrow) CTextPara(
            m_env->paraContext, m_settings.get(), stream, read, nullptr, shortLayout));
        if (!para || !para->valid())
            return FALSE;
        try {
            m_paragraphs.push_back(std::move(para));
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CTextStory::ReadFields(void* stream, TextStreamProc read)
{
    TextStreamIo io(stream, read, nullptr);
    LONG single = 0;
    LONG flag8 = 0;
    LONG flag9 = 0;
    LONG flag7 = 0;
    LONG skipped = 0;
    LONG value1 = 0;
    LONG value2 = 0;
    LONG hasPath = 0;
    if (!io.Get32(&single) || !io.Get32(&flag8) || !io.Get32(&flag9) || !io.Get32(&flag7) ||
        !io.Get32(&skipped) || (skipped >= 1 && !Skip(io, skipped)) || !io.Get32(&value1) ||
        !io.Get32(&value2) || !io.Get32(&hasPath))
        return FALSE;
    if (single)
        m_settings->flags |= kTxtStorySingleParagraph;
    DWORD& flags = m_state->stateFlags;
    flags &= ~(kTxtStateBaselineOnTop | kTxtStateDrawFrameOutline | kTxtStateDrawBaselines);
    // Writers store -1; any non-zero value reads as set.
    flags |= (flag8 ? kTxtStateDrawFrameOutline : 0) | (flag9 ? kTxtStateDrawBaselines : 0) |
             (flag7 ? kTxtStateBaselineOnTop : 0);
    m_state->storyValues = (static_cast<DWORD>(value1) & 0xF) | ((static_cast<DWORD>(value2) & 0xF) << 4);
    if (hasPath) {
        m_state->path.reset(new (std::nothrow) TextPathRecord);
        if (!m_state->path)
            return FALSE;
        for (LONG& word : m_state->path->fit.words)
            if (!io.Get32(&word))
                return FALSE;
    }

    LONG frameCount = 0;
    if (!io.Get32(&frameCount) || frameCount < 1 || frameCount > kMaxFrames)
        return FALSE;
    for (LONG i = 0; i < frameCount; ++i) {
        std::unique_ptr<TextStoryFrame> frame(new (std::nothrow) TextStoryFrame);
        if (!frame)
            return FALSE;
        TextFrameShape& shape = frame->shape;
        shape.frameFlags = kTxtFramePlain;
        shape.columnCount = 1;
        if (!io.Get32(&shape.frameId) || !GetMatrix(io, &shape.transform))
            return FALSE;
        if (shape.transform.b == 0.0 && shape.transform.c == 0.0)
            shape.frameFlags |= kTxtFrameUpright;
        if (!single && (!io.Get32(&shape.columnCount) || !io.Get32(&shape.equalColumns) ||
                        shape.columnCount < 1 || shape.columnCount > kTxtMaxColumns))
            return FALSE;
        try {
            m_frames.push_back(std::move(frame));
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
    }

    if (!readParagraphs(io, stream, read, FALSE))
        return FALSE;
    // The characters of text on a path stand as its fit turned or slanted them.
    if (m_state->path && ParagraphCount() == 1)
        m_paragraphs[0]->SetPathOrientation(m_state->path->fit.words[kTxtFitOrientation]);
    return TRUE;
}

void CTextStory::ConstructRead(CTextEnv* env, void* stream, TextStreamProc read, DWORD* counter,
                               LONG layoutFlag)
{
    Destruct();
    m_env = env;
    CountingStream counting{stream, read, 0};
    const bool known = layoutFlag == 0 || layoutFlag == kTxtStoryLayoutShort;
    const bool ok = env && read && known && MakeRecords() &&
                    (layoutFlag == kTxtStoryLayoutShort ? ReadShortFields(&counting, CountingProc)
                                                   : ReadFields(&counting, CountingProc)) &&
                    AddToReadBatch();
    if (counter)
        *counter = counting.count;
    if (!ok) {
        // No half story: whatever was read is dropped.
        Destruct();
        m_env = env;
        return;
    }
    m_valid = TRUE;
}
