#pragma once
// The PDF file a print to a file offers: named after the print job, so that
// it follows the document being printed, in the folder printed to last.

#include <QString>

class QPrinter;

// A PDF file named after the job ("ZEB: Hints for Moonfall" gives "ZEB
// Hints for Moonfall.pdf") in the folder; no folder, or one that is gone:
// the user's documents, or the home folder where there are none.
QString PdfNameFor(const QString& job, const QString& folder = QString());

// When the printer prints to a file named after the job it printed last,
// offers the new job's name in that folder; a printer, or a file the user
// named, is left as it is.
void OfferFileFor(QPrinter& printer, const QString& job);
