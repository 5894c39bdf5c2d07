/*
 * Runs the table steps in list order and stops at the first nonzero code. The UNNAMED dimension
 * style is made just before the dimension styles are parsed, so the drawing already holds it by
 * then.
 */
#include "dxf/dnfp.h"

KXX_CODE dnfp__DispatchTable() {
    for (KXX_CODE (*table)() :
         {dnfp__ParseLayerTable, dnfp__ParseTextStyleTable, dnfp__ParseViewPortTable,
          dnfp__ParseUCSTable, dnfp__ParseLineTypeTable, dnfp__ParseApplicationTable,
          dnfp__ParseViewTable, dnfp__CreateDimStyleFromHeader, dnfp__ParseDimensionStyleTable})
        if (KXX_CODE rc = table(); rc != 0) return rc;
    return 0;
}
