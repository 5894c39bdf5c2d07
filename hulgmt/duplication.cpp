// A copy in the current model of an element, also of one that lies in a passive model.
#include <cstdio>
#include <vector>

#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

constexpr int kNoComponents = 18;

bool read_definition(int model, int elem, std::vector<double>& values, int* ier) {
    int n = 0;
    if (girsi2(&model, &elem, &n, ier)) return true;
    values.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0.0);
    return girma2(&model, &elem, &n, values.data(), ier) != 0;
}

// The copy made of a source in a stack of (source, copy) pairs, 0 for none; with `same` the copy
// must have the source's type and subtype.
bool copy_in_pairs(int model, const hulgmt::OwnedStack& pairs, int elem, bool same, int type, int sub, int* copy,
                   int* ier) {
    *copy = 0;
    std::vector<int> entries;
    if (pairs.entries(entries, ier)) return true;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (entries[i - 1] != elem || entries[i] == elem) continue;
        if (same) {
            int t = 0, s = 0;
            if (girtps(&model, &entries[i], &t, &s, ier)) return true;
            if (t != type || s != sub) continue;
        } else if (i % 2 == 0) {
            continue;  // pairs stand at odd positions, counted from 1
        }
        *copy = entries[i];
        return false;
    }
    return false;
}

// The composite curve of the components of a curve, those of a passive model through a copy.
bool rebuild_composite(int model, int elem, int temp_mode, int* copy, int* ier) {
    if (temp_mode != 0) {
        const int off = 0;
        if (gictmm(&off, ier)) return true;
    }
    int n = 0;
    if (gsntcc(&model, &elem, &n, ier)) return true;
    std::vector<int> components(static_cast<std::size_t>(n > 0 ? n : 0), 0);
    std::vector<int> copied(components.size(), 0);
    if (gsctcc(&model, &elem, &n, components.data(), ier)) {
        if (*ier != 0 && *ier != kNoComponents) return true;
        std::printf("<sh2gdup>Try duplicate CCV from passif model:%d\n", elem);
        hulgmt::OwnedStack pairs;
        const int option = 0;
        *ier = 0;
        if (gcwdup(&model, &elem, &option, pairs.out(), ier)) return true;
        // What the duplicator made is this routine's until the new curve stands on its copied
        // components: all of it goes again when that fails.
        std::vector<int> made;
        if (pairs.entries(made, ier)) return true;
        std::vector<int> copies;
        for (std::size_t i = 1; i < made.size(); i += 2) copies.push_back(made[i]);
        auto drop_copies = [&] {
            for (auto it = copies.rbegin(); it != copies.rend(); ++it) hulgmt::erase_quietly(model, *it);
        };
        int duplicate = 0;
        if (copy_in_pairs(model, pairs, elem, false, 0, 0, &duplicate, ier)) return drop_copies(), true;
        pairs.free();
        if (duplicate == 0) return drop_copies(), *ier = kNoComponents, true;
        if (gsctcc(&model, &duplicate, &n, components.data(), ier)) {
            if (*ier == 0) *ier = kNoComponents;
            return drop_copies(), true;
        }
        if (gieras(&model, &duplicate, ier)) return drop_copies(), true;
        copies.clear();
        if (gcwccv(&model, &n, components.data(), copy, ier)) {
            for (int c : components) hulgmt::erase_quietly(model, c);
            return true;
        }
        return false;
    }
    // Mode 2 (the next element only) is not set back: this host keeps it to itself, and the copy
    // made here would have used it up.
    return gcwccv(&model, &n, components.data(), copy, ier) != 0;
}

bool duplicate(int model, int elem, int temp_mode, int* copy, int* ier) {
    int type = 0, sub = 0;
    if (girtps(&model, &elem, &type, &sub, ier)) return true;
    if (type == hulgmt::type::kCurve || type == hulgmt::type::kDrawCurve) {
        std::vector<double> values;
        if (read_definition(model, elem, values, ier)) return true;
        return (type == hulgmt::type::kDrawCurve ? gidcrv(&model, values.data(), copy, ier) : giwcrv(&model, values.data(), copy, ier)) != 0;
    }
    if (type == hulgmt::type::kLine || type == hulgmt::type::kPlane || type == hulgmt::type::kCircle || type == hulgmt::type::kComposite) {
        // Rebuilt from their definition values rather than duplicated. Only the error that marks
        // them for the rebuild is dropped: the duplicator did not run, and the object layer's
        // pending changes are the caller's.
        guerjo();
        if (type == hulgmt::type::kComposite) return rebuild_composite(model, elem, temp_mode, copy, ier);
        std::vector<double> values;
        if (read_definition(model, elem, values, ier)) return true;
        if (type == hulgmt::type::kLine) return giwln(&model, values.data(), copy, ier) != 0;
        if (type == hulgmt::type::kPlane) return giwpln(&model, values.data(), copy, ier) != 0;
        const double* v = values.data();
        return giwcir(&model, v, v + 9, v + 12, v + 13, v + 14, copy, ier) != 0;
    }
    hulgmt::OwnedStack pairs;
    const int option = 1;
    gcwdup(&model, &elem, &option, pairs.out(), ier);
    if (*ier != 0) return true;
    if (pairs.handle() == 0) return false;
    if (copy_in_pairs(model, pairs, elem, true, type, sub, copy, ier)) return true;
    pairs.free();
    if (*copy != 0 && type == hulgmt::type::kSurface) {
        hulgmt::OwnedStack built;
        if (girprs(&model, copy, &hulgmt::kBuiltOn, built.out(), ier)) return true;
        std::vector<int> entries;
        if (built.entries(entries, ier)) return true;
        if (!entries.empty()) {
            if (gcwsip(&model, copy, ier)) return true;
            const int stack = built.release();
            if (sh2dpsw(&model, &stack, ier)) return true;
        }
    }
    return false;
}

}  // namespace

extern "C" {

int sh2gdup(const int* model, const int* element, int* copy, int* ier) {
    *ier = 0;
    *copy = 0;
    int temp_mode = 0, axis = 0, third = 0;
    if (girenv(&temp_mode, &axis, &third, ier)) {
        hulgmt::trace_failure(">>>   sh2gdup sort en erreur :", *ier);
        return 1;
    }
    const int system0 = 0, system1 = 1;
    bool failed = axis != 0 && gicaxm(model, &system0, ier);
    if (!failed) failed = duplicate(*model, *element, temp_mode, copy, ier);
    // The axis system as it was at entry, on both paths; a failure here does not hide an earlier one.
    int scratch = 0;
    const bool restored = !gicaxm(model, axis == 1 ? &system1 : &system0, failed ? &scratch : ier);
    if (!failed && !restored) {
        // A copy whose call failed is no one's: it goes again.
        failed = true;
        hulgmt::erase_quietly(*model, *copy);
        *copy = 0;
    }
    if (failed) hulgmt::trace_failure(">>>   sh2gdup sort en erreur :", *ier);
    return failed ? 1 : 0;
}

}  // extern "C"
