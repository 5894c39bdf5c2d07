// The application elements of a part: its sub-elements, created with their records and links,
// named and linked into the part's link group after an update, and read back with their names.
#include <algorithm>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/mmsession/objects.h"
#include "host/model/routines.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::failed;

// Gathers, creates, relinks and reads back sub-elements in the model, passing lists in and out as
// host stack handles. A sub-element is made with links of kind 1 to the elements its pile refers
// to and of kind 2 to those listed for it; reading it back follows the kind 1 links to put the
// references into the stored pile again. The update works on another element, the part's one link
// group of code 500, which it finds with the gathering routine and whose kind 2 links it replaces.
// The four routines clear ier on entry and put their own 8-character name on the error stack when
// they fail.
constexpr int kSubCode = 300, kSubLinkGroup = 500;
constexpr int kSubReferencedLink = 1, kSubNamedLink = 2;
constexpr int kSubMainRecord = 34;
constexpr std::size_t kSubNameLen = 16;

// Reads exactly 16 characters and looks for no terminator, so the buffer must have been filled to
// its full width first.
bool blank_sub_name(const char* name) {
    return std::string_view(name, kSubNameLen).find_first_not_of(' ') == std::string_view::npos;
}

// The targets of an application element's links of one kind, in order.
int sub_links_of_kind(const int* model, int element, int kind, std::vector<int>& out, int* ier) {
    // A failure part way leaves the targets found so far in out, so the result may be used only
    // when the routine returns success.
    out.clear();
    int count = 0;
    if (gmarel(model, &element, &count, ier)) return host::kFailed;
    for (int r = 1; r <= count; ++r) {
        int target = 0, k = 0;
        if (gmarln(model, &element, &r, &target, &k, ier)) return host::kFailed;
        if (k == kind) out.push_back(target);
    }
    return host::kOk;
}

}  // namespace

