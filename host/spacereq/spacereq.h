#pragma once
// Host services of the space-request application: the current project of the session and the
// volume arithmetic (HM062), the propagation log (HM002), the space-map library (HM424), and the
// few model-layer services the volume update asks of the host (HM128 model access, HM374 unit
// change, HM373 file reference). Each routine enters the host journal under its own name, so tests
// see it run and can make it fail.
//
// A volume is six reals: xmin, xmax, ymin, ymax, zmin, zmax. A placement is twelve reals: a 3 x 3
// matrix row by row, then the translation; a point p is placed at M p + t.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// ---- HM062. The current project's 8-byte identifier and its environment (8). ier 16279 when
// the session has no current project.
int csbrpid(char* id, char* env, int* ier, std::size_t id_len, std::size_t env_len);
// The smallest volume holding both; r may be a or b.
int csbu2v(const double* a, const double* b, double* r, int* ier);
// The low and the high corner of a volume, and back.
int csbvtop(const double* v, double* low, double* high, int* ier);
int csbptov(const double* low, const double* high, double* v, int* ier);
// The corners of the box that holds the box of two corners placed by a placement (all eight
// corners are placed). ier 1 and a true result for a placement that is not finite.
int csbtrvl(const double* low, const double* high, const double* placement, double* new_low, double* new_high,
            int* ier);
// Puts each axis of the volume in order (minimum not above maximum) in place; the second
// argument receives the checked volume too.
int csbchkv(double* v, double* checked);

// ---- HM002, the propagation log. With routine "INFO_LOG" and code 98765 the log is opened
// (created, appended to) at the text, a path; code comes back 0, or the path's length when the
// file cannot be opened. Otherwise a line of the routine, the text and the code is appended.
int csbelog(const char* routine, const char* text, int* code, const int* routine_len, const int* text_len,
            std::size_t routine_size, std::size_t text_size);
// Records the text (80) with the six values in the log; on standard output too when verbose is
// not 0.
int csbvtra(const int* verbose, const char* routine, const char* text, const double* values,
            std::size_t routine_len, std::size_t text_len);

// ---- HM424, space maps. A map buffer is a length word (2 bytes, big-endian: the bytes of map that
// follow), then the map: the cell size (8 bytes) and cell boxes of six 4-byte integers, all
// big-endian. dm3dmp maps the elements of the model's workspace ws with the cell size declared
// under "VLKQLMA.CSB_VOXEL_SIZE" (20.0 when not declared); ier 20891 when the map does not fit in
// words 2-byte words, 20892 for a model that is not there or a cell size not above 0. dmdmun adds
// the cells of the read map to the result; ier 20891 when the union does not fit, 20893 when the
// two maps have different cell sizes or a map is damaged.
int dm3dmp(const int* model, const int* ws, void* buffer, int* ier, const int* words);
int dmdmun(void* result, const void* read, int* ier, const int* result_words, const int* read_words);

// ---- HM128: the name that heads a model reference for database storage ("VLKDBMS ").
int ldmqdb(const int* mode, const char* blanks, int* out, char* name, int* ier, std::size_t blanks_len,
           std::size_t name_len);
// ---- HM374: sets the length unit (millimetres per unit) of the current model.
int gunmod(const double* factor, int* out, int* ier);
// ---- HM373: the logical name and path under which the host writes a file of the given name:
// the logical name is the name's first 8 characters and the path the rest, so that the two
// together are the file's own path (blank-padded). ier 1 for a length outside 1 to 88.
int ofmddn(const int* mode, const char* type, const int* len, const char* name, char* logical, char* text,
           char* path, int* ier, std::size_t type_len, std::size_t name_len, std::size_t logical_len,
           std::size_t text_len, std::size_t path_len);

}  // extern "C"

namespace host::spacereq {

inline constexpr int kNoProject = 16279;
inline constexpr int kMapTooLarge = 20891, kNoMap = 20892, kBadMap = 20893;

// The current project csbrpid gives; an empty environment removes it.
void set_project(std::string_view id, std::string_view env);
// The lines of the propagation log written since the last reset (the file holds them too).
const std::vector<std::string>& log_lines();
// The cells of a map buffer as boxes of six cell indices (tests); empty for an empty map.
std::vector<std::vector<int>> map_cells(const void* buffer);
// Forgets the project, the master tables and the part writing, closes the log and forgets its lines.
void reset();

}  // namespace host::spacereq
