#pragma once
// Dilation of a mask by a disc: a layer pixel is set when some ink pixel of the mask, placed at
// (margin, margin) in the layer, lies within the radius of it (distance ≤ radius, exactly, with
// squared integer distances against the squared radius). An exact Euclidean distance transform
// makes the cost proportional to the layer's area, whatever the radius.
#include <cstdint>
#include <vector>

namespace vesperkit::text {

struct MaskView {
    const uint8_t* bits = nullptr;
    int64_t pitch = 0;
    int width = 0, height = 0;
};

// layer is layer_w × layer_h bytes (pitch layer_w); set pixels become 255, others are left.
// Work holds the transform's rows between calls. False when memory runs out.
bool dilate_disc(const MaskView& mask, int margin, double radius, uint8_t* layer, int layer_w, int layer_h,
                 std::vector<int64_t>& work);

}  // namespace vesperkit::text
