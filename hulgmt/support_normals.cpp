// Normals of supports, their offsets along the normal, and the inversion of their orientation.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/endian.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/support_services.h"
#include "host/kernel/surface_crossings.h"
#include "host/kernel/vectors.h"
#include "host/kernel/error_records.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/attached_records.h"
#include "host/model/axis_systems.h"
#include "host/model/definition_values.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

constexpr int kNoMatch = 4;          // a face not among its skin's, or a base neither surface nor plane
constexpr int kSurfaceService = 36;  // the surface's family context or isoparametric rewriting failed
// sh2ofbp accepts these two codes as success when an offset element was made all the same.
constexpr int kOffsetWarningLow = 4891, kOffsetWarningHigh = 4892;

constexpr int kParameterRecord = 249, kFaceRecord = 6;
constexpr int kDirectionDescription = 51, kDirectionForm = 6;
constexpr int kCutDescription = 181;      // deleted from the faces whose references were rewritten
constexpr int kNotAddressable = 202;      // an attached parameter record without its values
constexpr int kParametersInverted = 14;   // what hangs on the reversed parameters did not follow

// The parameter records attached to a surface and the distinct face records below them.
bool attached_records(int ref, int attached, std::vector<int>& parameters, std::vector<int>& faces, int* ier) {
    // Positions count from 1, and a record of 0 ends the list even before the announced number is
    // reached.
    for (int position = 1; position <= attached; ++position) {
        int record = 0, kind = 0;
        if (recfil(&ref, &position, &record, &kind, ier)) return true;
        if (record == 0) break;
        if (kind != kParameterRecord) continue;
        parameters.push_back(record);
        for (int at = 1;; ++at) {
            int under = 0, under_kind = 0;
            if (recfit(&record, &at, &under, &under_kind, ier)) return true;
            if (under == 0) break;
            // A face below two parameter records must be listed once: sh2riso would otherwise
            // reverse its references twice, and the second pass would undo the first.
            if (under_kind == kFaceRecord && std::find(faces.begin(), faces.end(), under) == faces.end())
                faces.push_back(under);
        }
    }
    return false;
}

// A surface's description of kind 51 that holds a direction (first word 6) turns with it: its
// values 4 to 6 negated.
bool negate_direction(int ref, int* ier) {
    int index = 0, size = 0;
    // A surface without this description, or with one too short to hold values 4 to 6, has nothing
    // to turn and counts as success. adress returns nonzero on failure, whereas adres1 returns 0.
    if (adress(&ref, &kDirectionDescription, &index, &size) != 0 || size < 6) return false;
    const auto words = host::model::data_words(index, size);
    if (words.size() != static_cast<std::size_t>(size) || host::model::get16(words[0], 0) != kDirectionForm)
        return false;
    std::vector<double> values(words.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
        // Every word is carried as a real, the header included, because moddes takes the whole
        // description back in that form.
        values[k] = host::load_be_f64(&words[k]);
        if (k >= 3 && k <= 5) values[k] = -values[k];
    }
    const int flag = 1;
    char work[8];
    return moddes(&ref, &kDirectionDescription, &size, values.data(), &flag, work, ier) != 0;
}

