#include "controls/TextFit.h"

#include <QFontMetrics>

namespace tb {

QString fitTextToWidth(const QString& text, const QFontMetrics& metrics, int width)
{
    // Characters that fit, counted on the growing prefix so kerning is measured.
    qsizetype fit = 0;
    while (fit < text.size() && metrics.horizontalAdvance(text.left(fit + 1)) <= width)
        ++fit;
    if (fit == 0 || fit == text.size())
        return text;
    QString out = text.left(fit);
    for (qsizetype i = std::max<qsizetype>(1, fit - 3); i < fit; ++i)
        out[i] = QLatin1Char('.');
    return out;
}

} // namespace tb
