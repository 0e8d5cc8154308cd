// Columns of a database result as the program sees them: what a column is
// (its description) and what one row holds in it (a text and a null flag).
//
// The database layer fills these; the field routines turn a column
// description and a row value into a field. Plain C++: nothing here knows
// a database engine.
#pragma once

#include <string>

namespace vdo {

// The coarse kind of a column, from its declared type (or, for a computed
// column without one, from the value of its first row).
enum class Column_Kind {
  text,      // character column with a length (CHAR, VARCHAR)
  integer,   // whole numbers (INT, BIGINT, SMALLINT, ...)
  floating,  // numbers with a fraction (DOUBLE, FLOAT, REAL, NUMERIC, DECIMAL)
  date,      // DATE
  datetime,  // DATETIME, TIMESTAMP
  time,      // TIME
  blob,      // binary large object: bytes, never converted
  memo,      // long text (TEXT, CLOB)
  boolean,   // BOOLEAN (TINYINT(1) on MariaDB)
  unknown,   // anything else
};

// Description of one result column.
struct Column_Info {
  std::string name;           // column name as the database reports it (cp1256)
  std::string declared_type;  // declared type text, e.g. "VARCHAR(30)"; empty when none
  Column_Kind kind = Column_Kind::unknown;
  int size = 0;               // length in characters of a text column; 0 for other kinds
  bool required = false;      // the table column is declared NOT NULL
};

// One column of one row. `is_null` is apart from the text: a null value has
// an empty text, and an empty text is not null.
//
// Text forms by kind, identical on every engine:
//   text, memo        the stored text in code page 1256, byte for byte
//   blob              the stored bytes, untouched
//   integer           decimal digits with an optional leading "-"
//   floating          the number's one text form (Num2Text: "." as decimal
//                     point, no grouping, 15 significant digits); a DECIMAL
//                     column of a server gives its exact text ("12.50")
//   date              "YYYY-MM-DD"
//   datetime          "YYYY-MM-DD HH:MM:SS" (with ".fff" when the column keeps
//                     fractions of seconds)
//   time              "HH:MM:SS" (a server's TIME may be negative or above 24h)
//   boolean           "1" or "0" as stored
// An embedded file database keeps what was written, so a date column there
// reads back the text that was bound to it.
struct Column_Value {
  std::string text;
  bool is_null = true;
};

}  // namespace vdo
