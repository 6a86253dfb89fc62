#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <memory>

class QApplication;
class QStyle;

namespace lexaro {

// The program's pictures and the style it runs in, made so that showing a window reads no
// image through Qt's plugins. Qt finds the reader of an image file by loading every image
// plugin the system has and asking each one, and an SVG icon by loading the icon plugins; at
// start-up that costs about a tenth of the time to the first shown window.

// A picture of the program (:/images/NAME, an SVG file) as an icon, drawn by Qt SVG at each
// size asked for; a disabled or selected icon is the style's version of it, as for any icon.
QIcon ProgramIcon(const QString& name);

// The picture in the file at path, read as the given format (one Qt reads itself: "bmp",
// "png") without asking the image plugins. A file in another format is read as Qt finds it,
// asking them all. Nothing when it cannot be read.
QPixmap ReadPicture(const QString& path, const char* format);

// The style the program runs in: the given style (the system's or the command line's choice),
// unchanged in look. The menu bar's overflow arrow is read only when it is first shown, and
// Fusion's group box frame is read straight from its PNG file.
std::unique_ptr<QStyle> MakeProgramStyle(const QString& baseStyleName);

// Readies the application before its first window: the program's pictures, and the program's
// style around the style the application has chosen.
void PrepareApplication(QApplication& app);

} // namespace lexaro
