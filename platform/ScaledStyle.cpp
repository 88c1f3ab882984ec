#include "platform/ScaledStyle.h"

#include <QStyleFactory>

namespace tb {

ScaledStyle::ScaledStyle(int factor, const QString& base)
    : QProxyStyle(QStyleFactory::create(base)), factor_(factor < 1 ? 1 : factor)
{
}

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int size = QProxyStyle::pixelMetric(metric, option, widget);
    // A negative answer means "ask elsewhere" (layout spacing): not a size.
    return size > 0 ? size * factor_ : size;
}

QSize ScaledStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                                    const QWidget* widget) const
{
    const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    // The tool buttons' padding is a fixed number of pixels in the style.
    if (type == CT_ToolButton)
        return size + (size - contents) * (factor_ - 1);
    return size;
}

int ScaledStyle::layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                               Qt::Orientation orientation, const QStyleOption* option, const QWidget* widget) const
{
    const int spacing = QProxyStyle::layoutSpacing(control1, control2, orientation, option, widget);
    return spacing > 0 ? spacing * factor_ : spacing;
}

} // namespace tb
