/*
 * Maps all-digit file names in a folder to their paths, and reads the whole of one numbered asset
 * from the current host's assets directory, under a subfolder named by type.
 */
#include "host/numbered_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/reference_host.h"

namespace host {

std::map<int, std::string> numbered_files(const std::string& folder) {
    std::map<int, std::string> entries;
    // Errors go to ec instead of throwing, so a folder that cannot be opened gives an empty map.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string stem = entry.path().stem().string();
        // Nine digits at most keeps std::stoi within int range; "0042.wav" gives 42.
        if (stem.empty() || stem.size() > 9 || stem.find_first_not_of("0123456789") != std::string::npos) continue;
        // emplace keeps the first path seen, so "7.wav" and "007.ogg" collide and one is dropped,
        // depending on directory order.
        entries.emplace(std::stoi(stem), entry.path().string());
    }
    return entries;
}

bool read_numbered_asset(const std::string& type, int number, std::vector<uint8_t>& bytes) {
    ReferenceHost* host = ReferenceHost::current();
    if (!host || host->config().assets_dir.empty()) return false;
    const auto entries = numbered_files(host->config().assets_dir + "/" + type);
    auto it = entries.find(number);
    if (it == entries.end()) return false;
    std::ifstream in(it->second, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace host
