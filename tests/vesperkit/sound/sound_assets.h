#pragma once
// An assets folder with sounds the test makes itself: wave/0.wav and wave/1.wav (a 1 kHz sine at 0.8
// of full scale, two seconds of 44.1 kHz stereo), wave/2.flac (the same at 22.05 kHz mono), bgm/1.ogg (a
// 500 Hz sine at 0.8, 48 kHz stereo, two seconds) and the sound-effect table wave/wave.wai.
#include <fstream>
#include <string>
#include <vector>

#include "host/audio_mixer.h"
#include "host/sound_file_writer.h"
#include "host/wai_table.h"
#include "support/temp_dir.h"

namespace sound_test {

inline void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct SoundAssets {
    // Rows: data 0 without a group, data 1 in group 5 at rate 50, data 2 in group 6.
    explicit SoundAssets(host::WaiTable table = {1, 4, {0, 0, -1, 100, 0, 0, 5, 50, 0, 0, 6, 100}}) {
        std::filesystem::create_directories(dir / "wave");
        std::filesystem::create_directories(dir / "bgm");
        using host::SoundFileFormat;
        const auto sine = host::encode_sound(SoundFileFormat::kWav16, 44100, 2, host::sine_wave(1000, 0.8, 44100, 2, 88200));
        write_bytes(dir / "wave/0.wav", sine);
        write_bytes(dir / "wave/1.wav", sine);
        write_bytes(dir / "wave/2.flac",
                    host::encode_sound(SoundFileFormat::kFlac16, 22050, 1, host::sine_wave(1000, 0.8, 22050, 1, 44100)));
        write_bytes(dir / "bgm/1.ogg",
                    host::encode_sound(SoundFileFormat::kOggVorbis, 48000, 2, host::sine_wave(500, 0.8, 48000, 2, 96000)));
        write_bytes(dir / "wave/wave.wai", host::write_wai(table));
    }
    test_support::TempDir dir;
};

inline int mixed_peak(size_t frames) {
    std::vector<int16_t> out(frames * 2);
    host::mixer().render(out.data(), frames);
    int peak = 0;
    for (int16_t s : out) peak = std::max(peak, std::abs(int{s}));
    return peak;
}

inline constexpr double kFullSine = 0.8 * 32767;

}  // namespace sound_test
