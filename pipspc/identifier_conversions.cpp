// Conversions between the forms in which the piping application names things: system
// identifiers and connection numbers to connectors and back, the selected set-up to the panels'
// model and workspace and back, catalogue keys; a pipe node's wall thickness, an attribute passed
// between objects, and the date and file-copy utilities.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "pipspc/file_copy.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

using pipspc::Code8;
using pipspc::OwnedList;
using pipspc::Text40;
using Identifier = host::Fixed<16>;

using pipspc::debug_text;
using pipspc::failure_exit;

// A panel variable of a name.
struct Variable {
    // The length is that of the name as written, without padding: "I1_FLAG" gives 7, although the
    // buffer passed beside it is 8 characters wide.
    explicit Variable(std::string_view n) : name(n), length(static_cast<int>(n.size())) {}
    host::Fixed<8> name;
    int length;
};

// Reads through pladata and drops the text that comes with the integer. A nonzero return means the
// read failed, and value is then not to be relied on.
int plant_item(int item, int* value, int* ier) {
    const int read = 2;
    host::Fixed<80> text;
    return pladata(&read, &item, value, text.data(), ier, text.size());
}

// Selectors outside 1 to 3 give a null pointer. Both callers take that as nothing to look up and
// leave the model and workspace as they were, without an error.
const char* setup_kind(int selector) {
    switch (selector) {
        case 1: return "SHARED";
        case 2: return "PIPECAT";
        case 3: return "PROCESS";
        default: return nullptr;
    }
}

// The model element of the selected set-up and the current workspace (0 outside one).
int setup_elements(const char* kind, int* model, int* workspace, int* ier) {
    const int one = 1;
    int ws = 0, indicator = 0, draft = 0, vref = 0, view = 0, layer = 0;
    // The workspace number delivered here counts only while indicator is 1. In any other case 0 is
    // handed on, which the callers test before they write a workspace.
    if (gircur(&one, &ws, &indicator, &draft, &vref, &view, &layer, ier)) return host::kFailed;
    const Code8 k(kind);
    if (psusam(&one, k.data(), model, ier, k.size())) return host::kFailed;
    *workspace = indicator == 1 ? ws : 0;
    return host::kOk;
}

// Takes the integer at position 1 of the field. The kind, real and text that gmikey also delivers
// are dropped, so the kind of the entry is not checked here.
int field_integer(int field, int* value, int* ier) {
    const int position = 1;
    int kind = 0, text_len = 0;
    double real = 0;
    host::Fixed<80> text;
    return gmikey(&field, &position, &kind, value, &real, &text_len, text.data(), ier, text.size());
}

// Only the integer carries data; the real is 0 and the text has length 0, passed because the call
// has places for them.
int set_field_integer(int field, int value, int* ier) {
    const int position = 1, kind = 2, text_len = 0;
    const double real = 0;
    const host::Fixed<80> text;
    return gmokey(&field, &position, &kind, &value, &real, &text_len, text.data(), ier, text.size());
}

// A new file beside path, created as open() creates one (the umask applies); -1 when none can be.
}  // namespace

