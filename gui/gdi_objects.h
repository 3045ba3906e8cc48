/*
 * Ties GDI handles to scopes, so that destructors give them back in the way each kind requires:
 * DeleteObject for a font, ReleaseDC for the screen's context.
 */
#pragma once

#include <windows.h>

#include <utility>

// Owns a font and deletes it once.
class ScopedFont {
public:
    ScopedFont() = default;
    explicit ScopedFont(HFONT font) : font_(font) {}
    ~ScopedFont() {
        if (font_ != nullptr) DeleteObject(font_);
    }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;
    ScopedFont(ScopedFont&& other) noexcept : font_(std::exchange(other.font_, nullptr)) {}
    // The swap leaves the old font with other, whose destructor deletes it; moving an object onto
    // itself changes nothing.
    ScopedFont& operator=(ScopedFont&& other) noexcept {
        std::swap(font_, other.font_);
        return *this;
    }

    HFONT Get() const { return font_; }

private:
    HFONT font_ = nullptr;
};

// The screen's device context for the length of a scope.
class ScreenDC {
public:
    ScreenDC() : dc_(GetDC(nullptr)) {}
    ~ScreenDC() { ReleaseDC(nullptr, dc_); }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;

    HDC Get() const { return dc_; }

private:
    HDC dc_;
};
