#include "app/ProgramStyle.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace lexaro {
namespace {

// A group box as the main window has them, drawn in the given style.
QImage drawnGroupBox(QStyle& style, const QString& title, bool checkable) {
    QGroupBox box(title);
    box.setCheckable(checkable);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(new QCheckBox("New Compose"));
    for (QWidget* widget : box.findChildren<QWidget*>())
        widget->setStyle(&style);
    box.setStyle(&style);
    box.resize(180, 90);
    return box.grab().toImage();
}

TEST(ProgramStyle, LooksLikeTheStyleItWraps) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    const std::unique_ptr<QStyle> program = MakeProgramStyle("Fusion");

    // The group box frame, which the program's style draws from Fusion's picture itself.
    for (const auto& [title, checkable] :
         {std::pair{QString(" Presented Language "), false}, std::pair{QString(), false},
          std::pair{QString("Due"), true}}) {
        SCOPED_TRACE(title.toStdString() + (checkable ? " (checkable)" : ""));
        EXPECT_EQ(drawnGroupBox(*program, title, checkable),
                  drawnGroupBox(*fusion, title, checkable));
    }

    // The menu bar's overflow arrow, read only when it is drawn.
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon later = program->standardIcon(which);
        const QIcon now = fusion->standardIcon(which);
        EXPECT_FALSE(later.isNull());
        for (const int side : {8, 16, 32})
            EXPECT_EQ(later.pixmap(side).toImage(), now.pixmap(side).toImage()) << side;
    }
    // Other pictures are the wrapped style's own.
    EXPECT_EQ(program->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32).toImage(),
              fusion->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32).toImage());
}

TEST(ProgramStyle, AnotherStyleIsLeftAsItIs) {
    const std::unique_ptr<QStyle> windows(QStyleFactory::create("Windows"));
    if (!windows)
        GTEST_SKIP() << "no Windows style here";
    const std::unique_ptr<QStyle> program = MakeProgramStyle("Windows");
    EXPECT_EQ(drawnGroupBox(*program, "Phrase Choice", false),
              drawnGroupBox(*windows, "Phrase Choice", false));
}

TEST(ProgramIcon, DrawsAsQtsOwnSvgIconsInEveryMode) {
    for (const char* name : {"run.svg", "settings.svg", "app-icon.svg"}) {
        SCOPED_TRACE(name);
        const QIcon program = ProgramIcon(QString::fromLatin1(name));
        const QIcon qt(QStringLiteral(":/images/") + QString::fromLatin1(name));
        ASSERT_FALSE(qt.isNull());
        EXPECT_FALSE(program.isNull());
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
            for (const int side : {16, 22, 38, 64}) {
                EXPECT_EQ(program.actualSize(QSize(side, side), mode),
                          qt.actualSize(QSize(side, side), mode));
                EXPECT_EQ(program.pixmap(side, mode).toImage(), qt.pixmap(side, mode).toImage())
                    << side << " mode " << int(mode);
            }
    }
    // Painted into a list's row, as item views draw their icons.
    const auto painted = [](const QIcon& icon, QIcon::Mode mode) {
        QImage image(60, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        icon.paint(&painter, QRect(3, 4, 50, 22), Qt::AlignLeft | Qt::AlignVCenter, mode);
        return image;
    };
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
        EXPECT_EQ(painted(ProgramIcon("lessons.svg"), mode),
                  painted(QIcon(":/images/lessons.svg"), mode));

    // A picture the program does not have is a null icon with no pixmap, as Qt's would be.
    const QIcon missing = ProgramIcon("no-such-picture.svg");
    EXPECT_TRUE(missing.isNull());
    EXPECT_TRUE(missing.pixmap(16).isNull());
}

TEST(ReadPicture, ReadsTheNamedFormatAndFindsAnotherByItsContent) {
    QTemporaryDir folder;
    QImage drawn(6, 4, QImage::Format_RGB32);
    drawn.fill(QColor(10, 120, 200));
    const QString bitmap = folder.filePath("English-Deutsch.Bmp");
    const QString pngNamedBmp = folder.filePath("Japanese.Bmp");
    ASSERT_TRUE(drawn.save(bitmap, "BMP"));
    ASSERT_TRUE(drawn.save(pngNamedBmp, "PNG"));

    for (const QString& path : {bitmap, pngNamedBmp}) {
        SCOPED_TRACE(path.toStdString());
        const QPixmap read = ReadPicture(path, "bmp");
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.toImage().convertToFormat(QImage::Format_RGB32), drawn);
    }
    EXPECT_TRUE(ReadPicture(folder.filePath("missing.Bmp"), "bmp").isNull());
}

} // namespace
} // namespace lexaro
