// Scene 4 (winter): snow in eight sizes falls while the logo circles, then shakes.
#include <array>
#include <cmath>

#include "dawnsigil/message.h"
#include "dawnsigil/scenes/particles.h"
#include "dawnsigil/scenes/scene_factories.h"
#include "dawnsigil/scenes/scene_math.h"
#include "dawnsigil/scenes/titles.h"
#include "platform/cp932_literal.h"

using namespace platform::literals;

namespace dawnsigil {
namespace {

// The pictures the scene needs loaded: logo frames 24 to 27, the title, the background and the
// snowflake source.
constexpr int kPictures[] = {24, 25, 26, 27, kTitle, 28, 43};
constexpr int kBackground = 28, kSnowflake = 43;
constexpr int kFlakeSizes = 8;  // squares of 20, 22, ..., 34 pixels

class WinterScene : public Scene {
public:
    // Releases each flake made in prepare; slots still null after a failed prepare are skipped.
    ~WinterScene() override {
        for (ISurface* flake : flakes_)
            if (flake) flake->Release();
    }

    std::span<const int> picture_numbers() const override { return kPictures; }

    bool prepare(SceneSetup& setup) override {
        ISurface* source = setup.pictures[kSnowflake];
        const float sw = float(setup.pictures.width(kSnowflake)), sh = float(setup.pictures.height(kSnowflake));
        for (int i = 0; i < kFlakeSizes; ++i) {
            const int size = 20 + 2 * i;
            flakes_[i] = setup.factory.CreateWithAlpha(size, size, 32);
            // Returning here keeps the flakes made so far in flakes_, and the destructor releases
            // them.
            if (!flakes_[i]) {
                show_message("サーフェス(%d, %d, %d)の作成に失敗しました"_cp932, size, size, 32);
                return false;
            }
            const float s = float(size);
            // Colour and alpha are scaled separately from picture 43, so each flake's alpha map
            // matches its colour.
            setup.graph.StretchCopy(flakes_[i], 0, 0, s, s, source, 0, 0, sw, sh);
            setup.graph.StretchCopyAlpha(flakes_[i], 0, 0, s, s, source, 0, 0, sw, sh);
        }
        snow_ = scene4_particles(setup.random);
        return true;
    }

    void draw(uint32_t t, SceneFrame& frame) override {
        Screen& screen = frame.screen;
        screen.copy(frame.pictures[kBackground], 0, 0);

        // Between 3600 and 4800 the logo stays at the origin and changes frame every 150 units,
        // which makes it shake. Otherwise it circles once every 1200 units and changes frame every
        // 300.
        if (t >= 3600 && t < 4800) {
            // (t / 150) & 3 cycles through 0 to 3, picking pictures 27, 26, 25 and 24 in turn; t =
            // 3750 gives 25 & 3 = 1, so picture 26.
            screen.blend_alpha(frame.pictures[27 - int((t / 150) & 3)], 0, 0);
        } else {
            // t × 360 / 1200 is whole degrees; t = 300 gives 90 degrees, so the offset is (0, 8).
            const float a = radians(float(t * 360 / 1200));
            screen.blend_alpha(frame.pictures[27 - int((t / 300) & 3)], trunc_int(32 * std::cos(a)),
                               trunc_int(8 * std::sin(a)));
        }

        for (const Particle& p : snow_) {
            // Each flake repeats every p.period units; adding 8000 starts every flake 8000 units
            // into its cycle.
            const Point at = particle_position(p, (t + 8000) % uint32_t(p.period));
            screen.blend_alpha(flakes_[p.kind], at.x, at.y);
        }
        draw_fading_title(t, frame);
    }

private:
    std::array<ISurface*, kFlakeSizes> flakes_{};
    std::vector<Particle> snow_;
};

}  // namespace

std::unique_ptr<Scene> make_winter_scene() { return std::make_unique<WinterScene>(); }

}  // namespace dawnsigil
