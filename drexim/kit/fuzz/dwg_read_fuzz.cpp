// Feeds arbitrary bytes to the DWG reader as a file of release 12, 13, 14 or 2000 (its first bytes
// are taken as they come, so that the corpus's files keep theirs); what loads saves as DXF, and
// what is saved reads back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kit/drawing.h"
#include "kit/dwgread.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    short status = 0;
    adInitAd2(nullptr, 1, &status);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kit::DwgTags tags;
    if (kit::dwgReadHere(bytes.substr(0, 6)) && kit::dwgTags("fuzz.dwg", bytes, tags)) {
        auto d = kit::dwgDrawing("fuzz.dwg", std::move(tags));
        if (d) {
            for (int version : {4, 7}) {
                const kit::SaveOptions o{2, version, 6, false, true, true};
                const std::string out = kit::saveBytes(*d, o);
                if (out.empty()) __builtin_trap();
                auto back = kit::loadBytes(out);
                if (!back) __builtin_trap();
                kit::freeBlobsOf(back.get());
            }
            kit::freeBlobsOf(d.get());
        }
    }
    adCloseAd2();
    return 0;
}
