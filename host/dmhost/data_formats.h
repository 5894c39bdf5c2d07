#pragma once
// The data-format codes of binary model data and their conversion (HM165, HM180): this machine's
// codes as a writer stores them, the defaults of data stored without codes, and the conversion
// of the current model, or of the detail reads that follow, from stored codes to this machine's.
// This host keeps its models in one format: data of other codes cannot be converted, and
// trccds refuses them. Each routine enters the host journal under its own name.
#include <cstddef>

extern "C" {

// Outputs 4, 5 and 6: this machine's page, float and byte-order codes; 1 to 3 are 0.
int getcom2(int* o1, int* o2, int* o3, int* page, int* fl, int* order);
// indicator 1: data without codes were written with (2, 1, 1); any other value: with (1, 2, 1).
int orcpmd(int* indicator, int* ier);
// Prepares the conversion of data of the stored codes into the local ones: kNoConversion
// (integers: the stored page, float and byte-order codes) when they differ.
int trccds(const int* stored, const int* local, int* ier);
// Converts the current model as trccds prepared.
int vlkamem(int* ier);
// The conversion the detail reads that follow apply: flag 1 with the stored and the local codes;
// inicom1 ends it (flag 0).
int inicom2(const char* flag, const int* codes);
int inicom1(const char* flag);

}  // extern "C"

namespace host::dm {

inline constexpr int kNoConversion = 9772;
void set_default_indicator(int indicator);
// Whether a detail conversion is prepared (inicom2 with flag 1 and no inicom1 since).
bool detail_conversion();
void reset_data_formats();

}  // namespace host::dm
