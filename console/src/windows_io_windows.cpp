#include "windows_io.h"

#include <cerrno>
#include <cstdint>
#include <io.h>

#include <minwindef.h>
#include <winerror.h>
#include <winnt.h>

HANDLE handleOf(int fd)
{
    // -1 for a descriptor that is not open, -2 for one without a handle.
    const intptr_t handle = _get_osfhandle(fd);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime hands handles out as integers
    return handle == -1 || handle == -2 ? nullptr : reinterpret_cast<HANDLE>(handle);
}

int errnoFromWindowsError(DWORD error)
{
    switch (error) {
    case ERROR_INVALID_HANDLE:
    case ERROR_ACCESS_DENIED: // a handle opened for the other direction
        return EBADF;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: // the reading end of the pipe is being closed
    case ERROR_PIPE_NOT_CONNECTED:
        return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_INVALID_FUNCTION:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}
