// The figures of an invoice's lines and their running sums (see
// invoice_lines.h).
//
// The sums are kept as 128-bit counts of millionths: adding and taking
// back a line's figures is exact and cannot overflow, so a change is undone
// by taking it back. Whether the totals fit the decimal is asked once, at
// the end of each change.
#include "distribution/invoices/invoice_lines.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "core/status.h"
#include "distribution/invoices/inv_tax.h"

namespace vdo {
namespace {

using Wide = __int128;

constexpr int kLine_Activation_Gift_Type = 11;
const Decimal kLine_Hundred = Decimal::Of_Int(100);

bool wide_fits(Wide value) { return value <= Decimal::kMax && value >= -Decimal::kMax; }
Decimal narrow(Wide value) { return Decimal::From_Millionths(static_cast<std::int64_t>(value)); }

// a x b at six decimals into out; false when it leaves the range.
bool mul6(Decimal a, Decimal b, Decimal& out) { return Dec_Mul(a, b, Decimal::kScale, out) == 0; }

// A discounted offer row: its BP follows the invoice's BP basis.
bool is_dependent(const Invoice_Line_Input& in) {
  return in.disc_ratio > Decimal() && in.gift_type == 0 && in.prize_type == 3 &&
         in.item_id.find_first_not_of(' ') != std::string::npos && in.in_offer_window;
}

}  // namespace

Decimal Round_Up_To_Half(Decimal x) {
  const Decimal whole = Dec_Trunc(x, 0);
  const std::int64_t fraction = x.Millionths() - whole.Millionths();
  if (fraction == 0) return x;
  const std::int64_t half = Decimal::kOne / 2;
  const std::int64_t step = (fraction > 0 ? fraction : -fraction) < half ? half : Decimal::kOne;
  return Decimal::From_Millionths(whole.Millionths() + (fraction > 0 ? step : -step));
}

bool Is_Gift_Line(const Invoice_Line_Input& in) {
  return (in.gift_type >= 1 && in.gift_type <= 40) || in.set_component || in.gift_type == 151 ||
         in.gift_type == 152;
}

int Calc_Line_Figures(const Invoice_Line_Input& in, const Invoice_Rules& rules, Decimal bp_basis,
                      Invoice_Line_Figures& out) {
  const Decimal zero;
  if (in.qty < zero || in.st_qty < zero || in.unit_price < zero) return kErr_Negative_Value;
  if (in.disc_ratio < zero || in.disc_ratio > kLine_Hundred) return kErr_Value_Out_Of_Range;
  Invoice_Line_Figures f;
  if (rules.prices_fixed) {
    if (in.net_price < zero || in.disc_value < zero) return kErr_Negative_Value;
    f.unit_price = in.unit_price;
    f.disc_value = in.disc_value;
    f.net_price = in.net_price;
  } else {
    f.unit_price = Is_Gift_Line(in) ? zero : in.unit_price;
    if (in.disc_ratio > zero) {
      if (Dec_Mul_Div(f.unit_price, in.disc_ratio, kLine_Hundred, rules.amount_decimals, f.disc_value) != 0)
        return kErr_Value_Out_Of_Range;
      // Never below 0 nor above the price: the net price stays at 0 or more.
      f.disc_value = std::clamp(f.disc_value, zero, f.unit_price);
    }
    f.net_price = Decimal::From_Millionths(f.unit_price.Millionths() - f.disc_value.Millionths());
    if (f.disc_value > zero && in.prize_type == 3) f.net_price = Round_Up_To_Half(f.net_price);
  }
  if (!mul6(f.net_price, in.qty, f.total_price)) return kErr_Value_Out_Of_Range;

  f.item_bp = in.item_bp;
  f.item_bv = in.item_bv;
  if (Is_Gift_Line(in)) f.item_bp = f.item_bv = zero;
  if (is_dependent(in)) {
    if (bp_basis >= in.offer_inv_bp) {
      const Decimal kept = Decimal::From_Millionths(kLine_Hundred.Millionths() - in.disc_ratio.Millionths());
      if (Dec_Mul_Div(in.org_bp, kept, kLine_Hundred, 0, f.item_bp) != 0 ||
          Dec_Mul_Div(in.org_bv, kept, kLine_Hundred, 2, f.item_bv) != 0)
        return kErr_Value_Out_Of_Range;
    } else {
      f.item_bp = in.org_bp;
      f.item_bv = in.org_bv;
    }
  }
  if (!mul6(in.qty, f.item_bp, f.total_bp) || !mul6(in.qty, f.item_bv, f.total_bv) ||
      !mul6(in.qty, in.units, f.total_units) || !mul6(in.qty, in.weight, f.weight) ||
      !mul6(in.st_qty, in.weight, f.actual_weight))
    return kErr_Value_Out_Of_Range;
  if (in.gift_type == kLine_Activation_Gift_Type && !mul6(in.qty, in.activation_price, f.activation_amount))
    return kErr_Value_Out_Of_Range;
  out = f;
  return 0;
}

// ---- The model ------------------------------------------------------------------------------------

struct Invoice_Lines::Node {
  Invoice_Line_Input in;
  Invoice_Line_Figures fig;
  // A discounted offer row's figures on either side of its ITEM_OFFER_INV_BP.
  bool dependent = false;
  Invoice_Line_Figures qualified, plain;
  bool linked = false;
  // The node's share of the per-item sums (a stable element of the map).
  __int128* slot = nullptr;
  int index = 0;
};

struct Invoice_Lines::Sums {
  Wide price = 0, bp = 0, bv = 0, units = 0, non_stock = 0, weight = 0, actual_weight = 0, activation = 0;
  // QTY x ITEM_BP of the GIFT_TYPE 0 lines, in all and per item.
  Wide sold_bp = 0;
  std::unordered_map<std::string, Wide> sold_bp_of_item;

