#include "text/textenvironment.h"

#include "fills/fillmodule.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "platform/system/profile.h"
#include "text/defaultattrs.h"
#include "text/stylesheet.h"
#include "text/textparacontext.h"
#include "text/typeassist.h"

#include <cctype>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace {

// The result of a host call, 0 without a procedure.
LONG AskHost(const CTextEnv* env, UINT code, void* block)
{
    if (!env || !env->host.hostProc)
        return 0;
    return env->host.hostProc(nullptr, kTxtHostRequest, code, block);
}

BOOL ReadJapaneseFlag()
{
    char language[21] = {};
    GetProfileString("intl", "sLanguage", "not found", language, sizeof language);
    return TxtIsJapaneseLocale(language, static_cast<INT>(GetProfileInt("intl", "iCountry", -1)));
}

// A sheet reset to its three default styles carrying the default attributes; null on failure.
std::unique_ptr<CTextStyleSheet> MakeOwnSheet()
{
    std::unique_ptr<CTextStyleSheet> sheet(new (std::nothrow) CTextStyleSheet);
    if (!sheet || !TxtStyleReset(sheet.get()) || !TxtStyleSetUpDefaults(sheet.get()))
        return nullptr;
    return sheet;
}

// The environment's styles, lists and paragraphs are blocks of the memory manager, which frees
// every block when its last level closes: the environment holds a level of its own for its
// whole life, since the modules that happened to hold one when it was made (a document's fonts
// or colours) may stop before it. The fill module is started for it as well.
BOOL startModules()
{
    MemInit();
    if (FillStartup())
        return TRUE;
    MemTerm();
    return FALSE;
}

// Stops the fill module, frees what the environment made, then gives back its memory level.
void stopModules(std::unique_ptr<CTextStyleSheet> ownSheet)
{
    FillShutdown();
    ownSheet.reset();
    MemTerm();
}

} // namespace

BOOL TxtIsJapaneseLocale(const char* language, INT country)
{
    if (!language || country != 81)
        return FALSE;
    const char* jpn = "jpn";
    for (int i = 0; i < 3; ++i)
        if (std::tolower(static_cast<unsigned char>(language[i])) != jpn[i])
            return FALSE;
    return language[3] == 0;
}

CTextEnv* TxtCreateEnv(TextHostCallbacks* host)
{
    if (!host || !startModules())
        return nullptr;
    std::unique_ptr<CTextEnv> env(new (std::nothrow) CTextEnv);
    if (!env) {
        stopModules(nullptr);
        return nullptr;
    }
    env->host = *host;
    if (ReadJapaneseFlag())
        env->flags |= kTxtEnvJapanese;

    if (AskHost(env.get(), kTxtHostQueryStyles, nullptr) & 1) {
        env->flags |= kTxtEnvHostStyles;
        env->host.styleSheet = nullptr;
    } else if (!host->styleSheet) {
        env->flags |= kTxtEnvOwnSheet;
    }

    std::unique_ptr<CTextStyleSheet> ownSheet;
    if (env->flags & kTxtEnvOwnSheet) {
        ownSheet = MakeOwnSheet();
        if (!ownSheet) {
            stopModules(nullptr);
            return nullptr;
        }
        env->host.styleSheet = ownSheet.get();
    }
    env->styleSheet = env->host.styleSheet;

    env->paraContext = CreateParaContext(env.get());
    if (!env->paraContext) {
        stopModules(std::move(ownSheet));
        return nullptr;
    }
    // Without the list's name (no resource library) the corrections stay off.
    const std::string name = ResLoadString(kTxtIdsTypeAssistFile);
    if (!name.empty())
        env->typeAssist = TypeAssistCreate(name.c_str());
    // Only now, when nothing can fail any more, does the host learn of the sheet.
    if (ownSheet)
        host->styleSheet = ownSheet.release();
    return env.release();
}

void TxtDestroyEnv(CTextEnv* env)
{
    if (!env)
        return;
    if (env->proofer && env->prooferDestroy)
        env->prooferDestroy(env->proofer);
    env->proofer = nullptr;
    // The engine's hyphenation, when it was given one, went with its proofer.
    env->hyphenator = nullptr;
    (void)TypeAssistDestroy(env->typeAssist);
    FillShutdown();
    DestroyParaContext(env->paraContext);
    if (env->fontList)
        LMDestroyList(env->fontList);
    if (env->flags & kTxtEnvOwnSheet)
        delete env->styleSheet;
    delete env;
    MemTerm();
}

BOOL TxtHostMayDraw(const CTextEnv* env, LONG frameId)
{
    if (frameId == -1)
        return TRUE;
    TextHostFrameBlock block{env ? env->host.hostContext : 0, frameId, 1};
    AskHost(env, kTxtHostMayDraw, &block);
    return block.answer != 0;
}

BOOL TxtHostShouldStop(const CTextEnv* env)
{
    TextHostAbortBlock block{0};
    AskHost(env, kTxtHostAbortCheck, &block);
    return block.answer != 0;
}

HWND TxtHostMappingOwner(const CTextEnv* env)
{
    TextHostOwnerBlock block{env ? env->host.hostContext : 0, nullptr};
    AskHost(env, kTxtHostMappingOwner, &block);
    return block.owner;
}

LONG TxtDefaultParaStyle(const CTextEnv* env, BOOL singleParagraph)
{
    if (!env)
        return -1;
    if (env->flags & kTxtEnvHostStyles) {
        TextHostDefaultStylesBlock block{env->host.hostContext, -1, -1};
        AskHost(env, kTxtHostDefaultStyles, &block);
        return singleParagraph ? block.singleParagraphStyle : block.otherStyle;
    }
    if (!env->styleSheet)
        return -1;
    return TxtStyleGetDefault(env->styleSheet, singleParagraph ? 2 : 3);
}
