// What the sponsor-tree view reads: one distributor's row and, a level at a
// time, the direct sons of a sponsor (by SPONSOR_ID, in stored level, order
// and id order) each with whether he has sons of his own (one probe of the
// SPONSOR_ID index per son, in the same read). A node is read only when the
// user opens its sponsor, so a national network costs what is shown, and a
// sponsor with tens of thousands of sons costs one statement.
//
// Levels, orders and codes are the stored ones, never recomputed. Ids are
// bound: a hostile id finds nobody.
#pragma once

#include <string>
#include <vector>

namespace vdo {

struct T_Tree_Distr {
  std::string id;
  std::string sponsor_id;
  std::string icode;
  std::string service_center;
  std::string aname;
  std::string lname;
  long long level = 0;
  long long order = 0;
  bool has_sons = false;
};

// The distributor's own row (`has_sons` left false: the view reads the
// root's sons at once). 0;
// kErr_Code_Not_In_Master for an empty or unknown id; or the read's status.
// `rows_read` (when given) grows by the rows the statements returned.
int Read_Tree_Distr(const std::string& session_id, const std::string& distr_id, T_Tree_Distr& distr,
                    long long* rows_read = nullptr);

// The sponsor's direct sons in their shown order, each with `has_sons` (the
// service centre, not shown, is left empty). 0 or the read's status (`sons`
// then empty).
int Read_Tree_Sons(const std::string& session_id, const std::string& sponsor_id, std::vector<T_Tree_Distr>& sons,
                   long long* rows_read = nullptr);

// A node's texts: the first language's (cp1256) and the second's.
std::string Tree_Node_AText(const T_Tree_Distr& distr);
std::string Tree_Node_LText(const T_Tree_Distr& distr);

}  // namespace vdo
