// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/dialogs.h"

#include "window/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <vector>

namespace vusk {

namespace {

// The buttons a box may have, in the order they read. Qt would sort standard
// buttons by the platform's button-box layout (Retry, Ignore, Abort on every
// platform), so each is added as a plain button with the action role, whose
// buttons every layout keeps in the order added.
struct ButtonText {
    QMessageBox::StandardButton button;
    const char* text;
};
constexpr ButtonText kButtons[] = {
    {QMessageBox::Ok, QT_TRANSLATE_NOOP("vusk::MessageBox", "OK")},
    {QMessageBox::Yes, QT_TRANSLATE_NOOP("vusk::MessageBox", "&Yes")},
    {QMessageBox::No, QT_TRANSLATE_NOOP("vusk::MessageBox", "&No")},
    {QMessageBox::Abort, QT_TRANSLATE_NOOP("vusk::MessageBox", "&Abort")},
    {QMessageBox::Retry, QT_TRANSLATE_NOOP("vusk::MessageBox", "&Retry")},
    {QMessageBox::Ignore, QT_TRANSLATE_NOOP("vusk::MessageBox", "&Ignore")},
    {QMessageBox::Cancel, QT_TRANSLATE_NOOP("vusk::MessageBox", "Cancel")},
};

// The standard button a box's button stands for.
constexpr char kAnswerProperty[] = "vuskAnswer";

}  // namespace

std::unique_ptr<QMessageBox> BuildMessageBox(const MessageBoxRequest& request, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(request.title);
    box->setTextFormat(Qt::PlainText);
    box->setText(request.text);
    box->setIcon(request.icon);

    QMessageBox::StandardButtons buttons = request.buttons;
    if (!buttons) buttons = QMessageBox::Ok;
    std::vector<QPushButton*> added;
    for (const ButtonText& b : kButtons) {
        if (!buttons.testFlag(b.button)) continue;
        QPushButton* button =
            box->addButton(QCoreApplication::translate("vusk::MessageBox", b.text), QMessageBox::ActionRole);
        button->setProperty(kAnswerProperty, int(b.button));
        added.push_back(button);
    }
    auto answering = [&added](QMessageBox::StandardButton answer) -> QPushButton* {
        for (QPushButton* button : added)
            if (button->property(kAnswerProperty).toInt() == int(answer)) return button;
        return nullptr;
    };
    QPushButton* defaultButton = answering(request.defaultButton);
    box->setDefaultButton(defaultButton ? defaultButton : added.front());
    // Escape and the close box answer as they would with the standard
    // buttons: Cancel where there is one, else No or Abort, else the only
    // button of an OK box.
    QPushButton* escape = answering(QMessageBox::Cancel);
    if (!escape) escape = answering(QMessageBox::No);
    if (!escape) escape = answering(QMessageBox::Abort);
    if (!escape && added.size() == 1) escape = added.front();
    if (escape) box->setEscapeButton(escape);
    return box;
}

QMessageBox::StandardButton AnswerOf(const QMessageBox& box) {
    const QAbstractButton* clicked = box.clickedButton();
    return clicked ? QMessageBox::StandardButton(clicked->property(kAnswerProperty).toInt()) : QMessageBox::Cancel;
}

bool CanWriteInFolder(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".vusk-sandwich-XXXXXX")));
    return probe.open();
}

SaveFolders SystemSaveFolders(const QString& start) {
    SaveFolders folders;
    folders.start = start;
    // Empty before a QCoreApplication exists; FirstSaveFolder compares no
    // empty folder.
    if (QCoreApplication::instance()) folders.install = QCoreApplication::applicationDirPath();
    folders.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    folders.home = QDir::homePath();
    return folders;
}

QString FirstSaveFolder(const SaveFolders& folders) {
    // The same folder by any spelling: QFileInfo compares the paths with
    // links resolved, and without case where the file system ignores it.
    const QFileInfo start(folders.start);
    const bool installFolder = !folders.install.isEmpty() && start.exists() && start == QFileInfo(folders.install);
    if (!folders.start.isEmpty() && !installFolder && folders.writable(folders.start)) return folders.start;
    if (!folders.documents.isEmpty() && QFileInfo(folders.documents).isDir() && folders.writable(folders.documents))
        return folders.documents;
    return folders.home;
}

void SaveLoadDialog::proposeName(const QString& name) {
    const QString folder = !fileName_.isEmpty() ? QFileInfo(fileName_).absolutePath()
                           : folders_           ? FirstSaveFolder(*folders_)
                                                : FirstSaveFolder(SystemSaveFolders(startFolder_));
    fileName_ = QDir(folder).filePath(name);
}

namespace {
// The suffix a chosen name without one gets.
const QString kSuffix = QStringLiteral("txt");
}  // namespace

bool SaveLoadDialog::choose(Mode mode, QWidget* parent) {
    std::optional<QString> chosen;
    if (chooser_) {
        chosen = chooser_(mode, fileName_);
    } else {
        // Where a dialog may not open a box over itself (DialogsCanNest), the
        // dialog takes any name: a name that is taken is confirmed here once
        // the dialog has closed, and a missing file is the load's to report.
        const bool nest = DialogsCanNest();
        QString proposedName = fileName_;
        while (true) {
            RefreshSaveFolder();
            QFileDialog dialog(parent);
            dialog.setAcceptMode(mode == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            dialog.setFileMode(mode == Mode::Save || !nest ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
            dialog.setOption(QFileDialog::DontConfirmOverwrite, !nest);
            dialog.setDefaultSuffix(kSuffix);
            if (!proposedName.isEmpty()) {
                // The platform's own dialogs (Windows') take only the name from
                // selectFile and open in the folder set here.
                const QFileInfo proposed(proposedName);
                if (proposed.isAbsolute()) dialog.setDirectory(proposed.absolutePath());
                dialog.selectFile(proposedName);
            }
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) break;
            chosen = dialog.selectedFiles().constFirst();
            RefreshSaveFile(*chosen);
            if (nest || mode != Mode::Save || !QFileInfo::exists(*chosen)) break;
            // The question the dialog would have asked, in its words.
            const QString question =
                QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(*chosen).fileName());
            if (QMessageBox::warning(parent, dialog.windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes)
                break;
            proposedName = *chosen;
            chosen.reset();
        }
    }
    if (!chosen || chosen->isEmpty()) return false;

    QString path = *chosen;
    if (QFileInfo(path).suffix().isEmpty() && !path.endsWith(u'.')) path += u'.' + kSuffix;
    fileName_ = QFileInfo(path).absoluteFilePath();
    return true;
}

}  // namespace vusk
