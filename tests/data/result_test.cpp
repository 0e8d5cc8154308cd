// The result cursor: moving, end flags, locating rows and bookmarks.
#include "data/db/result.h"

#include <gtest/gtest.h>

namespace vdo {
namespace {

// Loads small results by hand and checks the cursor over them without any database. Rows are
// counted from 0, and -1 means that there is no row. The end flags and the row number are separate
// state: moves, locate and go_to change them together, so the tests check both after a step. A
// bookmark belongs to one load of one result, not to the content of a row.
Column_Value text(const std::string& t) { return Column_Value{t, false}; }
// A default-built value is the null one, which is different from a text value that is empty.
Column_Value null() { return Column_Value{}; }

// Three rows: (1, "ALI", "A1"), (2, "ALIA", null), (3, "BADR", "A1").
Db_Result three_rows() {
  Db_Result r;
  r.load({{"ID", "INTEGER", Column_Kind::integer, 0, true},
          {"Name", "VARCHAR(10)", Column_Kind::text, 10, false},
          {"CODE", "VARCHAR(2)", Column_Kind::text, 2, false}},
         {{text("1"), text("ALI"), text("A1")},
          {text("2"), text("ALIA"), null()},
          {text("3"), text("BADR"), text("A1")}});
  return r;
}

TEST(Db_Result, InactiveReadsAsEmpty) {
  Db_Result r;
  EXPECT_FALSE(r.active());
  EXPECT_TRUE(r.eof());
  EXPECT_TRUE(r.bof());
  EXPECT_EQ(r.record_count(), 0);
  EXPECT_EQ(r.row(), -1);
  EXPECT_TRUE(r.value(0).is_null);
  // Moving in a result that was never loaded changes nothing and is no error.
  r.next();
  r.last();
  EXPECT_EQ(r.row(), -1);

  r.load({{"A", "", Column_Kind::unknown, 0, false}}, {});
  EXPECT_TRUE(r.active());
  EXPECT_TRUE(r.eof() && r.bof() && r.is_empty()) << "an active result without rows";
}

TEST(Db_Result, MovesBetweenBeginningAndEnd) {
  Db_Result r = three_rows();
  // Each step: the move, then the expected row, bof and eof.
  struct Step { const char* move; int row; bool bof; bool eof; };
  // The flags tell that a move ran into an end, not that the cursor stands on the outer row. Two
  // next calls reach row 2 with eof still false; the third keeps row 2 and sets eof. In the same
  // way "prior 2" lands on row 0 without bof, while "prior 9" overshoots and sets it.
  const Step steps[] = {
      {"open", 0, true, false},   {"next", 1, false, false},  {"next", 2, false, false},
      {"next", 2, false, true},   {"next", 2, false, true},   {"prior", 1, false, false},
      {"prior", 0, false, false}, {"prior", 0, true, false},  {"prior", 0, true, false},
      {"last", 2, false, true},   {"first", 0, true, false},  {"next 5", 2, false, true},
      {"prior 2", 0, false, false}, {"next 2", 2, false, false}, {"prior 9", 0, true, false},
  };
  // Each step goes on from where the one before stopped, so their order matters. "open" matches no
  // branch and checks the state right after loading.
  for (const Step& s : steps) {
    const std::string move = s.move;
    if (move == "next") r.next();
    if (move == "prior") r.prior();
    if (move == "last") r.last();
    if (move == "first") r.first();
    if (move == "next 5") r.next(5);
    if (move == "prior 2") r.prior(2);
    if (move == "next 2") r.next(2);
    if (move == "prior 9") r.prior(9);
    EXPECT_EQ(r.row(), s.row) << s.move;
    EXPECT_EQ(r.bof(), s.bof) << s.move;
    EXPECT_EQ(r.eof(), s.eof) << s.move;
  }
  EXPECT_EQ(r.record_count(), 3);
}

TEST(Db_Result, ReadsValuesByColumnNameWithoutCase) {
  Db_Result r = three_rows();
  r.next();
  EXPECT_EQ(r.column_index("name"), 1);
  EXPECT_EQ(r.value("NAME").text, "ALIA");
  EXPECT_TRUE(r.value("Code").is_null);
  // A missing column reads as null, just like the stored null above; only the index of -1 tells
  // them apart.
  EXPECT_TRUE(r.value("MISSING").is_null);
  EXPECT_EQ(r.column_index("MISSING"), -1);
}

TEST(Db_Result, LocatesFromTheFirstRow) {
  struct Case {
    const char* name;
    std::vector<std::string> columns, values;
    bool partial;
    int row;  // -1: not found, the cursor stays on row 2
  };
  // "AL" begins both ALI and ALIA, and the first wins. A1 stands in rows 0 and 2, so ID decides.
  // Although every text begins with the empty text, a null does not match it, even in a partial
  // search.
  const Case cases[] = {
      {"exact", {"NAME"}, {"ALIA"}, false, 1},
      {"exact needs the whole text", {"NAME"}, {"AL"}, false, -1},
      {"partial takes the first that begins so", {"NAME"}, {"AL"}, true, 0},
      {"case matters", {"NAME"}, {"ali"}, false, -1},
      {"two columns", {"CODE", "ID"}, {"A1", "3"}, false, 2},
      {"null is no empty text", {"CODE", "ID"}, {"", "2"}, false, -1},
      {"null begins with nothing", {"CODE", "ID"}, {"", "2"}, true, -1},
      {"missing column", {"NOPE"}, {"x"}, false, -1},
      {"lists of different sizes", {"NAME", "ID"}, {"ALI"}, false, -1},
  };
  for (const Case& c : cases) {
    Db_Result r = three_rows();
    // Starting at the end with eof set shows that the search begins at the first row. A hit also
    // clears both flags, and a miss leaves the cursor where it was.
    r.last();
    EXPECT_EQ(r.locate(c.columns, c.values, c.partial), c.row >= 0) << c.name;
    EXPECT_EQ(r.row(), c.row >= 0 ? c.row : 2) << c.name;
    if (c.row >= 0) {
      EXPECT_FALSE(r.eof() || r.bof()) << c.name;
    }
  }
}

TEST(Db_Result, BookmarksReturnToTheirRowOfTheirLoadOnly) {
  Db_Result r = three_rows();
  r.next();
  const Db_Bookmark mark = r.bookmark();
  EXPECT_TRUE(r.bookmark_valid(mark));
  r.last();
  EXPECT_FALSE(Db_Result::same_row(mark, r.bookmark()));
  EXPECT_TRUE(r.go_to(mark));
  EXPECT_EQ(r.row(), 1);
  EXPECT_FALSE(r.eof() || r.bof());
  EXPECT_TRUE(Db_Result::same_row(mark, r.bookmark()));

  // The same rows loaded into another object do not accept the mark, and the refused jump leaves
  // that cursor on row 0.
  Db_Result other = three_rows();
  EXPECT_FALSE(other.bookmark_valid(mark)) << "another result's bookmark";
  EXPECT_FALSE(other.go_to(mark));
  EXPECT_EQ(other.row(), 0);

  // The new load also has a row 1, yet the old mark no longer counts.
  r = three_rows();
  EXPECT_FALSE(r.bookmark_valid(mark)) << "a bookmark of an earlier load";
  r.clear();
  EXPECT_FALSE(r.bookmark_valid(r.bookmark())) << "no row, no bookmark";
}

}  // namespace
}  // namespace vdo
