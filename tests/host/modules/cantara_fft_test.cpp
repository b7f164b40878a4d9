// The FFT service as the sprite engine gets it: the packed spectrum of known signals, the round
// trip, the sizes it must leave alone, and the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "interfaces/fft.h"
#include "support/service_module.h"

namespace {

using test_support::Held;

Held<IFFT> make_fft() { return Held<IFFT>(test_support::create_service<IFFT>("Cantara", IID_IFFT)); }

// Every packed value except the ones listed must be (nearly) zero.
void expect_only(const std::vector<float>& packed, const std::vector<std::pair<int, float>>& expected, float tolerance) {
    for (int i = 0; i < static_cast<int>(packed.size()); ++i) {
        float want = 0.0f;
        for (auto& [index, value] : expected)
            if (index == i) want = value;
        EXPECT_NEAR(packed[i], want, tolerance) << "index " << i;
    }
}

TEST(CantaraFft, PureTonesLandInTheirPackedSlots) {
    Held<IFFT> fft = make_fft();
    ASSERT_TRUE(fft);
    struct Case {
        int n, k;
        bool sine;
    };
    for (Case c : {Case{8, 1, false}, Case{64, 5, false}, Case{512, 100, false}, Case{512, 100, true}, Case{16, 0, false},
                   Case{16, 8, false}, Case{2, 1, false}, Case{4096, 2047, true}}) {
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " k=" << c.k << (c.sine ? " sine" : " cosine"));
        std::vector<float> data(c.n);
        for (int j = 0; j < c.n; ++j) {
            double phase = 2.0 * std::numbers::pi * j * c.k / c.n;
            data[j] = static_cast<float>(c.sine ? std::sin(phase) : std::cos(phase));
        }
        fft->rdft(c.n, 1, data.data());
        const float tolerance = 1e-4f * c.n;
        const float half = c.n / 2.0f;
        if (c.k == 0) {
            expect_only(data, {{0, static_cast<float>(c.n)}}, tolerance);  // DC sits in slot 0
        } else if (c.k == c.n / 2) {
            expect_only(data, {{1, static_cast<float>(c.n)}}, tolerance);  // Nyquist sits in slot 1
        } else if (c.sine) {
            expect_only(data, {{2 * c.k + 1, -half}}, tolerance);  // sin = (e^{iθ} - e^{-iθ}) / 2i
        } else {
            expect_only(data, {{2 * c.k, half}}, tolerance);
        }
    }
}

// Arrays aligned as FFTW likes them are transformed where they lie, others through a buffer; both
// must give the same spectrum, and the inverse must bring the signal back times n.
TEST(CantaraFft, AlignedAndUnalignedArraysAgreeAndInvert) {
    Held<IFFT> fft = make_fft();
    ASSERT_TRUE(fft);
    const int n = 256;
    std::vector<float> signal(n);
    for (int j = 0; j < n; ++j) signal[j] = static_cast<float>(std::sin(j * 0.37) + 0.25 * ((j * 7919) % 13));
    std::vector<float> aligned = signal;
    std::vector<float> storage(n + 1);
    float* unaligned = storage.data() + 1;  // 4 bytes off the allocation's 16-byte alignment
    std::copy(signal.begin(), signal.end(), unaligned);

    fft->rdft(n, 1, aligned.data());
    fft->rdft(n, 1, unaligned);
    for (int j = 0; j < n; ++j) EXPECT_NEAR(aligned[j], unaligned[j], 1e-3f) << j;

    fft->rdft(n, -1, aligned.data());
    fft->rdft(n, -1, unaligned);
    for (int j = 0; j < n; ++j) {
        EXPECT_NEAR(aligned[j], signal[j] * n, 2e-3f * n) << j;
        EXPECT_NEAR(unaligned[j], signal[j] * n, 2e-3f * n) << j;
    }
}

TEST(CantaraFft, LeavesArraysItCannotTransformUnchanged) {
    Held<IFFT> fft = make_fft();
    ASSERT_TRUE(fft);
    struct Case {
        int n, direction;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{3, 1}, Case{6, 1}, Case{100, 1}, Case{1000, -1}, Case{64, 0}, Case{64, 2}}) {
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " direction=" << c.direction);
        std::vector<float> data(c.n + 1);  // one spare element catches a write past n
        for (size_t j = 0; j < data.size(); ++j) data[j] = static_cast<float>(j) * 1.5f - 3.0f;
        std::vector<float> before = data;
        fft->rdft(c.n, c.direction, data.data());
        EXPECT_EQ(0, std::memcmp(before.data(), data.data(), data.size() * sizeof(float)));
    }
    fft->rdft(8, 1, nullptr);  // must not crash
}

TEST(CantaraFft, HanningWindowScalesBySymmetricHann) {
    Held<IFFT> fft = make_fft();
    ASSERT_TRUE(fft);
    std::vector<float> five{2.0f, 2.0f, 2.0f, 2.0f, 2.0f};
    fft->hanning_window(5, five.data());
    std::vector<float> want{0.0f, 1.0f, 2.0f, 1.0f, 0.0f};
    for (int j = 0; j < 5; ++j) EXPECT_NEAR(five[j], want[j], 1e-6f) << j;

    std::vector<float> many(64, 1.0f);
    fft->hanning_window(64, many.data());
    for (int j = 0; j < 32; ++j) EXPECT_FLOAT_EQ(many[j], many[63 - j]) << j;
    EXPECT_NEAR(many[21], 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * 21 / 63), 1e-6);

    float single = 7.0f;
    fft->hanning_window(1, &single);
    EXPECT_EQ(single, 7.0f);
}

}  // namespace
