#pragma once
// A small piping project for the tests of the module: the process set-up in object model 1 with
// two standards, two piping classes, the design-rule tables (weld, shop fabrication,
// function rules, a function table of the piping class) and the process object's compatibility
// rows, every object in the application "SETUP".
//
// Standards "STDA" and "STDB" carry, per attribute, a design column and an element column (the
// element values are the 8-character codes of the catalogue):
//   PRJSIZE  NOM_SIZE (C008) -> ENC_SIZE (C008)   "DN15".."DN100" -> "S015".."S100" (STDB: to 50)
//   PRJENDS  END_TYPE (C008) -> ENC_ENDS (C008)   "BUTTWELD" "SOCKETWD" "FLANGED" -> "BW" "SW" "FL"
//   PRJRATNG RATING   (I)    -> ENC_RATG (C008)   150 300 600 -> "R150" "R300" "R600"
//   PRJSCH   SCHEDULE (C008) -> ENC_SCH  (C008)   "SCH40" "SCH80" -> "S40" "S80"
//   PRJWALL  WALL     (R)    -> ENC_WALL (C008)   3.91 6.35 -> "   3.910" "   6.350"
// and "PIPEDIM " (SIZE, SCH, OD, WALL) rows for a few sizes.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "host/endian.h"
#include "host/extract/piping_tables.h"
#include "host/extract/standard_tables.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "host/tests/model_fixture.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

class ProjectFixture : public ModelTest {
  protected:
    static constexpr int kDocument = 1;      // the process set-up document (object model)
    static constexpr int kOtherDocument = 2;  // another document, current before each call

    struct Project {
        int stda = 0, stdb = 0;            // standards
        int pspec_a = 0, pspec_b = 0;        // piping classes "PS-A", "PS-B"
        int weld = 0, weld2 = 0;           // "WELD-RULES", "WELD-RULES-2" (WLDTABLE)
        int sfab = 0;                      // "SHOP-RULES" (SFTABLE)
        int functions = 0;                 // "FUNC-A" of catalogue "CAT-A" (FNCTABLE)
        int pspec_functions = 0;            // "PSFN-A" (RHPRFMTS)
        int process = 0;                   // the process object with the compatibility rows
    };

    void SetUp() override {
        ModelTest::SetUp();
        drafting_model(kDocument);
        drafting_model(kOtherDocument);
        namespace objects = host::objects;
        objects::clear();
        host::extract::reset_standard_tables();
        host::extract::reset_piping_tables();
        host::piping::reset();
        host::journal::reset();
        jele_current = 0;
        for (const char* c : {"STANDARD", "PSPEC", "WLDTABLE", "SFTABLE", "BRTABLE", "PDTABLE", "RHPRFMTS",
                              "FNCTABLE", "PROCESS", "PIPE", "PIPEPART", "CONNECTR"})
            objects::define_class(c);
        host::extract::set_translation_columns("PRJSIZE", "NOM_SIZE", "ENC_SIZE");
        host::extract::set_translation_columns("PRJENDS", "END_TYPE", "ENC_ENDS");
        host::extract::set_translation_columns("PRJRATNG", "RATING", "ENC_RATG");
        host::extract::set_translation_columns("PRJSCH", "SCHEDULE", "ENC_SCH");
        host::extract::set_translation_columns("PRJWALL", "WALL", "ENC_WALL");
        host::piping::set_setup("PROCESS", {11, kDocument, 13, 4101});
        host::piping::set_setup("SHARED", {21, kDocument, 23, 4102});
        host::piping::set_setup("PIPECAT", {31, kDocument, 33, 4103});
        build_project();
        host::objects::checkpoint();
        select(kOtherDocument);
    }
    void TearDown() override {
        for (int& h : lists_) release(&h);
        lists_.clear();
        host::piping::reset();
        host::extract::reset_standard_tables();
        host::extract::reset_piping_tables();
        host::objects::clear();
        host::journal::reset();
        jele_current = 0;
        guerjo();
        ModelTest::TearDown();
    }

    // ---- Building the project ------------------------------------------------------------------

