#pragma once
// A small ship with a pillar: an upper deck and a lower deck on two frames, a pillar between them
// placed against frame FR10 and longitudinal LP5, its section with its design object, and at
// either end, when asked, a doubler attached to the deck under it. The free-part module reads the
// ends from these connections.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/endian.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/objects/objects.h"
#include "host/ship/pillar_services.h"
#include "host/ship/ship_services.h"
#include "host_fixture.h"

namespace hulparts_test {

namespace objects = host::objects;

// What build() made at the pillar's ends: per end the doubler (0: none) and the support.
struct PillarEnds {
    int pillar = 0;
    int doubler[2] = {};
    int support[2] = {};
};
inline PillarEnds& pillar_ends() {
    static PillarEnds e;
    return e;
}

// The host calls of the session's element converter: a failure of one is not passed on, the
// element converted being given as none.
inline const std::set<std::string>& converter_lookups() {
    static const std::set<std::string> calls = {"GIUCHG", "GIUCNZ", "INUVER", "RECWSP", "NUMECO", "NUMIGR", "GIUREC"};
    return calls;
}

class PillarFixture : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        for (const char* c : {"F2BPLATE", "F8MEMPHY", "F2PLNREF", "F2CXLOCR", "F2CXLOCP", "F2CXATTD", "F2CXBOUN",
                              "F8SECTIO", "F8DESIGN", "F2CONNEC", "F2CXLPLA"})
            objects::define_class(c);
        objects::define_class("F2PLASEC", "F8MEMPHY");
        objects::define_class("J7CROSRF", "F2PLNREF");
        objects::define_class("J7LONGRF", "F2PLNREF");
        objects::define_group("SEQNUM", {{"SEQNUM", objects::Type::kText, 16}});
        objects::define_group("J7COTATI", {{"J7COTATI", objects::Type::kDouble}});
        objects::define_inverse("HAS", "BELONGS");
        objects::define_group("F2LOPOOF", {{"F2LOPOOF", objects::Type::kDouble, 8}});
        objects::define_group("F8DES", {{"F8DES", objects::Type::kText, 48}});
        objects::define_group("INDEX", {{"INDEX", objects::Type::kText, 40}});
        objects::define_group("CATALOG", {{"CATALOG", objects::Type::kText, 8}});
        pillar_ends() = PillarEnds{};
        lists_before_ = host::live_lists();
    }
    void TearDown() override {
        pillar_ends() = PillarEnds{};
        host::binder::unregister_module("HULFREEP");
        HostFixture::TearDown();
    }
    int object(const char* cls, const char* identifier, const char* type = "") {
        int ier = 0;
        const int o = objects::create(kModel, cls, &ier, type, std::string(identifier).substr(0, 16), identifier);
        EXPECT_NE(o, 0) << cls;
        return o;
    }
    // A grid plane at a coordinate.
    int plane(const char* cls, const char* name, double at) {
        const int o = object(cls, name);
        int occurrence = 0;
        objects::add_group({kModel, o}, "SEQNUM", &occurrence);
        objects::set_attribute({kModel, o}, "SEQNUM", occurrence, "SEQNUM", std::string(name));
        objects::add_group({kModel, o}, "J7COTATI", &occurrence);
        objects::set_attribute({kModel, o}, "J7COTATI", occurrence, "J7COTATI", at);
        return o;
    }
    // A section with its texts and, unless told otherwise, its design object.
    int section(const char* catalog, const char* index, const char* name, bool design = true) {
        const int s = object("F8SECTIO", "");
        std::string first(44, ' ');
        first.replace(0, std::strlen(catalog), catalog);
        first.replace(28, std::strlen(index), index);
        host::ship::set_section_texts(kModel, s, first, name);
        if (design) {
            const int d = object("F8DESIGN", "");
            objects::link({kModel, s}, "DESIGN", "", {kModel, d});
            for (auto [group, value] : {std::pair{"F8DES", name}, {"INDEX", index}, {"CATALOG", catalog}}) {
                int occurrence = 0;
                objects::add_group({kModel, d}, group, &occurrence);
                objects::set_attribute({kModel, d}, group, occurrence, group, std::string(value));
            }
        }
        return s;
    }
    // A location connection of a type with the pillar as master, the element and its offset.
    int locate(const char* type, int element, double offset) {
        const int c = object(type, "");
        objects::link({kModel, c}, "HAS", "LOG_LINK", {kModel, pillar}, "MASTER");
        objects::link({kModel, c}, "HAS", "LOG_LINK", {kModel, element}, "SLAVE");
        objects::link({kModel, c}, "CONNECTR", "", {kModel, element});
        int occurrence = 0;
        objects::add_group({kModel, c}, "F2LOPOOF", &occurrence);
        objects::set_attribute({kModel, c}, "F2LOPOOF", occurrence, "F2LOPOOF", offset);
        return c;
    }
    // A doubler on a deck, attached to it, with its thickness and section.
    int doubler_on(int deck, const char* identifier, double thickness) {
        const int d = object("F2BPLATE", identifier, "J7DOUBL0");
        host::ship::set_part_type(kModel, d, "J7DOUBL0");
        host::ship::set_thickness(kModel, d, thickness);
        objects::link({kModel, d}, "SECTION", "", {kModel, section("DBLCAT", "DBL-IDX", "PL20")});
        connect(deck, d, d, "F2CXATTD", "");
        return d;
    }
    // A connection made as the host makes it: the connecting object and the borne part on the
    // bearing element.
    int connect(int bearing, int connecting, int borne, const char* type, const char* side) {
        const host::Name8 t(type), s(side), blank;
        const int zero = 0;
        const double none = 0;
        int c = 0, ier = 0;
        EXPECT_EQ(gj7ccx1(&kModel, &bearing, blank.data(), &zero, blank.data(), &connecting, blank.data(), &borne,
                          blank.data(), t.data(), &none, s.data(), &c, &ier, 8, 8, 8, 8, 8, 8),
                  0);
        return c;
    }
    // The ship: decks, frames, the pillar, its locations and section; doublers at the ends asked.
    void build(bool doubler1, bool doubler2) {
        upper = object("F2BPLATE", "DECK-UPPER-LEVEL-2");
        lower = object("F2BPLATE", "DECK-1");
        fr10 = plane("J7CROSRF", "FR10", 6500.0);
        fr20 = plane("J7CROSRF", "FR20", 13000.0);
        lp5 = plane("J7LONGRF", "LP5", 4000.0);
        pillar = object("F8MEMPHY", "PIL-1", "J7PILLA0");
        host::ship::set_part_type(kModel, pillar, "J7PILLA0");
        objects::link({kModel, pillar}, "SECTION", "", {kModel, section("EURO", "IDX-200", "HE200A")});
        reference = locate("F2CXLOCR", fr10, 120.0);
        placing = locate("F2CXLOCP", lp5, 250.5);
        PillarEnds& e = pillar_ends();
        e.pillar = pillar;
        e.support[0] = upper;
        e.support[1] = lower;
        if (doubler1) e.doubler[0] = doubler_on(upper, "DBL-TOP", 15.0);
        if (doubler2) e.doubler[1] = doubler_on(lower, "DBL-BOTTOM", 20.0);
        for (int k = 0; k < 2; ++k) {
            physical[k] = object("F2CONNEC", "");
            objects::link({kModel, pillar}, "CONNECTR", "", {kModel, physical[k]});
        }
        for (int k = 0; k < 2; ++k) end_connection[k] = bear(k + 1, e.doubler[k] ? e.doubler[k] : e.support[k]);
        host::ship::set_end_points(kModel, pillar, {0, 0, 3000}, {0, 0, 0});
        objects::checkpoint();
    }
    // End 1 ("TOP") or 2 ("BOTTOM") of the pillar borne by an element through its physical
    // connection.
    int bear(int end, int element) {
        return connect(element, physical[end - 1], pillar, "F2CXBOUN", end == 1 ? "TOP" : "BOTTOM");
    }
    static int live_elements() {
        int n = 0;
        for (int e = 0; (e = host::model::next_element(*host::model::slot(kModel), e, 0)) != 0;) ++n;
        return n;
    }

    int upper = 0, lower = 0, fr10 = 0, fr20 = 0, lp5 = 0, pillar = 0, reference = 0, placing = 0;
    int physical[2] = {}, end_connection[2] = {};
    std::size_t lists_before_ = 0;
};

