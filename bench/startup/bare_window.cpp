// The floor of the start-up figures: a bare Qt window of the program's size that
// paints two filled rectangles, and repaints (the colours swapped) on a key press.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
public:
    BareWindow() { setFixedSize(240, 294); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(0, 0, 240, 60, swapped_ ? Qt::darkGray : Qt::lightGray);
        p.fillRect(0, 60, 240, 234, swapped_ ? Qt::lightGray : Qt::darkGray);
    }
    void keyPressEvent(QKeyEvent*) override
    {
        swapped_ = !swapped_;
        update();
    }

private:
    bool swapped_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BareWindow w;
    w.show();
    return app.exec();
}
