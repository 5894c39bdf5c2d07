// The data of a butt weld between two parts: their end types, where it is made, the weld type and
// the gap, from the parts and the project's design rules (PTBBWLD).
#include <array>
#include <string>

#include "host/errors/errors.h"
#include "host/extract/piping_tables.h"
#include "host/model/routines.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/class_labels.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

using pipspc::Code8;
using pipspc::OwnedList;
using pipspc::Text40;

// What one part brings to the weld.
struct WeldEnd {
    // Filled from the part itself; the weld goes on only if the kind is INSTANCE, and the class
    // decides which attributes hold the end data.
    Code8 cls, kind;
    bool nozzle = false;
    int source = 0;  // the part itself (nozzle) or its catalogue reference
    // Row of the end within the part's end columns. Nozzles and pipes keep 1; for other parts it
    // comes from the connector.
    int index = 1;
    Text40 spec, standard, size, end_type, schedule;
    // A wall below the model tolerance means that none was recorded, and it is then looked up from
    // the standard.
    double outside = 0, wall = 0;
    // SHOP or FIELD, set only when the caller did not give the place of the weld.
    Code8 fabrication;
};

// The first text (or the one at an index) of an object's column; found false without a list.
int column_text(int context, int object, const char* attribute, const char* column, int index, Text40* value,
                bool* found, int* ier) {
    *found = false;
    const Code8 a(attribute), c(column);
    OwnedList list;
    if (gtbrae(&context, &object, a.data(), c.data(), list.out(), ier, a.size(), c.size())) return host::kFailed;
    // Without a list the value keeps what it had, so callers rely on their defaults or on the
    // found flag.
    if (list.get() <= 0) return host::kOk;
    *found = true;
    if (pipspc::read_entry(list.get(), index, value->data(), value->size(), ier)) return host::kFailed;
    return list.free(ier);
}
// The counterpart of column_text for numbers, with the same rules: a missing list is no error,
// clears found and leaves the value alone.
int column_real(int context, int object, const char* attribute, const char* column, int index, double* value,
                bool* found, int* ier) {
    *found = false;
    const Code8 a(attribute), c(column);
    OwnedList list;
    if (gtbrae(&context, &object, a.data(), c.data(), list.out(), ier, a.size(), c.size())) return host::kFailed;
    if (list.get() <= 0) return host::kOk;
    *found = true;
    if (pipspc::read_real(list.get(), index, value, ier)) return host::kFailed;
    return list.free(ier);
}

// The schedule takes part in the lookup, so it must be settled, blank if there is none, before
// this is called. A normal return may still carry a nonzero ier.
int standard_dimensions(const WeldEnd& e, double* outside, double* wall, int* ier) {
    const int two = 2;
    const Code8 s(e.standard.raw());
    return ptbsdim(&two, s.data(), e.size.data(), e.schedule.data(), outside, wall, ier, s.size(), e.size.size(),
                   e.schedule.size());
}

// The first name of a piping class's table of names; found false when it has none.
int first_name(const Text40& spec, const char* table, Text40* name, bool* found, int* ier) {
    *found = false;
    const Code8 s(spec.raw()), t(table);
    OwnedList names;
    if (ptbstab(s.data(), t.data(), names.out(), ier, s.size(), t.size())) return host::kFailed;
    int count = 0;
    if (pipspc::list_count(names.get(), &count, ier)) return host::kFailed;
    // An empty table is not an error; the caller turns the cleared flag into its own outcome code.
    // When there are several names, only the first counts.
    if (count < 1) return host::kOk;
    *found = true;
    if (pipspc::read_entry(names.get(), 1, name->data(), name->size(), ier)) return host::kFailed;
    return names.free(ier);
}

}  // namespace

