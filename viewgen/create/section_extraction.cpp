// What the section of a cut line is built from: the numeric data of a picked element, also of one
// whose data stand in another, and the temporary display of a section profile.
#include <algorithm>

#include "host/callconv.h"
#include "host/drafting/draft_elements.h"
#include "host/drafting/sections.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

constexpr int kCoincide = 5347;

// Deletes an element of the profile display with the host's error reporting off; never fails.
void delete_profile_element(int elem) {
    int previous = 0, ignored = 0;
    const int off = 0;
    gueact(&off, &previous);
    gidelt(&kModel, &elem, &ignored);
    guerjo();
    gueact(&previous, &previous);
}

// The stack of the profile display, named by the value of "PROF_PIL"; made when it has none.
int profile_stack(int* stack, int* ier) {
    if (viewgen::has_value("PROF_PIL", ier)) return host::kFailed;
    if (viewgen::a1sapi().integer == 1) {
        if (viewgen::read_integer("PROF_PIL", ier)) return host::kFailed;
        *stack = viewgen::a1sapi().integer;
        return host::kOk;
    }
    const int four = 4;
    if (gusini(&four, stack, ier)) return host::kFailed;
    if (viewgen::write_integer("PROF_PIL", *stack, ier)) {
        int ignored = 0;
        gusend(stack, &ignored);
        *stack = 0;
        return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

extern "C" {

int a1sse0x(const int* model, const int* element, int* count, double* values, int* ier) {
    *ier = 0;
    const int room = std::max(*count, 0);
    *count = 0;
    auto failed = [&] {
        guerjo();
        *ier = 1;
        return host::kFailed;
    };
    int item = 0;
    if (giriti(model, element, &item, ier)) return failed();
    if (item == *element) {
        int words = 0;
        if (girsiz(model, element, &words, ier)) return failed();
        // The caller's room bounds what is read.
        if (words > room) return failed();
        if (viewgen::read_reals(model, element, words, values, ier)) return failed();
        *count = words;
        return host::kOk;
    }
    int ref = 0;
    if (giucnz(element, &ref, ier)) return failed();
    int (*const readers[7])(const int*, int*, int*, int*) = {adrpnt, adrlne, adrcrv, a2rpnt, a2rlne, a2rcir, a2rcrv};
    for (auto reader : readers) {
        int answer = 0, n = 0, position = 0;
        reader(&ref, &answer, &n, &position);
        if (answer == 2) return failed();
        if (answer != 1) continue;
        const std::span<const host::model::Word> data = host::model::data_area();
        const long long base = host::model::decale(17);
        const long long first = base + position - 1;
        if (n > room || n < 0 || first < 0 || first + n > static_cast<long long>(data.size())) return failed();
        for (int i = 0; i < n; ++i) values[i] = host::model::get_real(data[std::size_t(first + i)]);
        *count = n;
        return host::kOk;
    }
    return failed();
}

int a1ssed(const int* mode, const int* points, const double* arrows, int* ier) {
    *ier = 0;
    int stack = 0;
    [&] {
        if (profile_stack(&stack, ier)) return;
        if (*mode == 1 || *mode == 2) {
            for (;;) {
                int elem = 0, empty = 0;
                if (guspop(&stack, &elem, &empty, ier)) return;
                if (empty == 1) break;
                delete_profile_element(elem);
                *ier = 0;
            }
            if (*mode == 1) {
                if (gusend(&stack, ier)) return;
                viewgen::reset_variable("PROF_PIL", ier);
                return;
            }
        }
        const int absolute = 0;
        if (gicaxm(&kModel, &absolute, ier)) return;
        if (*mode != 2) return;
        int size = 0, count = 0;
        if (gusinf(points, &size, &count, ier)) return;
        if (count < 2) return;
        int previous = 0, last = 0;
        const int one = 1;
        if (gusrea(points, &one, &previous, ier)) return;
        for (int i = 2; i <= count; ++i) {
            int point = 0, line = 0, was = 0, at = 0;
            if (gusrea(points, &i, &point, ier) || gictem(&kModel, ier)) return;
            const int off = 0;
            gueact(&off, &was);
            const int failed = gdlcoo(&kModel, &previous, &point, &one, &one, &line, ier);
            gueact(&was, &was);
            if (failed && *ier == kCoincide) {
                guerjo();
                *ier = 0;
                continue;
            }
            if (failed) return;
            if (guspus(&stack, &line, &at, ier)) {
                delete_profile_element(line);
                return;
            }
            previous = point;
        }
        const int first = 1, link = 0, head = 4;
        int start = 0;
        if (gusrea(points, &first, &start, ier) || gusrea(points, &count, &last, ier)) return;
        const int at_points[2] = {start, last};
        for (int k = 0; k < 2; ++k) {
            int arrow = 0, at = 0;
            if (gcdtve(&kModel, &link, &head, &at_points[k], arrows + 2 * k, &arrow, ier)) return;
            if (guspus(&stack, &arrow, &at, ier)) {
                delete_profile_element(arrow);
                return;
            }
        }
    }();
    if (*ier > 0) return gueror(ier) ? host::kFailed : host::kOk;
    return host::kOk;
}

}  // extern "C"
