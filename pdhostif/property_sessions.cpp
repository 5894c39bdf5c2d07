// Property sessions, the project, and the checkpoint of the property memory.
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/propmem/propmem.h"
#include "host/strings/strings.h"
#include "pdhostif/frame.h"
#include "pdhostif/pdhostif.h"
#include "pdhostif/properties.h"

namespace {

using pdhostif::Frame;
using host::dmtrace::Block;

// pmcsav: the property memory as GPICOM found it.
struct Checkpoint {
    // Blank until GPICOM has filled it; GPIROL takes a blank name as no project to return to.
    char project[80];
    char code[8];
    int loaded = 0;
    // Like ranges and values below, instance is a yes or no flag (0 or 1) and not the state word
    // of the memory; the count belongs to it and is written anew when GPIROL reloads.
    int instance = 0, instance_count = 0;
    char attribute[70], link[8], instance_code[8];
    int ranges = 0, ranges_count = 0;
    char environment[8];
    int values = 0, values_count = 0;
    char row[42];
    // Belongs to the row: PMMROV delivers it and GPIROL hands it back to PMINVR when the values
    // are loaded again.
    int values_word = 0;
    Checkpoint() { blank_all(); }
    // The texts are compared and passed on at full width, so an unused one must hold blanks, not
    // zero bytes. The integers are left to their own initialisers.
    void blank_all() {
        for (auto [p, n] : {std::pair{project, sizeof project}, {code, sizeof code}, {attribute, sizeof attribute},
                            {link, sizeof link}, {instance_code, sizeof instance_code},
                            {environment, sizeof environment}, {row, sizeof row}})
            std::memset(p, ' ', n);
    }
};

// There is one checkpoint, not a stack: a second GPICOM overwrites the first, and GPIROL goes back
// to the latest.
Checkpoint& pmcsav() {
    static Checkpoint c;
    return c;
}

bool blank(const char* p, std::size_t n) { return host::rtrim(std::string_view(p, n)).empty(); }

}  // namespace

namespace pdhostif {

// Both GPISAS and session_exists work on this one word, which lives as long as the program, so
// nested opens from different callers add up in the same counter.
SessionWord& pmcsas() {
    static SessionWord w;
    return w;
}

}  // namespace pdhostif

