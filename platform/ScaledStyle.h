#pragma once
// The application's widget style with every size it measures multiplied: at
// scale 2 Qt's own parts (scroll bars, menu margins and marks, icons of message
// boxes and file dialogs, button margins, layout spacing) double with the screen,
// as the application font does.
#include <QProxyStyle>

namespace tb {

class ScaledStyle : public QProxyStyle {
public:
    // `factor`: device pixels per base pixel (2 doubles); over the style named
    // `base` (the desktop's).
    ScaledStyle(int factor, const QString& base);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget = nullptr) const override;
    int layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2, Qt::Orientation orientation,
                      const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;

private:
    int factor_;
};

} // namespace tb
