// Update dispatch by part kind: the update routine of a part's kind gets its update list.
#include <algorithm>
#include <vector>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::failed;

constexpr int kCollectUpdateDispatch = 300;

}  // namespace

extern "C" {

int j70xruu(const int* model, const int* part, const int* request, const int* flag, const int* codes,
            const int* kinds, const int* piles, const int* st4, const int* st5, int* extra, int* ier) {
    *ier = 0;
    host::Name8 cls, second, type;
    if (gj0erx(model, part, cls.data(), second.data(), ier, 8, 8)) return failed(ier, "J70XRUU ");
    int position = 0;
    {
        host::SilentErrors quiet;
        const int two = 2;
        if (ibipvo(&two, "F2BPLATEF8MEMPHY", cls.data(), &position, ier, 8, 8)) {
            *ier = 0;
            gj0rjo();
            position = 0;
        }
    }
    int face = 0;
    if (gj7rptyp(model, part, type.data(), ier, 8) || gj0pto("J7FACTY0", type.data(), &face, ier, 8, 8))
        return failed(ier, "J70XRUU ");
    hulparts::OwnedStack work;
    if (hulparts::new_stack(4, &work.handle, ier)) return failed(ier, "J70XRUU ");
    int marker = 0, w2 = 0, w3 = 0;
    int r = 0;
    if (face) {
        r = sh2xruf(model, part, request, flag, &work.handle, codes, kinds, piles, st4, st5, extra, ier);
    } else if (position == 1 || position == 2) {
        if (gj7icw(model, part, &marker, &w2, &w3, ier)) return failed(ier, "J70XRUU ");
        if (marker != 0) {
            r = sh2xruc(model, part, request, flag, &work.handle, codes, kinds, piles, st4, st5, extra, ier);
        } else if (position == 1) {
            r = sh2xruv(model, part, request, flag, &work.handle, codes, kinds, piles, st4, st5, extra, ier);
        } else {
            int pillar = 0;
            if (gj7rptyp(model, part, type.data(), ier, 8) || gj0pto("J7PILLA0", type.data(), &pillar, ier, 8, 8))
                return failed(ier, "J70XRUU ");
            int word1 = 0, word2 = 0;
            r = pillar ? sh2xrupi(model, part, request, flag, &work.handle, codes, kinds, piles, st4, st5, extra, ier)
                       : sh2xrup(model, part, request, flag, &work.handle, codes, kinds, piles, st4, st5, extra,
                                 &word1, &word2, ier);
        }
    }
    if (r) return failed(ier, "J70XRUU ");
    return hulparts::report(ier, "J70XRUU ");
}

}  // extern "C"

extern "C" {

int j70xruv(const int* model, const int* part, const int* request, const int* filter, int* elements, int* types,
            int* kinds, int* piles, int* seconds, int* firsts, int* position, int* ier) {
    *ier = 0;
    *position = 0;
    int* outputs[] = {elements, types, kinds, piles, seconds, firsts};
    bool made[6] = {};
    int found_elements = 0, found_types = 0, found_seconds = 0, found_firsts = 0, found = 0;
    std::vector<int> element_list, type_list, second_list, first_list;
    // The link stacks not yet handed over or freed are those left in the lists.
    auto release = [&] {
        for (std::vector<int>* held : {&second_list, &first_list})
            for (int& h : *held) hulparts::free_stack(&h);
        hulparts::free_stack(&found_elements);
        hulparts::free_stack(&found_types);
        hulparts::free_stack(&found_seconds);
        hulparts::free_stack(&found_firsts);
    };
    auto fail = [&] {
        release();
        // Output stacks made here go back with the piles and link stacks they hold.
        for (int i = 0; i < 6; ++i)
            if (made[i]) {
                if (i >= 3)
                    hulparts::free_stack_of_stacks(outputs[i]);
                else
                    hulparts::free_stack(outputs[i]);
            }
        *position = 0;
        return failed(ier, "J70XRUV ");
    };
    if (*request > 0 && *request != kCollectUpdateDispatch && hulparts::raise_and_report(ier, hulparts::kErrNotFound, nullptr))
        return fail();
    *ier = 0;
    const int links = 2;
    if (j70ruae(model, part, request, &links, &found_elements, &found_types, &found_seconds, &found_firsts, &found,
                ier))
        return fail();
    if (hulparts::read_words(found_seconds, second_list, ier) || hulparts::read_words(found_firsts, first_list, ier)) {
        second_list.clear();
        first_list.clear();
        hulparts::free_stack_of_stacks(&found_seconds);
        hulparts::free_stack_of_stacks(&found_firsts);
        return fail();
    }
    if (hulparts::read_words(found_elements, element_list, ier) || hulparts::read_words(found_types, type_list, ier))
        return fail();
    const std::size_t n = std::min({element_list.size(), type_list.size(), second_list.size(), first_list.size()});
    for (std::size_t i = 0; i < n; ++i) {
        int kind = 0, pile = 0;
        int element = element_list[i];
        if (j70xrut(model, &element, &kind, &pile, ier)) return fail();
        int& second = second_list[i];
        int& first = first_list[i];
        if (kind <= 0 || (*filter > 0 && kind != *filter)) {
            hulparts::free_stack(&pile);
            hulparts::free_stack(&second);
            hulparts::free_stack(&first);
            continue;
        }
        const int line[] = {element, type_list[i], kind, pile, second, first};
        for (int k = 0; k < 6; ++k) {
            if (*outputs[k] == 0) {
                if (hulparts::new_stack(4, outputs[k], ier)) {
                    if (k <= 3) hulparts::free_stack(&pile);
                    return fail();
                }
                made[k] = true;
            }
            if (hulparts::push_word(*outputs[k], line[k], ier)) {
                // What is not yet in an output goes back here.
                if (k <= 3) hulparts::free_stack(&pile);
                return fail();
            }
            // Once pushed, the output holds it.
            if (k == 4) second = 0;
            if (k == 5) first = 0;
        }
        int size = 0;
        if (hulparts::stack_info(*elements, &size, position, ier)) return fail();
        // The stored placeholders become the identifiers of the elements they stand for.
        hulparts::OwnedStack restored;
        if (j70xtie(model, &pile, &line[5], &restored.handle, ier) || gusemp(&pile, ier) ||
            j70xcop(&restored.handle, &pile, ier))
            return fail();
    }
    release();
    return hulparts::report(ier, "J70XRUV ");
}

}  // extern "C"
