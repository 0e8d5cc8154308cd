// Distributor buffers, their list, and the nodes of the network tools.
#include "distribution/core/distr_records.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "distribution/core/present_blocks.h"

namespace vdo {

// ---------------------------------------------------------------------------
// T_Son_List

T_Son_List& T_Son_List::operator=(const T_Son_List& other) {
  // A list assigned to itself stays as it is, a borrowed one included. Any other assignment gives
  // this list an array of its own, even when the source only borrows.
  if (this != &other) assign(other.begin(), other.end());
  return *this;
}

T_Son_List& T_Son_List::operator=(std::initializer_list<C_Distr_Buffer*> sons) {
  // The pointers are copied because the initializer's array lasts only for the call.
  assign(sons.begin(), sons.end());
  return *this;
}

// Copies the range before releasing the old array, so the range may lie inside this list's own
// array. The capacity fits exactly, so the next push_back has to grow; an empty range leaves a
// null array with capacity 0.
void T_Son_List::assign(C_Distr_Buffer* const* from, C_Distr_Buffer* const* to) {
  const auto count = static_cast<std::uint32_t>(to - from);
  C_Distr_Buffer** items = count == 0 ? nullptr : new C_Distr_Buffer*[count];
  std::copy(from, to, items);
  release();
  f_items = items;
  f_size = count;
  f_capacity = count;
}

void T_Son_List::push_back(C_Distr_Buffer* son) {
  // Capacity 0 covers both an empty list and a borrowed array, which must be copied before
  // anything is written. An empty list gets 4 places, then 8, then 16; a borrowed array of 3 is
  // copied into 6.
  if (f_size == f_capacity || f_capacity == 0) {
    const std::uint32_t capacity = std::max<std::uint32_t>(4, f_size * 2);
    auto* items = new C_Distr_Buffer*[capacity];
    std::copy(begin(), end(), items);
    // release() sets the size to 0, so it is kept here and put back.
    const std::uint32_t size = f_size;
    release();
    f_items = items;
    f_size = size;
    f_capacity = capacity;
  }
  f_items[f_size++] = son;
}

// Points at the caller's array without copying it, so that array must outlive its use here and
// must not be this list's own, which release() frees first. Leaving the capacity at 0 marks the
// array as not owned.
void T_Son_List::borrow(C_Distr_Buffer* const* sons, std::size_t count) {
  release();
  f_items = const_cast<C_Distr_Buffer**>(sons);
  f_size = static_cast<std::uint32_t>(count);
}

// Frees the array only when this list allocated it, which a capacity above 0 shows. The buffers
// pointed to are not touched.
void T_Son_List::release() {
  if (f_capacity != 0) delete[] f_items;
  f_items = nullptr;
  f_size = 0;
  f_capacity = 0;
}

// ---------------------------------------------------------------------------
// C_Distr_Buffer

void C_Distr_Buffer::fill_flds(O_Flds& f) const {
  f.Add_Text_Fld("DISTR_ID", Distr_Id);
  f.Add_Text_Fld("ICODE", ICode);
  f.Add_Text_Fld("SPONSOR_ID", Sponsor_Id);
  f.Add_Num_Fld("DISTR_LEVEL", Distr_Level);
  f.Add_Num_Fld("DISTR_ORDER", Distr_Order);
  f.Add_Text_Fld("DS_TAX_GROUP", ds_tax_group);
  f.Add_Num_Fld("PREV_TAX", prev_tax);
  f.Add_Num_Fld("SPONSOR_SATRTED_LEVEL", Sponsor_Separted_Level);
  f.Add_Date_Fld("LAST_INV_DATE", Last_Inv_Date);
  f.Add_Date_Fld("JOIN_DATE", Join_Date);
  f.Add_Text_Fld("YEAR_STATUS", Year_Status);
  f.Add_Num_Fld("Max_Bonus_Ratio", Max_Bonus_Ratio);
  f.Add_Num_Fld("Last_Bonus_Ratio", Last_Bonus_Ratio);
  f.Add_Text_Fld("Month_Distr_Type", Month_Distr_Type);
  f.Add_Text_Fld("Current_Distr_Type", Current_Distr_Type);
  f.Add_Num_Fld("Max_Type_Level", Max_Type_Level);
  f.Add_Num_Fld("Current_Month", Current_Month);
  f.Add_Logic_Fld("Is_Active_This_Month", Is_Active_This_Month);
  f.Add_Num_Fld("Programs_BP", Programs_BP);
  f.Add_Num_Fld("Personal_BP", Personal_BP);
  f.Add_Num_Fld("Personal_BV", Personal_BV);
  f.Add_Num_Fld("Grp_BP", Grp_BP);
  f.Add_Num_Fld("Grp_BV", Grp_BV);
  f.Add_Num_Fld("Total_BP", Total_BP);
  f.Add_Num_Fld("Total_BV", Total_BV);
  // The three deduction links go out as distributor ids, an empty text for a null link. The
  // buffers they point to must still be alive when the fields are filled.
  const auto bearer = [](const C_Distr_Buffer* b) { return b != nullptr ? b->Distr_Id.str() : std::string(); };
  f.Add_Text_Fld("distr_activation_deduction_15", bearer(distr_activation_deduction_15));
  f.Add_Text_Fld("distr_activation_deduction_18", bearer(distr_activation_deduction_18));
  f.Add_Text_Fld("distr_activation_deduction_21", bearer(distr_activation_deduction_21));
  f.Add_Num_Fld("activation_deduction_15", activation_deduction_15);
  f.Add_Num_Fld("activation_deduction_18", activation_deduction_18);
  f.Add_Num_Fld("activation_deduction_21", activation_deduction_21);
  f.Add_Num_Fld("distr_deduction", distr_deduction);
  f.Add_Num_Fld("activation_deduction", activation_deduction);
  f.Add_Num_Fld("inv_activation_amount", inv_activation_amount);
  f.Add_Num_Fld("catalogs_discount", catalogs_discount);
  f.Add_Logic_Fld("deserve_bouns", deserve_bouns);
  f.Add_Text_Fld("deserve_bouns_note", deserve_bouns_note);
  f.Add_Num_Fld("PD_Bonus_Ratio", PD_Bonus_Ratio);
  f.Add_Num_Fld("PD_Bonus_Actual", PD_Bonus_Actual);
  f.Add_Num_Fld("PD_Bonus_Amount", PD_Bonus_Amount);
  f.Add_Num_Fld("PD_Level_No", PD_Level_No);
  f.Add_Logic_Fld("PD_IS_Separated", PD_IS_Separated);
  f.Add_Num_Fld("Separated_BV", Separated_BV);
  f.Add_Num_Fld("Year_Bonus_Amount", Year_Bonus_Amount);
  f.Add_Num_Fld("Exp_Percent_Amount", Exp_Percent_Amount);
  f.Add_Num_Fld("Exp_Percent", Exp_Percent);
  f.Add_Num_Fld("Exp_Fixed_Amount", Exp_Fixed_Amount);
  f.Add_Num_Fld("Tax_Amount", Tax_Amount);
  f.Add_Num_Fld("Tax_RET_Amount", Tax_RET_Amount);
  f.Add_Text_Fld("Tax_status", Tax_status);
  f.Add_Num_Fld("level_tax_Percent", level_tax_Percent);
  f.Add_Num_Fld("Fixed_Dir_Bonus_Amount", Fixed_Dir_Bonus_Amount);
  f.Add_Num_Fld("Dir_Bonus_Amount", Dir_Bonus_Amount);
  f.Add_Num_Fld("Gold_Bonus_Amount", Gold_Bonus_Amount);
  f.Add_Num_Fld("Saphire_Bonus_Amount", Saphire_Bonus_Amount);
  f.Add_Num_Fld("Diamond_Bonus_Amount", Diamond_Bonus_Amount);
  f.Add_Num_Fld("Dir_ratio", Dir_ratio);
  f.Add_Num_Fld("Dir_Rest_Bonus_Amount", Dir_Rest_Bonus_Amount);
  f.Add_Num_Fld("Sons_PD_Bonus", Sons_PD_Bonus);
  f.Add_Num_Fld("Diamond_Sons_Bonus_Amount", Diamond_Sons_Bonus_Amount);
  f.Add_Num_Fld("Active_Recruits", Active_Recruits);
  f.Add_Num_Fld("Total_Recruits", Total_Recruits);
  f.Add_Num_Fld("Active_Distr", Active_Distr);
  f.Add_Num_Fld("Total_Distr", Total_Distr);
  f.Add_Num_Fld("Grp_Count", Grp_Count);
}

// Blocks of buffers: a free list of released places, and the count of
// buffers alive, at which 0 every block is freed. Under the address
// sanitizer each buffer is its own allocation, so that its checks see them.
namespace {

constexpr bool kBlocks = kPresent_Blocks_Mapped;

// A block (present_blocks.h) holds about 2 MB of buffers: one mapping of
// its own per two thousand buffers, returned to the system when freed. Its
// pages are made present ahead of the buffers placed there; with a large
// page the first call makes the whole block present, and
// `Return_Unused_Room` gives back the part of the last block no buffer
// uses (a network's buffers are read in no order: fewer, larger pages are
// faster to make present and to reach).
struct Buffer_Blocks {
  static constexpr std::size_t kBlock_Bytes = kPresent_Block_Bytes;
  // Whole buffers only, so none crosses a block's end: with 1000-byte buffers in 2097152 bytes
  // there would be 2097 places and 152 bytes left over.
  static constexpr std::size_t kPer_Block = kBlock_Bytes / sizeof(C_Distr_Buffer);
  std::vector<void*> blocks;
  void* free_list = nullptr;  // each free place holds the next
  // Places handed out from the last block. The starting value reads as a full block, so the first
  // take() maps one.
  std::size_t next_in_block = kPer_Block;
  std::size_t present = 0;  // bytes of the last block made present
  std::size_t alive = 0;

