/*
 * Declares TQtDialogs, the TDialogs implementation built on Qt. It overrides the questions for
 * messages, asking, files to open and save, text, folders, print ranges, printer setup, fonts,
 * colours, skippable messages and choosing from a list. Each question takes the owner widget its
 * dialog belongs to. Message and Ask return a TAnswer, PrinterSetup a bool, and the other
 * value-returning questions a std::optional. UseQtDialogs is the call that puts the class to use.
 */
#pragma once
// The Qt implementation of the program's questions.

#include "dialogs/dialogs.h"

class TQtDialogs : public TDialogs {
 public:
  TAnswer Message(QWidget* owner, const QString& caption, const QString& text, TIcon icon, bool helpButton) override;
  TAnswer Ask(QWidget* owner, const QString& caption, const QString& text, TButtons buttons) override;
  std::optional<QString> OpenFile(QWidget* owner, const TFileQuestion& question) override;
  std::optional<QString> SaveFile(QWidget* owner, const TFileQuestion& question) override;
  std::optional<QString> GetText(QWidget* owner, const QString& caption, const QString& prompt,
                                 const QString& initial) override;
  std::optional<QString> GetTextOffering(QWidget* owner, const QString& caption, const QString& prompt,
                                         const QStringList& offered) override;
  std::optional<QString> ChooseFolder(QWidget* owner, const QString& caption, const QString& prompt,
                                      const QString& initial) override;
  std::optional<TPageRange> ChoosePrintRange(QWidget* owner, QPrinter& printer, int minPage, int maxPage) override;
  bool PrinterSetup(QWidget* owner, QPrinter& printer) override;
  std::optional<QFont> ChooseFont(QWidget* owner, const QFont& initial) override;
  std::optional<QColor> ChooseColor(QWidget* owner, const QColor& initial) override;
  // skipNext and skipAll are references to the caller's own flags, which is how this question
  // hands back its answer, since it returns nothing.
  void SkippableMessage(QWidget* owner, const QString& caption, const QString& text, bool showSkipAll,
                        bool& skipNext, bool& skipAll) override;
  std::optional<int> ChooseFromList(QWidget* owner, const QString& caption, const QString& prompt,
                                    const QStringList& entries, int current) override;
};

// Makes Qt's dialogs the ones every question goes to unless a stand-in is
// installed: the reader calls it at start.
void UseQtDialogs();
