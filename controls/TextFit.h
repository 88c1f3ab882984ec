#pragma once
// Single-line texts cut to a pixel width: an over-long text keeps the characters
// that fit and the last of them (up to three, never the first) become dots.
#include <QString>

class QFontMetrics;

namespace tb {

QString fitTextToWidth(const QString& text, const QFontMetrics& metrics, int width);

} // namespace tb
