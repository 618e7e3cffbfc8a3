// The application's file types in the shell's part of the registry.
#include "platform/framework/app.h"

#include "platform/framework/doctemplate.h"
#include "platform/system/modules.h"
#include "platform/system/registry.h"

namespace {

// Sets the default value of HKEY_CLASSES_ROOT\subKey.
void setClassesValue(const CString& subKey, const CString& value)
{
    ::RegSetValue(HKEY_CLASSES_ROOT, subKey, REG_SZ, value, static_cast<DWORD>(value.GetLength()));
}

} // namespace

void CWinApp::RegisterShellFileTypes(BOOL bCompat)
{
    char szModule[MAX_PATH];
    DWORD nLen = ::GetModuleFileName(nullptr, szModule, MAX_PATH);
    if (nLen == 0 || nLen >= MAX_PATH)
        return;
    // The program and the file names are quoted, so that blanks in either stay inside.
    const CString program = CString("\"") + szModule + "\"";
    for (CDocTemplate* pTemplate : m_templates) {
        CString fileTypeId, fileTypeName, filterExt;
        if (!pTemplate->GetDocString(fileTypeId, CDocTemplate::regFileTypeId) || fileTypeId.IsEmpty())
            continue;
        if (!pTemplate->GetDocString(fileTypeName, CDocTemplate::regFileTypeName))
            fileTypeName = fileTypeId;
        setClassesValue(fileTypeId, fileTypeName);
        CString icon;
        icon.Format("%s,%d", szModule, GetDocTemplateIndex(pTemplate) + 1);
        setClassesValue(fileTypeId + "\\DefaultIcon", icon);
        setClassesValue(fileTypeId + "\\shell\\open\\command", program + " \"%1\"");
        if (bCompat) {
            setClassesValue(fileTypeId + "\\shell\\print\\command", program + " /p \"%1\"");
            setClassesValue(fileTypeId + "\\shell\\printto\\command", program + " /pt \"%1\" \"%2\" \"%3\" \"%4\"");
        }
        if (pTemplate->GetDocString(filterExt, CDocTemplate::filterExt) && filterExt.GetLength() > 1 &&
            filterExt[0] == '.')
            setClassesValue(filterExt, fileTypeId);
    }
}
