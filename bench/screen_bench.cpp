// Screens from definitions: a 150-control screen created from its
// definition, started (its start sequence and showing) and freed, against
// the same widgets built by plain code; and 1 million control lookups by
// id against a std::unordered_map of the same names. Both ratios printed.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/base/custom_control.h"
#include "controls/base/event_guard.h"
#include "core/text.h"
#include "forms/base/abs_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"

namespace {

using namespace vdo;

constexpr int kControls = 150;
constexpr int kRuns = 20;
constexpr int kLookups = 1000000;

template <class F>
double milliseconds(F&& body) {
  auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string control_name(int i) { return "CTRL_" + std::to_string(i); }

// Lays the controls out in three columns of 50. Control 57 falls in the second column, eighth
// place: left 8 + 300 = 308, top 8 + 7 * 29 = 211. The plain code below repeats the same
// positions, sizes and properties, so a change here must be made there too.
std::string definition() {
  std::string text = R"({"Class": "TBENCH", "Width": 2000, "Height": 2000, "Components": [)";
  for (int i = 0; i < kControls; ++i) {
    if (i > 0) text += ",";
    text += R"({"Class": "O_CustomControl", "Name": ")" + control_name(i) + R"(", "Left": )" +
            std::to_string(8 + (i / 50) * 300) + R"(, "Top": )" + std::to_string(8 + (i % 50) * 29) +
            R"(, "Width": 280, "Height": 24, "Fld_Name": "F)" + std::to_string(i) +
            R"(", "Saved2Disk": true, "Caption": {"AText": "C", "LText": "C"}})";
  }
  return text + "]}";
}

}  // namespace

int main(int argc, char** argv) {
  // Sets the platform only if the caller has not chosen one, and before the application object
  // reads it.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  O_Application app(argc, argv);
  // Static, so the text outlives every form created from it.
  static const std::string text = definition();
  Register_Screen_Definition("TBENCH", "bench.json", text);
  Register_Form_Class("TBENCH", fkOther, [] { return std::make_unique<O_Init_Form>(); });

  const double loaded = milliseconds([] {
    for (int run = 0; run < kRuns; ++run) {
      // The form is freed at the end of each pass, so its destruction is part of the measured
      // time.
      std::unique_ptr<U_Abs_form> form = Create_Registered_Form("TBENCH", nullptr, "");
      if (!form) std::abort();
      form->Show_Form(kLogicTrue, kLogicFalse);
      // Handles the events queued by showing the form inside the timed part; the plain version
      // does the same.
      QApplication::processEvents();
    }
  });
  const double plain = milliseconds([] {
    for (int run = 0; run < kRuns; ++run) {
      auto form = std::make_unique<QWidget>();
      form->resize(2000, 2000);
      for (int i = 0; i < kControls; ++i) {
        // The form is the parent and deletes the control with itself.
        auto* control = new O_CustomControl(form.get());
        control->SetName(control_name(i));
        control->setGeometry(8 + (i / 50) * 300, 8 + (i % 50) * 29, 280, 24);
        control->SetFld_Name("F" + std::to_string(i));
        control->SetSaved2Disk(true);
        control->Caption().Assign("C", "C");
        // Called once the properties are set, as the last step for each control.
        control->Loaded();
      }
      form->show();
      QApplication::processEvents();
    }
  });
  std::printf("screen of %d controls, %d runs: definition %.1f ms, plain code %.1f ms, ratio %.2f\n", kControls,
              kRuns, loaded, plain, loaded / plain);

  std::unique_ptr<U_Abs_form> form = Create_Registered_Form("TBENCH", nullptr, "");
  std::unordered_map<std::string, O_CustomControl*> map;
  std::vector<std::string> queries;
  for (int i = 0; i < kControls; ++i) {
    // The names are already in upper case, so the upper-cased queries match these keys.
    map[control_name(i)] = form->Get_Control(control_name(i));
    // As 7 and 150 share no factor, the queries hold each name once but out of creation order: 0,
    // 7, 14 and so on to 147, then 4.
    queries.push_back(vdo::Upper_Text(control_name((i * 7) % kControls)));
  }
  long long hits = 0;
  const double ours = milliseconds([&] {
    // Counting the hits gives each lookup a result that is used, so the loop cannot be dropped as
    // dead code. Both loops add to the same counter, which reaches 2,000,000 when every name is
    // found.
    for (int i = 0; i < kLookups; ++i) hits += form->Get_Control(queries[i % kControls]) != nullptr;
  });
  const double baseline = milliseconds([&] {
    for (int i = 0; i < kLookups; ++i) {
      // The upper-casing is repeated for each lookup, so its cost is part of the baseline.
      const auto found = map.find(vdo::Upper_Text(queries[i % kControls]));
      hits += found != map.end() && found->second != nullptr;
    }
  });
  std::printf("Get_Control x %d: %.1f ms, unordered_map %.1f ms, ratio %.2f (hits %lld)\n", kLookups, ours, baseline,
              ours / baseline, hits);
  return 0;
}
