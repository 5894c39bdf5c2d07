// Feeds arbitrary bytes to the DXF reader; what loads is saved again at every release, and saves
// as the same file read again with its lists made records (the reading holds them packed).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kit/drawing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    short status = 0;
    adInitAd2(nullptr, 1, &status);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto d = kit::loadBytes(text);
    if (d) {
        auto records = kit::loadBytes(text);
        if (!records) __builtin_trap();
        records->unpackAll();
        for (int version : {4, 7})
            for (int kind : {1, 2}) {
                const kit::SaveOptions o{kind, version, 6, false, true, true};
                std::string bytes = kit::saveBytes(*d, o);
                // What we write must read back.
                if (bytes.empty() || !kit::loadBytes(bytes)) __builtin_trap();
                if (kit::saveBytes(*records, o) != bytes) __builtin_trap();
            }
        kit::freeBlobsOf(records.get());
        kit::freeBlobsOf(d.get());
    }
    adCloseAd2();
    return 0;
}
