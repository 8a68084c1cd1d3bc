#include "UiFont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace padmill {

namespace {

const QString kFixedGothic = QStringLiteral("VL Gothic");
const QString kProportionalGothic = QStringLiteral("VL PGothic");

}  // namespace

// Fontconfig gives a family its name in the user's language ("VL ゴシック"): the default is compared
// with what the name resolves to, not with the name.
void UseProportionalUiFont() {
    QFont font = QApplication::font();
    const bool fixedGothic = QFontInfo(font).family() == QFontInfo(QFont(kFixedGothic)).family();
    if (!fixedGothic || !QFontDatabase::hasFamily(kProportionalGothic)) {
        return;
    }
    font.setFamilies({kProportionalGothic});
    QApplication::setFont(font);
}

}  // namespace padmill
