// Shipment transaction documents (see ship_trans.h).
#include "distribution/shipments/ship_trans.h"

#include <string_view>
#include <unordered_set>

#include "core/date_text.h"
#include "core/dialect.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict_load.h"
#include "data/prepared_writes.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/shipments/bound_lists.h"
#include "modules/detail_class.h"

namespace vdo::embedded {
extern const std::string_view k_tc_ds_shipment_trans_json;
}

namespace vdo {
namespace {

constexpr const char* kTrans_Module = "SA";
constexpr const char* kTrans_Header_Tbl = "DS_SHIPMENT_TRANS_TBL";

// Runs `body` in one nesting level of the session's transaction; a failure
// fails the session so that the level (and the caller's) rolls back.
template <typename Body>
int in_session_trans(const std::string& session_id, Body body) {
  int rc = Start_Session_Trans(session_id);
  if (rc == 0) rc = body();
  if (rc != 0) Set_Session_Error_No(session_id, rc);
  const int ended = End_Session_Trans(session_id);
  return rc != 0 ? rc : ended;
}

// The document `doc_no` of the step loaded into `doc`; false when absent.
bool load_document(TC_DS_SHIPMENT_TRANS& doc, const Ship_Step_Def& def, const std::string& doc_no) {
  doc.set_class_dict(def.dict_id);
  doc.set_prop_astext("TRANS_TYPE", def.trans_type);
  doc.set_prop_astext("DS_SHIPMENT_TRANS", doc_no);
  return doc.Disk2Class_By_Key() == kLogicTrue;
}

// The stored RECEIVER of a document's header.
std::string stored_receiver(const std::string& session_id, const Ship_Step_Def& def, const std::string& doc_no) {
  O_Flds keys, row;
  keys.Add_Text_Fld("TRANS_TYPE", def.trans_type);
  keys.Add_Text_Fld("DS_SHIPMENT_TRANS", doc_no);
  if (Get_Table_Rec_Cols(session_id, kTrans_Header_Tbl, &keys, &row, "", "RECEIVER") != 0) return "";
  return row.get_text("RECEIVER");
}

// The live detail rows' shipments, in row order.
std::vector<std::string> row_shipments(const O_Abs_Detail_Class& rows) {
  std::vector<std::string> shipments;
  const O_Detail_Property* col = rows.Get_Col("DS_SHIPMENT");
  for (int row = 0; row < rows.Rows_Count(); ++row)
    if (rows.Get_Row_Info(row)->Deleted() != kLogicTrue) shipments.push_back(col->Get_AsText(row));
  return shipments;
}

// The shipments of the old document (by shipment, its receiver) moved back.
int undo_removed(const std::string& session_id, const Ship_Step_Doc& doc, const std::string& receiver,
                 const std::vector<std::string>& removed, Ship_Refusal* refused) {
  if (removed.empty()) return 0;
  Ship_Move_Request undo;
  undo.step = doc.step;
  undo.undo = true;
  undo.receiver = receiver;
  std::vector<Ship_Move_Item> items;
  for (const std::string& shipment : removed) items.push_back({shipment, "", "", ""});
  return move_shipments(session_id, undo, items, refused);
}

// The prepared shipments: each its "PREPARE_STATUS_30" row with the
// receiver (no document number, no detail rows).
int write_prepare(const std::string& session_id, const Ship_Step_Doc& doc, Ship_Refusal* refused) {
  Ship_Move_Request request;
  request.step = doc.step;
  request.receiver = doc.receiver;
  if (const int rc = move_shipments(session_id, request, doc.items, refused); rc != 0) return rc;
  for (const Ship_Move_Item& item : doc.items)
    if (const int rc = Save_Ship_Prepare_Receiver(session_id, item.shipment, doc.receiver); rc != 0) return rc;
  return 0;
}

// ---------------------------------------------------------------------------
// The rows of a new document, many to a statement: a day's delivery or
// collection holds hundreds of shipments, and the object's save of one
// insert per row is what such a save spends its time on (a round trip each
// on a server). Each row is the one the object's save writes: the shipment,
// COUNTER "0001" ..., the packing and weight (0 when empty), empty remarks,
// the document's keys and date, ADD_DATE, the audit columns and a row id.
// Statements hold a power of two of rows, so a few kept statements serve
// documents of any length.

// A run of rows as one insert; the statement of that many rows is kept.
struct Rows_Write final : Table_Write {
  Rows_Write(const TStringList& head, const TStringList& row_lines, const std::vector<std::string>& names,
             Sql_Params& params, std::size_t rows)
      : f_head(head), f_row_lines(row_lines), f_names(names), f_params(params), f_rows(rows) {}
  void values(Sql_Params& out) override {
    for (Sql_Param& p : f_params) out.push_back(std::move(p));
  }
  // Each row's parameters get names of their own: the row number first.
  Sql_Lines statement() override {
    Sql_Lines stmt;
    stmt.lines = f_head;
    for (std::size_t r = 0; r < f_rows; ++r) {
      const std::string prefix = "R" + std::to_string(r) + "_";
      if (r > 0) stmt.lines.push_back(",");
      for (const std::string& line : f_row_lines)
        stmt.lines.push_back(line.size() > 1 && line[0] == ':' ? ":" + prefix + line.substr(1) : line);
    }
    stmt.params = std::move(f_params);
    for (std::size_t i = 0; i < stmt.params.size(); ++i)
      stmt.params[i].name = "R" + std::to_string(i / f_names.size()) + "_" + f_names[i % f_names.size()];
    return stmt;
  }
  const TStringList& f_head;
  const TStringList& f_row_lines;
  const std::vector<std::string>& f_names;
  Sql_Params& f_params;
  std::size_t f_rows;
};

std::string counter_text(std::size_t n) {
  std::string text = std::to_string(n);
  return std::string(text.size() < 4 ? 4 - text.size() : 0, '0') + text;
}

long double number_of(const std::string& text) {
  const std::string t = Trim_Text(text);
  return t.empty() ? 0 : Text2Num(t);
}

int insert_new_rows(const std::string& session_id, const std::string& module_id, const std::string& trans_type,
                    const std::string& doc_no, const std::string& date, const std::vector<Ship_Move_Item>& items) {
  constexpr const char* kDetail_Tbl = "DS_SHIPMENT_TRANS_DETAIL_TBL";
  if (items.empty()) return 0;
  const std::string driver = Norm_Driver_Text(Get_Session_Native_Driver(session_id));
  const std::string add_date = Today_Gregorian_Text();
  auto fill = [&](std::size_t i, O_Flds& rec, const std::string& serial) {
    const Ship_Move_Item& item = items[i];
    rec.Add_Text_Fld("DS_SHIPMENT", item.shipment);
    rec.Add_Text_Fld("COUNTER", counter_text(i + 1));
    rec.Add_Num_Fld("GUID_WEIGHT", number_of(item.weight));
    rec.Add_Num_Fld("NO_OF_PACKING", number_of(item.packing));
    rec.Add_Text_Fld("ANAME", "");
    rec.Add_Text_Fld("LNAME", "");
    rec.Add_Text_Fld("TRANS_TYPE", trans_type);
    rec.Add_Text_Fld("DS_SHIPMENT_TRANS", doc_no);
    rec.Add_Date_Fld("TRANS_DATE", date);
    rec.Add_Date_Fld("ADD_DATE", add_date);
    // The audit columns and the row id come from one reading of the clock.
    const Clock_Reading_Hold clock;
    Add_Std_Flds(session_id, module_id, rec);
    rec.Insert_text_Fld(0, "S_SERIAL", serial.empty() ? Get_Session_Unique_Id(session_id) : serial);
  };
  // The statement's lines and names are the same for every row: made once,
  // from a row like the others (its row id not taken from the session).
  TStringList head, row_lines;
  std::vector<std::string> names;
  std::string shape = "SHIP_ROWS";
  {
    O_Flds probe;
    fill(0, probe, "0");
    const Sql_Lines one = Flds2Insert_Lines(driver, probe);
    std::size_t values = 0;
    while (values < one.lines.size() && one.lines[values] != " Values ") ++values;
    head.assign(one.lines.begin(), one.lines.begin() + static_cast<std::ptrdiff_t>(values));
    head.insert(head.begin(), std::string("Insert into &") + kDetail_Tbl);
    head.push_back(" Values ");
    row_lines.assign(one.lines.begin() + static_cast<std::ptrdiff_t>(values) + 1, one.lines.end());
    for (const Sql_Param& p : one.params) names.push_back(p.name);
    Append_Shape_Part(shape, driver);
    Append_Insert_Shape(shape, probe);
  }
  const std::size_t per_statement = std::min<std::size_t>(
      128, Values_Per_Statement(session_id, static_cast<int>(names.size()), 0));
  Sql_Params params;
  for (std::size_t at = 0; at < items.size();) {
    if (const int error_no = Get_Session_Error_No(session_id); error_no != 0) return error_no;
    // The largest power of two of rows that fits the rest and the engine.
    std::size_t rows = 1;
    while (rows * 2 <= items.size() - at && rows * 2 <= per_statement) rows *= 2;
    for (std::size_t r = 0; r < rows; ++r) {
      O_Flds rec;
      fill(at + r, rec, "");
      const std::size_t before = params.size();
      Flds2Insert_Values(driver, rec, params);
      if (params.size() - before != names.size()) return kErr_Sql_Exec;
    }
    Rows_Write write(head, row_lines, names, params, rows);
    std::string statement_shape = shape;
    Append_Shape_Part(statement_shape, std::to_string(rows));
    const int rc = run_table_write(session_id, kDetail_Tbl, statement_shape, write, nullptr);
    params.clear();
    if (rc != 0) return rc;
    at += rows;
  }
  return 0;
}

int write_step(const std::string& session_id, Ship_Step_Doc& doc, Ship_Refusal* refused) {
  const Ship_Step_Def& def = Ship_Step_Of(doc.step);
  if (doc.items.empty()) return kErr_Grid_Empty;
  if (doc.step == Ship_Step::prepare) return write_prepare(session_id, doc, refused);
  std::string error;
  const std::unique_ptr<TC_DS_SHIPMENT_TRANS> trans = Create_DS_Shipment_Trans(session_id, error);
  if (!trans) return kErr_Rollback;
  TC_DS_SHIPMENT_TRANS& object = *trans;
  O_Abs_Detail_Class& rows = object.Details();
  const bool stored = !Trim_Text(doc.doc_no).empty() && load_document(object, def, doc.doc_no);
  if (!stored) {
    object.Init_Data();
    object.set_class_dict(def.dict_id);
    object.set_prop_astext("TRANS_TYPE", def.trans_type);
    object.set_prop_astext("DS_SHIPMENT_TRANS", doc.doc_no);
  }

  // What the document held, what it holds now.
  const std::vector<std::string> before = stored ? row_shipments(rows) : std::vector<std::string>();
  const std::unordered_set<std::string> held(before.begin(), before.end());
  std::unordered_set<std::string> listed;
  std::vector<Ship_Move_Item> added;
  for (const Ship_Move_Item& item : doc.items) {
    if (!listed.insert(item.shipment).second) {
      if (refused != nullptr) *refused = {kErr_Duplicated_Data, item.shipment, std::string()};
      return kErr_Duplicated_Data;
    }
    if (held.count(item.shipment) == 0) added.push_back(item);
  }
  std::vector<std::string> removed;
  for (const std::string& shipment : before)
    if (listed.count(shipment) == 0) removed.push_back(shipment);

  // The moves first: a refused one stops the save before anything of the
  // document is written, and the shipments' rows are locked from here on.
  const std::string old_receiver = stored ? stored_receiver(session_id, def, doc.doc_no) : doc.receiver;
  // The shipments the document keeps carry its receiver: another receiver
  // on a re-save would leave them under the old one.
  const bool has_receiver = def.apply.receiver != Ship_Receiver_Check::none || def.apply.delivery || def.apply.br_receiver;
  if (has_receiver && old_receiver != doc.receiver)
    for (const std::string& shipment : before)
      if (listed.count(shipment) != 0) {
        if (refused != nullptr) *refused = {kDS_Other_Ship_Receiver, shipment, std::string()};
        return kDS_Other_Ship_Receiver;
      }
  if (const int rc = undo_removed(session_id, doc, old_receiver, removed, refused); rc != 0) return rc;
  if (!added.empty()) {
    Ship_Move_Request request;
    request.step = doc.step;
    request.receiver = doc.receiver;
    request.ds_sm = doc.ds_sm;
    request.date = doc.date.empty() ? Today_Text() : doc.date;
    request.aremarks = doc.aremarks;
    request.lremarks = doc.lremarks;
    if (const int rc = move_shipments(session_id, request, added, refused); rc != 0) return rc;
  }

  // The document: header, rows taken out marked deleted, new rows added.
  object.Get_Prop("TRANS_DATE")->SetAsDate(doc.date.empty() ? Today_Text() : doc.date);
  object.set_prop_astext("ANAME", doc.aremarks);
  object.set_prop_astext("LNAME", doc.lremarks);
  object.set_prop_astext("DS_SM", doc.ds_sm);
  object.Receiver = doc.receiver;
  object.Write_Receiver = true;
  const O_Detail_Property* shipment_col = rows.Get_Col("DS_SHIPMENT");
  const std::unordered_set<std::string> gone(removed.begin(), removed.end());
  for (int row = 0; row < rows.Rows_Count(); ++row)
    if (gone.count(shipment_col->Get_AsText(row)) != 0) rows.Mark_Delete(row);
  // A stored document's rows are renumbered and saved by the object; a new
  // one's go in many to a statement after its header has its number.
  if (stored)
    for (const Ship_Move_Item& item : added) {
      const int row = rows.Add_Empty_Row() - 1;
      rows.Get_Col("DS_SHIPMENT")->Set_AsText(row, item.shipment);
      if (!Trim_Text(item.packing).empty()) rows.Get_Col("NO_OF_PACKING")->Set_AsText(row, Trim_Text(item.packing));
      if (!Trim_Text(item.weight).empty()) rows.Get_Col("GUID_WEIGHT")->Set_AsText(row, Trim_Text(item.weight));
    }
  int rc = object.Save2Disk();
  if (rc == 0 && !stored)
    rc = insert_new_rows(session_id, kTrans_Module, def.trans_type, object.get_prop_astext("DS_SHIPMENT_TRANS"),
                         object.get_prop_astext("TRANS_DATE"), added);
  if (rc == 0) doc.doc_no = object.get_prop_astext("DS_SHIPMENT_TRANS");
  return rc;
}

}  // namespace

// ---------------------------------------------------------------------------
// TC_DS_SHIPMENT_TRANS

T_Definition_Source TC_DS_SHIPMENT_TRANS::Stored_Definition() const {
  return {"tc_ds_shipment_trans.json", embedded::k_tc_ds_shipment_trans_json};
}

const O_Class_Handlers& TC_DS_SHIPMENT_TRANS::Handlers() const {
  static const O_Class_Handlers table = [] {
    O_Class_Handlers t(&O_Abs_Class::Own_Handlers());
    t.Add("SHIPMENT_TRANS_DETAILSSaved_Flds_Event", &TC_DS_SHIPMENT_TRANS::SHIPMENT_TRANS_DETAILSSaved_Flds_Event);
    return t;
  }();
  return table;
}

void TC_DS_SHIPMENT_TRANS::set_class_dict(const std::string& d_id) {
  Dict_Id = d_id;
  set_prop_astext("TRANS_TYPE", d_id);
  if (ID_Prop == nullptr) return;
  ID_Prop->SetDict_Id(d_id);
  ID_Prop->Dictionary = nullptr;
  Load_Prop_From_Dict(*ID_Prop);
}

void TC_DS_SHIPMENT_TRANS::SHIPMENT_TRANS_DETAILSSaved_Flds_Event(O_Flds& Flds) {
  Flds.Add_Date_Fld("TRANS_DATE", get_prop_astext("TRANS_DATE"));
}

O_Abs_Detail_Class& TC_DS_SHIPMENT_TRANS::Details() const { return *Detail_List.at(0); }

void TC_DS_SHIPMENT_TRANS::Add_Extra_Saved_Flds(O_Flds& Flds) {
  TVoucher_Class::Add_Extra_Saved_Flds(Flds);
  if (Write_Receiver) Flds.Add_Text_Fld("RECEIVER", Receiver);
}

std::unique_ptr<TC_DS_SHIPMENT_TRANS> Create_DS_Shipment_Trans(const std::string& session_id, std::string& error) {
  auto trans = std::make_unique<TC_DS_SHIPMENT_TRANS>();
  if (trans->create_session_class(kTrans_Module, session_id, error) != 0) return nullptr;
  return trans;
}

int Add_Shipment_Trans(const std::string& session_id, const std::string& trans_type, const std::string& shipment,
                       const O_Flds* fields) {
  // A type without its numbering dictionary would store an unnumbered
  // document.
  if (Get_Dict_By_Id(session_id, trans_type) == nullptr) {
    Set_Session_Error_No(session_id, kErr_No_Data);
    return kErr_No_Data;
  }
  std::string error;
  const std::unique_ptr<TC_DS_SHIPMENT_TRANS> trans = Create_DS_Shipment_Trans(session_id, error);
  if (!trans) return kErr_Rollback;
  trans->set_class_dict(trans_type);
  trans->Get_Prop("TRANS_DATE")->SetAsDate(Today_Text());
  O_Abs_Detail_Class& rows = trans->Details();
  const int row = rows.Add_Empty_Row() - 1;
  rows.Get_Col("DS_SHIPMENT")->Set_AsText(row, shipment);
  if (fields != nullptr)
    for (int i = 0; i < fields->count(); ++i) {
      const O_Fld* fld = fields->Get(i);
      const std::string name = Trim_Upper(fld->Name());
      for (int c = 0; c < rows.Prop_Count(); ++c)
        if (Trim_Upper(rows.Col(c)->Name()) == name) {
          rows.Col(c)->Set_AsText(row, fld->AsText());
          break;
        }
    }
  return trans->Save2Disk();
}

int write_shipment_step(const std::string& session_id, Ship_Step_Doc& doc, Ship_Refusal* refused) {
  const std::string number = doc.doc_no;
  const int rc = in_session_trans(session_id, [&] { return write_step(session_id, doc, refused); });
  if (rc != 0) doc.doc_no = number;
  return rc;
}

int delete_shipment_step(const std::string& session_id, Ship_Step step, const std::string& doc_no,
                         Ship_Refusal* refused) {
  const Ship_Step_Def& def = Ship_Step_Of(step);
  if (!def.undo.exists) return kErr_Rollback;
  return in_session_trans(session_id, [&]() -> int {
    std::string error;
    const std::unique_ptr<TC_DS_SHIPMENT_TRANS> trans = Create_DS_Shipment_Trans(session_id, error);
    if (!trans) return kErr_Rollback;
    if (Trim_Text(doc_no).empty() || !load_document(*trans, def, doc_no)) return kErr_No_Data;
    Ship_Step_Doc doc;
    doc.step = step;
    const std::vector<std::string> shipments = row_shipments(trans->Details());
    if (const int rc = undo_removed(session_id, doc, stored_receiver(session_id, def, doc_no), shipments, refused);
        rc != 0)
      return rc;
    return trans->Del_From_Disk();
  });
}

void Register_Shipment_Trans_Class() {
  Register_Class("TC_DS_SHIPMENT_TRANS", [] { return std::make_unique<TC_DS_SHIPMENT_TRANS>(); });
}

}  // namespace vdo
