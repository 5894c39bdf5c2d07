#pragma once
// The module's object graph in the meta model, as every routine reads and writes it: visu
// objects (type 40, subtype 3), model objects, link objects with their link records, zone
// objects and the management object. Each helper returns true when it failed, ier set, as the
// host routines do.
#include <array>
#include <string_view>

#include "multimdl/frame.h"

namespace mmdl {

using Placement = std::array<double, kPlacementDoubles>;

inline constexpr int kKindLink = 3;   // a relation to a model, link or visu object
inline constexpr int kKindOwner = 5;  // a relation to a host model element or a group
inline constexpr int kPlacementRecord = 2;
inline constexpr int kLinkRecord = 3;
inline constexpr int kMemoryRecord = 401;
inline constexpr int kInconsistent = 280;  // with the check that failed
inline constexpr int kNotUnloaded = -1;    // the overlay number of a link not loaded
inline constexpr int kPassiveNotLoaded = 285;  // MDLBORN's warning, which it posts itself
// The structure of the module's sets, and the sets of visu objects, link objects and groups.
inline constexpr int kStructure = 1000;
inline constexpr int kVisuSet = 3, kLinkSet = 4, kGroupSet = 5;

Placement identity() noexcept;
bool is_identity(const Placement& p) noexcept;  // all 96 bytes equal to the identity's
Placement product(const Placement& a, const Placement& b) noexcept;

// The meta model or the work model made current; a clear error when the host cannot.
bool meta_model(int* ier) noexcept;
bool work_model(int* ier) noexcept;

// A session step of the host that gives no error of its own (ldm1sta, ldmbeg): a clear one when
// it fails.
bool session_step(int failed, std::string_view step, int* ier) noexcept;

// Opens the application; every routine calls it before its first relation call.
bool open_application(int* ier) noexcept;

bool relation_count(int elem, int* count, int* ier) noexcept;
bool relation(int elem, int position, int* target, int* kind, int* ier) noexcept;
// Position (0: none) and kind of target among elem's relations.
bool position_of(int elem, int target, int* position, int* kind, int* ier) noexcept;
// Exchanges the targets of two positions of elem.
bool exchange(int elem, int a, int b, int* ier) noexcept;

// The link object of a model object in a visu object; 280 with `past_last` when the relations
// run out, `not_link` when the last is not a link.
bool find_link(int model_object, int visu, int* link, int past_last, int not_link, int* ier) noexcept;

// A placement record (identity when missing).
bool read_placement(int elem, Placement* p, int* ier) noexcept;
// The link record: overlay number and placement (-1 and the identity when missing).
bool read_link(int link, int* overlay, Placement* p, int* ier) noexcept;
bool write_link(int link, int overlay, const Placement& p, int* ier) noexcept;
bool write_placement(int elem, const Placement& p, int* ier) noexcept;
bool write_integers(int elem, int record, const int* values, int count, int* ier) noexcept;
// The host model number kept by a host model element (280 with 30 when it has none).
bool model_number(int model_element, int* number, int* ier) noexcept;
// Creates a set of the module's structure when it is missing.
bool need_set(int set, std::string_view identifier, std::string_view kind, int* ier) noexcept;
// A new element made in a set.
bool new_member(int set, int* elem, int* ier) noexcept;
// The management object (280 with no_structure or no_element when missing).
bool management(int* object, int no_structure, int no_element, int* ier) noexcept;
// The visualisation of an element's graphic element, read or applied.
bool visualisation_of(int elem, int* visualisation, int* ier) noexcept;
bool apply_visualisation(int elem, int visualisation, int* ier) noexcept;

// Session variables; read_variable is true when the host could not read it.
bool read_variable(int number, int* value) noexcept;
int variable(int number) noexcept;
void set_variable(int number, int value) noexcept;
// Set while the host has rolled the session out.
bool rolled_out() noexcept;

// Whether the data-management assembly routines can be bound: asked once per session.
bool assembly_routines() noexcept;
// Releases a model object from its assembly group when those routines are there and it has one,
// then classifies it again (usage as MDLKCHK gives it).
bool assembly_release(int model_object, int* usage, int* ier) noexcept;
bool usage(int model_object, int* usage, int* ier) noexcept;

bool erase(int elem, int* ier) noexcept;
// Removes elem's first relation to target, when it has one.
bool unlink(int elem, int target, int* ier) noexcept;
// Removes the group links of a model object that no visu object shows any more, erases it, its
// zone object and the model memory.
bool delete_model_object(int model_object, int* ier) noexcept;

// The access state of a zone object: the third integer of its reference record (record 2); 280
// with `missing` when there is no such record.
bool access_state(int zone, int missing, int* state, int* ier) noexcept;

// The result of MDLBORN or MDLINST: true when the load failed; a warning (2) is posted for later,
// unless MDLBORN posted it already, and ier cleared.
bool load_failed(int result, int* ier) noexcept;

}  // namespace mmdl
