#pragma once
// Renders a widget (its children included) onto a device that draws nothing and
// records every text it is given: the text, where it went and the clip it was
// drawn under, in device coordinates. A text that reaches past its clip is cut.
#include <vector>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextItem>
#include <QWidget>

namespace tb::test {

struct DrawnText {
    QString text;
    QRectF box;  // where the text's advance went
    QRectF clip; // empty: not clipped
    // A pixel of slack: boxes are whole pixels, advances are not.
    bool cut() const { return !clip.isEmpty() && (box.left() < clip.left() - 1 || box.right() > clip.right() + 1); }
};

class TextRecordingEngine final : public QPaintEngine {
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    std::vector<DrawnText> texts;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QTransform t = painter()->deviceTransform(); // with the offset of the child being drawn
        // Blanks that pad a text may fall outside its box: only the glyphs count.
        const QString text = item.text();
        const QFontMetricsF fm(item.font());
        qsizetype first = 0, last = text.size();
        while (first < last && text[first].isSpace())
            ++first;
        while (last > first && text[last - 1].isSpace())
            --last;
        const QRectF logical(p.x() + fm.horizontalAdvance(text.left(first)), p.y() - item.ascent(),
                             fm.horizontalAdvance(text.mid(first, last - first)), item.ascent() + item.descent());
        QRectF clip;
        if (painter()->hasClipping())
            clip = t.mapRect(painter()->clipBoundingRect());
        if (!systemClip().isEmpty())
            clip = clip.isEmpty() ? QRectF(systemClip().boundingRect()) : clip & QRectF(systemClip().boundingRect());
        texts.push_back({item.text(), t.mapRect(logical), clip});
    }
    Type type() const override { return User; }
};

class TextRecordingDevice final : public QPaintDevice {
public:
    explicit TextRecordingDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<DrawnText>& texts() { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize size_;
    mutable TextRecordingEngine engine_;
};

// Every text the widget and its children draw.
inline std::vector<DrawnText> drawnTexts(QWidget& widget)
{
    TextRecordingDevice device(widget.size());
    widget.render(&device);
    return std::move(device.texts());
}

} // namespace tb::test
