#pragma once

// What the Windows implementations of the descriptor and terminal layer share.

#include <windows.h>

// The handle behind a C runtime descriptor, or nullptr when there is none (a program
// started without that standard handle).
HANDLE handleOf(int fd);

// The errno value for a Windows error code, so that a failure is named in the same words
// as on other platforms and by the C runtime. Codes without an equivalent become EIO.
int errnoFromWindowsError(DWORD error);
