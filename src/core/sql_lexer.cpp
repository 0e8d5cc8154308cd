// The one reader of SQL text (see sql_lexer.h).
#include "core/sql_lexer.h"

namespace vdo {
namespace {

// The byte is no blank, word character or parenthesis, so a masked run neither matches a keyword
// nor joins the words on its two sides.
constexpr char kMasked = '\x01';

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Bytes from 0x80 up count as letters, which keeps a cp1256 word in one token. The cast is needed
// because a plain char may be signed, and such a byte would then compare as negative.
bool is_word_char(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u >= 0x80;
}

// Narrower than is_word_char: a digit cannot start a name, so ":1" is read as the symbol ":" and
// the word "1".
bool is_param_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool is_param_char(char c) { return is_param_start(c) || (c >= '0' && c <= '9'); }

// Changes a to z only and keeps one byte for one byte, so positions in the upper-cased text still
// fit the original.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The end of a quoted run opened at `i` by `open` and closed by `close`;
// with `doubling` a doubled closing byte stands for one and goes on. Sets
// `closed` to whether the closing byte was found.
std::size_t quoted_end(std::string_view text, std::size_t i, char close, bool doubling, bool& closed) {
  const std::size_t n = text.size();
  for (std::size_t j = i + 1; j < n; ++j) {
    if (text[j] != close) continue;
    // The doubled byte is skipped as a pair. In 'a''b' the quote at 2 is followed by one at 3, so
    // the scan goes on at 4, closes at 5 and returns 6.
    if (doubling && j + 1 < n && text[j + 1] == close) {
      ++j;
      continue;
    }
    closed = true;
    return j + 1;
  }
  closed = false;
  return n;
}

}  // namespace

// Parameters and placeholders count as code, so Sql_Code_Mask keeps them and turns ":name" into
// ":NAME".
bool Sql_Token::is_opaque() const {
  switch (kind) {
    case Sql_Token_Kind::text_literal:
    case Sql_Token_Kind::quoted:
    case Sql_Token_Kind::back_name:
    case Sql_Token_Kind::bracket_name:
    case Sql_Token_Kind::line_comment:
    case Sql_Token_Kind::block_comment:
      return true;
    default:
      return false;
  }
}

// Each successful call takes at least one byte and starts where the last token ended, so the
// tokens leave no gaps and a loop over them ends. At the end of the text the token passed in is
// left as it was.
bool Sql_Lexer::next(Sql_Token& token) {
  const std::string_view t = text_;
  const std::size_t n = t.size();
  const std::size_t i = at_;
  if (i >= n) return false;
  const char c = t[i];
  // The zero byte stands for a missing next byte, so a "-", "/" or ":" that ends the text falls
  // through to a plain symbol.
  const char c1 = i + 1 < n ? t[i + 1] : '\0';
  token = Sql_Token{};
  token.pos = i;
  std::size_t end = i + 1;
  bool closed = true;
  if (is_blank(c)) {
    token.kind = Sql_Token_Kind::blank;
    while (end < n && is_blank(t[end])) ++end;
  } else if (is_word_char(c)) {
    token.kind = Sql_Token_Kind::word;
    while (end < n && is_word_char(t[end])) ++end;
  } else if (c == '\'' || c == '"' || c == '`') {
    token.kind = c == '\'' ? Sql_Token_Kind::text_literal
                 : c == '"' ? Sql_Token_Kind::quoted
                            : Sql_Token_Kind::back_name;
    end = quoted_end(t, i, c, true, closed);
  } else if (c == '[') {
    token.kind = Sql_Token_Kind::bracket_name;
    end = quoted_end(t, i, ']', false, closed);
  } else if (c == '-' && c1 == '-') {
    token.kind = Sql_Token_Kind::line_comment;
    while (end < n && t[end] != '\n' && t[end] != '\r') ++end;
  } else if (c == '/' && c1 == '*') {
    token.kind = Sql_Token_Kind::block_comment;
    const std::size_t close = t.find("*/", i + 2);
    closed = close != std::string_view::npos;
    end = closed ? close + 2 : n;
  } else if (c == ':' && is_param_start(c1)) {
    token.kind = Sql_Token_Kind::param;
    end = i + 2;
    while (end < n && is_param_char(t[end])) ++end;
  } else if (c == ':' && c1 == ':') {
    // Both colons go into one token; otherwise the second colon of "::AB" would start a parameter
    // named AB.
    token.kind = Sql_Token_Kind::symbol;
    end = i + 2;
  } else if (c == '?') {
    token.kind = Sql_Token_Kind::placeholder;
  } else {
    token.kind = Sql_Token_Kind::symbol;
  }
  token.len = end - i;
  token.unterminated = !closed;
  at_ = end;
  return true;
}

// The tokens hold only positions and lengths, so the caller needs the same text to read them.
std::vector<Sql_Token> Sql_Tokens(std::string_view text) {
  std::vector<Sql_Token> tokens;
  Sql_Lexer lexer(text);
  Sql_Token token;
  while (lexer.next(token)) tokens.push_back(token);
  return tokens;
}

std::string Sql_Word(std::string_view text, const Sql_Token& token) {
  if (token.kind != Sql_Token_Kind::word) return {};
  std::string word(text.substr(token.pos, token.len));
  for (char& c : word) c = upper(c);
  return word;
}

std::string Sql_Code_Mask(std::string_view text) {
  // Everything starts masked and only code is copied over it: the five bytes of a 'b' become "A",
  // a blank and three masked bytes.
  std::string mask(text.size(), kMasked);
  Sql_Lexer lexer(text);
  Sql_Token token;
  while (lexer.next(token)) {
    if (token.is_opaque()) continue;
    for (std::size_t k = token.pos; k < token.end(); ++k) mask[k] = upper(text[k]);
  }
  return mask;
}

char Sql_Literal_Quote_At(std::string_view text, std::size_t pos) {
  Sql_Lexer lexer(text);
  Sql_Token token;
  while (lexer.next(token)) {
    // Tokens are contiguous, so the first one ending after pos is the one that holds it, and its
    // kind settles the answer.
    if (token.end() <= pos) continue;
    if (token.kind != Sql_Token_Kind::text_literal && token.kind != Sql_Token_Kind::quoted) return 0;
    // An unclosed literal has no closing quote to leave out. In x='ab' the token spans 2 to 6 and
    // inner_end is 5, so positions 3 and 4 give the quote while 2 and 5 give 0.
    const std::size_t inner_end = token.unterminated ? token.end() : token.end() - 1;
    return pos > token.pos && pos < inner_end ? text[token.pos] : 0;
  }
  return 0;
}

bool Sql_Parens_Balanced(std::string_view text) {
  // The depth may not drop below zero even for a moment: ")(" would end at 0 but is refused at its
  // first byte.
  int depth = 0;
  Sql_Lexer lexer(text);
  Sql_Token token;
  while (lexer.next(token)) {
    if (token.kind != Sql_Token_Kind::symbol) continue;
    const char c = text[token.pos];
    if (c == '(') ++depth;
    else if (c == ')' && --depth < 0) return false;
  }
  return depth == 0;
}

// Stops at the first token that fails, so the reason names the earliest problem; on success the
// reason is not touched.
bool Check_Sql_For_Engines(std::string_view text, std::string& reason) {
  Sql_Lexer lexer(text);
  Sql_Token token;
  while (lexer.next(token)) {
    const std::string_view body = text.substr(token.pos, token.len);
    // Tested before the kinds, so the cases below see only closed tokens.
    if (token.unterminated) {
      reason = token.kind == Sql_Token_Kind::block_comment ? "an unterminated comment" : "an unterminated literal or name";
      return false;
    }
    switch (token.kind) {
      case Sql_Token_Kind::symbol:
        if (body == "#") {
          reason = "\"#\" outside a literal (a comment on one engine, not on another)";
          return false;
        }
        break;
      case Sql_Token_Kind::placeholder:
        reason = "a \"?\" outside a literal (values are bound by name)";
        return false;
      case Sql_Token_Kind::line_comment:
        // A bare "--" at the end of a line has size 2 and passes, since the line break is not part
        // of the token. The cast makes bytes above 127 count as text after the dashes, not as
        // control bytes.
        if (body.size() > 2 && static_cast<unsigned char>(body[2]) > ' ' && body[2] != '\x7f') {
          reason = "\"--\" not followed by a blank (a comment on one engine, not on another)";
          return false;
        }
        break;
      case Sql_Token_Kind::block_comment:
        if (body.substr(0, 3) == "/*!" || body.substr(0, 4) == "/*M!" || body.substr(0, 4) == "/*m!") {
          reason = "a comment that one engine runs as text (\"/*!\")";
          return false;
        }
        break;
      case Sql_Token_Kind::bracket_name:
        // A single dash or slash passes, as in [a-b]; only the pairs that open a comment are
        // refused.
        if (body.find_first_of("'\"`#") != std::string_view::npos || body.find("--") != std::string_view::npos ||
            body.find("/*") != std::string_view::npos) {
          reason = "a bracketed name holding quotes or comment marks";
          return false;
        }
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace vdo
