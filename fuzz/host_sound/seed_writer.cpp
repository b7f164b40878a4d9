// Writes the seed corpus of the sound fuzz targets: short sounds in each format the stand-ins
// decode, and sound-effect tables of three and four numbers a row.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/sound_file_writer.h"
#include "host/wai_table.h"

namespace {

bool write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out) && !bytes.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path root = argv[1];
    std::filesystem::create_directories(root / "sound");
    std::filesystem::create_directories(root / "wai");
    using host::SoundFileFormat;
    const auto mono = host::sine_wave(440, 0.5, 8000, 1, 400);
    const auto stereo = host::sine_wave(440, 0.5, 11025, 2, 400);
    bool ok = write(root / "sound/mono.wav", host::encode_sound(SoundFileFormat::kWav16, 8000, 1, mono));
    ok = write(root / "sound/stereo.flac", host::encode_sound(SoundFileFormat::kFlac16, 11025, 2, stereo)) && ok;
    ok = write(root / "sound/stereo.ogg", host::encode_sound(SoundFileFormat::kOggVorbis, 11025, 2, stereo)) && ok;
    ok = write(root / "wai/four.wai", host::write_wai({1, 4, {0, 0, 5, 50, 0, 0, -1, 0}})) && ok;
    ok = write(root / "wai/three.wai", host::write_wai({0, 3, {1, 2, 3}})) && ok;
    return ok ? 0 : 1;
}
