#pragma once
// The object dictionary of a test's schema: the two columns the toolkit's queries read, and a row
// for each table of one complex object; with structure, the same tables in the structure the
// front end's commands read.
#include <string>
#include <vector>

namespace pdstest {

struct DictionaryRow {
    std::string table, compid, relation = "CO_COMPONENT";
};

inline std::string object_dictionary(const std::string& coid, const std::vector<DictionaryRow>& rows,
                                     bool structure = false, const std::string& owner = "&ENV") {
    std::string s =
        "ALTER TABLE QLMSYS.$OBJECTS ADD COLUMN $COR_NAME CHAR(18);\n"
        "ALTER TABLE QLMSYS.$OBJECTS ADD COLUMN $EDBS_FLAG CHAR(1);\n";
    for (const DictionaryRow& r : rows) {
        s += "INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO, $COR_NAME, "
             "$EDBS_FLAG) VALUES ('" +
             owner + "', '" + r.table + "', '" + coid + "', '" + r.compid + "', '" + r.table + "', NULL, 1, '" +
             r.relation + "', 'Y');\n";
        if (structure)
            s += "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, $SEQNO) "
                 "VALUES ('" +
                 coid + "', '" + coid + "', '" + r.compid + "', '" + owner + "', '" + r.table +
                 "', 'CO_COMPONENT', NULL, 1);\n";
    }
    return s;
}

}  // namespace pdstest