// A parameter record reversed with its surface: the item count in the first value; each item a
// header (the step to the next item, its value count), a packed value whose first word is the
// patch index, its parameter, then its further values.
bool reverse_parameters(int record, int patches, int* ier) {
    int index = 0, size = 0;
    const int kind = 2;
    if (adress(&record, &kind, &index, &size) != 0) return *ier = kNotAddressable, true;
    const auto words = host::model::data_words(index, size);
    if (words.size() != static_cast<std::size_t>(size) || words.empty()) return *ier = kNotAddressable, true;
    // The changes are made in a copy and stored by the single moddes call at the end. A damaged
    // item found half way therefore leaves the record as it was.
    std::vector<unsigned char> table(words.size() * 8);
    std::memcpy(table.data(), words.data(), table.size());
    const std::size_t n = words.size();
    const int items = host::load_be16(table.data());
    // Word 0 holds the item count, so the first item starts at word 1.
    std::size_t at = 1;
    for (int i = 0; i < items; ++i) {
        // A damaged item (past the record's values, or a step that does not move on) is refused.
        if (at + 2 >= n) return *ier = kSurfaceService, true;
        const unsigned char* header = table.data() + 8 * at;
        const int step = host::load_be16(header), count = host::load_be16(header + 2);
        // The value count includes the parameter, which is at word at + 2. The last value is thus
        // at word at + 1 + count, which must lie inside the record.
        if (step < 1 || count < 1 || at + 2 + static_cast<std::size_t>(count) > n)
            return *ier = kSurfaceService, true;
        unsigned char* packed = table.data() + 8 * (at + 1);
        // Patches count from 1 and are mirrored: with 5 patches, patch 2 becomes 4 and patch 3
        // stays.
        host::store_be16(packed, static_cast<std::uint16_t>(patches - host::load_be16(packed) + 1));
        unsigned char* u = packed + 8;
        // Within its patch the parameter is mirrored as well: 0.25 becomes 0.75.
        host::store_be_f64(u, 1.0 - host::load_be_f64(u));
        // Starts at 1 because the parameter is value 0; the count - 1 values after it change sign.
        for (int k = 1; k < count; ++k) {
            unsigned char* v = u + 8 * k;
            host::store_be_f64(v, -host::load_be_f64(v));
        }
        // The step is measured from this item's header to the next one, so it may pass over words
        // that are not read here.
        at += static_cast<std::size_t>(step);
    }
    std::vector<double> values(n);
    for (std::size_t k = 0; k < n; ++k) values[k] = host::load_be_f64(table.data() + 8 * k);
    const int flag = 1, length = size;
    char work[8];
    return moddes(&record, &kind, &length, values.data(), &flag, work, ier) != 0;
}

bool is_support_type(int t) {
    using namespace hulgmt::type;
    return t == kPlane || t == kSurface || t == kFace || t == kSkin || t == kSolidSurface || t == kSupport47;
}

// The first record of the locator's first stack (32 bytes): parameters u and v (8-byte reals at
// 0 and 8), indices u and v and the face (4-byte integers at 16, 20 and 24).
struct LocatedPoint {
    double u = 0, v = 0;
    int index_u = 0, index_v = 0, face = 0;
};

// The fields read end at byte 28; the record size is still checked in full, so that a stack of
// other entries is refused.
constexpr int kLocatedRecordBytes = 32;

bool read_located_point(const hulgmt::OwnedStack& records, LocatedPoint& at, int* ier) {
    int size = 0, count = 0;
    const int first = 1;
    // No stack, an unexpected entry size and an empty stack are all reported as kNoMatch.
    if (records.handle() == 0) return *ier = kNoMatch, true;
    if (gusinf(records.get(), &size, &count, ier)) return true;
    if (size != kLocatedRecordBytes || count < 1) return *ier = kNoMatch, true;
    unsigned char r[kLocatedRecordBytes] = {};
    if (gusrea(records.get(), &first, r, ier)) return true;
    at.u = host::load_be_f64(r);
    at.v = host::load_be_f64(r + 8);
    at.index_u = static_cast<int>(host::load_be32(r + 16));
    at.index_v = static_cast<int>(host::load_be32(r + 20));
    at.face = static_cast<int>(host::load_be32(r + 24));
    return false;
}

