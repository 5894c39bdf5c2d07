// Elements of a multi-model session turned into descriptors that outlive a change of the current
// model, and back, through the session's converter.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"

namespace {

inline const host::Bound<int(const int*, const int*, int*, int*, int*)> g7mele{"MULTIMDL", "G7MELE"};

constexpr int kToDescriptor = 1, kToElement = 2;

int word_at(const unsigned char* p) { return static_cast<int>(host::load_be32(p)); }
void put_word(unsigned char* p, int v) { host::store_be32(p, static_cast<std::uint32_t>(v)); }

// One member converted with the host's report switched off and an error word of its own: a failed
// conversion neither ends the walk nor leaves a pending report.
void convert(const int* model, int mode, const unsigned char* in, unsigned char* out) {
    int off = 0, previous = 0, own = 0;
    gueact(&off, &previous);
    if (mode == kToDescriptor) {
        int element = word_at(in);
        std::array<int, 4> d{};
        if (element != 0) g7mele(model, &mode, &element, d.data(), &own);
        for (std::size_t k = 0; k < 4; ++k) put_word(out + 4 * k, d[k]);
    } else {
        std::array<int, 4> d{};
        bool any = false;
        for (std::size_t k = 0; k < 4; ++k) any |= (d[k] = word_at(in + 4 * k)) != 0;
        int element = 0;
        if (any) g7mele(model, &mode, &element, d.data(), &own);
        put_word(out, element);
    }
    gueact(&previous, &off);
}

}  // namespace

extern "C" {

int sh2mml(const int* model, const int* mode, int* element, int* descriptor, int* ier) {
    hulfreep::QueryTrace b("sh2mml", ier, true);
    *ier = 0;
    if (*element == 0) {
        descriptor[0] = descriptor[1] = descriptor[2] = descriptor[3] = 0;
        return b.ok();
    }
    if (*mode != kToDescriptor && *mode != kToElement) return b.ok();
    if (g7mele(model, mode, element, descriptor, ier)) return b.fail();
    return b.ok();
}

int sh2mele(const int* model, const int* mode, int* elements, int* descriptors, int* ier) {
    hulfreep::QueryTrace b("SH2MELE", ier);
    *ier = 0;
    if (*mode != kToDescriptor && *mode != kToElement) return b.ok();
    const int* in = *mode == kToDescriptor ? elements : descriptors;
    int* out = *mode == kToDescriptor ? descriptors : elements;
    *out = 0;
    int size = 0, count = 0;
    if (gusinf(in, &size, &count, ier)) return b.fail();
    const bool pairs = size == (*mode == kToDescriptor ? 8 : 32);
    const int members = pairs ? 2 : 1;
    const int in_member = *mode == kToDescriptor ? 4 : 16, out_member = *mode == kToDescriptor ? 16 : 4;
    const int out_size = members * out_member;
    if (gusini(&out_size, out, ier)) return b.fail();
    // A failure hands back no half-made stack.
    const auto fail = [&] {
        hulfreep::free_list(out);
        return b.fail();
    };
    // An entry is read whole, whatever its size: only its first member or two are converted.
    std::vector<unsigned char> entry(static_cast<std::size_t>(std::max(size, 32)));
    for (int i = 1; i <= count; ++i) {
        unsigned char converted[32] = {};
        std::fill(entry.begin(), entry.end(), 0);
        if (gusrea(in, &i, entry.data(), ier)) return fail();
        for (int m = 0; m < members; ++m)
            convert(model, *mode, entry.data() + m * in_member, converted + m * out_member);
        int at = 0;
        if (guspus(out, converted, &at, ier)) return fail();
    }
    return b.ok();
}

int sh2mpele(const int* model, const int* mode, int* element_lists, int* descriptor_lists, int* ier) {
    hulfreep::QueryTrace b("sh2mele", ier, true);
    if (*mode != kToDescriptor && *mode != kToElement) return b.ok();
    const int* in = *mode == kToDescriptor ? element_lists : descriptor_lists;
    int* out = *mode == kToDescriptor ? descriptor_lists : element_lists;
    *out = 0;
    std::vector<int> inner;
    if (*in == 0) return b.ok();
    // A failure hands back no half-made list, nor any of the stacks already converted into it.
    std::vector<int> made;
    const auto fail = [&] {
        for (int& m : made) hulfreep::free_list(&m);
        hulfreep::free_list(out);
        return b.fail();
    };
    if (hulfreep::read_handles(*in, inner, ier)) return b.fail();
    for (int list : inner) {
        int converted = 0;
        // An absent inner list stays absent; every other is converted, an empty one too.
        if (list != 0) {
            int count = 0;
            if (hulfreep::list_count(list, &count, ier)) return fail();
            int* elements = *mode == kToDescriptor ? &list : &converted;
            int* descriptors = *mode == kToDescriptor ? &converted : &list;
            if (sh2mele(model, mode, elements, descriptors, ier)) return fail();
        }
        if (hulfreep::push_handle(out, converted, ier)) {
            hulfreep::free_list(&converted);
            return fail();
        }
        made.push_back(converted);
    }
    return b.ok();
}

}  // extern "C"
