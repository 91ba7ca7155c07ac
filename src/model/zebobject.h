#pragma once
// Root class of every object of a loaded hint file and of every item of a
// displayed document. Texts are raw 8-bit bytes; the display converts them.

#include <cstdint>
#include <string>

// Kind codes reported by KindCode(); the order is that of the kind-name table.
enum class Kind : std::uint8_t {
  Comment = 0,
  Credit = 1,
  Gifa = 2,
  Hint = 3,
  Subject = 4,
  VerHunk = 5,
  Blank = 6,
  Incentive = 7,
  Info = 8,
  Link = 9,
  NestHint = 10,
  Text = 11,
  HyperPng = 12,
  Overlay = 13,
  Sound = 14,
  Unknown = 15,
  PngObject = 16,
  Abstract = 17,
  FileInfo = 18,
};

// The kind's code, as printed and as an index of KindNames.
constexpr int CodeNumber(Kind kind) { return static_cast<int>(kind); }

// Whether a node of the kind opens a window of its own (a web page: a view)
// when chosen: subjects, questions, comments, credits, the version and
// information nodes, TEXT and pictures. Links, overlays, sounds and old
// pictures act where they are.
bool HasOwnWindow(Kind kind);

// The program's table of kind names, indexed by kind code 0 to 17.
extern const char* const KindNames[18];

class TObjectOpener;

class TZEBObject {
 public:
  TZEBObject(std::string text, TZEBObject* owner, bool endsLine);
  virtual ~TZEBObject() = default;
  TZEBObject(const TZEBObject&) = delete;
  TZEBObject& operator=(const TZEBObject&) = delete;

  virtual std::string GetText() const;
  virtual void SetText(std::string text);
  virtual Kind KindCode() const;
  virtual bool IsNode() const;
  // What a click on the object opens, through the program's opener; a text
  // line opens nothing.
  virtual void Open(TObjectOpener& opener);

  // The C++ class name, for dumps of the tree.
  virtual const char* ClassName() const;

  // The topmost object reached by following Owner (this object when it has none).
  TZEBObject* Root();

  std::string Text;
  std::uint8_t EndsLine = 0;
  std::uint8_t IsRule = 0;
  std::uint8_t Wraps = 1;
  std::uint8_t UseFixedFont = 0;
  std::uint8_t SpaceAfter = 0;
  TZEBObject* Owner = nullptr;  // not owned
};

// A plain text item.
class THunkLine : public TZEBObject {
 public:
  THunkLine(std::string text, TZEBObject* owner);
  const char* ClassName() const override;
};
