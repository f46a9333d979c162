#pragma once
// The folder picker: the desktop's folder dialog opened on an initial folder.
#include <QString>
#include <functional>

class QWidget;

namespace pelkan::backup {

// The chosen folder (a root keeps its final separator, any other folder has none), or the
// initial folder unchanged when the user cancels.
QString BrowseFolder(QWidget* owner, const QString& title, const QString& initialFolder, bool allowNewFolder);

// Tests answer the picker through a hook; an empty hook shows the dialog again.
struct BrowseRequest {
    QString title;
    QString initialFolder;
    bool allowNewFolder = false;
};
void setBrowseFolderHook(std::function<QString(const BrowseRequest&)> hook);

}  // namespace pelkan::backup
