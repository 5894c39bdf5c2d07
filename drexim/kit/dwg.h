#pragma once
// DWG files read through a converter into DXF.
#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

// The release a DWG file's first bytes name, where the converter reads it; empty otherwise.
std::string_view dwgRelease(std::string_view head);

// Converts the DWG bytes of the file name into DXF text of at most readLimit bytes. On success
// note names the converter's release; on failure it names the cause, and dxf is empty.
bool convertDwg(std::string_view name, std::string_view dwg, std::string& dxf, std::string& note,
                std::uint64_t readLimit);

}  // namespace kit
