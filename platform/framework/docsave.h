// Safe saving: a document is written into a new file beside its target, which replaces the
// target in one step only when everything was written.
#pragma once

#include "platform/framework/cstring.h"

class CFileException;

// Makes an empty temporary file in the folder of lpszTarget and gives its name. FALSE with the
// cause in pError when the folder takes no new file.
BOOL AfxCreateTempFileBeside(LPCSTR lpszTarget, CString& rTempName, CFileException* pError);
// Moves the temporary file over the target (atomically); throws CFileException on failure and
// leaves both files as they were.
void AfxReplaceFile(LPCSTR lpszTempName, LPCSTR lpszTarget);
