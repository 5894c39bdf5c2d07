#pragma once
// Host services of the data-management session: memory environments (HM110), the owners' record
// files (HM183), the configuration environment (HM268), host messaging with partner services
// (HM168), the name check (HM377), the abnormal-end exit (HM061), the statement-text tokens
// (HM028), typed declaration queries (HM040 g7aquv), the remote packer and request (HM189,
// HM195), the space-request box of a model (HM062), the removal of a model from the session
// (HM044), the command service (HM213), the error log (HM007 gilerr), the macro names of the
// site's ZPR interface and the attribute texts (HM243). Each routine enters the
// host journal under its own name, so tests can see it run and make it fail.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/arena/arena.h"

extern "C" {

// ---- HM110: named memory environments of 8-byte cells inside `ensor`.
// envget: an environment of size cells under name; pos receives its first cell (1-based: cell p
// is the 8 bytes from offset 8*(p-1) of `ensor`). Asking again for a name that exists with the
// same size gives the same cells; with another size the environment is resized, its content kept
// up to the smaller size (new cells zero), and may move. ier 1 bad size or no room.
int envget(const int* kind, const int* size, int* pos, const char* name, int* ier, std::size_t name_len);
// envinq: kind, size and position of an environment; ier 2 when there is none of that name.
int envinq(const char* name, int* kind, int* size, int* pos, int* ier, std::size_t name_len);
// envfre: frees an environment; ier 2 when there is none of that name.
int envfre(const char* name, int* ier, std::size_t name_len);

// ---- HM099: stacks of 512-byte elements in numbered memory environments, named by 18
// characters. Names beginning "PILE" are stacks: dmwxta pushes an element (a shorter one
// blank-padded) and dmrxta pops the top one, end 1 when it was the last. Any other name is an
// entry: a write replaces it, a read leaves it (end 1). Writing "NETTOIE CONTEXTE" empties the
// environment of all its stacks and entries. dmrxta: ier 1 when there is nothing under the name.
int dmwxta(const int* env, const char* name, const char* element, int* ier, std::size_t name_len,
           std::size_t element_len);
int dmrxta(const int* env, const char* name, char* element, int* end, int* ier, std::size_t name_len,
           std::size_t element_len);

// ---- HM183: record files of an owner. A file lives at $VLK_OWNER_DIR/<owner>/<name> (the
// folder defaults to $HOME/.velka); its lines are its records, blank-padded to the record length,
// which is that of the longest line (80 for a file of 80-character records).
// fsouvr: opens for reading (mode 1); ier 4 with status "FIND" when the file does not exist,
// 8 for any other failure (a name that is no name, an unreadable or oversized file).
int fsouvr(const char* owner, const char* name, const int* mode, int* unit, int* lrecl, char* status, int* ier,
           std::size_t owner_len, std::size_t name_len, std::size_t status_len);
// fslect: the next record, blank-padded to the record's size; ier 2 at the end, 9 for a unit
// that is not open.
int fslect(const int* unit, char* record, int* ier, std::size_t record_len);
int fsferm(const int* unit, int* ier);

// ---- HM268: an entry of the configuration environment (mode 2: the process environment).
// ier 1 when there is no such entry; len receives the value's length, cut at the value's size.
int cfsenv(const int* mode, const char* name, const int* name_len, char* value, int* len, int* ier,
           std::size_t name_size, std::size_t value_size);

// ---- HM168: host messaging. A partner service answers only when the site provides it.
int xcoini(int* ier);
// Opens the partner; answer is the partner's own code. ier 1 when the partner is not there.
int xcocall(const char* partner, int* answer, int* ier, std::size_t partner_len);
// Sends a message with len bytes of payload; the reply waits for xcorcv. ier 2 when refused.
int xcosnd(const char* message, const void* payload, const int* len, int* ier, std::size_t message_len);
// The reply into buffer (cut at its size); len receives its length. ier 3 when there is none.
int xcorcv(char* buffer, int* len, int* ier, std::size_t buffer_len);
// The notice path: the partner opened in a mode, a message sent with two values beside it.
int xc0call(const char* partner, const int* mode, int* ier, std::size_t partner_len);
int xc0snd(const char* message, const char* text, const int* len, const int* v1, const int* v2, int* ier,
           std::size_t message_len, std::size_t text_len);

// ---- HM377: name check of the first len characters (letters, then letters, digits, _ $ #).
// ier 1 when they are no name.
int utiivl(const char* name, const int* kind, const int* len, const int* mode, int* ier, std::size_t name_len);

// ---- HM061: the routine run when the process ends abnormally.
int abenex(void (*exit_routine)());

// ---- HM028: a token of the statement-text service (a symbolic variable of a pool): an integer
// (len 1) or a text, by group and key; a later write replaces. A text's length word is its length
// + 10 (a word below 10 keeps the whole field). type -1 reads a text into the value field
// (blank-padded; len receives its length word), kNoToken when there is none. ier 1 for a blank key.
int dmstok(const int* type, const char* group, const char* key, int* len, void* value, int* ier,
           std::size_t group_len, std::size_t key_len, std::size_t value_len);

// ---- HM040: a declaration under the root its key begins with (up to the first "."), of type
// "STRING" (text), "INTEGER" or "LOGICAL" (a 4-byte integer, 1 true, 0 false). len receives the text's length; ier 1 when it is not declared.
int g7aquv(const char* key, const int* key_len, const char* type, char* value, const int* cap, int* len,
           int* ier, std::size_t key_size, std::size_t type_len, std::size_t value_len);

// ---- HM189 / HM195: a routine call shipped to a remote node. The format has a type letter (C,
// I or U for bytes) and a direction letter (E sent, S returned, B both) per argument. dbremb (phase 1)
// packs the routine name and the arguments sent into a buffer of the host's (buffer: its handle
// for memdel-free);
// dbcopb (phase 2) unpacks the arguments returned from the reply. ier 1 for a bad format.
int dbremb(const int* phase, const char* direction, const char* routine, const char* format, const int* nargs,
           const int* lengths, const host::A32* addresses, host::A32* buffer, int* buffer_len, int* ier,
           std::size_t direction_len, std::size_t routine_len, std::size_t format_len);
int dbcopb(const int* phase, const char* direction, const char* format, const int* nargs, const int* lengths,
           const host::A32* addresses, const void* reply, const int* reply_len, int* ier, std::size_t direction_len,
           std::size_t format_len);
// Sends the request to a node and receives the reply (at most reply_len bytes; reply_len
// receives its length). ier 1 when the node does not answer.
int rlmreq(const int* node, const void* request, const int* request_len, void* reply, int* reply_len, int* ier);
// Frees a buffer of dbremb.
int dbremf(host::A32* buffer);

// ---- HM062: the bounding box of a model of the session (by its 4-byte reference): a flag (not 0:
// no box) and xmin, xmax, ymin, ymax, zmin, zmax: the box set for it, else the box of the points and
// lines of the host model of that number. ier 1 for a model that is not there.
int csbrefv(const int* reference, int* flag, double* box, int* ier);
// Starts the space-request master of a batch session; starting it again keeps it running.
int csbmast(int* ier);
// The size of a model of the session (flag not read): the one set for it, else that of the host
// model of that number (its file image in 8-byte words). ier 1 for a model that is not there.
int csbreft(const int* reference, int* flag, double* size, int* ier);
// A declaration of the space-request session by the first len characters of its name: its
// value blank-padded, indicator 2 when it has one (0 and blanks when it has none).
int csbrdec(const char* name, const int* len, const int* value_len, char* value, int* indicator, int* ier,
            std::size_t name_size, std::size_t value_size);
// The current partial assembly (p1, p2), a text of the host's, and its current version. ier 1
// when the session has no current partial assembly.
int csbrpal(char* p1, char* p2, char* text, char* current, int* ier, std::size_t p1_len, std::size_t p2_len,
            std::size_t text_len, std::size_t current_len);

// ---- HM170 / HM197: objects of the product structure. gdidwr notes the component being written.
int gdidwr(const char* compid, std::size_t compid_len);
// The versions stored of an object of a partial assembly: gdmoq0 opens the query (q receives its
// name), gdmoq1 gives the next version identifier (end 1 when none is left), gdmoq2 closes it.
// A failure writes its code into the pair's first area (byte 8) and answers 1.
int gdmoq0(const char* p1, const char* p2, const char* current, const char* compid, const char* what,
           const char* end_mark, char* q, void* pair, std::size_t p1_len, std::size_t p2_len, std::size_t current_len,
           std::size_t compid_len, std::size_t what_len, std::size_t end_len, std::size_t q_len, std::size_t pair_len);
int gdmoq1(const char* q, char* id, int* end, void* pair, std::size_t q_len, std::size_t id_len, std::size_t pair_len);
int gdmoq2(const char* q, void* pair, std::size_t q_len, std::size_t pair_len);
// The relation query of a stored object (HM170): gdmoqr opens the query of a relation (30
// characters) of the data-management object of a model, q receives its name; gdmoq1 then gives
// its rows (32 bytes each) and gdmoq2 closes it.
int gdmoqr(const int* model, const int* object, const char* relation, const char* selector, char* q, void* pair,
           std::size_t relation_len, std::size_t selector_len, std::size_t q_len);
// HM063: whether a model reference (len characters) is to be left out of what the multi-model
// session shows (answer 1), by the method named.
int g7mqry(const char* method, const int* len, const char* record, const int* zero, int* work, int* answer, int* ier,
           std::size_t method_len, std::size_t record_len);
// The link of a part in the current version of a partial assembly: gdxxq0 opens the query about
// the link (q receives its name), gdxxq1 gives the linked identifier and the link's flag (1: the
// part is linked there), gdxxq2 closes it. A failure writes its code into the pair's first area
// (byte 8) and answers 1; gdxxq1 clears that word when it answers.
int gdxxq0(const char* p1, const char* p2, const char* current, const char* env, const char* coid, const char* link,
           const char* end_mark, char* q, void* pair, std::size_t p1_len, std::size_t p2_len, std::size_t current_len,
           std::size_t env_len, std::size_t coid_len, std::size_t link_len, std::size_t end_len, std::size_t q_len,
           std::size_t pair_len);
int gdxxq1(const char* q, char* id, int* flag, void* pair, std::size_t q_len, std::size_t id_len, std::size_t pair_len);
int gdxxq2(const char* q, void* pair, std::size_t q_len, std::size_t pair_len);

// ---- HM124: the normalised form of a nickname: the characters of in up to position last
// (counted from 0), into out blank-padded. Nothing is copied for a negative last.
int cmbrcmd(const char* in, char* out, const int* last, const int* out_cap, std::size_t in_len, std::size_t out_len);

// The host data management's check before an object write to a table of an environment: true
// refuses it. It refuses the tables refuse_writes names.
int dmckr2(const char* env, const char* table, const char* coid, const char* compid, std::size_t env_len,
           std::size_t table_len, std::size_t coid_len, std::size_t compid_len);

// ---- ZPR: the macro name the site's ZPR interface keeps for an environment (27 characters).
// Result 0 with the name, -1 when ZPR has none for the environment, else the injected code.
int dmcpr2(const char* env, char* macro, std::size_t env_len, std::size_t macro_len);

// ---- HM243: the 16-character keyword text of an attribute number, one routine per map type
// (1 giratd, 2 giratn, 3 girata, 4 giratb). Their work outputs and the 70-character text are
// cleared; true with ier kNoAttribute for a number the type does not know.
int giratd(const int* attribute, int* w1, int* w2, int* w3, char* keyword, char* text, int* ier,
           std::size_t keyword_len, std::size_t text_len);
int giratn(const int* attribute, int* w1, int* w2, char* field, char* keyword, char* text, int* ier,
           std::size_t field_len, std::size_t keyword_len, std::size_t text_len);
int girata(const int* attribute, int* w1, int* w2, char* keyword, char* text, int* ier, std::size_t keyword_len,
           std::size_t text_len);
int giratb(const int* attribute, int* w1, int* w2, char* keyword, char* text, int* ier, std::size_t keyword_len,
           std::size_t text_len);

// ---- HM044: removes a model from the host session. ier 1 for a model that is not there.
int giudel(const int* reference, int* ier);

// ---- HM213: runs the words of a command text as a program and its arguments (no shell), and
// waits for it; status receives its exit status. The program is a name found on the search path.
// ier 1 for a blank text, 2 when it cannot start, 3 when its first word is a path or begins with "-".
int cmdexv(const char* text, const int* len, int* status, int* ier, std::size_t text_len);

// ---- HM007: writes the pending error ier to the host's error log; the error stays pending.
int gilerr(const int* ier);

// ---- the host's monitor line, shown to the user as it is given; the three words say how it is
// shown, which this stand-in does not distinguish, and the answer is 0.
int giistp(const char* line, const int* a, const int* b, const int* c, int* answer, int* ier, std::size_t line_len);

// ---- HM196 and HM169: windows and their streams of items. A window's stream holds item 1 (its
// kind and its environment) and item 10 (its text).
// The stream of a window of 16 characters; ier 1 for a window the host does not have.
int dmwq2w(const char* window, int* stream, int* ier, std::size_t window_len);
// Whether the item may be read: ier 0, or 1 when the window refuses it.
int dmgqbl(const int* stream, const int* item, int* ier);
int ggopst(const int* stream, int* ier);
int ggclst(const int* stream, int* ier);
// The stream's state: 2 open, 1 closed.
int ggqstv(const int* stream, int* state, int* ier);
// The stream's position, and a new one.
int ggqep(const int* stream, int* position, int* ier);
int ggep(const int* stream, const int* position, int* ier);
// Reads an item into the answer (blank-padded): code 7 item 1 gives its type as a 2-byte integer
// in bytes 25-26; code 9 item 1 its qualified environment (27 characters) in bytes 7-33; code
// 1024 item 10 its text, length-prefixed. ier 2 for a closed stream, 3 for any other request.
int ggqe(const int* stream, const int* item, const int* code, char* answer, int* ier, std::size_t answer_len);
// Hands a window the prepared text of its query (length-prefixed), the pool variable that holds
// it (30 characters) and its environment (length-prefixed, 20 bytes); the five words are the
// caller's, unchanged.
int dmwcw1(const char* window, const char* text, const char* variable, const char* environment, void* a2, void* a3,
           void* a4, void* a5, void* a6, int* ier, std::size_t window_len, std::size_t text_len,
           std::size_t variable_len, std::size_t environment_len);
// An edit window of lines of width characters made ready (a window of that name is made when
// the host has none), emptied; ier 1 for a width below 1.
int dmwcew(const char* window, const int* width, int* ier, std::size_t window_len);
// Writes the n bytes of text as lines of width characters into the edit window; ier 1 for a
// window that is not an edit window of that width, or a negative n.
int dmwwew(const char* window, const int* n, const char* text, const int* width, int* ier, std::size_t window_len,
           std::size_t text_len);
// Shows the window; ier 1 for a window the host does not have.
int dmwvwd(const char* window, int* ier);
// Inserts len bytes of application data at the stream's position; ier 2 for a closed stream.
int gginad(const int* stream, const void* data, const int* len, int* ier);

// ---- HM099: the relation writer. One link row in env's `$EXT` from the first object (env, table,
// coid, compid) to the second (env2, table2, coid2, compid2) of a kind (8), with a text of 256
// characters: its length in 2 bytes, then up to 254 characters (a blank length: no text). The
// same two objects and kind written again rewrite their row. The three fields of 8 are not used.
// 16410 for a table or environment that is no name; a failed statement sets ier from the error
// pair.
int dmwrre(const char* env, const char* table, const char* coid, const char* compid, const char* env2,
           const char* table2, const char* coid2, const char* compid2, const char* kind, const char* text,
           const char* f1, const char* f2, const char* f3, void* pair, int* ier, std::size_t env_len,
           std::size_t table_len, std::size_t coid_len, std::size_t compid_len, std::size_t env2_len,
           std::size_t table2_len, std::size_t coid2_len, std::size_t compid2_len, std::size_t kind_len,
           std::size_t text_len, std::size_t f1_len, std::size_t f2_len, std::size_t f3_len);

// ---- versions: the three numbers of the current host version, and the identification number
// of the data-management layer.
int vercur(int* major, int* minor, int* level);
int dbqvid(int* id);

// ---- HM197: the assemblies models belong to. gdgtp1 gives the type t1 and the assembly t2, t3
// (8 characters each) of the model coid of an environment; ier 430 when it belongs to none.
// gdadel removes the member compid from assembly t2, t3 and gdvdel its volume records of the
// given kind; each puts its outcome in the DBCA's error number, 440 when there is nothing to remove.
int gdgtp1(const char* env, const char* coid, char* t1, char* t2, char* t3, int* ier, std::size_t env_len,
           std::size_t coid_len, std::size_t t1_len, std::size_t t2_len, std::size_t t3_len);
int gdadel(const char* t2, const char* t3, const char* compid, void* dbca, std::size_t t2_len, std::size_t t3_len,
           std::size_t compid_len);
int gdvdel(const char* t2, const char* t3, const char* volume, const int* kind, const char* compid, void* dbca,
           std::size_t t2_len, std::size_t t3_len, std::size_t volume_len, std::size_t compid_len);

// ---- Libraries of stored objects.
// HM002 ddlib2: the 44-character descriptor of a library key of a type ("MODEL", "SHEET"): 3 when
// the host has the library as that type, 1 when it has not (descriptor and the 6-character output
// blank).
int ddlib2(const char* key, const char* type, char* descriptor, char* extra, std::size_t key_len,
           std::size_t type_len, std::size_t descriptor_len, std::size_t extra_len);
// HM065: allocates the file of a library key (kind and disposition are the host's); ier 1 for a key
// the host has no library of, 228 when the file is allocated already. gifres frees it (ier 1 when
// it is not allocated).
int gifall(const char* kind, const char* key, const char* disposition, int* ier, std::size_t kind_len,
           std::size_t key_len, std::size_t disposition_len);
int gifres(const char* key, int* ier, std::size_t key_len);
// HM149 file streams: dmpope opens the allocated file of a key as a data stream on a unit (ier 1
// not allocated, 2 unreadable or empty, 3 the unit is in use, else the memory-stream reader's code
// for a file that holds no data stream). dmpxxx reads the next record (mode 1: the next DESC
// record; 0: any record after the head): its position counted from the caller's base word (1
// for the word itself; the base lies in host storage), its length and two letters (record type,
// tag's first letter). Result 0 a record, 2 the end of the stream, 1 a failure with code (12 no
// such unit, else the memory-stream reader's). dmpclo closes the unit (ier 12 when not open).
int dmpope(const char* key, const int* unit, int* ier, std::size_t key_len);
int dmpxxx(const int* unit, const int* mode, const int* zero1, const int* zero2, const void* base, int* pos, int* len,
           char* letters, int* code, std::size_t letters_len);
int dmpclo(const int* unit, int* ier);

}  // extern "C"

