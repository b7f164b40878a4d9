/*
 * Serves the numbered files of one folder as memory blocks. The constructor indexes the folder
 * once, and Load reads the whole file for a number into a new MemoryBlock, or returns null.
 */
#include "folder_link_file.h"

#include <fstream>
#include <iterator>

#include "platform/faults.h"
#include "host/memory_block.h"
#include "host/numbered_files.h"

namespace host {

FolderLinkFile::FolderLinkFile(const std::string& folder, const std::string& type_name)
    : RefCounted("IVLTFile." + type_name), data_name_(folder + "/" + type_name + ".dat"),
      link_name_(folder + "/" + type_name + ".vlt") {
    entries_ = numbered_files(folder);
}

IMemory* FolderLinkFile::Load(int number) {
    auto it = entries_.find(number);
    if (it == entries_.end() || platform::should_fail("IVLTFile.Load")) return nullptr;
    std::ifstream in(it->second, std::ios::binary);
    if (!in) return nullptr;
    // The extra parentheses keep this a variable definition rather than a function declaration;
    // the stream is read unformatted to its end.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return new MemoryBlock(std::move(bytes));
}

}  // namespace host
