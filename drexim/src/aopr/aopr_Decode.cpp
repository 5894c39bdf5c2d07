// Readers of curves, shapes and polyhedral solids: their counts and runs as the host packs them.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "aopr/aopr_decoded.h"
#include "aopr/aopr_read.h"
#include "host/endian.h"
#include "kxelib/mpm/mpm.h"

namespace {

// A count of a 2-byte field, never below 0.
std::size_t Count(const AOPR_DATA& data, std::size_t word, std::size_t byte) {
    // A negative 2-byte value would become a huge std::size_t if cast directly, so it is raised to
    // 0 first: the bytes FF FF read as -1 and give a count of 0.
    return static_cast<std::size_t>(std::max<int>(data.Short(word, byte), 0));
}

// Word 0 holds both arc numbers, words 1 and 2 the end parameters, word 3 the arc count, and the
// arcs follow from word 4. When memory runs out, the curve keeps whatever was decoded up to then.
KXX_CODE DecodeCurve(const AOPR_DATA& data, bool space, AOPR_CURVE* curve) {
    try {
        curve->iarc1 = data.Short(0, 0);
        curve->iarc2 = data.Short(0, 2);
        curve->w1 = data.Real(1);
        curve->w2 = data.Real(2);
        // `vol` is the number of words that follow an arc's coefficients. They are stepped over
        // and not decoded, but they count towards the arc's length.
        const std::size_t narc = Count(data, 3, 0), dims = space ? 3 : 2, vol = space ? 3 : 2;
        curve->arc.clear();
        std::size_t at = 4;
        for (std::size_t i = 0; i < narc; ++i) {
            // `ndeg` is used as the number of coefficients per coordinate, not as a highest power:
            // each run is resized to exactly this many doubles.
            const std::size_t ndeg = Count(data, at, 2);
            // An arc the block does not hold in full ends the curve.
            if (at + 1 + dims * ndeg + vol > data.words()) break;
            AOPR_CURVE_ARC a;
            a.ntab = data.Short(at, 0);
            a.np = data.Short(at, 4);
            std::vector<double>* runs[] = {&a.x, &a.y, &a.z};
            for (std::size_t d = 0; d < dims; ++d) {
                runs[d]->resize(ndeg);
                aopr__Doubles(data, at + 1 + d * ndeg, runs[d]->data(), ndeg);
            }
            curve->arc.push_back(std::move(a));
            // A space arc at word 4 with ndeg 4 has x in words 5 to 8, y in 9 to 12, z in 13 to 16
            // and three skipped words, so it takes 1 + 12 + 3 = 16 words and the next arc starts
            // at word 20.
            at += 1 + dims * ndeg + vol;
        }
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, AOPR_MEMORY_ERR, MPM_FATAL);
    }
    return 0;
}

KXX_CODE ReadCurve(int element, bool space, const char* reader, AOPR_CURVE* curve) {
    AOPR_DATA data;
    if (KXX_CODE code = aopr__Fetch(element, reader, &data); code != 0) return code;
    return DecodeCurve(data, space, curve);
}

}  // namespace

KXX_CODE aopr__DrawCurve(const double* words, int count, AOPR_CURVE* curve) {
    AOPR_DATA data;
    try {
        // A count of 0 or less gives an empty block, which decodes to a curve of zeros without
        // arcs and returns 0.
        data.bytes.resize(8 * static_cast<std::size_t>(count > 0 ? count : 0));
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, AOPR_MEMORY_ERR, MPM_FATAL);
    }
    // Each double is one data word, held in the block's byte order.
    for (std::size_t k = 0; k < data.words(); ++k) host::store_be_f64(&data.bytes[8 * k], words[k]);
    return DecodeCurve(data, false, curve);
}

KXX_CODE aopr_DrawCurve(int element, AOPR_CURVE* curve) {
    return ReadCurve(element, false, "aopr_DrawCurve", curve);
}

KXX_CODE aopr_SpaceCurve(int element, AOPR_CURVE* curve) {
    return ReadCurve(element, true, "aopr_SpaceCurve", curve);
}

KXX_CODE aopr_DrawShape(int element, AOPR_SHAPE* shape) {
    AOPR_DATA data;
    if (KXX_CODE code = aopr__Fetch(element, "aopr_DrawShape", &data); code != 0) return code;
    try {
        shape->polygon.clear();
        const std::size_t npol = Count(data, 0, 0);
        std::size_t at = 4;
        for (std::size_t i = 0; i < npol && at < data.words(); ++i) {
            // The loop condition keeps `at` below words(), so the subtraction cannot wrap. In a
            // block of 12 words, a polygon at word 4 that claims 5 points gets (12 - 4 - 1) / 2 =
            // 3.
            const std::size_t npts = std::min(Count(data, at, 0), (data.words() - at - 1) / 2);
            std::vector<double> xy(2 * npts);
            aopr__Doubles(data, at + 1, xy.data(), xy.size());
            shape->polygon.push_back(std::move(xy));
            at += 1 + 2 * npts;
        }
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, AOPR_MEMORY_ERR, MPM_FATAL);
    }
    return 0;
}

KXX_CODE aopr_Solid(int element, AOPR_SOLID* solid) {
    AOPR_DATA data;
    if (KXX_CODE code = aopr__Fetch(element, "aopr_Solid", &data); code != 0) return code;
    // Leaves the solid untouched, and keeps words() - 1 below from wrapping round.
    if (data.words() == 0) return 1;
    try {
        const std::size_t nv = std::min(Count(data, 0, 0), (data.words() - 1) / 3);
        const std::size_t nf = Count(data, 0, 2);
        solid->xyz.resize(3 * nv);
        aopr__Doubles(data, 1, solid->xyz.data(), solid->xyz.size());
        solid->face.clear();
        std::size_t at = 1 + 3 * nv;
        for (std::size_t f = 0; f < nf && at + 4 <= data.words(); ++f) {
            AOPR_FACE face;
            // A negative contour count stands for its size.
            const std::size_t nc = static_cast<std::size_t>(std::abs(data.Short(at, 0)));
            // The loop condition has made sure of four words here: the contour count and the three
            // of the normal.
            aopr__Doubles(data, at + 1, face.normal, 3);
            // The contours' counts and vertex numbers run on as 2-byte values, four to a word.
            std::size_t value = 4 * (at + 4);
            const auto next = [&]() -> int {
                // `value` counts 2-byte units from the start of the block: 70 is word 17, byte 4.
                const int v = data.Short(value / 4, 2 * (value % 4));
                ++value;
                return v;
            };
            for (std::size_t c = 0; c < nc && value / 4 < data.words(); ++c) {
                const std::size_t n = static_cast<std::size_t>(std::max(next(), 0));
                std::vector<int> contour;
                for (std::size_t k = 0; k < n && value / 4 < data.words(); ++k) {
                    // Vertex numbers count from 1 in the block and from 0 in the result, so a
                    // stored 0 becomes -1 and is dropped below.
                    const int v = next() - 1;
                    if (v >= 0 && static_cast<std::size_t>(v) < nv) contour.push_back(v);
                }
                face.contour.push_back(std::move(contour));
            }
            solid->face.push_back(std::move(face));
            // The next face starts on a whole word, so a partly used one is rounded up: value 73
            // gives word 19, while 72 gives 18.
            at = (value + 3) / 4;
        }
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, AOPR_MEMORY_ERR, MPM_FATAL);
    }
    return 0;
}
