/*
 * Fills a small part structure, runs the volume update on it and reads back the boxes it leaves. A
 * test calls open_structure first, then part, model and instance to add rows, then update_model or
 * update_part, and checks the result through volume and its short forms. Identifiers pass through
 * id everywhere, so rows, storage places and calls agree on the same blank-padded bytes. The
 * host's session, model and space-request state is shared by the whole process, which is why it is
 * reset both on opening and in TearDown. Helpers that assert leave only themselves, so a derived
 * SetUp checks for a skip or fatal failure before it goes on.
 */
#pragma once
// A data-management session on SQLite or PostgreSQL holding a small product structure, with the
// volume update's entries bound by name and the stored volumes read back through a cursor of the
// test's own.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/decl/decl.h"
#include "host/endian.h"
#include "host/lists/lists.h"
#include "host/mmsession/mmsession.h"
#include "host/mmsession/references.h"
#include "host/mmsession/session_start.h"
#include "host/model/model.h"
#include "host/spacereq/spacereq.h"
#include "pdqryobj/tests/host_session.h"
#include "spaceops/spaceops.h"

namespace sptest {

using pdqtest::pad;
using Box = std::array<double, 6>;  // xmin, xmax, ymin, ymax, zmin, zmax

inline const host::Bound<decltype(csbubb)> ubb{"SPACEOPS", "CSBUBB"};
inline const host::Bound<decltype(csbubb2)> ubb2{"SPACEOPS", "CSBUBB2"};
inline const host::Bound<decltype(csbrbk)> rbk{"SPACEOPS", "CSBRBK"};

// 8-byte identifiers of the fixture: parts, models and instances.
inline std::string id(const std::string& s) { return pad(s, 8); }
// The $COMPID of a part's own row in PART_LIST. It is exactly 8 characters, so it is passed
// without padding.
inline const std::string kPartRow = "00000000";

// Host stacks of the tests: of 4-byte integers, of 8-byte identifiers; their elements read back
// (trailing blanks cut when asked); freed.
inline int int_stack(const std::vector<int>& v) {
    // The element size is fixed when the stack is made, and each push hands over that many bytes.
    // The caller owns the stack returned and frees it with drop.
    const int four = 4;
    int s = 0, ier = 0, pos = 0;
    gusini(&four, &s, &ier);
    for (int x : v) {
        unsigned char b[4];
        // Big-endian, as ints reads it back: 258 is stored as 00 00 01 02.
        host::store_be32(b, std::uint32_t(x));
        guspus(&s, b, &pos, &ier);
    }
    return s;
}
inline int id_stack(const std::vector<std::string>& ids) {
    const int eight = 8;
    int s = 0, ier = 0, pos = 0;
    gusini(&eight, &s, &ier);
    // The temporary from id lives until the end of the call, so its pointer is valid while guspus
    // runs.
    for (const auto& i : ids) guspus(&s, id(i).data(), &pos, &ier);
    return s;
}
inline std::vector<std::string> elements(int s, bool trim = false) {
    std::vector<std::string> out;
    // Stack number 0 means no stack and gives an empty result.
    if (s == 0) return out;
    int size = 0, n = 0, ier = 0;
    gusinf(&s, &size, &n, &ier);
    // Stack positions count from 1, so the last element is at n.
    for (int i = 1; i <= n; ++i) {
        std::string e(std::size_t(size), ' ');
        gusrea(&s, &i, e.data(), &ier);
        out.push_back(trim ? std::string(host::rtrim(e)) : e);
    }
    return out;
}
inline std::vector<int> ints(int s) {
    std::vector<int> out;
    // Only for stacks of 4-byte elements. The cast to a signed type restores negatives: FF FF FF
    // FF comes back as -1.
    for (const auto& e : elements(s)) out.push_back(std::int32_t(host::load_be32(e.data())));
    return out;
}
// A text with its 2-byte length in front, as the profile store takes it.
inline std::string lp(const std::string& s) {
    // The count is big-endian and leaves out its own 2 bytes: "AB" becomes 00 02 41 42. It has 16
    // bits, so the text may be at most 65535 bytes long.
    std::string v(s.size() + 2, ' ');
    host::store_be16(v.data(), std::uint16_t(s.size()));
    std::memcpy(v.data() + 2, s.data(), s.size());
    return v;
}
inline void drop(std::initializer_list<int*> stacks) {
    int ier = 0;
    for (int* s : stacks)
        if (*s) gusend(s, &ier), *s = 0;
}

// A variable of the global pool: its name and its value in the pool's length-prefixed form.
inline const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{
    "PDVARVWS", "DMPARW"};
inline std::string pool_text(const std::string& s) {
    // The same layout as lp gives; v.size() therefore counts the prefix too, and set_pool passes
    // that size.
    std::string v(s.size() + 2, ' ');
    host::store_be16(v.data(), std::uint16_t(s.size()));
    std::memcpy(v.data() + 2, s.data(), s.size());
    return v;
}

// A derived fixture that overrides TearDown clears its own state first and then calls this one,
// since the database session ends here.
class SpaceSession : public pdqtest::HostSession {
protected:
    void set_pool(const std::string& name, const std::string& value) {
        const std::string n = pool_text(name), v = pool_text(value);
        const int global = 2;
        int ier = 0;
        ASSERT_EQ(dmparw(&global, n.data(), v.data(), &ier, n.size(), v.size()), 0) << ier;
    }
    void open_structure(const std::string& decl = "", const std::string& schema = "") {
        // The extra declarations follow a complete line, and each of them must end with its own
        // newline as well.
        open(schema, "VLKQLMA.NEW_MATRIX STRING YES\n" + decl);
        // A failed ASSERT inside open returns only from open, so the outcome is asked for here
        // before host state is touched.
        if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
        host::mmsession::reset();
        host::model::clear_all();
        host::spacereq::reset();
        // The host's multi-model session runs, as it does when the space-request application calls.
        host::mmsession::start_session();
    }
    void TearDown() override {
        host::model::clear_all();
        host::mmsession::reset();
        host::spacereq::reset();
        pdqtest::HostSession::TearDown();
    }

