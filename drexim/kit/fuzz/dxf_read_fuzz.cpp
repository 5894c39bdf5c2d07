// Feeds arbitrary bytes to the DXF reader; what loads is saved again at every release.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kit/drawing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    short status = 0;
    adInitAd2(nullptr, 1, &status);
    auto d = kit::loadBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (d) {
        for (int version : {4, 7})
            for (int kind : {1, 2}) {
                std::string bytes = kit::saveBytes(*d, {kind, version, 6, false, true, true});
                // What we write must read back.
                if (bytes.empty() || !kit::loadBytes(bytes)) __builtin_trap();
            }
        kit::freeBlobsOf(d.get());
    }
    adCloseAd2();
    return 0;
}
