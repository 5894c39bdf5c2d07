#pragma once
// The host's annotation state loaded for each imported dimension from its style and the style's
// overrides, and the host dimension's text put right afterwards.
#include "aimp/aimp.h"
#include "dxf/dxfi.h"

// What lasts as long as the module is loaded: the settings made once per process, the customer
// configuration and the three switches that are written only when they turn.
struct AIMP_DIM_ENV_STATE {
    int standard_set = 0;     // "UNMSTD" done
    int symbol_set = 0;       // "SCHSYM" done
    int scalar_set = 0;       // "SUTUMO" done
    int customer_pending = 1; // the customer declaration not read yet
    int customer = 0;         // "VLKDXF.CUSTOM.FLAG" begins with "CONFIG1"
    int frame = 2;            // 2 after a framed text, 1 after the frame was switched off
    int tolerance = 1;        // 1 while tolerances are on (and at start), 0 once off
    int dual = 1;             // 1 while dual dimensions are on (and at start), 0 once off
};
extern AIMP_DIM_ENV_STATE aimp_DimEnvState;

// Loads the current state for a DXF dimension: 0 or the code of the first step that failed.
KXX_CODE aimp_SetVELKADimEnv(MDA_PTR dimension, OLM_LIST* map_info, int model);
// The steps, on the locked dimension and its style with the dimension's overrides applied.
KXX_CODE aimp__SetDimScalar(const dxf_dimension_style_table_data* style, int model);
KXX_CODE aimp__SetDimTextDisplay(const dxf_dimension* dimension, const dxf_dimension_style_table_data* style,
                                 OLM_LIST* map_info, int model);
KXX_CODE aimp__SetDimTolerance(const dxf_dimension_style_table_data* style, int model);
KXX_CODE aimp__SetDualDimAttrs(const dxf_dimension_style_table_data* style, int model);
KXX_CODE aimp__SetDimNumericalDisp(const dxf_dimension* dimension, const dxf_dimension_style_table_data* style,
                                   int model);
KXX_CODE aimp__SetDimPrecision(const dxf_dimension_style_table_data* style, int model);
KXX_CODE aimp__SetDimTextFraming(const dxf_dimension_style_table_data* style, int model);
KXX_CODE aimp__SetDimLineAttrs(const dxf_dimension* dimension, const dxf_dimension_style_table_data* style,
                               int model);
KXX_CODE aimp__SetDimEndSymbol(const dxf_dimension* dimension, dxf_dimension_style_table_data* style,
                               OLM_LIST* map_info, int model);
KXX_CODE aimp__SetDimExtLineAttrs(const dxf_dimension* dimension, const dxf_dimension_style_table_data* style,
                                  int model);
// An arrow length scaled by the current view for the customer configuration; 0 or the code of
// the last host failure.
KXX_CODE aimp__GetArrowLength(int model, double* length);
// The host dimension's text replaced by the DXF dimension's override, and moved to its text point.
KXX_CODE aimp__ModifyDimText(const dxf_dimension* dimension, int host_dimension, int model);
KXX_CODE aimp__ModifyDimTextPos(const dxf_dimension* dimension, int host_dimension, int model);
