/*
 * Builds icons from pictures compiled into the program and turns to the desktop's icon theme only
 * where none of them decodes. Tool icons and icons asked for by theme name share one table and one
 * loader, which puts the 1x and 2x pictures into a single icon. Strip captions go another way:
 * their pictures serve as masks filled with the caller's colour, and they have no theme to fall
 * back on.
 */
#include "platform/ProgramIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include "platform/AssetImages.h"
#include "resources/AssetIds.h"

namespace tb {

namespace id = res::assetid;

namespace {

struct NamedTool {
    ToolIcon icon;
    const char* themeName;
    int id, id2x;
};
constexpr NamedTool kTools[] = {
    {ToolIcon::Copy, "edit-copy", id::kCopyIcon, id::kCopyIcon2x},
    {ToolIcon::Paste, "edit-paste", id::kPasteIcon, id::kPasteIcon2x},
    {ToolIcon::Undo, "edit-undo", id::kUndoIcon, id::kUndoIcon2x},
    {ToolIcon::Save, "document-save", id::kSaveIcon, id::kSaveIcon2x},
};

struct StripCaptionIds {
    int textId;
    int chinese, chinese2x, english, english2x;
};
constexpr StripCaptionIds kStripCaptions[] = {
    {40024, id::kMenuCaption, id::kMenuCaption2x, id::kMenuCaptionEn, id::kMenuCaptionEn2x},
    {40014, id::kModeCaption, id::kModeCaption2x, id::kModeCaptionEn, id::kModeCaptionEn2x},
    {40030, id::kOptionsCaption, id::kOptionsCaption2x, id::kOptionsCaptionEn, id::kOptionsCaptionEn2x},
};

// The caption's coverage in the colour of the text it stands for.
QPixmap tinted(int id, const QColor& colour)
{
    // A null image stays null through the conversion, so the one test below covers a picture that
    // could not be decoded.
    QImage img = assetImageWithAlpha(id).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return {};
    QPainter p(&img);
    // SourceIn keeps the alpha already in the image and replaces only its colour: a pixel of alpha
    // 128 filled with opaque red becomes red at alpha 128, so the smooth edges survive.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(img.rect(), colour);
    p.end();
    return QPixmap::fromImage(img);
}

} // namespace

QIcon applicationIcon()
{
    QIcon icon;
    for (const id::SizedIcon& s : id::kAppIcons) {
        const QImage img = assetImageWithAlpha(s.id);
        if (!img.isNull())
            icon.addPixmap(QPixmap::fromImage(img));
    }
    return icon.isNull() ? QIcon::fromTheme(QStringLiteral("tallybrook")) : icon;
}

void setApplicationIconSoon(QObject* context)
{
    // After the strip's paint has gone out.
    constexpr int kDelayMs = 100;
    // The call is dropped if `context` is destroyed within the delay. The icon is tested when the
    // timer fires, not now, so one set in the meantime is kept.
    QTimer::singleShot(kDelayMs, context, [] {
        if (QGuiApplication::windowIcon().isNull())
            QGuiApplication::setWindowIcon(applicationIcon());
    });
}

QIcon pictureIcon(int id, int id2x, const QString& themeName)
{
    QIcon icon;
    // Either picture alone is enough for an icon; the theme is asked only when both are missing.
    for (int i : {id, id2x})
        if (const QImage img = assetImageWithAlpha(i); !img.isNull())
            icon.addPixmap(QPixmap::fromImage(img));
    return icon.isNull() && !themeName.isEmpty() ? QIcon::fromTheme(themeName) : icon;
}

QIcon toolIcon(ToolIcon icon)
{
    for (const NamedTool& t : kTools)
        if (t.icon == icon)
            return pictureIcon(t.id, t.id2x, QString::fromLatin1(t.themeName));
    return {};
}

QIcon namedIcon(const QString& themeName)
{
    for (const NamedTool& t : kTools)
        if (themeName == QLatin1String(t.themeName))
            return pictureIcon(t.id, t.id2x, themeName);
    return QIcon::fromTheme(themeName);
}

QIcon stripCaption(int textId, res::Language language, const QColor& colour)
{
    for (const StripCaptionIds& c : kStripCaptions) {
        if (c.textId != textId)
            continue;
        // Any language other than English takes the Chinese captions. Text 40014 in English, for
        // example, picks kModeCaptionEn (327) and kModeCaptionEn2x (328).
        const bool english = language == res::Language::English;
        QIcon icon;
        for (int i : {english ? c.english : c.chinese, english ? c.english2x : c.chinese2x})
            if (const QPixmap pm = tinted(i, colour); !pm.isNull())
                icon.addPixmap(pm);
        return icon;
    }
    return {};
}

} // namespace tb