extern "C" {

// Makes a stack only at the first element found: when there is none, the routine succeeds with
// both handles and position 0. Types are gathered only for code 0; a search for one code, such as
// 500, leaves the types handle 0.
int j70xcue(const int* model, const int* element, const int* code, int* position, int* elements, int* types,
            int* ier) {
    *ier = 0;
    *position = 0;
    *elements = *types = 0;
    auto fail = [&] {
        hulparts::free_stack(elements);
        hulparts::free_stack(types);
        *position = 0;
        return failed(ier, "J70XCUE ");
    };
    // The previous element and its rank both go in: a host model's walk goes on from the one, the
    // meta model's by the other (with a constant rank it would give the same element forever).
    for (int app = 0, end = 0, rank = 1;; ++rank) {
        // gmasel writes app, so the element to go on from is kept in a variable of its own.
        const int previous = app;
        if (gmasel(model, element, code, &previous, &rank, &app, &end, ier)) return fail();
        // The end is tested before the push: what app holds at that moment is not an element
        // found.
        if (end == 1) break;
        // The handle is 0 only on the first round, so the stack is made once and later rounds go
        // straight to the push.
        if ((*elements == 0 && hulparts::new_stack(4, elements, ier)) || hulparts::push_word(*elements, app, ier))
            return fail();
        ++*position;
        if (*code != 0) continue;
        int type = 0, form = 0;
        // One type is pushed for each element pushed above, so entry i of both stacks belongs to
        // the same element.
        if (girtps(model, &app, &type, &form, ier) || (*types == 0 && hulparts::new_stack(4, types, ier)) ||
            hulparts::push_word(*types, type, ier))
            return fail();
    }
    return host::kOk;
}

// Takes four parallel stacks, read at the same position i for one sub-element, and returns the new
// elements in that order in subs. After the loop it brings the display of the part up to date, and
// this runs for a count of 0 too.
int j70xwsd(const int* model, const int* part, const int* codes, const int* kinds, const int* piles, const int* links,
            const int* unused, const int* count, int* subs, int* ier) {
    (void)unused;
    *ier = 0;
    *subs = 0;
    // The sub-elements made here go again when the routine does not succeed: the caller gets no
    // stack to find them by.
    std::vector<int> made;
    // The erasing reports into own, not ier, so the error that led here is still the one that
    // failed or raise_and_report passes on.
    auto undo = [&] {
        for (int e : made) {
            int own = 0;
            gieras(model, &e, &own);
        }
        hulparts::free_stack(subs);
    };
    auto fail = [&] {
        undo();
        return failed(ier, "J70XWSD ");
    };
    auto refuse = [&](int code) {
        undo();
        return hulparts::raise_and_report(ier, code, "J70XWSD ");
    };
    // With a count of 0 no stack is made and subs stays 0, although the routine succeeds.
    if (*count > 0 && hulparts::new_stack(4, subs, ier)) return fail();
    std::vector<int> elements, link_kinds;
    elements.reserve(6);
    link_kinds.reserve(6);
    for (int i = 1; i <= *count; ++i) {
        int code = 0, kind = 0, pile = 0, list = 0;
        if (hulparts::read_word(*codes, i, &code, ier)) return fail();
        if (code != kSubCode) return refuse(hulparts::kErrBadRequest);
        if (hulparts::read_word(*kinds, i, &kind, ier) || hulparts::read_word(*piles, i, &pile, ier) ||
            hulparts::read_word(*links, i, &list, ier))
            return fail();
        // Refused before anything is made for this entry; elements made for earlier entries are
        // erased by refuse.
        if (list == 0 || kind <= 0 || pile == 0) return refuse(hulparts::kErrBadRequest);
        hulparts::OwnedStack replaced, references;
        std::vector<int> referenced, listed;
        if (j70xtei(model, &pile, &replaced.handle, &references.handle, ier) ||
            hulparts::read_words(references.handle, referenced, ier) || hulparts::read_words(list, listed, ier))
            return fail();
        hulparts::free_stack(&references.handle);
        elements.clear();
        link_kinds.clear();
        // Both vectors grow together, so that link k has its target and its kind at the same
        // index: referenced {7, 8} and listed {9} give targets {7, 8, 9}, kinds {1, 1, 2} and n =
        // 3.
        for (int e : referenced) elements.push_back(e), link_kinds.push_back(kSubReferencedLink);
        for (int e : listed) elements.push_back(e), link_kinds.push_back(kSubNamedLink);
        const int n = static_cast<int>(elements.size()), sub_code = kSubCode;
        int sub = 0;
        if (gmacel(model, part, &sub_code, &n, elements.data(), link_kinds.data(), &sub, ier)) return fail();
        // Noted directly after creation, so that a failure in the name, record or push steps below
        // still erases this element.
        made.push_back(sub);
        // Without a replaced pile the sub-element is still linked and listed, but no record is
        // written for it here.
        if (replaced.handle) {
            char name[kSubNameLen];
            const int take = 2, position = 0;
            if (j70xpui(&take, &replaced.handle, name, &position, ier, sizeof name) ||
                j70xwu(model, &sub, &kind, &replaced.handle, ier))
                return fail();
        }
        if (hulparts::push_word(*subs, sub, ier)) return fail();
    }
    // What shows the part takes the colour of its part type, and each view's rule.
    int type = 0, subtype = 0, colour = 0, layer = 0, length = 0;
    char ident[80];
    if (girtps(model, part, &type, &subtype, ier) || j70rcol(&subtype, &colour, &layer, ier) ||
        giride(model, part, &length, ident, ier, sizeof ident))
        return fail();
    // ident has room for 80 characters but the reference only for 16, so a longer identifier is
    // refused and not cut: 16 passes, 17 gives 20002 and erases the new sub-elements.
    if (length > static_cast<int>(kSubNameLen)) return refuse(hulparts::kErrNotFound);
    const host::Fixed<kSubNameLen> reference({ident, static_cast<std::size_t>(std::max(length, 0))});
    const int off = 0;
    double low[3], high[3];
    hulparts::OwnedStack views, names;
    int n = 0;
    if (j70xmae(model, reference.data(), &off, &colour, &layer, &off, &off, ier, kSubNameLen) ||
        j70ienc(model, part, low, high, ier) || j70xvli(model, &views.handle, &names.handle, &n, ier))
        return fail();
    for (int i = 1; i <= n; ++i) {
        int view = 0, shown = 0, mode = 0;
        const int apply = 1;
        if (hulparts::read_word(views.handle, i, &view, ier) || j70xcvp(model, part, &view, &apply, &shown, &mode, ier))
            return fail();
    }
    // The calls above may succeed and still leave a code in ier; if the host lets it stand, the
    // new sub-elements are erased as after any failure.
    if (*ier && gueror(ier)) return fail();
    return host::kOk;
}

// Works in three steps: read and check, remove the old links and elements, then name and link the
// new ones. Only the first step can be left by an error with the model as it was.
int j70xipu(const int* model, const int* part, const int* old_count, const int* old_subs, const int* count,
            const int* subs, const int* kinds, const int* piles, int* ier) {
    *ier = 0;
    const int main_kind = kSubMainRecord, key_len = 4;
    int mains = 0;
    if (j70tin(kinds, &main_kind, &key_len, &mains, ier)) return failed(ier, "J70XIPU ");
    // One entry of the main kind 34 at most: a count of 0 or 1 goes on, 2 is refused with 20003.
    if (mains >= 2) return hulparts::raise_and_report(ier, hulparts::kErrBadRequest, "J70XIPU ");
    hulparts::OwnedStack groups, types;
    int found = 0, group = 0;
    const int group_code = kSubLinkGroup;
    if (j70xcue(model, part, &group_code, &found, &groups.handle, &types.handle, ier)) return failed(ier, "J70XIPU ");
    // Exactly one link group must exist; none and two are both refused, since the links below go
    // into a single group.
    if (found != 1) return hulparts::raise_and_report(ier, hulparts::kErrNotFound, "J70XIPU ");
    if (hulparts::read_word(groups.handle, 1, &group, ier)) return failed(ier, "J70XIPU ");
    // Every entry is read and checked before anything changes, so that stacks shorter than their
    // counts, a pile that is none and a sub-element that is none are refused with the old
    // sub-elements and links in place.
    struct Update {
        int sub = 0, pile = 0, kind = 0;
    };
    // They grow as they are read: a count past its stack ends at the stack's end.
    std::vector<Update> updates;
    std::vector<int> olds;
    int type = 0, form = 0;
    for (int i = 1; i <= *count; ++i) {
        Update u;
        // The sub-element of a kind 34 entry is not looked up, because that entry links the part
        // itself and its sub value goes unused.
        if (hulparts::read_word(*subs, i, &u.sub, ier) || hulparts::read_word(*piles, i, &u.pile, ier) ||
            hulparts::read_word(*kinds, i, &u.kind, ier) || hulparts::of_items(u.pile, hulparts::kEntryLen, ier) ||
            (u.kind != kSubMainRecord && girtps(model, &u.sub, &type, &form, ier)))
            return failed(ier, "J70XIPU ");
        updates.push_back(u);
    }
    for (int i = 1, old = 0; i <= *old_count; ++i) {
        if (hulparts::read_word(*old_subs, i, &old, ier) || girtps(model, &old, &type, &form, ier))
            return failed(ier, "J70XIPU ");
        olds.push_back(old);
    }
    // With no old sub-elements the group's present links stay, and new ones are added to them.
    if (*old_count > 0) {
        int links = 0;
        if (gmarel(model, &group, &links, ier)) return failed(ier, "J70XIPU ");
        // From the last, so that the positions still to be read do not move.
        for (int r = links; r >= 1; --r) {
            int target = 0, kind = 0;
            // Only kind 2 links go: of links with kinds {2, 1, 2}, the third and the first are
            // removed and the second stays.
            if (gmarln(model, &group, &r, &target, &kind, ier) ||
                (kind == kSubNamedLink && gmaunl(model, &group, &r, ier)))
                return failed(ier, "J70XIPU ");
        }
        for (int old : olds)
            if (gieras(model, &old, ier)) return failed(ier, "J70XIPU ");
    }
    for (Update& u : updates) {
        const int sub = u.sub, kind = u.kind;
        int pile = u.pile, at = 0;
        char name[kSubNameLen];
        if (kind != kSubMainRecord) {
            const int take = 2, position = 0, length = kSubNameLen;
            if (j70xpui(&take, &pile, name, &position, ier, sizeof name)) return failed(ier, "J70XIPU ");
            // A blank name from the pile falls back to the one j70xrpn finds, and if that finds no
            // position, to one filled in by j70xnfi.
            if (blank_sub_name(name)) {
                if (j70xrpn(&kind, &pile, name, &at, ier, sizeof name)) return failed(ier, "J70XIPU ");
                if (at == 0 && j70xnfi(model, name, ier, sizeof name)) return failed(ier, "J70XIPU ");
            }
            if (gicide(model, &sub, &length, name, ier, sizeof name)) return failed(ier, "J70XIPU ");
        }
        // Run for the main kind too, which skipped the naming above. Here at decides about the
        // link: 0 means the entry gets none.
        if (j70xrpn(&kind, &pile, name, &at, ier, sizeof name)) return failed(ier, "J70XIPU ");
        if (at == 0) continue;
        int links = 0;
        const int linked = kind == kSubMainRecord ? *part : sub, named = kSubNamedLink;
        // The link count is read again for each entry, because the entry before may have added a
        // link.
        if (gmarel(model, &group, &links, ier) || gmalnk(model, &group, &links, &linked, &named, ier))
            return failed(ier, "J70XIPU ");
    }
    return hulparts::report(ier, "J70XIPU ");
}

// Checks the element, then fetches identifier, record and references in turn. On success the
// caller owns the stack in pile and must free it.
int j70xauf(const int* model, const int* sub, int* kind, int* pile, char* identifier, char* name, int* status,
            int* ier, std::size_t identifier_len, std::size_t name_len) {
    *ier = 0;
    *kind = *pile = *status = 0;
    // Both outputs are capped at 16 characters and at the caller's own length, then cleared, so an
    // early refusal leaves no old text in them.
    host::CharOut ident_out(identifier, std::min(identifier_len, kSubNameLen));
    host::CharOut name_out(name, std::min(name_len, kSubNameLen));
    ident_out.clear();
    name_out.clear();
    auto fail = [&] {
        hulparts::free_stack(pile);
        *kind = *status = 0;
        return failed(ier, "J70XAUF ");
    };
    auto refuse = [&](int code) {
        hulparts::free_stack(pile);
        *kind = *status = 0;
        // Needed for the refusal of a missing pile, which comes after the identifier has been
        // written.
        ident_out.clear();
        return hulparts::raise_and_report(ier, code, "J70XAUF ");
    };
    int type = 0, form = 0, length = 0;
    if (girtps(model, sub, &type, &form, ier)) return fail();
    if (type != host::mmsession::kApplicationElement || form != kSubCode)
        return refuse(hulparts::kErrBadRequest);
    char ident[80];
    if (giride(model, sub, &length, ident, ier, sizeof ident)) return fail();
    if (length > static_cast<int>(kSubNameLen)) return refuse(hulparts::kErrBadRecord);
    ident_out.assign({ident, static_cast<std::size_t>(std::max(length, 0))});
    if (j70xrut(model, sub, kind, pile, ier)) return fail();
    if (*pile == 0) return refuse(hulparts::kErrBadRecord);
    std::vector<int> referenced;
    hulparts::OwnedStack references, restored;
    if (sub_links_of_kind(model, *sub, kSubReferencedLink, referenced, ier) ||
        hulparts::new_stack(4, &references.handle, ier))
        return fail();
    for (int e : referenced)
        if (hulparts::push_word(references.handle, e, ier)) return fail();
    if (j70xtie(model, pile, &references.handle, &restored.handle, ier)) return fail();
    hulparts::free_stack(pile);
    // Takes the restored stack out of its local owner, so that it outlives this routine; from here
    // on fail frees it through pile.
    std::swap(*pile, restored.handle);
    char record_name[kSubNameLen];
    int at = 0;
    if (j70xrpn(kind, pile, record_name, &at, ier, sizeof record_name)) return fail();
    // The name is handed out in both cases, and status tells them apart: a position of 3 gives 2,
    // a position of 0 gives 1.
    name_out.assign({record_name, kSubNameLen});
    *status = at > 0 ? 2 : 1;
    return host::kOk;
}

}  // extern "C"
