#include "display/printfilename.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>

QString PdfNameFor(const QString& job, const QString& folder) {
  QString name;
  for (const QChar c : job)
    if (!QStringLiteral("/\\:*?\"<>|").contains(c) && c.isPrint()) name += c;
  name = name.simplified();
  if (name.isEmpty()) name = "ZEB Printout";
  QString place = folder;
  // A fresh account may have no documents folder yet: the home folder then.
  if (place.isEmpty() || !QFileInfo(place).isDir()) place = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (place.isEmpty() || !QFileInfo(place).isDir()) place = QDir::homePath();
  return QDir(place).filePath(name + ".pdf");
}

void OfferFileFor(QPrinter& printer, const QString& job) {
  const QString last = printer.outputFileName();
  if (last.isEmpty()) return;
  // Only a name made for the last job follows the next one: a name the
  // user gave the file is theirs, and stays.
  // (Qt's own dialog, starting from no file, names it after the job as it
  // stands: "ZEB: Hints for Moonfall.pdf".)
  const QString folder = QFileInfo(last).absolutePath();
  const QString name = QFileInfo(last).fileName();
  if (name != QFileInfo(PdfNameFor(printer.docName(), folder)).fileName() && name != printer.docName() + ".pdf") return;
  printer.setOutputFileName(PdfNameFor(job, folder));
}