extern "C" {

int gpinit(int* ier) {
    static Block b = host::dmtrace::block("GPINIT");
    Frame f(b, ier, Frame::kBracket);
    // A variable and not a constant, because GPISAS takes its mode by writable pointer and may
    // correct it.
    int mode = 1;
    return gpisas(&mode, ier) ? f.fail() : f.ok();
}

int gpiend(int* ier) {
    static Block b = host::dmtrace::block("GPIEND");
    Frame f(b, ier, Frame::kBracket);
    int mode = 0;
    return gpisas(&mode, ier) ? f.fail() : f.ok();
}

// Opens (mode 1) or closes (mode 0) a session on the shared word. A first open gives load 1,
// toolkit 1, instance 1; closing it gives load 0, toolkit 1, instance -1. The next open then skips
// the toolkit start, sees -1 and has GPIRCD bring the chosen instance back.
int gpisas(int* mode, int* ier) {
    static Block b = host::dmtrace::block("GPISAS");
    Frame f(b, ier);
    auto& w = pdhostif::pmcsas();
    f.value(4, "==> GPISAS IN ACTION ==", *mode);
    f.value(4, "==>        SAS_LOAD  ==", w.load);
    f.value(4, "==>        SAS_TLKQLM==", w.toolkit);
    f.value(4, "==> GPISAS SAS_ATTINS==", w.instance);
    // The correction is written to the caller's variable: a mode of 7 comes back as 1 and is
    // carried out as an open.
    if (*mode != 0 && *mode != 1) *mode = 1;
    if (*mode == 1) {
        if (w.load == 0 && w.toolkit == 0) {
            pdhostif::dmtkin();
            w.toolkit = 1;
        }
        // After a release the memory is cleared once more before the reload, so whatever was
        // loaded between two sessions does not count as loaded. The word is raised after this
        // step, so a failed reload leaves load and instance as they were.
        if (w.instance == -1 && (gpidcd(ier) || gpircd(ier))) return f.fail();
        ++w.load;
        w.instance = 1;
    } else {
        --w.load;
        if (w.instance == 1) {
            if (gpidcd(ier)) return f.fail();
            w.instance = -1;
        }
    }
    f.value(3, "<== GPISAS OUT ACTION ==", *mode);
    f.value(3, "<==        SAS_LOAD   ==", w.load);
    f.value(3, "<==        SAS_TLKQLM ==", w.toolkit);
    f.value(3, "<==        SAS_ATTINS ==", w.instance);
    return f.ok();
}

// Marks the property memory as released: types, ranges and values go to state 0 with blank names,
// while the attribute instance keeps its names and its count. GPIRCD needs those names to load the
// instance again.
int gpidcd(int* ier) {
    static Block b = host::dmtrace::block("GPIDCD");
    Frame f(b, ier, Frame::kTrace);
    const int none = 0;
    char label[19], attribute[70], link[8], code[8], environment[8], row[42];
    std::memset(label, ' ', sizeof label);
    std::memset(environment, ' ', sizeof environment);
    std::memset(row, ' ', sizeof row);
    if (pmmwop(&none, &none, label, ier, sizeof label)) return f.fail();
    int state = 0, count = 0;
    char held[19];
    if (pmmroa(&state, &count, held, attribute, link, code, ier, sizeof held, sizeof attribute, sizeof link,
               sizeof code))
        return f.fail();
    // A loaded instance stays chosen, so that the next session loads it again.
    if (state != 0) state = 1;
    if (pmmwoa(&state, &count, held, attribute, link, code, ier, sizeof held, sizeof attribute, sizeof link,
               sizeof code) ||
        pmmwor(&none, &none, label, environment, ier, sizeof label, sizeof environment) ||
        pmmwov(&none, &none, label, row, &none, ier, sizeof label, sizeof row))
        return f.fail();
    return f.ok();
}

// The counterpart of GPIDCD, which must run first: it leaves the state 1 that is looked for here.
int gpircd(int* ier) {
    static Block b = host::dmtrace::block("GPIRCD");
    Frame f(b, ier, Frame::kTrace);
    int state = 0, count = 0, reloaded = 0;
    char label[19], attribute[70], link[8], code[8];
    if (pmmroa(&state, &count, label, attribute, link, code, ier, sizeof label, sizeof attribute, sizeof link,
               sizeof code))
        return f.fail();
    // State 2 is loaded already and state 0 has no instance. A chosen instance with a blank
    // attribute is skipped too, since GPINPA would accept the blank names and attempt a load.
    if (state == 1 && !blank(attribute, sizeof attribute)) {
        if (gpinpa(attribute, link, &count, ier, sizeof attribute, sizeof link)) return f.fail();
        reloaded = 1;
    }
    f.text(3, "<== GPIRCD OUT FLAG_PA ==", std::to_string(reloaded));
    f.text(3, "<==            PROPA   ==", std::string_view(attribute, sizeof attribute));
    f.text(3, "<==            LNKPA   ==", std::string_view(link, sizeof link));
    return f.ok();
}

// Records project, instance, ranges and values in the order in which GPIROL restores them. Each
// flag is cleared before its read and set after it, so a failed read leaves 0. As GPIROL restores
// ranges and values only under the flags before them, older entries further down are then not
// used.
int gpicom(int* ier) {
    static Block b = host::dmtrace::block("GPICOM");
    Frame f(b, ier, Frame::kTrace);
    Checkpoint& c = pmcsav();
    if (pmmqev(c.project, c.code, &c.loaded, ier, sizeof c.project, sizeof c.code)) return f.fail();
    char label[19];
    int state = 0;
    c.instance = c.instance_count = 0;
    std::memset(c.attribute, ' ', sizeof c.attribute);
    std::memset(c.link, ' ', sizeof c.link);
    std::memset(c.instance_code, ' ', sizeof c.instance_code);
    if (pmmroa(&state, &c.instance_count, label, c.attribute, c.link, c.instance_code, ier, sizeof label,
               sizeof c.attribute, sizeof c.link, sizeof c.instance_code))
        return f.fail();
    // States 1 and 2 both count as present, so an instance that was chosen but not loaded is also
    // loaded on a rollback.
    c.instance = state != 0 ? 1 : 0;
    c.ranges = c.ranges_count = 0;
    std::memset(c.environment, ' ', sizeof c.environment);
    if (pmmror(&state, &c.ranges_count, label, c.environment, ier, sizeof label, sizeof c.environment))
        return f.fail();
    c.ranges = state != 0 ? 1 : 0;
    c.values = c.values_count = c.values_word = 0;
    std::memset(c.row, ' ', sizeof c.row);
    if (pmmrov(&state, &c.values_count, label, c.row, &c.values_word, ier, sizeof label, sizeof c.row))
        return f.fail();
    c.values = state != 0 ? 1 : 0;
    return f.ok();
}

// Returns to the checkpoint step by step: project, instance, ranges, values. Each level is
// restored under the flags of the levels before it; a checkpoint with ranges but no instance
// restores neither ranges nor values.
int gpirol(int* ier) {
    static Block b = host::dmtrace::block("GPIROL");
    Frame f(b, ier, Frame::kTrace);
    Checkpoint& c = pmcsav();
    char project[80], code[8];
    int loaded = 0;
    if (!f.project_ok(true, project)) return f.fail();
    // The project is switched when the checkpoint names one and it differs from the current one
    // over all 80 characters. This comes first, since the loads below work on the current project.
    if (!blank(c.project, sizeof c.project) && std::memcmp(c.project, project, sizeof project) != 0 &&
        pmmwev(c.project, code, &loaded, ier, sizeof c.project, sizeof code))
        return f.fail();
    // GPINPA and GPINPR return at once if the wanted data is still loaded, so an unchanged memory
    // costs little here. Their counts go into the checkpoint itself.
    if (c.instance && gpinpa(c.attribute, c.link, &c.instance_count, ier, sizeof c.attribute, sizeof c.link))
        return f.fail();
    if (c.instance && c.ranges && gpinpr(c.environment, &c.ranges_count, ier, sizeof c.environment))
        return f.fail();
    if (c.instance && c.ranges && c.values &&
        pminvr(c.row, c.link, &c.values_word, c.attribute, &c.instance_count, &c.ranges_count, &c.values_count, ier,
               sizeof c.row, sizeof c.link, sizeof c.attribute))
        return f.fail();
    return f.ok();
}

int gpiqpj(char* project, char* code, int* loaded, int* ier, std::size_t project_len, std::size_t code_len) {
    static Block b = host::dmtrace::block("GPIQPJ");
    Frame f(b, ier, Frame::kBracket);
    host::pad(project, project_len);
    host::pad(code, code_len);
    *loaded = 0;
    return pmmqev(project, code, loaded, ier, project_len, code_len) ? f.fail() : f.ok();
}

// Makes the named project current. The name goes through CRKSUP first, and the result, not the
// caller's text, is compared and stored. If that project is loaded already, its code and loaded
// word are returned without a change of project.
int gpicpj(const char* project, char* code, int* loaded, int* ier, std::size_t project_len, std::size_t code_len) {
    static Block b = host::dmtrace::block("GPICPJ");
    Frame f(b, ier);
    // Names are cut at 80 characters, the width of the project field; a shorter argument is taken
    // at its own length.
    const std::size_t n = std::min<std::size_t>(project_len, 80);
    f.text(3, "==> GPICPJ IN PRJNAM==", std::string_view(project, n));
    host::pad(code, code_len);
    *loaded = 0;
    // The host's name test refuses a blank text; a blank name is refused below as an empty one.
    if (!host::rtrim(std::string_view(project, n)).empty() && !f.name_ok(project, int(n))) return f.fail();
    if (!pdhostif::session_exists()) return f.fail(pdhostif::kNoSession);
    char name[80];
    const int mode = 3, in = int(n);
    int len = int(sizeof name), err = 0;
    std::memset(name, ' ', sizeof name);
    if (crksup(&mode, project, &in, name, &len, &err, n, sizeof name) || err) {
        crkgeo(&err, ier);
        return f.fail();
    }
    if (len <= 0) return f.fail(pdhostif::kEmptyProject);
    // Everything behind the result is blanked: with len 5, bytes 5 to 79. The comparison below
    // covers all 80 bytes and would otherwise see leftovers.
    std::memset(name + len, ' ', sizeof name - std::size_t(len));
    char current[80];
    if (pmmqev(current, code, loaded, ier, sizeof current, code_len)) return f.fail();
    if (*loaded != 0 && std::memcmp(current, name, sizeof name) == 0) return f.ok();
    // PMMQEV has just filled both outputs for the project that was current until now; they are
    // cleared so that a failed change does not return the old project's code.
    host::pad(code, code_len);
    *loaded = 0;
    return pmmwev(name, code, loaded, ier, sizeof name, code_len) ? f.fail() : f.ok();
}

}  // extern "C"
