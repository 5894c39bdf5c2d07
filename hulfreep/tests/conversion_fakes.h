#pragma once
// Stand-ins for the routines of other modules that the conversions into free parts call and that
// that module does not offer yet: the deletion of a part and the copy of graphic attributes
// (structural part operations). Each records its calls.
#include <cstddef>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/objects/objects.h"

namespace hulfreep_test {

struct ConversionFakes {
    static std::vector<int>& deleted() {
        static std::vector<int> d;
        return d;
    }
    static std::vector<std::pair<int, int>>& attributes_copied() {
        static std::vector<std::pair<int, int>> c;
        return c;
    }
    static int sh2delm(const int* model, int* part, const char* cls, const int* flag, int* ier, std::size_t cls_len) {
        (void)cls, (void)cls_len, (void)flag;
        if (int e = host::journal::enter("SH2DELM", std::to_string(*part))) return host::fail(ier, e);
        if (int e = host::objects::remove({*model, *part})) return host::fail(ier, e);
        deleted().push_back(*part);
        return host::succeed(ier);
    }
    static int sh2del(const int* model, int* part, const char* cls, int* ier, std::size_t cls_len) {
        return sh2delm(model, part, cls, nullptr, ier, cls_len);
    }
    static int sh2cagr(const int* model, const int* source, const int* target, int* ier) {
        (void)model;
        if (int e = host::journal::enter("SH2CAGR")) return host::fail(ier, e);
        attributes_copied().push_back({*source, *target});
        return host::succeed(ier);
    }
    static void install() {
        deleted().clear();
        attributes_copied().clear();
        host::binder::register_routine("HULPARTS", "SH2DELM", reinterpret_cast<void*>(&sh2delm));
        host::binder::register_routine("HULPARTS", "SH2DEL", reinterpret_cast<void*>(&sh2del));
        host::binder::register_routine("HULPARTS", "SH2CAGR", reinterpret_cast<void*>(&sh2cagr));
    }
};

}  // namespace hulfreep_test
