// Covers and collars of a part's slots, and the elements associated with a part before an update.
#include <string>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/mmsession/objects.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::failed;

constexpr int kSetType = 1003;
constexpr int kContourType = 300;

// Pushes a word, making the stack on the first push.
int push_new(int* stack, int value, int* ier) {
    if (*stack == 0 && hulparts::new_stack(4, stack, ier)) return host::kFailed;
    return hulparts::push_word(*stack, value, ier);
}

}  // namespace

extern "C" {

int j70rcov(const int* model, const int* part, int* elements, int* geometry, int* names, int* ier) {
    *ier = 0;
    *elements = *geometry = *names = 0;
    auto fail = [&] {
        for (int* s : {elements, geometry, names}) hulparts::free_stack(s);
        return failed(ier, "J70RCOV ");
    };
    host::Name8 cls, second;
    if (gj0erx(model, part, cls.data(), second.data(), ier, 8, 8)) return fail();
    hulparts::OwnedStack slots, slot_classes;
    const int one = 1;
    if (gj0rse1(model, part, cls.data(), "HAS     ", "CONTAINS", &one, "F2SLOT  ", &slots.handle,
                &slot_classes.handle, ier, 8, 8, 8, 8))
        return fail();
    std::vector<int> slot_list;
    if (hulparts::read_words(slots.handle, slot_list, ier)) return fail();
    for (int i = 1; i <= static_cast<int>(slot_list.size()); ++i) {
        int slot = slot_list[static_cast<std::size_t>(i - 1)];
        host::Name8 slot_cls;
        if (gusrea(&slot_classes.handle, &i, slot_cls.data(), ier)) return fail();
        for (const char* filter : {"F2CXCOVE", "F2CXCOLL"}) {
            hulparts::OwnedStack connections, connection_classes;
            if (gj0rse1(model, &slot, slot_cls.data(), "BELONGS ", "LOG_LINK", &one, filter, &connections.handle,
                        &connection_classes.handle, ier, 8, 8, 8, 8))
                return fail();
            std::vector<int> connection_list;
            if (hulparts::read_words(connections.handle, connection_list, ier)) return fail();
            for (int connection : connection_list) {
                hulparts::OwnedStack context, context_names, seconds;
                if (gj7acshp(model, &connection, &context.handle, &context_names.handle, &seconds.handle, ier))
                    return fail();
                std::vector<int> entries;
                if (hulparts::read_words(context.handle, entries, ier)) return fail();
                for (int k = 1; k <= static_cast<int>(entries.size()); ++k) {
                    host::Name8 name;
                    if (gusrea(&context_names.handle, &k, name.data(), ier)) return fail();
                    if (name.text() == slot_cls.text()) continue;
                    int element = entries[static_cast<std::size_t>(k - 1)], word = 0, at = 0;
                    if (gwrsgr(model, &element, &word, ier)) return fail();
                    if (*names == 0 && hulparts::new_stack(8, names, ier)) return fail();
                    if (push_new(elements, element, ier) || push_new(geometry, word, ier) ||
                        guspus(names, name.data(), &at, ier))
                        return fail();
                }
            }
        }
    }
    return host::kOk;
}

int j70ruae(const int* model, const int* element, const int* code, const int* mode, int* elements, int* types,
            int* seconds, int* firsts, int* count, int* ier) {
    *ier = 0;
    *elements = *types = *seconds = *firsts = *count = 0;
    auto fail = [&] {
        hulparts::free_stack(elements);
        hulparts::free_stack(types);
        hulparts::free_stack_of_stacks(seconds);
        hulparts::free_stack_of_stacks(firsts);
        *count = 0;
        return failed(ier, "J70RUAE ");
    };
    // The outcome once the gathering is done: a pending error that stands fails the routine.
    auto finish = [&] {
        if (*ier && gueror(ier)) return fail();
        return host::kOk;
    };
    if (*mode != 1 && *mode != 2) {
        if (hulparts::set_code(ier, hulparts::kErrBadRequest)) return fail();
        return finish();
    }
    const bool links = *mode == 2;
    // An element's two link stacks go into the outputs as soon as they are made, so that a
    // failure frees them with the outputs.
    auto link_pair = [&](int* first, int* second) {
        for (auto [made, into] : {std::pair{first, firsts}, std::pair{second, seconds}}) {
            if (hulparts::new_stack(4, made, ier)) return host::kFailed;
            if (hulparts::push_word(*into, *made, ier)) {
                hulparts::free_stack(made);
                return host::kFailed;
            }
        }
        return host::kOk;
    };
    if (hulparts::new_stack(4, elements, ier) || hulparts::new_stack(4, types, ier) ||
        (links && (hulparts::new_stack(4, seconds, ier) || hulparts::new_stack(4, firsts, ier))))
        return fail();
    int type = 0, form = 0;
    if (girtps(model, element, &type, &form, ier)) return fail();
    if (type == kSetType) {
        // The previous member and its rank both go in: a set of a host model is walked from the
        // one, of the meta model by the other.
        for (int n = 1, member = 0;; ++n) {
            const int previous = member;
            int end = 0;
            if (gmasel(model, element, code, &previous, &n, &member, &end, ier)) return fail();
            if (end) break;
            int member_type = 0, member_form = 0;
            if (hulparts::push_word(*elements, member, ier) || girtps(model, &member, &member_type, &member_form, ier) ||
                hulparts::push_word(*types, member_type, ier))
                return fail();
            ++*count;
            if (!links) continue;
            int first = 0, second = 0;
            if (link_pair(&first, &second)) return fail();
            int relations = 0;
            if (gmarel(model, &member, &relations, ier)) return fail();
            for (int r = 1; r <= relations; ++r) {
                int target = 0, kind = 0;
                if (gmarln(model, &member, &r, &target, &kind, ier)) return fail();
                if (kind == 1 || kind == 2) {
                    if (hulparts::push_word(kind == 1 ? first : second, target, ier)) return fail();
                    continue;
                }
                if (hulparts::set_code(ier, hulparts::kErrBadRecord)) return fail();
                return finish();
            }
        }
        return finish();
    }
    host::Name8 cls, cls_type;
    if (gj0erx(model, element, cls.data(), cls_type.data(), ier, 8, 8)) return fail();
    hulparts::OwnedStack items, contour;
    int n = 0;
    if (gj7rct(model, element, cls.data(), &n, &contour.handle, &items.handle, ier, 8)) return fail();
    // The contour comes as copies, handed on to the caller: on a failure they go.
    auto fail_copies = [&] {
        hulparts::erase_elements_of(model, &contour.handle);
        return fail();
    };
    if (contour.handle && j70xcop(&contour.handle, elements, ier)) return fail_copies();
    std::vector<int> linked;
    if (hulparts::read_words(items.handle, linked, ier)) return fail_copies();
    for (int i = 0; i < n; ++i) {
        if (hulparts::push_word(*types, kContourType, ier)) return fail_copies();
        if (!links) continue;
        int first = 0, second = 0;
        if (link_pair(&first, &second)) return fail_copies();
        if (static_cast<std::size_t>(i) < linked.size() &&
            hulparts::push_word(second, linked[static_cast<std::size_t>(i)], ier))
            return fail_copies();
    }
    *count += n;
    if (*ier && gueror(ier)) return fail_copies();
    return host::kOk;
}

}  // extern "C"
