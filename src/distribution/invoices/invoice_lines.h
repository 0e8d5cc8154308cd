// The figures of an invoice's lines and of the invoice itself: prices,
// discounts, line values, BP and BV, units, weights and the header totals,
// in decimals (core/decimal.h). The invoice screen's grid handlers call it;
// it knows no grid and no database.
//
// One line (the rules the screen's columns follow):
//   prices   On a return screen that does not change a saved invoice
//            (`prices_fixed`) the stored prices stand and only
//            TOTAL_PRICE := NET_PRICE x QTY. Otherwise a gift row (GIFT_TYPE
//            1..40, 151, 152, or a component of an item set) is priced 0;
//            DISC_VALUE := UNIT_PRICE x DISC_RATIO / 100 rounded to the
//            amount's decimals, never below 0 nor above the price (so no
//            net price is ever negative); NET_PRICE := price - discount,
//            raised to the next half unit (`Round_Up_To_Half`) when there
//            is a discount and ITEM_PRIZE_TYPE is 3; TOTAL_PRICE := NET_PRICE
//            x QTY.
//   BP, BV   A gift row or set component: 0. A discounted offer row
//            (DISC_RATIO > 0, GIFT_TYPE 0, ITEM_PRIZE_TYPE 3, an item, the
//            offer date inside the item's offer window) takes ORG_ITEM_BP x
//            (1 - r) rounded to units and ORG_ITEM_BV x (1 - r) rounded to
//            cents while the invoice's BP basis reaches ITEM_OFFER_INV_BP,
//            else the item's own ORG_ITEM_BP and ORG_ITEM_BV. Any other row
//            keeps the BP and BV it was given. TOTAL_ITEM_BP/BV and
//            TOTAL_UNITS are QTY times the unit figure.
//   refused  A negative price, quantity, issued quantity or stored net
//            price answers kErr_Negative_Value; a discount ratio outside
//            0..100, or a figure the decimal cannot hold, answers
//            kErr_Value_Out_Of_Range. A refused line changes nothing.
//
// The invoice: TOTAL_VAL the sum of TOTAL_PRICE; DISC_VAL := TOTAL_VAL x
// GROSS_DISC_RATIO / 100 rounded to the discount's decimals; NET_VAL :=
// TOTAL_VAL - DISC_VAL; INV_ADD_TAX := `Calc_Inv_Add_Tax` of NET_VAL;
// TAXED_NET := NET_VAL + tax; TOTAL_BP/BV the sums of the line figures;
// NON_STOCK_TOTAL the TOTAL_PRICE of ITEM_TYPE 1 rows; INV_WEIGHT QTY x
// ITEM_WEIGHT and ACTUAL_WEIGHT ST_QTY x ITEM_WEIGHT over every row;
// TOTAL_ACTIVATION_AMOUNT QTY x ACTIVATION_ITEM_PRICE over GIFT_TYPE 11.
//
// The BP basis: a discounted offer row compares ITEM_OFFER_INV_BP with the
// invoice's TOTAL_BP as it stood before the change being made (the figure
// the screen shows), so every change evaluates all rows at that one basis
// and then sums them. The model keeps running sums: a change re-evaluates
// its own line and, when the basis moved, only the discounted offer rows
// whose ITEM_OFFER_INV_BP lies between the old and the new basis; its cost
// does not grow with the number of lines. `Recompute` gives the same
// figures from nothing, at the same basis.
#pragma once

#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "core/decimal.h"

