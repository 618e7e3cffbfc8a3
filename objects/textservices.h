// The text services that every text object shares: one text environment of the text engine,
// with the style sheet the engine makes for it, and the host procedure that answers the
// engine's questions. The application starts them once the font manager runs and stops them
// at exit; a text object made before that starts them itself.
#pragma once

#include "platform/system/types.h"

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
