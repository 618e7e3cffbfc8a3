// FIXME: this header moved to tests/support/tempdir.h and forwards there until the tests
// that still name this path (bars, app, animation, colour, udx, window, text objects)
// include the new one.
#pragma once

#include "tests/support/tempdir.h"
