#include "app/Application.h"
#include "app/MainForm.h"

#include <QStandardPaths>

int main(int argc, char** argv)
{
    lumigal::app::TApplication app(argc, argv);

    const QString settingsPath
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Lumigal.Ini");
    lumigal::app::Tmainform mainform(settingsPath);

    // The info dialog, the palette dialog and the font dialog are created here, hidden and in
    // this order, once they exist.

    mainform.show();
    return app.exec();
}
