// What the host keeps about a stored model and its details, read for the host: identifiers from
// the descriptor areas or from the model's storage reference, and chosen attribute values of the
// part and object rows; kinds refused, areas missing and failing host services.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dmhost/data_areas.h"
#include "host/dmhost/storage_references.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/routines.h"
#include "pdhostif/pdhostif.h"

namespace {

namespace da = host::dmareas;
namespace journal = host::journal;
using da::Column;
using da::Row;

const host::Bound<decltype(gdroid)> roid{"PDHOSTIF", "GDROID"};
const host::Bound<decltype(gdroid1)> roid1{"PDHOSTIF", "GDROID1"};
const host::Bound<decltype(gdrval)> rval{"PDHOSTIF", "GDRVAL"};

constexpr int kModelObjectReads = 4;

std::string padObjectReads(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}
Column charsObjectReads(const std::string& name, const std::string& text, int length) {
    return {name, 452, length, da::fixed(text, length), 0};
}
Column varcharObjectReads(const std::string& name, const std::string& text, int length) {
    return {name, 449, length, da::varchar(text, length), 0};
}

struct Ids {
    int r = -1, ier = -1;
    std::string coid = std::string(8, 'x'), compid = std::string(8, 'x'), env = std::string(8, 'x'),
                table = std::string(18, 'x');
    std::string all() const { return coid + "|" + compid + "|" + env + "|" + table; }
};

class ObjectReads : public ::testing::Test {
protected:
    void SetUp() override {
        journal::reset();
        guerjo();
        const double dimension = 1000, unit = 1;
        const int zero = 0;
        int ier = 0;
        ASSERT_EQ(gimcrd(&kModelObjectReads, &dimension, &unit, &zero, &zero, &zero, &ier), 0);
        // The model's own rows, its detail 2 and model 3 of the session, each under its own identifiers.
        da::put(da::Owner::model, kModelObjectReads, 0,
                area("ENVM", "VELKA_MODEL", "MODCOID1", "MODCOMP1"));
        da::put(da::Owner::detail, kModelObjectReads, 2,
                area("ENVD", "VELKA_DETAIL", "DETCOID2", "DETCOMP2"));
        da::put(da::Owner::session_model, kModelObjectReads, 3,
                area("ENVS", "VELKA_MODEL", "SESCOID3", "SESCOMP3"));
        host::storage_refs::set_number(0, kModelObjectReads);
        host::storage_refs::set_number(3, 13);
        host::storage_refs::set_reference(
            kModelObjectReads, 2,
            padObjectReads("ENVR", 8) + padObjectReads("VELKA_MODEL", 18) + "REFCOID0REFCOMP0");
        host::storage_refs::set_reference(
            13, 2,
            padObjectReads("ENVR3", 8) + padObjectReads("VELKA_MODEL", 18) + "REFCOID3REFCOMP3");
    }
    void TearDown() override {
        int ier = 0;
        gimdel(&kModelObjectReads, &ier);
        da::clear();
        host::storage_refs::clear();
        journal::reset();
        guerjo();
    }

    static std::vector<unsigned char> area(const std::string& env, const std::string& object, const std::string& coid,
                                           const std::string& compid) {
        Row part{env + ".PART_LIST",
                 coid,
                 "00000000",
                 {charsObjectReads("$COID", coid, 8),
                  charsObjectReads("$COMPID", "00000000", 8),
                  varcharObjectReads("S_PART_NUMBER", "A-'1%", 20),
                  {"XMIN", 481, 8, da::real8(-2.5), 0}}};
        Row obj{env + "." + object,
                coid,
                compid,
                {charsObjectReads("$COID", coid, 8),
                 charsObjectReads("$COMPID", compid, 8),
                 charsObjectReads("S_TYPE_REP", "VLKMODEL", 8),
                 varcharObjectReads("C_NICKNAME", "wheel", 80),
                 {"C_REVISION", 497, 4, da::int4(7), 0}}};
        return da::area_of({part, obj});
    }

