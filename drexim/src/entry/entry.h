#pragma once
// The entry routines of the exchange module: export and import of a host model, their batch
// variants, the unit and window entries and the pre-processing of a model before an export.
#include <cstddef>

extern "C" {
int wg1wri(const int* model, const int* overwrite, const int* length, char* name, int* ier,
           std::size_t name_len);
int wg1job();
int dxfuni(const char* name, const int* length, double* factor, std::size_t name_len);
int dxfwdw(const int* model, int* ier);
int wg3det(const int* model, const double* scale, int* ier);
int wg3prp(const int* model, double* symbol_scale, int* ier);
}

// The translator status as the export entry's host error number.
int entry_ExportError(int status);
