#pragma once
// What the display needs from the program around it: the settings record,
// the area that hint windows open in, the printer, which hint file a tree's
// pictures are read from, and how a click opens what it names. The main
// window owns one and hands it to every hint window and print job it makes;
// a test or a command-line print makes its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QString>

#include "model/objectopener.h"

class QMdiArea;
class QPrinter;
class TZEBObject;
class TStringForm;
struct TOptions;
enum class TFileDialogKind;

// A progress box with a Cancel button (the program's own), as the display's
// long work sees it.
class TProgressBox {
 public:
  virtual ~TProgressBox() = default;
  virtual void SetStatusText(const QString& text) = 0;
  // The work is done: the box closes unless Cancel closed it already.
  virtual void Finish() = 0;
};

class TDisplayContext : public TObjectOpener {
 public:
  TDisplayContext() = default;
  TDisplayContext(const TDisplayContext&) = delete;
  TDisplayContext& operator=(const TDisplayContext&) = delete;
  virtual ~TDisplayContext() = default;

  // The settings in force: the record given, or the defaults without one.
  const TOptions& Options() const;
  void SetOptions(const TOptions* options) { Record = options; }

  // The hint file a node's picture data is read from.
  std::string RootFileName(const TZEBObject& node) const;
  // Passes a note to the status bar, when there is one.
  void ShowStatusNote(const std::string& text) const;

  // A node opens in its hint window (see OpenNode in stringchild.h).
  void OpenNode(THunk& node) override;
  // Files open through OpenFile and OpenFileAt; without them, nothing opens.
  void OpenHintFile(const std::string& path) override;
  void OpenHintFileAt(const std::string& path, std::int32_t line) override;

  QMdiArea* Area = nullptr;
  // The hint file that holds the tree whose top node is given ("" when unknown).
  std::function<std::string(const TZEBObject& top)> FileOfTree;
  std::function<void(const std::string& path)> OpenFile;
  std::function<void(const std::string& path, std::int32_t line)> OpenFileAt;
  // Told when a hint window closes (the main window forgets its search window).
  std::function<void(TStringForm& form)> WindowClosed;
  // Told the folder of the file a kind of file dialog gave, to start there
  // next time (the dialog reads it back from Options()).
  std::function<void(TFileDialogKind kind, const std::string& folder)> FolderChosen;
  // Shows a short note in the status bar (what a click could not do).
  std::function<void(const std::string& text)> ShowStatus;
  // While a row of search results opens what it names: the phrase searched
  // for, which the window opened marks.
  QString PhraseToMark;
  // True while the window area arranges its windows (cascade, tile): a lone
  // picture's window then takes the size it is given.
  bool Arranging = false;
  // Ctrl with the mouse wheel: zooms every hint window that many steps in
  // (out when negative). Unset: the wheel scrolls whatever the keys.
  std::function<void(int steps)> ZoomBy;
  // The printer every print of the run uses (Printer Setup changes it).
  QPrinter* Printer = nullptr;
  // Shows a progress box with the caption; Cancel sets *cancel. Unset: long
  // work shows no progress (and cannot be cancelled).
  std::function<std::unique_ptr<TProgressBox>(const QString& caption, volatile std::uint8_t* cancel)> ShowProgress;

 private:
  const TOptions* Record = nullptr;
};
