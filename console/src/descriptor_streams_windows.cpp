#include "descriptor_streams.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <span>

#include "windows_io.h"

#include <errhandlingapi.h>
#include <fileapi.h>
#include <minwindef.h>
#include <stringapiset.h>
#include <wincon.h>
#include <winerror.h>
#include <winnls.h>
#include <winnt.h>

namespace {

struct Batch {
    std::size_t size = 0; // 0: the end of input
    int error = 0; // errno of a failed read
};

constexpr wchar_t endOfInputKey = 0x1a; // Ctrl+Z

// One line from the console, as UTF-8. The console's own line editing has already
// echoed it and taken its Enter (CR LF at its end).
Batch readConsoleLine(HANDLE console, std::span<char> into)
{
    // Any UTF-16 unit is at most three bytes of UTF-8; the console keeps the rest of a
    // longer line for the next read.
    std::array<wchar_t, 4096> line {};
    const auto units = static_cast<DWORD>(std::min(line.size(), into.size() / 3));
    for (;;) {
        DWORD got = 0;
        SetLastError(ERROR_SUCCESS);
        const BOOL read = ReadConsoleW(console, line.data(), units, &got, nullptr);
        const DWORD error = GetLastError();
        // Ctrl+C and Ctrl+Break cut the read short while the control handler ends the
        // program; where they are ignored, the read simply starts again.
        if (got == 0 && error == ERROR_OPERATION_ABORTED) {
            continue;
        }
        if (read == FALSE) {
            return {.size = 0, .error = errnoFromWindowsError(error)};
        }
        // Ctrl+Z at the start of a line is Windows' end of input (ReadFile on a console
        // reports it the same way).
        if (got == 0 || line[0] == endOfInputKey) {
            return {};
        }
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(got),
            into.data(), static_cast<int>(into.size()), nullptr, nullptr);
        if (bytes <= 0) {
            return {.size = 0, .error = errnoFromWindowsError(GetLastError())};
        }
        return {.size = static_cast<std::size_t>(bytes), .error = 0};
    }
}

Batch readFile(HANDLE file, std::span<char> into)
{
    DWORD got = 0;
    if (ReadFile(file, into.data(), static_cast<DWORD>(into.size()), &got, nullptr) == FALSE) {
        const DWORD error = GetLastError();
        // The writing end of a pipe was closed: the end of input, as on other platforms.
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
            return {};
        }
        return {.size = 0, .error = errnoFromWindowsError(error)};
    }
    return {.size = got, .error = 0};
}

// Line ends are taken as they come: a carriage return before the line feed is white
// space to the number reader.
Batch readSome(int fd, std::span<char> into)
{
    HANDLE handle = handleOf(fd);
    if (handle == nullptr) {
        return {.size = 0, .error = EBADF};
    }
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode) != FALSE) {
        return readConsoleLine(handle, into);
    }
    return readFile(handle, into);
}

// Writes all of `text`; returns the errno of a failure, or 0.
int writeAll(HANDLE handle, std::span<const char> text)
{
    if (handle == nullptr) {
        return EBADF;
    }
    while (!text.empty()) {
        DWORD written = 0;
        if (WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)
            == FALSE) {
            return errnoFromWindowsError(GetLastError());
        }
        if (written == 0) {
            return ENOSPC; // nothing taken: as the standard tools, count it as a full device
        }
        text = text.subspan(written);
    }
    return 0;
}

} // namespace

std::size_t DescriptorReader::fillBuffer(std::span<char> into)
{
    const Batch batch = readSome(fd_, into);
    error_ = batch.error;
    return batch.size;
}

// Every "\n" leaves as Windows' line end, CR LF: to the console, a file and a pipe alike.
bool DescriptorWriter::writePending()
{
    HANDLE handle = handleOf(fd_);
    const char *next = pbase();
    std::array<char, 1 << 13> text {};
    while (error_ == 0 && next < pptr()) {
        std::size_t used = 0;
        for (; next < pptr() && used + 2 <= text.size(); ++next) {
            if (*next == '\n') {
                text[used++] = '\r';
            }
            text[used++] = *next;
        }
        error_ = writeAll(handle, std::span(text).first(used));
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}
