// Objects made in and found across level models, and the parts linked to a part.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/routines.h"
#include "host/ship/plate_services.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

constexpr std::size_t kSeqLen = 16;

// Gives the number with its full 16 characters, trailing blanks included, so two of them can be
// compared as they stand.
int sequence_number(const int* model, const int* object, std::string& out, int* ier) {
    char text[kSeqLen];
    if (gj0erd(model, object, "SEQNUM  ", "SEQNUM  ", text, ier, 8, 8, kSeqLen)) return host::kFailed;
    out.assign(text, kSeqLen);
    return host::kOk;
}

// The link words gj7xlp1 lists: a part that is the link's slave counts under word 1, any other
// under word 2. They survive from one call to the next.
int g_first_word = 1, g_second_word = 2;

}  // namespace

extern "C" {

int f2wlev(const int* model, char* name, const char* cls, int* object, int* ier, std::size_t name_len,
           std::size_t cls_len) {
    host::Bracket br("F2WLEV", ier);
    *object = 0;
    const host::Name8 c(host::CharArg(cls, cls_len).text());
    char long_name[72];
    const int one = 1;
    // The name is read straight after the creation, since it needs the new object. long_name stays
    // in the local buffer; only name goes to the caller.
    if (gj0eci(model, c.data(), "        ", object, ier, 8, 8) ||
        gj0lgn(model, object, &one, long_name, name, ier, sizeof long_name, name_len))
        return br.fail();
    return br.ok();
}

// Finds the object in the level model that has the class and sequence number of the given one.
// Having no counterpart is no error: the result is 0 with a normal return.
int f2rlevj(const int* model, const int* object, int* counterpart, int* ier) {
    host::Bracket br("F2RLEVJ", ier);
    *counterpart = 0;
    int previous = 0;
    bool opened = false;
    int instances = 0, classes = 0;
    auto fail = [&] {
        // Errors of the way back go to locals, so ier keeps the one that led here.
        int e = 0, ignored = 0;
        if (opened) gj0eox(model, &previous, &ignored, &e);
        hulparts::free_stack(&instances);
        hulparts::free_stack(&classes);
        return br.fail();
    };
    host::Name8 cls, type;
    std::string own;
    int first = 0, own_model = 0, level = 0;
    if (gj0erx(model, object, cls.data(), type.data(), ier, 8, 8) || sequence_number(model, object, own, ier) ||
        girele(model, object, &first, &own_model, ier) || f8rlevm(model, &level, ier))
        return fail();
    if (own_model != level) {
        // gj0esx takes no model argument, so the level model is opened around it when the object
        // belongs to another one; previous is kept for the way back.
        if (gj0eox(model, &level, &previous, ier)) return fail();
        opened = true;
    }
    const int one = 1;
    if (gj0esx(&one, &one, cls.data(), "INSTANCE", &instances, &classes, ier, 8, 8)) return fail();
    if (opened) {
        int ignored = 0;
        if (gj0eox(model, &previous, &ignored, ier)) return fail();
        // Cleared only after the return has succeeded, so fail() still tries to go back when that
        // very call failed.
        opened = false;
    }
    hulparts::free_stack(&classes);
    std::vector<int> found;
    if (hulparts::read_words(instances, found, ier)) return fail();
    for (int candidate : found) {
        // The instances are the level model's objects.
        std::string seq;
        if (sequence_number(&level, &candidate, seq, ier)) return fail();
        // The first match ends the search; later instances with the same number are not looked at.
        if (seq == own) {
            *counterpart = candidate;
            break;
        }
    }
    hulparts::free_stack(&instances);
    return br.ok();
}

// Goes from the part to its links (BELONGS) and from each link to its parts (HAS), gathering the
// others whose link word is chosen. stack stays 0 until a first part is accepted.
int gj7xlp1(const int* model, const int* mode, const int* part, const int* unused, int* stack, int* identifiers,
            int* ier) {
    (void)unused;
    *ier = 0;
    *stack = *identifiers = 0;
    int links = 0, link_classes = 0;
    auto fail = [&] {
        hulparts::free_stack(&links);
        hulparts::free_stack(&link_classes);
        // The result stacks go too, so a failed call leaves the caller none to release.
        hulparts::free_stack(stack);
        hulparts::free_stack(identifiers);
        return host::kFailed;
    };
    host::Name8 cls, type;
    int marker = 0, second = 0, third = 0;
    if (gj0erx(model, part, cls.data(), type.data(), ier, 8, 8) || gj7icw(model, part, &marker, &second, &third, ier))
        return fail();
    // A mode other than these keeps the words of the call before: after a call with mode 1, mode 0
    // still lists word 1 only. Before a first choice both words are listed.
    switch (*mode) {
        case 1: g_first_word = g_second_word = 1; break;
        case 2: g_first_word = g_second_word = 2; break;
        case 3: g_first_word = 1, g_second_word = 2; break;
        default: break;
    }
    const int all = 0;
    if (gj0rse1(model, part, cls.data(), "BELONGS ", "LOG_LINK", &all, "", &links, &link_classes, ier, 8, 8, 8, 0))
        return fail();
    std::vector<int> link_list;
    if (hulparts::read_words(links, link_list, ier)) return fail();
    for (std::size_t i = 0; i < link_list.size(); ++i) {
        int link = link_list[i];
        host::Name8 link_cls;
        // The classes lie in a second stack at the same places as their links; stack positions
        // count from 1, the vector from 0.
        const int at = static_cast<int>(i + 1);
        if (gusrea(&link_classes, &at, link_cls.data(), ier)) return fail();
        hulparts::OwnedStack related, related_classes;
        if (gj0rse1(model, &link, link_cls.data(), "HAS     ", "LOG_LINK", &all, "", &related.handle,
                    &related_classes.handle, ier, 8, 8, 8, 0))
            return fail();
        std::vector<int> others;
        if (hulparts::read_words(related.handle, others, ier)) return fail();
        for (std::size_t j = 0; j < others.size(); ++j) {
            int other = others[j];
            // The way back through HAS also meets the part the search started from, which is not
            // to be listed as its own partner.
            if (other == *part) continue;
            host::Name8 other_cls;
            const int k = static_cast<int>(j + 1);
            if (gusrea(&related_classes.handle, &k, other_cls.data(), ier)) return fail();
            int value = 0, values = 0;
            if (gj2xrc(model, &link, link_cls.data(), &other, other_cls.data(), &value, &values, ier, 8, 8))
                return fail();
            hulparts::free_stack(&values);
            const int word = value == 1 ? 1 : 2;
            if (word != g_first_word && word != g_second_word) continue;
            if (*stack == 0 && hulparts::new_stack(4, stack, ier)) return fail();
            int position = 0, present = 0;
            // A part reached through two links is listed once.
            if (egrpil(stack, &other, &position, &present, ier)) return fail();
            if (!present && hulparts::push_word(*stack, other, ier)) return fail();
            // A plate is asked whether it bears a pillar; any other class is no plate.
            int plate = 0;
            const int one = 1;
            {
                host::SilentErrors quiet;
                if (ibipvo(&one, "F2BPLATE", other_cls.data(), &plate, ier, 8, 8)) {
                    // A failed question is rolled back and taken as a no, so it does not end the
                    // listing.
                    gj0rjo();
                    *ier = 0;
                    plate = 0;
                }
            }
            // From here a failure counts again: gj7vpil runs outside the quiet block and ends the
            // call.
            if (plate == 1) {
                int pillar = 0;
                host::Name8 pillar_cls;
                if (gj7vpil(model, &other, other_cls.data(), &pillar, pillar_cls.data(), ier, 8, 8)) return fail();
            }
        }
    }
    hulparts::free_stack(&links);
    hulparts::free_stack(&link_classes);
    if (j70xidc(model, stack, identifiers, ier)) return fail();
    return host::kOk;
}

}  // extern "C"
