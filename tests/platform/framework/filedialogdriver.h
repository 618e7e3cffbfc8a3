// Driving the file dialog's view buttons and its details view as a user does, with clicks.
#pragma once

#include "platform/window/window.h"

#include <string>
#include <vector>

// The rows of the file dialog's details view, each its name, size, type and date.
std::vector<std::vector<std::string>> DetailRows(HWND dlg);
// Clicks the view button of the file dialog's tool bar with that command.
void ClickViewButton(HWND dlg, UINT command);
// Clicks (or double-clicks) the row of the details view that names the entry.
void ClickDetailRow(HWND dlg, const std::string& name, bool bDouble = false);
// TRUE when the details view shows and the file and folder lists do not.
bool DetailsShown(HWND dlg);