extern "C" {

// Each identifier is looked up as an object, the object's connectors are listed, and those whose
// number equals the entry of numbers at the same position are kept. Entry k of connectors belongs
// to entry k of parts, but not to identifier k, since an identifier may match no connector or
// several. If the first object has two connectors numbered 2 and 2 is wanted, and the second has
// no match, both lists end with two entries and parts names the first object twice.
int pusys2j(const int* mode, const int* identifiers, const int* numbers, const int* documents, int* connectors,
            int* parts, int* ier) {
    host::Bracket bracket("pusys2j", ier);
    debug_text("IN");
    *connectors = *parts = 0;
    // Every step has its own exit number, so a failure can be placed exactly. Keep the numbers
    // distinct when adding steps.
    const auto exit = [&](int point) { return failure_exit(bracket, "pusys2j  exit", point, ier); };
    // Both handles are zeroed beforehand, so when this first creation fails parts is still 0 and
    // not an undefined handle.
    if (pipspc::new_list(4, connectors, ier)) return exit(1);
    if (pipspc::new_list(4, parts, ier)) return exit(2);
    int count = 0;
    if (pipspc::list_count(*identifiers, &count, ier)) return exit(3);
    for (int i = 1; i <= count; ++i) {
        int previous = 0;
        // The list of documents is optional: a handle of 0 or less skips this step and previous
        // stays 0. When it is given it must run parallel to identifiers, because entry i is used
        // for identifier i.
        if (*documents > 0) {
            int document = 0;
            if (pipspc::read_integer(*documents, i, &document, ier)) return exit(4);
            if (gj0eox(mode, &document, &previous, ier)) return exit(5);
        }
        Identifier id;
        int object = 0;
        // The class is left blank because only the identifier is known at this point; the class is
        // read from the object found.
        const Code8 blank;
        if (pipspc::read_entry(*identifiers, i, id.data(), id.size(), ier)) return exit(6);
        if (gj0eads(mode, blank.data(), id.data(), &object, ier, blank.size(), id.size())) return exit(7);
        Code8 cls, type;
        if (gj0erx(mode, &object, cls.data(), type.data(), ier, cls.size(), type.size())) return exit(8);
        OwnedList list, classes;
        // A pipe's connectors come from its CONNECTR relation, which yields one list only, so the
        // matching list of classes is built here by asking each connector in turn. For other
        // classes gj2psc fills both lists. The selection below reads both at the same index k, so
        // they must keep the same length and order.
        if (cls.text() == "PIPE") {
            const Code8 relation("CONNECTR");
            if (gj2sss(mode, &object, cls.data(), relation.data(), list.out(), ier, cls.size(), relation.size()))
                return exit(9);
            int n = 0;
            if (pipspc::list_count(list.get(), &n, ier) || pipspc::new_list(8, classes.out(), ier)) return exit(10);
            for (int k = 1; k <= n; ++k) {
                int connector = 0;
                Code8 c, t;
                if (pipspc::read_integer(list.get(), k, &connector, ier) ||
                    gj0erx(mode, &connector, c.data(), t.data(), ier, c.size(), t.size()) ||
                    pipspc::append_entry(classes.get(), c.data(), c.size(), ier))
                    return exit(11);
            }
        } else if (gj2psc(mode, &object, list.out(), classes.out(), ier)) {
            return exit(12);
        }
        int wanted = 0, n = 0;
        if (pipspc::read_integer(*numbers, i, &wanted, ier)) return exit(13);
        if (pipspc::list_count(list.get(), &n, ier)) return exit(14);
        // The loop does not stop at the first match, so all connectors of the object that carry
        // the wanted number are taken.
        for (int k = 1; k <= n; ++k) {
            int connector = 0, number = 0;
            Code8 c;
            if (pipspc::read_integer(list.get(), k, &connector, ier) ||
                pipspc::read_entry(classes.get(), k, c.data(), c.size(), ier))
                return exit(15);
            if (gj2ern(mode, &connector, c.data(), &number, ier, c.size())) return exit(16);
            if (number != wanted) continue;
            if (pipspc::append_integer(*connectors, connector, ier) || pipspc::append_integer(*parts, object, ier))
                return exit(17);
        }
        const int none = 0;
        // The counterpart of the gj0eox call at the top of the loop: document 0 together with the
        // value saved in previous. It also runs when no documents were given, and then previous is
        // 0.
        if (gj0eox(mode, &none, &previous, ier)) return exit(18);
        // Freed explicitly, before the scope ends, so that a failure to free is reported as exit
        // 19.
        if (list.free(ier) || classes.free(ier)) return exit(19);
    }
    debug_text("OK");
    return bracket.ok();
}

// The reverse of pusys2j: gtbscl gives the part a connector belongs to, the part gives its
// identifier, and gj2ern the connector's number. Each connector adds one entry to both lists, so
// position i means the same connector in all three; a connector given twice comes out twice.
int puj2sys(const int* mode, const int* connectors, int* identifiers, int* numbers, int* ier) {
    host::Bracket bracket("puj2sys", ier);
    debug_text("IN");
    *identifiers = *numbers = 0;
    const auto exit = [&](int point) { return failure_exit(bracket, "puj2sys  exit", point, ier); };
    // The entry width of 16 must equal the size of Identifier, whose whole buffer is appended
    // below.
    if (pipspc::new_list(16, identifiers, ier)) return exit(1);
    if (pipspc::new_list(4, numbers, ier)) return exit(2);
    int count = 0;
    if (pipspc::list_count(*connectors, &count, ier)) return exit(3);
    for (int i = 1; i <= count; ++i) {
        int connector = 0, part = 0, number = 0;
        if (pipspc::read_integer(*connectors, i, &connector, ier)) return exit(4);
        if (gtbscl(mode, &connector, &part, ier)) return exit(5);
        Code8 cls, type;
        if (gj0erx(mode, &part, cls.data(), type.data(), ier, cls.size(), type.size())) return exit(6);
        Identifier id;
        const Code8 group("INT_IDEN");
        // INT_IDEN serves as both names in this call, hence the same buffer and length twice.
        if (gj0erd(mode, &part, group.data(), group.data(), id.data(), ier, group.size(), group.size(), id.size()))
            return exit(7);
        if (gj2ern(mode, &connector, cls.data(), &number, ier, cls.size())) return exit(8);
        if (pipspc::append_entry(*identifiers, id.data(), id.size(), ier) ||
            pipspc::append_integer(*numbers, number, ier))
            return exit(9);
    }
    debug_text("OK");
    return bracket.ok();
}

// Takes the selected set-up from panel variable I1_FLAG and leaves its model element in MDLJELE
// and the workspace in WSPJELE. The return is kOk on every path; failures after the first read go
// to gueror instead. Of plant item 8 only the reading matters here, its value is not looked at.
int pu4a2o() {
    int ier = 0, item = 0;
    if (plant_item(8, &item, &ier)) {
        gj0rjo();
        guerjo();
        return host::kOk;
    }
    const Variable flag("I1_FLAG"), model("MDLJELE"), workspace("WSPJELE");
    int selector = 0;
    if (pu7gvi1(flag.name.data(), &flag.length, &selector, &ier, flag.name.size())) {
        gueror(&ier);
        return host::kOk;
    }
    const char* kind = setup_kind(selector);
    if (kind) {
        const int zero = 0;
        int element = 0, ws = 0;
        // Both variables are set to 0 before the lookup, so a failed lookup or a missing workspace
        // does not leave the values of the previous set-up behind. With selector 2 and no current
        // workspace, MDLJELE gets the PIPECAT element and WSPJELE stays 0. The chain stops at the
        // first failure, so the order of the calls matters.
        if (pu7pvi1(model.name.data(), &model.length, &zero, &ier, 8) ||
            pu7pvi1(workspace.name.data(), &workspace.length, &zero, &ier, 8) ||
            setup_elements(kind, &element, &ws, &ier) ||
            pu7pvi1(model.name.data(), &model.length, &element, &ier, 8) ||
            (ws != 0 && pu7pvi1(workspace.name.data(), &workspace.length, &ws, &ier, 8))) {
            gueror(&ier);
            return host::kOk;
        }
    }
    guerjo();
    return host::kOk;
}

// Does the work of pu4a2o on panel fields given by number, and hands the result of gueror back
// when a step fails.
int pu3a2o(const int* selector_field, const int* model_field, const int* workspace_field) {
    int ier = 0, item = 0;
    // A failed read does not end the routine: after gj0rjo it goes on. Only a read that succeeds
    // and gives 0 leaves at once.
    if (plant_item(8, &item, &ier)) {
        gj0rjo();
    } else if (item == 0) {
        return host::kOk;
    }
    int selector = 0;
    if (field_integer(*selector_field, &selector, &ier)) return gueror(&ier);
    const char* kind = setup_kind(selector);
    if (!kind) return host::kOk;
    int element = 0, ws = 0;
    // The fields are zeroed first for the same reason as the variables in pu4a2o; the second write
    // to the workspace field is left out when there is no workspace.
    if (set_field_integer(*model_field, 0, &ier) || set_field_integer(*workspace_field, 0, &ier) ||
        setup_elements(kind, &element, &ws, &ier) || set_field_integer(*model_field, element, &ier) ||
        (ws != 0 && set_field_integer(*workspace_field, ws, &ier)))
        return gueror(&ier);
    return host::kOk;
}

// Takes the opposite direction to pu4a2o: the elements held in the panel variables are passed to
// g7mswm and gicdet. Nothing is reported to the caller, who gets kOk however far the work came.
int pu4o2a() {
    const int quiet = 0;
    int previous = 0, ier = 0;
    // The former setting is kept in previous and handed back after the work. The work sits in a
    // lambda so that each of its early returns still reaches that second gueact call.
    gueact(&quiet, &previous);
    [&] {
        int item = 0;
        if (plant_item(8, &item, &ier)) {
            gj0rjo();
            return;
        }
        const Variable model("MDLJELE"), workspace("WSPJELE");
        int has = 0, element = 0;
        const int one = 1, zero = 0;
        // Existence is tested before the value is read. If the model is missing or fails in
        // g7mswm, the workspace is not touched at all.
        if (pu7cvv(model.name.data(), &model.length, &has, &ier, 8) || !has ||
            pu7gvi1(model.name.data(), &model.length, &element, &ier, 8) || g7mswm(&one, &element, &zero, &ier))
            return;
        int ws = 0;
        // A workspace of 0 is what pu4a2o writes when there is none, so it ends the work here
        // without a call.
        if (pu7cvv(workspace.name.data(), &workspace.length, &has, &ier, 8) || !has ||
            pu7gvi1(workspace.name.data(), &workspace.length, &ws, &ier, 8) || ws == 0)
            return;
        gicdet(&one, &ws, &ier);
    }();
    int ignored = 0;
    gueact(&previous, &ignored);
    guerjo();
    return host::kOk;
}

// The field version of pu4o2a, with the same test of plant item 8 as pu3a2o. The workspace is
// applied only after the model has succeeded, and a failure of any step goes to guerjo while the
// return stays kOk.
int pu3o2a(const int* model_field, const int* workspace_field) {
    int ier = 0, item = 0;
    if (plant_item(8, &item, &ier)) {
        gj0rjo();
    } else if (item == 0) {
        return host::kOk;
    }
    int element = 0, ws = 0;
    const int one = 1, zero = 0;
    if (field_integer(*model_field, &element, &ier) || g7mswm(&one, &element, &zero, &ier) ||
        field_integer(*workspace_field, &ws, &ier) || (ws != 0 && gicdet(&one, &ws, &ier)))
        guerjo();
    return host::kOk;
}

// Passes the attribute to the target with gtbcpo, then fetches the list kept for that attribute
// and the target's class and calls gj0aii on the target for each entry. Failures up to the reading
// of the list are returned; those in the loop are not.
int pu2cpo(const int* mode, const char* attribute, const char* source, const int* target, int* ier,
           std::size_t attribute_len, std::size_t source_len) {
    *ier = 0;
    // The arguments arrive as address and length with no zero byte to rely on, so they are put
    // into buffers of the widths the calls below are given, 8 and 72.
    const Code8 att(host::CharArg(attribute, attribute_len).raw());
    const host::Fixed<72> name(host::CharArg(source, source_len).raw());
    if (gtbcpo(mode, att.data(), name.data(), target, ier, att.size(), name.size())) return host::kFailed;
    Code8 cls, type;
    if (gj0erx(mode, target, cls.data(), type.data(), ier, cls.size(), type.size())) return host::kFailed;
    OwnedList values, second;
    const int kind = 4;
    if (gtbwvg(mode, att.data(), cls.data(), &kind, values.out(), second.out(), ier, att.size(), cls.size()))
        return host::kFailed;
    int count = 0, address = 0;
    // Yields the number of entries and the address of the list's own storage. The entries lie 8
    // characters apart, which is the step of the loop; value points into the list, so it must not
    // be freed before the loop ends. With an empty list the pointer is null and the loop does not
    // run.
    if (egpilc(values.ptr(), &count, &address, ier)) return host::kFailed;
    const char* value = count ? host::ptr_as<const char>(static_cast<host::A32>(address)) : nullptr;
    for (int i = 0; i < count; ++i, value += 8) {
        // The outcome goes to a local variable, so one entry that fails neither stops the others
        // nor reaches ier.
        int occurrence = 0, scratch = 0;
        gj0aii(mode, target, value, &occurrence, &scratch, 8);
    }
    int scratch = 0;
    values.free(&scratch);
    second.free(&scratch);
    return host::kOk;
}

// Only nodes of kind 24 with both a standard and a size get a wall thickness. In the other cases
// wall stays 0.0 and the return is still kOk, so callers must read 0 as no thickness known.
int pu3rnod(const int* mode, const int* object, double* wall, int* ier) {
    (void)mode;
    *ier = 0;
    *wall = 0.0;
    const int one = 1;
    int kind = 0;
    if (gtbndp(&one, &one, object, &kind, ier)) return host::kFailed;
    if (kind != 24) return host::kOk;
    Text40 standard, size;
    bool found = false;
    if (pipspc::first_text(*object, "STANDATA", "STANDARD", &standard, &found, ier) ||
        pipspc::first_text(*object, "PIPESIZE", "SIZE", &size, &found, ier))
        return host::kFailed;
    if (standard.text().empty() || size.text().empty()) return host::kOk;
    // The schedule is passed blank, so the dimensions rest on standard and size. The outside
    // diameter comes with the answer and is dropped.
    const int by_design = 2;
    const Text40 schedule;
    double outside = 0;
    return ptbsdim(&by_design, standard.data(), size.data(), schedule.data(), &outside, wall, ier, standard.size(),
                   size.size(), schedule.size());
}

// Turns the catalogue key in panel variable KEY_CATN into a name, stores key and name in the plant
// items, and lets pyt101 show the key.
int pyt104() {
    int ier = 0, key = 0;
    const Variable name("KEY_CATN");
    // One block of seven names of 8 characters, handed to pu3cnam by its start. Only the first
    // name is used afterwards.
    char names[7][8];
    const int write = 3, key_item = 30, name_item = 22;
    int unused = 0;
    if (pu7gvi1(name.name.data(), &name.length, &key, &ier, 8) || pu3cnam(&key, names[0], &ier, 8) ||
        pladata(&write, &key_item, &key, names[0], &ier, 8) || pladata(&write, &name_item, &unused, names[0], &ier, 8)) {
        gueror(&ier);
        return host::kOk;
    }
    // This reads the key back from plant item 30, so it may run only after the write above has
    // succeeded.
    pyt101();
    return host::kOk;
}

int pyt101() {
    int ier = 0, key = 0;
    if (plant_item(30, &key, &ier)) {
        gueror(&ier);
        return host::kOk;
    }
    int message = 20200;
    const int ni = 1, nr = 0, nt = 0, tlen = 0;
    const double none = 0;
    const host::Fixed<80> text;
    // Message 20200 takes one integer, the key. The parameters must be set before gueror shows the
    // message.
    guepar(&message, &ni, &key, &nr, &none, &nt, &tlen, text.data(), text.size());
    gueror(&message);
    return host::kOk;
}

// The caller provides at least 26 bytes and gets the same pointer back. The text has the form "Wed
// Jun 30 21:49:08 1993", in local time.
char* csdate(char* text) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    // The C library's asctime form: 24 characters, a line feed and a zero byte.
    if (!asctime_r(&local, buf)) std::snprintf(buf, sizeof buf, "%24s\n", "");
    // The last two bytes are then set outright, so the line feed and the zero byte stand at 24 and
    // 25 even if the text came out longer.
    std::memcpy(text, buf, 26);
    text[24] = '\n';
    text[25] = '\0';
    return text;
}

// The names are counted, not ended by a zero byte; a negative length is taken as 0 and gives an
// empty name.
void cscopy(const char* source, const int* source_len, const char* target, const int* target_len, int* ier) {
    *ier = 0;
    pipspc::copy_file(std::string(source, std::size_t(std::max(*source_len, 0))),
                      std::string(target, std::size_t(std::max(*target_len, 0))));
}

}  // extern "C"
