#pragma once
// Answers the print dialogs (ui::PrintChooser) while it exists: a default
// printer exists (unless the test says otherwise) and prints into PDF
// files in the test's temporary folder; the print and page set-up dialogs
// take the scripted answers in turn (without answers left they are
// confirmed as they stand); a preview draws its pages into a PDF file at
// once.  Every request is kept for the test to look at.

#include <deque>
#include <string>
#include <vector>

#include <QPageLayout>

#include "platform/ui/PrintChooser.h"

namespace uitest {

class TestPrintChooser : public ui::PrintChooser {
 public:
  TestPrintChooser();
  ~TestPrintChooser() override;
  TestPrintChooser(const TestPrintChooser&) = delete;
  TestPrintChooser& operator=(const TestPrintChooser&) = delete;

  // Whether the machine has a default printer.
  bool hasPrinter = true;
  // The next print dialog chooses every page, a range (from > 0), or is cancelled.
  void AnswerPrint(bool ok, unsigned from = 0, unsigned to = 0) { m_prints.push_back({ok, from, to}); }
  // The next page set-up dialog sets `orientation`, or is cancelled.
  void AnswerPageSetup(bool ok, QPageLayout::Orientation orientation = QPageLayout::Portrait) {
    m_setups.push_back({ok, orientation});
  }

  const std::vector<ui::PrintRequest>& PrintRequests() const { return m_printRequests; }
  int PageSetups() const { return m_pageSetups; }
  int Previews() const { return m_previews; }
  // The PDF file of the last printer prepared ("" before).
  const std::string& LastOutput() const { return m_lastOutput; }

  bool HasDefaultPrinter() override { return hasPrinter; }
  void PreparePrinter(QPrinter& printer) override;
  bool ChoosePrint(QPrinter& printer, ui::PrintRequest& request) override;
  bool ChoosePageSetup(QPrinter& printer, QWidget* parent) override;
  void ShowPreview(QPrinter& printer, bool singlePage, const std::function<void(QPrinter&)>& paint,
                   QWidget* parent) override;

 private:
  struct PrintAnswer {
    bool ok;
    unsigned from, to;
  };
  struct SetupAnswer {
    bool ok;
    QPageLayout::Orientation orientation;
  };
  ui::PrintChooser* m_previous;
  std::deque<PrintAnswer> m_prints;
  std::deque<SetupAnswer> m_setups;
  std::vector<ui::PrintRequest> m_printRequests;
  int m_pageSetups = 0, m_previews = 0, m_outputs = 0;
  std::string m_lastOutput;
};

}  // namespace uitest
