// The table of driver descriptions and the one normalisation of driver names.
#include "core/dialect.h"

#include <array>

#include "core/text.h"

namespace vdo {
namespace {

// A file database without SQL server: only its type words differ.
constexpr Sql_Dialect file_kind(std::string_view name, Db_Product product, const char* text_type = "NVARCHAR2",
                                const char* number_type = "FLOAT", const char* memo_type = "BINARY") {
  // Members not named here, such as the image and other types, keep the defaults of `Sql_Dialect`.
  // CLIPPER, FOXBASE and BTRIEVE pass no type words and so get "NVARCHAR2", "FLOAT" and "BINARY",
  // while DBASE gets "C", "NUMBER" and "MEMO". Designated initialisers must follow the order in
  // which the struct declares its members, here and in the table below.
  return {.name = name,
          .product = product,
          .is_sql = false,
          .text_type = text_type,
          .number_type = number_type,
          .memo_type = memo_type};
}

// A row's name must be trimmed and upper case, the form `Norm_Driver_Text` returns; otherwise
// `Dialect_Of` could not reach it. Names are unique, so the order of the rows does not affect a
// lookup. A row that sets default_user must set default_password too: `flds_to_db_data` assigns
// both to strings once the user is not null, and a null password there would be undefined
// behaviour. A member left out of a row takes the struct's default, so a new member needs a
// default that suits the rows that do not name it.
constexpr std::array kDialects = {
    Sql_Dialect{.name = "MSSQL",
                .product = Db_Product::mssql,
                .default_user = "sa",
                .default_password = "",
                .database_qualified = true,
                .default_owner = "dbo.",
                .nolock_hint = true,
                .plus_concat = true,
                .row_limit = Row_Limit_Form::top,
                .product_line_rules = true,
                .padded_max_by_length = true,
                .column_null_defaults = true,
                .text_type = "VARCHAR",
                .number_type = "FLOAT",
                .memo_type = "TEXT",
                .image_type = "IMAGE",
                .other_type = "NVARCHAR"},
    Sql_Dialect{.name = "ORACLE",
                .product = Db_Product::oracle,
                .owner_is_user = true,
                .empty_text_as_blank = true,
                .row_limit = Row_Limit_Form::rownum,
                .product_line_rules = true,
                .substr_function = true,
                .oracle_words = true,
                .plus_outer_join = true,
                .ddl_commits = true,
                .add_column_per_statement = true,
                .text_type = "VARCHAR2",
                .number_type = "FLOAT(49)",
                .memo_type = "CLOB",
                .image_type = "LONG RAW",
                .other_type = "NVARCHAR"},
    Sql_Dialect{.name = "MYSQL",
                .product = Db_Product::mysql,
                .backend = Db_Backend::mariadb,
                .backquote_names = true,
                .double_quoted_literals = true,
                .row_limit = Row_Limit_Form::top,
                .engine_rewrite = true,
                .update_limit_clause = true,
                .length_function = "CHAR_LENGTH",
                .ddl_commits = true,
                .add_column_per_statement = true,
                .add_column_if_missing = true,
                .text_type = "VARCHAR",
                .number_type = "DOUBLE",
                .memo_type = "LONGTEXT",
                .image_type = "LONGBLOB",
                .other_type = "TEXT",
                .named_locks = true,
                .max_bound_values = 65535},
    Sql_Dialect{.name = "SQLITE",
                .product = Db_Product::sqlite,
                .backend = Db_Backend::sqlite,
                .file_database = true,
                .file_in_data_folder = true,
                .backquote_names = true,
                .row_limit = Row_Limit_Form::top,
                .engine_rewrite = true,
                .length_function = "LENGTH",
                .add_column_per_statement = true,
                .text_type = "TEXT",
                .number_type = "REAL",
                .memo_type = "TEXT",
                .image_type = "BLOB",
                .other_type = "TEXT",
                .rows_one_by_one = true,
                .max_bound_values = 32766},
    Sql_Dialect{.name = "MSACCESS",
                .product = Db_Product::msaccess,
                .file_in_data_folder = true,
                .like_wildcard = '*',
                .product_line_rules = true,
                .substr_function = true,
                .add_column_per_statement = true,
                .text_type = "TEXT",
                .number_type = "NUMBER",
                .memo_type = "MEMO",
                .image_type = "OLE Object",
                .other_type = "NVARCHAR"},
    Sql_Dialect{.name = "INTRBASE",
                .product = Db_Product::intrbase,
                .default_user = "SYSDBA",
                .default_password = kIntrbase_Default_Password,
                .text_type = "CHAR",
                .number_type = "NUMBER",
                .memo_type = "BINARY",
                .image_type = "BLOB",
                .other_type = "NVARCHAR"},
    file_kind("DBASE", Db_Product::dbase, "C", "NUMBER", "MEMO"),
    file_kind("PARADOX", Db_Product::paradox, "A", "NUMBER", "MEMO"),
    // Without type words of their own.
    file_kind("CLIPPER", Db_Product::clipper),
    file_kind("FOXBASE", Db_Product::foxbase),
    file_kind("BTRIEVE", Db_Product::btrieve),
};

// Stands for a driver without a row, with each member at its struct default, so a lookup can
// return a reference and its callers need no null check.
constexpr Sql_Dialect kGeneric_Dialect{};

}  // namespace

std::string Norm_Driver_Text(std::string_view driver) {
  const std::string upper = Trim_Upper(driver);
  // "ORA" is the one alias: " ora " is trimmed and upper-cased to "ORA" and becomes "ORACLE". An
  // unknown name is not refused here but comes back trimmed and upper-cased.
  return upper == "ORA" ? "ORACLE" : upper;
}

const Sql_Dialect& Dialect_Named(std::string_view driver) {
  // The comparison is exact, so "mssql" or "ORA" matches no row; callers with a name as typed go
  // through `Dialect_Of`. The loop variable has to be a reference, because the function returns it
  // and a copy would be gone by then.
  for (const Sql_Dialect& dialect : kDialects)
    if (dialect.name == driver) return dialect;
  // Like the rows of the table, this constant lives as long as the program, so a caller may hold
  // on to the reference.
  return kGeneric_Dialect;
}

// The normalised text is a temporary that lasts until the lookup is done. The result refers to the
// table or the generic entry, not to that text, so it stays valid afterwards.
const Sql_Dialect& Dialect_Of(std::string_view driver) { return Dialect_Named(Norm_Driver_Text(driver)); }

}  // namespace vdo
