// Host patterns and the patterns of shapes. The host patterns are records of the current model
// (numbered by their element); a shape points at a record of its own that holds its pattern with
// the pattern's size and unit values, and owns the records of its hatching's line families.
#include <cmath>
#include <cstring>
#include <vector>

#include "host/model/internal.h"
#include "host/model/routines.h"

using namespace host::model;

namespace {

// A shape's block holds its pattern word only from its fourth word on.
constexpr std::size_t kPatternWord = 3;

// The pattern record of a shape, or nullptr for a shape without one.
Word* shape_pattern(Model& m, Word* shape) {
    if (block(shape).size() <= kPatternWord) return nullptr;
    const int p = get32(block(shape)[kPatternWord], 0);
    return is_kind(m, p, kind::kShapePattern) ? record(m, p) : nullptr;
}

// The host pattern that a shape's pattern record names, or nullptr.
const Word* pattern_of(const Model& m, const Word* sp) {
    const int p = get32(block(sp)[0], 0);
    return is_kind(m, p, kind::kPattern) ? record(m, p) : nullptr;
}

// What a shape's pattern routines read: the shape's pattern record (nullptr for none) and the
// kind of its host pattern (0 for none). False, with the host error posted, when the model or
// the shape is not there.
struct ShapeArg {
    Word* record = nullptr;
    int kind = 0;
};
bool shape_arg(const int* n, const int* shape, int* ier, ShapeArg* out) {
    Model* m = model_arg(n, ier);
    if (!m) return false;
    Word* r = kind_arg(*m, *shape, kind::kShape, 0, ier);
    if (!r) return false;
    out->record = shape_pattern(*m, r);
    const Word* p = out->record ? pattern_of(*m, out->record) : nullptr;
    out->kind = p ? get32(block(p)[2], 0) : 0;
    return true;
}
bool scalable(int k) { return k == 1 || k == 2; }


}  // namespace

int host::model::set_shape_pattern(Model& m, int shape, int pattern) {
    std::array<Word, kPatternWords> b{};
    set32(b[0], 0, pattern);
    for (std::size_t i = 1; i < kPatternWords; ++i) set_real(b[i], 1.0);
    if (Word* sp = shape_pattern(m, record(m, shape))) {
        std::copy(b.begin(), b.end(), block(sp).begin());
        return 0;
    }
    int e = 0;
    if (const int code = add_element(m, kind::kShapePattern, 1, b, &e)) return code;
    set32(block(record(m, shape))[kPatternWord], 0, e);  // the store may have moved: read the shape anew
    return 0;
}

extern "C" {

// The pattern of a shape: its kind (1, 2 scalable, 3 colour, 4, 5 cell) and pattern; kind 0 and
// pattern 0 for a shape without one.
int girpsh(const int* n, const int* shape, int* kind_out, int* pattern, int* ier) {
    ShapeArg a;
    if (!shape_arg(n, shape, ier, &a)) return host::kFailed;
    *kind_out = a.kind;
    *pattern = a.kind ? get32(block(a.record)[0], 0) : 0;
    return host::succeed(ier);
}

// Gives a shape a host pattern, as a hatching (mode 0) or a colour fill (mode 1), with size 1 and
// unit values 1.
int gicpsh(const int* n, const int* shape, const int* pattern, const int* mode, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!kind_arg(*m, *shape, kind::kShape, 0, ier)) return host::kFailed;
    if (!kind_arg(*m, *pattern, kind::kPattern, 0, ier)) return host::kFailed;
    if (*mode != 0 && *mode != 1) return refuse(ier, err::kBadValue, {}, {*mode});
    if (block(record(*m, *shape)).size() <= kPatternWord) return refuse(ier, err::kBadValue, {}, {*shape});
    if (const int code = set_shape_pattern(*m, *shape, *pattern)) return refuse(ier, code);
    return host::succeed(ier);
}

