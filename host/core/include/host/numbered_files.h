#pragma once
// The numbered entries of an asset folder: entry n is the regular file whose name without its
// extension is the decimal number n (cg/1200.png, wave/3.ogg).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace host {

std::map<int, std::string> numbered_files(const std::string& folder);

// The bytes of entry `number` of the asset folder `type` (e.g. "wave") of the current host; false
// without a host, an assets folder or such an entry.
bool read_numbered_asset(const std::string& type, int number, std::vector<uint8_t>& bytes);

}  // namespace host