namespace host::dm {

// A token that dmstok cannot read.
inline constexpr int kNoToken = 16277;

// The reply of a partner service to a message and its payload; nothing: the send is refused.
using Partner = std::function<std::optional<std::string>(std::string_view message, std::string_view payload)>;
// Provides a partner service (the site's); answer is what xcocall gives. Null removes it.
void set_partner(std::string_view name, Partner partner, int answer = 0);

// A remote node's answer to a request; nothing: the node does not answer.
using Node = std::function<std::optional<std::string>(std::string_view request)>;
void set_node(int node, Node answer);

// Models of the session as the space-request service and the removal know them.
void set_model_box(int reference, int flag, const double box[6]);
bool model_present(int reference);
// Whether csbmast started the space-request master.
bool space_master_started();
// The size csbreft gives for a model.
void set_model_size(int reference, double size);
// A declaration csbrdec gives.
void set_space_declaration(std::string_view name, std::string_view value);
// The current partial assembly and its current version; none when p1 is empty.
void set_partial_assembly(std::string_view p1, std::string_view p2, std::string_view current);
// The version identifiers stored of a component (8 bytes of COMPID), in the order gdmoq1 gives them.
void set_versions(std::string_view compid, std::vector<std::string> ids);
// The rows (32 bytes each) of a relation of a data-management object, in the order gdmoq1 gives
// them; a model reference (50 characters) g7mqry answers 1 for.
void set_relation_rows(int object, std::string_view relation, std::vector<std::string> rows);
void set_skipped_reference(std::string_view reference);
// The flag the link query answers for the part coid (0 when not set).
void set_part_link(std::string_view coid, int flag);
// The component gdidwr noted last.
const std::string& noted_component();

// The routine abenex registered (null for none).
void (*abnormal_end_exit())();

// A token of dmstok: its text, or its integer as four big-endian bytes.
std::optional<std::string> token(std::string_view group, std::string_view key);

// A window of the host: the type of its item 1, its qualified environment, its text, the items
// it refuses.
struct Window {
    int type = 1;
    std::string environment;
    std::string text;
    std::vector<int> refused;
};
void set_window(std::string_view name, Window window);
// An edit window as dmwcew, dmwwew, dmwvwd and gginad left it.
struct EditWindow {
    int width = 0;
    std::vector<std::string> lines;
    bool shown = false;
    std::vector<std::string> app_data;
};
std::optional<EditWindow> edit_window(std::string_view name);
// What dmwcw1 was handed last: window, text, variable, environment, and the five words.
struct Handoff {
    std::string window, text, variable, environment;
    void* words[5];
};
const std::optional<Handoff>& last_handoff();
// Whether a window's stream is open.
bool stream_open(std::string_view window);

// The version numbers vercur and dbqvid give (0 0 0 and 0 until set).
void set_version(int major, int minor, int level, int id);
// The monitor lines shown since the last reset.
const std::vector<std::string>& monitor_lines();

// The elements of a stack of a numbered memory environment, bottom first (tests).
std::vector<std::string> stack(int env, std::string_view name);

// A model (env, coid, compid) made a member of assembly t2, t3 as type t1, with volume records
// or not; what a member still has (tests).
void add_to_assembly(std::string_view env, std::string_view coid, std::string_view compid, std::string_view t1,
                     std::string_view t2, std::string_view t3, bool volumes);
struct AssemblyMember {
    bool member = false, volumes = false;
};
AssemblyMember assembly_member(std::string_view t2, std::string_view t3, std::string_view compid);

// The macro name ZPR gives for an environment; an empty name removes it.
void set_zpr_macro(std::string_view env, std::string_view macro);

// An attribute number of the attribute service of a map type (1 to 4) and its keyword text.
inline constexpr int kNoAttribute = 24301;
void set_attribute_text(int type, int attribute, std::string_view keyword);

// Makes dmckr2 refuse writes to the table (until reset).
void refuse_writes(std::string_view table);

// A library the host knows by its key: its type for ddlib2, its descriptor ("%" database "."
// ...) and the file that holds its data stream.
void set_library(std::string_view key, std::string_view type, std::string_view descriptor,
                 const std::filesystem::path& file);
bool library_allocated(std::string_view key);
// Units of file streams open.
int open_units();

// Forgets partners, nodes, libraries, models, details, code pages, assemblies, refused writes,
// tokens, the exit, windows, versions, monitor lines, ZPR macro names, attribute texts, every
// memory environment and stack (tests).
void reset();

}  // namespace host::dm
