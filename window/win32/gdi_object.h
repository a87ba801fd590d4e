/*
 * Gives a GDI handle one owner at a time: copying is ruled out, and a move leaves null behind,
 * which reset() skips, so a moved-from holder deletes nothing.
 */
#pragma once

#include <windows.h>

#include <utility>

// Owns a GDI object (a font here) and deletes it when replaced or destroyed.
template<typename Handle> class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle)
        : handle_(handle)
    {
    }
    ~GdiObject() { reset(); }
    GdiObject(const GdiObject &) = delete;
    GdiObject &operator=(const GdiObject &) = delete;
    GdiObject(GdiObject &&other) noexcept
        : handle_(std::exchange(other.handle_, nullptr))
    {
    }
    GdiObject &operator=(GdiObject &&other) noexcept
    {
        // Without this check, moving an object onto itself would delete its handle and leave it
        // null.
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }

    [[nodiscard]] Handle get() const { return handle_; }

private:
    void reset()
    {
        if (handle_ != nullptr) {
            DeleteObject(handle_);
            handle_ = nullptr;
        }
    }

    Handle handle_ {};
};
