#include "display/phrasemarks.h"

#include <QPainter>
#include <QScrollArea>
#include <QTimer>

#include "display/displaycontext.h"
#include "display/stringcontrol.h"
#include "display/textmeasure.h"
#include "model/itemshunk.h"
#include "model/zebobject.h"

namespace {
// Ends the joined text where no phrase may run on (a picture, a rule).
constexpr QChar Break = u'\n';

QChar UpperAtoZ(QChar c) { return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 'a' + 'A') : c; }

QString UpperAtoZ(const QString& text) {
  QString upper = text;
  for (QChar& c : upper) c = UpperAtoZ(c);
  return upper;
}

// Where a piece's text lies in the joined text.
struct TPlacedText {
  const TWrapInfo* Piece;
  qsizetype From;  // in the joined text
  QString Text;    // the piece's own characters
};
}  // namespace

std::vector<TRect> PhraseRects(const std::vector<TWrapInfo>& pieces, const QString& phrase, const TTextMeasure& measure) {
  std::vector<TRect> rects;
  const QString wanted = UpperAtoZ(phrase);
  if (wanted.trimmed().isEmpty()) return rects;
  QString joined;
  std::vector<TPlacedText> placed;
  const TWrapInfo* last = nullptr;
  for (const TWrapInfo& piece : pieces) {
    const TZEBObject& item = *piece.Item;
    if (item.IsRule || item.KindCode() == Kind::PngObject) {
      joined += Break;
      last = nullptr;
      continue;
    }
    const QString text = ItemText(item).mid(piece.Start, piece.Length);
    // A word broken between characters over two lines reads as one word,
    // and so do two items that touch on a line (no space was laid between).
    const bool continues =
        last != nullptr && ((last->Item == piece.Item && last->Start + last->Length == piece.Start) ||
                            (last->Rect.Top == piece.Rect.Top && last->Rect.Right == piece.Rect.Left));
    if (last != nullptr && !continues && !joined.endsWith(u' ') && !text.startsWith(u' ')) joined += u' ';
    placed.push_back({&piece, joined.size(), text});
    joined += UpperAtoZ(text);
    last = &piece;
  }
  std::size_t first = 0;  // the first placed text that a later place may meet
  for (qsizetype at = joined.indexOf(wanted); at >= 0; at = joined.indexOf(wanted, at + wanted.size())) {
    const qsizetype end = at + wanted.size();
    while (first < placed.size() && placed[first].From + placed[first].Text.size() <= at) ++first;
    for (std::size_t i = first; i < placed.size() && placed[i].From < end; ++i) {
      const TPlacedText& part = placed[i];
      const qsizetype from = std::max<qsizetype>(at - part.From, 0);
      const qsizetype to = std::min<qsizetype>(end - part.From, part.Text.size());
      if (from >= to) continue;
      const bool fixed = part.Piece->Item->UseFixedFont != 0;
      const TRect& r = part.Piece->Rect;
      const int left = r.Left + measure.TextWidth(QStringView(part.Text).left(from), fixed);
      const int right = r.Left + measure.TextWidth(QStringView(part.Text).left(to), fixed);
      rects.push_back({left, r.Top, right, r.Bottom});
    }
  }
  return rects;
}

QColor PhraseMarkColor() { return QColor(255, 230, 80); }

void PaintPhraseMarks(QPainter& painter, const std::vector<TRect>& marks, const QRect& exposed) {
  for (const TRect& mark : marks) {
    const QRect rect = mark.ToQRect();
    if (rect.intersects(exposed)) painter.fillRect(rect, PhraseMarkColor());
  }
}

// ---- the display control's side --------------------------------------------------

void TStringControl::MarkPhrase(const QString& phrase) {
  MarkedPhrase = phrase;
  WrapText();  // finds the marks
  if (!PhraseMarks.empty()) {
    ScrollToFirstMark();
    // The window may still settle its size (a scroll bar that appears):
    // bring the place into view once more when it has.
    QTimer::singleShot(0, this, [this] { ScrollToFirstMark(); });
  } else if (Node != nullptr && PhraseInHiddenItems()) {
    Context.ShowStatusNote(HiddenPhraseNote);
  }
}

void TStringControl::FindPhraseMarks(const TTextMeasure& measure) {
  PhraseMarks.clear();
  if (!MarkedPhrase.isEmpty()) PhraseMarks = PhraseRects(Layout.Pieces(), MarkedPhrase, measure);
}

void TStringControl::ScrollToFirstMark() {
  if (PhraseMarks.empty() || ScrollBox == nullptr) return;
  const TRect& mark = PhraseMarks.front();
  ScrollBox->ensureVisible(mark.Left, (mark.Top + mark.Bottom) / 2, 24, mark.Height());
}

bool TStringControl::PhraseInHiddenItems() const {
  const QString wanted = UpperAtoZ(MarkedPhrase);
  QString hidden;
  for (std::size_t i = static_cast<std::size_t>(std::max(ShownCount(), 0)); i < Node->ItemCount(); ++i)
    hidden += ItemText(Node->Items.View(i)) + u' ';
  return UpperAtoZ(hidden).contains(wanted);
}

void TStringControl::OpenListedRow(TZEBObject& target) {
  // The row opened stays selected, so Find Next goes on from it.
  Focused = &target;
  update();
  // This window may close while the row opens (another file): only the
  // context, which outlives it, is touched afterwards, also when the
  // opening throws.
  struct TPhraseToMark {
    TDisplayContext& Context;
    QString Before;
    TPhraseToMark(TDisplayContext& context, const QString& phrase) : Context(context), Before(context.PhraseToMark) {
      Context.PhraseToMark = phrase;
    }
    ~TPhraseToMark() { Context.PhraseToMark = Before; }
  } mark(Context, ListedPhrase);
  target.Open(mark.Context);
}
