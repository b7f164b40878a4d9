#pragma once
// Software transitions run on their own: the reference host's drawing library and surface factory,
// a toolkit, a generator of the test's own, and two scenes on guarded surfaces.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "interfaces/graph.h"
#include "interfaces/surface_factory.h"
#include "support/guarded_surface.h"
#include "support/service_module.h"
#include "vesperkit/transitions/transitions.h"

namespace transition_test {

using test_support::GuardedSurface;

// A coordinate-coded scene: blue = x, green = y, red = tag, so that every pixel says where it came
// from and from which scene.
inline void code_coordinates(GuardedSurface& s, uint8_t tag) {
    for (int y = 0; y < s.GetHeight(); ++y)
        for (int x = 0; x < s.GetWidth(); ++x) s.set_pixel(x, y, uint32_t(x & 0xFF) | uint32_t(y & 0xFF) << 8 | uint32_t(tag) << 16 | 0x5A000000u);
}
inline void fill_random(GuardedSurface& s, uint32_t seed) {
    std::mt19937 rng(seed);
    for (int y = 0; y < s.GetHeight(); ++y)
        for (int x = 0; x < s.GetWidth(); ++x) s.set_pixel(x, y, uint32_t(rng()));
}
// Blue, green and red of a pixel.
inline uint32_t colour(uint32_t pixel) { return pixel & 0xFFFFFFu; }

class Transitions : public ::testing::Test {
protected:
    void SetUp() override {
        graph_.p = test_support::create_service<IGraph3>("Lattix", IID_IGraph3);
        factory_.p = test_support::create_service<ISurfaceFactory>("Facetry", IID_ISurfaceFactory);
        ASSERT_TRUE(graph_ && factory_);
        toolkit_ = std::make_unique<CTransitionToolkit>(graph_.get());
        ASSERT_TRUE(toolkit_->Init());
    }

    // The kind for a number, begun at width x height; fails the test when it cannot begin.
    std::unique_ptr<CTransitionType> begin(int number, int width, int height) {
        auto t = vesperkit::transitions::create_software_transition(number, toolkit_.get(), factory_.get(), random_);
        EXPECT_TRUE(t) << number;
        if (t) {
            EXPECT_TRUE(t->Begin(width, height)) << number;
        }
        return t;
    }

    // One frame of a fresh transition drawn over `before` (the destination's prior content).
    std::vector<uint8_t> frame(int number, GuardedSurface& next, GuardedSurface& prev, float rate,
                               uint32_t before_seed = 99) {
        GuardedSurface to(next.GetWidth(), next.GetHeight());
        fill_random(to, before_seed);
        auto t = begin(number, next.GetWidth(), next.GetHeight());
        if (!t) return {};
        EXPECT_TRUE(t->Update(&to, &next, &prev, rate)) << number << " at " << rate;
        EXPECT_TRUE(to.intact()) << number << " at " << rate;
        EXPECT_TRUE(t->End());
        return to.pixels();
    }

    test_support::Held<IGraph3> graph_;
    test_support::Held<ISurfaceFactory> factory_;
    std::unique_ptr<CTransitionToolkit> toolkit_;
    vesperkit::util::RuntimeRandom random_;
};

// The colour bytes only: the transitions leave or copy the fourth byte as they go.
inline std::vector<uint8_t> colours(std::vector<uint8_t> bytes) {
    for (size_t i = 3; i < bytes.size(); i += 4) bytes[i] = 0;
    return bytes;
}

}  // namespace transition_test
