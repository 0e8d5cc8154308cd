// The calculated deductions of a shipment (see ship_deductions.h).
#include "distribution/screens/shipments/ship_deductions.h"

#include <memory>
#include <utility>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/core/shift_totals.h"
#include "distribution/screens/cash/deduction_form.h"
#include "forms/screens/screen_class.h"
#include "grids/grid/table_grid.h"
#include "session/perms.h"

namespace vdo {
namespace {

// Keeps the deduction documents behind a shipment's rows in step with those rows. Writing drives a
// hidden deduction screen, so that screen's own validation and save do the work, while deleting
// goes to the tables with bound statements. Deletion reads the months, locks them, removes the
// lines and then recomputes, because the months can be learned only from lines that still exist.
// This helper reads blank or unreadable text as zero, so a sum over cells does not stop at one of
// them.
Decimal text_dec(const std::string& text) {
  Decimal d;
  return Text2Dec(Trim_Text(text), d) == 0 ? d : Decimal();
}

// The quiet messages of one write, switched back on however it ends.
struct Quiet {
  Quiet() { Silent_On(); }
  ~Quiet() { Silent_Off(); }
};

}  // namespace

int Write_Ship_Deduction(const std::string& session_id, const std::string& owner_module,
                         const std::string& shipment, const std::string& doc_date, const std::string& distr,
                         Decimal amount, std::string& voucher) {
  const Quiet quiet;
  // The pointer owns the hidden screen on each way out. It is declared after the quiet guard and
  // therefore destroyed before it, so messages are still silenced while the screen closes.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_DISTR_DEDUCTION", nullptr, session_id);
  auto* form = dynamic_cast<TT_DS_DISTR_DEDUCTION*>(made.get());
  if (form == nullptr) return kErr_Code_Not_In_Master;
  form->SetOwner_Module_Id(owner_module);
  form->Set_Driven(true);
  form->Perm().Set_Full_Permission();
  form->Start_Form(form);
  form->Set_Lang(Main_Data().Current_Language);
  O_Grid* lines = form->Distr_Grid();
  const auto control = [&](const char* name) { return dynamic_cast<O_Control*>(form->Get_Control(name)); };
  O_Control* key = control("DS_DISTR_DEDUCTION");
  if (lines == nullptr || key == nullptr) return 0;
  if (!voucher.empty()) {
    key->SetAsText(voucher);
    if (key->DoValidate() != kLogicTrue) return 0;
    Decimal sum;
    for (int r = 1; r <= lines->Row_Count(); ++r) {
      Decimal out;
      if (Dec_Add(sum, text_dec(lines->Get_astext("NET_VAL", r)), out) == 0) sum = out;
    }
    // Both sides are rounded to 2 decimals first: lines totalling 12.504 against an amount of
    // 12.50 count as equal, and the document is not saved again.
    if (Dec_Round(sum, 2) == Dec_Round(amount, 2)) return 0;
  }
  if (O_Control* month = control("MONTH_DATE")) {
    month->SetAsDate(doc_date);
    month->DoValidate();
  }
  // A new document may have no line yet; a loaded one keeps its first line, which is overwritten
  // below.
  if (lines->Row_Count() == 0) lines->Add_Empty_Row();
  lines->Set_astext("DISTR_ID", 1, distr);
  lines->Valid_Cell("DISTR_ID", 1);
  if (O_Control* ship = control("DS_SHIPMENT")) ship->SetAsText(shipment);
  lines->Set_astext("NET_VAL", 1, Dec2Text(amount));
  lines->Set_atext("REMARKS", 1, Utf8_To_Cp1256("خصم من بوليصة رقم : ") + shipment);
  lines->Set_ltext("REMARKS", 1, "Deduction from shipment  No : " + shipment);
  lines->Set_Row_Changed(1, kLogicTrue);
  const int rc = form->Save_Data();
  // The number is read back only after a successful save; on a failure the caller's voucher keeps
  // the value it came with.
  if (rc == 0) voucher = Trim_Text(key->GetAsText());
  return rc;
}

int Delete_Deduction_Lines(const std::string& session_id, const std::string& voucher) {
  struct Month {
    std::string distr, period, from, to;
  };
  // The months feed the recomputation and the keys feed the locks. Two lines of one distributor in
  // the same month give two equal entries in both lists.
  std::vector<Month> months;
  std::vector<std::pair<std::string, std::string>> keys;
  {
    O_Query query;
    if (const int rc = Open_Bound_Lines(query, session_id,
                                        {"Select A.DISTR_ID, A.PAID_PERIOD_NO, A.FROM_DATE, A.TO_DATE",
                                         "From &DS_DISTR_BONUS_DEDUCT_TBL A", "Where A.DS_DISTR_DEDUCTION = :VOU"},
                                        {{"VOU", voucher}});
        rc != 0)
      return rc;
    for (; !query.Eof(); query.Next()) {
      months.push_back({Trim_Text(query.AsText("DISTR_ID")), Trim_Text(query.AsText("PAID_PERIOD_NO")),
                        Trim_Text(query.AsText("FROM_DATE")), Trim_Text(query.AsText("TO_DATE"))});
      keys.emplace_back(months.back().distr, months.back().period);
    }
  }
  // The month rows are taken first, as the deduction document takes them.
  if (const int rc = Lock_Distr_Month_Rows(session_id, keys); rc != 0) return rc;
  O_Query remove;
  if (const int rc = Exec_Bound_Lines(remove, session_id,
                                      {"Delete From &DS_DISTR_BONUS_DEDUCT_TBL", "Where DS_DISTR_DEDUCTION = :VOU"},
                                      {{"VOU", voucher}});
      rc != 0)
    return rc;
  // Runs after the delete, so that the totals are written from the lines that remain.
  for (const Month& m : months)
    if (const int rc = Update_Distr_Period_Deductions(session_id, m.distr, m.period, m.from, m.to); rc != 0)
      return rc;
  return 0;
}

int Delete_Deduction_Links(const std::string& session_id, const std::string& voucher) {
  if (Trim_Text(voucher).empty()) return 0;
  O_Query query;
  return Exec_Bound_Lines(query, session_id, {"Delete From &DS_SHIPMENT_DEDUCT_TBL", "Where DS_DISTR_DEDUCTION = :VOU"},
                          {{"VOU", voucher}});
}

}  // namespace vdo
