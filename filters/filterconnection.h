// CFilterConnection: the application's one connection to the filter manager and the road by
// which a foreign file becomes frames of a presentation. The manager starts on the first import
// and stops when the application closes the connection at exit.
#pragma once

#include "platform/system/types.h"

class CImportSink;
class CShowView;
struct FilterDialogState;
struct FilterRequest;

class CFilterConnection {
public:
    CFilterConnection() = default;
    CFilterConnection(const CFilterConnection&) = delete;
    CFilterConnection& operator=(const CFilterConnection&) = delete;

    // Starts the manager with the program's start-up block unless it runs; the start-up's
    // result, kept (0 when the manager could not start).
    LONG Start();
    // Stops the manager when it was started.
    void Close();
    LONG IsStarted() const { return m_started; }

    // Imports a file into the view's presentation as one undo step. Without a name the user
    // chooses one file or several, each imported in turn as an undo step of its own; the filter
    // is chosen by the file's content. Non-zero on success (of every chosen file). A failure
    // with a chosen file shows the filter's error text (or the generic one) unless the user
    // cancelled; a failure with a given name shows nothing: the caller decides.
    int Import(CShowView* pView, LPCSTR lpszFileName);

    // Plays the rich text a filter left in the file through a callback pipeline into the sink,
    // as the filter's drawing; 0 when the file cannot be opened.
    static LONG ReplayRichText(CImportSink& sink, LPCSTR lpszFileName);

private:
    // Runs the conversion into a sink on the view's target page (an IMPORT_PLACE_ value); the
    // result of the import.
    static LONG convertIntoView(CShowView* pView, FilterRequest& request, char* fileName, int nPlacement);
    // Converts the file the request names, as the dialog (`state`) or the caller left it, once
    // choosing or opening it gave `result`; the source is closed on every way out.
    static LONG importChosen(CShowView* pView, FilterRequest& request, char* fileName, int nPlacement,
                             const FilterDialogState& state, LONG result);
    // Shows the request's error unless it succeeded or the user cancelled; the result.
    static int report(const FilterRequest& request, LONG result);

    LONG m_started = 0;
    HANDLE m_clientHandle = nullptr; // nothing in this program sets it
};
