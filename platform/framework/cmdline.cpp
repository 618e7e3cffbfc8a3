#include "platform/framework/cmdline.h"

void CCommandLineInfo::ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag) {
        CString flag(pszParam);
        if (flag.CompareNoCase("pt") == 0) {
            m_nShellCommand = FilePrintTo;
            m_nPrintToArgsLeft = 3;
        } else if (flag.CompareNoCase("p") == 0) {
            m_nShellCommand = FilePrint;
        } else if (flag.CompareNoCase("Unregister") == 0 || flag.CompareNoCase("Unregserver") == 0) {
            m_nShellCommand = AppUnregister;
        } else if (flag.CompareNoCase("dde") == 0) {
            m_nShellCommand = FileDDE;
        } else if (flag.CompareNoCase("Embedding") == 0) {
            m_bRunEmbedded = TRUE;
            m_bShowSplash = FALSE;
            // Started by the object system: no document of its own.
            if (m_nShellCommand == FileNew)
                m_nShellCommand = FileNothing;
        } else if (flag.CompareNoCase("Automation") == 0) {
            m_bRunAutomated = TRUE;
            m_bShowSplash = FALSE;
            if (m_nShellCommand == FileNew)
                m_nShellCommand = FileNothing;
        }
    } else if (m_strFileName.IsEmpty()) {
        m_strFileName = pszParam;
    } else if (m_nShellCommand == FilePrintTo && m_nPrintToArgsLeft > 0) {
        CString* targets[] = {&m_strPrinterName, &m_strDriverName, &m_strPortName};
        *targets[3 - m_nPrintToArgsLeft] = pszParam;
        --m_nPrintToArgsLeft;
    }
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
}

void AfxSplitCommandLine(LPCSTR lpszCmdLine, CString* pParams, int nMaxParams, int* pnParams)
{
    *pnParams = 0;
    const char* p = lpszCmdLine != nullptr ? lpszCmdLine : "";
    while (*p != '\0' && *pnParams < nMaxParams) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '\0')
            break;
        CString param;
        bool inQuotes = false;
        while (*p != '\0' && (inQuotes || (*p != ' ' && *p != '\t'))) {
            if (*p == '"')
                inQuotes = !inQuotes;
            else
                param += *p;
            ++p;
        }
        pParams[(*pnParams)++] = param;
    }
}
