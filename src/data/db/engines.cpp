// The choice of engine by driver name, and the null connection that stands
// in for a driver without one.
#include <memory>

#include "core/dialect.h"
#include "data/db/engines.h"

namespace vdo {
namespace {

// Stands in for a driver without an engine: never open, refuses everything.
class Null_Connection final : public Db_Connection {
 public:
  using Db_Connection::Db_Connection;
  bool is_open() const override { return false; }
  bool in_transaction() const override { return false; }

 protected:
  bool fail_not_open() override { return fail(Db_Error_Kind::no_driver, 0, "no connection"); }
  bool do_open() override { return fail_not_open(); }
  void do_close() override {}
  bool do_begin() override { return fail_not_open(); }
  bool do_commit() override { return fail_not_open(); }
  bool do_rollback() override { return fail_not_open(); }
  bool do_table_names(std::vector<std::string>&) override { return fail_not_open(); }
  bool do_run(const Sql_Statement&, Db_Row_Sink*) override { return fail_not_open(); }
};

}  // namespace

std::unique_ptr<Db_Connection> make_db_connection(const Connect_Params& params) {
  switch (Dialect_Named(params.driver).backend) {
    case Db_Backend::sqlite:
      return make_sqlite_connection(params);
    case Db_Backend::mariadb:
      return make_mariadb_connection(params);
    case Db_Backend::none:
      break;
  }
  return std::make_unique<Null_Connection>(params);
}

}  // namespace vdo
