// Golden frames: every number at five rates on fixed 64 x 48 scenes must draw the committed
// pictures, compared by a hash of their colour bytes. A frame that differs is written as PNG beside
// the test program (transition-golden/NUMBER-RATE.png) so that a person can look at it; setting
// VK_UPDATE_GOLDEN=1 rewrites the list after a deliberate change.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "host/png_codec.h"
#include "transition_fixture.h"

namespace transition_test {
namespace {

constexpr int kW = 64, kH = 48;
const float kRates[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
const char* const kGoldenList = VK_SOURCE_DIR "/tests/data/golden/transitions_64x48.txt";

uint64_t fnv1a_colours(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 4 == 3) continue;
        h = (h ^ bytes[i]) * 1099511628211ull;
    }
    return h;
}

std::string key(int number, float rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%d %.2f", number, rate);
    return text;
}

std::map<std::string, uint64_t> read_list() {
    std::map<std::string, uint64_t> list;
    std::ifstream in(kGoldenList);
    int number;
    std::string rate, hash;
    while (in >> number >> rate >> hash) list[std::to_string(number) + " " + rate] = std::stoull(hash, nullptr, 16);
    return list;
}

TEST_F(Transitions, FramesMatchTheGoldenList) {
    GuardedSurface next(kW, kH), prev(kW, kH);
    // Smooth pictures with detail, so that both geometry and mixing show in the hash.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            next.set_pixel(x, y, uint32_t(x * 4) | uint32_t(y * 5) << 8 | uint32_t((x ^ y) * 8 & 0xFF) << 16);
            prev.set_pixel(x, y, uint32_t(255 - y * 5) | uint32_t((x * y) & 0xFF) << 8 | uint32_t(x * 4) << 16);
        }
    const bool update = std::getenv("VK_UPDATE_GOLDEN") && std::string(std::getenv("VK_UPDATE_GOLDEN")) == "1";
    const std::map<std::string, uint64_t> golden = read_list();
    if (!update) {
        ASSERT_FALSE(golden.empty()) << "no golden list at " << kGoldenList;
    }
    const std::filesystem::path out = std::filesystem::path(VK_LIB_DIR).parent_path() / "transition-golden";
    std::ostringstream list;
    for (int number = 1; number <= 53; ++number)
        for (float rate : kRates) {
            // Each number starts from a fresh generator, so that the list does not depend on order.
            random_ = vesperkit::util::RuntimeRandom();
            const std::vector<uint8_t> f = frame(number, next, prev, rate, 7);
            const uint64_t h = fnv1a_colours(f);
            char line[64];
            std::snprintf(line, sizeof line, "%s %016llx\n", key(number, rate).c_str(), (unsigned long long)h);
            list << line;
            if (update) continue;
            const auto want = golden.find(key(number, rate));
            if (want != golden.end() && want->second == h) continue;
            host::Image image;
            image.width = kW;
            image.height = kH;
            image.bgra = f;
            std::filesystem::create_directories(out);
            const std::string path = (out / (std::to_string(number) + "-" + key(number, rate).substr(key(number, rate).find(' ') + 1) + ".png")).string();
            host::write_file_atomically(path, host::encode_png(image, false));
            ADD_FAILURE() << "number " << number << " at " << rate << " differs from the golden list; drawn: " << path;
        }
    if (update) {
        std::ofstream(kGoldenList) << list.str();
        GTEST_SKIP() << "golden list rewritten: " << kGoldenList;
    }
}

}  // namespace
}  // namespace transition_test
