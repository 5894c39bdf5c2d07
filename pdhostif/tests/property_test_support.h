/*
 * Binds the property routines by module and entry name, and gives tests a fixture whose helpers
 * call them with blank-padded text. The host's property memory, journal, error area and trace
 * settings are shared by the whole process, so the fixture resets them both before and after a
 * case. Filling the memory makes no project current: a case calls current() and, where it needs
 * attributes, load_instance() before the routines under test.
 */
#pragma once
// The project-property routines as other modules reach them, over a property memory filled with
// two projects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "host/propmem/propmem.h"

namespace pdhostif_test {

// Cuts or blank-pads to exactly n characters, since the routines take text without a terminator
// and its length separately: fixed("LNK1", 8) is LNK1 and four blanks.
inline std::string fixed(const std::string& s, std::size_t n) {
    std::string v = s.substr(0, n);
    v.resize(n, ' ');
    return v;
}
inline std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

using Ier = int(int*);
using Sas = int(int*, int*);
using Count = int(int*, int*);
using Qpj = int(char*, char*, int*, int*, std::size_t, std::size_t);
using Cpj = int(const char*, char*, int*, int*, std::size_t, std::size_t);
using Qpt = int(const char*, int*, int*, std::size_t);
using Qpa = int(char*, char*, int*, int*, std::size_t, std::size_t);
using Qpp = int(const char*, char*, int*, int*, int*, std::size_t, std::size_t);
using Npa = int(const char*, const char*, int*, int*, std::size_t, std::size_t);
using Npr = int(const char*, int*, int*, std::size_t);
using Lpa = int(int*, char*, int*, int*, char*, int*, std::size_t, std::size_t);
using Wpa = int(const char*, const int*, const char*, const char*, const int*, int*, std::size_t, std::size_t,
                std::size_t);
using Dpa = int(const char*, const char*, int*, int*, std::size_t, std::size_t);
using Apr = int(const int*, const char*, const char*, const char*, const char*, int*, int*, std::size_t, std::size_t,
                std::size_t, std::size_t);

// Character lengths come after all other arguments, in the order of the texts they belong to:
// gpinpa takes attribute, link, count and error, then 70 and 8.
inline const host::Bound<Ier> gpinit{"PDHOSTIF", "GPINIT"};
inline const host::Bound<Ier> gpiend{"PDHOSTIF", "GPIEND"};
inline const host::Bound<Sas> gpisas{"PDHOSTIF", "GPISAS"};
inline const host::Bound<Ier> gpicom{"PDHOSTIF", "GPICOM"};
inline const host::Bound<Ier> gpirol{"PDHOSTIF", "GPIROL"};
inline const host::Bound<Qpj> gpiqpj{"PDHOSTIF", "GPIQPJ"};
inline const host::Bound<Cpj> gpicpj{"PDHOSTIF", "GPICPJ"};
inline const host::Bound<Qpt> gpiqpt{"PDHOSTIF", "GPIQPT"};
inline const host::Bound<Qpa> gpiqpa{"PDHOSTIF", "GPIQPA"};
inline const host::Bound<Qpp> gpiqpp{"PDHOSTIF", "GPIQPP"};
inline const host::Bound<Count> gpinpt{"PDHOSTIF", "GPINPT"};
inline const host::Bound<Npa> gpinpa{"PDHOSTIF", "GPINPA"};
inline const host::Bound<Npr> gpinpr{"PDHOSTIF", "GPINPR"};
inline const host::Bound<Lpa> gpilpa{"PDHOSTIF", "GPILPA"};
inline const host::Bound<Wpa> gpiwpa{"PDHOSTIF", "GPIWPA"};
inline const host::Bound<Dpa> gpidpa{"PDHOSTIF", "GPIDPA"};
inline const host::Bound<Apr> gpiapr{"PDHOSTIF", "GPIAPR"};

// The three words of the property session as GPISAS traces them on its way out.
struct Words {
    int load = 0, toolkit = 0, instance = 0;
};

// Base is the test's own: plain, or a session on a database for the routines that store what
// they are given.
template <class Base>
class PropertiesOn : public Base {
protected:
    // Base::SetUp is not called from here. A fixture on a base that needs preparing does that
    // first, as the database one opens its session before coming here.
    void SetUp() override {
        namespace pm = host::propmem;
        pm::reset();
        host::journal::reset();
        guerjo();
        pm::Project a;
        a.code = "PA000001";
        a.types = {"BEARING", "SEAL"};
        a.environment_types = {{"ENVA", 1}};
        a.instances[{"BEARING_LOADS", "LNK1"}] = {"00000007", {{"FORCE", 1, 8, "N"}, {"SPEED", 2, 4, "RPM"}}};
        a.instances[{"BEARING_LOADS", "LNK2"}] = {"00000008", {{"FORCE", 1, 8, "N"}}};
        a.ranges["ENVA"] = {{"FORCE", 0, 9, "LNK1", "ENVA.PARTS", "C_FORCE"}};
        // Both ranges point at LNK1 because only that instance holds FORCE and SPEED; LNK2 has
        // FORCE alone.
        a.ranges["ENVB"] = {{"FORCE", 0, 9, "LNK1", "ENVB.PARTS", "C_FORCE"},
                            {"SPEED", 1, 5, "LNK1", "ENVB.PARTS", "C_SPEED"}};
        // Keys are padded to 42, the length at which the routines are handed a row identifier.
        a.objects[fixed("ROW-1", 42)] = {"BEARING_LOADS", "LNK1", 2, 0};
        a.objects[fixed("ROW-12", 42)] = {"", "", 0, 16612};
        a.objects[fixed("ROW-15", 42)] = {"", "", 0, 16615};
        pm::state().projects["PROJ_A"] = a;
        pm::Project b;
        b.code = "PB000002";
        pm::state().projects["PROJ_B"] = b;
        host::dmtrace::set_level(0);
    }
    // Runs even after a fatal failure, so a sink that still refers to a case's local lines is
    // dropped here.
    void TearDown() override {
        host::dmtrace::set_level(0);
        host::dmtrace::set_sink({});
        host::set_withdraw_errors(false);
        host::journal::reset();
        guerjo();
        host::propmem::reset();
    }
    // A failed ASSERT leaves only this function; the calling test goes on unless it checks
    // HasFatalFailure.
    static void current(const std::string& project) {
        char code[8];
        int loaded = 0, ier = 0;
        const std::string p = fixed(project, 80);
        ASSERT_EQ(pmmwev(p.data(), code, &loaded, &ier, 80, 8), 0);
    }
    // GPISAS with the trace on, giving the session words it reports on its way out.
    static Words sas(int* mode, int* ier) {
        Words w;
        std::vector<std::string> lines;
        host::dmtrace::set_level(4);
        // The sink holds a reference to the local lines, so the former one must be back before
        // this function returns.
        auto old = host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
        gpisas(mode, ier);
        host::dmtrace::set_sink(old);
        host::dmtrace::set_level(0);
        // Takes the first line holding the label and reads the number after its last '=', as the
        // label itself ends in '=='. A missing line fails the test without stopping it.
        const auto word = [&](const std::string& label) {
            for (const std::string& l : lines)
                if (l.find(label) != std::string::npos) return std::atoi(l.c_str() + l.rfind('=') + 1);
            ADD_FAILURE() << "no trace line " << label;
            return -99;
        };
        w.load = word("<==        SAS_LOAD   ==");
        w.toolkit = word("<==        SAS_TLKQLM ==");
        w.instance = word("<==        SAS_ATTINS ==");
        return w;
    }
    static Words open_session() {
        int mode = 1, ier = 0;
        return sas(&mode, &ier);
    }
    static Words close_session() {
        int mode = 0, ier = 0;
        return sas(&mode, &ier);
    }
    // Earlier cases of the process may leave sessions open, or have closed ones never opened (the
    // end of a database session closes one): opens up to one session, the toolkit started on the
    // way at none open, then closes back to none.
    static void no_session_open() {
        Words w = open_session();
        // If the first open reports -1, n is 2 and two more opens reach 1, which one close undoes.
        // If it reports 3, nothing more is opened and three closes follow.
        for (int n = 1 - w.load; n > 0; --n) w = open_session();
        for (int n = w.load; n > 0; --n) close_session();
        host::journal::reset();
    }
    // Gives back the error code, not the routine's result; a count the routine never sets stays
    // -1.
    static int load_instance(const std::string& attribute, const std::string& link, int* count = nullptr) {
        const std::string a = fixed(attribute, 70), l = fixed(link, 8);
        int n = -1, ier = 0;
        gpinpa(a.data(), l.data(), &n, &ier, 70, 8);
        if (count) *count = n;
        return ier;
    }
    static int text_count() { return host::gmacer().int_at(host::gm::kTextCount); }
    // The first text parameter at its full 80 characters, trailing blanks included, so tests
    // compare a leading part or trim it.
    static std::string text_param() { return std::string(host::gmacer().text(host::gm::kTexts, 80)); }
    // The first integer parameter; later ones follow at steps of 4 bytes.
    static int int_param() { return host::gmacer().int_at(host::gm::kInts); }
};
using Properties = PropertiesOn<::testing::Test>;

}  // namespace pdhostif_test
