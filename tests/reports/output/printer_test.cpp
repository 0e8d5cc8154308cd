// The program printer and its functions: with no printer installed; with a
// file printer (a real PDF printer writing to a file of the test) begun,
// paged, ended and aborted, a second document refused while one prints, a
// file that cannot be written refused with nothing left; the port "FILE:"
// asking its file; the print dialog answered through the modal runner and
// grabbed in both languages; and a document on a private CUPS queue coming
// out as its file. The PDFs are read back with pdfinfo and qpdf.
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>

#include "controls/services/file_dialogs.h"
#include "core/status.h"
#include "forms/base/report_services.h"
#include "kit/message_recorder.h"
#include "kit/modal_driver.h"
#include "kit/temp_dir.h"
#include "reports/output/printer/print_dialog.h"
#include "reports/output/printer/printer.h"

namespace vdo {
namespace {

namespace fs = std::filesystem;

// What the command printed (stdout and stderr); `ok` its exit status 0.
std::string run(const std::string& command, bool* ok = nullptr) {
  std::string output;
  // The redirection is appended to the command, so error text reaches callers together with normal
  // output and can be shown in a failure message.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  // When the pipe cannot be opened, ok keeps the value the caller gave it. Callers therefore start
  // it at false.
  if (!pipe) return output;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
  const int status = pclose(pipe);
  // pclose gives the wait status, not the bare exit code. It is 0 only for a normal exit with code
  // 0, so a killed command also counts as failed.
  if (ok) *ok = status == 0;
  return output;
}

// Takes the count from pdfinfo's "Pages:" line: "Pages:   3" gives 3. The result is -1 when there
// is no such line, as for a file that is missing or not yet whole; the queue test polls on that.
int pdf_pages(const std::string& file) {
  std::smatch m;
  const std::string info = run("pdfinfo '" + file + "'");
  return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

// The first page's size in points, rounded.
std::pair<int, int> pdf_page_size(const std::string& file) {
  std::smatch m;
  const std::string info = run("pdfinfo '" + file + "'");
  if (!std::regex_search(info, m, std::regex("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))) return {0, 0};
  // Adding 0.5 before the cast rounds to the nearest point: 595.28 becomes 595 and 419.53 becomes
  // 420.
  return {static_cast<int>(std::stod(m[1]) + 0.5), static_cast<int>(std::stod(m[2]) + 0.5)};
}

// Searches for the digits anywhere in a box's text, so callers pass "1270" without the minus sign
// of the message number.
bool has_box_with(const Message_Recorder& messages, const std::string& number) {
  for (const Message_Recorder::Box& box : messages.boxes)
    if (box.text.find(number) != std::string::npos) return true;
  return false;
}

// Answers the file question with a fixed name and keeps what was asked.
class File_Answer : public O_File_Dialogs {
 public:
  // The object registers itself while previous_ is initialised, after answer_ is already set. The
  // destructor puts the former dialogs back, so two of these must be destroyed in the reverse
  // order of their creation. An empty answer stands for a cancelled question.
  explicit File_Answer(std::string answer) : answer_(std::move(answer)), previous_(Register_File_Dialogs(this)) {}
  ~File_Answer() override { Register_File_Dialogs(previous_); }
  std::string Save_File_Name(QWidget*, T_Language, const std::string&, const std::string&) override {
    ++asked;
    return answer_;
  }
  int asked = 0;

 private:
  std::string answer_;
  O_File_Dialogs* previous_;
};

// A file printer of the test's own, selected, dropped at the end (the
// printer's page settings put back to A4 portrait, one copy).
class Printer_Test : public ::testing::Test {
 protected:
  static constexpr const char* kName = "Test File Printer";
  // The printer has to be added before it can be selected by name. GoogleTest skips the test body
  // when an ASSERT fails here, but still calls TearDown.
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    target = dir.file("out.pdf");
    GetPrinter().Add_File_Printer(kName, target);
    ASSERT_TRUE(GetPrinter().Select(kName));
  }
  void TearDown() override {
    // A failed ASSERT can leave a test with its document still open. It is ended first, before its
    // printer is removed and the page settings change.
    Abort_Printing();
    GetPrinter().Remove_File_Printer(kName);
    // The device outlives the single test, so paper, orientation or copies left changed here would
    // show up in the next one.
    QPrinter& device = GetPrinter().Device();
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setCopyCount(1);
  }
  // Something on the current page, so every page has content.
  static void draw(int page) {
    // Needs a document already begun, since it paints on the canvas of the current page. The text
    // starts 100 units in from the top left corner of the paint area.
    QPainter& canvas = GetPrinter().Canvas();
    canvas.drawText(GetPrinter().Paint_Rect().adjusted(100, 100, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                    QString("Page %1").arg(page));
  }
  Temp_Dir dir{"vdo_printer"};
  std::string target;
  Message_Recorder messages;
};

TEST(Printer_None, Nothing_Installed_Begins_Nothing) {
  // The checks below hold only on a machine without queues, so any installed printer skips the
  // test.
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has printer queues installed";
  Message_Recorder messages;
  EXPECT_FALSE(Printers_Exist());
  EXPECT_EQ(Output_Services().Current_Printer(), "");
  EXPECT_FALSE(Begin_Print_Doc(LATIN));
  EXPECT_FALSE(Printer_Is_Printing());
  // Ending and aborting without a document must both do nothing. The empty message list at the end
  // also shows that Begin_Print_Doc returned false without a box, unlike the refusals with 1270
  // and 1271.
  End_Print_Doc(LATIN);
  Abort_Printing();
  std::string device, driver, port, file;
  EXPECT_FALSE(Get_Printer_Device(device, driver, port, file));
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(Printer_Test, Three_Pages_Of_The_Chosen_Paper_And_Orientation) {
  struct Case {
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
    int width, height;  // points
  };
  // Expected sizes are in points, 72 to the inch. A5 is 148 x 210 mm, about 420 x 595, and
  // landscape swaps the two; Letter is 8.5 x 11 inches, so 612 x 792.
  const Case cases[] = {{QPageSize::A5, QPageLayout::Landscape, 595, 420},
                        {QPageSize::Letter, QPageLayout::Portrait, 612, 792}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // Removes the previous round's result; otherwise the check that the file does not exist during
    // printing would fail in the second round.
    fs::remove(target);
    GetPrinter().Device().setPageSize(QPageSize(c.paper));
    GetPrinter().Device().setPageOrientation(c.orientation);
    GetPrinter().Device().setDocName("Three pages");
    ASSERT_TRUE(Begin_Print_Doc(LATIN));
    EXPECT_TRUE(Printer_Is_Printing());
    EXPECT_FALSE(fs::exists(target)) << "the file takes its name only when the document ends";
    for (int page = 1; page <= 3; ++page) {
      // Begin_Print_Doc already opens the first page, so three pages take two calls of New_Page.
      if (page > 1) {
        ASSERT_TRUE(GetPrinter().New_Page());
      }
      draw(page);
    }
    End_Print_Doc(LATIN);
    EXPECT_FALSE(Printer_Is_Printing());
    ASSERT_TRUE(fs::exists(target));
    EXPECT_FALSE(fs::exists(target + ".printing"));
    EXPECT_EQ(pdf_pages(target), 3);
    const auto [width, height] = pdf_page_size(target);
    // One point of difference is allowed for rounding of the paper size.
    EXPECT_NEAR(width, c.width, 1);
    EXPECT_NEAR(height, c.height, 1);
    bool clean = false;
    const std::string check = run("qpdf --check '" + target + "'", &clean);
    EXPECT_TRUE(clean) << check;
  }
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(Printer_Test, Aborted_Document_Leaves_No_File) {
  ASSERT_TRUE(Begin_Print_Doc(LATIN));
  draw(1);
  Abort_Printing();
  EXPECT_FALSE(Printer_Is_Printing());
  // Both names are checked: the final one and the ".printing" one beside it.
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(target + ".printing"));
  End_Print_Doc(LATIN);  // nothing printing: nothing happens
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(Printer_Test, Second_Document_Is_Refused_And_The_First_Completes) {
  ASSERT_TRUE(Begin_Print_Doc(LATIN));
  draw(1);
  // The refusal must leave the open document alone. The page count of 2 at the end shows that the
  // pages before and after it landed in the same file.
  EXPECT_FALSE(Begin_Print_Doc(LATIN));
  EXPECT_TRUE(has_box_with(messages, "1270")) << "message -1270 expected";
  EXPECT_FALSE(GetPrinter().Select(kName)) << "the printer cannot change while printing";
  EXPECT_TRUE(Printer_Is_Printing());
  ASSERT_TRUE(GetPrinter().New_Page());
  draw(2);
  End_Print_Doc(LATIN);
  EXPECT_EQ(pdf_pages(target), 2);
}

TEST_F(Printer_Test, File_That_Cannot_Be_Written_Is_Refused_With_Nothing_Left) {
  // A missing folder, a folder that is a file, and (not as root, who may
  // write anywhere) a folder without write permission.
  const std::string as_file = dir.file("plain");
  std::ofstream(as_file) << "x";
  const std::string read_only = dir.file("read_only");
  fs::create_directory(read_only);
  // Read and enter, but no write: creating a file inside must fail for an ordinary user.
  fs::permissions(read_only, fs::perms::owner_read | fs::perms::owner_exec);
  std::vector<std::string> targets = {dir.file("missing/out.pdf"), as_file + "/out.pdf"};
  if (geteuid() != 0) targets.push_back(read_only + "/out.pdf");
  for (const std::string& file : targets) {
    SCOPED_TRACE(file);
    // Cleared for each target, so the 1271 found below belongs to this round and not to an earlier
    // one.
    messages.clear();
    // Adding the same name again gives the selected printer a new file, with no further Select.
    GetPrinter().Add_File_Printer(kName, file);
    EXPECT_FALSE(Begin_Print_Doc(LATIN));
    EXPECT_TRUE(has_box_with(messages, "1271")) << "message -1271 expected";
    EXPECT_FALSE(Printer_Is_Printing());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file + ".printing"));
  }
  // The loop uses only EXPECT, so this line is reached even after a failed check, and the folder
  // is writable again before the temporary folder is cleaned up.
  fs::permissions(read_only, fs::perms::owner_all);
}

TEST_F(Printer_Test, Port_File_Asks_Its_File_And_Reads_It_Back) {
  std::string device, driver, port, file;
  ASSERT_TRUE(Get_Printer_Device(device, driver, port, file));
  EXPECT_EQ(device, kName);
  EXPECT_EQ(port, kPort_File);
  EXPECT_EQ(file, target);
  {
    // The inner block ends this answer's registration before the next one is made. The empty name
    // makes Set_Printer_Device return false after asking once.
    File_Answer cancelled("");
    EXPECT_FALSE(Set_Printer_Device(device, driver, kPort_File, LATIN));
    EXPECT_EQ(cancelled.asked, 1);
  }
  const std::string chosen = dir.file("chosen.pdf");
  File_Answer answer(chosen);
  ASSERT_TRUE(Set_Printer_Device(device, driver, kPort_File, LATIN));
  ASSERT_TRUE(Get_Printer_Device(device, driver, port, file));
  EXPECT_EQ(device, kName);
  EXPECT_EQ(port, kPort_File);
  EXPECT_EQ(file, chosen);
  ASSERT_TRUE(Begin_Print_Doc(LATIN));
  draw(1);
  End_Print_Doc(LATIN);
  EXPECT_EQ(pdf_pages(chosen), 1);
  // The document went to the chosen file alone; the printer's own file was not written as well.
  EXPECT_FALSE(fs::exists(target));
  // Selecting the printer again prints to its own file.
  ASSERT_TRUE(Output_Services().Select_Printer("test FILE printer"));
  // The name was given in different letter case and still finds "Test File Printer".
  ASSERT_TRUE(Get_Printer_Device(device, driver, port, file));
  EXPECT_EQ(file, target);
}

// The dialog's page range, copies and buttons, answered through the modal
// runner; grabbed in both languages.
TEST_F(Printer_Test, Print_Dialog_Offers_The_Range_From_Two_Pages) {
  QDir().mkpath(VDO_OUTPUT_GRAB_DIR);
  struct Case {
    T_Language language;
    int pages;
    bool confirm;
    bool range;
    const char* grab;
  };
  // Five pages offer the range and a single page does not. The last case cancels, to show that the
  // copies entered are then dropped.
  const Case cases[] = {{LATIN, 5, true, true, "print_dialog_latin"},
                        {ARABIC, 5, true, true, "print_dialog_arabic"},
                        {LATIN, 1, true, false, nullptr},
                        {LATIN, 5, false, true, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pages);
    Modal_Driver driver;
    bool range_offered = false;
    int max_page = 0;
    // The function runs while Show_Print_Dialog is waiting in its modal loop. It stores what it
    // saw in the locals above, which are checked after the dialog has closed.
    driver.then([&](QDialog& dialog) {
      range_offered = dialog.findChild<QRadioButton*>("Pages")->isEnabled();
      max_page = dialog.findChild<QSpinBox*>("To_Page")->maximum();
      EXPECT_EQ(dialog.findChild<QSpinBox*>("Copies")->value(), 1);
      dialog.findChild<QSpinBox*>("Copies")->setValue(2);
      if (c.grab)
        dialog.grab().save(QString::fromStdString(std::string(VDO_OUTPUT_GRAB_DIR) + "/" + c.grab + ".png"));
      dialog.findChild<QPushButton*>(c.confirm ? "OK" : "Cancel")->click();
    });
    EXPECT_EQ(Show_Print_Dialog(c.language, c.pages), c.confirm ? kLogicTrue : kLogicFalse);
    // Proves that the dialog really opened; without it the answer function and its checks would
    // never have run.
    EXPECT_EQ(driver.runs, 1);
    EXPECT_EQ(range_offered, c.range);
    if (c.range) {
      EXPECT_EQ(max_page, c.pages);
    }
    EXPECT_EQ(GetPrinter().Device().copyCount(), c.confirm ? 2 : 1);
    // The next case expects the dialog to open with one copy, so the 2 taken over by OK is undone.
    GetPrinter().Device().setCopyCount(1);
  }
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(Printer_Test, Print_Dialog_Range_And_Print_To_File) {
  const std::string chosen = dir.file("to_file.pdf");
  File_Answer answer(chosen);
  Modal_Driver driver;
  driver.then([](QDialog& dialog) {
    dialog.findChild<QRadioButton*>("Pages")->setChecked(true);
    dialog.findChild<QSpinBox*>("From_Page")->setValue(2);
    dialog.findChild<QSpinBox*>("To_Page")->setValue(4);
    dialog.findChild<QCheckBox*>("Print_To_File")->setChecked(true);
    dialog.findChild<QPushButton*>("OK")->click();
  });
  // Built directly instead of through Show_Print_Dialog, so that the chosen range can be read from
  // its fields after Execute.
  TPRINT_DIALOG dialog(nullptr, LATIN);
  dialog.Set_Page_Count(6);
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.PrintRange, prPageNums);
  EXPECT_EQ(dialog.FromPage, 2);
  EXPECT_EQ(dialog.ToPage, 4);
  EXPECT_TRUE(dialog.PrintToFile);
  EXPECT_EQ(answer.asked, 1);
  std::string device, driver_name, port, file;
  // The file picked for printing to file becomes the printer's current output file, in place of
  // the fixture's target.
  ASSERT_TRUE(Get_Printer_Device(device, driver_name, port, file));
  EXPECT_EQ(file, chosen);
}

// The document printed on a queue of the system: a private scheduler with
// one queue writing a file, the printing done by a child run of this
// program that sees only that scheduler.
TEST(Printer_Queue_Child, Two_Pages_On_The_Queue) {
  const QByteArray queue = qgetenv("VDO_CUPS_QUEUE");
  // An ordinary run of the whole program has neither variable set and skips here; the parent test
  // below sets them for its child.
  if (qgetenv("VDO_CUPS_CHILD") != "1" || queue.isEmpty()) GTEST_SKIP() << "run by Printer_Queue.* only";
  ASSERT_TRUE(Output_Services().Select_Printer(queue.toStdString()));
  EXPECT_EQ(Output_Services().Current_Printer(), queue.toStdString());
  Message_Recorder messages;
  ASSERT_TRUE(Begin_Print_Doc(LATIN));
  for (int page = 1; page <= 2; ++page) {
    if (page > 1) {
      ASSERT_TRUE(GetPrinter().New_Page());
    }
    GetPrinter().Canvas().drawText(QPoint(200, 200), QString("Queue page %1").arg(page));
  }
  End_Print_Doc(LATIN);
  EXPECT_TRUE(messages.boxes.empty());
}

TEST(Printer_Queue, Document_Comes_Out_As_The_Queues_File) {
  Temp_Dir dir("vdo_cups");
  ASSERT_TRUE(dir.ok());
  bool started = false;
  const std::string script = VDO_CUPS_TEST_SERVER;
  const std::string log = run("'" + script + "' start '" + dir.path().string() + "'", &started);
  // Declared before the start result is looked at, so the stop command also runs on the skip and
  // failure paths. Being declared after dir, it is destroyed first, while the folder still exists.
  struct Stop {
    std::string command;
    ~Stop() { run(command); }
  } stop{"'" + script + "' stop '" + dir.path().string() + "'"};
  if (!started) {
    // On a build server a scheduler that does not start is a failure, so the test cannot drop out
    // unnoticed. Elsewhere it is only skipped.
    if (!qEnvironmentVariableIsEmpty("CI")) FAIL() << "the private CUPS scheduler did not start: " << log;
    GTEST_SKIP() << "the private CUPS scheduler did not start (cups-daemon, cups-client): " << log;
  }
  // The env file's exports.
  std::map<std::string, std::string> env;
  std::ifstream env_file(dir.file("cups/env"));
  for (std::string line; std::getline(env_file, line);) {
    std::smatch m;
    // A line "export CUPS_SERVER=abc" stores "abc" under CUPS_SERVER. Lines of any other form are
    // passed over, and quotes would stay part of the value.
    if (std::regex_match(line, m, std::regex("export ([A-Z_]+)=(.*)"))) env[m[1]] = m[2];
  }
  // Looking up a missing name yields an empty string, so this also catches an env file that was
  // absent. Without the variable the child would not be pointed at the private scheduler.
  ASSERT_FALSE(env["CUPS_SERVER"].empty());
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const auto& [name, value] : env) environment.insert(QString::fromStdString(name), QString::fromStdString(value));
  environment.insert("VDO_CUPS_CHILD", "1");
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Printer_Queue_Child.*"});
  ASSERT_TRUE(child.waitForFinished(120000));
  const std::string child_output = child.readAll().toStdString();
  ASSERT_EQ(child.exitCode(), 0) << child_output;
  // A skipped test also exits with 0, so the exit code alone would not prove that the child
  // printed.
  ASSERT_EQ(child_output.find("SKIPPED"), std::string::npos) << child_output;
  // The scheduler writes the file when it runs the job: wait for it whole.
  const std::string output = env["VDO_CUPS_OUTPUT"];
  // Polls every 100 ms for at most 60 seconds. A missing or unfinished file gives a count other
  // than 2, so the loop goes on until both pages can be read.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (pdf_pages(output) != 2 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(pdf_pages(output), 2) << run("cat '" + dir.file("cups/log/error_log") + "'");
}

}  // namespace
}  // namespace vdo
