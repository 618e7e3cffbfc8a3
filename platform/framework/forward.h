// Forward declarations of the framework classes, for headers that only pass them around.
#pragma once

class CObject;
struct CRuntimeClass;
struct CFileStatus;
class CString;
class CException;
class CFileException;
class CArchiveException;
class CMemoryException;
class CUserException;
class CFile;
class CMemFile;
class CSharedFile;
class CArchive;
class CDocument;
class CObArray;
class CPtrArray;
class CDWordArray;
class CWordArray;
class CByteArray;
class CStringArray;
class CObList;
class CPtrList;
class CMapPtrToPtr;
class CMapWordToPtr;
class CMapStringToPtr;
class CMapStringToOb;

// An opaque iteration position of the lists and maps.
struct tagPOSITION;
typedef tagPOSITION* POSITION;
