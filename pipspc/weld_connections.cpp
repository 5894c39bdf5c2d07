// Weld connections between two parts: the weld data completed and written onto a new connection
// (PTBWCT1, its front PTBWCTN, the weld type and gap PTBWNFO), and the creation of a connection
// that may join parts of different models (PTBMML1).
#include <cstdint>
#include <cstring>
#include <string>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/standard_tables.h"
#include "host/decl/decl.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "host/ship/ship_services.h"
#include "pipspc/connection_join.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

using pipspc::Code8;
using pipspc::Text40;

// Whether the site forbids connections between parts of different models; a missing or
// unreadable declaration does not.
bool no_multi_model_links() {
    // The error action is switched off for the query and put back before returning, since a
    // missing declaration is an ordinary case here. Every path must reach the second gueact call,
    // or the caller would go on with errors switched off.
    int previous = 0;
    const int off = 0;
    gueact(&off, &previous);
    const host::Fixed<27> root("VLKAEC");
    const std::string_view text = "vlkaec.no.mmlink.connection";
    const host::Fixed<64> key(text);
    const int key_len = int(text.size()), logical = 92;
    std::int32_t value = 0;
    int len = 0, rc = 0;
    const int failed = dclquv(root.data(), key.data(), &key_len, &logical, &value, &len, &rc, root.size(), key.size(),
                              sizeof value);
    if (failed) guerjo();
    int scratch = 0;
    gueact(&previous, &scratch);
    // The value is only compared with zero, so the byte order in which it arrives does not matter.
    return !failed && value != 0;
}

}  // namespace

namespace pipspc {

// Joins n parts at their connectors. kind is read and written: 3 asks for the kind to be worked
// out from the connection made, 2 also updates the pipeline data, and 1 comes back when the site's
// rule refuses the join. A refused join still returns kOk, so the caller must check connection. On
// failure, point gets a number from 1 to 6 naming the step that failed.
int join_parts(const int* context, int* kind, const int* n, const int* parts, const int* connectors,
               int* connection, const char* cls, std::size_t cls_len, bool given, int* point, int* ier) {
    // A connection passed in with given set must survive until the join; otherwise the caller's
    // variable is zeroed so that no stale handle is taken for a new one.
    if (!given) *connection = 0;
    const auto fail = [point](int at) {
        *point = at;
        return host::kFailed;
    };
    const int count = *n > 0 ? *n : 0;
    // Class names are packed 8 characters to a part, so part i starts at character 8 * i. A
    // negative n counts as 0 and gives empty texts.
    std::string part_classes(std::size_t(count) * 8, ' '), connector_classes(std::size_t(count) * 8, ' ');
    for (int i = 0; i < count; ++i) {
        Code8 type;
        if (gj0erx(context, &parts[i], &part_classes[std::size_t(i) * 8], type.data(), ier, 8, 8) ||
            gj0erx(context, &connectors[i], &connector_classes[std::size_t(i) * 8], type.data(), ier, 8, 8))
            return fail(1);
    }
    bool join = true;
    if (no_multi_model_links()) {
        int first_model = 0;
        // Each later part is compared with the first one's model. Models 5, 5, 7 stop the loop at
        // the third part with join false.
        for (int i = 0; i < count && join; ++i) {
            int a = 0, model = 0;
            if (girele(context, &parts[i], &a, &model, ier)) return fail(2);
            if (i == 0) first_model = model;
            else join = model == first_model;
        }
        // Setting the kind to 1 also keeps the pipeline step at the end from running for a join
        // that was not made.
        if (!join) *kind = 1;
    }
    const Code8 c(host::CharArg(cls, cls_len).raw());
    if (join) {
        // A connection given is the one the parts are joined into.
        if (gj2ecx(context, &count, parts, part_classes.data(), connectors, connector_classes.data(), connection,
                   c.data(), ier, 8, 8, c.size()))
            return fail(3);
        // Kind 3 can only be settled once the connection exists: 2 when the host reports it as
        // spanning models, else 1. This must come before the pipeline step, which tests for 2.
        if (*kind == 3) {
            int multi = 0;
            if (gj0rex(context, connection, &multi, ier)) return fail(4);
            *kind = multi ? 2 : 1;
        }
    }
    {
        // The last parts asked for stay in the panel variables; the host's complaints do not count.
        int previous = 0, scratch = 0;
        const int off = 0, eight = 8;
        gueact(&off, &previous);
        const Code8 first_part("BR_EJELE"), first_connector("BR_CJELE");
        // If the first variable cannot be set the second is not tried. The error is cleared while
        // the action is still off, and ier is untouched because these calls report into scratch.
        if (count > 0 && (pu7pvi1(first_part.data(), &eight, &parts[0], &scratch, 8) ||
                          pu7pvi1(first_connector.data(), &eight, &connectors[0], &scratch, 8)))
            guerjo();
        gueact(&previous, &scratch);
    }
    // Reads a name from item 1, looks up the PIPELINE of that name and writes its element to item
    // 5, then zeroes three further items. The name buffer holds 80 characters, but the search uses
    // the first 72.
    if (*connection != 0 && *kind == 2) {
        const int read = 2, write = 3, name_item = 1, line_item = 5, length = 72, one = 1;
        host::Fixed<80> name;
        int unused = 0, pipeline = 0;
        const Code8 pcls("PIPELINE");
        if (pladata(&read, &name_item, &unused, name.data(), ier, name.size()) ||
            gtbsui(&one, pcls.data(), &length, name.data(), &pipeline, ier, pcls.size(), 72) ||
            pladata(&write, &line_item, &pipeline, name.data(), ier, name.size()))
            return fail(5);
        for (int item : {24, 25, 57}) {
            int zero = 0;
            if (pladata(&write, &item, &zero, name.data(), ier, name.size())) return fail(6);
        }
    }
    return host::kOk;
}

}  // namespace pipspc