    static Ids ids(bool first, int kind, int number) {
        Ids x;
        const auto& call = first ? roid1 : roid;
        x.r = call(&kModelObjectReads, &kind, &number, x.coid.data(), x.compid.data(), x.env.data(),
                   x.table.data(), &x.ier, 8, 8, 8, 18);
        return x;
    }
};

TEST_F(ObjectReads, IdentifiersComeFromTheAreaOrFromTheStorageReference) {
    struct Case {
        bool first;
        int kind, number;
        const char* expected;
    } cases[] = {
        {false, 1, 0, "MODCOID1|MODCOMP1|ENVM    |VELKA_MODEL       "},  // the model's own area
        {true, 1, 0, "REFCOID0|REFCOMP0|ENVR    |VELKA_MODEL       "},   // its storage reference
        {false, 1, 3, "REFCOID3|REFCOMP3|ENVR3   |VELKA_MODEL       "},  // model 3: both by reference
        {true, 1, 3, "REFCOID3|REFCOMP3|ENVR3   |VELKA_MODEL       "},
        {false, 2, 2, "DETCOID2|DETCOMP2|ENVD    |VELKA_DETAIL      "},  // a detail: always its area
        {true, 2, 2, "DETCOID2|DETCOMP2|ENVD    |VELKA_DETAIL      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.kind) + " " + std::to_string(c.number));
        const Ids x = ids(c.first, c.kind, c.number);
        EXPECT_EQ(x.r, 0);
        EXPECT_EQ(x.ier, 0);
        EXPECT_EQ(x.all(), c.expected);
    }
}

TEST_F(ObjectReads, RefusedKindsMissingAreasAndFailingServicesLeaveTheOutputsBlank) {
    const std::string blank = padObjectReads("", 8) + "|" + padObjectReads("", 8) + "|" +
                              padObjectReads("", 8) + "|" + padObjectReads("", 18);
    struct Case {
        const char* what;
        int kind, number;
        const char* fail;
        int ier;
    } cases[] = {
        {"kind 3", 3, 0, nullptr, 16283},
        {"kind 0", 0, 0, nullptr, 16283},
        {"a detail without area", 2, 9, nullptr, 16125},
        {"model switch", 1, 0, "GIUCHG", 9601},
        {"area size", 1, 0, "DMGSDA", 16125},
        {"array", 1, 0, "GIALR8", 9601},
        {"area copy", 2, 2, "DMGRDS", 9601},
        {"model of a number", 1, 3, "LDMDOV", 9601},
        {"storage reference", 1, 3, "LDMRAZ", 9601},
        {"stream read", 1, 0, "DMMOPE", 0},  // the stream reader's failure, whatever its code;
    };                                         // the table is named by then
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fail) journal::fail(c.fail, 9601);
        const Ids x = ids(false, c.kind, c.number);
        EXPECT_EQ(x.r, 1);
        if (c.ier) {
            EXPECT_EQ(x.ier, c.ier);
        } else {
            EXPECT_NE(x.ier, 0);
        }
        EXPECT_EQ(x.all(), c.fail && std::string(c.fail) == "DMMOPE"
                               ? blank.substr(0, 27) + padObjectReads("VELKA_MODEL", 18)
                               : blank);
        journal::reset();
        guerjo();
    }
    // A reference that is not one of the database.
    host::storage_refs::set_reference(13, 1, "FILE");
    EXPECT_EQ(ids(true, 1, 3).ier, 16125);
    guerjo();
    // Every array taken was given back.
    journal::record(true);
    for (const char* step : {"DMGRDA", "DMMOPE"}) {
        journal::fail(step, 9601);
        ids(false, 1, 0);
        guerjo();
    }
    EXPECT_EQ(journal::count("GIALR8"), journal::count("GIARES"));
}

TEST_F(ObjectReads, ValuesOfThePartAndObjectRowsFillOneEntryEach) {
    const std::string names = padObjectReads("S_PART_NUMBER", 18) + padObjectReads("XMIN", 18) +
                              padObjectReads("C_NICKNAME", 18) + padObjectReads("C_REVISION", 18) +
                              padObjectReads("$COMPID", 18);
    struct Case {
        int kind, number;
        const char* env;
        const char* object;
        const char* compid;
    } cases[] = {{1, 0, "ENVM", "VELKA_MODEL", "MODCOMP1"},
                 {1, 3, "ENVS", "VELKA_MODEL", "SESCOMP3"},
                 {2, 2, "ENVD", "VELKA_DETAIL", "DETCOMP2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        const int p = 2, o = 3;
        std::string env(8, 'x'), part(18, 'x'), object(18, 'x'), values(5 * 512, 'x');
        int ier = -1;
        ASSERT_EQ(rval(&kModelObjectReads, &c.kind, &c.number, &p, &o, names.data(), env.data(),
                       part.data(), object.data(), values.data(), &ier, 18, 8, 18, 18, 512),
                  0)
            << ier;
        EXPECT_EQ(env, padObjectReads(c.env, 8));
        EXPECT_EQ(part, padObjectReads("PART_LIST", 18));
        EXPECT_EQ(object, padObjectReads(c.object, 18));
        EXPECT_EQ(values.substr(0, 512), padObjectReads("A-'1%", 512));  // a VARCHAR as its text
        EXPECT_EQ(values.substr(512, 8), da::real8(-2.5));     // other types as their bytes
        EXPECT_EQ(values.substr(520, 504), std::string(504, ' '));
        EXPECT_EQ(values.substr(1024, 512), padObjectReads("wheel", 512));
        EXPECT_EQ(values.substr(1536, 4), da::int4(7));
        EXPECT_EQ(values.substr(2048, 512), padObjectReads(c.compid, 512));
    }
    // No names: only the tables; an attribute the row does not have fails the read.
    const int none = 0, one = 1, kind = 1, number = 0;
    std::string env(8, 'x'), part(18, 'x'), object(18, 'x'), values(512, 'x');
    int ier = -1;
    EXPECT_EQ(rval(&kModelObjectReads, &kind, &number, &none, &none, names.data(), env.data(),
                   part.data(), object.data(), values.data(), &ier, 18, 8, 18, 18, 512),
              0);
    EXPECT_EQ(object, padObjectReads("VELKA_MODEL", 18));
    EXPECT_EQ(values, std::string(512, 'x'));
    EXPECT_EQ(rval(&kModelObjectReads, &kind, &number, &none, &one,
                   padObjectReads("U_NOT_THERE", 18).data(), env.data(), part.data(), object.data(),
                   values.data(), &ier, 18, 8, 18, 18, 512),
              1);
    EXPECT_EQ(ier, 16157);
    EXPECT_EQ(values, std::string(512, ' '));
    guerjo();
    const int bad = 5;
    EXPECT_EQ(rval(&kModelObjectReads, &bad, &number, &none, &one, names.data(), env.data(),
                   part.data(), object.data(), values.data(), &ier, 18, 8, 18, 18, 512),
              1);
    EXPECT_EQ(ier, 16283);
}

}  // namespace
