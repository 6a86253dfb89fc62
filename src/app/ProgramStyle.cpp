#include "app/ProgramStyle.h"

#include "app/UiHelpers.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QtWidgets/qdrawutil.h>

#include <optional>

namespace lexaro {

namespace {

// Qt's own reader of the format, without loading the image plugins to ask them first.
QPixmap readWithoutPlugins(const QString& path, const char* format) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// The SVG file and its renderer, shared by an icon and its copies; read when first drawn.
class TSvgPicture {
public:
    explicit TSvgPicture(QString path) : path_(std::move(path)) {}

    const QString& Path() const { return path_; }

    QSvgRenderer& Renderer() {
        // A missing file reads as no picture, without the renderer's warning.
        if (!renderer_)
            renderer_ = QFile::exists(path_) ? std::make_unique<QSvgRenderer>(path_)
                                             : std::make_unique<QSvgRenderer>();
        return *renderer_;
    }

private:
    QString path_;
    std::unique_ptr<QSvgRenderer> renderer_;
};

class TSvgIconEngine final : public QIconEngine {
public:
    explicit TSvgIconEngine(std::shared_ptr<TSvgPicture> picture) : picture_(std::move(picture)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // Drawn at the device's pixels, into the rectangle it is laid out in.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        QSvgRenderer& renderer = picture_->Renderer();
        if (!renderer.isValid())
            return {};
        QSize natural = renderer.defaultSize();
        if (!natural.isNull())
            natural.scale(size, Qt::KeepAspectRatio);
        return natural;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QString key = QStringLiteral("lexaro_svg:%1:%2x%3:%4:%5")
                                .arg(picture_->Path())
                                .arg(size.width())
                                .arg(size.height())
                                .arg(int(mode))
                                .arg(int(state));
        QPixmap cached;
        if (QPixmapCache::find(key, &cached))
            return cached;
        const QSize drawnSize = actualSize(size, mode, state);
        if (drawnSize.isEmpty())
            return {};
        QImage image(drawnSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            picture_->Renderer().render(&painter);
        }
        QPixmap drawn = QPixmap::fromImage(std::move(image));
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            const QPixmap generated =
                QApplication::style()->generatedIconPixmap(mode, drawn, &option);
            if (!generated.isNull())
                drawn = generated;
        }
        QPixmapCache::insert(key, drawn);
        return drawn;
    }

    bool isNull() override { return !picture_->Renderer().isValid(); }

    QIconEngine* clone() const override { return new TSvgIconEngine(picture_); }

    QString key() const override { return QStringLiteral("LexaroSvg"); }

private:
    std::shared_ptr<TSvgPicture> picture_;
};

// An icon of the style that is asked for only when it is first drawn or measured.
class TLaterIconEngine final : public QIconEngine {
public:
    TLaterIconEngine(QPointer<QStyle> style, QStyle::StandardPixmap which)
        : style_(std::move(style)), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QIconEngine* clone() const override { return new TLaterIconEngine(style_, which_); }
    QString key() const override { return QStringLiteral("LexaroLaterIcon"); }

private:
    const QIcon& icon() {
        if (!icon_)
            icon_ = style_ ? style_->standardIcon(which_) : QIcon();
        return *icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    std::optional<QIcon> icon_;
};

constexpr const char* kGroupBoxFramePath =
    ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
// Fusion's space above a group box frame, below the title.
constexpr int kGroupBoxTopMargin = 3;

class TProgramStyle final : public QProxyStyle {
public:
    explicit TProgramStyle(const QString& baseStyleName) : QProxyStyle(baseStyleName) {
        if (baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
            groupBoxFrame_ = readWithoutPlugins(QLatin1String(kGroupBoxFramePath), "png");
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        // Every menu bar makes its overflow button at once, though it is seldom shown.
        if (which == SP_ToolBarHorizontalExtensionButton ||
            which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new TLaterIconEngine(QPointer<QStyle>(baseStyle()), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameGroupBox && !groupBoxFrame_.isNull()) {
            // Fusion's frame, from the same picture, in the same place.
            const auto* box = qobject_cast<const QGroupBox*>(widget);
            const int top =
                box && !box->isCheckable() && box->title().isEmpty()
                    ? kGroupBoxTopMargin
                    : qMax(pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) +
                          kGroupBoxTopMargin;
            qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6),
                              groupBoxFrame_);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    QPixmap groupBoxFrame_;
};

} // namespace

QIcon ProgramIcon(const QString& name) {
    EnsureResources();
    return QIcon(
        new TSvgIconEngine(std::make_shared<TSvgPicture>(QStringLiteral(":/images/") + name)));
}

QPixmap ReadPicture(const QString& path, const char* format) {
    if (!QFile::exists(path))
        return {};
    const QPixmap read = readWithoutPlugins(path, format);
    return read.isNull() ? QPixmap(path) : read;
}

std::unique_ptr<QStyle> MakeProgramStyle(const QString& baseStyleName) {
    return std::make_unique<TProgramStyle>(baseStyleName);
}

void PrepareApplication(QApplication&) {
    EnsureResources();
    QApplication::setStyle(MakeProgramStyle(QApplication::style()->name()).release());
}

} // namespace lexaro