    std::string hexs(const std::string& s) {
        static const char* digits = "0123456789ABCDEF";
        std::string out = "X'";
        // Taking the bytes as unsigned keeps the digit index in range for values from 80 hex up.
        // The padded identifier "M1" gives X'4D31202020202020'.
        for (unsigned char c : s) out += {digits[c >> 4], digits[c & 15]};
        return out + "'";
    }
    // std::to_string keeps six decimals, so 0.1234567 is stored as 0.123457. Placements should use
    // values that six decimals hold exactly, as expect_box compares to 1e-9.
    std::string num(double v) { return std::to_string(v); }

    void part(const std::string& p) {
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".PART_LIST ($COID, $COMPID, S_PART_NUMBER) VALUES (" + hexs(id(p)) +
                       ", '" + kPartRow + "', '" + p + "')"),
                  0);
    }
    // A model row of a part, and its geometry stored for the model reader: lines between the points
    // given as (low, high) corner pairs.
    void model(const std::string& p, const std::string& m, const std::vector<Box>& boxes, double unit = 1.0) {
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, S_TYPE_REP) VALUES (" + hexs(id(p)) +
                       ", " + hexs(id(m)) + ", 'GEOMETRY')"),
                  0);
        // Kept apart from the row, so that a test can replace the geometry of an existing model by
        // calling store_geometry alone, without inserting the row twice.
        store_geometry(p, m, boxes, unit);
    }
    void store_geometry(const std::string& p, const std::string& m, const std::vector<Box>& boxes, double unit = 1.0) {
        auto model = host::model::make_model(100000.0, unit);
        for (const Box& b : boxes) {
            // A Box lists low and high per axis, so the corners take every other value: {0, 10, 0,
            // 20, 0, 5} gives a line from (0, 0, 0) to (10, 20, 5), whose extent is the box.
            const double lo[3] = {b[0], b[2], b[4]}, hi[3] = {b[1], b[3], b[5]};
            int e = 0;
            ASSERT_EQ(host::model::make_line(*model, lo, 1, hi, 1, &e), 0);
        }
        // The place is a run of fixed-width fields without separators, so each part has to be
        // padded to its full width.
        const std::string place = pad("VLKDBMS", 8) + env8_ + pad("VELKA_MODEL", 18) + id(p) + id(m);
        host::mmsession::store("DBMS", place, host::model::image(*model));
    }
    // An instance of part `placed` in assembly `holder`, placed by a 3 x 3 matrix and a translation.
    void instance(const std::string& holder, const std::string& inst, const std::string& placed,
                  const std::array<double, 12>& t, int version = 0, const std::string& coname = "") {
        std::string cols = "$COID, $COMPID, $COID_REF, $CONAME, $TYPE, C_VERSION", vals;
        // An empty coname refers to the PART_LIST of the test's own environment.
        vals = hexs(id(holder)) + ", " + hexs(id(inst)) + ", " + hexs(id(placed)) + ", '" +
               (coname.empty() ? env8_ + ".PART_LIST" : coname) + "', 'VLKASS', " + std::to_string(version);
        for (int k = 0; k < 12; ++k) {
            // Column numbers have two digits: k = 8 gives C_MAT09 and k = 9 gives C_MAT10. The
            // matrix fills 01 to 09 and the translation 10 to 12.
            cols += std::string(", C_MAT") + (k < 9 ? "0" : "") + std::to_string(k + 1);
            vals += ", " + num(t[std::size_t(k)]);
        }
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".$EXT (" + cols + ") VALUES (" + vals + ")"), 0);
    }
    void commit() { ASSERT_EQ(exec("COMMIT WORK"), 0); }

    // Six double columns of a row; nothing when the row is missing or any value is null.
    std::optional<Box> volume(const std::string& table, const std::string& coid, const std::string& compid,
                              const std::string& prefix = "") {
        qdbtest::Da da(6);
        // In the order of Box, so one index serves the name, the descriptor slot and the result.
        // The prefix goes in front, as in REF_XMIN.
        static const char* names[6] = {"XMIN", "XMAX", "YMIN", "YMAX", "ZMIN", "ZMAX"};
        std::string select;
        for (int k = 0; k < 6; ++k) {
            da.type(k, 481, 8);
            select += std::string(k ? ", " : "") + prefix + names[k];
        }
        const int len = int(qdb::sqlda_size(6));
        // FETCH finds the descriptor by the name VOL_BACK, so da must outlive that binding, which
        // dmlabd removes before the return. The 10 and 8 are the lengths of the two texts.
        EXPECT_EQ(pdqtest::dmlabw("DESCRIPTOR", "VOL_BACK", da.get(), &len, pair_, 10, 8, std::size_t(len)), 0);
        EXPECT_EQ(exec("DECLARE VB CURSOR FOR SELECT " + select + " FROM " + env_ + "." + table + " WHERE $COID = " +
                       hexs(coid) + " AND $COMPID = " + hexs(compid)),
                  0);
        EXPECT_EQ(exec("OPEN VB"), 0);
        std::optional<Box> out;
        // A nonzero code, as for a missing row, leaves the result empty.
        if (exec("FETCH VB USING DESCRIPTOR :VOL_BACK") == 0) {
            Box b{};
            bool null = false;
            for (int k = 0; k < 6; ++k) {
                // A negative indicator marks a null. One null among the six discards the whole
                // box, so a half-filled row never passes for a volume.
                if (da.ind(k) < 0) null = true;
                b[std::size_t(k)] = host::load_be_f64(da.data(k));
            }
            if (!null) out = b;
        }
        // Run whether or not a row came, so that the next call can declare VB again. The checks
        // above are EXPECTs and do not skip this.
        exec("CLOSE VB");
        exec("PURGE VB");
        pdqtest::dmlabd("VOL_BACK", pair_, 8);
        return out;
    }
    // The key "CSB ENC " is 8 characters with its last blank. The same BOUNDING_BOX row holds the
    // REF_ and the ASS_ columns, so the prefix alone tells this box from the assembly's.
    std::optional<Box> reference(const std::string& p) { return volume("BOUNDING_BOX", id(p), "CSB ENC ", "REF_"); }
    std::optional<Box> assembly(const std::string& p) { return volume("BOUNDING_BOX", id(p), "CSB ENC ", "ASS_"); }
    std::optional<Box> placed(const std::string& holder, const std::string& inst) {
        return volume("$EXT", id(holder), id(inst));
    }
    std::optional<Box> model_columns(const std::string& p, const std::string& m) {
        return volume("VELKA_MODEL", id(p), id(m), "C_");
    }

    int update_model(const std::string& p, const std::string& m, std::string* file = nullptr, int* ier = nullptr) {
        char name[255];
        // Starts at -1 so that a code the entry did not set is not taken for success.
        int e = -1;
        const std::string table = pad("VELKA_MODEL", 18);
        // The trailing numbers are the lengths of the character arguments, in the same order, and
        // must change with them.
        const int r = ubb2(id(p).data(), id(m).data(), env8_.data(), table.data(), name, &e, 8, 8, 8, 18, sizeof name);
        // Takes all 255 characters without looking for a terminator; trimming is left to the
        // caller.
        if (file) *file = std::string(name, sizeof name);
        if (ier) *ier = e;
        return r;
    }
    int update_part(const std::string& p, int* ier = nullptr) {
        int e = -1;
        const std::string table = pad("PART_LIST", 18);
        // Addresses the row that part inserts: the same $COID, with kPartRow as $COMPID.
        const int r = ubb(id(p).data(), kPartRow.data(), env8_.data(), table.data(), &e, 8, 8, 8, 18);
        if (ier) *ier = e;
        return r;
    }
};

inline void expect_box(const std::optional<Box>& got, const Box& want) {
    // Returns before the empty optional is read. It ends only this helper, and the calling test
    // goes on.
    ASSERT_TRUE(got.has_value());
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR((*got)[k], want[k], 1e-9) << "value " << k;
}

// Twelve values in the order instance writes them: nine of the matrix, then the translation.
constexpr std::array<double, 12> kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
inline std::array<double, 12> moved(double x, double y, double z) { return {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z}; }
// A quarter turn about Z, then the translation.
inline std::array<double, 12> turned(double x, double y, double z) { return {0, -1, 0, 1, 0, 0, 0, 0, 1, x, y, z}; }

}  // namespace sptest
