// Branch rules of a branch table: the function, ends and pad type of a run and branch size, and
// how the two sizes fill the branch part's size slots (PTBSBRH).
#include <array>

#include "host/errors/errors.h"
#include "host/objects/attribute_tables.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

using pipspc::Code8;
using pipspc::OwnedList;
using pipspc::Text40;

// A size as its code through the standard's "PRJSIZE": mode 1 as given, mode 2 converted.
int size_code(int mode, const Code8& standard, const Text40& size, Code8* code, int* ier) {
    // A given code is cut to 8 characters and is not checked against the standard here, so an
    // unknown one simply finds no rule.
    if (mode == 1) {
        *code = Code8(size.raw().substr(0, 8));
        return host::kOk;
    }
    // The lookup can return normally and still leave a nonzero ier, which is why the callers test
    // both.
    return pipspc::design_code(standard, "PRJSIZE", size, code, ier);
}

// A size code back as its design value (ier 4 for a code the standard does not list).
int size_value(const Code8& standard, const Code8& code, Text40* value, int* ier) {
    const Code8 att("PRJSIZE");
    Code8 type;
    int integer = 0;
    double real = 0;
    // The design value comes back as text in value; the integer and real forms are required by the
    // call but not used.
    if (pcle2d(standard.data(), att.data(), code.data(), &integer, &real, value->data(), type.data(), ier,
               standard.size(), att.size(), code.size(), value->size(), type.size()))
        return host::kFailed;
    if (*ier == 3) *ier = 4;
    return host::kOk;
}

}  // namespace

