// The smart feature tool: the analysis of a free part's solid into its primitives and their smart
// types, the allowed smart types of a primitive, the pending choices and their application.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/information.h"
#include "host/dialogue/named_lists.h"
#include "host/drafting/element_dressing.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/solid_primitives.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/routines.h"
#include "host/objects/user_groups.h"
#include "host/ship/free_plate_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/view_lists.h"
#include "host/ship/plate_solids.h"
#include "host/ship/ship_services.h"
#include "hulfpdlg/features/features.h"
#include "hulfpdlg/features/panel_columns.h"
#include "hulfpdlg/features/smart_types.h"
#include "hulfpdlg/hulfpdlg.h"

namespace hulfpdlg::features {
namespace {

constexpr int kPartElement = 40, kSolidElement = 17;
// Stands both for a row with no pending choice and for the code of the NONE ALLOWED entry. Real
// smart codes are 0 or greater, so tests for a negative code catch it.
constexpr int kNone = -1;
// Views below 2 are shown as design, 2 itself as manufacturing, and a greater number gets an empty
// text.
constexpr int kManufacturingView = 2;

// The one error word the steps share: step_error hands out its address and step_failed reports it,
// so an error stored in some other variable would not be reported.
int g_ier = 0;
// Elements that step_failed erases when the running step fails. The list is emptied at the start
// of a step and again after a failure, so one step never erases what another registered.
std::vector<int> g_cleanup;

// Two parallel lists, where entry i of names belongs to entry i of codes. They become two dialogue
// columns, so an entry must go into both lists.
struct Allowed {
    std::vector<std::string> names;
    std::vector<int> codes;
    void add(int code) {
        names.push_back(smart_type_name(code));
        codes.push_back(code);
    }
};

// The solid type code of a primitive (girscf's first output).
int primitive_type(int solid, int primitive, int* type, int* ier) {
    int b = 0;
    // girscf needs room for both frames, though the callers here want just the type; the frames
    // and b are dropped.
    std::array<double, 12> frame_a{}, frame_b{};
    return girscf(&kModel, &solid, &primitive, type, &b, frame_a.data(), frame_b.data(), ier);
}

int smart_code(int part, int primitive, int* code, int* ier) { return gj7tps(&kModel, &part, &primitive, code, ier); }

// The class of a part tested for the kinds plate and member.
int part_kinds(int part, bool* plate, bool* member, int* ier) {
    char cls[8], type[8];
    if (gj0erx(&kModel, &part, cls, type, ier, sizeof cls, sizeof type)) return host::kFailed;
    int answer = 0;
    // The class is a blank-filled field of 8 characters without a terminating zero, so the lengths
    // are passed explicitly at the end of the call.
    if (gj0pto("F2BPLATE", cls, &answer, ier, 8, sizeof cls)) return host::kFailed;
    *plate = answer != 0;
    if (gj0pto("F8MEMPHY", cls, &answer, ier, 8, sizeof cls)) return host::kFailed;
    *member = answer != 0;
    return host::kOk;
}

// The value of the last section of a thickness primitive, 0 when it has none.
int last_section(int solid, int primitive, double* last, int* ier) {
    *last = 0;
    int count = 0;
    if (girsec(&kModel, &solid, &primitive, &count, ier)) return host::kFailed;
    if (count <= 0) return host::kOk;
    // The section values go into a table the host allocates: gialr8 gives a handle to release it
    // by and an index relative to the anchor, from which table_at finds the first value.
    const void* base = host::table_anchor();
    int handle = 0, index = 0;
    if (gialr8(base, &count, &handle, &index, ier)) return host::kFailed;
    double* values = host::table_at<double>(base, index + 1, 8);
    const bool failed = girseg(&kModel, &solid, &primitive, &count, values, ier) != 0;
    if (!failed) *last = values[count - 1];
    int scratch = 0;
    // The table is released whether or not girseg succeeded. After a failure the release writes
    // its status to scratch, so that the original error in ier survives; otherwise a failed
    // release is itself reported.
    giares(&handle, failed ? &scratch : ier);
    return failed || *ier ? host::kFailed : host::kOk;
}

// The types a primitive of smart code s and solid type p may take instead, in the order offered.
int allowed_for(int solid, int primitive, int s, int p, char view, bool plate, bool member, Allowed& a, int* ier) {
    const bool design = view == 'D', manufacturing = view == 'M';
    // Code 0 withdraws a type, so it is not offered where there is none. Codes 2, 3, 4 and 15 are
    // excluded too and have no case below, so a primitive with one of them ends with NONE ALLOWED.
    if (s != 0 && s != 2 && s != 3 && s != 4 && s != 15) a.add(0);
    if (s != 0) {
        switch (s) {
            case 1:
                if (member) a.add(17);
                if (manufacturing) a.add(14);
                if (plate && design) a.add(19), a.add(9);
                break;
            case 19:
            case 14: a.add(1); break;
            case 16:
                if (plate && design) a.add(19), a.add(9);
                if (member) a.add(17);
                a.add(1);
                if (manufacturing) {
                    a.add(14);
                    if (plate) a.add(22);
                }
                break;
            // 11 and 12 can be exchanged for each other in either view and for any kind of part,
            // with 0 offered ahead of them.
            case 12: a.add(11); break;
            case 11: a.add(12); break;
            default: break;
        }
    } else if (p == 49 || p == 50) {
        if (plate && design) a.add(18), a.add(21);
        else if (plate && manufacturing) a.add(21);
    } else if (p == 1) {
        if (plate && design) a.add(18), a.add(21);
        if (member) a.add(17);
        if (manufacturing) a.add(14);
        if (plate && manufacturing) a.add(21);
    } else if (p == 33) {
        if (plate && design) a.add(9);
        if (plate && manufacturing) {
            // The sign of the last section value picks the choices after 20: a value of 5 gives
            // 20, 13, while -5 gives 20, 11, 12. No sections counts as 0 and so gives 20, 13.
            double last = 0;
            if (last_section(solid, primitive, &last, ier)) return host::kFailed;
            a.add(20);
            if (last >= 0) {
                a.add(13);
            } else {
                a.add(11);
                a.add(12);
            }
        }
    }
    // The list is never left empty. The placeholder text is 12 characters, padded to the column
    // width, and its code is negative, so picking it in shhsst sets no type.
    if (a.codes.empty()) {
        a.names.push_back(std::string("NONE ALLOWED").append(kTypeNameLen - 12, ' '));
        a.codes.push_back(kNone);
    }
    return host::kOk;
}

// A column replaced whole by new texts.
int rewrite_texts(int field, const std::vector<std::string>& values, std::size_t width, int* ier) {
    return write_texts(field, values, width, ier, true);
}

// A text written by name into a field that holds one value.
int write_named_text(const char* name, std::size_t name_len, const std::string& text, int* ier) {
    const int len = static_cast<int>(name_len), n = static_cast<int>(text.size());
    // iboraz is given the field name first, and the text is written just if that succeeded.
    if (iboraz(&len, name, ier, name_len)) return host::kFailed;
    return ibokch(name, text.data(), &n, ier, name_len, text.size());
}

// Parallel columns of unequal length are no panel a step can apply or mark: refused (593).
bool equal_rows(const char* step, std::size_t rows, std::initializer_list<std::size_t> others, int* ier) {
    for (std::size_t n : others)
        if (n != rows) {
            *ier = host::post_error(host::err::kBadLength, {step}, {static_cast<int>(std::min(n, rows)) + 1});
            return false;
        }
    return true;
}

// The first character of row `row` of a column of texts, blank when there is no such row.
char mark_at(const std::vector<std::string>& column, int row) {
    // The row may be the negative result of a failed row_of search, so it is tested before the
    // conversion to an unsigned index.
    if (row < 0 || static_cast<std::size_t>(row) >= column.size() || column[std::size_t(row)].empty()) return ' ';
    return column[std::size_t(row)][0];
}

}  // namespace

// Must be called at the start of each step, before anything is registered for cleanup, since it
// empties that list. It leaves the old error value in place, which is why the steps set it to 0
// themselves.
int* step_error() {
    g_cleanup.clear();
    return &g_ier;
}

// Returned by reference, so elements are added straight to the list step_failed works through.
std::vector<int>& failure_cleanup() { return g_cleanup; }

int step_failed() {
    // The error is reported before the erasures start, and these use their own scratch status, so
    // g_ier keeps the cause of the failure.
    gueror(&g_ier);
    // With what it owns; what an erasure that failed half-way leaves goes alone.
    const int with_owned = 1, alone = 0;
    for (int e : g_cleanup) {
        int scratch = 0;
        // The second erasure runs just when the first fails, and guerjo is called when both do.
        // The loop then goes on with the remaining elements.
        if (sh2eras(&kModel, &e, &with_owned, &scratch) && sh2eras(&kModel, &e, &alone, &scratch)) guerjo();
    }
    g_cleanup.clear();
    return host::kFailed;
}

int allowed_types(int lis_prim, int solid, int part, int col_type, int col_numb, int col_jpri, int col_view,
                  int col_modi, int* ier) {
    bool picked = false;
    int primitive = 0;
    if (field_integer(lis_prim, &picked, &primitive, ier)) return host::kFailed;
    // With nothing picked the two output columns stay as they are, and the call still succeeds.
    if (!picked) return host::kOk;
    std::vector<int> ids;
    std::vector<std::string> views, marks;
    if (read_ints(col_jpri, ids, ier) || read_texts(col_view, views, ier) || read_texts(col_modi, marks, ier))
        return host::kFailed;
    // The picked value is a primitive's identifier, not a row number, so its row is looked up in
    // the identifier column. An unknown identifier gives a blank view and a blank mark.
    const int row = row_of(ids, primitive);
    const char view = mark_at(views, row);
    // A star marks a row with a choice not yet applied; RES_LIST is switched on for such a row and
    // is not touched for others.
    if (mark_at(marks, row) == '*') {
        const int on = 1;
        if (hmkavl("RES_LIST", &on, ier, 8)) return host::kFailed;
    }
    bool plate = false, member = false;
    int s = 0, p = 0;
    // s is the type the part has now, not the pending one, so the offer for a row stays the same
    // until its choice is applied.
    if (part_kinds(part, &plate, &member, ier) || smart_code(part, primitive, &s, ier) ||
        primitive_type(solid, primitive, &p, ier))
        return host::kFailed;
    Allowed a;
    if (allowed_for(solid, primitive, s, p, view, plate, member, a, ier)) return host::kFailed;
    // Both columns are prepared before write_all runs, so a failure in preparing the codes does
    // not leave new names beside old codes.
    std::array<PreparedColumn, 2> c;
    if (c[0].texts(col_type, a.names, kTypeNameLen, ier) || c[1].ints(col_numb, a.codes, ier) ||
        write_all(c, true, ier))
        return host::kFailed;
    return host::kOk;
}

}  // namespace hulfpdlg::features