    using Value = host::objects::Value;
    static host::objects::TableColumn texts(const char* name, std::vector<std::string> v, const char* type = "C040") {
        host::objects::TableColumn c{name, type, {}};
        for (std::string& s : v) c.values.emplace_back(std::move(s));
        return c;
    }
    static host::objects::TableColumn reals(const char* name, std::vector<double> v) {
        host::objects::TableColumn c{name, "R", {}};
        for (double d : v) c.values.emplace_back(d);
        return c;
    }
    static host::objects::TableColumn integers(const char* name, std::vector<int> v) {
        host::objects::TableColumn c{name, "I", {}};
        for (int i : v) c.values.emplace_back(std::int64_t(i));
        return c;
    }

    // An object of a class in the set-up document, named (16) and identified (72) as given.
    int make(const char* cls, std::string_view name = {}, int document = kDocument) {
        int ier = 0;
        const int o = host::objects::create(document, cls, &ier, {}, name, name);
        EXPECT_NE(o, 0) << cls << " " << ier;
        host::objects::set_application(document, o, "SETUP");
        return o;
    }
    void table(int object, const char* attribute, std::vector<host::objects::TableColumn> columns,
               int document = kDocument) {
        host::objects::set_table(document, object, attribute, std::move(columns));
    }
    // A project table: its name attribute "PRJBNAME" (and "PRJTNAME" with a catalogue).
    int project_table(const char* cls, const char* name, const char* catalogue = nullptr) {
        const int o = make(cls);
        table(o, "PRJBNAME", {texts("NAME", {name})});
        if (catalogue) table(o, "PRJTNAME", {texts("CATNAME", {catalogue}), texts("NAME", {name})});
        return o;
    }

    int standard(const char* name, bool short_sizes) {
        const int s = make("STANDARD", name);
        std::vector<std::string> nominal{"DN15", "DN20", "DN25", "DN50", "DN100"};
        std::vector<std::string> codes{"S015", "S020", "S025", "S050", "S100"};
        if (short_sizes) {
            nominal.resize(4);
            codes.resize(4);
        }
        table(s, "PRJSIZE", {texts("NOM_SIZE", nominal, "C008"), texts("ENC_SIZE", codes, "C008")});
        table(s, "PRJENDS", {texts("END_TYPE", {"BUTTWELD", "SOCKETWD", "FLANGED"}, "C008"),
                             texts("ENC_ENDS", {"BW", "SW", "FL"}, "C008")});
        table(s, "PRJRATNG", {integers("RATING", {150, 300, 600}), texts("ENC_RATG", {"R150", "R300", "R600"}, "C008")});
        table(s, "PRJSCH", {texts("SCHEDULE", {"SCH40", "SCH80"}, "C008"), texts("ENC_SCH", {"S40", "S80"}, "C008")});
        table(s, "PRJWALL", {reals("WALL", {3.91, 6.35}), texts("ENC_WALL", {"   3.910", "   6.350"}, "C008")});
        table(s, "PIPEDIM ", {texts("SIZE", {"S015", "S050", "S050", "S100"}), texts("SCH", {"S40", "S40", "", "S40"}),
                              reals("OD", {21.3, 60.3, 60.3, 114.3}), reals("WALL", {2.77, 3.91, 5.54, 6.02})});
        return s;
    }

