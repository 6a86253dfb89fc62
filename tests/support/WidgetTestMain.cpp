#include "app/ProgramStyle.h"

#include <QApplication>

#include <gtest/gtest.h>

// Widget tests run without a display unless one is asked for, readied as the program is.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    lexaro::PrepareApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
