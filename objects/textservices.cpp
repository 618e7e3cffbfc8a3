#include "objects/textservices.h"

#include "colour/colour.h"
#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "objects/graphictext.h"
#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/wnd.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"
#include "text/stylesheet.h"
#include "text/textenvironment.h"
#include "text/textstory.h"
#include "textui/proofing/proofengine.h"

#include <memory>

namespace {

struct TextServicesState {
    CTextEnv* env = nullptr;
    // The sheet given to an environment made without fonts; the engine owns its own sheet.
    std::unique_ptr<CTextStyleSheet> fontlessSheet;
    LONG stories = 0;
};

TextServicesState& servicesState()
{
    static TextServicesState state;
    return state;
}

// The host procedure: frames may always be drawn; a long loop stops while the mouse is captured
// and a move waits; the font mapping dialog is owned by the program's main window while the
// user can see it, so that a program or tool without a shown window (the template build, fuzz
// runs) maps fonts without waiting for an answer nobody gives; the engine keeps its own style
// sheet (every other question answers 0).
LONG CALLBACK textHostProc(void*, UINT message, UINT code, void* data)
{
    if (message != kTxtHostRequest)
        return 1;
    if (code == kTxtHostMayDraw && data)
        static_cast<TextHostFrameBlock*>(data)->answer = 1;
    if (code == kTxtHostMappingOwner && data) {
        CWnd* pMain = AfxGetMainWnd();
        if (pMain != nullptr && ::IsWindowVisible(pMain->m_hWnd))
            static_cast<TextHostOwnerBlock*>(data)->owner = pMain->m_hWnd;
    }
    if (code == kTxtHostAbortCheck && data) {
        MSG msg;
        const bool moving = GetCapture() != nullptr &&
                            PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE);
        static_cast<TextHostAbortBlock*>(data)->answer = moving ? 1 : 0;
    }
    return 0;
}

// The default styles' characters are filled in solid black and have no outline.
void blackenDefaultStyles(CTextStyleSheet* sheet)
{
    ColorValue black{};
    black.model = ClrModelRGB;
    std::unique_ptr<WFillHandle> fill(WFillHandle::WFillHandleFromColor(&black));
    WOutlineHandle none(FALSE);
    for (LONG kind = 1; kind <= 3; ++kind) {
        const LONG style = TxtStyleGetDefault(sheet, kind);
        TxtStyleSetFill(sheet, style, fill.get());
        TxtStyleSetOutline(sheet, style, &none);
    }
}

} // namespace

BOOL TextServicesStartup()
{
    TextServicesState& state = servicesState();
    if (state.env)
        return TRUE;
    TextHostCallbacks host{};
    host.hostWord1 = 2;
    host.hostWord2 = 2;
    host.hostProc = textHostProc;
    state.env = TxtCreateEnv(&host);
    if (state.env) {
        blackenDefaultStyles(state.env->styleSheet);
        // Paragraphs that ask for hyphenation break their words where the proofing module's
        // patterns allow.
        (void)TxtAttachHyphenator(state.env);
        return TRUE;
    }
    // No default font: the engine cannot make its sheet's defaults.
    std::unique_ptr<CTextStyleSheet> sheet(new CTextStyleSheet);
    if (!TxtStyleReset(sheet.get()))
        return FALSE;
    host = TextHostCallbacks{};
    host.hostWord1 = 2;
    host.hostWord2 = 2;
    host.hostProc = textHostProc;
    host.styleSheet = sheet.get();
    state.env = TxtCreateEnv(&host);
    if (!state.env)
        return FALSE;
    state.fontlessSheet = std::move(sheet);
    blackenDefaultStyles(state.env->styleSheet);
    return TRUE;
}

BOOL TextServicesShutdown()
{
    TextServicesState& state = servicesState();
    if (state.stories > 0)
        return FALSE;
    TxtDestroyEnv(state.env);
    state.env = nullptr;
    state.fontlessSheet.reset();
    return TRUE;
}

CTextEnv* TextServicesAcquireStory()
{
    if (!TextServicesStartup())
        return nullptr;
    ++servicesState().stories;
    return servicesState().env;
}

