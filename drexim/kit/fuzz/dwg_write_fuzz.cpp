// Builds a drawing from arbitrary bytes and saves it as DWG of every written release: the
// encoder must make a whole file of each, and never read or write out of bounds.
#include <cstddef>
#include <cstdint>

#include "drawing_from_bytes.h"
#include "kit/drawing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    short status = 0;
    adInitAd2(nullptr, 1, &status);
    if (AdDrawing d = kitfuzz::drawingFromBytes(data, size)) {
        for (int version : {5, 6, 7}) {
            const std::string bytes = kit::saveBytes(*d, {0, version, 6, false, true, true});
            if (bytes.size() < 6 || bytes.compare(0, 4, "AC10") != 0) __builtin_trap();
        }
        adCloseFile(d);
    }
    adCloseAd2();
    return 0;
}