extern "C" {

// Passes given as false, so connection is an output here and whatever the caller had in it is
// dropped.
int ptbmml1(const int* context, int* kind, const int* n, const int* parts, const int* connectors, int* connection,
            const char* cls, int* ier, std::size_t cls_len) {
    host::Bracket bracket("ptbmml1", ier);
    pipspc::debug_text("IN");
    *ier = 0;
    int point = 0;
    if (pipspc::join_parts(context, kind, n, parts, connectors, connection, cls, cls_len, false, &point, ier))
        return pipspc::failure_exit(bracket, "ptbmml1  exit", point, ier);
    pipspc::debug_text("OK");
    return bracket.ok();
}

// Completes the weld data the caller left blank and, if asked, creates the connection and writes
// the data onto it. The sum in code says which values are handed back and whether a connection is
// wanted; its sign is ignored.
int ptbwct1(const int* context, const int* code, const int* parts, const int* connectors, char* end_types,
            char* fabrication, char* weld_type, double* gap, int* connection, int* kind, int* ier,
            std::size_t end_types_len, std::size_t fabrication_len, std::size_t weld_type_len) {
    host::Bracket bracket("ptbwct1", ier);
    pipspc::debug_text("IN");
    *ier = 0;
    *connection = 0;
    *kind = 0;
    // Both end types sit in one text, end_types_len characters apiece. The work copies are taken
    // before the outputs are blanked below, so the caller's values still serve as input.
    std::string ends(end_types, 2 * end_types_len);
    Text40 fab(host::CharArg(fabrication, fabrication_len).raw()), weld(host::CharArg(weld_type, weld_type_len).raw());
    double work_gap = *gap;
    int a = *code < 0 ? -*code : *code;
    const auto take = [&a](int v) {
        if (a < v) return false;
        a -= v;
        return true;
    };
    // The parts must be taken from the largest down, as each test sees only what is left. 11132
    // sets all five flags and leaves 2; 1100 asks for weld type and fabrication and leaves 0.
    const bool want_gap = take(10000), want_weld = take(1000), want_fab = take(100), explicit_ends = take(20),
               want_ends = take(10);
    // The remainder is the kind of connection to make. Anything outside 1 to 3 means that none is
    // made and only the texts and gap are worked out.
    const int asked_kind = a >= 1 && a <= 3 ? a : 0;
    // Only the values asked for are cleared; after a failure these are blank or zero and the
    // others are as the caller passed them.
    if (want_ends) host::pad(end_types, 2 * end_types_len);
    if (want_fab) host::CharOut(fabrication, fabrication_len).clear();
    if (want_weld) host::CharOut(weld_type, weld_type_len).clear();
    if (want_gap) *gap = 0.0;

    // Failures after the connection was created must not leave it half filled, so it is deleted
    // first. The deletion reports into scratch, which leaves ier holding the code of the real
    // failure.
    const auto exit = [&](int point) {
        if (*connection != 0) {
            const host::KeptError kept;
            int scratch = 0;
            const Code8 wc("WECNCTN");
            gj2xde(context, connection, wc.data(), &scratch, wc.size());
            *connection = 0;
        }
        return pipspc::failure_exit(bracket, "ptbwct1  exit", point, ier);
    };
    const auto blank = [&](std::size_t k) {
        return host::rtrim(std::string_view(ends).substr(k * end_types_len, end_types_len)).empty();
    };
    // The request depends on what is missing, not on what the caller wants back. With blank ends,
    // fabrication and weld type and a gap of -1 it is 10 + 100 + 1000 + 10000 = 11110; a value
    // already given is not requested.
    const int request = (explicit_ends ? 20 : 0) + (blank(0) || blank(1) ? 10 : 0) + (fab.text().empty() ? 100 : 0) +
                        (weld.text().empty() ? 1000 : 0) + (work_gap < 0 ? 10000 : 0);
    // Its ier decides: a part it can derive nothing for leaves through its failure exit with none.
    ptbbwld(context, &request, parts, connectors, ends.data(), fab.data(), weld.data(), &work_gap, ier, end_types_len,
            fab.size(), weld.size());
    if (*ier > 0) return exit(1);
    // Nothing could be derived, or a text is still blank. The code is negative, and ptbwctn treats
    // only positive codes as failures.
    if (*ier < 0 || fab.text().empty() || weld.text().empty()) {
        *ier = -11;
        return exit(2);
    }
    if (asked_kind != 0) {
        int made_kind = asked_kind;
        const int two = 2;
        const Code8 wc("WECNCTN");
        if (ptbmml1(context, &made_kind, &two, parts, connectors, connection, wc.data(), ier, wc.size()))
            return exit(3);
        // A join refused by the site's rule gives no connection and no error: kind stays 0, and
        // the derived texts are still returned.
        if (*connection != 0) {
            *kind = made_kind;
            // A gap still near the "not given" value of -1 is stored as 0; -0.5 would be kept.
            if (work_gap < -0.99) work_gap = 0.0;
            const int zero = 0, one = 1;
            const Code8 att("CNWIDATA"), type("CNWTYPE"), site("CNWFAB"), gap_column("CNWGAP");
            host::be_f64 gap_value(work_gap);
            if (gtbaae(context, connection, &zero, att.data(), type.data(), &one, weld.data(), ier, 8, 8) ||
                gtbaae(context, connection, &zero, att.data(), site.data(), &one, fab.data(), ier, 8, 8) ||
                gtbaae(context, connection, &zero, att.data(), gap_column.data(), &one, &gap_value, ier, 8, 8))
                return exit(4);
            const Code8 group("R6SCNGRR"), add("ADD");
            if (gj2gcg(context, connection, wc.data(), &zero, &one, group.data(), add.data(), ier, 8, 8, 8))
                return exit(5);
        }
    }
    if (want_ends) std::memcpy(end_types, ends.data(), ends.size());
    if (want_fab) host::CharOut(fabrication, fabrication_len).assign(fab.raw());
    if (want_weld) host::CharOut(weld_type, weld_type_len).assign(weld.raw());
    if (want_gap) *gap = work_gap;
    pipspc::debug_text("OK");
    return bracket.ok();
}

// Translates a small code into the sum ptbwct1 expects. There is no ier argument, so errors are
// held in a local variable and show only through the return value.
int ptbwctn(const int* context, const int* code, const int* parts, const int* connectors, char* fabrication,
            char* weld_type, int* connection, std::size_t fabrication_len, std::size_t weld_type_len) {
    int own = 0;
    host::Bracket bracket("ptbwctn", &own);
    pipspc::debug_text("IN");
    *connection = 0;
    const int c = *code < 0 ? -*code : *code;
    // Its code for the worker, and which texts are computed afresh (blanked) and handed back.
    int worker = 0;
    bool fresh_fab = false, fresh_weld = false, back_fab = false, back_weld = false;
    // 1100 asks for both texts without a connection; 1101 adds a connection of kind 1. Code 3
    // makes the same kind from the caller's own texts, code 4 derives the weld type alone, and
    // codes from 10 up make kind 2. Other codes leave worker at 0, which makes no connection and
    // hands nothing back.
    if (c == 1 || c == 2) {
        worker = c == 1 ? 1100 : 1101;
        fresh_fab = fresh_weld = back_fab = back_weld = true;
    } else if (c == 3) {
        worker = 1;
    } else if (c == 4) {
        worker = 1000;
        fresh_weld = back_weld = true;
    } else if (c >= 10) {
        worker = 2;
    }
    // A blank text is what makes ptbwct1 derive it, so the texts wanted afresh must not carry in
    // the caller's old value.
    Text40 fab(fresh_fab ? std::string_view() : host::CharArg(fabrication, fabrication_len).raw());
    Text40 weld(fresh_weld ? std::string_view() : host::CharArg(weld_type, weld_type_len).raw());
    std::string ends(80, ' ');
    // The negative gap and the blank ends above make ptbwct1 derive them too. No worker code asks
    // for them back, so they end here.
    double gap = -1.0;
    int kind = 0, ier = 0;
    if (ptbwct1(context, &worker, parts, connectors, ends.data(), fab.data(), weld.data(), &gap, connection, &kind,
                &ier, 40, fab.size(), weld.size()) &&
        ier > 0)
        return pipspc::failure_exit(bracket, "ptbwctn  exit", 1, &ier);
    // A positive code counts as a failure even when the worker returned success. A negative one
    // passes, and a text it could not derive goes back blank.
    if (ier > 0) return pipspc::failure_exit(bracket, "ptbwctn  exit", 2, &ier);
    if (back_fab) host::CharOut(fabrication, fabrication_len).assign(fab.raw());
    if (back_weld) host::CharOut(weld_type, weld_type_len).assign(weld.raw());
    pipspc::debug_text("OK");
    return bracket.ok();
}

// Derives the weld type for the caller's fabrication through ptbwctn's code 4, then looks up the
// gap for that type. No connection is made.
int ptbwnfo(const int* context, const int* mode, const int* parts, const int* connectors, char* fabrication,
            char* weld_type, double* gap, int* ier, std::size_t fabrication_len, std::size_t weld_type_len) {
    *ier = 0;
    *gap = 0.0;
    if (*mode == 1) host::CharOut(weld_type, weld_type_len).clear();
    const int four = 4;
    int connection = 0;
    if (ptbwctn(context, &four, parts, connectors, fabrication, weld_type, &connection, fabrication_len,
                weld_type_len))
        return host::kFailed;
    // Without a weld type there is no gap to look up, so the caller gets the 0 set at the start.
    if (host::CharArg(weld_type, weld_type_len).text().empty()) return host::kOk;
    const int one = 1, two = 2;
    // The outcome of this lookup reaches the caller in ier; the return value is kOk either way.
    gt1wgap(context, &one, &two, parts, connectors, weld_type, gap, ier, weld_type_len);
    return host::kOk;
}

}  // extern "C"
