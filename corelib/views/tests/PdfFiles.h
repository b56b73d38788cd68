#pragma once
// PDF files written by the views' tests.

#include <cstdlib>
#include <string>

#include <QByteArray>
#include <QFile>
#include <QString>

// The pages of a PDF file; -1 when it cannot be read.
inline int PdfPages(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page/") +
                          bytes.count("/Type /Page>"));
}

// A path for a new PDF file of that name in the test's temporary folder.
inline std::string NewPdf(const std::string& name) {
  const std::string path = std::string(std::getenv("TMPDIR")) + "/" + name + ".pdf";
  QFile::remove(QString::fromStdString(path));
  return path;
}
