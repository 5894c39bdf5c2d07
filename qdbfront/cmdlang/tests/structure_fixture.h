#pragma once
// A component type stored in four tables of the environment, as the describe service lists them:
// T its own table, V a view over it, ALLT the table of all components, LFR the long-field relation;
// and the catalogue rows that give the type of T and V.
#include <string>

namespace cmdtest {

inline const std::string kStructureSchema =
    "CREATE TABLE &ENV.T (N INTEGER);\n"
    "INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) "
    "VALUES ('&ENV', 'T', 'TYPEAAAA', 'COMPT001', 'T', NULL, 1);\n"
    "INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) "
    "VALUES ('&ENV', 'V', 'TYPEAAAA', 'COMPV001', 'V', NULL, 1);\n"
    "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, $SEQNO) "
    "VALUES ('TYPEAAAA', 'TYPEAAAA', 'COMPT001', '&ENV', 'T', 'CO_COMPONENT', NULL, 1);\n"
    "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, $SEQNO) "
    "VALUES ('TYPEAAAA', 'TYPEAAAA', 'COMPA001', '&ENV', 'ALLT', 'VCO_ALL_COMPONENTS', '&ENV.T', 2);\n"
    "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, $SEQNO) "
    "VALUES ('TYPEAAAA', 'TYPEAAAA', 'COMPL001', '&ENV', 'LFR', 'LF_RELATION', '&ENV.T', 3);\n"
    "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, $SEQNO) "
    "VALUES ('TYPEAAAA', 'TYPEAAAA', 'COMPV001', '&ENV', 'V', 'VCO_COMPONENT', '&ENV.T', 4);\n";

}  // namespace cmdtest
