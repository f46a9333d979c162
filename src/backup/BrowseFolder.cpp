#include "backup/BrowseFolder.h"

#include "platform/shell/Paths.h"

#include <QFileDialog>
#include <QToolButton>

namespace pelkan::backup {

namespace {
std::function<QString(const BrowseRequest&)>& hook()
{
    static std::function<QString(const BrowseRequest&)> h;
    return h;
}
}  // namespace

void setBrowseFolderHook(std::function<QString(const BrowseRequest&)> h) { hook() = std::move(h); }

QString BrowseFolder(QWidget* owner, const QString& title, const QString& initialFolder, bool allowNewFolder)
{
    if (hook())
        return hook()({title, initialFolder, allowNewFolder});
    QFileDialog dialog(owner, title, shell::nativeSeparators(initialFolder));
    dialog.setObjectName(QStringLiteral("BrowseFolder"));
    dialog.setFileMode(QFileDialog::Directory);
    // Qt's own dialog, so that the new-folder button can be left out.
    QFileDialog::Options options = QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog;
    if (!allowNewFolder)
        options |= QFileDialog::ReadOnly;
    dialog.setOptions(options);
    if (auto* button = dialog.findChild<QToolButton*>(QStringLiteral("newFolderButton")))
        button->setVisible(allowNewFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return initialFolder;
    QString chosen = dialog.selectedFiles().first();
    while (chosen.size() > 1 && chosen.endsWith(QLatin1Char('/')))
        chosen.chop(1);
    return chosen;
}

}  // namespace pelkan::backup
