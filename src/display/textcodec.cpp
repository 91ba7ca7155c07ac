#include "display/textcodec.h"

namespace {
// Code points of the bytes 0x80 to 0x9F; the five unassigned bytes keep
// their own value, as the platform's conversion does.
constexpr char16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

QString FromCp1252(std::string_view bytes) {
  QString text;
  AssignCp1252(text, bytes);
  return text;
}

void AssignCp1252(QString& text, std::string_view bytes) {
  text.resize(static_cast<qsizetype>(bytes.size()));
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    *out++ = b >= 0x80 && b < 0xA0 ? High[b - 0x80] : char16_t{b};
  }
}