namespace vdo {

// "The item may be bought once per UNIT_MIN_BP of other items' BP".
inline constexpr int kDS_Item_Min_BP = 20075;
// The numbered messages of refused figures: core/status.h
// (kErr_Negative_Value, kErr_Value_Out_Of_Range).

// x when it has no fraction, else the next half unit above it (12.10 gives
// 12.50, 12.50 gives 13.00); negative values mirror (-12.10 gives -12.50).
Decimal Round_Up_To_Half(Decimal x);

// What the screen gives of one line: its entered cells and the item's.
struct Invoice_Line_Input {
  std::string item_id;           // ITEM_ID
  int gift_type = 0;             // GIFT_TYPE
  bool set_component = false;    // ITEMSET_ROW_COL filled and not the row's own item
  int item_type = 0;             // ITEM_TYPE: 0 stock, 1 non-stock
  int prize_type = 0;            // ITEM_PRIZE_TYPE
  bool in_offer_window = false;  // the offer date lies in the item's offer window
  Decimal qty;                   // QTY
  Decimal st_qty;                // ST_QTY
  Decimal unit_price;            // UNIT_PRICE
  Decimal disc_ratio;            // DISC_RATIO (percent)
  Decimal disc_value;            // DISC_VALUE (kept when prices are fixed)
  Decimal net_price;             // NET_PRICE (kept when prices are fixed)
  Decimal item_bp;               // ITEM_BP as it stands
  Decimal item_bv;               // ITEM_BV as it stands
  Decimal org_bp;                // ORG_ITEM_BP
  Decimal org_bv;                // ORG_ITEM_BV
  Decimal units;                 // ITEM_UNITS
  Decimal weight;                // ITEM_WEIGHT
  Decimal activation_price;      // ACTIVATION_ITEM_PRICE
  Decimal offer_inv_bp;          // ITEM_OFFER_INV_BP
  Decimal unit_min_bp;           // UNIT_MIN_BP
  // A line the invoice's totals leave out (a return's line not marked for
  // return): its own figures are computed, nothing of it is summed.
  bool counted = true;
};

// What the model computes of one line.
struct Invoice_Line_Figures {
  Decimal unit_price, disc_value, net_price, total_price;
  Decimal item_bp, item_bv, total_bp, total_bv, total_units;
  // QTY x ITEM_WEIGHT, ST_QTY x ITEM_WEIGHT, and QTY x
  // ACTIVATION_ITEM_PRICE on an activation row (GIFT_TYPE 11), else 0.
  Decimal weight, actual_weight, activation_amount;
  friend bool operator==(const Invoice_Line_Figures&, const Invoice_Line_Figures&) = default;
};

struct Invoice_Totals {
  Decimal total_val, disc_val, net_val, inv_add_tax, taxed_net;
  Decimal total_bp, total_bv, total_units;
  Decimal non_stock_total, inv_weight, actual_weight, activation_amount;
  friend bool operator==(const Invoice_Totals&, const Invoice_Totals&) = default;
};

struct Invoice_Rules {
  int amount_decimals = 2;   // the local amount's decimals (DISC_VALUE)
  int disc_decimals = 2;     // the decimals of the DISC_VAL control
  bool prices_fixed = false; // a return screen not changing a saved invoice
  Decimal gross_disc_ratio;  // GROSS_DISC_RATIO (percent)
  Decimal tax_percent;       // DS_INV_TAX_PERCENT
};

// The kinds of line that carry no price, BP or BV.
bool Is_Gift_Line(const Invoice_Line_Input& in);

// One line's figures at the BP basis: 0, kErr_Negative_Value or
// kErr_Value_Out_Of_Range (then `out` is untouched).
int Calc_Line_Figures(const Invoice_Line_Input& in, const Invoice_Rules& rules, Decimal bp_basis,
                      Invoice_Line_Figures& out);

class Invoice_Lines {
 public:
  explicit Invoice_Lines(Invoice_Rules rules = {});
  ~Invoice_Lines();
  Invoice_Lines(const Invoice_Lines&) = delete;
  Invoice_Lines& operator=(const Invoice_Lines&) = delete;

  // Lines count from 0 here (the grid's row r is line r - 1).
  int Count() const { return static_cast<int>(lines_.size()); }
  const Invoice_Line_Input& Input(int index) const;
  const Invoice_Line_Figures& Figures(int index) const;
  const Invoice_Totals& Totals() const { return totals_; }
  const Invoice_Rules& Rules() const { return rules_; }
  // The basis the lines were last evaluated at.
  Decimal Bp_Basis() const { return basis_; }
  // The lines whose figures the last successful change wrote, in no order.
  const std::vector<int>& Last_Changed() const { return changed_; }

  // Each first moves the basis to the shown TOTAL_BP, then applies the
  // change and sums. 0, or the refusal of the line (nothing changes); a
  // change whose totals the decimal cannot hold is refused with
  // kErr_Value_Out_Of_Range as well. `index` Count() appends.
  int Insert(int index, const Invoice_Line_Input& in);
  int Update(int index, const Invoice_Line_Input& in);
  int Remove(int index);
  void Clear();
  // New rules re-evaluate every line (a screen's type or discount change).
  int Set_Rules(const Invoice_Rules& rules);
  // Re-evaluates the lines at the current TOTAL_BP without other change
  // (`Calc_BP_Totals` alone).
  void Refresh_Basis();

  // 0, or kDS_Item_Min_BP when the line (GIFT_TYPE 0, UNIT_MIN_BP not 0)
  // holds more than its UNIT_MIN_BP allows over the BP (QTY x ITEM_BP) of
  // the GIFT_TYPE 0 lines of other items.
  int Check_Item_Min_BP(int index) const;

  // Every line evaluated from nothing at the basis and summed: the figures
  // the running sums must equal. 0 or the first line's refusal.
  int Recompute(Decimal bp_basis, Invoice_Totals& totals, std::vector<Invoice_Line_Figures>* figures) const;

 private:
  struct Node;
  struct Sums;
  int eval(Node& node, Decimal basis) const;
  void add(const Node& node, int sign);
  void take_slot(Node& node);
  bool finish();
  void move_basis(Decimal to);
  void renumber(int from);
  void unlink_dependent(Node& node);
  void link_dependent(Node& node);

  Invoice_Rules rules_;
  std::vector<std::unique_ptr<Node>> lines_;
  std::unique_ptr<Sums> sums_;
  // Discounted offer rows in ITEM_OFFER_INV_BP order.
  std::vector<std::pair<Decimal, Node*>> dependents_;
  Invoice_Totals totals_;
  Decimal basis_;
  std::vector<int> changed_;
};

}  // namespace vdo
