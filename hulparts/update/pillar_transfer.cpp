// A pillar's plate-link connections handed over to another pillar: those it is the slave of, and
// those of its doublers, each to the other pillar's doubler at the same end.
#include <array>
#include <vector>

#include "host/callconv.h"
#include "host/piping/piping.h"
#include "host/ship/pillar_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/free_parts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/update/pillar_record.h"

namespace pillar_transfer {
namespace {

constexpr int kErrNotPillar = 4;
const host::Name8 kBlank;

struct Pillar {
    int member = 0;
    host::Name8 cls;
    std::array<int, 2> doubler{};
    std::array<host::Name8, 2> doubler_cls;
};

int find_pillar(const int* model, const int* part, const char* cls, std::size_t cls_len, Pillar& p, int* ier) {
    host::Name8 given(host::CharArg(cls, cls_len).raw());
    return gj7vpil(model, part, given.data(), &p.member, p.cls.data(), ier, 8, 8);
}

int doublers(const int* model, Pillar& p, int* ier) {
    int support1 = 0, support2 = 0;
    return hulparts::neighbours::gj7rpiex(model, &p.member, p.cls.data(), &p.doubler[0], p.doubler_cls[0].data(),
                                          &p.doubler[1], p.doubler_cls[1].data(), &support1, &support2, ier, 8, 8,
                                          8);
}

// Moves the "F2CXLPLA" connections in which from is the slave over to to, except those whose
// first element is kept.
int move(const int* model, int from, const host::Name8& from_cls, int to, const host::Name8& to_cls, int kept,
         int* ier) {
    hulparts::pillar::PillarFound f;
    std::vector<int> connections, firsts;
    std::vector<host::Name8> classes;
    if (f.read(model, from, from_cls.data(), 1, "F2CXLPLA", "SLAVE   ", ier) || f.list(connections, classes, firsts, ier))
        return host::kFailed;
    const int one = 1, zero = 0;
    for (std::size_t i = 0; i < connections.size(); ++i) {
        if (kept != 0 && firsts[i] == kept) continue;
        int c = connections[i];
        if (gj2ecx(model, &one, &to, to_cls.data(), &zero, kBlank.data(), &c, classes[i].data(), ier, 8, 8, 8) ||
            gj2edx(model, &one, &from, from_cls.data(), &zero, kBlank.data(), &c, classes[i].data(), ier, 8, 8, 8))
            return host::kFailed;
    }
    return host::kOk;
}

}  // namespace
}  // namespace pillar_transfer

extern "C" {

int sh2ucxp(const int* model, const int* part_a, const char* cls_a, const int* part_b, const char* cls_b, int* ier,
            std::size_t cls_a_len, std::size_t cls_b_len) {
    using namespace pillar_transfer;
    *ier = 0;
    Pillar a, b;
    if (find_pillar(model, part_a, cls_a, cls_a_len, a, ier) || find_pillar(model, part_b, cls_b, cls_b_len, b, ier))
        return host::kFailed;
    if (a.member == 0 || b.member == 0) {
        hulparts::set_code(ier, kErrNotPillar);
        return host::kFailed;
    }
    if (doublers(model, a, ier) || doublers(model, b, ier)) return host::kFailed;
    if (move(model, a.member, a.cls, b.member, b.cls, 0, ier)) return host::kFailed;
    for (std::size_t k = 0; k < 2; ++k) {
        // A doubler with no counterpart on the other pillar keeps its connections: there is
        // nothing at that end to hand them to.
        if (a.doubler[k] == 0 || b.doubler[k] == 0) continue;
        if (move(model, a.doubler[k], a.doubler_cls[k], b.doubler[k], b.doubler_cls[k], a.member, ier))
            return host::kFailed;
    }
    return host::kOk;
}

}  // extern "C"