  // `slot`: the item's entry of sold_bp_of_item when the caller has it.
  void add(const Invoice_Line_Input& in, const Invoice_Line_Figures& f, int sign, Wide* slot = nullptr) {
    if (!in.counted) return;
    price += sign * Wide(f.total_price.Millionths());
    bp += sign * Wide(f.total_bp.Millionths());
    bv += sign * Wide(f.total_bv.Millionths());
    units += sign * Wide(f.total_units.Millionths());
    if (in.item_type == 1) non_stock += sign * Wide(f.total_price.Millionths());
    weight += sign * Wide(f.weight.Millionths());
    actual_weight += sign * Wide(f.actual_weight.Millionths());
    activation += sign * Wide(f.activation_amount.Millionths());
    if (in.gift_type == 0) {
      sold_bp += sign * Wide(f.total_bp.Millionths());
      (slot != nullptr ? *slot : sold_bp_of_item[in.item_id]) += sign * Wide(f.total_bp.Millionths());
    }
  }

  // The invoice's figures from the sums; false when one leaves the range.
  bool totals(const Invoice_Rules& rules, Invoice_Totals& t) const {
    for (Wide w : {price, bp, bv, units, non_stock, weight, actual_weight, activation})
      if (!wide_fits(w)) return false;
    Invoice_Totals r;
    r.total_val = narrow(price);
    r.total_bp = narrow(bp);
    r.total_bv = narrow(bv);
    r.total_units = narrow(units);
    r.non_stock_total = narrow(non_stock);
    r.inv_weight = narrow(weight);
    r.actual_weight = narrow(actual_weight);
    r.activation_amount = narrow(activation);
    if (Dec_Mul_Div(r.total_val, rules.gross_disc_ratio, kLine_Hundred, rules.disc_decimals, r.disc_val) != 0 ||
        Dec_Sub(r.total_val, r.disc_val, r.net_val) != 0 ||
        Calc_Inv_Add_Tax(r.net_val, rules.tax_percent, r.inv_add_tax) != 0 ||
        Dec_Add(r.net_val, r.inv_add_tax, r.taxed_net) != 0)
      return false;
    t = r;
    return true;
  }
};

Invoice_Lines::Invoice_Lines(Invoice_Rules rules) : rules_(rules), sums_(std::make_unique<Sums>()) {}
Invoice_Lines::~Invoice_Lines() = default;

const Invoice_Line_Input& Invoice_Lines::Input(int index) const {
  assert(index >= 0 && index < Count());
  return lines_[index]->in;
}

const Invoice_Line_Figures& Invoice_Lines::Figures(int index) const {
  assert(index >= 0 && index < Count());
  return lines_[index]->fig;
}

// The node's figures at the basis; a discounted offer row keeps both of its
// sides, each checked, so that a later move of the basis cannot fail.
int Invoice_Lines::eval(Node& node, Decimal basis) const {
  node.dependent = is_dependent(node.in);
  if (!node.dependent) return Calc_Line_Figures(node.in, rules_, basis, node.fig);
  const Decimal at = node.in.offer_inv_bp;
  const Decimal below = Decimal::From_Millionths(at.Millionths() - 1);
  if (int rc = Calc_Line_Figures(node.in, rules_, at, node.qualified); rc != 0) return rc;
  if (int rc = Calc_Line_Figures(node.in, rules_, below, node.plain); rc != 0) return rc;
  node.fig = basis >= at ? node.qualified : node.plain;
  return 0;
}

void Invoice_Lines::add(const Node& node, int sign) { sums_->add(node.in, node.fig, sign, node.slot); }

void Invoice_Lines::take_slot(Node& node) { node.slot = &sums_->sold_bp_of_item[node.in.item_id]; }

bool Invoice_Lines::finish() { return sums_->totals(rules_, totals_); }

void Invoice_Lines::link_dependent(Node& node) {
  if (!node.dependent) return;
  const std::pair<Decimal, Node*> entry(node.in.offer_inv_bp, &node);
  dependents_.insert(std::upper_bound(dependents_.begin(), dependents_.end(), entry,
                                      [](const auto& a, const auto& b) { return a.first < b.first; }),
                     entry);
  node.linked = true;
}

void Invoice_Lines::unlink_dependent(Node& node) {
  if (!node.linked) return;
  const Decimal key = node.in.offer_inv_bp;
  auto it = std::lower_bound(dependents_.begin(), dependents_.end(), key,
                             [](const auto& a, Decimal k) { return a.first < k; });
  while (it != dependents_.end() && it->second != &node) ++it;
  if (it != dependents_.end()) dependents_.erase(it);
  node.linked = false;
}

void Invoice_Lines::renumber(int from) {
  for (int i = from; i < Count(); ++i) lines_[i]->index = i;
}

// The rows whose ITEM_OFFER_INV_BP lies in (low, high] change sides when
// the basis moves between low and high; no other row depends on it.
void Invoice_Lines::move_basis(Decimal to) {
  if (to == basis_) return;
  const Decimal low = std::min(to, basis_), high = std::max(to, basis_);
  auto from = std::upper_bound(dependents_.begin(), dependents_.end(), low,
                               [](Decimal k, const auto& a) { return k < a.first; });
  for (auto it = from; it != dependents_.end() && it->first <= high; ++it) {
    Node& node = *it->second;
    add(node, -1);
    node.fig = to >= node.in.offer_inv_bp ? node.qualified : node.plain;
    add(node, +1);
    changed_.push_back(node.index);
  }
  basis_ = to;
}

int Invoice_Lines::Insert(int index, const Invoice_Line_Input& in) {
  if (index < 0 || index > Count()) index = Count();
  auto node = std::make_unique<Node>();
  node->in = in;
  if (int rc = eval(*node, totals_.total_bp); rc != 0) return rc;
  changed_.clear();
  const Decimal old_basis = basis_;
  move_basis(totals_.total_bp);
  Node& made = *node;
  lines_.insert(lines_.begin() + index, std::move(node));
  renumber(index);
  for (int& i : changed_)
    if (i >= index) ++i;
  take_slot(made);
  add(made, +1);
  link_dependent(made);
  if (!finish()) {
    unlink_dependent(made);
    add(made, -1);
    lines_.erase(lines_.begin() + index);
    renumber(index);
    move_basis(old_basis);
    finish();
    changed_.clear();
    return kErr_Value_Out_Of_Range;
  }
  changed_.push_back(index);
  return 0;
}

int Invoice_Lines::Update(int index, const Invoice_Line_Input& in) {
  if (index < 0 || index >= Count()) return kErr_Invalid_Data;
  Node fresh;
  fresh.in = in;
  if (int rc = eval(fresh, totals_.total_bp); rc != 0) return rc;
  changed_.clear();
  const Decimal old_basis = basis_;
  move_basis(totals_.total_bp);
  Node& node = *lines_[index];
  Node old = node;
  unlink_dependent(node);
  add(node, -1);
  if (fresh.in.item_id != node.in.item_id) node.slot = &sums_->sold_bp_of_item[fresh.in.item_id];
  node.in = fresh.in;
  node.fig = fresh.fig;
  node.dependent = fresh.dependent;
  node.qualified = fresh.qualified;
  node.plain = fresh.plain;
  add(node, +1);
  link_dependent(node);
  if (!finish()) {
    unlink_dependent(node);
    add(node, -1);
    node.in = old.in;
    node.slot = old.slot;
    node.fig = old.fig;
    node.dependent = old.dependent;
    node.qualified = old.qualified;
    node.plain = old.plain;
    add(node, +1);
    link_dependent(node);
    move_basis(old_basis);
    finish();
    changed_.clear();
    return kErr_Value_Out_Of_Range;
  }
  changed_.push_back(index);
  return 0;
}

int Invoice_Lines::Remove(int index) {
  if (index < 0 || index >= Count()) return kErr_Invalid_Data;
  changed_.clear();
  move_basis(totals_.total_bp);
  Node& node = *lines_[index];
  unlink_dependent(node);
  add(node, -1);
  lines_.erase(lines_.begin() + index);
  renumber(index);
  std::erase(changed_, index);
  for (int& i : changed_)
    if (i > index) --i;
  // Taking a line's figures out leaves every sum within the range it had.
  finish();
  return 0;
}

void Invoice_Lines::Clear() {
  lines_.clear();
  dependents_.clear();
  *sums_ = Sums();
  basis_ = Decimal();
  changed_.clear();
  finish();
}

int Invoice_Lines::Set_Rules(const Invoice_Rules& rules) {
  const Invoice_Rules old = rules_;
  rules_ = rules;
  Invoice_Totals totals;
  if (int rc = Recompute(totals_.total_bp, totals, nullptr); rc != 0) {
    rules_ = old;
    return rc;
  }
  Sums fresh;
  for (auto& node : lines_) {
    eval(*node, totals_.total_bp);
    fresh.add(node->in, node->fig, +1);
  }
  dependents_.clear();
  for (auto& node : lines_) {
    node->linked = false;
    link_dependent(*node);
  }
  *sums_ = std::move(fresh);
  for (auto& node : lines_) take_slot(*node);
  basis_ = totals_.total_bp;
  changed_.clear();
  for (int i = 0; i < Count(); ++i) changed_.push_back(i);
  finish();
  return 0;
}

void Invoice_Lines::Refresh_Basis() {
  changed_.clear();
  move_basis(totals_.total_bp);
  finish();
}

int Invoice_Lines::Check_Item_Min_BP(int index) const {
  if (index < 0 || index >= Count()) return 0;
  const Invoice_Line_Input& in = lines_[index]->in;
  if (in.unit_min_bp.Is_Zero() || in.gift_type != 0) return 0;
  Wide others = sums_->sold_bp;
  if (auto it = sums_->sold_bp_of_item.find(in.item_id); it != sums_->sold_bp_of_item.end()) others -= it->second;
  // QTY > others / UNIT_MIN_BP, compared on the exact products.
  const Wide qty_times_min = Wide(in.qty.Millionths()) * in.unit_min_bp.Millionths();
  const Wide others_scaled = others * Decimal::kOne;
  const bool beyond = in.unit_min_bp > Decimal() ? qty_times_min > others_scaled : qty_times_min < others_scaled;
  return beyond ? kDS_Item_Min_BP : 0;
}

int Invoice_Lines::Recompute(Decimal bp_basis, Invoice_Totals& totals,
                             std::vector<Invoice_Line_Figures>* figures) const {
  Sums sums;
  if (figures != nullptr) figures->clear();
  for (const auto& node : lines_) {
    Invoice_Line_Figures f;
    if (int rc = Calc_Line_Figures(node->in, rules_, bp_basis, f); rc != 0) return rc;
    sums.add(node->in, f, +1);
    if (figures != nullptr) figures->push_back(f);
  }
  return sums.totals(rules_, totals) ? 0 : kErr_Value_Out_Of_Range;
}

}  // namespace vdo
