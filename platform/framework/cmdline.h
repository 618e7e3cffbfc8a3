// The command line as the framework understands it: a file name, and switches starting with
// '/' or '-': /Embedding and /Automation (started by the object system), /p (print the file),
// /pt (print the file to the printer, driver and port that follow), /dde, /Unregister.
#pragma once

#include "platform/framework/cstring.h"

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 };

    virtual ~CCommandLineInfo() = default;
    // One parameter: bFlag when it started with '/' or '-' (which is removed), bLast for the
    // last one.
    virtual void ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    int m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

private:
    // Parameters after /pt that name the printer, the driver and the port.
    int m_nPrintToArgsLeft = 0;
};

// Splits a command line into parameters: blanks separate them, double quotes group blanks
// into one and are removed.
void AfxSplitCommandLine(LPCSTR lpszCmdLine, CString* pParams, int nMaxParams, int* pnParams);
