// The sheets and dialogs of this folder that the view commands open (views/viewdialogs.h):
// the program's start-up hands them to the views, and so do the tests that run those commands.
#pragma once

// Registers Paste Special, New Background, Go To page and time, the bullet dialog, the text
// properties sheet and the object sheet with the views, beside the dialogs registered already.
void RegisterViewDialogs();
