#pragma once
// Texts of the export: host font characters rewritten for the drawing file, the text component
// record of an annotation, and the DXF TEXTs made from it.
#include <string>

#include "kxelib/kxx/kxx.h"
#include "kxelib/olm/olm.h"

// A converted text holds at most this many bytes (the text field of the record less its NUL).
inline constexpr std::size_t AOMP_TEXT_MAX = 1023;

// The text of a host font (code without trailing blanks) in the file's character set; Japanese
// fonts give multibyte escapes. 0, or nothing reported at all: every byte has an output.
KXX_CODE aomp__ProcessVELKAText(const char* text, std::string* result, const char* font);
// One routine per font family, as the dispatcher chooses them.
KXX_CODE aomp__ProcessDefaultText(const char* text, std::string* result);
KXX_CODE aomp__ProcessQFDT(const char* text, std::string* result);
KXX_CODE aomp__ProcessQFFC(const char* text, std::string* result);
KXX_CODE aomp__ProcessQFHB(const char* text, std::string* result);
KXX_CODE aomp__ProcessQFIT(const char* text, std::string* result);
KXX_CODE aomp__ProcessQFSD(const char* text, std::string* result);
KXX_CODE aomp__ProcessQFUK(const char* text, std::string* result);
KXX_CODE aomp__ProcessQFUS(const char* text, std::string* result);
KXX_CODE aomp__ProcessTolerances(const char* text, std::string* result);
KXX_CODE aomp__ProcessI850(const char* text, std::string* result);
KXX_CODE aomp__ProcessISO1(const char* text, std::string* result);
KXX_CODE aomp__ProcessQFJP(const char* text, std::string* result);
KXX_CODE aomp__ProcessKANK(const char* text, std::string* result);
// The substitutions every host font shares (degree, plus-minus, diameter ...): writes the
// substitute at output[*position] and answers 1, or writes nothing and answers 0.
int aomp__ProcessCommonChars(unsigned char byte, char* output, const int* position);

// Placement of a text box of length L and height H centred on `centre` and turned by `angle`
// (radians) about it; justification as DXF TEXT has it (horizontal 0 left, 1 centre, 2 right;
// vertical 0 baseline, 1 bottom, 2 middle, 3 top). Points of three doubles, z 0; 0 or the code
// of the matrix step.
// The lower-left corner of the box scaled by s.
KXX_CODE aomp__GetTextInsertionPoint(double height, double length, double angle, double scale,
                                     const double* centre, double* point);
// The point of the box a justification names (baseline and bottom coincide).
KXX_CODE aomp__GetPlacementPoint(double height, double length, double angle, const double* centre,
                                 int horizontal, int vertical, double* point);
KXX_CODE aomp__GetPlacementPoint2(double height, double length, double angle, double scale,
                                  const double* centre, int horizontal, int vertical,
                                  double* point);
// The anchor of a simple text as its alignment point; the justification turned to the side of
// the anchor on which the box lies.
KXX_CODE aomp__GetTextAlignmentPoint(double height, double length, double angle,
                                     const double* centre, const double* anchor, int* horizontal,
                                     int* vertical, double* point);
// The scale of texts inside dittos (the placement then reset to the identity, so that the texts
// stay in the ditto block's coordinates); outside dittos *scale is left as it is.
KXX_CODE aomp__GetTextScale(double* matrix, int element, double* scale);
// Gives a DXF text style a big font for double-byte texts where it has none.
KXX_CODE aomp__AddBigfont(int options, const char* style);
// The texts of an annotation into its text record (VLK_DIM_TEXT_DATA, count set by the caller).
KXX_CODE aomp__ReadTextData(int model, int element, OLM_LIST* map_info, void* record);
// DXF TEXTs of the first `count` texts of the annotation's text record.
KXX_CODE aomp__CreateDXFText(int element, int count, OLM_LIST* map_info);
// Export entry of a host simple text (annotation type 9).
KXX_CODE aomp_SimpleTextToDXFText(int element, OLM_LIST* map_info);
