// The actor group and cel sequence dialogs, which the page view's commands open
// (views/viewdialogs.h): the program's start-up hands them to the views.
#pragma once

// Registers both dialogs with the views, beside the dialogs registered already.
void RegisterActorDialogs();
