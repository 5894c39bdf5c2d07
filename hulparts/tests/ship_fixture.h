/*
 * Builds a deck plate with its frames, a web and a stiffener through the host's object and model
 * calls, and decodes the record lists filled from them. SetUp registers the classes, the inverse
 * link and the attribute groups first, because the builders create objects of those classes and
 * fill those groups. deck() runs before stiffener(), which takes its result and hangs the member
 * on the same plate and frames. Lists owns six stacks and ends them together with the stacks
 * nested in them, so that TearDown can compare the number of live stacks with the number SetUp
 * left.
 */
#pragma once
// A small ship in the object layer: a deck plate on two frames, with its construction plane, its
// four limit edges (the first and third bounded by the frames, the second a plain limit, the last
// with an empty contour group) and a stiffener on it; and the record lists the structure readers
// fill, read back group by group.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/endian.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/ship/member_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_services.h"
#include "host/drafting/sections.h"
#include "host_fixture.h"
#include "model_geometry.h"

namespace hulparts_test {

namespace ship_objects = host::objects;

// One group of a record list: its key, its field entries written out (reals and integers by the
// fields that hold them) and its element list.
struct ReadGroup {
    int key = 0;
    // Kept in stack order; a field number may occur several times, which is why value() takes an
    // occurrence.
    std::vector<std::pair<int, std::string>> fields;
    std::vector<int> elements;
    // Occurrences count from 1: only a matching entry lowers the counter, and the one that brings
    // it to zero is returned, so value(27, 2) passes over the first entry of field 27 and gives
    // the second. Too few entries give "(none)", which a test can compare like any other value.
    std::string value(int field, int occurrence = 1) const {
        for (const auto& [f, v] : fields)
            if (f == field && --occurrence == 0) return v;
        return "(none)";
    }
    int count(int field) const {
        int n = 0;
        for (const auto& [f, v] : fields) n += f == field;
        return n;
    }
};

class ShipFixture : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        for (const char* c : {"F2BPLATE", "F2BAHOLE", "F8MEMPHY", "F2PLNREF", "F2PLIMIT", "F2CTRGR2", "F2CXBOUN",
                              "F2CXBOUS", "F2CXATTD", "F2CXLOCR", "F2CURSEA", "F2CXLRST", "F8DES", "F8CATAL",
                              "J7WEBTY0", "J7FACTY0", "F2CMPWEB", "F2PLAGRR", "F8GMBR", "F8PEXSOL", "F2SUBPLA"})
            ship_objects::define_class(c);
        // The second argument names a class from the loop above, so these two definitions follow
        // it.
        ship_objects::define_class("F2CXLOCS", "F2CXLOCR");
        ship_objects::define_class("J7WEBTY1", "J7WEBTY0");
        ship_objects::define_inverse("HAS", "BELONGS");
        // Each group holds one real attribute of the group's own name; set_double() relies on this
        // when it passes one name for both.
        for (const char* g : {"F2LOREAG", "F2LOREOF", "F2LOPOOF", "F2LICOTY", "J7FGHEI"})
            ship_objects::define_group(g, {{g, ship_objects::Type::kDouble, 0}});
        ship_objects::define_group("NUMBER", {{"NUMBER", ship_objects::Type::kInt, 0}});
        ship_objects::define_group("F8DES", {{"F8DESIGN", ship_objects::Type::kText, 48}});
        for (const char* g : {"INDEX", "CATALOG"}) ship_objects::define_group(g, {{g, ship_objects::Type::kText, 16}});
        ship_objects::define_class("F2CONNEC");
        ship_objects::define_group("J7SWPGEO", {{"SWEEPREF", ship_objects::Type::kText, 16}});
        ship_objects::define_group("INT_IDEN", {{"INT_IDEN", ship_objects::Type::kText, 16}});
        // Counted last, so that stacks made during the set-up are not held against the test.
        lists_before_ = host::live_lists();
    }
    void TearDown() override {
        // An EXPECT does not leave the function, so the base tear-down still runs when a stack was
        // left behind.
        EXPECT_EQ(host::live_lists(), lists_before_);
        HostFixture::TearDown();
    }

    // A zero result is reported with the class name but still returned, so the caller goes on with
    // it.
    static int object(const char* cls, const std::string& identifier = {}) {
        int ier = 0;
        const int o = ship_objects::create(kModel, cls, &ier, {}, {}, identifier);
        EXPECT_NE(o, 0) << cls;
        return o;
    }
    // add_group fills in the occurrence that the value is then written to, so the order of the two
    // calls matters.
    static void set_double(int o, const char* group, double v) {
        int occurrence = 0;
        ship_objects::add_group({kModel, o}, group, &occurrence);
        ship_objects::set_attribute({kModel, o}, group, occurrence, group, v);
    }
    static void set_number(int o, int n) {
        int occurrence = 0;
        ship_objects::add_group({kModel, o}, "NUMBER", &occurrence);
        ship_objects::set_attribute({kModel, o}, "NUMBER", occurrence, "NUMBER", std::int64_t{n});
    }
    // A host element with an identifier.
    static int named_element(int type, const std::string& id) {
        const int e = element(type);
        int ier = 0;
        const int n = static_cast<int>(id.size());
        // The length goes in twice, by address as an argument and by value at the end: "L-AFT"
        // passes 5 both times.
        EXPECT_EQ(gicide(&kModel, &e, &n, id.data(), &ier, id.size()), 0);
        return e;
    }

    // The elements of the model not erased.
    static int live_elements() {
        host::model::Model& m = *host::model::slot(kModel);
        int n = 0;
        // Numbers run from 1 to elements(), and an erased element keeps its number but has no
        // record: five numbers with one null record count as 4.
        for (int e = 1; e <= m.elements(); ++e) n += host::model::record(m, e) != nullptr;
        return n;
    }
    // Takes the group and the attribute separately, since they can differ: the group "F8DES" holds
    // the attribute "F8DESIGN".
    static void set_text(int o, const char* group, const char* attribute, const std::string& v) {
        int occurrence = 0;
        ship_objects::add_group({kModel, o}, group, &occurrence);
        ship_objects::set_attribute({kModel, o}, group, occurrence, attribute, v);
    }

    // A plate laid as a web in the plane x = 0, 1000 long in y and 200 high in z, 10 thick, its
    // free edge at z = 200 drawn from y = 1000 back to y = 0.
    static void lay_web(int web) {
        // The edges run head to tail: down at y = 0, along z = 0 to y = 1000, up to z = 200 and
        // back to the start, so the contour closes at (0, 0, 200). A new edge has to keep this
        // chain.
        host::ship::set_contour(kModel, web,
                                {{object("F2PLIMIT"), space_line({0, 0, 200}, {0, 0, 0})},
                                 {object("F2PLIMIT"), space_line({0, 0, 0}, {0, 1000, 0})},
                                 {object("F2PLIMIT"), space_line({0, 1000, 0}, {0, 1000, 200})},
                                 {object("F2PLIMIT"), space_line({0, 1000, 200}, {0, 0, 200})}});
        host::ship::set_thickness(kModel, web, 10.0, 1);
        int plane = 0, ier = 0;
        // With u along y and v along z the cross product u x v is (1, 0, 0), so the two span the
        // plane x = 0 through the origin.
        const double o[3] = {0, 0, 0}, u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
        EXPECT_EQ(gcwpln(&kModel, o, u, v, &plane, &ier), 0);
        host::ship::set_support(kModel, web, plane);
    }

    // What deck() made, with zero for anything not made yet. edges[i] carries the NUMBER i + 1, so
    // edges[2] is the edge numbered 3.
    struct Deck {
        int plate = 0, fr10 = 0, fr12 = 0, plane = 0, located = 0, aft = 0;
        std::array<int, 4> edges{};
        int bounded = 0, side = 0;
    };
    // The deck plate "DECK-1" on frames "FR10" and "FR12".
    Deck deck() {
        Deck d;
        d.plate = object("F2BPLATE", "DECK-1");
        d.fr10 = object("F2BPLATE", "FR10");
        d.fr12 = object("F2BPLATE", "FR12");
        host::ship::set_thickness(kModel, d.plate, 12.0, -1);
        // Its construction plane, with the plate's offsets kept on the connection.
        d.plane = object("F2PLNREF", "DECK1");
        // The plate and its plane are not linked directly: this connection reaches the plate by
        // HAS with LOG_LINK and the plane by CONNECTR. stiffener() locates its member the same
        // way.
        d.located = object("F2CXLOCS");
        ship_objects::link({kModel, d.located}, "HAS", "LOG_LINK", {kModel, d.plate});
        ship_objects::link({kModel, d.located}, "CONNECTR", "", {kModel, d.plane});
        set_double(d.located, "F2LOREAG", 30.0);
        set_double(d.located, "F2LOREOF", 15.0);
        // The braces zero all nine words, so only those at indices 1 and 6 are set.
        std::array<int, 9> flagged{};
        flagged[1] = flagged[6] = 1;
        for (int i = 0; i < 4; ++i) {
            d.edges[static_cast<std::size_t>(i)] = object("F2PLIMIT", "DECK-1-E" + std::to_string(i + 1));
            set_number(d.edges[static_cast<std::size_t>(i)], i + 1);
            // Only the second edge is a plain limit.
            if (i != 1) host::ship::set_design_words(kModel, d.edges[static_cast<std::size_t>(i)], 3, flagged);
        }
        ship_objects::link({kModel, d.edges[3]}, "HAS", "HAS_GRPH", {kModel, object("F2CTRGR2")});
        set_double(d.edges[2], "J7FGHEI", 80.0);
        d.aft = named_element(2, "L-AFT");
        // Neighbours and edges pair up by position: FR10 with edges[0], FR12 with edges[2], and
        // the element L-AFT with both edges[1] and edges[3].
        host::ship::set_sides(kModel, d.plate, {d.fr10, d.aft, d.fr12, d.aft}, {d.edges[0], d.edges[1], d.edges[2], d.edges[3]});
        // Bounded by the frames: the first edge by a default one, the third by a side one.
        d.bounded = object("F2CXBOUN");
        d.side = object("F2CXBOUS");
        host::ship::set_connections(kModel, d.plate, "F2CXBOUN", {d.bounded});
        host::ship::set_connections(kModel, d.plate, "F2CXBOUS", {d.side});
        // The order of the entries differs on purpose of the two connections: this one lists the
        // plate's edge before the frame, the next one the frame before the plate's edge. Code that
        // reads them cannot expect the plate at a fixed place.
        host::ship::set_reference_context(kModel, d.bounded, {{d.plate, "F2PLIMIT", d.edges[0]}, {d.fr10, "", 0}});
        host::ship::set_reference_context(kModel, d.side, {{d.fr12, "", 0}, {d.plate, "F2PLIMIT", d.edges[2]}});
        // Only the two edges bounded by frames get this link; edges[1] and edges[3] are joined to
        // the plate through set_sides() alone.
        for (int e : {d.edges[0], d.edges[2]}) ship_objects::link({kModel, d.plate}, "HAS", "HAS_SEGT", {kModel, e});
        set_double(d.bounded, "F2LICOTY", 2.0);
        set_double(d.bounded, "F2LOPOOF", 3.5);
        // The title is stored under 2.0, the F2LICOTY value given to the connection above, so the
        // two numbers have to change together.
        host::ship::set_link_title(2.0, "WELD");
        host::ship::set_edge_labels(kModel, d.plate, {"DECK LABEL"});
        ship_objects::checkpoint();
        return d;
    }

    // start and end are the connections to FR10 and FR12, not end points; graphic is the host
    // element that carries the trace.
    struct Stiffener {
        int member = 0, design = 0, attached = 0, start = 0, end = 0, graphic = 0;
    };
    // The stiffener "L-1" on the deck between the two frames, on the plane "LONG 3".
    Stiffener stiffener(const Deck& d) {
        Stiffener s;
        s.member = object("F8MEMPHY", "L-1");
        const int plane = object("F2PLNREF", "LONG 3"), located = object("F2CXLOCR");
        ship_objects::link({kModel, located}, "HAS", "LOG_LINK", {kModel, s.member});
        ship_objects::link({kModel, located}, "CONNECTR", "", {kModel, plane});
        s.graphic = element(18);
        host::ship::set_geometry_word(kModel, s.member, s.graphic);
        // The trace is 1000 long, while the end points below lie 100 inside it on either side, 800
        // apart, so a value taken from the wrong pair shows.
        host::ship::set_trace_points(kModel, s.graphic, {0, 0, 0}, {1000, 0, 0});
        host::ship::set_end_points(kModel, s.member, {100, 0, 0}, {900, 0, 0});
        host::ship::set_member_attribute(kModel, s.member, "PLACEM", 2);
        host::ship::set_direction(kModel, s.member, {1, 0, 0});
        // Found by the plane's identifier and not by its object number, so the text has to match
        // the one given to object() above. The vector is opposite to the member's direction.
        host::ship::set_plane_frame("LONG 3", {-1, 0, 0});
        // Its section.
        s.design = object("F8DES");
        set_text(s.design, "F8DES", "F8DESIGN", "HP 200x10");
        const int catalogue = object("F8CATAL");
        set_text(catalogue, "INDEX", "INDEX", "IDX-7");
        set_text(catalogue, "CATALOG", "CATALOG", "STD");
        // Member, design and catalogue form a chain of two links, so the catalogue texts are
        // reached from the member through its design.
        ship_objects::link({kModel, s.member}, "F8HASDES", "", {kModel, s.design});
        ship_objects::link({kModel, s.design}, "F8HASCAT", "", {kModel, catalogue});
        const int section = element(5);
        // The section hangs on the design object, while the member's own geometry word holds the
        // trace element.
        host::ship::set_geometry_word(kModel, s.design, section);
        host::ship::set_section_height(kModel, section, 200.0);
        // Attached to the deck along its length, limited at its ends by the frames.
        s.attached = object("F2CXATTD");
        ship_objects::link({kModel, s.attached}, "HAS", "LOG_LINK", {kModel, s.member});
        host::ship::set_reference_context(kModel, s.attached, {{s.member, "", 0}, {d.plate, "", 0}});
        set_double(s.attached, "F2LOPOOF", 0.5);
        const int ends[2] = {object("F2CONNEC"), object("F2CONNEC")}, frames[2] = {d.fr10, d.fr12};
        // Pass 0 ties the member to FR10 and gives start, pass 1 ties it to FR12 and gives end. In
        // each pass the member and the connection share one F2CONNEC object, by CONNECTR and by
        // PHS_LINK.
        for (int i = 0; i < 2; ++i) {
            ship_objects::link({kModel, s.member}, "CONNECTR", "", {kModel, ends[i]});
            const int b = object("F2CXBOUN");
            ship_objects::link({kModel, b}, "HAS", "LOG_LINK", {kModel, s.member});
            ship_objects::link({kModel, b}, "HAS", "PHS_LINK", {kModel, ends[i]});
            // The frame stands before the member here, whereas the attachment above lists the
            // member first.
            host::ship::set_reference_context(kModel, b, {{frames[i], "", 0}, {s.member, "", 0}});
            (i == 0 ? s.start : s.end) = b;
        }
        // Takes neither a model nor a member. The segments close a rectangle of 1000 by 200, the
        // length of the trace by the height of the section.
        host::ship::set_member_contour({{{0, 0, 0}, {1000, 0, 0}},
                                        {{1000, 0, 0}, {1000, 200, 0}},
                                        {{1000, 200, 0}, {0, 200, 0}},
                                        {{0, 200, 0}, {0, 0, 0}}});
        ship_objects::checkpoint();
        return s;
    }

    // Six record lists (a zero in wanted leaves that one out).
    struct Lists {
        // Stack handles, zero for a list left out. groups() takes h[2] as keys, h[3] as one field
        // stack per key and h[4] as one element stack per key; from index 3 on the words are
        // themselves handles.
        std::array<int, 6> h{};
        explicit Lists(std::array<bool, 6> wanted = {true, true, true, true, true, true}) {
            int ier = 0;
            const int four = 4;
            for (std::size_t i = 0; i < 6; ++i)
                if (wanted[i]) gusini(&four, &h[i], &ier);
        }
        // A copy would end the same stacks a second time.
        Lists(const Lists&) = delete;
        Lists& operator=(const Lists&) = delete;
        ~Lists() {
            int ier = 0;
            for (std::size_t i = 0; i < 6; ++i) {
                if (!h[i]) continue;
                // The nested stacks go first, because their handles can be read only while the
                // outer stack exists.
                if (i >= 3)
                    for (int w : words(h[i])) gusend(&w, &ier);
                gusend(&h[i], &ier);
            }
        }
        // Empties every list, ending the stacks the groups held.
        void clear() {
            // Unlike the destructor, this leaves the outer handles in place for another call. The
            // nested stacks must be ended before gusemp, which drops the only words that name
            // them.
            int ier = 0;
            for (std::size_t i = 0; i < 6; ++i) {
                if (!h[i]) continue;
                if (i >= 3)
                    for (int w : words(h[i])) gusend(&w, &ier);
                gusemp(&h[i], &ier);
            }
        }
        int count(std::size_t i) const { return static_cast<int>(words(h[i]).size()); }
        std::vector<int> keys() const { return words(h[2]); }
        std::vector<ReadGroup> groups() const {
            std::vector<ReadGroup> out;
            const std::vector<int> k = words(h[2]), v = words(h[3]);
            const std::vector<int> e = h[4] ? words(h[4]) : std::vector<int>{};
            // The lists are joined by position. One shorter than the keys leaves the later groups
            // without that part: with three keys and two field stacks, the third group has no
            // fields.
            for (std::size_t g = 0; g < k.size(); ++g) {
                ReadGroup r;
                r.key = k[g];
                if (g < v.size()) r.fields = entries(v[g]);
                if (g < e.size()) r.elements = words(e[g]);
                out.push_back(r);
            }
            return out;
        }
    };
    // Meant for stacks of four-byte elements, as the buffer holds no more. Positions count from 1.
    // A zero handle or a failing gusinf gives an empty result, so a list left out counts as 0.
    static std::vector<int> words(int s) {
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
    static std::vector<std::pair<int, std::string>> entries(int s) {
        // An entry is a four-byte field number and 48 bytes of value, and the number alone decides
        // how the value is read. A real or integer field absent from these two lists would come
        // out as raw text.
        static const std::vector<int> reals = {27, 47, 94, 95, 157, 179, 185, 186, 228, 237, 238, 241};
        static const std::vector<int> integers = {32, 169, 230, 245, 257, 266};
        std::vector<std::pair<int, std::string>> out;
        int size = 0, n = 0, ier = 0;
        if (!s || gusinf(&s, &size, &n, &ier)) return out;
        for (int i = 1; i <= n; ++i) {
            unsigned char e[52];
            gusrea(&s, &i, e, &ier);
            const int field = static_cast<int>(host::load_be32(e));
            std::string v;
            if (std::find(reals.begin(), reals.end(), field) != reals.end()) {
                // Gives six decimals, so 3.5 reads as "3.500000" and an expected value has to be
                // written that way.
                v = std::to_string(host::load_be_f64(e + 4));
            } else if (std::find(integers.begin(), integers.end(), field) != integers.end()) {
                v = std::to_string(static_cast<std::int32_t>(host::load_be32(e + 4)));
            } else {
                v.assign(reinterpret_cast<const char*>(e + 4), 48);
                // For an all-blank value the search gives npos, and npos + 1 wraps to 0, so the
                // whole text is erased.
                v.erase(v.find_last_not_of(' ') + 1);
            }
            out.emplace_back(field, v);
        }
        return out;
    }
    std::size_t lists_before_ = 0;
};

}  // namespace hulparts_test
