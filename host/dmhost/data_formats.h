#pragma once
// The data-format codes of binary model data (HM165): this machine's codes as a writer stores
// them, the defaults of data stored without codes, and the conversion the detail reads that
// follow apply (the conversion of the current model: trccds and vlkamem, model_saving.h). Each
// routine enters the host journal under its own name.
#include <cstddef>

extern "C" {

// Outputs 4, 5 and 6: this machine's page, float and byte-order codes; 1 to 3 are 0.
int getcom2(int* o1, int* o2, int* o3, int* page, int* fl, int* order);
// indicator 1: data without codes were written with (2, 1, 1); any other value: with (1, 2, 1).
int orcpmd(int* indicator, int* ier);
// The conversion the detail reads that follow apply: flag 1 with the stored and the local codes;
// inicom1 ends it (flag 0).
int inicom2(const char* flag, const int* codes);
int inicom1(const char* flag);

}  // extern "C"

namespace host::dm {

void set_default_indicator(int indicator);
// Whether a detail conversion is prepared (inicom2 with flag 1 and no inicom1 since).
bool detail_conversion();
void reset_data_formats();

}  // namespace host::dm