extern "C" {

// The outputs are blank unless a rule is found. Status is 5 for a bad mode, 6 for an unknown
// table, 4 for a size code that has no design value, and -1 when no rule fits; the function still
// returns normally for these.
int ptbsbrh(const int* mode, const char* standard, const char* table, const char* run, const char* branch,
            char* size1, char* size2, char* function, char* ends, char* pad, int* ier, std::size_t standard_len,
            std::size_t table_len, std::size_t run_len, std::size_t branch_len, std::size_t size1_len,
            std::size_t size2_len, std::size_t function_len, std::size_t ends_len, std::size_t pad_len) {
    *ier = 0;
    const host::CharOut out1(size1, size1_len), out2(size2, size2_len), out_function(function, function_len),
        out_ends(ends, ends_len), out_pad(pad, pad_len);
    for (const host::CharOut* o : {&out1, &out2, &out_function, &out_ends, &out_pad}) o->clear();
    const Code8 std_name(host::CharArg(standard, standard_len).raw());
    const Text40 name(host::CharArg(table, table_len).raw()), run_size(host::CharArg(run, run_len).raw());
    Text40 branch_size(host::CharArg(branch, branch_len).raw());
    // A blank branch size means a branch as large as the run: a run of 6 with no branch size is
    // looked up as 6 by 6.
    if (branch_size.text().empty()) branch_size = run_size;

    pipspc::ProcessSetup setup;
    if (setup.open(ier)) return host::kFailed;
    if (*mode != 1 && *mode != 2) {
        *ier = 5;
        return setup.close_keeping(ier);
    }
    Code8 run_code, branch_code;
    // The run is converted before the branch, so if both sizes are bad the status is that of the
    // run.
    if (size_code(*mode, std_name, run_size, &run_code, ier)) return host::kFailed;
    if (*ier != 0) return setup.close_keeping(ier);
    if (size_code(*mode, std_name, branch_size, &branch_code, ier)) return host::kFailed;
    if (*ier != 0) return setup.close_keeping(ier);

    const Code8 cls("BRTABLE");
    int object = 0;
    if (ptbsnam(cls.data(), name.data(), &object, ier, cls.size(), name.size())) return host::kFailed;
    if (object == 0) {
        *ier = 6;
        return setup.close_keeping(ier);
    }
    const int one = 1;
    const Code8 att("PRJBRULS");
    // The array order fixes the column indexes used below: 0 and 1 are the keys of a rule, 2 to 5
    // its contents.
    constexpr std::array<const char*, 6> kColumns{"R_NOD", "B_NOD", "SIZEKEY", "B_FUNC", "ENDS", "PADTYPE"};
    std::array<OwnedList, 6> columns;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        const Code8 col(kColumns[c]);
        if (gtbrae(&one, &object, att.data(), col.data(), columns[c].out(), ier, att.size(), col.size()))
            return host::kFailed;
    }
    int rows = 0, rule = 0;
    // The run column sets the number of rules; the pad column may be shorter and is counted on its
    // own later.
    if (pipspc::list_count(columns[0].get(), &rows, ier)) return host::kFailed;
    // Rows count from 1, which leaves 0 free to mean that no rule was found. The first matching
    // row wins over later duplicates.
    for (int r = 1; r <= rows && rule == 0; ++r) {
        Code8 r_nod, b_nod;
        if (pipspc::read_entry(columns[0].get(), r, r_nod.data(), r_nod.size(), ier) ||
            pipspc::read_entry(columns[1].get(), r, b_nod.data(), b_nod.size(), ier))
            return host::kFailed;
        // Both codes must be equal to those of the row; there is no range or nearest size.
        if (r_nod == run_code && b_nod == branch_code) rule = r;
    }
    Text40 slot1, slot2;
    if (rule > 0) {
        Text40 run_value = run_size, branch_value = branch_size;
        // In mode 1 the caller gave codes, while the size slots are to hold design values, so both
        // are converted back. In mode 2 the given sizes already are design values.
        if (*mode == 1) {
            if (size_value(std_name, run_code, &run_value, ier)) return host::kFailed;
            if (*ier == 0 && size_value(std_name, branch_code, &branch_value, ier)) return host::kFailed;
        }
        // A size that could not be converted leaves its status in ier, and the rule's contents are
        // then not handed out although a row was found.
        if (*ier == 0) {
            Text40 size_key, value;
            if (pipspc::read_entry(columns[2].get(), rule, size_key.data(), size_key.size(), ier))
                return host::kFailed;
            // The entry is padded with blanks, so a key of one letter reads as that letter and a
            // blank. For a run of 6 and a branch of 2, RB gives 6 and 2, BR gives 2 and 6, B gives
            // 2 alone, and R gives 6 alone in the second slot. Another key leaves both slots
            // blank.
            const std::string_view k = size_key.raw().substr(0, 2);
            if (k == "RB") slot1 = run_value, slot2 = branch_value;
            else if (k == "BR") slot1 = branch_value, slot2 = run_value;
            else if (k == "B ") slot1 = branch_value;
            else if (k == "R ") slot2 = run_value;
            if (pipspc::read_entry(columns[3].get(), rule, value.data(), value.size(), ier)) return host::kFailed;
            out_function.assign(value.raw());
            if (pipspc::read_entry(columns[4].get(), rule, value.data(), value.size(), ier)) return host::kFailed;
            out_ends.assign(value.raw());
            // The pad type may be missing: then it stays blank.
            int pads = 0;
            if (pipspc::list_count(columns[5].get(), &pads, ier)) return host::kFailed;
            if (rule <= pads) {
                if (pipspc::read_entry(columns[5].get(), rule, value.data(), value.size(), ier)) return host::kFailed;
                out_pad.assign(value.raw());
            }
        }
    }
    if (setup.close_keeping(ier)) return host::kFailed;
    // The frees use a status of their own, because ier may still hold the outcome of the lookup.
    for (OwnedList& l : columns) {
        int own = 0;
        if (l.free(&own)) return host::fail(ier, own);
    }
    // A single size belongs in the first slot, so the 6 that key R put in the second slot moves to
    // the first and the second becomes blank.
    if (slot1.text().empty() && !slot2.text().empty()) std::swap(slot1, slot2);
    out1.assign(slot1.raw());
    out2.assign(slot2.raw());
    // The -1 yields to a positive status that is already there.
    if (rule == 0 && *ier <= 0) *ier = -1;
    return host::kOk;
}

}  // extern "C"
