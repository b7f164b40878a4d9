#pragma once
// Where the renderers get a character's shape: a font made from logical-font fields and text output
// that marks the covered pixels of an 8-bit mask. The engine uses the platform's text layer; tests
// put in a source of their own that needs no font file.
#include <cstddef>
#include <memory>

#include "platform/text.h"

namespace vesperkit::text {

class MaskSource {
public:
    virtual ~MaskSource() = default;
    // Replaces the current font; false when it cannot be made (the old one is gone either way).
    virtual bool create_font(const platform::text::LogicalFont& logical) = 0;
    // Draws the bytes at (0, 0) with the current font: covered pixels become non-zero.
    virtual void text_out(const char* bytes, size_t length, const platform::text::MaskTarget& mask) = 0;
};

std::unique_ptr<MaskSource> make_platform_mask_source();

// The face names as the fonts' GBK bytes spell them: font 1 is the serif face, anything else sans.
constexpr const char* kFaceSong = "\xCB\xCE\xCC\xE5";  // 宋体
constexpr const char* kFaceHei = "\xBA\xDA\xCC\xE5";   // 黑体
inline const char* face_of_font(int font) { return font == 1 ? kFaceSong : kFaceHei; }

}  // namespace vesperkit::text
