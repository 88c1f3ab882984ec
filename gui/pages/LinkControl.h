#pragma once
// A button drawn as a link: white, the text underlined in Tahoma 13k weight 500,
// blue, purple while pressed, standing on the button's bottom edge.
#include <QAbstractButton>

#include "platform/DisplayScale.h"
#include "platform/UiFont.h"

namespace tb {

class LinkControl : public QAbstractButton {
    Q_OBJECT
public:
    static inline const QColor kLinkColour{0, 0, 255};
    static inline const QColor kPressedColour{132, 0, 132};

    LinkControl(const QString& text, const DisplayScale& scale, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UiFont font_;
};

} // namespace tb