using namespace hulfpdlg::features;
using hulfpdlg::HostList;

extern "C" {

int shhfsap(const int* sel_sol, const int* sol_name, const int* col_jpri, const int* col_prim, const int* col_view,
            const int* col_flag, const int* col_soty, const int* col_flnb, const int* col_acti, const int* col_modi) {
    int* ier = step_error();
    *ier = 0;
    bool selected = false;
    int element = 0;
    if (selected_element(*sel_sol, &selected, &element, ier)) return step_failed();
    if (!selected) return host::kOk;
    int type = 0, form = 0;
    if (girtps(&kModel, &element, &type, &form, ier)) return step_failed();
    int solid = 0, part = 0;
    // Either a part or its solid may be selected. For a part, the selection is replaced by its
    // solid, because shhsst and shhafp take the selected element as the solid. Any other element
    // type ends the step quietly.
    if (type == kPartElement) {
        part = element;
        if (gwrsgr(&kModel, &element, &solid, ier) || gmosel(sel_sol, &solid, ier)) return step_failed();
    } else if (type == kSolidElement) {
        solid = element;
        if (gj2pre(&kModel, &solid, &part, ier)) return step_failed();
    } else {
        return host::kOk;
    }
    int free_count = 0, second = 0;
    if (sh2tfp(&kModel, &part, &free_count, &second, ier)) return step_failed();
    if (free_count == 0) return host::kOk;

    // The part's name.
    char identifier[kIdentifierLen];
    int length = 0;
    const int mode = 3;
    if (gj0rid(&kModel, &part, identifier, &length, ier, sizeof identifier) ||
        gumkhn(&mode, identifier, &length, ier, sizeof identifier))
        return step_failed();
    // Keeps the returned length inside the buffer before it is used to build the string.
    length = std::clamp(length, 0, kIdentifierLen);
    std::string name_field;
    if (field_name(*sol_name, name_field, ier) ||
        write_named_text(name_field.data(), name_field.size(), std::string(identifier, std::size_t(length)), ier) ||
        refresh(*sol_name, ier))
        return step_failed();

    // The primitives, the design view's among them, the part's view.
    HostList primitives, design;
    const int all = 2;
    if (gircas(&kModel, &solid, &all, primitives.out(), ier)) return step_failed();
    int view = 0, further = 0, view_list = 0;
    if (gj7fprv(&kModel, &part, &view, &further, &view_list, ier)) return step_failed();
    std::vector<int> design_ids;
    // Without a view list there are no design identifiers to compare with, and each primitive is
    // then shown as D below.
    if (view_list != 0) {
        const int option = host::ship::kDesignViewPrimitives;
        if (ftargf(&kModel, &view_list, &option, design.out(), ier) ||
            host::read_handles(design.handle(), design_ids, ier))
            return step_failed();
    }
    const std::string view_text = view < kManufacturingView    ? "Free Part in Design View"
                                  : view == kManufacturingView ? "Free Part in Manufacturing View"
                                                               : "";
    const int on = 1;
    if (write_named_text("SOL_VIEW", 8, view_text, ier) || giihlt(&kModel, &solid, &on, ier)) return step_failed();

    std::vector<int> ids;
    if (primitives.handle() && host::read_handles(primitives.handle(), ids, ier)) return step_failed();
    std::vector<std::string> names, soty, flags, active, views, modi;
    std::vector<int> pending;
    // Each pass adds one entry to every column, so row r describes the same primitive in all of
    // them; the later steps rely on this. New rows start with no pending code and a blank mark.
    for (int primitive : ids) {
        char id[kIdentifierLen];
        int id_len = 0, p = 0, s = 0, state = 0;
        if (gbride(&kModel, &solid, &primitive, &id_len, id, ier, sizeof id) ||
            primitive_type(solid, primitive, &p, ier) || smart_code(part, primitive, &s, ier) ||
            gbrpva(&kModel, &primitive, &state, ier))
            return step_failed();
        names.emplace_back(id, kTypeNameLen);
        soty.push_back(primitive_type_name(p));
        flags.push_back(smart_type_name(s));
        active.emplace_back(state == 0 ? "A" : "I");
        // With a view list, a primitive found in it is D and one missing from it is M. This letter
        // later decides which types allowed_for offers.
        views.emplace_back(view_list == 0 || row_of(design_ids, primitive) >= 0 ? "D" : "M");
        pending.push_back(kNone);
        modi.emplace_back(" ");
    }

    int count = 0;
    std::array<PreparedColumn, 8> c;
    // The key column's count, taken before the write, tells write_all whether rows from an earlier
    // analysis are there. All eight columns are prepared first, so an error in preparing one
    // leaves the panel as it was.
    if (gmiqva(col_jpri, &count, ier) || c[0].ints(*col_jpri, ids, ier) ||
        c[1].texts(*col_prim, names, kTypeNameLen, ier) || c[2].texts(*col_view, views, 1, ier) ||
        c[3].texts(*col_flag, flags, kTypeNameLen, ier) || c[4].texts(*col_soty, soty, kTypeNameLen, ier) ||
        c[5].ints(*col_flnb, pending, ier) || c[6].texts(*col_acti, active, 1, ier) ||
        c[7].texts(*col_modi, modi, 1, ier) || write_all(c, count > 0, ier))
        return step_failed();
    return host::kOk;
}

// Records a choice in the panel without changing the model; shhafp applies it later. A negative
// code takes the pending choice back.
int shhsst(const int* sel_sol, const int* lis_type, const int* lis_prim, const int* col_jpri, const int* col_flnb,
           const int* col_flag, const int* col_modi) {
    int* ier = step_error();
    *ier = 0;
    bool has_type = false, has_primitive = false;
    int code = 0, primitive = 0;
    if (field_integer(*lis_type, &has_type, &code, ier) || field_integer(*lis_prim, &has_primitive, &primitive, ier))
        return step_failed();
    if (!has_type || !has_primitive) return host::kOk;
    int solid = 0, second = 0, part = 0;
    if (gmisel(sel_sol, &solid, &second, ier) || gj2pre(&kModel, &solid, &part, ier)) return step_failed();
    std::vector<int> ids, pending;
    std::vector<std::string> flags, marks;
    if (read_ints(*col_jpri, ids, ier) || read_ints(*col_flnb, pending, ier) || read_texts(*col_flag, flags, ier) ||
        read_texts(*col_modi, marks, ier))
        return step_failed();
    const int row = row_of(ids, primitive);
    if (row < 0) return host::kOk;
    // The row was found in the identifier column but is used to index the other three, so their
    // lengths must match first.
    if (!equal_rows("SHHSST", ids.size(), {pending.size(), flags.size(), marks.size()}, ier)) return step_failed();
    const auto at = static_cast<std::size_t>(row);
    int shown = code;
    // For a negative code the model is asked for the current type, so the row shows its real name
    // again. For code 14, pending becomes 14, the name is that of 14 and the mark a star; for -1,
    // pending is -1 and the mark blank.
    if (code < 0 && smart_code(part, primitive, &shown, ier)) return step_failed();
    pending[at] = code;
    flags[at] = smart_type_name(shown);
    marks[at] = code >= 0 ? "*" : " ";
    // All three ready before any is written: a row's code never changes without its name and mark.
    std::array<PreparedColumn, 3> c;
    if (c[0].ints(*col_flnb, pending, ier) || c[1].texts(*col_flag, flags, kTypeNameLen, ier) ||
        c[2].texts(*col_modi, marks, 1, ier) || write_all(c, true, ier))
        return step_failed();
    return host::kOk;
}

// Applies the marked rows to the model. The mark, not the code, tells what is still to do: the
// codes column is not reset here, so a row applied once is skipped next time because its mark is
// blank.
int shhafp(const int* sel_sol, const int* col_jpri, const int* col_flnb, const int* col_modi) {
    int* ier = step_error();
    *ier = 0;
    bool selected = false;
    int solid = 0;
    if (selected_element(*sel_sol, &selected, &solid, ier)) return step_failed();
    if (!selected) return host::kOk;
    int part = 0, free_count = 0, second = 0;
    if (gj2pre(&kModel, &solid, &part, ier)) return step_failed();
    // What no part owns is no free part; the analysis of it showed nothing to apply.
    if (part == 0) return host::kOk;
    if (sh2tfp(&kModel, &part, &free_count, &second, ier)) return step_failed();
    if (free_count == 0) return host::kOk;
    std::vector<int> ids, pending;
    std::vector<std::string> marks;
    if (read_ints(*col_jpri, ids, ier) || refresh(*col_jpri, ier) || read_ints(*col_flnb, pending, ier) ||
        refresh(*col_flnb, ier) || read_texts(*col_modi, marks, ier) || refresh(*col_modi, ier))
        return step_failed();
    if (!equal_rows("SHHAFP", ids.size(), {pending.size(), marks.size()}, ier)) return step_failed();
    // Codes 21 and 22 need gbuexe on the solid. The flag gathers this over all rows, so it runs
    // once, after the last word is written.
    bool evaluate = false;
    for (std::size_t r = 0; r < ids.size(); ++r) {
        const int code = pending[r];
        if (marks[r].empty() || marks[r][0] != '*' || code < 0) continue;
        const auto word = smart_word(code);
        // A type that no word records stays pending, except UNKNOWN, which only drops the current one.
        if (!word && code != 0) continue;
        int primitive = ids[r], current = 0;
        if (smart_code(part, primitive, &current, ier)) return step_failed();
        const int one = 1, two = 2, refresh_option = 2;
        // Writes one word on the primitive in the given mode, then calls gbmvpa for it; a failed
        // write skips that second call. The lambda captures by reference, so primitive and ier are
        // those of the current row.
        auto words = [&](int number, const int* mode, int value) {
            int count = 1;
            std::array<int, 7> further{};
            char text[8];
            std::fill(std::begin(text), std::end(text), ' ');
            return sh2wrds(&kModel, &primitive, &number, mode, &count, &value, &further[0], &further[1], &further[2],
                           &further[3], &further[4], &further[5], &further[6], text, ier, sizeof text) ||
                   gbmvpa(&kModel, &primitive, &refresh_option, ier);
        };
        // The old type's word is dealt with first, in mode 2, then the new one's in mode 1. The
        // current type is read from the model, because the panel already shows the chosen name.
        // Going from 0 to a type with a word, there may be no old word, and this line then does
        // nothing.
        if (const auto old = smart_word(current); old && words(old->word, &two, old->value)) return step_failed();
        if (word && words(word->word, &one, word->value)) return step_failed();
        if (ibawqm(&one)) {
            char cls[8], type[8];
            if (gj0erx(&kModel, &part, cls, type, ier, sizeof cls, sizeof type) ||
                ibhcmo(&kModel, &part, cls, "SMT_FLAG", "        ", "        ", ier, sizeof cls, 8, 8, 8))
                return step_failed();
        }
        // Cleared just in memory here; the column itself is written once after the loop. Rows
        // skipped above keep their star and remain pending.
        marks[r] = " ";
        evaluate = evaluate || code == 21 || code == 22;
    }
    if (evaluate && gbuexe(&kModel, &solid, ier)) return step_failed();
    // With no rows there is nothing to write back, and the column is left alone.
    if (!marks.empty() && rewrite_texts(*col_modi, marks, 1, ier)) return step_failed();
    return host::kOk;
}

}  // extern "C"
