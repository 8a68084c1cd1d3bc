/*
 * Sets a push button's minimum size from its style, font and caption.
 */
#include "CaptionRoom.h"

#include <algorithm>

#include <QPushButton>
#include <QStyle>

namespace padmill {

void KeepCaptionRoom(QPushButton& button) {
    // Polishing can change the font and metrics, so it precedes measuring.
    button.ensurePolished();
    const QStyle* style = button.style();
    const int side = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) +
                     style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    QString caption = button.text();
    const int captionWidth = button.fontMetrics().horizontalAdvance(caption.remove(QLatin1Char('&')));
    const QSize hint = button.sizeHint();
    // A 60-pixel caption with 5 a side needs 70, unless the hint is wider.
    button.setMinimumSize(std::max(hint.width(), captionWidth + 2 * side), hint.height());
}

}  // namespace padmill