  // Reuses the most recently freed place first, then the next place of the last block, and maps a
  // new block only when that one is full. It returns raw memory; the constructor runs afterwards.
  void* take() {
    ++alive;
    if (free_list != nullptr) {
      void* place = free_list;
      // The first bytes of a free place hold the address of the next free one. They are copied as
      // bytes because no object lives there.
      std::memcpy(&free_list, place, sizeof free_list);
      return place;
    }
    if (next_in_block == kPer_Block) {
      blocks.push_back(Map_Present_Block());
      next_in_block = 0;
      present = 0;
    }
    // The room asked for runs from the block's start to the end of the place being handed out:
    // with next_in_block 2, that is three buffers.
    Make_Present(blocks.back(), present, sizeof(C_Distr_Buffer) * (next_in_block + 1));
    return static_cast<char*>(blocks.back()) + sizeof(C_Distr_Buffer) * next_in_block++;
  }
  // The pages of the last block past its last buffer back to the system;
  // they are made present again when buffers reach them.
  void return_unused() {
    // No block, or a last block with every place handed out, leaves nothing to return.
    if (blocks.empty() || next_in_block == kPer_Block) return;
    constexpr std::size_t kPage = 4096;
    // Rounded up to a whole page, so that the page holding the last buffer's end is kept: 5000
    // bytes used become 8192.
    const std::size_t used = (sizeof(C_Distr_Buffer) * next_in_block + kPage - 1) / kPage * kPage;
    if (used >= kBlock_Bytes) return;
    // Small pages from now on, or the system would later make the block
    // whole again to back it by a large page.
#ifdef MADV_NOHUGEPAGE
    madvise(blocks.back(), kBlock_Bytes, MADV_NOHUGEPAGE);
#endif
    // The contents of these pages are lost. Places already freed lie below `used`, so the free
    // list's links stay intact.
    madvise(static_cast<char*>(blocks.back()) + used, kBlock_Bytes - used, MADV_DONTNEED);
    // Lowered so that the next take() past this point asks for the pages again.
    present = used;
  }
  // Puts the place at the head of the free list by writing the old head into its first bytes, so
  // the buffer must already be destroyed.
  void give_back(void* place) {
    std::memcpy(place, &free_list, sizeof free_list);
    free_list = place;
    // At 0 no buffer lives in any block, so all of them can go. The free list points into those
    // blocks and is dropped with them, and next_in_block returns to its full value so that the
    // next take() maps a new block.
    if (--alive != 0) return;
    for (void* block : blocks) Unmap_Present_Block(block);
    blocks.clear();
    free_list = nullptr;
    next_in_block = kPer_Block;
  }
};

// One pool for the whole program, made on first use. Nothing in it locks, so buffers must not be
// created or freed by two threads at once.
Buffer_Blocks& buffer_blocks() {
  static Buffer_Blocks blocks;
  return blocks;
}

}  // namespace

// A request of another size, such as for a larger derived class, does not fit the places and goes
// to the general heap. operator delete repeats this test, and the two must agree or memory would
// return to the wrong owner.
void* C_Distr_Buffer::operator new(std::size_t size) {
  if (!kBlocks || size != sizeof(C_Distr_Buffer)) return ::operator new(size);
  return buffer_blocks().take();
}

void C_Distr_Buffer::Return_Unused_Room() {
  if (kBlocks) buffer_blocks().return_unused();
}

// The destructor has already run, so give_back may overwrite the first bytes of the place with its
// link.
void C_Distr_Buffer::operator delete(void* buffer, std::size_t size) noexcept {
  if (buffer == nullptr) return;
  if (!kBlocks || size != sizeof(C_Distr_Buffer)) return ::operator delete(buffer);
  buffer_blocks().give_back(buffer);
}

// ---------------------------------------------------------------------------
// c_distr_buffer_list

C_Distr_Buffer* c_distr_buffer_list::get_item(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return f_items[static_cast<std::size_t>(index)].get();
}

void c_distr_buffer_list::add(std::unique_ptr<C_Distr_Buffer> buffer) {
  if (!buffer) return;
  // The mark shows that a list already took this buffer. Letting go of the second pointer without
  // deleting keeps the buffer from being freed twice.
  if (buffer->f_listed.on) {
    static_cast<void>(buffer.release());
    return;
  }
  buffer->f_listed.on = true;
  f_items.push_back(std::move(buffer));
  // A later buffer of an id the index knows never answers before it, so the
  // index stays valid; a new id joins it while the index has room.
  if (f_index_stale) return;
  // A full index is not enlarged here but marked stale. Later adds then skip it, and the next
  // get_distr builds it once for all of them.
  if (f_by_id.Used() >= f_by_id.Capacity()) {
    f_index_stale = true;
    return;
  }
  // The index holds positions and reads the ids through this function, so the buffer has to be in
  // f_items before Insert.
  const auto id_of = [this](int i) { return f_items[static_cast<std::size_t>(i)]->Distr_Id.view(); };
  f_by_id.Insert(count() - 1, id_of);
}

// Builds a stale index first, so the first lookup after a reorder, swap or clear costs a pass over
// the list. Positions go in from the start, which lets the first of several equal ids answer.
C_Distr_Buffer* c_distr_buffer_list::get_distr(std::string_view distr_id) const {
  const auto id_of = [this](int i) { return f_items[static_cast<std::size_t>(i)]->Distr_Id.view(); };
  if (f_index_stale) {
    // An eighth more than the present count is asked for, 900 for 800 buffers, so that some later
    // adds can join without a rebuild.
    f_by_id.Reset(f_items.size() + f_items.size() / 8);
    for (int i = 0; i < count(); ++i) f_by_id.Insert(i, id_of);
    f_index_stale = false;
  }
  const int found = f_by_id.Find(distr_id, id_of);
  return found == O_Id_Slots::kNone ? nullptr : f_items[static_cast<std::size_t>(found)].get();
}

// order[k] is the old position of the buffer that moves to k: A, B, C with {2, 0, 1} becomes C, A,
// B. Only the length is checked, so the caller must name each position exactly once; a position
// left out would have its buffer freed with the old vector.
void c_distr_buffer_list::reorder(const std::vector<int>& order) {
  if (order.size() != f_items.size()) return;
  std::vector<std::unique_ptr<C_Distr_Buffer>> items;
  items.reserve(f_items.size());
  for (const int i : order) items.push_back(std::move(f_items[static_cast<std::size_t>(i)]));
  f_items.swap(items);
  // The index holds positions.
  f_by_id.Clear();
  f_index_stale = true;
}

// Frees the buffers from the last to the first. If no other buffer is alive, the last one freed
// also returns the blocks to the system.
void c_distr_buffer_list::clear_data() {
  while (!f_items.empty()) f_items.pop_back();
  // Swapping with an empty vector gives up the storage as well, which popping the items keeps.
  std::vector<std::unique_ptr<C_Distr_Buffer>>().swap(f_items);
  f_by_id.Clear();
  f_index_stale = true;
}

// Only the owning pointers change lists. The buffers stay at their addresses, so pointers to them
// remain valid.
void c_distr_buffer_list::swap(c_distr_buffer_list& other) {
  f_items.swap(other.f_items);
  // Both indexes are made again on their next lookup.
  f_by_id.Clear();
  other.f_by_id.Clear();
  f_index_stale = true;
  other.f_index_stale = true;
}

// ---------------------------------------------------------------------------
// C_Distr_Node

C_Distr_Node::~C_Distr_Node() {
  // Frees the subtree with a work list instead of nested destructors, since a long sponsor chain
  // could otherwise exhaust the stack. Each node hands its sons to `pending` before it is
  // destroyed, so its own destructor finds none.
  std::vector<std::unique_ptr<C_Distr_Node>> pending = std::move(Sons);
  Sons.clear();
  while (!pending.empty()) {
    std::unique_ptr<C_Distr_Node> node = std::move(pending.back());
    pending.pop_back();
    for (std::unique_ptr<C_Distr_Node>& son : node->Sons) pending.push_back(std::move(son));
    node->Sons.clear();
  }
  // Takes the node out of its forest's id map while Distr_Id still exists. The owner must
  // therefore be alive whenever a node is freed.
  if (f_owner != nullptr) f_owner->forget(this);
}

// Looks for a descendant at any depth, not only a direct son. In a forest the id map gives the
// candidate, and the walk up its sponsors proves that it lies below this node. The walk starts at
// the candidate's sponsor, so a node never finds itself.
C_Distr_Node* C_Distr_Node::get_son_distr(const std::string& distr_id) const {
  if (f_owner != nullptr) {
    const auto found = f_owner->f_by_id.find(distr_id);
    if (found == f_owner->f_by_id.end()) return nullptr;
    if (found->second.size() == 1) {
      C_Distr_Node* candidate = found->second.front();
      for (const C_Distr_Node* up = candidate->Sponsor; up != nullptr; up = up->Sponsor)
        if (up == this) return candidate;
      return nullptr;
    }
  }
  // Several nodes share the id (or the node is in no forest): the scan.
  std::vector<const C_Distr_Node*> stack;
  // Pushed in reverse so that the first son is popped first. With sons A and B, and A1 under A,
  // the order is A, A1, B, and the first match in that order answers.
  for (auto it = Sons.rbegin(); it != Sons.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const C_Distr_Node* node = stack.back();
    stack.pop_back();
    if (node->Distr_Id == distr_id) return const_cast<C_Distr_Node*>(node);
    for (auto it = node->Sons.rbegin(); it != node->Sons.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

void C_Distr_Node::free_Sons() {
  while (!Sons.empty()) Sons.pop_back();
}

void C_Distr_Node::Clear_Sons() { free_Sons(); }

// Compares addresses among the direct sons only. Erasing frees the son with its whole subtree, so
// pointers to any of these nodes are invalid afterwards; a node that is no direct son changes
// nothing.
void C_Distr_Node::Clear_Distr(C_Distr_Node* son) {
  const auto it = std::find_if(Sons.begin(), Sons.end(), [&](const auto& s) { return s.get() == son; });
  if (it != Sons.end()) Sons.erase(it);
}

// ---------------------------------------------------------------------------
// C_Distr_Node_list

C_Distr_Node_list::~C_Distr_Node_list() { free_data(); }

// Closes the gaps that adoption leaves in f_top and renumbers the nodes, because add_node finds an
// adopted node by its f_top_index. For A, gap, C, the index of C goes from 2 to 1.
void C_Distr_Node_list::compact() const {
  if (!f_holes) return;
  std::erase(f_top, nullptr);
  for (std::size_t i = 0; i < f_top.size(); ++i) f_top[i]->f_top_index = static_cast<int>(i);
  f_holes = false;
}

// Counts the top-level nodes only; nodes under a sponsor are not included.
int C_Distr_Node_list::count() const {
  compact();
  return static_cast<int>(f_top.size());
}

// An index is good only until the next add_node, which may move a top-level node under a new
// sponsor and shift those after it.
C_Distr_Node* C_Distr_Node_list::get_item(int index) const {
  compact();
  if (index < 0 || index >= static_cast<int>(f_top.size())) return nullptr;
  return f_top[static_cast<std::size_t>(index)].get();
}

C_Distr_Node* C_Distr_Node_list::scan_forest(const std::string& distr_id) const {
  // The gaps must go first, as the loop below reads every pointer it pushes.
  compact();
  std::vector<const C_Distr_Node*> stack;
  for (auto it = f_top.rbegin(); it != f_top.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const C_Distr_Node* node = stack.back();
    stack.pop_back();
    if (node->Distr_Id == distr_id) return const_cast<C_Distr_Node*>(node);
    for (auto it = node->Sons.rbegin(); it != node->Sons.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

// A unique id is answered from the map. For a shared id the scan decides, so the first node in
// tree order answers, not the first one added.
C_Distr_Node* C_Distr_Node_list::get_distr_node(const std::string& distr_id) const {
  const auto found = f_by_id.find(distr_id);
  if (found == f_by_id.end()) return nullptr;
  if (found->second.size() == 1) return found->second.front();
  return scan_forest(distr_id);
}

void C_Distr_Node_list::add_node(std::unique_ptr<C_Distr_Node> node) {
  if (!node) return;
  C_Distr_Node* added = node.get();
  // Looked up before the node enters the id map, so a node that names itself as sponsor does not
  // become its own son.
  C_Distr_Node* sponsor = get_distr_node(added->Sponsor_Id);
  added->f_owner = this;
  f_by_id[added->Distr_Id].push_back(added);
  if (sponsor != nullptr) {
    added->Sponsor = sponsor;
    sponsor->Sons.push_back(std::move(node));
    return;
  }
  // The last top-level node waiting for this one as its sponsor.
  if (const auto waiting = f_waiting.find(added->Distr_Id); waiting != f_waiting.end()) {
    // f_waiting keeps no empty list, as the erase below ensures, so back() always has a node.
    C_Distr_Node* adopted = waiting->second.back();
    waiting->second.pop_back();
    if (waiting->second.empty()) f_waiting.erase(waiting);
    // The move leaves a null in the slot instead of erasing it, so the indexes of the other
    // top-level nodes stay right until compact(). If B waits at index 0 for A, then A takes index
    // 1 and moves to 0 at the next compaction.
    std::unique_ptr<C_Distr_Node> taken = std::move(f_top[static_cast<std::size_t>(adopted->f_top_index)]);
    f_holes = true;
    adopted->f_top_index = -1;
    adopted->Sponsor = added;
    added->Sons.push_back(std::move(taken));
  }
  added->f_top_index = static_cast<int>(f_top.size());
  // Registered under its sponsor's id, so that a sponsor arriving later can adopt it.
  f_waiting[added->Sponsor_Id].push_back(added);
  f_top.push_back(std::move(node));
}

// Removes one node from those sharing its id; when a single one remains, lookups use the map
// again. Dropping an empty entry lets get_distr_node return null without a scan. The id must be
// the one the node was added with.
void C_Distr_Node_list::forget(C_Distr_Node* node) {
  const auto found = f_by_id.find(node->Distr_Id);
  if (found == f_by_id.end()) return;
  std::erase(found->second, node);
  if (found->second.empty()) f_by_id.erase(found);
}

void C_Distr_Node_list::free_data() {
  // The maps go first, so that the nodes freed below find nothing to forget.
  f_by_id.clear();
  f_waiting.clear();
  while (!f_top.empty()) f_top.pop_back();
  f_holes = false;
}

}  // namespace vdo
