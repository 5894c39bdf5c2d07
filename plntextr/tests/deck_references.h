#pragma once
// A deck plate of the ship fixture's plate P for the reference lines: over x 0..4, y 0..3 at
// z = -5 below the view plane (z = 0), its second skin at z = -3.5 (the offset, beyond the model's
// curve tolerance of 1), and reference planes and faces of the structure around it.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "host/decl/decl.h"
#include "host/model/model.h"
#include "host/model/skins.h"
#include "host/objects/objects.h"
#include "host/ship/plate_extrusions.h"
#include "host/ship/ship_services.h"

// The declarations with the reference-line setting on or off.
inline void reference_line_setting(bool lines) {
    host::decl::reset();
    ASSERT_TRUE(host::decl::load_text(std::string("[VLKJQR]\nVLKJQR.REF_LINE LOGICAL ") +
                                      (lines ? ".TRUE." : ".FALSE.") + "\n"));
}

class DeckReferences {
  public:
    using P3 = std::array<double, 3>;
    static constexpr double kDeck = -5.0, kOffset = 1.5, kSecond = kDeck + kOffset;

    explicit DeckReferences(int plate = 0) : plate_(plate) {}
    void set_plate(int plate) { plate_ = plate; }

    int plane(const P3& o, const P3& u, const P3& v) {
        const std::array<double, 9> def{o[0], o[1], o[2], u[0], u[1], u[2], v[0], v[1], v[2]};
        int e = 0;
        EXPECT_EQ(host::model::make_plane(m(), def, &e), 0);
        return e;
    }
    // A rectangular face on a plane: the corner o, the sides a and b.
    int face(const P3& o, const P3& a, const P3& b) {
        const int basis = plane(o, a, b);
        const P3 c[4] = {o, {o[0] + a[0], o[1] + a[1], o[2] + a[2]},
                         {o[0] + a[0] + b[0], o[1] + a[1] + b[1], o[2] + a[2] + b[2]},
                         {o[0] + b[0], o[1] + b[1], o[2] + b[2]}};
        std::vector<int> edges;
        for (int k = 0; k < 4; ++k) {
            int e = 0;
            EXPECT_EQ(host::model::make_line(m(), c[k].data(), 1, c[(k + 1) % 4].data(), 1, &e), 0);
            edges.push_back(e);
        }
        int f = 0;
        EXPECT_EQ(host::model::make_face(m(), basis, edges, &f), 0);
        parts_ = edges;
        parts_.push_back(basis);
        parts_.push_back(f);
        return f;
    }

    // The plate with its reference point, direction and offset, support and skins. The first skin
    // is narrower (y 0..2) than the second (y 0..3), so that the trace tells them apart in the view.
    void lay(const P3& reference, const P3& direction) {
        host::ship::set_extent(1, plate_, kOffset, true, direction, reference);
        host::ship::set_geometry_word(1, plate_, face({0, 0, kDeck}, {4, 0, 0}, {0, 3, 0}));
        first_skin = face({0, 0, kDeck}, {4, 0, 0}, {0, 2, 0});
        skin_parts.insert(parts_.begin(), parts_.end());
        second_skin = face({0, 0, kSecond}, {4, 0, 0}, {0, 3, 0});
        skin_parts.insert(parts_.begin(), parts_.end());
        host::ship::set_plate_profile(1, plate_, first_skin, second_skin);
    }
    // A reference plane named through an object of the structure.
    int named_plane(const P3& o, const P3& u, const P3& v, const char* identifier) {
        const int p = plane(o, u, v);
        int ier = 0;
        EXPECT_NE(host::objects::create(1, "F2PLIMIT", &ier, {}, {}, identifier, p), 0);
        host::objects::checkpoint();
        return p;
    }
    // A frame plane x = const across the deck.
    int frame(double x, const char* identifier = "*FR") {
        return named_plane({x, 0, 0}, {0, 1, 0}, {0, 0, 1}, identifier);
    }

    int first_skin = 0, second_skin = 0;
    std::set<int> skin_parts;  // the skins' faces, planes and edges

  private:
    static host::model::Model& m() { return *host::model::slot(1); }
    int plate_ = 0;
    std::vector<int> parts_;  // those of the last face made
};
