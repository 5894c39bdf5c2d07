#pragma once
// The binding stub of SKINF for the skin-surface computation of module SKNSURFC: its entry GCSSKA,
// bound by name on the first call, with its 17 arguments by reference.
namespace skinf {

int call_gcsska(const int* start, const void* state, const int* faces, const int* reference, const double* tolerances,
                double* weights, const int* mode, int* new_element, double* boundary_dev, double* internal_dev,
                double* positive_radius, double* negative_radius, int* listed, const double* listed_ref,
                int* listed_table, double* negative_dev, int* code);

}  // namespace skinf