    void build_project() {
        p_.stda = standard("STDA", false);
        p_.stdb = standard("STDB", true);
        p_.pspec_a = make("PSPEC", "PS-A");
        table(p_.pspec_a, "SPCDATA", {texts("STANDARD", {"STDA"})});
        table(p_.pspec_a, "PRJFNAMS", {texts("CATNAME", {"CAT-B", "CAT-A"}), texts("NAME", {"FUNC-B", "FUNC-A"})});
        table(p_.pspec_a, "RHPFNAMS", {texts("NAME", {"PSFN-A"})});
        table(p_.pspec_a, "PRJSNAMS", {texts("NAME", {"SHOP-RULES"})});
        table(p_.pspec_a, "PRJWNAMS", {texts("NAME", {"WELD-RULES"})});
        p_.pspec_b = make("PSPEC", "PS-B");
        table(p_.pspec_b, "SPCDATA", {texts("STANDARD", {"STDB"})});

        p_.weld = project_table("WLDTABLE", "WELD-RULES");
        table(p_.weld, "PRJWRULS",
              {texts("FABSITE", {"SHOP", "SHOP", "FIELD"}), texts("ENDS1", {"BW", "BW", "SW"}),
               texts("ENDS2", {"BW", "SW", "BW"}), reals("WALL1", {0.0, 0.0, 0.0}), reals("WALL2", {10.0, 5.0, 10.0}),
               texts("WELDTYPE", {"BUTT", "SOCKET", "FIELD-SOCKET"})});
        p_.weld2 = project_table("WLDTABLE", "WELD-RULES-2");
        table(p_.weld2, "PRJWRULS",
              {texts("FABSITE", {"SHOP"}), texts("ENDS1", {"BW"}), texts("ENDS2", {"BW"}), reals("WALL1", {0.0}),
               reals("WALL2", {20.0}), texts("WELDTYPE", {"BUTT-2"})});
        p_.sfab = project_table("SFTABLE", "SHOP-RULES");
        table(p_.sfab, "PRJSRULS", {texts("SIZE1", {"S015", "S050"}), texts("SIZE2", {"S025", "S100"}),
                                    texts("ENDS", {"SW", "BW"})});

        p_.functions = project_table("FNCTABLE", "FUNC-A", "CAT-A");
        table(p_.functions, "PRJFRULS",
              {texts("PROCFUNC", {"ISOLATE", "ISOLATE", "CONTROL", "DRAIN"}),
               texts("SIZE1", {"S015", "S050", "", "S015"}, "C008"), texts("SIZE2", {"S025", "S100", "", "S020"}, "C008"),
               texts("MECHFUNC", {"GATE", "BALL", "GLOBE", "GATE"})});
        p_.pspec_functions = project_table("RHPRFMTS", "PSFN-A");
        table(p_.pspec_functions, "RHPJFTBR",
              {texts("PROCFUNC", {"ISOLATE", "CONTROL"}, "C008"), texts("SIZE1", {"S015", ""}, "C008"),
               texts("SIZE2", {"S050", ""}, "C008"), texts("MECHFUNC", {"GATE", "GLOBE"}, "C008")});

        p_.process = make("PROCESS", "PROCESS-1");
        table(p_.process, "PRJCMPT ",
              {texts("SPEC1", {"PS-A", "PS-A", "PS-B"}), texts("STANDRD1", {"STDA", "STDA", "STDB"}),
               texts("SPEC2", {"PS-A", "PS-B", "PS-B"}), texts("STANDRD2", {"STDA", "STDB", "STDB"})});
        table(p_.process, "RHPRCMPX",
              {texts("KEYNAME", {"PRJRATNG", "PRJENDS"}, "C008"), integers("OFFSET", {0, 2}), integers("COUNT", {2, 1})});
    }

    // ---- Calls ---------------------------------------------------------------------------------

    static void select(int document) {
        int previous = 0, ier = 0;
        const int one = 1;
        gj0eox(&one, &document, &previous, &ier);
    }
    static int current() { return host::objects::current_model(); }

    // The 40-character texts of a list, trailing blanks dropped.
    static std::vector<std::string> list_texts(int list) {
        std::vector<std::string> out;
        int count = 0, ier = 0;
        if (list <= 0 || pipspc::list_count(list, &count, &ier)) return out;
        for (int i = 1; i <= count; ++i) {
            pipspc::Text40 t;
            if (pipspc::read_entry(list, i, t.data(), t.size(), &ier)) break;
            out.emplace_back(t.text());
        }
        return out;
    }
    // A list the test frees at the end.
    int keep(int list) {
        if (list > 0) lists_.push_back(list);
        return list;
    }
    static void release(int* h) {
        int ier = 0;
        if (*h > 0) gusend(h, &ier);
        *h = 0;
    }
    // A new list of 8-byte reals.
    int real_list(std::initializer_list<double> values) {
        int h = 0, ier = 0;
        EXPECT_EQ(pipspc::new_list(8, &h, &ier), 0);
        for (double v : values) {
            unsigned char word[8];
            host::store_be_f64(word, v);
            int at = 0;
            guspus(&h, word, &at, &ier);
        }
        return keep(h);
    }

    Project p_;
    std::vector<int> lists_;
};
