// SPDX-License-Identifier: MIT
#include "tsavepicturedialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace {

// The extension of a filter's first pattern: "jpg" for "JPEG (*.jpg *.jpeg)".
QString FirstExtension(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^ )]+)"));
    return pattern.match(filter).captured(1);
}

// Qt's own file dialog keeps its folder, history and view in the user's
// QtProject.conf and starts from them. The program keeps no settings, so
// Qt's are pointed below a file, where none can be read or made; the program
// has none of its own that this could hide.
void KeepNoSettings()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

} // namespace

bool TSavePictureDialog::Execute()
{
    KeepNoSettings();
    QFileDialog dialog(owner_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(Filter);
    // Before the file: choosing a filter puts its extension on the name shown.
    const QString filter = Filter.value(FilterIndex - 1);
    dialog.selectNameFilter(filter);
    dialog.setDefaultSuffix(FirstExtension(filter));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString &chosen) { dialog.setDefaultSuffix(FirstExtension(chosen)); });
    const QFileInfo proposed(FileName);
    dialog.setDirectory(proposed.isAbsolute() ? proposed.absolutePath() : InitialDir);
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    FilterIndex = Filter.indexOf(dialog.selectedNameFilter()) + 1;
    return true;
}
