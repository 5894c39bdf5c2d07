// A structure part's connections and relations brought back in line with its record: its trace
// refreshed, its master connections and connector connections made again, the link types of its
// welded edge and ends set from the record, a temporary construction plane dropped, its local
// connections rebuilt, its graphic attributes put back and the part marked when it moved.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/element_dressing.h"
#include "host/drafting/profiles.h"
#include "host/errors/errors.h"
#include "host/extract/piping_tables.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/objects/user_groups.h"
#include "host/piping/piping.h"
#include "host/ship/part_refresh.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/record_connections.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ops/connection_recompute.h"
#include "hulparts/ops/plate_limits.h"
#include "hulparts/value_pile.h"

namespace hulparts::recompute {

namespace {

// Fields 134, 135 and 132 only mark a group: they are tested for presence in groups 1 to 4, and
// the text of field 229 or the integer of field 230 is then read from the same group.
constexpr int kStartField = 134, kEndField = 135, kWeldedField = 132, kTitleField = 229, kOrderField = 230;
constexpr int kPlaneField = 11;
constexpr int kErrMissing = 4;
constexpr std::size_t kIdentifierLen = 72;

// State of one sh2com call. run fills it step by step, and failure_exit reads it to learn what
// still has to be undone, so each field must match what has really been done at that moment.
struct Frame : Recompute {
    // The two numbers gimpla gives at the start of run; they are compared with fresh ones at its
    // end.
    int figures[2] = {0, 0};
    int saved_delta = 0;
    // True from the moment DELTA has been set to 0 until it has been put back, so that
    // failure_exit restores it only while that is still owed.
    bool delta_off = false;
    // Filled by girtol; only the second one is used, as the distance under which a part counts as
    // not moved.
    double tolerances[5] = {0, 0, 0, 0, 0};
    Vec centre{};
    bool centre_known = false;
    int shown = 0, pick = 0, colour = 0, line_type = 0, thickness = 0, text = 0, layer = 0;
    bool graphic = false;
    // End numbers handed to f8wcslx by end_link. They stay 1 and 2 unless connector_connections
    // finds the connectors in the opposite order, so that step has to come before the end links.
    int first_end = 1, second_end = 2;
    int result = 0;
};

const host::Name8 kDelta("DELTA");

// A stack that goes with the scope.
struct Held {
    // Stays 0 until a call fills it. Copying is deleted because two holders of one number would
    // free the same stack twice.
    int h = 0;
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { free_stack(&h); }
};

int words_of(int stack, std::vector<int>& out, int* ier) { return read_words(stack, out, ier); }

// A pile of stacks: the stacks it holds go with it, and a pile left by a failure goes with its scope.
struct Pile {
    int h = 0;
    // Set once the inner stacks have been freed; the destructor then frees the outer stack alone
    // and does not touch its members a second time.
    bool emptied = false;
    Pile() = default;
    Pile(const Pile&) = delete;
    Pile& operator=(const Pile&) = delete;
    ~Pile() {
        if (emptied) free_stack(&h);
        else free_stack_of_stacks(&h);
    }
    // Frees the inner stacks one by one, then hands the outer one to j70xijx. If the list cannot
    // be read, emptied stays false and the destructor still takes the whole pile.
    int release(int* ier) {
        if (h == 0) return host::kOk;
        if (!emptied) {
            std::vector<int> held;
            if (words_of(h, held, ier)) return host::kFailed;
            for (int s : held) free_stack(&s);
            emptied = true;
        }
        return j70xijx(&h, ier);
    }
};

// Puts the part alone on a temporary stack, because gj7ccog takes a stack of objects, and gets the
// centre in at. The stack is freed on every way out.
int centre_of(Frame& f, Vec& at, int* ier) {
    Held set;
    if (new_stack(4, &set.h, ier) || push_word(set.h, f.part, ier)) return host::kFailed;
    return gj7ccog(&f.model, &set.h, at.data(), ier);
}

// Whether a field of an entry under key 1 holds a value.
int holds(const Frame& f, int entry, int field, bool* present, int* ier) {
    const int key = kEndKey;
    int count = 0;
    if (j70xnco(&f.pile, &f.stack, &entry, &key, &field, &count, ier)) return host::kFailed;
    *present = count != 0;
    return host::kOk;
}

// Reads one value of a field as text and as integer at once; the type and the real are dropped.
// The text is blank-filled first, so no stale characters stand behind a short value.
int read_value(const Frame& f, int entry, int key, int field, char* text, int* length, int* integer, int* ier) {
    std::memset(text, ' ', kValueLen);
    const int one = 1;
    int type = 0;
    double real = 0;
    *integer = 0;
    return j70xrea(&f.pile, &f.stack, &entry, &key, &one, &field, &type, text, length, &real, integer, ier,
                   kValueLen);
}

// The field 229 text of the last of the groups 1 to 4 whose marking field holds a value.
int title_text(const Frame& f, int marking, char* text, int* length, int* ier) {
    std::memset(text, ' ', kValueLen);
    *length = 0;
    // The loop does not stop at a hit, so a later group overwrites an earlier one: with groups 1
    // and 3 marked, the text of group 3 is returned. With no group marked the text stays blank and
    // the length 0.
    for (int g = 1; g <= 4; ++g) {
        bool present = false;
        if (holds(f, g, marking, &present, ier)) return host::kFailed;
        int integer = 0;
        if (present && read_value(f, g, kEndKey, kTitleField, text, length, &integer, ier)) return host::kFailed;
    }
    return host::kOk;
}

// The link title of a text: 8 blanks with its first characters (at most 8) put in front.
host::Name8 link_title(const char* text, int length) {
    // The clamp keeps the view within the 8 characters of a name: a length of 12 gives 8, and a
    // length of 0 gives an all-blank title.
    const std::size_t n = static_cast<std::size_t>(std::clamp(length, 0, 8));
    return host::Name8(std::string_view(text, n));
}

// sh2tit turns the title into a number, which is then stored as F2LICOTY on the link between the
// given connection and the part. Both welded_edge and end_link finish here.
int set_link_type(Frame& f, int link, const host::Name8& link_cls, const host::Name8& title, int* ier) {
    const int to_code = 1;
    double code = 0;
    host::Name8 t = title;
    return sh2tit(&to_code, &code, t.data(), ier, t.size()) ||
           sh2ccnxa(&f.model, &link, link_cls.data(), &f.part, f.cls.data(), "F2LICOTY", &code, ier, 8, 8, 8);
}

// Fills two parallel stacks, the related objects and their classes. Position 1 in classes belongs
// to the first object, which is why callers add 1 to their vector index before gusrea.
int related(const Frame& f, int object, const host::Name8& cls, const char* kind, const char* type, Held& objects,
            Held& classes, int* ier) {
    const int one = 1;
    const host::Name8 relation("BELONGS"), qualifier(kind), filter(type);
    return gj0rse(&f.model, &object, cls.data(), relation.data(), qualifier.data(), &one, filter.data(), &objects.h,
                  &classes.h, ier, 8, 8, 8, 8);
}

int class_of(const Frame& f, int object, host::Name8& cls, int* ier) {
    host::Name8 type;
    return gj0erx(&f.model, &object, cls.data(), type.data(), ier, cls.size(), type.size());
}

int master_connections(Frame& f, int* ier) {
    Held connections, classes;
    Pile elements, fourth;
    const int word = 0, count = 1;
    const host::Name8 types("F2CXLPLA"), role("MASTER");
    if (gj7rcxms(&f.model, &f.part, f.cls.data(), &word, &count, types.data(), role.data(), &connections.h,
                 &classes.h, &elements.h, &fourth.h, ier, 8, 8, 8))
        return host::kFailed;
    // Neither pile is used further, so both are released here, with errors reported; on an early
    // return their destructors do it silently.
    if (elements.h != 0 && (elements.release(ier) || fourth.release(ier))) return host::kFailed;
    std::vector<int> found;
    if (words_of(connections.h, found, ier)) return host::kFailed;
    for (std::size_t i = 0; i < found.size(); ++i) {
        host::Name8 type;
        const int at = static_cast<int>(i) + 1;
        if (gusrea(&classes.h, &at, type.data(), ier)) return host::kFailed;
        // Only these classes are handed to gj2xde; a connection of another class is left as it
        // stands.
        if (type == host::Name8("F2CXBOUS") || type == host::Name8("F2CXBOUN") || type == host::Name8("F2CXATTD"))
            if (gj2xde(&f.model, &found[i], type.data(), ier, type.size())) return host::kFailed;
    }
    return host::kOk;
}

int connector_connections(Frame& f, int* ier) {
    Held related_objects;
    const host::Name8 relation("CONNECTR");
    if (gj2sss(&f.model, &f.part, f.cls.data(), relation.data(), &related_objects.h, ier, 8, 8)) return host::kFailed;
    std::vector<int> connectors;
    if (words_of(related_objects.h, connectors, ier)) return host::kFailed;
    // Pads with zeros so that two entries can be read even when fewer connectors were found; 0
    // means no connector and is skipped below. Connectors after the second are ignored.
    connectors.resize(std::max<std::size_t>(connectors.size(), 2), 0);
    int first = connectors[0], second = connectors[1];
    int order = 0;
    // Takes the order from field 230 of the last group in which field 134 holds a value; without
    // such a group it stays 0 and the normal order is used.
    for (int g = 1; g <= 4; ++g) {
        bool present = false;
        if (holds(f, g, kStartField, &present, ier)) return host::kFailed;
        char text[kValueLen];
        int length = 0;
        if (present && read_value(f, g, kEndKey, kOrderField, text, &length, &order, ier)) return host::kFailed;
    }
    double distance[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        int c = i == 0 ? first : second;
        if (c == 0) continue;
        host::Name8 cls;
        double at[9] = {};
        int a = 0, b = 0, d = 0;
        const int one = 1;
        host::Name8 word;
        if (class_of(f, c, cls, ier) ||
            gj0irl(&f.model, &c, cls.data(), word.data(), &one, &a, at, &b, &d, ier, cls.size(), word.size()))
            return host::kFailed;
        distance[i] = dist2(f.start_at.data(), at);
    }
    // The connector nearer to the start point has to come first. With distances 9 and 4 the two
    // are swapped, and the end numbers are swapped with them so that end_link asks for the
    // matching end.
    if (distance[0] > distance[1]) {
        std::swap(first, second);
        f.first_end = 2;
        f.second_end = 1;
    }
    Held stack;
    // The stack always gets three words with a 0 in the middle. An order of 3 reverses the
    // connectors only here, after the sorting by distance, and leaves first_end and second_end
    // alone.
    const int in_order[3] = {first, 0, second}, reversed[3] = {second, 0, first};
    if (new_stack(4, &stack.h, ier)) return host::kFailed;
    for (int c : order == 3 ? reversed : in_order)
        if (push_word(stack.h, c, ier)) return host::kFailed;
    const int kind = kEndKey;
    if (sh2ccnx(&f.model, &f.part, f.cls.data(), &kind, &stack.h, &f.pile, &f.stack, &f.result, ier, 8))
        return host::kFailed;
    // The result stack is not needed, and freeing it now leaves the field ready for
    // local_connections, which fills it again.
    free_stack(&f.result);
    return host::kOk;
}

// Looks for the first F2CXATTD connection of the part for which gj2xrc returns flag 0 and gives
// that one the type named by the record's title.
int welded_edge(Frame& f, int* ier) {
    char text[kValueLen];
    int length = 0;
    if (title_text(f, kWeldedField, text, &length, ier)) return host::kFailed;
    Held links, classes;
    if (related(f, f.part, f.cls, "LOG_LINK", "F2CXATTD", links, classes, ier)) return host::kFailed;
    std::vector<int> found;
    if (words_of(links.h, found, ier)) return host::kFailed;
    // Starts at 1 so that an empty list counts as nothing found.
    int flag = 1;
    std::size_t at = 0;
    for (; at < found.size(); ++at) {
        host::Name8 link_cls;
        const int position = static_cast<int>(at) + 1;
        if (gusrea(&classes.h, &position, link_cls.data(), ier)) return host::kFailed;
        int values = 0;
        if (gj2xrc(&f.model, &found[at], link_cls.data(), &f.part, f.cls.data(), &flag, &values, ier, 8, 8))
            return host::kFailed;
        // Each pass gets its own stack of values, of which only the flag matters, so it is freed
        // before the next pass.
        free_stack(&values);
        if (flag == 0) break;
    }
    // No suitable connection is not an error; the part simply has no link type to set here.
    if (flag != 0) return host::kOk;
    host::Name8 link_cls;
    const int position = static_cast<int>(at) + 1;
    if (gusrea(&classes.h, &position, link_cls.data(), ier)) return host::kFailed;
    return set_link_type(f, found[at], link_cls, link_title(text, length), ier);
}

// Finds the object at the given end through f8wcslx, then sets the type on the first F2CXLPLA
// connection related to it. Called once with field 134 and once with field 135.
int end_link(Frame& f, int marking, int end, int* ier) {
    char text[kValueLen];
    int length = 0, object = 0;
    if (title_text(f, marking, text, &length, ier) || f8wcslx(&f.model, &f.part, &end, &object, ier))
        return host::kFailed;
    host::Name8 object_cls;
    if (class_of(f, object, object_cls, ier)) return host::kFailed;
    Held links, classes;
    if (related(f, object, object_cls, "PHS_LINK", "F2CXLPLA", links, classes, ier)) return host::kFailed;
    std::vector<int> found;
    if (words_of(links.h, found, ier)) return host::kFailed;
    // An end without such a connection is accepted and left unchanged.
    if (found.empty()) return host::kOk;
    host::Name8 link_cls;
    const int one = 1;
    if (gusrea(&classes.h, &one, link_cls.data(), ier)) return host::kFailed;
    return set_link_type(f, found[0], link_cls, link_title(text, length), ier);
}

int construction_plane(Frame& f, int* ier) {
    char text[kValueLen];
    int length = 0, integer = 0;
    if (read_value(f, 1, kPlaneKey, kPlaneField, text, &length, &integer, ier)) return host::kFailed;
    char identifier[kIdentifierLen];
    if (sh2stid(&f.model, text, identifier, ier, sizeof text, sizeof identifier)) return host::kFailed;
    // Only an identifier starting with two # signs stands for a temporary plane. Any other plane
    // is left alone, together with its record.
    if (identifier[0] != '#' || identifier[1] != '#') return host::kOk;
    int kind = 0, element = 0;
    if (j70rad0(&f.model, text, &kind, &element, ier, sizeof text)) return host::kFailed;
    // Element 0 means there is nothing to delete; the record is still rewritten below.
    if (element != 0) {
        host::Name8 cls;
        const host::Name8 all("ALL");
        if (class_of(f, element, cls, ier) ||
            gj7dcnx(&f.model, &element, cls.data(), all.data(), ier, cls.size(), all.size()))
            return host::kFailed;
        // A support object is deleted under the object layer's option for supports.
        const int option = cls == host::Name8("J7SURSUP") ? 1 : 0;
        if (gj0edx(&f.model, &element, cls.data(), &option, ier, cls.size())) return host::kFailed;
    }
    const int entry = 1, key = kPlaneKey, one = 1, field = kPlaneField;
    // Writes the identifier back without its ## prefix, so "##ABC" becomes "ABC", and a later run
    // no longer takes this plane for a temporary one.
    return j70xmaf(&f.pile, &f.stack, &entry, &key, &one, &field, identifier + 2, ier);
}

int local_connections(Frame& f, int* ier) {
    Held links, classes;
    if (related(f, f.part, f.cls, "LOG_LINK", "F2CXLOCR", links, classes, ier)) return host::kFailed;
    std::vector<int> found;
    if (words_of(links.h, found, ier)) return host::kFailed;
    const std::size_t n = found.size();
    for (std::size_t i = 0; i < n; ++i) {
        host::Name8 type;
        const int at = static_cast<int>(i) + 1;
        if (gusrea(&classes.h, &at, type.data(), ier)) return host::kFailed;
        // A connection of class F2CXLOCS is rebuilt only when it is the sole one found. Beside
        // another connection it is passed over: of one F2CXLOCS and one F2CXLOCR, only the latter
        // is redone.
        if (n > 1 && type == host::Name8("F2CXLOCS")) continue;
        const int kind = kPlaneKey, none = 0;
        // The old connection goes to gj2xde before sh2ccnx is called with the same class, and a
        // failure of the first stops the second.
        if (gj2xde(&f.model, &found[i], type.data(), ier, type.size()) ||
            sh2ccnx(&f.model, &f.part, type.data(), &kind, &none, &f.pile, &f.stack, &f.result, ier, type.size()))
            return host::kFailed;
        free_stack(&f.result);
    }
    return host::kOk;
}

// Gives the first element sh2x3dg2 lists for the part, or 0 when it lists none; both callers treat
// 0 as nothing to do.
int graphic_elements(Frame& f, int* first, int* ier) {
    *first = 0;
    Held list;
    int count = 0;
    const int mode = 3;
    if (sh2x3dg2(&f.model, &mode, &f.part, &list.h, &count, ier)) return host::kFailed;
    if (count >= 1 && read_word(list.h, 1, first, ier)) return host::kFailed;
    return host::kOk;
}

int save_graphic(Frame& f, int* ier) {
    int element = 0;
    if (graphic_elements(f, &element, ier)) return host::kFailed;
    if (element == 0) return host::kOk;
    // Set only when an element was found, so restore_graphic does nothing for a part that had no
    // graphic at the start.
    f.graphic = true;
    return girvis(&f.model, &element, &f.shown, &f.pick, &f.colour, &f.line_type, &f.thickness, &f.text, ier) ||
           girlay(&f.model, &element, &f.layer, ier);
}

// Looks the element up again instead of relying on the one seen by save_graphic, since the steps
// between may have changed the part. The setters are chained, so the first failure skips the rest.
int restore_graphic(Frame& f, int* ier) {
    if (!f.graphic) return host::kOk;
    int element = 0;
    if (graphic_elements(f, &element, ier)) return host::kFailed;
    if (element == 0) return host::kOk;
    const int* m = &f.model;
    return gicsho(m, &element, &f.shown, ier) || gicpic(m, &element, &f.pick, ier) ||
           giccol(m, &element, &f.colour, ier) || gicbli(m, &element, &f.line_type, ier) ||
           gicthk(m, &element, &f.thickness, ier) || gictxt(m, &element, &f.text, ier) ||
           giclay(m, &element, &f.layer, ier);
}

// Puts back the value that run saved, unless ibawqm answers non-zero. Clearing delta_off
// afterwards keeps failure_exit from doing it a second time if a later step fails.
int delta_back(Frame& f, int* ier) {
    const int one = 1;
    int current = 0;
    if (!ibawqm(&one) && ibawmm(kDelta.data(), &f.saved_delta, &current, ier, kDelta.size())) return host::kFailed;
    f.delta_off = false;
    return host::kOk;
}

// Marks the part MODIFIED when its centre has shifted by more than the tolerance. Without a centre
// from the start, or if the new one cannot be computed, the check is dropped without failing the
// run.
int moved_check(Frame& f, int* ier) {
    if (!f.centre_known) return host::kOk;
    Vec now{};
    if (centre_of(f, now, ier)) {
        *ier = 0;
        gj0rjo();
        return host::kOk;
    }
    const int three = 3;
    double squared = 0;
    cadis(&three, f.centre.data(), now.data(), &squared);
    // cadis gives the squared distance, hence the root before comparing with a length: a shift of
    // 3, 4, 0 gives 25 and so 5. A shift equal to the tolerance does not count as a move.
    if (std::sqrt(squared) <= f.tolerances[1]) return host::kOk;
    const host::Name8 modified("MODIFIED"), blank;
    return ibhcmo(&f.model, &f.part, f.cls.data(), modified.data(), blank.data(), blank.data(), ier, f.cls.size(),
                  modified.size(), blank.size(), blank.size());
}

// The twisted member's element goes; the errors of one already gone are forgiven.
int erase_twist(Frame& f, int* ier) {
    if (f.twist == 0) return host::kOk;
    if (!gieras(&f.model, &f.twist, ier)) {
        // Zeroed so that failure_exit does not erase the same element again if a later call fails.
        f.twist = 0;
        return host::kOk;
    }
    if (*ier != 5 && *ier != 417 && *ier != 1997) return host::kFailed;
    *ier = 0;
    gj0rjo();
    f.twist = 0;
    return host::kOk;
}

// Carries out the whole recompute and returns at the first failure, leaving the clean-up to
// failure_exit.
int run(Frame& f, int* ier) {
    if (gimpla(&f.model, &f.figures[0], &f.figures[1], ier)) return host::kFailed;
    if (gj7icw(&f.model, &f.part, &f.compound, &f.web, &f.face, ier) ||
        gj0erx(&f.model, &f.part, f.cls.data(), f.type.data(), ier, f.cls.size(), f.type.size()))
        return host::kFailed;
    const int off = 0;
    // Sets DELTA to 0 for the duration of the work and keeps the former value in saved_delta.
    if (ibawmm(kDelta.data(), &off, &f.saved_delta, ier, kDelta.size())) return host::kFailed;
    f.delta_off = true;
    if (girtol(&f.model, &f.tolerances[0], &f.tolerances[1], &f.tolerances[2], &f.tolerances[3], &f.tolerances[4], ier))
        return host::kFailed;
    // Must be taken before anything is rebuilt, as it is the position moved_check compares with. A
    // failure is cleared and only means that no comparison will be made.
    if (centre_of(f, f.centre, ier)) {
        *ier = 0;
        gj0rjo();
    } else {
        f.centre_known = true;
    }
    if (f.pile == 0 || f.stack == 0) return *ier = kErrMissing, host::kFailed;
    // The order matters: the graphic attributes are read before any connection is touched and
    // written back after the last one is rebuilt, and the connectors are sorted before the end
    // links use their end numbers.
    if (save_graphic(f, ier) || refresh_trace(f, ier) || master_connections(f, ier) || connector_connections(f, ier) ||
        welded_edge(f, ier) || end_link(f, kStartField, f.first_end, ier) || end_link(f, kEndField, f.second_end, ier) ||
        construction_plane(f, ier) || local_connections(f, ier) || restore_graphic(f, ier) || delta_back(f, ier) ||
        moved_check(f, ier))
        return host::kFailed;
    release_trace(f, ier);
    if (erase_twist(f, ier)) return host::kFailed;
    free_stack(&f.result);
    int now[2] = {0, 0};
    if (gimpla(&f.model, &now[0], &now[1], ier)) return host::kFailed;
    // Start minus end: 120 before and 126 after gives -6 for j70xtas.
    const int first = f.figures[0] - now[0], second = f.figures[1] - now[1];
    return j70xtas(&first, &second, ier);
}

// Undoes what a failed run left behind. Its calls report into scratch, so an error during clean-up
// neither stops the remaining steps nor replaces the code that caused the failure.
void failure_exit(Frame& f, int* ier) {
    if (f2tdbg()) std::printf(">>>   sh2com sort en erreur :%d\n", *ier);
    int scratch = 0;
    if (f.delta_off) {
        const int one = 1;
        int current = 0;
        if (!ibawqm(&one)) ibawmm(kDelta.data(), &f.saved_delta, &current, &scratch, kDelta.size());
    }
    if (f.twist != 0) {
        if (gieras(&f.model, &f.twist, &scratch)) gj0rjo();
        f.twist = 0;
    }
    release_trace(f, &scratch);
    free_stack(&f.result);
}

}  // namespace

}  // namespace hulparts::recompute

extern "C" {

// Entry point with C linkage. The arguments are copied into a fresh Frame, so no state passes from
// one call to the next; it returns kOk, or kFailed with the code of the first failure in ier.
int sh2com(const int* model, const int* part, const int* pile, const int* stack, int* ier) {
    *ier = 0;
    hulparts::recompute::Frame f;
    f.model = *model;
    f.part = *part;
    f.pile = *pile;
    f.stack = *stack;
    if (!hulparts::recompute::run(f, ier)) return host::kOk;
    const int first = *ier;
    hulparts::recompute::failure_exit(f, ier);
    *ier = first;
    return host::kFailed;
}

}  // extern "C"
