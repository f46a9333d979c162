// The program Pelkan: start-up, then the window events of the password window and what it opens.
#include "ProgramForms.h"
#include "app/CloseRun.h"
#include "app/Startup.h"
#include "common/MsgBox.h"
#include "platform/shell/Files.h"
#include "platform/ui/ProgramLook.h"
#include "platform/ui/ToolkitLocale.h"
#include "platform/ui/TypedLength.h"

#include <QApplication>

int main(int argc, char** argv) {
    pelkan::shell::restrictProcessFiles();  // before any file is made
    pelkan::ui::JapaneseToolkitLocale japanese;
    QApplication app(argc, argv);
    japanese.restore();
    QApplication::setApplicationName(QStringLiteral("Pelkan"));
    QApplication::setApplicationVersion(QStringLiteral(PELKAN_VERSION));
    pelkan::ui::InstallProgramLook();
    // Every subsystem's windows are reachable by their form names.
    pelkan::RegisterProgramForms();
    pelkan::app::installMenuServices();
    // A box's refusal of what was typed is told as the program's other refusals are.
    pelkan::ui::SetTypedTextTeller([](const QString& m) { pelkan::ShowMsg(m); });
    switch (pelkan::app::Main(QCoreApplication::applicationDirPath())) {
    case pelkan::app::StartOutcome::Running:
        return app.exec();
    case pelkan::app::StartOutcome::AlreadyRunning:
        return 0;
    case pelkan::app::StartOutcome::Failed:
        break;
    }
    return 1;
}
