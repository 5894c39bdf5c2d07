#pragma once
// The host's reference services and model descriptions (HM158, HM022): a model reference (its
// storage method, length and text) turned into a descriptor area, the descriptions a zone object
// keeps by item number, the models of zone objects loaded and written through their places, and
// the messages of the host's message service.
//
// A place is the reference text as given: a file path ("FILE"), or a name in the host's user
// storage ("USER"), the database ("DBMS") or the product-data system ("KWIL"). A model is kept
// there as the host's model file image.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern "C" {

// Fills the area from the reference: "TYPE" the method, "REF" the text, and for "DBMS" "NICK" the
// text; name (blank padded) is the text's last part after a "/", code the method's code (FILE 1,
// USER 2, DBMS 3, KWIL 4, PART 5, SPOL 6). Refused: another method, a length outside 1 to 1024, a
// file path holding a NUL.
int mrefmda(const char* method, const int* length, const char* reference, const std::int64_t* area, char* name,
            int* code, int* ier, std::size_t method_len, std::size_t reference_len, std::size_t name_len);
// The value of a key (4 characters) of an area, blank padded; found 0 (value blank) when absent.
int mdaval(const std::int64_t* area, const char* key, char* value, int* found, int* ier, std::size_t key_len,
           std::size_t value_len);
// Description items of a zone object: read into an area, removed, and the next item after one
// (0 when none). mdmdef (models.h) defines them.
int mdmlec(const int* zone, const int* item, const std::int64_t* area, int* ier);
int mdmsup(const int* zone, const int* item, int* ier);
int mdmsca(const int* zone, const int* item, int* next, int* ier);
// The live zone object whose origin description (item 20) names the area's place; found 0 if none.
int mrefqry(const std::int64_t* area, const int* reserved, int* zone, int* found, int* ier);
// Loads the zone object's model from its origin into a free host model number, recorded in the
// zone's memory record; loaded 0 (no error) when nothing is stored there.
int mrefgen(const int* zone, int* loaded, int* ier);
// Renames the stored model after its zone object's origin changed.
int mrefren(const int* zone, int* ier);
// shown 1 and the number when a model object of the zone object is the active model of a number.
int mdlaqry(const int* zone, int* shown, int* number, int* ier);
// type -1 when the zone object's model has no memory, else 1 with its number.
int mdlinf(const int* zone, int* type, int* number, int* overlays, int* rank, int* ier);
// Makes a host model number current; 1 when it holds no model.
int mdlswa(const int* number);
int giunum(int* number);
int mdlcur(int* number, int* type, int* ier);
// Gives the current model areas of index and data words (the first argument is a work word).
int ldmxaz(const int* work, const int* index, const int* data, int* ier);
// The host model number of a zone object's model memory; 0 when it has none.
int ldm2mem(const int* memory);
// Makes a host model number current, as mdlswa.
int ldmvswa(const int* number);
// The zone object of the active model object of a number.
int mdlmem(const int* number, int* zone, int* ier);
// The overlay element (0), the active model object and the model element of a number; with an
// overlay element of the number given, that overlay and its model object.
int mdlmdl(const int* number, const int* reserved, int* overlay, int* active, int* model, int* ier);
// Writes model number to the place of the zone object's description item. Option 1 replaces what
// is there, 0 leaves an existing one and fails. Marks bit 1 of session variable 93.
int mdlwri(const int* number, const int* zone, const int* item, const int* option, int* ier);
// Allocates the zone object's model memory: a new empty model of first index and second data
// words (both above 1, else the host's default sizes) when it has none.
int mdlmal(const int* first, const int* second, const std::int64_t* area, const int* zone, int* ier);
// Creates a zone object: an element of the meta model that is itself a set of the structure.
int gmaczn(const int* key, const int* structure, int* zone, int* ier);
int errmsg(const int* code, const int* severity);
int ldmdeb(const int* mode, int* ier);

}  // extern "C"

namespace host::mmsession {

namespace err {
inline constexpr int kBadMethod = 9801;       // T1 the storage method
inline constexpr int kBadReference = 9792;    // I1 the reference length
inline constexpr int kNoDescription = 9793;   // I1 the zone object, I2 the item
inline constexpr int kPlaceTaken = 9794;      // T1 the place, holding a model not to be replaced
inline constexpr int kNotWritten = 9795;      // T1 the place, T2 the reason
inline constexpr int kUnknownFileType = 20001;  // T1 the file type the export refused, T2 the known ones
inline constexpr int kDamagedPlace = 9796;    // T1 the place, T2 what is wrong
inline constexpr int kNoZone = 9797;          // I1 the model number
inline constexpr int kNotWritable = 9798;     // T1 the storage method
}  // namespace err

// A model stored at a place of a method, as the host's model file image (nullopt when none).
std::optional<std::vector<unsigned char>> stored(std::string_view method, std::string_view place);
void store(std::string_view method, std::string_view place, std::vector<unsigned char> image);
// A description item of a zone object: its fields (empty when absent).
std::vector<std::pair<std::string, std::string>> description(int zone, int item);
// The next mdlwri leaves session variable 93 unmarked, as a write outside the controlled path.
void uncontrolled_next_write();
// Messages given to errmsg, oldest first, as (code, severity).
std::vector<std::pair<int, int>> messages();

}  // namespace host::mmsession
