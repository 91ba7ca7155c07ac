#pragma once
// The printer of every print in a run, and Printer Setup, which changes it
// (printer, paper, orientation) for the prints that follow.

#include <memory>

class QPrinter;
class QWidget;

class TPrintSetup {
 public:
  TPrintSetup();
  ~TPrintSetup();
  TPrintSetup(const TPrintSetup&) = delete;
  TPrintSetup& operator=(const TPrintSetup&) = delete;

  QPrinter& Printer() { return *Chosen; }
  // Asks for the printer and its page setup.
  void Ask(QWidget* owner);

 private:
  std::unique_ptr<QPrinter> Chosen;
};
