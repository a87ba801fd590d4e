#include "descriptor_streams.h"

#include <emscripten.h>

// In the browser the page's terminal stands for standard input and output (its script gives
// the module a `terminal` object). Each call waits for the page, so the program reads and
// writes as on a terminal while the browser's event loop runs on (Asyncify).

// clang-format off
EM_ASYNC_JS(int, readFromPage, (char *buffer, int size), {
    const bytes = await Module.terminal.read(size);
    HEAPU8.set(bytes, buffer);
    return bytes.length;
});

EM_ASYNC_JS(int, writeToPage, (const char *bytes, int size), {
    await Module.terminal.write(HEAPU8.slice(bytes, bytes + size));
    return size;
});
// clang-format on

std::size_t DescriptorReader::fillBuffer(std::span<char> into)
{
    // The page's terminal has no end of input and no read error: a read waits for a line.
    return static_cast<std::size_t>(readFromPage(into.data(), static_cast<int>(into.size())));
}

bool DescriptorWriter::writePending()
{
    if (pptr() > pbase()) {
        writeToPage(pbase(), static_cast<int>(pptr() - pbase()));
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return true;
}