void TextServicesReleaseStory()
{
    if (servicesState().stories > 0)
        --servicesState().stories;
}

LONG TextServicesStoryCount()
{
    return servicesState().stories;
}

// ---------------------------------------------------------------------------------------------
// Stories in framework archives.

namespace {

// A fill or outline handle as an archived object (null for none); the read one is new.
template <class Handle>
void moveHandle(CArchive& ar, void* data, const CRuntimeClass* pClass)
{
    Handle*& handle = *static_cast<Handle**>(data);
    if (ar.IsStoring())
        ar << static_cast<const CObject*>(handle);
    else
        handle = static_cast<Handle*>(ar.ReadNewObject(pClass));
}

} // namespace

BOOL TextArchiveStreamProc(void* context, void* data, LONG size, LONG kind)
{
    auto& s = *static_cast<TextArchiveStream*>(context);
    CArchive& ar = *s.ar;
    try {
        if (kind == kTxtStreamFill || kind == kTxtStreamOutline) {
            if (kind == kTxtStreamFill)
                moveHandle<WFillHandle>(ar, data, RUNTIME_CLASS(WFillHandle));
            else
                moveHandle<WOutlineHandle>(ar, data, RUNTIME_CLASS(WOutlineHandle));
            return TRUE;
        }
        if (size < 0)
            return FALSE;
        if (ar.IsStoring()) {
            ar.Write(data, static_cast<UINT>(size));
            return TRUE;
        }
        return ar.Read(data, static_cast<UINT>(size)) == static_cast<UINT>(size);
    } catch (const CArchiveException& e) {
        s.cause = e.m_cause;
    } catch (const CException&) {
        s.cause = CArchiveException::generic;
    }
    return FALSE;
}

void TextArchiveThrow(const TextArchiveStream& stream)
{
    AfxThrowArchiveException(stream.cause != CArchiveException::none ? stream.cause
                                                                       : CArchiveException::generic);
}

BOOL TextArchiveBegin(CArchive& ar)
{
    if (!TextServicesStartup())
        return TRUE;
    CTextEnv* env = servicesState().env;
    TextArchiveStream stream{&ar};
    // Graphic texts read in between build their outlines only once the batch's fonts and
    // styles are known: outlines of the stream's numbers have another size.
    BeginGraphicTextIO(ar);
    if (ar.IsStoring())
        (void)TxtBeginWriteBatch(env, &stream, TextArchiveStreamProc, nullptr);
    else
        TxtBeginReadBatch(env, &stream, TextArchiveStreamProc, nullptr);
    return TRUE;
}

BOOL TextArchiveEnd(CArchive& ar)
{
    CTextEnv* env = servicesState().env;
    if (!env) {
        EndGraphicTextIO(ar);
        return TRUE;
    }
    TextArchiveStream stream{&ar};
    if (ar.IsStoring()) {
        EndGraphicTextIO(ar);
        (void)TxtEndWriteBatch(env, &stream, TextArchiveStreamProc, nullptr);
        if (stream.cause != CArchiveException::none)
            TextArchiveThrow(stream);
        return TRUE;
    }
    // An archive written before the records were stored ends here.
    try {
        ar.EnsureAvailable(sizeof(LONG));
    } catch (const CArchiveException& e) {
        if (e.m_cause != CArchiveException::endOfFile)
            throw;
        TxtCancelReadBatch(env);
        EndGraphicTextIO(ar);
        return TRUE;
    }
    if (!TxtEndReadBatch(env, &stream, TextArchiveStreamProc, nullptr))
        TextArchiveThrow(stream);
    EndGraphicTextIO(ar);
    return TRUE;
}

TextArchiveScope::TextArchiveScope(CArchive& ar) : m_ar(ar)
{
    (void)TextArchiveBegin(ar);
}

TextArchiveScope::~TextArchiveScope()
{
    if (m_bEnded)
        return;
    CancelGraphicTextIO();
    TxtCancelWriteBatch(servicesState().env);
    TxtCancelReadBatch(servicesState().env);
}

void TextArchiveScope::End()
{
    m_bEnded = true;
    (void)TextArchiveEnd(m_ar);
}
