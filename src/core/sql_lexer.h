// The one reader of SQL text: every routine that edits, rewrites, scans or
// binds a statement splits it into tokens here, so that all of them agree
// on what is a literal, a quoted name, a comment or a parameter.
//
// The reading (one for every engine; texts whose meaning differs between
// the engines are refused by `Check_Sql_For_Engines`):
//   '...'    a text literal; a doubled '' inside stands for one quote
//   "..."    a double-quoted literal of the neutral form (a quoted name for
//            some engines); a doubled "" inside stands for one quote
//   `...`    a back-quoted name; a doubled `` inside stands for one
//   [...]    a bracketed name; it ends at the first "]"
//   -- ...   a comment to the end of the line (the line break not included)
//   /* ... */ a comment, not nested
//   :NAME    a parameter: ":" then a letter or "_", then letters, digits and
//            "_" (A to Z only); "::" is two colons and names nothing
//   ?        a positional placeholder
//   words    runs of letters, digits, "_" and bytes above 127 (keywords,
//            names, numbers)
//   blanks   runs of blanks, tabs, CR and LF
// Every other byte is a symbol token of its own. A literal, name or block
// comment that is not closed runs to the end of the text and is marked
// unterminated. Positions and lengths count bytes (texts are cp1256).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vdo {

enum class Sql_Token_Kind {
  blank,
  word,
  text_literal,   // '...'
  quoted,         // "..."
  back_name,      // `...`
  bracket_name,   // [...]
  line_comment,   // -- ...
  block_comment,  // /* ... */
  param,          // :NAME
  placeholder,    // ?
  symbol,
};

struct Sql_Token {
  Sql_Token_Kind kind = Sql_Token_Kind::symbol;
  std::size_t pos = 0;
  std::size_t len = 0;
  bool unterminated = false;

  std::size_t end() const { return pos + len; }
  // Literals, quoted names and comments: text that is not the statement's
  // own code (its keywords, parentheses and names).
  bool is_opaque() const;
  bool is_comment() const {
    return kind == Sql_Token_Kind::line_comment || kind == Sql_Token_Kind::block_comment;
  }
};

// Reads the tokens of a text one by one, from the first byte.
class Sql_Lexer {
 public:
  explicit Sql_Lexer(std::string_view text) : text_(text) {}
  // The next token; false at the end of the text.
  bool next(Sql_Token& token);
  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// All tokens of the text, in order; together they cover every byte.
std::vector<Sql_Token> Sql_Tokens(std::string_view text);

// The upper-cased text of a word token (a to z only); "" for other kinds.
std::string Sql_Word(std::string_view text, const Sql_Token& token);

// A copy of the text of the same length in which every byte of a literal, a
// quoted name or a comment (delimiters included) is the byte 0x01 and every
// other byte is upper-cased (a to z only). Searches on the mask find
// keywords of the statement only, at the positions they have in the text.
std::string Sql_Code_Mask(std::string_view text);

// The quote character of the literal ('...' or "...") that holds position
// `pos` strictly inside its quotes, or 0 when `pos` is in code, a quoted
// name or a comment. An unclosed literal runs to the end of the text. A
// text put at `pos` stays inside that literal when its own quote characters
// are doubled.
char Sql_Literal_Quote_At(std::string_view text, std::size_t pos);

// True when the parentheses of the text balance outside literals, quoted
// names and comments: no ")" closes more than was opened, and every "(" is
// closed by the end. A condition that fails this would escape the
// parentheses it is put between.
bool Sql_Parens_Balanced(std::string_view text);

// Checks a statement text before it goes to any engine. Returns true when
// every engine reads it as this lexer does; otherwise false with the reason
// in `reason`:
//   - an unterminated literal, quoted name or block comment (an engine could
//     take the rest of the text, or the text added after it, in or out);
//   - "#" in code (a comment on MariaDB, a parameter or an error elsewhere);
//   - "--" followed by anything but a blank, a control byte or the end of
//     the text (not a comment on MariaDB, a comment on SQLite);
//   - a block comment beginning "/*!" or "/*M!" (text MariaDB runs);
//   - a bracketed name holding a quote, a back quote, "#", "--" or "/*"
//     (MariaDB has no bracketed names and reads these as their own tokens);
//   - a "?" in code (values are bound by name; a bare placeholder would
//     take no value or the value of another parameter).
bool Check_Sql_For_Engines(std::string_view text, std::string& reason);

}  // namespace vdo
