// The text services that every text object shares: one text environment of the text engine,
// with the style sheet the engine makes for it, and the host procedure that answers the
// engine's questions. The application starts them once the font manager runs and stops them
// at exit; a text object made before that starts them itself.
#pragma once

#include "platform/system/types.h"

class CArchive;
struct CTextEnv;

// Makes the shared environment when there is none. Without a running font manager the
// environment gets a style sheet of the engine's three empty default styles, so text objects
// still hold their text (they cannot measure or draw it). TRUE when the environment exists.
BOOL TextServicesStartup();
// Destroys the environment. FALSE, nothing done, while stories made in it still live.
BOOL TextServicesShutdown();
// The shared environment for a new story, started on demand; the caller counts one story
// until it calls TextServicesReleaseStory. Null when no environment can be made.
CTextEnv* TextServicesAcquireStory();
void TextServicesReleaseStory();
// The number of stories that live in the environment.
LONG TextServicesStoryCount();

// ---- Stories in framework archives.

// The text engine's stream over an archive: fills and outlines move as archived objects,
// everything else as raw bytes. An archive exception is kept in cause (the engine only learns
// of a failure) and raised again by TextArchiveThrow once the engine has cleaned up.
struct TextArchiveStream {
    CArchive* ar;
    int cause = 0; // CArchiveException::none
};
BOOL TextArchiveStreamProc(void* context, void* data, LONG size, LONG kind);
// Raises the kept archive exception, or a generic one when the engine failed on its own.
[[noreturn]] void TextArchiveThrow(const TextArchiveStream& stream);

// Bracket every archive that may hold text objects. The begin moves nothing: it opens the
// shared environment's write or read batch. The end moves, after everything else, the shared
// text records of the texts in the archive: the fonts and styles their paragraphs use; when
// loading, every story read then takes the numbers its fonts and styles got. A loading end
// that finds the archive ended (written before the records were stored) leaves the stories'
// numbers as read; damaged records raise a CArchiveException. Both return TRUE.
BOOL TextArchiveBegin(CArchive& ar);
BOOL TextArchiveEnd(CArchive& ar);

// TextArchiveBegin for the scope; End() runs TextArchiveEnd. A scope left by an exception
// before End() drops the open batch instead, so that nothing it collected outlives the archive.
class TextArchiveScope {
public:
    explicit TextArchiveScope(CArchive& ar);
    ~TextArchiveScope();
    TextArchiveScope(const TextArchiveScope&) = delete;
    TextArchiveScope& operator=(const TextArchiveScope&) = delete;
    void End();

private:
    CArchive& m_ar;
    bool m_bEnded = false;
};
