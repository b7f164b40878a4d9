#pragma once
// Surfaces, a surface factory and a mask source of the tests' own, so that the text renderers can
// be checked pixel for pixel without the host or a font.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "interfaces/surface_factory.h"
#include "vesperkit/text/mask_source.h"

namespace text_test {

inline int live_surfaces = 0;

// 32-bit pixels with an optional alpha map, counted while alive.
class MemorySurface final : public ISurface {
public:
    MemorySurface(int w, int h, bool alpha)
        : w_(w), h_(h), pixels_(size_t(w) * h * 4, 0), alpha_(alpha ? size_t(w) * h : 0, 0) {
        ++live_surfaces;
    }
    int AddRef() override { return ++count_; }
    int Release() override {
        if (--count_ > 0) return count_;
        delete this;
        return 0;
    }
    uint8_t* GetPixelAddress(int x, int y) override { return pixels_.data() + (size_t(y) * w_ + x) * 4; }
    uint8_t* GetAlphaAddress(int x, int y) override {
        return alpha_.empty() ? nullptr : alpha_.data() + size_t(y) * w_ + x;
    }
    int GetWidth() override { return w_; }
    int GetHeight() override { return h_; }
    int GetBitsPerPixel() override { return 32; }
    int GetPitch() override { return w_ * 4; }
    int GetAlphaPitch() override { return alpha_.empty() ? 0 : w_; }
    bool HasPixel() override { return true; }
    bool HasAlphaMap() override { return !alpha_.empty(); }
    int count() const { return count_; }
    // 0xAARRGGBB with the alpha map's byte as alpha.
    uint32_t argb(int x, int y) {
        const uint8_t* p = GetPixelAddress(x, y);
        return uint32_t(alpha_.empty() ? p[3] : alpha_[size_t(y) * w_ + x]) << 24 | uint32_t(p[2]) << 16 |
               uint32_t(p[1]) << 8 | p[0];
    }

private:
    ~MemorySurface() { --live_surfaces; }
    int w_, h_;
    std::vector<uint8_t> pixels_, alpha_;
    int count_ = 1;
};

class MemoryFactory : public ISurfaceFactory {
public:
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    ISurface* CreateWithAlpha(int w, int h, int bpp) override { return make(w, h, bpp, true); }
    ISurface* Create(int w, int h, int bpp) override { return make(w, h, bpp, false); }
    ISurface* Create8(int, int) override { return nullptr; }
    bool fail = false;
    int made = 0;

private:
    ISurface* make(int w, int h, int bpp, bool alpha) {
        if (fail || bpp != 32 || w <= 0 || h <= 0) return nullptr;
        ++made;
        return new MemorySurface(w, h, alpha);
    }
};

// Draws each character as a filled rectangle given by the test: (x0, y0, x1, y1) in mask pixels.
// It records every font it was asked for.
class RectSource final : public vesperkit::text::MaskSource {
public:
    struct Rect {
        int x0, y0, x1, y1;
    };
    explicit RectSource(std::vector<platform::text::LogicalFont>* fonts, Rect rect, bool* fail_font = nullptr)
        : fonts_(fonts), rect_(rect), fail_font_(fail_font) {}
    bool create_font(const platform::text::LogicalFont& logical) override {
        if (fonts_) fonts_->push_back(logical);
        return !(fail_font_ && *fail_font_);
    }
    void text_out(const char*, size_t, const platform::text::MaskTarget& m) override {
        for (int y = std::max(rect_.y0, 0); y < std::min(rect_.y1, m.height); ++y)
            for (int x = std::max(rect_.x0, 0); x < std::min(rect_.x1, m.width); ++x) m.bits[y * m.pitch + x] = 0xFF;
    }

private:
    std::vector<platform::text::LogicalFont>* fonts_;
    Rect rect_;
    bool* fail_font_;
};

// Draws a mask chosen by a function of (x, y, mask size).
class PatternSource : public vesperkit::text::MaskSource {
public:
    explicit PatternSource(std::function<bool(int, int, int, int)> ink) : ink_(std::move(ink)) {}
    bool create_font(const platform::text::LogicalFont&) override { return true; }
    void text_out(const char*, size_t, const platform::text::MaskTarget& m) override {
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                if (ink_(x, y, m.width, m.height)) m.bits[y * m.pitch + x] = 0xFF;
    }

private:
    std::function<bool(int, int, int, int)> ink_;
};

}  // namespace text_test
