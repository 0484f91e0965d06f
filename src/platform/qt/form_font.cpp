#include "platform/qt/form_font.h"

#include <QStringList>

namespace platform {

QFont DefaultFormFont() {
  QFont font(QString::fromLatin1(kFormFontFamily));
  font.setPixelSize(kFormFontPixelSize);
  return font;
}

void InstallFontSubstitutes() {
  // Replaced, not appended, so that repeating the call changes nothing.
  QFont::removeSubstitutions(QStringLiteral("MS Sans Serif"));
  QFont::insertSubstitutions(
      QStringLiteral("MS Sans Serif"),
      {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans Condensed")});
  QFont::removeSubstitutions(QStringLiteral("MS PGothic"));
  QFont::insertSubstitutions(QStringLiteral("MS PGothic"),
                             {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"),
                              QStringLiteral("VL PGothic"), QStringLiteral("Droid Sans Japanese"),
                              QStringLiteral("Liberation Sans")});
}

}  // namespace platform
