#pragma once
// PIPSPC, the piping catalogue and the project's design-rule tables, called by the host's piping
// modules by entry name. Every argument by reference, ier last among the others, character
// lengths appended; a true result means a host service failed unless a routine says otherwise.
#include <cstddef>

extern "C" {

// The model element of the standard that pcld2e used last (0 before its first use).
extern int jele_current;

// Design value to element value through an attribute of a standard: the key column's type decides
// which of the three keys counts. ier 1 no such standard, 3 no row matched (result blank).
int pcld2e(const char* standard, const char* attribute, const int* integer_key, const double* real_key,
           const char* character_key, char* result, int* ier, std::size_t standard_len, std::size_t attribute_len,
           std::size_t character_key_len, std::size_t result_len);
// Element value to design value: the design column's type letter and the value in the integer,
// the real or the 40-character result. ier 1 no such standard, 3 key not found or no values.
int pcle2d(const char* standard, const char* attribute, const char* key, int* integer_value, double* real_value,
           char* character_value, char* type, int* ier, std::size_t standard_len, std::size_t attribute_len,
           std::size_t key_len, std::size_t character_value_len, std::size_t type_len);

// The project table of a class whose name attribute holds the name, in the current document
// (object 0 and ier 0 when none).
int ptbsnam(const char* cls, const char* name, int* object, int* ier, std::size_t cls_len, std::size_t name_len);
// The same by catalogue name and table name (object 0 and ier 1 when none).
int ptbsnm2(const char* cls, const char* catalogue, const char* name, int* object, int* ier, std::size_t cls_len,
            std::size_t catalogue_len, std::size_t name_len);
// The names (a new list of 40-character texts) of the tables of a class (8, no length passed) in
// the process set-up; handle 0 and ier 1 when the class has none.
int ptbtnam(const char* cls, int* names, int* ier);
// The same, keeping the tables of a catalogue; handle 0 and ier 1 when none is left.
int ptbtnm2(const char* cls, const char* catalogue, int* names, int* ier, std::size_t catalogue_len);
// Whether the size lies in the standard's sizes from lower to upper, both included (8 each); blank
// bounds become the first and last size. False also when a host service fails.
int ptbprjs(const char* standard, char* lower, char* upper, const char* size, std::size_t standard_len,
            std::size_t lower_len, std::size_t upper_len, std::size_t size_len);
// A new list of texts of the width (made non-negative), one per real of the list, each written
// "(F16.4)" through the work area text. Always false.
int ptbr2c(const int* reals, char* text, int* width, int* texts, std::size_t text_len);

// A rule table's sectioned area ("RF0_WELD", "RF0_SFAB", "RF0_PDIM"): operation 0 delete, 1
// create, 2 read, 3 write field 1 (the table's name), 2 (the row count, also given back in rows
// when read) or 3 (the rows).
int ptbtdat(const char* area, const int* operation, const int* field, int* rows, void* data, int* ier,
            std::size_t area_len);
// Loads a rule table ("PRJWRULS", "PRJSRULS" or "PIPEDIM ") of a name into its area; keep 1
// leaves an existing area as it is (ier 591). ier -1 with a true result when there is no table.
int ptbtini(const int* keep, const char* table, const char* name, int* ier, std::size_t table_len,
            std::size_t name_len);
// The weld type (40) joining two ends (two 40-character types of two 40-character standards) of
// two walls at a site: mode 1 the ends are codes, 2 design values. ier -1 no rule, 5 bad mode.
int ptbswld(const int* mode, const char* standards, const char* weld_table, const char* site, const char* ends,
            double* walls, char* weld_type, int* ier, std::size_t standards_len, std::size_t weld_table_len,
            std::size_t site_len, std::size_t ends_len, std::size_t weld_type_len);
// The size range a shop fabricates for an end: modes 11, 12 (end code), 21, 22 (design value);
// 12 and 22 give the sizes as design values (ier 4 for a size the standard does not list).
int ptbsfab(const int* mode, const char* standard, const char* shop_table, const char* end_type, char* smallest,
            char* largest, int* ier, std::size_t standard_len, std::size_t shop_table_len, std::size_t end_type_len,
            std::size_t smallest_len, std::size_t largest_len);
// Outside diameter and wall of a size and schedule of a standard: mode 1 codes, 2 design values.
int ptbsdim(const int* mode, const char* standard, const char* size, const char* schedule, double* outside,
            double* wall, int* ier, std::size_t standard_len, std::size_t size_len, std::size_t schedule_len);

// The function table's name (40) of a piping class (8) for a catalogue (40); blank when none.
int ptbftab(const char* pspec, const char* catalogue, char* table, int* ier, std::size_t pspec_len,
            std::size_t catalogue_len, std::size_t table_len);
// The process functions (a new list of 40-character texts, 0 when none: ier -1) allowed at a size
// for count mechanical functions (40 each). ier 5 bad mode or count, 8 no function table.
int ptbfunc(const int* mode, const char* standard, const char* pspec, const char* catalogue, const char* size,
            const int* count, const char* mechs, int* result, int* ier, std::size_t standard_len,
            std::size_t pspec_len, std::size_t catalogue_len, std::size_t size_len, std::size_t mechs_len);
// The process functions of the rules of one mechanical function that hold at a size code, from the
// four rule columns (PROCFUNC, SIZE1, SIZE2, MECHFUNC); list 0 when none.
int ptbfun1(const int* table, const int* procfunc, const int* size1, const int* size2, const int* mechfunc,
            const char* standard, const char* mech, const char* size_code, int* result, int* ier,
            std::size_t standard_len, std::size_t mech_len, std::size_t size_code_len);
// The mechanical function (40, in: the one preferred) serving a process function at a size.
int ptbfun2(const int* mode, const char* standard, const char* table_name, const char* catalogue, const char* process,
            const char* size, char* mech, int* ier, std::size_t standard_len, std::size_t table_name_len,
            std::size_t catalogue_len, std::size_t process_len, std::size_t size_len, std::size_t mech_len);
// Every pair of process and mechanical function allowed at a size, as two parallel lists.
int ptbfun3(const int* mode, const int* context, const char* standard, const char* pspec, const char* catalogue,
            const char* size, int* processes, int* mechs, int* ier, std::size_t standard_len, std::size_t pspec_len,
            std::size_t catalogue_len, std::size_t size_len);

// The standard (40) of a piping class (8); blank when it has none. Always false: a failing host
// service leaves its code in ier.
int ptbstd(const char* pspec, char* standard, int* ier, std::size_t pspec_len, std::size_t standard_len);
// The column "NAME" of a table (8) of a piping class as a new list; 0 when there is none.
int ptbstab(const char* pspec, const char* table, int* names, int* ier, std::size_t pspec_len, std::size_t table_len);
// The project's standard put into a panel variable (8), unless the project has none.
int ptbpstd(const char* variable, int* ier, std::size_t variable_len);
// The pairs of process and mechanical function (two new lists of 8-character texts, 0 when none)
// that the piping class's function table allows at a size, kept only for the process functions
// listed under one of the filter names when there are filters. ier -1 no piping class, -2 no
// function table; true when ier ends positive.
int ptbpftb(const int* context, const char* standard, const char* pspec, const char* size, const char* filters,
            const int* filter_count, int* processes, int* mechs, int* ier, std::size_t standard_len,
            std::size_t pspec_len, std::size_t size_len, std::size_t filters_len);
// The mechanical function (40, in: the one preferred) for a process function of a catalogue's
// part at a size, through the piping class's function table; ier 8 when it has none.
int ptbpaty(const int* mode, const char* standard, const char* pspec, const char* catalogue, const char* size,
            const char* process, char* mech, int* ier, std::size_t standard_len, std::size_t pspec_len,
            std::size_t catalogue_len, std::size_t size_len, std::size_t process_len, std::size_t mech_len);

// System identifiers (a list of 16-character texts) with connection numbers (a parallel list)
// to the connectors of those numbers and their parts (two new lists); documents (a parallel list,
// or handle 0) are made current in turn.
int pusys2j(const int* mode, const int* identifiers, const int* numbers, const int* documents, int* connectors,
            int* parts, int* ier);
// Connectors back to their parts' system identifiers and their connection numbers.
int puj2sys(const int* mode, const int* connectors, int* identifiers, int* numbers, int* ier);
// The selected set-up's model element and the current workspace recorded for the panels, in the
// panel variables (pu4a2o) or fields (pu3a2o); made current again by pu4o2a and pu3o2a.
int pu4a2o();
int pu4o2a();
int pu3a2o(const int* selector_field, const int* model_field, const int* workspace_field);
int pu3o2a(const int* model_field, const int* workspace_field);
// Passes an attribute (8) of a named object (72) to a target object.
int pu2cpo(const int* mode, const char* attribute, const char* source, const int* target, int* ier,
           std::size_t attribute_len, std::size_t source_len);
// The wall thickness of a pipe node, from its standard and size; 0.0 when it has neither.
int pu3rnod(const int* mode, const int* object, double* wall, int* ier);
// The catalogue key of the panel made the current one, and its message.
int pyt104();
int pyt101();
// The current local date and time into text (26 bytes: 24 characters, a line feed and a zero).
char* csdate(char* text);
// Copies a file to another (names of the given lengths), replacing it; the outcome is not told.
void cscopy(const char* source, const int* source_len, const char* target, const int* target_len, int* ier);

// The compatibility table's named area "RF0_CMPT" of six sections (R, K, the four text columns one
// after the other, the key names, offsets and counts): mode 0 delete, 1 create, 2 read, 3 write a
// section; R and K size sections 3 to 6 (591 when created twice).
int ptbdata(const int* mode, const int* section, const int* rows, const int* keys, void* buffer, int* ier);
// Loads the current process's compatibility rows and key index into "RF0_CMPT"; keep 1 leaves an
// existing area as it is.
int ptbini(const int* keep, int* ier);
// The attribute (8) in which a part carries a design column (8), blank when none.
int ptbsatr(const int* context, const int* part, const char* column, char* attribute, int* ier,
            std::size_t column_len, std::size_t attribute_len);
// 1 when two parts are compatible under a key (its rows offset + 1 to offset + count of the four
// 40-character row columns), 0 when not or on a failure (ier set).
int ptbtcm(const int* context, const int* parts, const int* connectors, const int* count, const int* offset,
           const char* spec1, const char* standard1, const char* spec2, const char* standard2, const char* key,
           const char* column, const double* tolerance, int* ier, std::size_t spec1_len, std::size_t standard1_len,
           std::size_t spec2_len, std::size_t standard2_len, std::size_t key_len, std::size_t column_len);

// The branch rule of a run and branch size (mode 1 codes, 2 design values): the two size slots,
// function, ends and pad type (40 each). ier -1 no rule, 4 a code without design value, 5 bad
// mode, 6 no such branch table.
int ptbsbrh(const int* mode, const char* standard, const char* table, const char* run, const char* branch,
            char* size1, char* size2, char* function, char* ends, char* pad, int* ier, std::size_t standard_len,
            std::size_t table_len, std::size_t run_len, std::size_t branch_len, std::size_t size1_len,
            std::size_t size2_len, std::size_t function_len, std::size_t ends_len, std::size_t pad_len);
// The dimensions and bolting of an end of the standard (mode 1 codes, 2 design values). ier 1 no
// such standard, -1 no row, 5 bad mode.
int ptbedim(const int* mode, const char* standard, const char* end_type, const char* rating, const char* size,
            double* diameter, double* thickness, double* offset, int* bolts, double* bolt_length,
            double* bolt_diameter, int* ier, std::size_t standard_len, std::size_t end_type_len,
            std::size_t rating_len, std::size_t size_len);
// The number of size columns (at least 1) a dimension-value table uses; ier -11 no such table.
int ptbpdsz(const char* table, int* number, int* ier, std::size_t table_len);
// The row of a rating and four sizes (mode 1 codes, 2 design values) of a dimension-value table:
// its standard, three values, a new list of its dimension values (8-byte) and one of their names
// (16). ier 11 no such table, 5 bad mode, -1 no row.
int ptbpdim(const int* mode, const char* standard, const char* table, const char* rating, const char* sizes,
            char* row_standard, double* badjl, double* drywt, double* wetwt, int* dimensions, int* names, int* ier,
            std::size_t standard_len, std::size_t table_len, std::size_t rating_len, std::size_t sizes_len,
            std::size_t row_standard_len);

// The function (40) of the part to place between two parts, from the pipe design's automatic-part
// rules: the parts' functions, standards and end types (2 x 40 each; mode 1 end codes, 2 design
// values). ier -1 no rule, 5 bad mode, 12 no pipe design.
int ptbaprt(const int* mode, const char* standard, const char* functions, const char* standards,
            const char* end_types, char* result, int* ier, std::size_t standard_len, std::size_t functions_len,
            std::size_t standards_len, std::size_t end_types_len, std::size_t result_len);

// The butt-weld data of two parts at their connectors: the request (10000 gap, 1000 weld type,
// 100 fabrication, 20 explicit end types, 10 end types) names what comes back in the end types
// (2 x 40), fabrication (40), weld type (40) and gap; values passed in are kept. A negative ier
// means no weld data can be derived.
int ptbbwld(const int* context, const int* request, const int* parts, const int* connectors, char* end_types,
            char* fabrication, char* weld_type, double* gap, int* ier, std::size_t end_types_len,
            std::size_t fabrication_len, std::size_t weld_type_len);
// Where a project attribute (with its key, for a part category) is carried on catalogue
// elements: the element attribute and key, blanks when it is not; ier 1 for an attribute the
// map does not know. The first word is not read. Always false.
int pclmap(const int* first, const char* category, const char* attribute, const char* key, char* element_attribute,
           char* element_key, int* ier, std::size_t category_len, std::size_t attribute_len, std::size_t key_len,
           std::size_t element_attribute_len, std::size_t element_key_len);

// A value file of the catalogue's file area, its records of 80 split at "," into count fields,
// each field appended to its list (80-character texts).
int ptbatv(const char* file, const int* lists, const int* count, int* ier, std::size_t file_len);
// The same for records of 256 from the element ("ELC"), process ("PRO") or catalogue area, with
// comment blocks skipped and fields read by kind (1 real, converted by its unit kind, 2 integer,
// else text). True when ier ends non-zero.
int ptbatv2(const char* kind, const char* file, const int* kinds, const int* units, const int* lists,
            const int* count, int* ier, std::size_t kind_len, std::size_t file_len);


// Resets the selection of a panel list. Always false; a failing host service leaves its code.
int pclluv(const int* panel, const int* list, int* ier);
// Panel callbacks: the current panel's list exported to the file named in the panel (the outcome
// reported through the host, 20043 on success), and its current row deleted.
int ptbexp();
int ptbdelr();


// Fills a panel list with the file names of the first set-up directory of an application and
// kind: every file, or in mode 10 the numbered files of the current catalogue by their number.
// True on a failure, which it has reported.
int pfilel(const int* mode, const int* panel, const int* list, const int* number, const char* application,
           const char* kind, int* ier, std::size_t application_len, std::size_t kind_len);
// Copies the elements of a list into an array after the offset (elements of the array's length)
// and shows the array's lines in a panel list. Always false.
int pcllst(const int* mode, const char* owner, const int* panel, const int* list, const int* columns,
           const int* lines, const int* width, const int* start, const int* height, const int* extra, char* array,
           const int* offset, const int* source, int* ier, std::size_t owner_len, std::size_t array_len);


// Fills a list field from host lists, one per column (the first giving the line count): the
// texts (elements of their length) after the first element, columns to a line. True when ier
// ends non-zero.
int ptbual(char* texts, const int* first, const char* field, const int* columns, const int* lines, const int* width,
           const int* column_lists, const int* filled, int* ier, std::size_t texts_len, std::size_t field_len);
// Writes every element of a list (handle 0: nothing) into a named panel value by the kind (1 real,
// 2 integer, 3 character, 4 text) and refreshes it.
int ptblsu(const char* name, const int* list, const int* kind, int* ier, std::size_t name_len);
// Copies the selected line of a list into value fields: per value its number, kind and source
// (0 the cell's text, 1 the cell as an element code of the standard shown as its design value
// through the attribute, 2 the list's own value).
int ptbl2v(const int* panel, const int* list, const char* standard, const int* count, const int* values,
           const int* kinds, const int* sources, const char* attributes, int* ier, std::size_t standard_len,
           std::size_t attribute_len);
// Refreshes the line items, the prompt and the title of a list.
int ptbult(const int* panel, const int* list, const int* lines, int* ier);
// Refills the table file list of panel 10 after the host closed it. Always false.
int ptbsfn();


// A column of a panel list (panel, list, list column) written into the column of an object's
// attribute: read line by line into the caller's array after the first element, then added (mode
// 1) or replaced. Texts of their length (PTBSAT) or 8-byte reals (PTBSAR, the mode's sign not
// read). True when a host service failed.
int ptbsat(const int* mode, const int* object, const char* attribute, const char* column, const int* lines,
           char* texts, const int* first, const int* panel, const int* list, const int* list_column, int* ier,
           std::size_t attribute_len, std::size_t column_len, std::size_t texts_len);
int ptbsar(const int* mode, const int* object, const char* attribute, const char* column, const int* lines,
           double* reals, const int* first, const int* panel, const int* list, const int* list_column, int* ier,
           std::size_t attribute_len, std::size_t column_len);


// A standard's (8) attribute (8) values of the role "pipe_enc" (PCLENV) or "pipe_dec" (PCLDEV, the
// wall's reals as 40-character texts) as a new list. ier 1 no such standard, 2 no column or values.
int pclenv(const char* standard, const char* attribute, int* list, int* ier, std::size_t standard_len,
           std::size_t attribute_len);
int pcldev(const char* standard, const char* attribute, int* list, int* ier, std::size_t standard_len,
           std::size_t attribute_len);
// The encoded values from the first to the last value given, in table order (no list when either
// is not there). Judge it by ier.
int pclrng(const char* standard, const char* attribute, const char* first, const char* last, int* list, int* ier,
           std::size_t standard_len, std::size_t attribute_len, std::size_t first_len, std::size_t last_len);
// The standard names (PCLSTD) and the piping class names sorted (PCLCLS, through pclxxc) shown in
// a panel list; PCLGCL hands the piping class names back as a list. ier 1 when there is none.
int pclstd(const int* mode, const char* owner, const int* panel, const int* list, const int* extra, const int* height,
           int* ier, std::size_t owner_len);
int pclgcl(int* list, int* ier);
int pclxxc(const int* mode, const char* owner, const int* panel, const int* list, const int* extra, const int* height,
           const int* names, char* lines, const int* count, int* ier, std::size_t owner_len);
int pclcls(const int* mode, const char* owner, const int* panel, const int* list, const int* extra, const int* height,
           int* ier, std::size_t owner_len);
// Passes its arguments to the set-up service pcla2s (texts of 8).
int pcla2g(const char* first, const char* second, const char* third, const int* word, int* ier);
// The SIZE2, SIZE3 and SIZE4 values of the dimension table's (40) rows of a size and rating, as a
// list of three lists. Always false: ier 0, 20002 no such table, or the host's code.
int pclrdsz(const char* table, const char* size, const char* rating, int* list, int* ier, std::size_t table_len,
            std::size_t size_len, std::size_t rating_len);


// Chooser panels 6 and 4: a line chosen hands its value to the calling panel (value field, list
// cell, or on panel 6 one more of up to four values in the cell), choice 1 clears the target,
// choice 2 closes the chooser. Callbacks without arguments, always false.
int ptb6l1();
int pcl4l1();
int ptb6c1();
int pcl4c1();
int ptb6c2();
int pcl4c2();
// The encoding table of a standard's attribute shown in panel 6 (PTB06C) or 4 (PCL04C). True on a
// host failure; ier 1 no such standard, 2 no column for a role or no values.
int ptb06c(const char* standard, const char* attribute, int* ier, std::size_t standard_len, std::size_t attribute_len);
int pcl04c(const char* standard, const char* attribute, int* ier, std::size_t standard_len, std::size_t attribute_len);
// List panels 30 and 26: the typed entry appended to list 2, a line of list 1 written at list 2's
// last line, a line of list 2 deleted.
int ptb30v3();
int ptb30l1();
int ptb30l2();
// Table-name panel 16: opened with the names of a project table (8; ier 20002 when it has none),
// filtered (pcl16f mode 1, PCL16V1), shown whole again (mode 2, PCL16C2), closed (PCL16C1), and a
// chosen name handed to the calling panel (PCL16L1).
int pcl16c(const char* table, int* ier, std::size_t table_len);
int pcl16f(const int* mode, int* ier);
int pcl16v1();
int pcl16c2();
int pcl16c1();
int pcl16l1();


// Table file panels 10 and 11: the file list filtered (mode 1) or shown whole (mode 2), true when
// ier ends 0; the callbacks for the filter, the choice of all files, and a chosen file (handed to
// the calling panel as its export name, or loaded into its list).
int ptb10f(const int* mode, int* ier);
int ptb10v1();
int ptb10c1();
int ptb10l();


// Regenerates the options texts of the current catalogue's part records. True when ier is not 0:
// 20301 no catalogue number, set-up directory or source catalogue, 20302 the catalogue to update.
int pclseto(int* ier);
// The options texts of one group (a list of record handles) from the source catalogue. Status 0
// done, -1 no records, -2 a part number the source lacks, or a host code (then true).
int pclgeno(const int* source, const char* category, const int* records, int* status, std::size_t category_len);
// The transfer attributes of a part category: element attribute names, keys, and a new empty
// list of 40-character values each. The first word is not read.
int pclatro(const int* first, const char* category, int* names, int* keys, int* value_lists, int* ier,
            std::size_t category_len);
// The attribute values of the piping class objects: object names (8) and values (72).
int pclgat(int* objects, int* values, int* ier);

// A connection of a class between parts at their connectors; kind 1 ordinary, 2 a link between
// models, 3 the host decides (the kind made comes back). No connection where the site forbids
// links between models and the parts lie in different ones.
int ptbmml1(const int* context, int* kind, const int* n, const int* parts, const int* connectors, int* connection,
            const char* cls, int* ier, std::size_t cls_len);
// The weld data of two parts completed (code as for the butt-weld data, its remainder 1 to 3 the
// kind of weld connection to make, carrying the data); ier -11 when no weld data apply.
int ptbwct1(const int* context, const int* code, const int* parts, const int* connectors, char* end_types,
            char* fabrication, char* weld_type, double* gap, int* connection, int* kind, int* ier,
            std::size_t end_types_len, std::size_t fabrication_len, std::size_t weld_type_len);
// The simpler front of the weld connection: codes 1 to 4, 5 to 9 and 10 or more.
int ptbwctn(const int* context, const int* code, const int* parts, const int* connectors, char* fabrication,
            char* weld_type, int* connection, std::size_t fabrication_len, std::size_t weld_type_len);
// The weld type and gap of two parts (mode 1: the weld type passed in is not kept).
int ptbwnfo(const int* context, const int* mode, const int* parts, const int* connectors, char* fabrication,
            char* weld_type, double* gap, int* ier, std::size_t fabrication_len, std::size_t weld_type_len);

// The compatibility check of every pair of parts against the table kept in "RF0_CMPT": a new
// list of the design columns of the failed checks (0 when none); mode 1 also makes the
// connection. Always false; ier 1 fewer than 2 parts, 2 a bad mode.
int ptbcmp(const int* context, const int* mode, const int* count, const int* parts, const int* connectors,
           int* connection, int* list, int* ier);
// The connection of parts at their connectors: its class decided (weld, flow, or failed check)
// and the connection made as the mode asks.
int ptbccn2(const int* context, const int* mode, const int* count, const int* parts, const int* connectors,
            char* end_types, char* fabrication, char* weld_type, double* gap, int* connection, char* cls, int* kind,
            int* ier, std::size_t end_types_len, std::size_t fabrication_len, std::size_t weld_type_len,
            std::size_t cls_len);
int ptbccn3(const int* context, const int* mode, const int* count, const int* parts, const int* connectors,
            int* connection, char* cls, int* ier, std::size_t cls_len);
// n < 0 lets a weld connection join two pipes.
int ptbccn1(const int* context, const int* mode, const int* n, const int* parts, const int* connectors,
            int* connection, char* cls, int* ier, std::size_t cls_len);
int ptbccn(const int* context, const int* n, const int* parts, const int* connectors, int* connection, char* cls,
           int* ier, std::size_t cls_len);


// The names (72) of an object's components as a new list; mode 1 adds each one's own components
// after it, indented by two blanks. ier 1 when it has none.
int pclcfn(const int* mode, const char* object, int* list, int* ier, std::size_t object_len);


// Per connector number 1 to 8 of a part (8) of a model, the three numbers its connector objects'
// identifier texts carry (0 when none). True when a host service failed.
int pgprpc(const int* model, const char* part, int* first, int* second, int* third, int* ier, std::size_t part_len);

}  // extern "C"