bool normal_of_support(int model, int support, int type, int point, double* normal, int* ier) {
    // The defaults describe a plane given directly: it is its own base and its sense is positive.
    // The branches below replace base, patch and parameters, and one evaluation at the end serves
    // all supports.
    int base = support, base_type = hulgmt::type::kPlane, flag = 1;
    int index_u = 1, index_v = 1;
    double u = 0, v = 0;
    hulgmt::Temporary foot(model);
    if (type == hulgmt::type::kSurface || type == hulgmt::type::kSolidSurface || type == hulgmt::type::kSupport47) {
        const int side = 1, result = 1;
        // gucsur takes a result number and no surface, so it depends on the gsopos call just
        // before it.
        if (gsopos(&model, &point, &support, &side, foot.out(), ier) ||
            gucsur(&result, &index_u, &u, &index_v, &v, ier))
            return true;
        // The three surface types are evaluated in the same way from here on.
        base_type = hulgmt::type::kSurface;
    } else if (type == hulgmt::type::kFace || type == hulgmt::type::kSkin) {
        int status = 0;
        hulgmt::OwnedStack records, second;
        if (gswhpb(&model, &point, &support, &status, records.out(), second.out(), ier)) return true;
        LocatedPoint at;
        if (read_located_point(records, at, ier)) return true;
        index_u = at.index_u;
        index_v = at.index_v;
        u = at.u;
        v = at.v;
        // The locator names the face it found, and the normal is taken from that face's base,
        // which may be a surface or a plane.
        if (girbas(&model, &at.face, &base, &base_type, ier)) return true;
        if (type == hulgmt::type::kSkin) {
            // Within a skin a face can be turned against its base. The face and sense lists run in
            // parallel, so the sense is found at the position of the located face; a face missing
            // from the list is refused.
            hulgmt::OwnedStack faces, senses, third;
            std::vector<int> f, s;
            if (gsfisk(&model, &support, faces.out(), senses.out(), third.out(), ier) || faces.entries(f, ier) ||
                senses.entries(s, ier))
                return true;
            std::size_t k = 0;
            while (k < f.size() && f[k] != at.face) ++k;
            if (k == f.size() || k >= s.size()) return *ier = kNoMatch, true;
            flag = s[k];
        }
    }
    if (base_type == hulgmt::type::kSurface) {
        const int order = 3;
        double values[21], second[21];
        if (gsoibp(&model, &base, &index_u, &u, &index_v, &v, &order, values, second, ier)) return true;
        // The evaluation fills seven vectors of three values; the seventh, values 18 to 20, is the
        // normal.
        std::copy(values + 18, values + 21, normal);
    } else if (base_type == hulgmt::type::kPlane) {
        // Nine big-endian reals of 8 bytes.
        unsigned char words[72];
        const int nine = 9;
        if (girmat(&model, &base, &nine, words, ier)) return true;
        double a[3], b[3];
        // The plane record: the axes are values 2, 5, 8 and 3, 6, 9.
        for (int k = 0; k < 3; ++k) {
            a[k] = host::load_be_f64(words + 8 * (3 * k + 1));
            b[k] = host::load_be_f64(words + 8 * (3 * k + 2));
        }
        gumve2(a, b, normal);
    } else {
        return *ier = kNoMatch, true;
    }
    // A sense other than 1 turns the normal round. It can differ from 1 only for a skin.
    if (flag != 1)
        for (int k = 0; k < 3; ++k) normal[k] = -normal[k];
    return false;
}

// An isoparametric reference (16-bit flag, 16-bit patch index, 32-bit real parameter, big-endian
// in one value) as it reads on the reversed surface of n patches.
void reverse_isoparametric(unsigned char* value, int patches) {
    const int h = static_cast<std::int16_t>(host::load_be16(value + 2));
    // The same mirroring of patch numbers as in reverse_parameters: with 4 patches, 1 becomes 4.
    host::store_be16(value + 2, static_cast<std::uint16_t>(patches - h + 1));
    float f = 0;
    const std::uint32_t bits = host::load_be32(value + 4);
    // The bits are copied through memcpy because the real is stored big-endian and has to be
    // rebuilt from an integer first.
    std::memcpy(&f, &bits, sizeof f);
    // The parameter is mirrored and kept within 0 to 1: 0.25 becomes 0.75, and a stored 2.5 would
    // give 1.5 and be cut to 1.
    f = std::min(std::fabs(1.0f - f), 1.0f);
    std::uint32_t out = 0;
    std::memcpy(&out, &f, sizeof out);
    host::store_be32(value + 4, out);
}

}  // namespace