// A group of a record: its key and its fields with their value slots, in order.
struct Group {
    int key = 0;
    std::vector<std::pair<int, std::string>> values;  // field, the 48 bytes of its slot
    std::string text(int field, int nth = 1) const {
        for (const auto& [f, v] : values)
            if (f == field && --nth == 0) return std::string(host::rtrim(v));
        return "<absent>";
    }
    double real(int field, int nth = 1) const {
        for (const auto& [f, v] : values)
            if (f == field && --nth == 0)
                return host::load_be_f64(reinterpret_cast<const unsigned char*>(v.data()));
        return -1e300;
    }
    std::vector<int> fields() const {
        std::vector<int> out;
        for (const auto& v : values) out.push_back(v.first);
        return out;
    }
};

inline std::vector<int> stack_words(int s) {
    std::vector<int> out;
    int size = 0, n = 0, ier = 0;
    if (!s || gusinf(&s, &size, &n, &ier)) return out;
    for (int i = 1; i <= n; ++i) {
        unsigned char w[4];
        gusrea(&s, &i, w, &ier);
        out.push_back(static_cast<int>(host::load_be32(w)));
    }
    return out;
}

inline std::vector<std::pair<int, std::string>> field_entries(int s) {
    std::vector<std::pair<int, std::string>> out;
    int size = 0, n = 0, ier = 0;
    if (!s || gusinf(&s, &size, &n, &ier)) return out;
    for (int i = 1; i <= n; ++i) {
        unsigned char e[52];
        gusrea(&s, &i, e, &ier);
        out.emplace_back(static_cast<int>(host::load_be32(e)), std::string(reinterpret_cast<char*>(e + 4), 48));
    }
    return out;
}

// The groups of a pile and its companion stack (or of the lists L2 and L3).
inline std::vector<Group> groups_of(int keys, int stacks) {
    std::vector<Group> out;
    const std::vector<int> k = stack_words(keys), s = stack_words(stacks);
    for (std::size_t i = 0; i < k.size(); ++i) out.push_back({k[i], i < s.size() ? field_entries(s[i]) : decltype(Group::values){}});
    return out;
}

// Frees a stack of stack handles with the stacks it holds.
inline void free_held(int* s) {
    int ier = 0;
    for (int h : stack_words(*s))
        if (h) gusend(&h, &ier);
    if (*s) gusend(s, &ier);
    *s = 0;
}

}  // namespace hulparts_test
