// Builds a drawing from arbitrary bytes twice, the second one with its lists unpacked at once,
// and saves both as text and binary DXF of every release, then as DWG: the files must agree.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drawing_from_bytes.h"
#include "kit/drawing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    short status = 0;
    adInitAd2(nullptr, 1, &status);
    AdDrawing packed = kitfuzz::drawingFromBytes(data, size, 200, true);
    AdDrawing records = kitfuzz::drawingFromBytes(data, size, 200, true);
    if (packed && records) {
        records->unpackAll();
        // The releases in rising order: R12 leaves the spaces without BLOCK and ENDBLK, so the
        // later files see the ENDBLK packed after the entities.
        for (const auto& [kind, version] : {std::pair(1, 4), std::pair(2, 4), std::pair(1, 5),
                                            std::pair(1, 6), std::pair(1, 7), std::pair(2, 7),
                                            std::pair(0, 7)}) {
            const kit::SaveOptions o{kind, version, 6, false, true, true};
            const std::string a = kit::saveBytes(*packed, o);
            const std::string b = kit::saveBytes(*records, o);
            records->unpackAll();
            if (a != b) __builtin_trap();
        }
    }
    if (packed) adCloseFile(packed);
    if (records) adCloseFile(records);
    adCloseAd2();
    return 0;
}