extern "C" {

int sh2nbp(const int* model, const int* support, int* point, double* normal, int* ier) {
    *ier = 0;
    int ident = 0, type = 0, form = 0, fourth = 0;
    if (giucnv(support, &ident, &type, &form, &fourth, ier)) return 1;
    // Other elements are no error: the call succeeds and leaves point and normal untouched.
    if (!is_support_type(type)) return 0;
    // A point of 0 asks for one to be chosen: cnpsin gives a place on the support with its normal,
    // and the point element made there is returned to the caller. A point already given is used
    // for the evaluation instead.
    if (*point == 0) {
        double at[3];
        if (cnpsin(&ident, at, normal, ier)) return 1;
        return giwpt(model, at, point, ier) ? 1 : 0;
    }
    return normal_of_support(*model, *support, type, *point, normal, ier) ? 1 : 0;
}

int sh2ofbp(const int* model, const int* support, const double* distance, const int* side, int* result, int* ier) {
    *ier = 0;
    *result = 0;
    int type = 0, sub = 0;
    if (girtps(model, support, &type, &sub, ier)) return 1;
    if (type == hulgmt::type::kPlane) {
        hulgmt::Temporary p(*model), q(*model);
        double normal[3], xyz[3];
        int made = 0;
        // The temporary starts without a point, so sh2nbp makes one on the plane and gives the
        // normal there.
        bool failed = sh2nbp(model, support, p.out(), normal, ier) || hulgmt::read_point(*model, p.get(), xyz, ier);
        if (!failed) {
            // Side 2 is the opposite side: a distance of 5 moves the point by -5 along the normal.
            const double along = *side == 2 ? -*distance : *distance;
            for (int k = 0; k < 3; ++k) xyz[k] += along * normal[k];
            // Only the coordinates are needed from here on, so the first point goes before the
            // second is made.
            p.erase();
            failed = giwpt(model, xyz, q.out(), ier) || gspopo(model, q.ptr(), support, &made, ier);
        }
        if (failed) {
            // The code in ier is that of the failed call; the plane, if one was made, is erased
            // without touching it.
            hulgmt::erase_quietly(*model, made);
            return 1;
        }
        *result = made;
        return 0;
    }
    if (type == hulgmt::type::kSurface || type == hulgmt::type::kFace || type == hulgmt::type::kSkin ||
        type == hulgmt::type::kSolidSurface) {
        const double signed_distance = *side == 2 ? -*distance : *distance;
        // The outcome is judged by ier and *result, not by the return value, because a warning may
        // come with a usable offset.
        gssosk(model, support, &signed_distance, result, ier);
        if (*ier == 0) return 0;
        if ((*ier == kOffsetWarningLow || *ier == kOffsetWarningHigh) && *result != 0) {
            gj0rjo();
            *ier = 0;
            return 0;
        }
        hulgmt::erase_quietly(*model, *result);
        *result = 0;
        return 1;
    }
    // A type without an offset counts as success with *result at 0, so callers must test the
    // result.
    return 0;
}

// Planes and skins are reversed at once, while surfaces and bases of faces are first listed and
// then reversed through sh2iosf. The model argument is also an output: it is set to 1 whatever it
// held.
int sh2inor(int* model, const int* support, int* ier) {
    *ier = 0;
    *model = 1;
    const int four = 4;
    hulgmt::OwnedStack surfaces;
    if (gusini(&four, surfaces.out(), ier)) return 1;
    int type = 0, sub = 0;
    if (girtps(model, support, &type, &sub, ier)) return 1;
    if (type == hulgmt::type::kPlane) {
        double values[9];
        const int nine = 9, flag = 1, kind = 2;
        int ref = 0;
        // normal_of_support forms the normal from both axes, so turning one of them reverses it.
        if (girma2(model, support, &nine, values, ier)) return 1;
        // The first axis: values 2, 5 and 8 of the plane record.
        for (int k = 1; k < 9; k += 3) values[k] = -values[k];
        char work[8];
        if (giucnz(support, &ref, ier) || moddes(&ref, &kind, &nine, values, &flag, work, ier)) return 1;
    } else if (type == hulgmt::type::kSurface) {
        int at = 0;
        if (host::push_handle(*surfaces.get(), *support, ier, &at)) return 1;
    } else if (type == hulgmt::type::kFace) {
        int base = 0, base_type = 0, at = 0;
        // A face is reversed through its base, so the change is made on the surface beneath it.
        if (girbas(model, support, &base, &base_type, ier) || host::push_handle(*surfaces.get(), base, ier, &at)) return 1;
    } else if (type == hulgmt::type::kSkin) {
        char work[8];
        // The skin is handled whole by skwins, and the list of surfaces stays empty.
        if (skwins(support, work, ier)) return 1;
    }
    std::vector<int> list;
    if (surfaces.entries(list, ier)) return 1;
    for (int s : list) {
        int ref = 0;
        if (giucnz(&s, &ref, ier) || sh2iosf(model, &ref, ier)) return 1;
    }
    return gusemp(surfaces.get(), ier) ? 1 : 0;
}

int sh2iosf(const int* model, const int* ref, int* ier) {
    *ier = 0;
    int index = 0, size = 0, patches = 0, attached = 0, surface = 0;
    const int description = 2;
    if (adres1(ref, &description, &index, &size) == 0) return *ier = kSurfaceService, 1;
    // The patch count is needed first, since both the parameter records and the face references
    // are mirrored against it.
    if (gspatc(ref, &patches, ier) || giupla(ref, &surface, ier)) return 1;
    if (famile(ref, ier)) return *ier = kSurfaceService, 1;
    if (lecnfi(ref, &attached, ier)) return 1;
    std::vector<int> parameters, faces;
    if (attached_records(*ref, attached, parameters, faces, ier)) return 1;
    for (int record : parameters)
        if (reverse_parameters(record, patches, ier)) return 1;
    // Nine values of room beyond the present size, because reosrf sets the count itself and it may
    // differ from the size read above.
    std::vector<double> values(static_cast<std::size_t>(size > 0 ? size : 0) + 9, 0.0);
    int count = 0;
    const int flag = 1, kind = 2, refresh = 0;
    char work[8];
    // The order matters: reosrf fills values and count, which moddes then stores as the surface's
    // description 2, and surdes follows on the stored result. A failure stops the chain at that
    // call.
    if (reosrf(ref, values.data(), &count, ier) || negate_direction(*ref, ier) ||
        moddes(ref, &kind, &count, values.data(), &flag, work, ier) || surdes(ref, &refresh, ier))
        return 1;
    if (!faces.empty()) {
        const int n = static_cast<int>(faces.size()), cut = kCutDescription;
        // Whatever code sh2riso sets, the caller sees kSurfaceService.
        if (sh2riso(&n, faces.data(), ref, ier)) return *ier = kSurfaceService, 1;
        // The cut description is deleted only after the references of all the faces have been
        // rewritten.
        for (int f : faces)
            if (supdes(&f, &cut, ier)) return 1;
    }
    // A surface with nothing attached needs no follow-up. Otherwise a failure of s2s1inv is
    // reported as kParametersInverted.
    if (attached > 0) {
        if (giurec(ref, &surface, ier)) return 1;
        if (s2s1inv(model, &surface, ier)) return *ier = kParametersInverted, 1;
    }
    return 0;
}

int sh2riso(const int* count, const int* records, const int* surface, int* ier) {
    *ier = 0;
    if (*count <= 0) return 0;
    int patches = 0;
    if (gspatc(surface, &patches, ier)) return 1;
    const int kind = kIsoparametricBlock;
    for (int r = 0; r < *count; ++r) {
        int index = 0, size = 0;
        // A record without an isoparametric block has nothing to rewrite and is passed over.
        if (adres1(&records[r], &kind, &index, &size) == 0) continue;
        // One leading word, then three words for each entry: a size of 7 gives 2 triples.
        const int triples = (size - 1) / 3;
        if (triples < 1) return 0;
        const auto words = host::model::data_words(index, size);
        if (words.size() != static_cast<std::size_t>(size)) return *ier = kSurfaceService, 1;
        std::vector<unsigned char> table(words.size() * 8);
        std::memcpy(table.data(), words.data(), table.size());
        for (int t = 0; t < triples; ++t) {
            // Triple 0 starts at word 1 and triple 1 at word 4, which is byte 32.
            unsigned char* first = table.data() + 8 * (1 + 3 * t);
            unsigned char* second = first + 8;
            unsigned char* third = first + 16;
            // The flag in the first word tells the two layouts apart: at 0 that word is itself the
            // reference, otherwise the second and third words are a pair of references.
            if (host::load_be16(first) == 0) {
                reverse_isoparametric(first, patches);
            } else {
                reverse_isoparametric(second, patches);
                reverse_isoparametric(third, patches);
                // Mirroring reverses the order of the pair, so its members change places. With 4
                // patches, a pair on patches 1 and 3 becomes 4 and 2 and is stored as 2 and 4.
                unsigned char swap[8];
                std::memcpy(swap, second, 8);
                std::memcpy(second, third, 8);
                std::memcpy(third, swap, 8);
            }
        }
        std::vector<double> values(words.size());
        for (std::size_t k = 0; k < values.size(); ++k) values[k] = host::load_be_f64(table.data() + 8 * k);
        const int flag = 1;
        char work[8];
        // Each record is stored as soon as it is done, so after a failure the records before it
        // are already rewritten.
        if (moddes(&records[r], &kind, &size, values.data(), &flag, work, ier)) return 1;
    }
    return 0;
}

}  // extern "C"
