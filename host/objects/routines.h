#pragma once
// The host routines of the object layer, in the host calling convention (objects.h is their
// store). Names are 8 characters, object names 16, identifiers 72. Stacks are host lists of
// 4-byte big-endian handles or 8-byte names: a handle of 0 makes the routine create the list, -1
// means the output is not wanted; an output list belongs to the caller. Every routine passes through the call journal under its name.
#include <cstddef>

extern "C" {

// Objects: create of a class (type name 8), delete, class and type names, by identifier, by name.
int gj0eci(const int* model, const char* cls, const char* type, int* object, int* ier, std::size_t cls_len,
           std::size_t type_len);
// Deletes the object, named with its class (blank: any); option 0, or 1 for support objects and
// cross links, which the callers tell apart. Fails while local-connection links hold it.
int gj0edx(const int* model, const int* object, const char* cls, const int* option, int* ier, std::size_t cls_len);
int gj0erx(const int* model, const int* object, char* cls, char* type, int* ier, std::size_t cls_len,
           std::size_t type_len);
// The object of a class (or one deriving from it) with the identifier; 0 when none.
int gj0ead(const int* model, const char* cls, const char* identifier, int* object, int* ier, std::size_t cls_len,
           std::size_t identifier_len);
// The objects of a name: count, and a list of 4-byte handles (0 and no list when none).
int gj0esm2(const int* model, const char* name, int* count, int* stack, int* ier, std::size_t name_len);
// The identifier (blank-padded) and its length.
int gj0rid(const int* model, const int* object, char* identifier, int* length, int* ier,
           std::size_t identifier_len);
// The object attached to an element (0: none); an element of type 40 is its own object.
int gj2pre(const int* model, const int* element, int* object, int* ier);
// Selects the current object model (0 keeps it) and gives the previous one.
int gj0eox(const int* model, const int* number, int* previous, int* ier);

// Classes: whether cls derives from kind (answer 1) or not (0); the position (from 1) of the
// first of n names (fields of names_len) that cls is or derives from, error 11210 when none.
int gj0pto(const char* kind, const char* cls, int* answer, int* ier, std::size_t kind_len, std::size_t cls_len);
int ibipvo(const int* n, const char* names, const char* cls, int* position, int* ier, std::size_t names_len,
           std::size_t cls_len);

// Attribute groups: add an occurrence, remove one, count them.
int gj0aii(const int* model, const int* object, const char* group, int* occurrence, int* ier,
           std::size_t group_len);
int gj0adi(const int* model, const int* object, const char* group, const int* occurrence, int* ier,
           std::size_t group_len);
int gj0ati(const int* model, const int* object, const char* group, int* count, int* ier, std::size_t group_len);
// Reads an attribute of an occurrence into value (a 32-bit integer, a 32-bit real, a 64-bit real
// or a text of its width); exists 0 and value untouched when it has none. type gives "INTEGER",
// "REAL", "DOUBLE" or "TEXT".
int gj0ari(const int* model, const int* object, const char* cls, const char* group, const int* occurrence,
           const char* attribute, void* value, int* exists, char* type, int* ier, std::size_t cls_len,
           std::size_t group_len, std::size_t attribute_len, std::size_t type_len);
// Writes an attribute: "REPLACE " in the occurrence, "ADD     " in a new one (occurrence comes
// back as its number).
int gj0ami(const int* model, const int* object, const char* group, int* occurrence, const char* attribute,
           const char* mode, const void* value, int* ier, std::size_t group_len, std::size_t attribute_len,
           std::size_t mode_len);
// An attribute of the first occurrence as a 16-character text (numbers written out).
int gj0erd(const int* model, const int* object, const char* group, const char* attribute, char* text, int* ier,
           std::size_t group_len, std::size_t attribute_len, std::size_t text_len);
// Writes a text attribute into the first occurrence of its group (made when the object has none);
// a text longer than the attribute holds is refused.
int gj0ecd(const int* model, const int* object, const char* group, const char* attribute, const char* text,
           int* ier, std::size_t group_len, std::size_t attribute_len, std::size_t text_len);

// Relations: the objects related to object under relation and qualifier (blank: any), those of a
// class of the filter (count 0: all), as a list of 4-byte handles and a parallel list of 8-byte
// class names. gj0rse1 searches every model.
int gj0rse(const int* model, const int* object, const char* cls, const char* relation, const char* qualifier,
           const int* count, const char* filter, int* objects, int* classes, int* ier, std::size_t cls_len,
           std::size_t relation_len, std::size_t qualifier_len, std::size_t filter_len);
int gj0rse1(const int* model, const int* object, const char* cls, const char* relation, const char* qualifier,
            const int* count, const char* filter, int* objects, int* classes, int* ier, std::size_t cls_len,
            std::size_t relation_len, std::size_t qualifier_len, std::size_t filter_len);
// The objects related to object under a relation (any qualifier), as a list of 4-byte handles.
int gj2sss(const int* model, const int* object, const char* cls, const char* relation, int* objects, int* ier,
           std::size_t cls_len, std::size_t relation_len);
// The text value (8) of an object's attribute (8), blank when the object holds none.
int gj2crd(const int* model, const int* object, const char* cls, const char* attribute, char* value, int* ier,
           std::size_t cls_len, std::size_t attribute_len, std::size_t value_len);
// The objects related to object under a relation (any qualifier), with their classes.
int gj0rsc(const int* model, const int* object, const char* cls, const char* relation, int* objects, int* classes,
           int* ier, std::size_t cls_len, std::size_t relation_len);
// The objects a connection refers to (relation "CONNECTR"), those of a class of the filter (count
// 0: all), with their classes.
int gj2xse(const int* model, const int* connection, const char* cls, const int* count, const char* filter,
           int* objects, int* classes, int* ier, std::size_t cls_len, std::size_t filter_len);
// The geometry of a representation object: what it has under link kind "HAS_GRPH".
int gj0gsg(const int* model, const int* object, int* elements, int* ier);
// "LINK    " or "UNLINK  " object to other under relation and link kind.
int gj0rce(const int* model, const int* object, const char* relation, const char* kind, const char* edit,
           const int* other, int* ier, std::size_t relation_len, std::size_t kind_len, std::size_t edit_len);

// The relation by which class1 holds class2, asked under the inheritance word and the relation
// word (8 characters out); the five further outputs are 0.
int gj0pvr(const char* class1, const char* class2, const char* inheritance, const char* relation_word,
           char* relation, int* o1, int* o2, int* o3, int* o4, int* o5, int* ier, std::size_t class1_len,
           std::size_t class2_len, std::size_t inheritance_len, std::size_t relation_word_len,
           std::size_t relation_len);
// Copies the objects of a list (their classes and type names in two parallel lists of 8-byte
// names) under a copy option ("NOREF": the copies take no relations): each copy goes to the same
// position of the copies list, which holds one entry per object. A failure leaves no copy.
int gj0cop(const int* model, const int* mode, const char* option, const int* objects, const int* classes,
           const int* types, const int* copies, int* out, int* ier, std::size_t option_len);
// Work modes ("DELTA", "REL_AUTH", ...): sets one, gives the previous value.
int gj0wmm(const char* mode, const int* value, int* previous, int* ier, std::size_t mode_len);
// Work setups. gj0wce opens a model's object layer for work; gj0slc gives, as a list of 8-byte
// names (handle 0 creates it), the setups a scope ("USER") selects (the filter and qualifier
// words are passed blank); gj0psv checks such a list before it is used; gj0wmv records count
// names (fields of names_len) for the model under the operation "ADD     ".
int gj0wce(const int* model, int* ier);
int gj0slc(const int* model, const char* scope, const char* filter, int* list, const char* qualifier, int* ier,
           std::size_t scope_len, std::size_t filter_len, std::size_t qualifier_len);
int gj0psv(const int* list, int* ier);
int gj0wmv(const int* model, const char* operation, const int* count, const char* names, int* ier,
           std::size_t operation_len, std::size_t names_len);
// Puts a change mark ("MODIFIED", ...) on an object of a class; the class and the two further
// words (8 blanks where the callers have none) are not read.
int ibhcmo(const int* model, const int* object, const char* cls, const char* mark, const char* first,
           const char* second, int* ier, std::size_t cls_len, std::size_t mark_len, std::size_t first_len,
           std::size_t second_len);

// Relations named by a class (a member and its section): gj0rcr relates object to each of the
// count objects of others under the name, seen from both sides; gj0rdr removes such relations,
// refused with kBadRelation for a pair not related so (nothing is removed then).
int gj0rcr(const int* model, const int* object, const char* relation, const int* count, const int* others,
           int* ier, std::size_t relation_len);
int gj0rdr(const int* model, const int* object, const char* relation, const int* count, const int* others,
           int* ier, std::size_t relation_len);
// The attribute "CLASS" of an object (occurrence 1): ibarid gives its value, the object's class,
// in a new list of 8-byte names; ibamid writes the first of count names at a host address (A32)
// as the object's class, which must be known. Other attributes and occurrences: kNoSuchAttribute.
int ibarid(const int* model, const int* object, const int* occurrence, const char* attribute, int* values,
           int* ier, std::size_t attribute_len);
int ibamid(const int* model, const int* object, const int* occurrence, const char* attribute, const int* count,
           const int* address, int* ier, std::size_t attribute_len);
// Drops the object layer's changes since the last accepted step (objects::checkpoint), and the
// pending error.
int gj0rjo();

}  // extern "C"
