// The noise cross-fades (35 grey, 37 sepia): a screen of random noise made at Begin rises to full
// opacity halfway, where the scene under it switches from old to new, and fades out again. Each
// frame shows the noise from a random offset.
#include "vesperkit/transitions/detail/kinds.h"
#include "vesperkit/transitions/detail/numeric.h"

using namespace vesperkit::transitions;

namespace {

// Sepia tones of a grey level; the weights add up to 1.03, which brightens the light end a little.
struct SepiaTables {
    uint8_t blue[256], green[256], red[256];
    SepiaTables() {
        auto level = [](float v) { return uint8_t(byte_level(trunc_int(v))); };
        for (int i = 0; i < 256; ++i) {
            const float y = float(i * 0.299 + i * 0.587 + i * 0.144);
            blue[i] = level(float(145.0 * y / 255.0));
            green[i] = level(float(200.0 * y / 255.0));
            red[i] = level(float(240.0 * y / 255.0));
        }
    }
};

}  // namespace

bool CTransitionCrossFadeNoize::Begin(int width, int height) {
    if (width <= 0 || height <= 0 || !factory_) return false;
    SurfaceRef noise(factory_->Create(width, height, 32));
    Pixels p;
    if (!noise || noise.get()->GetBitsPerPixel() != 32 || !(p.base = noise.get()->GetPixelAddress(0, 0)) ||
        noise.get()->GetWidth() < width || noise.get()->GetHeight() < height)
        return false;
    p.pitch = noise.get()->GetPitch();
    static const SepiaTables sepia;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int k = random_.next() & 0xFF;
            uint8_t* px = p.at(x, y);
            if (sepia_) {
                px[0] = sepia.blue[k];
                px[1] = sepia.green[k];
                px[2] = sepia.red[k];
            } else {
                px[0] = px[1] = px[2] = uint8_t(k);
            }
        }
    noise_ = std::move(noise);
    return true;
}

bool CTransitionCrossFadeNoize::End() {
    noise_.reset();
    return true;
}

void CTransitionCrossFadeNoize::draw(const Frame& f, float rate) {
    const bool first_half = rate < 0.5f;
    graph()->CopyPixels(f.destination, 0, 0, first_half ? f.old_scene : f.new_scene, 0, 0, f.width, f.height);
    const float t = first_half ? rate : 1.0f - rate;
    const int a = byte_level(trunc_int(float(2 * t) * 255.0));
    if (!noise_) return;  // after End: the scene alone
    const int nw = noise_.get()->GetWidth(), nh = noise_.get()->GetHeight();
    const int ox = random_.next() % nw;
    const int oy = random_.next() % nh;
    graph()->TiledBlend(f.destination, 0, 0, f.width, f.height, noise_.get(), 0, 0, nw, nh, ox, oy, a);
}
