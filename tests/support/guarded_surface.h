#pragma once
// A 32-bit surface whose pixel rows sit between guard bytes: a band before the first row, padding
// after each row and a band after the last. A primitive that writes outside the pixels it owns
// changes a guard byte, which intact() reports.
#include <cstdint>
#include <cstring>
#include <vector>

#include "interfaces/surface.h"

namespace test_support {

class GuardedSurface : public ISurface {
public:
    static constexpr uint8_t kGuard = 0xC5;
    static constexpr int kBand = 64;  // bytes before the first row and after the last

    GuardedSurface(int width, int height, int padding_bytes = 12)
        : width_(width), height_(height), pitch_(width * 4 + padding_bytes),
          bytes_(size_t(kBand) * 2 + size_t(pitch_) * size_t(height), kGuard) {
        for (int y = 0; y < height_; ++y) std::memset(GetPixelAddress(0, y), 0, size_t(width_) * 4);
    }

    int AddRef() override { return ++count_; }
    int Release() override { return --count_; }  // owned by the test
    uint8_t* GetPixelAddress(int x, int y) override {
        return bytes_.data() + kBand + ptrdiff_t(y) * pitch_ + ptrdiff_t(x) * 4;
    }
    uint8_t* GetAlphaAddress(int, int) override { return nullptr; }
    int GetWidth() override { return width_; }
    int GetHeight() override { return height_; }
    int GetBitsPerPixel() override { return 32; }
    int GetPitch() override { return pitch_; }
    int GetAlphaPitch() override { return 0; }
    bool HasPixel() override { return true; }
    bool HasAlphaMap() override { return false; }

    // Every byte outside the width x height pixels still holds the guard value.
    bool intact() {
        for (size_t i = 0; i < bytes_.size(); ++i) {
            const ptrdiff_t in_rows = ptrdiff_t(i) - kBand;
            const bool pixel = in_rows >= 0 && in_rows < ptrdiff_t(pitch_) * height_ && in_rows % pitch_ < width_ * 4;
            if (!pixel && bytes_[i] != kGuard) return false;
        }
        return true;
    }
    // The pixel bytes row by row, without padding.
    std::vector<uint8_t> pixels() {
        std::vector<uint8_t> out;
        for (int y = 0; y < height_; ++y)
            out.insert(out.end(), GetPixelAddress(0, y), GetPixelAddress(0, y) + size_t(width_) * 4);
        return out;
    }
    void set_pixels(const std::vector<uint8_t>& in) {
        for (int y = 0; y < height_; ++y)
            std::memcpy(GetPixelAddress(0, y), in.data() + size_t(y) * size_t(width_) * 4, size_t(width_) * 4);
    }
    uint32_t pixel(int x, int y) {
        uint32_t v;
        std::memcpy(&v, GetPixelAddress(x, y), 4);
        return v;
    }
    void set_pixel(int x, int y, uint32_t v) { std::memcpy(GetPixelAddress(x, y), &v, 4); }

private:
    int width_, height_, pitch_;
    std::vector<uint8_t> bytes_;
    int count_ = 1;
};

}  // namespace test_support
