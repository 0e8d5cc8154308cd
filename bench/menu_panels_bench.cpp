// The main window's menu shapes built from a session menu of 2,000 items
// (20 top-level menus of 99 screens) on the offscreen platform: the menu
// tree panel (`Begin_Loading`) and the menu areas (`Load_From_Menu`, with
// its layout), against a QTreeWidget and a grid of QPushButtons built
// directly from the same menu in the same run (the baselines). Each is
// timed at 2,000 and at 500 items, so a step that grows faster than the
// number of items shows as a growing ratio. Prints the times and ratios.
#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/qt_text.h"
#include "modules/main_menu.h"
#include "shell/main_window/menu_areas.h"
#include "shell/main_window/menu_tree.h"

using namespace vdo;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::unique_ptr<o_main_menu> make_menu(int tops, int screens) {
  auto menu = std::make_unique<o_main_menu>();
  for (int t = 0; t < tops; ++t) {
    std::unique_ptr<O_Menu_Item> top = menu->Create_Menu_Item();
    top->SetId("M" + std::to_string(t));
    top->SetACaption("Menu " + std::to_string(t));
    top->SetLCaption("Menu " + std::to_string(t));
    O_Menu_Item* added = menu->add(std::move(top));
    for (int s = 0; s < screens; ++s) {
      std::unique_ptr<O_Menu_Item> item = menu->Create_Menu_Item();
      item->SetId("M" + std::to_string(t) + "_" + std::to_string(s));
      item->SetACaption("Screen " + std::to_string(s));
      item->SetLCaption("Screen " + std::to_string(s));
      added->add(std::move(item));
    }
  }
  menu->SetLanguage(LATIN);
  return menu;
}

struct Times {
  double tree, areas, base_tree, base_grid;
};

Times run(int tops, int screens) {
  auto menu = make_menu(tops, screens);
  QWidget parent;
  parent.resize(1280, 900);
  Times t{};

  O_Panel_MenuTree panel(&parent);
  panel.resize(300, 800);
  auto start = std::chrono::steady_clock::now();
  panel.Begin_Loading(menu.get());
  t.tree = seconds_since(start);

  O_Menus_Areas areas;
  areas.Setparent_ctrl(&parent);
  start = std::chrono::steady_clock::now();
  areas.Load_From_Menu(menu.get());
  t.areas = seconds_since(start);

  start = std::chrono::steady_clock::now();
  {
    QTreeWidget tree(&parent);
    for (int i = 0; i < menu->Count(); ++i) {
      O_Menu_Item* top = menu->Get_Item(i);
      auto* node = new QTreeWidgetItem(&tree, QStringList(To_QString(top->LCaption())));
      for (int s = 0; s < top->Count(); ++s) new QTreeWidgetItem(node, QStringList(To_QString(top->Get_Item(s)->LCaption())));
    }
    t.base_tree = seconds_since(start);
  }

  start = std::chrono::steady_clock::now();
  {
    std::vector<std::unique_ptr<QPushButton>> buttons;
    const int w = parent.width() / 8;
    int y = 0;
    for (int i = 0; i < menu->Count(); ++i) {
      O_Menu_Item* top = menu->Get_Item(i);
      for (int s = 0; s < top->Count(); ++s) {
        auto button = std::make_unique<QPushButton>(To_QString(top->Get_Item(s)->LCaption()), &parent);
        button->setGeometry((s % 8) * w + 6, y + 5, w - 12, 30);
        button->hide();
        if (s % 8 == 7) y += 40;
        buttons.push_back(std::move(button));
      }
      y += 50;
    }
    t.base_grid = seconds_since(start);
  }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  run(5, 20);  // warm-up: fonts, styles, pictures
  const Times small = run(5, 99);    // 500 items
  const Times large = run(20, 99);   // 2,000 items
  auto line = [](const char* name, double ours, double base) {
    std::printf("%-28s ours %8.4f s   baseline %8.4f s   ratio %6.2f\n", name, ours, base, ours / base);
  };
  std::printf("500 items\n");
  line("  tree / QTreeWidget", small.tree, small.base_tree);
  line("  areas / button grid", small.areas, small.base_grid);
  std::printf("2,000 items\n");
  line("  tree / QTreeWidget", large.tree, large.base_tree);
  line("  areas / button grid", large.areas, large.base_grid);
  std::printf("growth from 500 to 2,000 items (4x items): tree %.2fx, areas %.2fx\n", large.tree / small.tree,
              large.areas / small.areas);
  return 0;
}
