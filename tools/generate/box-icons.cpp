// Writes the pictures of the information box and the error box as the desktop
// program's toolkit draws them (Qt's own), for the web page's boxes:
//   box-icons FOLDER   writes FOLDER/information.png and FOLDER/error.png
// at 32 pixels, as the boxes show them.
#include <QApplication>
#include <QIcon>
#include <QStyle>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: box-icons FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const struct {
        QStyle::StandardPixmap pixmap;
        const char* name;
    } icons[] = {{QStyle::SP_MessageBoxInformation, "information"}, {QStyle::SP_MessageBoxCritical, "error"}};
    for (const auto& icon : icons) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(icon.name) + QLatin1String(".png");
        if (!application.style()->standardIcon(icon.pixmap).pixmap(32, 32).save(path)) {
            std::fprintf(stderr, "box-icons: %s could not be written\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
