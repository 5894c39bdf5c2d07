#pragma once
// The module file as the binder opens it: found once in the module path, checked through its open
// descriptor, and loaded through that same descriptor, so that the file checked is the file
// loaded whatever the folder names hold ('$' included) and whatever happens to the path meanwhile.
#include <string>

namespace host::binder {

// Checks that the open file is a complete ELF shared object of this machine's class and byte
// order: its file header, program headers, section headers and every segment lie inside the
// file. The loader maps segments without looking at the file's size, and touching a mapped page
// past the end of a truncated file kills the process. On failure says why.
bool check_module_file(int fd, std::string* why);

// The name under which the loader opens the file of an open descriptor.
std::string descriptor_path(int fd);

}  // namespace host::binder
