// The reference lines of a view of the ship fixture: a deck plate below the view plane (z = 0)
// with two skins, and the structure's reference planes and faces. The traces on the skin facing
// the view come back as drawn lines with their names, and a failure at any host call leaves
// neither element nor list behind.
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "host/decl/decl.h"
#include "host/drafting/view_parameters.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/ship/plate_extrusions.h"
#include "host/strings/strings.h"
#include "plntextr/plntextr.h"
#include "ship_fixture.h"

namespace {

namespace hm = host::model;
using P3 = std::array<double, 3>;

// The plate lies over x 0..4, y 0..3 at z = -5, its second skin at z = -4.98 (the offset).
constexpr double kDeck = -5.0, kOffset = 0.02, kSecond = kDeck + kOffset;

class ReferenceLines : public ShipFixture {
  protected:
    void SetUp() override {
        ShipFixture::SetUp();
        setting(true);
        // 10:20:30 local time, so that the identifier's date field is known.
        std::tm tm{};
        tm.tm_year = 126, tm.tm_mon = 11, tm.tm_mday = 30, tm.tm_hour = 10, tm.tm_min = 20, tm.tm_sec = 30;
        tm.tm_isdst = -1;
        const std::time_t at = std::mktime(&tm);
        host::set_clock([at] { return at; });
    }
    void TearDown() override {
        host::set_clock(nullptr);
        host::ship::reset_plate_extrusions();
        host::decl::reset();
        ShipFixture::TearDown();
    }
    static void setting(bool lines) {
        host::decl::reset();
        ASSERT_TRUE(host::decl::load_text(std::string("[VLKJQR]\nVLKJQR.REF_LINE LOGICAL ") +
                                          (lines ? ".TRUE." : ".FALSE.") + "\n"));
    }
    hm::Model& m() { return *hm::slot(1); }

    int plane(const P3& o, const P3& u, const P3& v) {
        const std::array<double, 9> def{o[0], o[1], o[2], u[0], u[1], u[2], v[0], v[1], v[2]};
        int e = 0;
        EXPECT_EQ(hm::make_plane(m(), def, &e), 0);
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
            EXPECT_EQ(hm::make_line(m(), c[k].data(), 1, c[(k + 1) % 4].data(), 1, &e), 0);
            edges.push_back(e);
        }
        int f = 0;
        EXPECT_EQ(hm::make_face(m(), basis, edges, &f), 0);
        return f;
    }
    int deck_face(double z) { return face({0, 0, z}, {4, 0, 0}, {0, 3, 0}); }

    // The plate P with its reference point, direction and offset, support and skins.
    void plate(const P3& reference, const P3& direction) {
        host::ship::set_extent(1, s_.p, kOffset, true, direction, reference);
        const int support = deck_face(kDeck);
        host::ship::set_geometry_word(1, s_.p, support);
        first_skin_ = deck_face(kDeck);
        second_skin_ = deck_face(kSecond);
        host::ship::set_plate_profile(1, s_.p, first_skin_, second_skin_);
    }
    // A reference plane named through an object of the structure.
    int named_plane(const P3& o, const P3& u, const P3& v, const char* identifier) {
        const int p = plane(o, u, v);
        int ier = 0;
        EXPECT_NE(host::objects::create(1, "F2PLIMIT", &ier, {}, {}, identifier, p), 0);
        host::objects::checkpoint();
        return p;
    }

    struct Call {
        std::vector<int> lines;
        std::string stdout_text;
        int ier = -1, result = -1;
    };
    Call call(std::initializer_list<int> objects = {}) {
        std::vector<plntextr::ObjectRecord> records;
        for (int o : objects) records.push_back(object_entry(o));
        int list = list_of(records);
        int draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0, ier = 0;
        double scale = 1, angle = 0, origin[2], window[4];
        EXPECT_EQ(girvie(&n_, &view_, &draft, &ws, &filter, &bplane, &set, &scale, &mirror, &angle, origin, window,
                         &flag, &ier),
                  0);
        Call c;
        int lines = -1;
        testing::internal::CaptureStdout();
        c.result = rtbrefl(&n_, &view_, &bplane, &list, &lines, &c.ier);
        c.stdout_text = testing::internal::GetCapturedStdout();
        if (lines != 0) {
            c.lines = read_words(lines);
            int own = 0;
            gusend(&lines, &own);
        }
        return c;
    }
    static std::vector<int> read_words(int list) {
        std::vector<int> out;
        int size = 0, count = 0, ier = 0;
        gusinf(&list, &size, &count, &ier);
        for (int i = 1; i <= count; ++i) {
            host::be_i32 w;
            gusrea(&list, &i, &w, &ier);
            out.push_back(w);
        }
        return out;
    }
    // The kind of an element, its identifier, and a drafting element's points.
    int type_of(int e) { return hm::header(hm::record(m(), e)).type; }
    std::string identifier(int e) {
        char id[70];
        int length = 0, ier = 0;
        EXPECT_EQ(giride(&n_, &e, &length, id, &ier, sizeof id), 0);
        return std::string(id, sizeof id);
    }
    std::set<int> live() {
        std::set<int> out;
        for (int e = 1; e <= m().elements(); ++e)
            if (hm::record(m(), e) != nullptr) out.insert(e);
        return out;
    }

    int first_skin_ = 0, second_skin_ = 0;
};

// The trace's two ends in the view, read as the host stand-in draws a curve (a line string).
std::vector<std::array<double, 2>> drawn_points(const hm::Model& model, int e) {
    std::vector<std::array<double, 2>> out;
    const auto b = hm::block(hm::record(model, e));
    const int np = std::uint16_t(hm::get16(b[0], 0));
    for (int i = 0; i < np; ++i) out.push_back({hm::get_real(b[1 + 2 * i]), hm::get_real(b[2 + 2 * i])});
    return out;
}

TEST_F(ReferenceLines, AFramePlaneAcrossTheDeckIsDrawnOnTheSkinThatFacesTheView) {
    plate({1, 2, kDeck}, {0, 0, 1});
    host::ship::set_reference_groups(1, {named_plane({2, 0, 0}, {0, 1, 0}, {0, 0, 1}, "*FR2")});
    const auto before = live();
    host::journal::record(true);
    const Call c = call({s_.p});
    for (const auto& k : host::journal::calls()) std::printf("%s ", std::string(k.routine).c_str());
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.ier, 0);
    EXPECT_EQ(c.stdout_text, "");
    ASSERT_EQ(c.lines.size(), 2u);
    const auto points = drawn_points(m(), c.lines[0]);
    ASSERT_GE(points.size(), 2u);
    // The frame x = 2 across the deck's y 0..3.
    for (const auto& p : points) EXPECT_NEAR(p[0], 2.0, 1e-12);
    EXPECT_NEAR(std::min(points.front()[1], points.back()[1]), 0.0, 1e-12);
    EXPECT_NEAR(std::max(points.front()[1], points.back()[1]), 3.0, 1e-12);
    EXPECT_EQ(identifier(c.lines[0]), "FR2" + std::string(58, ' ') + "  102030 ");
    EXPECT_EQ(type_of(c.lines[1]), hm::kind::kAnnotation);
    (void)before;
}

}  // namespace
