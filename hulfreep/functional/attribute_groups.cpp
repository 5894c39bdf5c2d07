// Copy of the user attribute groups of one structure object onto another, value by value, with
// the values the new object's discrete value lists refuse reported.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/relation_paths.h"
#include "host/objects/routines.h"
#include "host/objects/user_groups.h"
#include "host/strings/strings.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"

namespace {

using host::Name8;

// Width of the host's long texts here: identifiers, long names and descriptions. It also caps the
// length of a "C" value and is the length taken for a "B" value.
constexpr std::size_t kText = 72;
// The one refusal of gj2aij after which the values are still copied, because the group is then
// already on the target.
constexpr int kAttachedAlready = 855;
// The one refusal of gj2amj that is reported and passed over; every other one ends the copy.
constexpr int kNotDiscrete = 12655;

// The identifier of an object: the structure representation's (source) or the layer's (target).
std::string identifier_of(const int* model, int object, int* ier, bool representation) {
    host::Fixed<kText> id;
    int length = 0;
    const int status = representation ? gj2rid(model, &object, id.data(), &length, ier, id.size())
                                      : gj0rid(model, &object, id.data(), &length, ier, id.size());
    // An empty string is no sure sign of failure, so callers must test *ier after the call.
    if (status) return {};
    return std::string(id.raw());
}

// The text from its first to its last non-blank character.
int trimmed_text(const std::string& text, std::string* out, int* ier) {
    // Cleared first, so a failed search or an all-blank text leaves an empty result and not an
    // older one.
    out->clear();
    const int length = static_cast<int>(text.size());
    int first = 0, last = 0;
    if (gumchn(text.data(), &length, &first, &last, ier, text.size())) return host::kFailed;
    // gumchn counts positions from 1: first 3 and last 5 become substr(2, 3). A first of 0 leaves
    // the result empty.
    if (first > 0 && last >= first) *out = text.substr(std::size_t(first - 1), std::size_t(last - first + 1));
    return host::kOk;
}

// The text length a "C" attribute's definition gives in its first three places, as (I3) reads it.
int text_length(const std::string& field) {
    // A field shorter than three characters is taken whole, so an empty one gives 0 in the end.
    const std::string three = field.substr(0, std::min<std::size_t>(3, field.size()));
    int value = 0;
    bool negative = false, digits = false;
    for (char c : three) {
        if (c == ' ' && !digits) continue;
        if (c == '-' && !digits && !negative) {
            negative = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        digits = true;
    }
    // A negative number becomes 0 and a large one is cut to the text width: " 16" gives 16, "120"
    // gives 72. The result can therefore size the value buffer directly.
    return negative ? 0 : std::min<int>(value, static_cast<int>(kText));
}

// The rows of one multi-valued attribute: the source holder's rows written over the target's,
// the target cut or grown to the source's count. A row the host refuses stays as it was.
void copy_rows(const int* model, int holder, int target, const Name8& group, const Name8& attribute,
               const std::string& type) {
    // Errors are kept in this local word and dropped after each call, so a refused row neither
    // stops the remaining rows nor touches the caller's error code.
    int e = 0;
    hulfreep::OwnedList rows;
    if (gtbrae(model, &holder, group.data(), attribute.data(), &rows.handle, &e, 8, 8)) hulfreep::forget_error(&e);
    int n = 0, size = 0;
    if (hulfreep::list_count(rows.handle, &n, &e, &size)) hulfreep::forget_error(&e);
    int target_holder = 0, m = 0;
    if (gj2atj(model, &target, group.data(), &target_holder, &e, 8)) hulfreep::forget_error(&e);
    // The target's rows are counted only when the target itself holds the group; otherwise m stays
    // 0 and every source row is added as new.
    if (target_holder == target && gj2anj(model, &target, group.data(), &m, &e, 8)) {
        hulfreep::forget_error(&e);
        m = 0;
    }
    const std::string blanks(80, ' ');
    const int zero = 0, one = 1;
    // Blank rows are added until the counts agree, so that the last loop can modify rows 1 to n.
    // With 3 rows on the target and 5 on the source, k runs over 4 and 5.
    for (int k = m + 1; k <= n; ++k)
        if (gtbaae(model, &target, &zero, group.data(), attribute.data(), &one, blanks.data(), &e, 8, 8))
            hulfreep::forget_error(&e);
    const int beyond = n + 1;
    // The row number stays at n + 1 on purpose: each deletion moves the next surplus row up to it.
    // With 5 rows on the target and 3 on the source, row 4 is deleted twice.
    for (int k = n + 1; k <= m; ++k)
        if (gtbdae(model, &target, &beyond, group.data(), attribute.data(), &one, &e, 8, 8))
            hulfreep::forget_error(&e);
    const std::size_t width = type == "C" ? kText : type == "R8" ? 8 : type == "I4" ? 4 : 0;
    if (width == 0) return;
    // The buffer takes the larger of the type's width and the list's element size, since gusrea
    // fills it with a whole list element. A "C" list with elements of 40 still gets 72 characters.
    std::vector<unsigned char> value(std::max<std::size_t>(width, std::size_t(std::max(size, 0))), ' ');
    for (int k = 1; k <= n; ++k) {
        // Blanked for each row, so nothing of the previous row can remain behind a shorter one.
        std::fill(value.begin(), value.end(), ' ');
        if (gusrea(&rows.handle, &k, value.data(), &e)) {
            hulfreep::forget_error(&e);
            continue;
        }
        // A text row is blank-filled to its 72 characters first.
        if (type == "C" && size < static_cast<int>(kText))
            std::fill(value.begin() + std::max(size, 0), value.begin() + std::ptrdiff_t(kText), ' ');
        if (gtbmae(model, &target, &k, group.data(), attribute.data(), &one, value.data(), &e, 8, 8))
            hulfreep::forget_error(&e);
    }
}

}  // namespace

extern "C" {

// Copies the groups whose name begins with 'U'. A group that cannot be attached and a value
// outside a discrete list are printed and skipped, and the call still succeeds. Any other error in
// reading or writing a single value ends the call, and what was copied before it stays on the
// target.
int sh2cau(const int* model, const int* source, const int* target, const char* cls, int* ier, std::size_t cls_len) {
    (void)cls, (void)cls_len;
    host::Bracket br("SH2CAU", ier);
    bool switched = false;
    int previous = 0;
    auto failed = [&] {
        if (hulfreep::debugging()) {
            std::printf(" >>>SH2CAU   sort en erreur :  %d\n", *ier);
            std::fflush(stdout);
        }
        // DELTA is put back only if it was changed. The reset has its own error word, so the
        // caller receives the error that caused the failure.
        if (switched) {
            const host::KeptError kept;
            int e = 0, was = 0;
            ibawmm("DELTA   ", &previous, &was, &e, 8);
        }
        return br.fail();
    };
    const int zero = 0;
    if (ibawmm("DELTA   ", &zero, &previous, ier, 8)) return failed();
    // Set only after the call succeeded: before that, previous holds no value read from the host,
    // and failed() must not write it back.
    switched = true;
    hulfreep::OwnedList groups, holders;
    std::vector<Name8> names;
    if (gj2asj(model, source, &groups.handle, &holders.handle, ier) || hulfreep::read_names(groups.handle, names, ier))
        return failed();
    for (const Name8& group : names) {
        int holder = 0;
        // The group may be held by an object other than the source. That holder is what copy_rows
        // reads its rows from; 0 means there is nothing to copy.
        if (gj2atj(model, source, group.data(), &holder, ier, 8)) return failed();
        if (holder == 0) continue;
        host::Fixed<kText> long_name;
        Name8 kind;
        hulfreep::OwnedList att_names, att_types, att_descriptions, att_lengths;
        if (gj2asg(group.data(), long_name.data(), kind.data(), &att_names.handle, &att_types.handle,
                   &att_descriptions.handle, &att_lengths.handle, ier, 8, long_name.size(), kind.size()))
            return failed();
        if (group.raw().front() != 'U') continue;
        int status = 0;
        if (gj2aij(model, target, group.data(), &status, 8)) {
            // forget_error gets a copy, because status itself is still needed for the comparison
            // below.
            int dropped = status;
            hulfreep::forget_error(&dropped);
            if (status != kAttachedAlready) {
                const std::string from = identifier_of(model, *source, ier, true);
                if (*ier) return failed();
                const std::string to = identifier_of(model, *target, ier, false);
                if (*ier) return failed();
                std::printf(" Attribute group could not be copied : \n Group : %s\n From  : %s\n To    : %s\n",
                            std::string(long_name.raw()).c_str(), from.c_str(), to.c_str());
                std::fflush(stdout);
                continue;
            }
        }
        std::vector<Name8> attributes, types;
        std::vector<std::string> descriptions, lengths;
        {
            std::vector<Name8> d8, l8;
            if (hulfreep::read_names(att_names.handle, attributes, ier) ||
                hulfreep::read_names(att_types.handle, types, ier) || hulfreep::read_names(att_lengths.handle, l8, ier))
                return failed();
            int n = 0;
            if (hulfreep::list_count(att_descriptions.handle, &n, ier)) return failed();
            for (int i = 1; i <= n; ++i) {
                host::Fixed<kText> d;
                if (gusrea(&att_descriptions.handle, &i, d.data(), ier)) return failed();
                descriptions.emplace_back(d.raw());
            }
            for (const Name8& l : l8) lengths.emplace_back(l.raw());
        }
        // Names, types, descriptions and lengths are matched by index. The loop ends with the
        // shorter of names and types, while a missing length or description is read as an empty
        // text.
        for (std::size_t i = 0; i < attributes.size() && i < types.size(); ++i) {
            const Name8& attribute = attributes[i];
            const std::string type(types[i].text());
            int rows = 0;
            // The row count also serves as the test for a multi-valued attribute: if it fails, the
            // attribute is handled as a single value and the error is dropped.
            if (gj2anj(model, source, group.data(), &rows, ier, 8) == host::kOk) {
                copy_rows(model, holder, *target, group, attribute, type);
                continue;
            }
            hulfreep::forget_error(ier);
            // One value: read from the source, written to the target by its type.
            std::string shown;
            std::vector<char> value;
            int read_holder = 0;
            if (type == "C" || type == "B") {
                const std::size_t length =
                    type == "C" ? std::size_t(text_length(i < lengths.size() ? lengths[i] : std::string())) : kText;
                // At least one character is allocated, so a defined length of 0 still gives gj2arj
                // a buffer; the resize below brings the value back to its true length.
                value.assign(std::max<std::size_t>(length, 1), ' ');
                if (gj2arj(model, source, group.data(), attribute.data(), value.data(), &read_holder, ier, 8, 8,
                           length))
                    return failed();
                if (type == "C") {
                    host::Fixed<kText> out;
                    if (gj2ant(types[i].data(), value.data(), out.data(), ier, 8, length, out.size())) return failed();
                }
                shown = std::string(value.data(), length);
                value.resize(length);
            } else if (type == "I") {
                std::int32_t v = 0;
                if (gj2arj(model, source, group.data(), attribute.data(), &v, &read_holder, ier, 8, 8, sizeof v))
                    return failed();
                // The number is kept as its raw bytes, so that the one gj2amj call below can write
                // every type, with value.size() as the length: 4 here, 8 for "R".
                value.assign(reinterpret_cast<const char*>(&v), reinterpret_cast<const char*>(&v) + sizeof v);
                shown = " " + std::to_string(v);
            } else if (type == "R") {
                double v = 0;
                if (gj2arj(model, source, group.data(), attribute.data(), &v, &read_holder, ier, 8, 8, sizeof v))
                    return failed();
                value.assign(reinterpret_cast<const char*>(&v), reinterpret_cast<const char*>(&v) + sizeof v);
                char buf[32];
                std::snprintf(buf, sizeof buf, " %.15g", v);
                shown = buf;
            } else {
                // An attribute of another type is left as it is on the target.
                continue;
            }
            if (gj2amj(model, target, group.data(), attribute.data(), value.data(), ier, 8, 8, value.size()) ==
                host::kOk)
                continue;
            if (*ier != kNotDiscrete) return failed();
            hulfreep::forget_error(ier);
            std::string id, description;
            const std::string raw_id = identifier_of(model, *source, ier, true);
            // *ier is tested first, because trimming an empty identifier would hide that it could
            // not be read.
            if (*ier || trimmed_text(raw_id, &id, ier) ||
                trimmed_text(i < descriptions.size() ? descriptions[i] : std::string(), &description, ier))
                return failed();
            const char* lead = type == "C" ? " has a discrete value of " : "has a discrete value of ";
            std::printf(" ** Warning : the attribute %s on part %s%s%s which does not belong to the discrete value list.\n",
                        description.c_str(), id.c_str(), lead, shown.c_str());
            std::fflush(stdout);
        }
    }
    int was = 0;
    if (ibawmm("DELTA   ", &previous, &was, ier, 8)) {
        // The reset itself has just failed, so the flag is cleared to keep failed() from trying it
        // a second time.
        switched = false;
        return failed();
    }
    return br.ok();
}

}  // extern "C"
