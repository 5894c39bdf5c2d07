// Property types, attribute instances and attribute ranges of the current project: queries,
// loading with counting, listings and their administration.
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/propmem/propmem.h"
#include "pdhostif/frame.h"
#include "pdhostif/pdhostif.h"
#include "pdhostif/properties.h"

namespace {

using pdhostif::Frame;
using host::dmtrace::Block;

// The trailing size_t arguments are the lengths of the three text arguments in their order: part,
// prefix, label. They are plain integers, so a call that swaps two of them still compiles.
const host::Bound<int(const int*, const int*, const char*, const char*, const int*, char*, int*, std::size_t,
                      std::size_t, std::size_t)>
    dmuglb{"PDSTREAM", "DMUGLB"};

// Compares raw bytes, so both sides must be blank padded over the full n; a text ended early by a
// zero byte would not equal its padded twin.
bool same(const char* a, const char* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

// The name of the project whose property types GPINPT loaded last.
char* types_project() {
    // One buffer serves all calls. While it is still blank it equals no project name that has
    // text, so the first GPINPT cannot mistake another load of types for its own.
    static char name[80] = {};
    // The initialiser of this static runs once, so the name is blanked on the first call and kept
    // afterwards. A plain memset here would wipe the remembered project each time it is looked up.
    static const bool blanked = (std::memset(name, ' ', sizeof name), true);
    (void)blanked;
    return name;
}

}  // namespace

namespace pdhostif {

// The pointer moves on by one label per part, so the caller's array needs at least as many entries
// as there are parts, and the order of the parts fixes the index: with PT30, PT10, PT20 the label
// of PT10 is labels[1]. The first failure ends the loop, and entries after the failing one are not
// written.
bool prepare_labels(std::string_view prefix, std::initializer_list<std::string_view> parts, char (*labels)[19],
                    int* ier) {
    const int zero = 0;
    char pre[12];
    host::copy_out(prefix, pre, sizeof pre);
    for (std::string_view part : parts) {
        char p4[4];
        host::copy_out(part, p4, sizeof p4);
        int code = 0;
        if (dmuglb(&zero, &zero, p4, pre, &zero, *labels, &code, sizeof p4, sizeof pre, sizeof *labels)) {
            *ier = kNoLabel;
            const int one = 1, none = 0;
            guepar(ier, &one, &code, &none, nullptr, &none, nullptr, nullptr, 0);
            return false;
        }
        ++labels;
    }
    return true;
}

}  // namespace pdhostif

extern "C" {

// The caller's text length arrives but is ignored: 8 characters are tested and passed on, so
// environment must hold at least 8 bytes, padded with blanks. The other routines of this file
// treat texts whose length parameter has no name in the same way, each with its own fixed width.
int gpiqpt(const char* environment, int* flag, int* ier, std::size_t) {
    static Block b = host::dmtrace::block("GPIQPT");
    Frame f(b, ier);
    *flag = 0;
    if (!f.name_ok(environment, 8) || !f.project_ok()) return f.fail();
    return pmmqpt(environment, flag, ier, 8) ? f.fail() : f.ok();
}

// The count separates two cases that look alike: -1 means that no instance is chosen or that the
// call failed, while a count from the memory, even 0, belongs to an instance whose names are
// returned with it.
int gpiqpa(char* attribute, char* link, int* count, int* ier, std::size_t attribute_len, std::size_t link_len) {
    static Block b = host::dmtrace::block("GPIQPA");
    Frame f(b, ier);
    host::pad(attribute, attribute_len);
    host::pad(link, link_len);
    *count = -1;
    if (!f.project_ok()) return f.fail();
    int state = 0, n = 0;
    char label[19], code[8];
    if (pmmroa(&state, &n, label, attribute, link, code, ier, sizeof label, attribute_len, link_len, sizeof code))
        return f.fail();
    if (state != 0) {
        *count = n;
    } else {
        // PMMROA received both texts as output, so they are blanked again; with state 0 the caller
        // gets blanks whatever was put there.
        host::pad(attribute, attribute_len);
        host::pad(link, link_len);
    }
    return f.ok();
}

// The caller reads found and count together. A count with found 1 is a full answer; found 1 with
// count 0 and a blank attribute also covers codes 16612 and 16615; found 0 means kNoObject. GPICVV
// depends on this split to choose its own error.
int gpiqpp(const char* row, char* attribute, int* count, int* found, int* ier, std::size_t row_len,
           std::size_t attribute_len) {
    static Block b = host::dmtrace::block("GPIQPP");
    Frame f(b, ier);
    host::pad(attribute, attribute_len);
    *count = 0;
    *found = 0;
    // This asks for a session, not for a project. The toolkit word stays 1 after GPIEND, so the
    // test still passes once a session has been closed.
    if (!pdhostif::session_exists()) return f.fail(pdhostif::kNoSession);
    const int r = pmiqpp(row, attribute, count, ier, row_len, attribute_len) ? *ier : 0;
    if (r == 0) {
        *found = 1;
        return f.ok();
    }
    host::pad(attribute, attribute_len);
    *count = 0;
    // Not properties of the object, or only some of them: the object is reported, not an error.
    if (r == host::propmem::kNoObject || r == 16612 || r == 16615) {
        // The code was copied to r beforehand, so the choice of found below does not depend on
        // what GUERJO does to the error state.
        guerjo();
        *found = r == host::propmem::kNoObject ? 0 : 1;
        return f.ok();
    }
    return f.fail();
}

int gpifpa(const char* row, char* attribute, char* link, int* ier, std::size_t row_len, std::size_t attribute_len,
           std::size_t link_len) {
    static Block b = host::dmtrace::block("GPIFPA");
    Frame f(b, ier);
    if (!f.project_ok()) return f.fail();
    return pmifpa(row, attribute, link, ier, row_len, attribute_len, link_len) ? f.fail() : f.ok();
}

int gpigpa(char* row, int* ier, std::size_t row_len) {
    static Block b = host::dmtrace::block("GPIGPA");
    Frame f(b, ier);
    host::pad(row, row_len);
    if (!f.project_ok(false)) return f.fail();
    return pmigpa(row, ier, row_len) ? f.fail() : f.ok();
}

// Loads the property types in two steps, PMIRPT with the first label and then PMINPT with the
// other two, which delivers the count. Both steps are skipped when the memory already holds the
// types of the current project.
int gpinpt(int* count, int* ier) {
    static Block b = host::dmtrace::block("GPINPT");
    Frame f(b, ier);
    *count = 0;
    char project[80];
    if (!f.project_ok(false, project)) return f.fail();
    int state = 0, n = 0;
    char held[19];
    if (pmmrop(&state, &n, held, ier, sizeof held)) return f.fail();
    // State 2 says that types are loaded but not for which project, hence the name test. If
    // project A was loaded last and B is current now, the names differ and the load runs again.
    if (state == 2 && same(project, types_project(), sizeof project)) {
        *count = n;
        return f.ok();
    }
    char labels[3][19];
    if (!pdhostif::prepare_labels("PRO_TYP_LST_", {"PT30", "PT10", "PT20"}, labels, ier)) return f.fail();
    if (pmirpt(labels[0], ier, sizeof labels[0])) {
        // A project without types ends as a success with count 0. The remembered name is left as
        // it was, because nothing was loaded for this project.
        if (*ier != pdhostif::kNoTypes) return f.fail();
        guerjo();
        return f.ok();
    }
    if (pminpt(labels[1], labels[2], count, ier, sizeof labels[1], sizeof labels[2])) return f.fail();
    // The name is recorded after both steps have succeeded. Recorded earlier, it could make a
    // later call accept the remains of a failed load as this project's types.
    std::memcpy(types_project(), project, sizeof project);
    return f.ok();
}

// Makes the instance named by attribute and link the loaded one and returns its count. GPIRCD and
// GPIROL bring an instance back through this routine, and GPICVV loads the instance of a row with
// it.
int gpinpa(const char* attribute, const char* link, int* count, int* ier, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GPINPA");
    Frame f(b, ier);
    *count = 0;
    // The object writers pass blank names for a part without a property attribute: count 0.
    if (!f.name_or_blank_ok(attribute, 70) || !f.name_or_blank_ok(link, 8) || !f.project_ok(false)) return f.fail();
    int state = 0, n = 0;
    char held[19], a[70], l[8], code[8];
    if (pmmroa(&state, &n, held, a, l, code, ier, sizeof held, sizeof a, sizeof l, sizeof code)) return f.fail();
    // Both names and state 2 must agree. State 1, which GPIDCD leaves behind, fails the test even
    // for equal names and so forces a real load.
    if (state == 2 && same(a, attribute, sizeof a) && same(l, link, sizeof l)) {
        *count = n;
        return f.ok();
    }
    char labels[3][19];
    if (!pdhostif::prepare_labels("PRO_ATT_INS_", {"PA30", "PA10", "PA20"}, labels, ier)) return f.fail();
    if (pmirpa(attribute, link, labels[0], code, ier, 70, 8, sizeof labels[0], sizeof code)) return f.fail();
    // With the code kNoInstance the left side is false, PMINPA is not called, and the routine
    // succeeds with the count still 0.
    if (!same(code, host::propmem::kNoInstance, sizeof code) &&
        pminpa(labels[1], labels[2], count, ier, sizeof labels[1], sizeof labels[2]))
        return f.fail();
    return f.ok();
}

// Loads the attribute ranges for one environment. It does not load an attribute instance itself;
// GPIROL therefore calls GPINPA before it.
int gpinpr(const char* environment, int* count, int* ier, std::size_t) {
    static Block b = host::dmtrace::block("GPINPR");
    Frame f(b, ier);
    *count = 0;
    if (!f.name_ok(environment, 8) || !f.project_ok()) return f.fail();
    int state = 0, n = 0;
    char held[19], env[8];
    if (pmmror(&state, &n, held, env, ier, sizeof held, sizeof env)) return f.fail();
    // With state 2 and the same environment the count is taken from the memory, and no labels are
    // prepared.
    if (state == 2 && same(env, environment, sizeof env)) {
        *count = n;
        return f.ok();
    }
    char labels[2][19];
    if (!pdhostif::prepare_labels("PRO_ATT_RAN_", {"PR10", "PR20"}, labels, ier)) return f.fail();
    return pminpr(environment, labels[0], labels[1], count, ier, 8, sizeof labels[0], sizeof labels[1]) ? f.fail()
                                                                                                      : f.ok();
}

int gpilpt(const int* capacity, char* types, int* count, int* ier, std::size_t types_len) {
    static Block b = host::dmtrace::block("GPILPT");
    Frame f(b, ier);
    if (!f.project_ok()) return f.fail();
    return pmilpt(capacity, types, count, ier, types_len) ? f.fail() : f.ok();
}

// Here count is handed straight to PMILPA. GPICVV sets it beforehand to the number of entries its
// arrays can hold and then uses the value it finds there as the number listed.
int gpilpa(int* count, char* names, int* values, int* types, char* units, int* ier, std::size_t names_len,
           std::size_t units_len) {
    static Block b = host::dmtrace::block("GPILPA");
    Frame f(b, ier);
    if (!f.project_ok()) return f.fail();
    return pmilpa(count, names, values, types, units, ier, names_len, units_len) ? f.fail() : f.ok();
}

int gpilpr(int* count, char* names, int* lows, int* highs, char* links, char* tables, char* columns, int* ier,
           std::size_t names_len, std::size_t links_len, std::size_t tables_len, std::size_t columns_len) {
    static Block b = host::dmtrace::block("GPILPR");
    Frame f(b, ier, Frame::kBracket);
    if (!f.project_ok()) return f.fail();
    return pmilpr(count, names, lows, highs, links, tables, columns, ier, names_len, links_len, tables_len,
                  columns_len)
               ? f.fail()
               : f.ok();
}

int gpiwpr(const char* attribute, const char* environment, const char* link, const char* table, const char* column,
           int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GPIWPR");
    Frame f(b, ier);
    // The tests run from left to right and stop at the first refusal, with the project last, so
    // PMIWPR is reached with five accepted names and a project.
    if (!f.name_ok(attribute, 18) || !f.name_ok(environment, 8) || !f.name_ok(link, 8) || !f.name_ok(table, 27) ||
        !f.name_ok(column, 18) || !f.project_ok())
        return f.fail();
    return pmiwpr(attribute, environment, link, table, column, ier, 18, 8, 8, 27, 18) ? f.fail() : f.ok();
}

// Of the texts, the instance name alone is tested here; attribute and link go on to PMIWPA as
// given. The eight characters it returns in result are received and dropped.
int gpiwpa(const char* instance, const int* value, const char* attribute, const char* link, const int* type,
           int* ier, std::size_t, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GPIWPA");
    Frame f(b, ier);
    if (!f.name_ok(instance, 70) || !f.project_ok()) return f.fail();
    char result[8];
    return pmiwpa(instance, value, attribute, link, type, result, ier, 70, 18, 8, sizeof result) ? f.fail()
                                                                                                 : f.ok();
}

int gpidpt(int* ier) {
    static Block b = host::dmtrace::block("GPIDPT");
    Frame f(b, ier);
    if (!f.project_ok()) return f.fail();
    return pmidpt(ier) ? f.fail() : f.ok();
}

int gpidpr(const char* attribute, const char* environment, const char* link, int* result, int* ier, std::size_t,
           std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GPIDPR");
    Frame f(b, ier);
    *result = 0;
    if (!f.name_ok(attribute, 18) || !f.name_ok(environment, 8) || !f.name_ok(link, 8) || !f.project_ok())
        return f.fail();
    return pmidpr(attribute, environment, link, result, ier, 18, 8, 8) ? f.fail() : f.ok();
}

int gpidpa(const char* attribute, const char* link, int* result, int* ier, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GPIDPA");
    Frame f(b, ier);
    *result = 0;
    // Traced before the name tests, so a refused name shows up in the trace as well. The width is
    // given explicitly because these texts need not end in a zero byte.
    f.text(3, "==> GPIDPA IN ATT==", std::string_view(attribute, 18));
    f.text(3, "==> GPIDPA IN LNK==", std::string_view(link, 8));
    if (!f.name_ok(attribute, 18) || !f.name_ok(link, 8) || !f.project_ok()) return f.fail();
    return pmidpa(attribute, link, result, ier, 18, 8) ? f.fail() : f.ok();
}

int gpiapr(const int* count, const char* names, const char* environment, const char* table, const char* column,
           int* result, int* ier, std::size_t names_len, std::size_t, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GPIAPR");
    Frame f(b, ier);
    *result = 0;
    if (!f.name_ok(environment, 8)) return f.fail();
    // The names lie in one flat array, an entry every names_len bytes: with names_len 18 the third
    // one starts at byte 36. The first 18 bytes of each are tested, so names_len must not be
    // smaller than that. With a count of 0 the loop tests nothing and PMIAPR gets the empty list.
    for (int i = 0; i < *count; ++i)
        if (!f.name_ok(names + std::size_t(i) * names_len, 18)) return f.fail();
    if (!f.project_ok()) return f.fail();
    char labels[2][19];
    if (!pdhostif::prepare_labels("PRO_ATT_RAN_", {"PR10", "PR20"}, labels, ier)) return f.fail();
    return pmiapr(count, names, environment, table, column, labels[0], labels[1], result, ier, names_len, 8, 27, 18,
                  sizeof labels[0], sizeof labels[1])
               ? f.fail()
               : f.ok();
}

int gpiapa(const char* attribute, const int* value, const char* link, int* ier, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GPIAPA");
    Frame f(b, ier);
    if (!f.name_ok(attribute, 18) || !f.name_ok(link, 8) || !f.project_ok()) return f.fail();
    return pmiapa(attribute, value, link, ier, 18, 8) ? f.fail() : f.ok();
}

}  // extern "C"
