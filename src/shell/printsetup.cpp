/*
 * Keeps one high-resolution printer for the run; Printer Setup edits it in place.
 */
#include "shell/printsetup.h"

#include <QPrinter>

#include "dialogs/dialogs.h"

TPrintSetup::TPrintSetup() : Chosen(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

TPrintSetup::~TPrintSetup() = default;

void TPrintSetup::Ask(QWidget* owner) { Dialogs().PrinterSetup(owner, *Chosen); }
