#pragma once
// What the conversions into free parts are checked by: the error one reports when a host call
// under it fails, and a tap on the copy of graphic attributes that passes every call on.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/binder/binder.h"
#include "host/journal/journal.h"

namespace hulfreep_test {

// The error a conversion reports when a host call under it fails with 9100. The deletion of the
// part it replaces takes elements through the session's converter, which names an element it
// cannot find again (756) or gives it as none; a family or type question that fails is a "no",
// and what is looked up after it may then be no object (11201).
inline bool reported_for(const std::string& routine, int ier) {
    static const std::set<std::string> lookups = {"INUVER", "RECWSP", "NUMECO", "NUMIGR"};
    static const std::set<std::string> questions = {"IBIPVO", "GJ0PTO", "GJ7RPTYP"};
    if (lookups.count(routine)) return ier == 756 || ier == 11201;
    if (questions.count(routine)) return ier == 9100 || ier == 11201;
    return ier == 9100;
}

// The source and target of each copy of graphic attributes, in order; the structure module's
// own copy runs for each.
struct AttributeCopies {
    using Copy = int (*)(const int*, const int*, const int*, int*);
    static std::vector<std::pair<int, int>>& seen() {
        static std::vector<std::pair<int, int>> s;
        return s;
    }
    static Copy& own() {
        static Copy c = nullptr;
        return c;
    }
    // The copy (1: the first) whose first host call is made to fail; 0 for none.
    static int& failing() {
        static int n = 0;
        return n;
    }
    // What each copy returned.
    static std::vector<int>& results() {
        static std::vector<int> r;
        return r;
    }
    static int tap(const int* model, const int* source, const int* target, int* ier) {
        seen().push_back({*source, *target});
        if (static_cast<int>(seen().size()) == failing()) host::journal::fail("GIRTPS", 9100);
        results().push_back(own()(model, source, target, ier));
        return results().back();
    }
    // Puts the tap in front of the module's copy; false when the module's is not found.
    static bool install() {
        seen().clear();
        results().clear();
        failing() = 0;
        host::binder::unregister_module("HULPARTS");
        int e = 0;
        own() = reinterpret_cast<Copy>(host::binder::resolve("HULPARTS", "SH2CAGR", &e));
        if (!own()) return false;
        host::binder::register_routine("HULPARTS", "SH2CAGR", reinterpret_cast<void*>(&tap));
        return true;
    }
    static void remove() { host::binder::unregister_module("HULPARTS"); }
};

}  // namespace hulfreep_test