// The size and unit values of a shape's scalable pattern (kind 1 or 2); kNoPatternData for a
// shape without one.
int girpgd(const int* n, const int* shape, double* size, double* units, int* ier) {
    ShapeArg a;
    if (!shape_arg(n, shape, ier, &a)) return host::kFailed;
    if (!scalable(a.kind)) return refuse(ier, err::kNoPatternData, {}, {*shape});
    const auto b = block(a.record);
    *size = get_real(b[1]);
    units[0] = get_real(b[2]);
    units[1] = get_real(b[3]);
    return host::succeed(ier);
}

int gicpgd(const int* n, const int* shape, const double* size, const double* units, int* ier) {
    ShapeArg a;
    if (!shape_arg(n, shape, ier, &a)) return host::kFailed;
    if (!scalable(a.kind)) return refuse(ier, err::kNoPatternData, {}, {*shape});
    for (double v : {*size, units[0], units[1]})
        if (!std::isfinite(v) || v <= 0.0) return refuse(ier, err::kBadValue, {}, {*shape});
    const auto b = block(a.record);
    set_real(b[1], *size);
    set_real(b[2], units[0]);
    set_real(b[3], units[1]);
    return host::succeed(ier);
}

// The host patterns of the current model one after the other, with their kind; end 1 after the
// last.
int gispat(const int* pattern, int* next, int* type, int* end, int* ier) {
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    const int e = next_element(*m, std::max(*pattern, 0), kind::kPattern);
    *next = e;
    *type = e ? get32(block(record(*m, e))[2], 0) : 0;
    *end = e ? 0 : 1;
    return host::succeed(ier);
}

// The colour of a host pattern.
int girpac(const int* pattern, int* colour, int* ier) {
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, *pattern, kind::kPattern, 0, ier);
    if (!r) return host::kFailed;
    *colour = get32(block(r)[2], 4);
    return host::succeed(ier);
}

// The spacing and colour of a host pattern of dots; the two further values are not used (0).
int girpad(const int* pattern, double* spacing, double* unused, int* colour, int* unused2, int* ier) {
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, *pattern, kind::kPattern, 0, ier);
    if (!r) return host::kFailed;
    *spacing = get_real(block(r)[3]);
    *unused = 0.0;
    *colour = get32(block(r)[2], 4);
    *unused2 = 0;
    return host::succeed(ier);
}

// The hatching definition of a shape in 8-byte cells: the number of line families, then each
// family's record as the shape holds it (its segment count and colour, a cell not used, four
// reals a segment). *cells gives the room of buf and receives the definition's size; no more
// than the room is filled.
int girvpa(const int* n, const int* shape, int* cells, void* buf, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!kind_arg(*m, *shape, kind::kShape, 0, ier)) return host::kFailed;
    if (*cells < 0) return refuse(ier, err::kBadValue, {}, {*cells});
    std::vector<Word> out(1);
    int families = 0;
    for (int e = 0; (e = next_element(*m, e, kind::kHatching)) != 0;) {
        const Word* r = record(*m, e);
        if (header(r).owner != *shape) continue;
        const auto b = block(r);
        out.insert(out.end(), b.begin(), b.end());
        ++families;
    }
    set32(out[0], 0, families);
    const std::size_t room = std::min(out.size(), static_cast<std::size_t>(*cells));
    if (room) std::memcpy(buf, out.data(), room * sizeof(Word));
    *cells = static_cast<int>(out.size());
    return host::succeed(ier);
}

// The host pattern of a name (16); kNoSuchElement when there is none.
int girpan(const char* name, int* pattern, int* ier, std::size_t name_len) {
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    const std::string key(host::rtrim(host::CharArg(name, std::min<std::size_t>(name_len, 16)).raw()));
    for (int e = 0; (e = next_element(*m, e, kind::kPattern)) != 0;)
        if (get_text(block(record(*m, e)).first(kNameWords), 16) == key) {
            *pattern = e;
            return host::succeed(ier);
        }
    return refuse(ier, err::kNoSuchElement, {key}, {0});
}

}  // extern "C"
