// The security-attributes record that kernel object creation functions take (files, file
// mappings, semaphores). Objects here are private to the user, so only the inheritance flag
// has a meaning, and nothing reads the descriptor.
#pragma once

#include "platform/system/types.h"

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;
