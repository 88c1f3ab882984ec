#pragma once
// A plain window showing the composed screen and passing the pen to its keypad,
// until the main window exists.
#include <QWidget>

namespace tb {

class ScreenSession;

class PreviewWidget : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWidget(ScreenSession& session, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ScreenSession& session_;
};

} // namespace tb
