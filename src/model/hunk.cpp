/*
 * The base node of the hint tree, used for hunks with an unknown keyword: it keeps line numbers,
 * label and window link but no items, so its searches match only itself and its body is read and
 * dropped. Its hint-count methods do nothing, report zero and call the count valid, and DataEnd is
 * 0.
 */
#include "model/hunk.h"

#include <utility>

#include "model/loadcontext.h"
#include "model/objectopener.h"

THunk::THunk(std::string title, TZEBObject* owner)
    : TZEBObject(std::move(title), owner, false) {}

// A node going away closes its window first.
THunk::~THunk() { CloseWindow(); }

Kind THunk::KindCode() const { return Kind::Unknown; }
bool THunk::IsNode() const { return true; }

void THunk::Open(TObjectOpener& opener) { opener.OpenNode(*this); }

const char* THunk::ClassName() const { return "THunk"; }

std::string THunk::GetLabel() const { return Label; }

THunk* THunk::FindByLine(std::int32_t number) {
  return LineNumber == number ? this : nullptr;
}

THunk* THunk::FindByTitle(const std::string& title) {
  return Text == title ? this : nullptr;
}

void THunk::AssignLabels(const std::string& prefix) { Label = prefix; }
std::int64_t THunk::DataEnd() const { return 0; }

int THunk::CloseWindow() {
  if (Window != nullptr) {
    // Window is cleared before the call, so a CloseWindow reached again from the window's closing
    // finds nothing left to close.
    TNodeWindow* window = Window;
    Window = nullptr;
    window->CloseNodeWindow();
  }
  return 0;
}

void THunk::LoadDeferredData(TLoadContext&) {}
void THunk::RestoreHintsShown(std::string&) {}
void THunk::SaveHintsShown(std::string&) const {}
void THunk::ResetHintsShown() {}
void THunk::SetHintsShown(std::int32_t) {}
bool THunk::HintsShownValid() const { return true; }
std::int32_t THunk::GetHintsShown() const { return 0; }

THunk* THunk::RootNode() {
  TZEBObject* top = Root();
  // Null when the top object is not a node.
  return top->IsNode() ? static_cast<THunk*>(top) : nullptr;
}

void THunk::ReadBody(TLoadContext& context) { context.SkipBodyLines(3, LineCount); }
