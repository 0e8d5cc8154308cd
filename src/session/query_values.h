// Field values put into SQL text lines in place of field tokens, for the
// statements that are handed on as text.
#pragma once

#include "core/field_list.h"
#include "core/lines.h"
#include "core/status.h"

namespace vdo {

// Replaces the field tokens of the lines by the values of the fields, every
// line from the last to the first. A token is "~" or "##" followed by a
// field name: the text up to the next blank when a field has that name,
// else its leading run of letters, digits and "_" (so "(##CODE)" finds
// CODE); names are compared trimmed and ignoring case.
//   - "~NAME" becomes the field's trimmed text, a piece of SQL; inside a
//     quoted literal its quote character is doubled, so the text stays in
//     that literal. All "~" tokens of a line go first.
//   - "##NAME" outside literals becomes the value: a number field's number
//     (`Num2Text`), any other field's trimmed text as a double-quoted
//     literal with its double quotes doubled. "##" inside a literal is text.
// The scan goes on after each inserted value: a value is never read again
// for tokens of its own kind, so a value naming its own field cannot loop.
// A token naming no field is removed (the marker and the name's leading
// run) and the result is kErr_Database; the other tokens are still
// replaced. A marker followed by no letter, digit or "_" is no token and
// stays. 0 when every token found its field.
int Replace_Query_Fld_Values(TStringList& lines, const O_Flds& fields);

}  // namespace vdo
