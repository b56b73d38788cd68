/*
 * Installs itself as the print chooser for its lifetime, then restores the previous one. Each
 * prepared printer writes to a new numbered PDF file; the print and page set-up dialogs take
 * scripted answers in turn, confirming when none are left; a preview paints straight into the
 * printer.
 */
#include "platform/ui/testing/TestPrintChooser.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QPrinter>

namespace uitest {

TestPrintChooser::TestPrintChooser() : m_previous(ui::SetPrintChooser(this)) {}

TestPrintChooser::~TestPrintChooser() { ui::SetPrintChooser(m_previous); }

void TestPrintChooser::PreparePrinter(QPrinter& printer) {
  const char* tmp = std::getenv("TMPDIR");
  // TMPDIR comes first, so each test's own temporary folder is used when the environment sets one.
  const QString folder = tmp ? QString::fromLocal8Bit(tmp) : QDir::tempPath();
  // The counter is incremented first, so the first file ends in print1.pdf, the next in
  // print2.pdf.
  m_lastOutput = (folder + QStringLiteral("/%1-print%2.pdf")
                               .arg(QCoreApplication::applicationName())
                               .arg(++m_outputs))
                     .toStdString();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(m_lastOutput));
}

bool TestPrintChooser::ChoosePrint(QPrinter&, ui::PrintRequest& request) {
  m_printRequests.push_back(request);
  // The request is kept even without an answer, and its page range stays as it came.
  if (m_prints.empty()) return true;
  const PrintAnswer answer = m_prints.front();
  m_prints.pop_front();
  // A from of 0 leaves the range the request already had.
  if (answer.ok && answer.from > 0) {
    request.fromPage = answer.from;
    request.toPage = answer.to;
  }
  return answer.ok;
}

bool TestPrintChooser::ChoosePageSetup(QPrinter& printer, QWidget*) {
  ++m_pageSetups;
  if (m_setups.empty()) return true;
  const SetupAnswer answer = m_setups.front();
  m_setups.pop_front();
  // A cancelled answer leaves the orientation unchanged.
  if (answer.ok) printer.setPageOrientation(answer.orientation);
  return answer.ok;
}

void TestPrintChooser::ShowPreview(QPrinter& printer, bool, const std::function<void(QPrinter&)>& paint, QWidget*) {
  ++m_previews;
  // The pages go to whatever output the printer already has, the PDF file when PreparePrinter set
  // it up.
  paint(printer);
}

}  // namespace uitest
