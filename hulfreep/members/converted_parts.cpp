// The last step of a conversion into a free part: its solid, representation and connections,
// its mark in the ship-object layer and, for a member, the end data of the ends left without.
#include <array>
#include <cstdio>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/cover_services.h"
#include "host/ship/face_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/profile_cutouts.h"
#include "hulfreep/functional/neighbour_parts.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"

namespace {

using host::Name8;

// The end items of a member, end by end and item by item, kept while its solid is rebuilt.
struct EndItems {
    explicit EndItems(const int* model) : model(model) {}
    EndItems(const EndItems&) = delete;
    EndItems& operator=(const EndItems&) = delete;
    ~EndItems() { erase(); }
    // Erase failures go to a scratch status, so the caller's code stays as it was. A cleared slot
    // makes a second call pass over the item, which lets the failure path of gj7sole call this
    // before the destructor does.
    void erase() noexcept {
        const host::KeptError kept;
        for (int& e : items)
            if (e) {
                int scratch = 0;
                gieras(model, &e, &scratch);
                e = 0;
            }
    }
    static constexpr std::array<std::array<int, 2>, 4> kOrder{{{1, 1}, {1, 2}, {2, 1}, {2, 2}}};
    const int* model;
    std::array<int, 4> items{};
};

// True means the query itself failed; the yes or no comes back in answer. A chain of these joined
// by || therefore stops at a failure, not at a class that does not match.
bool of_kind(const char* kind, const Name8& cls, int* ier, int* answer) {
    *answer = 0;
    return gj0pto(kind, cls.data(), answer, ier, 8, 8) != host::kOk;
}

}  // namespace

extern "C" {

// A cover, collar or plate gets its solid from sh2solif. Other objects go through sh2soes, with
// their end items fetched before and, for a member, written back after. Representation and
// connections follow once the solid is there.
int gj7sole(const int* model, const int* part, const int* flag, int* solid, char* cls, int* ier, std::size_t cls_len) {
    host::Bracket br("GJ7SOLE", ier);
    *solid = 0;
    *ier = 0;
    EndItems ends(model);
    auto failed = [&] {
        if (hulfreep::debugging()) {
            std::printf(" >>>gj7sole  sort en erreur :  %d\n", *ier);
            std::fflush(stdout);
        }
        ends.erase();
        return br.fail();
    };
    Name8 own;
    if (hulfreep::class_of(model, *part, &own, ier)) return failed();
    host::CharOut(cls, cls_len).assign(own.text());
    int cover = 0, collar = 0, plate = 0, member = 0;
    if (of_kind("F2COVER ", own, ier, &cover) || of_kind("F2COLLAR", own, ier, &collar) ||
        of_kind("F2BPLATE", own, ier, &plate) || of_kind("F8MEMPHY", own, ier, &member))
        return failed();
    // An F2BHOLE object ends here with success: its class is returned, solid stays 0 and nothing
    // is written for it.
    if (own == Name8("F2BHOLE")) return br.ok();

    if (cover || collar || plate) {
        const int none = 0;
        if (sh2solif(model, part, own.data(), &none, solid, ier, 8)) return failed();
    } else {
        for (std::size_t k = 0; k < EndItems::kOrder.size(); ++k)
            if (gj7ferp(model, part, &EndItems::kOrder[k][0], &EndItems::kOrder[k][1], &ends.items[k], ier))
                return failed();
        Name8 type;
        if (f8vtyp(model, part, own.data(), type.data(), ier, 8, 8) ||
            sh2soes(model, part, own.data(), solid, ier, 8))
            return failed();
    }
    const int one = 1, zero = 0;
    // A zero solid is accepted: the mark is skipped and the later steps still run.
    if (*solid && sh2sdag(model, part, solid, &one, ier)) return failed();
    if (member)
        for (std::size_t k = 0; k < EndItems::kOrder.size(); ++k)
            if (ends.items[k] &&
                gj7fewp1(model, part, &EndItems::kOrder[k][0], &EndItems::kOrder[k][1], &one, &ends.items[k], ier))
                return failed();
    if (sh2grh(model, part, &zero, ier) || sh2grc(model, part, &zero, ier) ||
        hulfreep::write_ship_data(model, *part, 1, 1, ier) || gj7fpmv(model, part, &one, ier))
        return failed();
    if (of_kind("F8MEMPHY", own, ier, &member)) return failed();
    if (member && *flag == 0)
        for (int end = 1; end <= 2; ++end) {
            int integer = 0;
            Name8 word;
            hulfreep::OwnedList a, b, c;
            if (gj7rend(model, part, &end, &integer, word.data(), &a.handle, &b.handle, &c.handle, ier, 8))
                return failed();
            // One gap is enough: integer 3 with a blank word calls gj7fedp for that end, while
            // integer 3 with the word AB leaves the end as it is.
            if ((integer == 0 || word.text().empty()) && gj7fedp(model, part, &end, &one, ier)) return failed();
        }
    // On success the items are erased with the caller's status, so a failure here is reported. The
    // slot that failed is not yet zero, and failed() tries it once more.
    for (int& e : ends.items)
        if (e) {
            if (gieras(model, &e, ier)) return failed();
            e = 0;
        }
    return br.ok();
}

}  // extern "C"
