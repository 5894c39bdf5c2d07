#pragma once
// DWG files read through a converter into DXF.
#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

// The release a DWG file's first bytes name, where the converter reads it; empty otherwise.
std::string_view dwgRelease(std::string_view head);

// What the converter may take for a DWG file of a size before it is stopped: the time, and the
// memory it holds. Both grow with the file; VLK_DWG_TIMEOUT (seconds) and VLK_DWG_MEMORY
// (megabytes) set them instead.
struct ConversionBounds {
    int seconds;
    std::uint64_t memory;
};
ConversionBounds dwgBounds(std::size_t size);

// Converts the DWG bytes of the file name into DXF text of at most readLimit bytes. On success
// note names the converter's release; on failure it names the cause, and dxf is empty.
bool convertDwg(std::string_view name, std::string_view dwg, std::string& dxf, std::string& note,
                std::uint64_t readLimit);

}  // namespace kit
