#include "platform/ui/ToolkitLocale.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The toolkit meets the locale the program gives it.
    pelkan::ui::JapaneseToolkitLocale japanese;
    QApplication app(argc, argv);
    japanese.restore();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
