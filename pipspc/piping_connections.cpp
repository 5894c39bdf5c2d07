// Connections between piping parts: which class joins them (a weld connection, a flow connection,
// or one that records a failed compatibility check) and its creation (PTBCCN, PTBCCN1, PTBCCN3,
// PTBCCN2).
#include <string>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "pipspc/connection_join.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

using pipspc::Code8;
using pipspc::OwnedList;
using pipspc::Text40;

}  // namespace

extern "C" {

// Chooses the class of a connection between parts, then creates it or completes one passed in. The
// wrappers call inward: ptbccn fixes the mode, ptbccn1 clears the outputs and folds the sign of
// the count into the mode, and ptbccn3 supplies buffers for the weld details. The work here runs
// in a set order: decode the mode, read the parts, check compatibility, try a weld, fall back to a
// flow connection, then record the names of failed checks. A connection that is not 0 on entry
// skips the checks and the weld.
int ptbccn2(const int* context, const int* mode, const int* count, const int* parts, const int* connectors,
            char* end_types, char* fabrication, char* weld_type, double* gap, int* connection, char* cls, int* kind,
            int* ier, std::size_t end_types_len, std::size_t fabrication_len, std::size_t weld_type_len,
            std::size_t cls_len) {
    host::Bracket bracket("ptbccn2", ier);
    pipspc::debug_text("IN");
    *ier = 0;
    *kind = 0;
    OwnedList failed;
    // Every failure leaves through here. It frees the list of names and deletes the connection,
    // also one that was passed in, so a caller must not use the old id after a failure.
    const auto exit = [&](int point) {
        failed.reset();
        if (*connection != 0) {
            const host::KeptError kept;
            int scratch = 0;
            Code8 c, t;
            // The delete call needs the class, so that is asked first. The scratch status keeps
            // the original error in ier.
            if (gj0erx(context, connection, c.data(), t.data(), &scratch, 8, 8) == 0)
                gj2xde(context, connection, c.data(), &scratch, c.size());
            *connection = 0;
        }
        return pipspc::failure_exit(bracket, "ptbccn2  exit", point, ier);
    };
    // The last digit of the mode says what to do, and 5 or more means the same as the digit less 5
    // without the compatibility check. Mode 8 gives d 3 and weld code 3; mode -7 gives d 2 and
    // weld code -2.
    const int m = *mode, magnitude = m < 0 ? -m : m;
    int d = magnitude % 10, weld_code = m;
    const bool skip_check = d >= 5;
    if (skip_check) {
        d -= 5;
        weld_code = m > 0 ? m - 5 : m + 5;
    }
    const Code8 asked(host::CharArg(cls, cls_len).raw());
    const bool class_asked = !asked.text().empty(), passed_in = *connection != 0;
    Code8 chosen = asked;
    double work_gap = *gap;
    int pipes = 0;
    for (int i = 0; i < *count; ++i) {
        Code8 c, t;
        if (gj0erx(context, &parts[i], c.data(), t.data(), ier, 8, 8)) return exit(1);
        // One part that is not an instance stops the whole call before anything is created.
        if (t != Code8("INSTANCE")) {
            *ier = 1997;
            return exit(2);
        }
        if (c == Code8("PIPE")) ++pipes;
        if (passed_in && class_asked) chosen = c;  // the class of the last part read
    }
    bool weld_done = false;
    if (passed_in) {
        if (!class_asked) {
            // With no class asked for, a passed-in connection keeps its own class.
            Code8 t;
            if (gj0erx(context, connection, chosen.data(), t.data(), ier, 8, 8)) return exit(3);
        }
    } else {
        bool check_failed_names = false;
        if (!skip_check) {
            if (!class_asked || asked == Code8("ICCNCTN")) {
                const int zero = 0;
                int none = 0;
                // The return value is not used; ier and the number of names decide whether the
                // check counts as failed.
                ptbcmp(context, &zero, count, parts, connectors, &none, failed.out(), ier);
                int names = 0;
                if (*ier == 0 && pipspc::list_count(failed.get(), &names, ier)) return exit(4);
                // With d 0 or 4 and some other class asked for there is nothing to create or
                // choose, so cls stays as the caller gave it.
                check_failed_names = *ier == 0 && names > 0;
            } else if (d == 0 || d == 4) {
                pipspc::debug_text("OK");
                return bracket.ok();
            }
        }
        if (check_failed_names) {
            chosen = Code8("ICCNCTN");
        } else {
            *ier = 0;  // a check that could not be made lets the joint go ahead
            // A weld needs exactly two parts. Two pipes are welded only with a negative mode: mode
            // 3 sends them to the flow connection, mode -3 tries the weld first.
            if (*count == 2 && (pipes < 2 || m < 0) && (!class_asked || asked == Code8("WECNCTN"))) {
                chosen = Code8("WECNCTN");
                if (ptbwct1(context, &weld_code, parts, connectors, end_types, fabrication, weld_type, &work_gap,
                            connection, kind, ier, end_types_len, fabrication_len, weld_type_len) &&
                    *ier > 0)
                    return exit(5);
                if (*ier > 0) return exit(6);
                // Zero means that the weld was made. A negative code means no weld applies, so it
                // is cleared and the flow class takes over.
                if (*ier == 0) weld_done = true;
                else {
                    *ier = 0;
                    chosen = Code8("R6FLUCNX");
                }
            } else {
                chosen = Code8("R6FLUCNX");
            }
        }
    }
    if (!weld_done) {
        // ptbccn3 starts with a gap of -1, and outside a finished weld it becomes 0 here.
        if (work_gap < 0) work_gap = 0.0;
        // A connection passed in is completed: the parts are joined into it as a new one would
        // be made to join them, and no second connection joins the same parts.
        if (d >= 1 && d <= 3) {
            // Only d from 1 to 3 creates something; 0 and 4 just determine the class. The join may
            // change its copy of the digit, which becomes kind.
            int made = d, point = 0;
            if (passed_in ? pipspc::join_parts(context, &made, count, parts, connectors, connection, chosen.data(),
                                               chosen.size(), true, &point, ier)
                          : ptbmml1(context, &made, count, parts, connectors, connection, chosen.data(), ier,
                                    chosen.size()))
                return exit(7);
            if (*connection != 0) *kind = made;
            int names = 0;
            // Names are stored only on a newly made connection of the failed-check class. In all
            // other cases the count stays 0 and the block below is skipped.
            if (*connection != 0 && chosen == Code8("ICCNCTN") && !passed_in &&
                pipspc::list_count(failed.get(), &names, ier))
                return exit(8);
            if (names > 0) {
                // Each name takes 40 characters, so three names need 120 and the second starts at
                // offset 40.
                std::string texts(std::size_t(names) * 40, ' ');
                for (int i = 1; i <= names; ++i)
                    if (pipspc::read_entry(failed.get(), i, &texts[std::size_t(i - 1) * 40], 40, ier)) return exit(9);
                const int zero = 0, one = 1;
                const Code8 att("CNCIDATA"), col("CNCNAME"), group("R6SCNGRR"), add("ADD");
                if (gtbaae(context, connection, &zero, att.data(), col.data(), &names, texts.data(), ier, 8, 8) ||
                    gj2gcg(context, connection, chosen.data(), &zero, &one, group.data(), add.data(), ier, 8, 8, 8))
                    return exit(10);
            }
        }
    }
    // With d 0 or 4 the class is itself the answer, so it is returned even though no connection
    // exists.
    if (*connection != 0 || d == 0 || d == 4) host::CharOut(cls, cls_len).assign(chosen.raw());
    if (*connection != 0) {
        const int one = 1;
        if (gtmobj(&one, &one, context, chosen.data(), connection, ier, chosen.size())) return exit(11);
    }
    // A magnitude of 10000 or more asks for the gap back: mode 10003 joins like mode 3 and also
    // updates the caller's gap.
    if (magnitude >= 10000) *gap = work_gap;
    int own = 0;
    // A separate status keeps ier untouched unless the free itself fails.
    if (failed.free(&own)) {
        *ier = own;
        return exit(12);
    }
    pipspc::debug_text("OK");
    return bracket.ok();
}

int ptbccn3(const int* context, const int* mode, const int* count, const int* parts, const int* connectors,
            int* connection, char* cls, int* ier, std::size_t cls_len) {
    host::Bracket bracket("ptbccn3", ier);
    pipspc::debug_text("IN");
    // A negative count must not become a huge buffer size, so it is taken as 0.
    const int n = *count > 0 ? *count : 0;
    std::string ends(std::size_t(n) * 40, ' ');
    Text40 fab, weld;
    double gap = -1.0;
    int kind = 0;
    if (ptbccn2(context, mode, count, parts, connectors, ends.data(), fab.data(), weld.data(), &gap, connection, cls,
                &kind, ier, 40, fab.size(), weld.size(), cls_len))
        return pipspc::failure_exit(bracket, "ptbccn3  exit", 1, ier);
    // Stricter than ptbccn2: any code other than 0 is a failure here, even after a successful
    // return.
    if (*ier != 0) return pipspc::failure_exit(bracket, "ptbccn3  exit", 2, ier);
    pipspc::debug_text("OK");
    return bracket.ok();
}

// A negative n carries a flag: its size is the count and the mode changes sign. With n -2 and mode
// 3, ptbccn2 gets 2 parts and mode -3, which permits a weld between two pipes. Because the
// connection and class are cleared, this route always starts a new connection with a free choice
// of class.
int ptbccn1(const int* context, const int* mode, const int* n, const int* parts, const int* connectors,
            int* connection, char* cls, int* ier, std::size_t cls_len) {
    host::Bracket bracket("ptbccn1", ier);
    pipspc::debug_text("IN");
    *connection = 0;
    host::CharOut(cls, cls_len).clear();
    const int count = *n < 0 ? -*n : *n, signed_mode = *n < 0 ? -*mode : *mode;
    if (ptbccn3(context, &signed_mode, &count, parts, connectors, connection, cls, ier, cls_len) || *ier != 0)
        return pipspc::failure_exit(bracket, "ptbccn1  exit", 1, ier);
    pipspc::debug_text("OK");
    return bracket.ok();
}

int ptbccn(const int* context, const int* n, const int* parts, const int* connectors, int* connection, char* cls,
           int* ier, std::size_t cls_len) {
    // Mode 3 keeps the compatibility check on and returns no gap.
    const int three = 3;
    ptbccn1(context, &three, n, parts, connectors, connection, cls, ier, cls_len);
    return *ier != 0 ? host::kFailed : host::kOk;
}

}  // extern "C"
