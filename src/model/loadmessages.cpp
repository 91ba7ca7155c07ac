/*
 * Turns a load result code, and for a damaged file its damage, into the text the reader shows. The
 * two damages with a cause of their own are matched before the switch, so each gets a message
 * naming its limit. Code 2 with any other damage falls through to the general corrupted-file
 * message, and code 0 or an unknown code gives an empty string.
 */
#include "model/loadmessages.h"

#include "model/loadcontext.h"
#include "model/loader.h"

namespace {
// 10239 as "10,239".
std::string GroupedNumber(std::size_t value) {
  std::string digits = std::to_string(value);
  // Commas go in from the right, so the earlier insert positions stay valid: for 1234567 one goes
  // in at 4, giving 1234,567, then one at 1, giving 1,234,567; at is then 1 and the loop ends.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}
}  // namespace

std::string LoadErrorMessage(TLoadCode code, const std::string& path, TDamage damage) {
  if (code == TLoadCode::BadChecksum && damage == TDamage::NestedTooDeep)
    return "The hint file you have tried to open is damaged: its hints are nested more than " +
           std::to_string(TLoadContext::MaxDepth - 1) + " levels deep.";
  if (code == TLoadCode::BadChecksum && damage == TDamage::LineTooLong)
    return "The hint file you have tried to open is damaged: a line of its text is longer than " +
           GroupedNumber(THintReader::MaxLine) + " characters.";
  switch (code) {
    case TLoadCode::NotHintFile:
      return "The file you have tried to open is not a ZEB file.";
    case TLoadCode::BadChecksum:
      return "The hint file you have tried to open has been corrupted.  Try downloading it again, and contact "
             "the ZEB for support if you continue receive this error.";
    case TLoadCode::OutOfMemory:
      return "Out of memory.  Close any open applications and try loading this file again.";
    case TLoadCode::ZipArchive:
      return "The file you have tried to open is a ZIP-compressed archive.  You must first uncompress .ZIP "
             "files before loading them into the ZEB reader.";
    case TLoadCode::CannotOpen:
      return path + " could not be opened.  Make sure that this file exists, and that no other application is "
                    "using it.";
    default:
      return "";
  }
}