extern "C" {

// The end types, place, weld type and gap are both input and output. A value given by the caller
// is kept and used in the later steps, and a blank one, or a negative gap, is derived. Only the
// outputs named in the request are written.
int ptbbwld(const int* context, const int* request, const int* parts, const int* connectors, char* end_types,
            char* fabrication, char* weld_type, double* gap, int* ier, std::size_t end_types_len,
            std::size_t fabrication_len, std::size_t weld_type_len) {
    host::Bracket bracket("ptbbwld", ier);
    pipspc::debug_text("IN");
    *ier = 0;
    std::array<WeldEnd, 2> end;
    for (std::size_t k = 0; k < 2; ++k)
        end[k].end_type = Text40(std::string_view(end_types + k * end_types_len, end_types_len));
    // The fill works one way: a blank second end type takes the first, but a blank first is left
    // to be read from the part.
    if (end[1].end_type.text().empty()) end[1].end_type = end[0].end_type;
    Text40 fab(host::CharArg(fabrication, fabrication_len).raw()), weld(host::CharArg(weld_type, weld_type_len).raw());
    // The gap is copied here because the caller's variable is set to zero below, before the sign
    // of the given value is tested.
    double work_gap = *gap;
    int a = *request < 0 ? -*request : *request;
    // Peels the request apart from the largest value down. 11120 leaves 1120, 120 and 20, so gap,
    // weld and place are wanted and the given end types count as explicit. 11110 leaves 10 at the
    // end, which asks for the end types instead. 20 must be tried before 10, or it would be taken
    // as 10 with a remainder.
    const auto take = [&a](int v) {
        if (a < v) return false;
        a -= v;
        return true;
    };
    const bool want_gap = take(10000), want_weld = take(1000), want_fab = take(100);
    bool explicit_ends = take(20);
    const bool want_ends = take(10);
    // The 20 alone asks for no output, so such a request also ends here with everything untouched.
    if (!want_gap && !want_weld && !want_fab && !want_ends) {
        pipspc::debug_text("OK");
        return bracket.ok();
    }
    // The requested outputs are blanked only now, after the inputs were copied from the same
    // variables. Whatever stops the work later, the caller does not mistake an input for a derived
    // value.
    if (want_ends)
        for (std::size_t k = 0; k < 2; ++k) host::pad(end_types + k * end_types_len, end_types_len);
    if (want_fab) host::CharOut(fabrication, fabrication_len).clear();
    if (want_weld) host::CharOut(weld_type, weld_type_len).clear();
    if (want_gap) *gap = 0.0;

    pipspc::ProcessSetup setup;
    // The numbers passed to exit tell the failing step in the trace, so each call site has its
    // own.
    const auto exit = [&](int point) { return pipspc::failure_exit(bracket, "ptbbwld  exit", point, ier); };
    // An outcome of the weld data itself: no failure, nothing derived.
    const auto outcome = [&](int code) {
        // Codes used below: -1 a part that is missing or no instance, -2 incomplete part data, -3
        // no piping class, -4 no shop table, -5 no weld table, -6 the two ends disagree on the
        // place, -7 no dimensions, -8 no shop rule, -9 no weld type. The code is stored last so
        // that closing the bracket cannot change it.
        pipspc::debug_text("OK");
        bracket.ok();
        *ier = code;
        return host::kOk;
    };
    // Both parts are checked before any data is read, so a bad second part is refused early.
    for (std::size_t k = 0; k < 2; ++k) {
        if (parts[k] == 0) return outcome(-1);
        if (gj0erx(context, &parts[k], end[k].cls.data(), end[k].kind.data(), ier, 8, 8)) return exit(1);
        if (end[k].kind != Code8("INSTANCE")) return outcome(-1);
    }
    const int model = 1;
    double curve = 0, tolerance = 0, infinity = 0, sag = 0, distance = 0;
    // Only the tolerance is used; the other values are there because the call returns them
    // together.
    if (girtol(&model, &curve, &tolerance, &infinity, &sag, &distance, ier)) return exit(2);

    // Stays 0 unless the first part is a nozzle, and is used only when the size of the first end
    // is converted to a code.
    double size_key = 0;
    for (std::size_t k = 0; k < 2; ++k) {
        WeldEnd& e = end[k];
        int flag = 0;
        const Code8 nozzle("NOZZLE");
        if (gtbrob(&parts[k], nozzle.data(), &flag, ier, nozzle.size())) return exit(3);
        e.nozzle = flag != 0;
        bool has_spec = false, has_standard = false, has_size = false, has_end = false;
        // Where the size and end data are found: a nozzle has both in NZIDATA, a pipe has them in
        // PIPESIZE and PIPESPEC, and other parts in ENDSPEC.
        const char *size_att = "NZIDATA", *ends_att = "NZIDATA";
        if (e.nozzle) {
            e.source = parts[k];
            if (column_text(*context, parts[k], "NZDATA", "AELCLASS", 1, &e.spec, &has_spec, ier) ||
                column_text(*context, parts[k], "NZIDATA", "STANDARD", 1, &e.standard, &has_standard, ier))
                return exit(4);
        } else {
            const Code8 relation("CATREF");
            // Only a bad relation is read as a missing reference; other errors are reported as
            // failures.
            if (gj0rrr(context, &parts[k], relation.data(), &e.source, ier, relation.size())) {
                if (*ier != host::objects::err::kBadRelation) return exit(5);
                // No catalogue reference: nothing can be derived, and no fault to report.
                gj0rjo();
                *ier = 0;
                return exit(19);
            }
            // The piping class belongs to the placed part, the standard to its catalogue object,
            // so the two are read from different objects.
            if (column_text(*context, parts[k], "ELCLASS", "AELCLASS", 1, &e.spec, &has_spec, ier) ||
                column_text(*context, e.source, "STANDATA", "STANDARD", 1, &e.standard, &has_standard, ier))
                return exit(6);
            if (e.cls != Code8("PIPE")) {
                // Parts other than pipes can differ from end to end, for instance a reducer, so
                // the connector is turned into the row of its end.
                if (pu3gsid(context, &connectors[k], &e.index, ier)) {
                    if (*ier != host::extract::kNoSuchNode) return exit(7);
                    // A connector the host cannot place on the part: only a branch connector
                    // stands for the first end.
                    gj0rjo();
                    *ier = 0;
                    Code8 ccls, ckind;
                    if (gj0erx(context, &connectors[k], ccls.data(), ckind.data(), ier, 8, 8)) return exit(8);
                    if (ccls != Code8("BRCNCTR")) return outcome(0);
                    e.index = 1;
                }
                size_att = ends_att = "ENDSPEC";
            } else {
                size_att = "PIPESIZE";
                ends_att = "PIPESPEC";
            }
        }
        Text40 end_value;
        bool has_schedule = false, has_wall = false;
        if (column_text(*context, e.source, size_att, "SIZE", e.index, &e.size, &has_size, ier) ||
            column_text(*context, e.source, ends_att, "ENDS", e.index, &end_value, &has_end, ier) ||
            column_text(*context, e.source, ends_att, "SCH", e.index, &e.schedule, &has_schedule, ier) ||
            column_real(*context, e.source, ends_att, "WALL", e.index, &e.wall, &has_wall, ier))
            return exit(9);
        // The flags say that the lists exist, not that their entries have text. A blank piping
        // class passes here and is judged after the loop, since the other part may supply one.
        if (!has_spec || !has_standard || !has_size || !has_end) return outcome(-2);
        if (e.end_type.text().empty()) {
            e.end_type = end_value;
            // One end type taken from the part's data is enough to switch off the explicit modes
            // for both ends, because the rule lookups below take one mode for the pair.
            explicit_ends = false;
        }
        if (!has_schedule) e.schedule = Text40();
        if (!has_wall) e.wall = 0.0;
        if (e.nozzle && k == 0) {
            double outside = 0, wall = 0;
            if (standard_dimensions(e, &outside, &wall, ier)) return exit(10);
            *ier = 0;
            size_key = wall;
        }
        // A wall this small is treated as not recorded. If the second part has the standard, size
        // and schedule of the first, it takes the wall found for the first; otherwise the standard
        // is asked.
        if (e.wall < tolerance) {
            if (k == 1 && e.standard == end[0].standard && e.size == end[0].size && e.schedule == end[0].schedule) {
                e.outside = end[0].outside;
                e.wall = end[0].wall;
            } else if (standard_dimensions(e, &e.outside, &e.wall, ier) || *ier != 0) {
                return outcome(-7);
            }
        }
    }
    // One piping class is enough; only when both are blank is there no rule table to go to.
    if (end[0].spec.text().empty() && end[1].spec.text().empty()) return outcome(-3);
    if (setup.open(ier, *context)) return exit(11);

    // When only the end types are wanted, everything needed is already known and the rule tables
    // are not consulted.
    if (want_weld || want_fab || want_gap) {
        // The first part's class leads. The text "**NULL**" counts as no class just as a blank
        // does.
        const Text40& spec =
            end[0].spec.text().empty() || end[0].spec == Text40("**NULL**") ? end[1].spec : end[0].spec;
        // The place is worked out even when only the weld type or gap is wanted, because choosing
        // the weld type depends on it.
        if (fab.text().empty()) {
            Text40 shop;
            bool found = false;
            if (first_name(spec, "PRJSNAMS", &shop, &found, ier)) return exit(12);
            if (!found) return outcome(-4);
            // Declared outside the loop so that the second end can reuse the first end's limits
            // when its standard and end type are the same.
            Code8 smallest, largest;
            bool field_at_once = false;
            for (std::size_t k = 0; k < 2; ++k) {
                WeldEnd& e = end[k];
                const Code8 standard(e.standard.raw());
                if (k == 0 || e.standard != end[0].standard || e.end_type != end[0].end_type) {
                    const int mode = explicit_ends ? 11 : 21;
                    if (ptbsfab(&mode, standard.data(), shop.data(), e.end_type.data(), smallest.data(),
                                largest.data(), ier, standard.size(), shop.size(), e.end_type.size(), smallest.size(),
                                largest.size()))
                        return exit(13);
                    // Three outcomes: a positive status means no usable rule, a negative one means
                    // a field weld whatever the size, and zero means that the size limits decide.
                    if (*ier > 0) return outcome(-8);
                    field_at_once = *ier < 0;
                    *ier = 0;
                }
                if (field_at_once) {
                    e.fabrication = Code8("FIELD");
                    continue;
                }
                const Code8 att("PRJSIZE");
                const int zero = 0;
                const double key = k == 0 ? size_key : 0.0;
                Code8 code;
                if (pcld2e(standard.data(), att.data(), &zero, &key, e.size.data(), code.data(), ier, standard.size(),
                           att.size(), e.size.size(), code.size()))
                    return exit(14);
                *ier = 0;
                // The size code is judged against the smallest and largest codes of the shop rule;
                // a true answer gives SHOP, otherwise FIELD.
                e.fabrication = Code8(ptbprjs(standard.data(), smallest.data(), largest.data(), code.data(), 8, 8, 8, 8)
                                          ? "SHOP"
                                          : "FIELD");
            }
            // A weld has one place. If one end comes out as SHOP and the other as FIELD, the rules
            // give no answer.
            if (end[0].fabrication != end[1].fabrication) return outcome(-6);
            fab = Text40(end[0].fabrication.text());
        }
        // The gap lookup takes the weld type, so a request for the gap alone also derives it.
        if ((want_weld || want_gap) && weld.text().empty()) {
            Text40 weld_table;
            bool found = false;
            if (first_name(spec, "PRJWNAMS", &weld_table, &found, ier)) return exit(15);
            if (!found) return outcome(-5);
            const int mode = explicit_ends ? 1 : 2;
            // The call expects two texts of 40 characters back to back. The padded raw forms keep
            // the second one at offset 40; trimmed texts would shift it.
            const std::string standards = std::string(end[0].standard.raw()) + std::string(end[1].standard.raw());
            const std::string ends = std::string(end[0].end_type.raw()) + std::string(end[1].end_type.raw());
            double walls[2] = {end[0].wall, end[1].wall};
            if (ptbswld(&mode, standards.data(), weld_table.data(), fab.data(), ends.data(), walls, weld.data(), ier, 40,
                        40, 40, 40, weld.size()))
                return exit(16);
            if (*ier != 0) return outcome(-9);
        }
        // A gap of zero or more is the caller's own and is returned as given; a negative one, such
        // as -1, asks for it to be computed.
        if (want_gap && work_gap < 0) {
            const int two = 2, one = 1;
            if (gt1wgap(context, &two, &one, parts, connectors, weld.data(), &work_gap, ier, weld.size()))
                return exit(17);
        }
    }
    // Outputs are written only once every derivation has succeeded, so an early outcome leaves the
    // requested ones blank or zero.
    if (want_ends)
        for (std::size_t k = 0; k < 2; ++k)
            host::CharOut(end_types + k * end_types_len, end_types_len).assign(end[k].end_type.raw());
    if (want_fab) host::CharOut(fabrication, fabrication_len).assign(fab.raw());
    if (want_weld) host::CharOut(weld_type, weld_type_len).assign(weld.raw());
    if (want_gap) *gap = work_gap;
    if (setup.close(ier)) return exit(18);
    pipspc::debug_text("OK");
    return bracket.ok();
}

}  // extern "C"
