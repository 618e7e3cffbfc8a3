// The proofing engine of a text environment: made on first use with the environment's host
// procedure, closed and destroyed with the environment. The text engine's passes reach it
// through the TextProofer it is wrapped in, its line breaking through the TextHyphenator.
#include "text/textlinebreak.h"
#include "text/textproof.h"
#include "textui/proofing/proofengine.h"

namespace {

class EngineProofer final : public TextProofer, public TextHyphenator {
public:
    // Line layout opens the connection itself, but only once: a missing or broken module is
    // reported by that one attempt instead of again at every line of a hyphenated paragraph.
    // A connection opened later (a spelling check) serves the layout as well.
    BOOL Load() override
    {
        if (!engine.IsConnected() && !m_layoutTriedConnection) {
            m_layoutTriedConnection = TRUE;
            (void)engine.OpenConnection();
        }
        return engine.IsConnected() && engine.IsHyphenationOpen();
    }
    LONG Hyphenate(const WORD* word, LONG length, LONG limit) override
    {
        return engine.FindHyphenPoint(word, length, limit);
    }

    LONG CheckText(HWND window, const char* text) override { return engine.CheckText(window, text); }
    BOOL AskQuestion(UINT stringId) override { return engine.AskQuestion(stringId); }
    LONG EndCheck(BOOL showMessage) override { return engine.EndCheck(showMessage); }
    void GetErrorRange(LONG* start, LONG* end) override { engine.GetErrorRange(start, end); }
    void GetDeleteRange(LONG* start, LONG* end) override { engine.GetDeleteRange(start, end); }
    void GetReplacement(std::string& text) override { engine.GetReplacement(text); }
    void GetEditedText(std::string& text) override { engine.GetEditedText(text); }
    LONG CheckedLength() override { return static_cast<LONG>(engine.TextCopy().size()); }
    LONG ApplyAction() override { return engine.ApplyAction(); }

    CProofEngine engine;

private:
    BOOL m_layoutTriedConnection = FALSE;
};

void destroyProofer(TextProofer* proofer)
{
    auto* own = static_cast<EngineProofer*>(proofer);
    if (!own)
        return;
    (void)own->engine.CloseConnection();
    delete own;
}

} // namespace

CProofEngine* TxtGetProofEngine(CTextEnv* env)
{
    if (!env)
        return nullptr;
    if (!env->proofer) {
        auto* proofer = new EngineProofer;
        env->proofer = proofer;
        env->prooferDestroy = &destroyProofer;
        (void)proofer->engine.SetHostProc(env->host.hostProc, TRUE);
    }
    return &static_cast<EngineProofer*>(env->proofer)->engine;
}

BOOL TxtAttachHyphenator(CTextEnv* env)
{
    if (!TxtGetProofEngine(env))
        return FALSE;
    env->hyphenator = static_cast<EngineProofer*>(env->proofer);
    return TRUE;
}
