/*
 * Backs MaskSource with the platform text layer, holding one platform font at a time. The old font
 * is deleted before each new one is made and again on destruction, and text is drawn at the origin
 * into the caller's mask.
 */
#include "vesperkit/text/mask_source.h"

#include <new>

namespace vesperkit::text {
namespace {

class PlatformMaskSource final : public MaskSource {
public:
    ~PlatformMaskSource() override { platform::text::delete_font(font_); }
    bool create_font(const platform::text::LogicalFont& logical) override {
        platform::text::delete_font(font_);
        font_ = platform::text::create_font(logical);
        return font_ != nullptr;
    }
    void text_out(const char* bytes, size_t length, const platform::text::MaskTarget& mask) override {
        platform::text::text_out(font_, 0, 0, bytes, length, mask);
    }

private:
    platform::text::Font* font_ = nullptr;
};

}  // namespace

std::unique_ptr<MaskSource> make_platform_mask_source() {
    // Uses nothrow new, so a failed allocation yields an empty pointer instead of throwing.
    return std::unique_ptr<MaskSource>(new (std::nothrow) PlatformMaskSource);
}

}  // namespace vesperkit::text
