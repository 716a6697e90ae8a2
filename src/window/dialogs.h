// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's dialogs: message boxes and the save/open file dialog. Each
// has a default that shows the real dialog and can be replaced, so tests
// drive the window without a person.
#pragma once

#include <QDir>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace vusk {

// A message box as the window asks for one.
struct MessageBoxRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;  // the first button
};

// Shows a box and returns the button the player pressed.
using MessageBoxHandler = std::function<QMessageBox::StandardButton(const MessageBoxRequest& request)>;

// A modal message box. Its buttons read left to right in a fixed order (OK,
// Yes, No, Abort, Retry, Ignore, Cancel) on every platform.
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageBoxRequest& request, QWidget* parent);

// The button a closed box was answered with: the pressed one, or Cancel when
// it was closed without one.
QMessageBox::StandardButton AnswerOf(const QMessageBox& box);

// Whether the player can create a file in `folder`: the folder takes a new
// file, which is removed again at once. Asking the file system for the
// folder's permissions is not enough: they do not bind the superuser, and on
// Windows they leave out the access rules that keep a player out of
// Program Files.
bool CanWriteInFolder(const QString& folder);

// The folders the first save or load may propose its file in.
struct SaveFolders {
    QString start;      // the working folder the game was started in
    QString install;    // the game's own folder, the executable's
    QString documents;  // the player's documents folder; may not exist
    QString home;
    std::function<bool(const QString& folder)> writable = CanWriteInFolder;
};

// Those of this process, from the working folder it was started in.
SaveFolders SystemSaveFolders(const QString& start);

// Where the first dialog proposes its file: the start folder when the player
// can write there and it is not the game's own folder (a shortcut may start
// the game there, and Program Files is no place for a save); else the
// documents folder when it exists and the player can write there; else the
// home folder. A missing documents folder is not made: the player may cancel
// the dialog, and the home folder is as good a place.
QString FirstSaveFolder(const SaveFolders& folders);

// The save/open file dialog of the window. It remembers the last file name
// for the life of the window.
class SaveLoadDialog {
public:
    enum class Mode { Open, Save };
    // Returns the chosen path, or nothing when the player cancelled.
    using Chooser = std::function<std::optional<QString>(Mode mode, const QString& proposed)>;

    const QString& fileName() const { return fileName_; }
    // Proposes `name` in the folder of fileName(), where the player last went,
    // or before any file in FirstSaveFolder.
    void proposeName(const QString& name);

    // The folders the first proposal is chosen from, instead of the
    // system's from the working folder at the dialog's creation.
    void setFolders(SaveFolders folders) { folders_ = std::move(folders); }

    // The file the game last used: the path the player confirmed for the
    // last save or load that succeeded. A refused load or a failed save
    // leaves it as it was; empty before the first.
    const QString& usedFile() const { return usedFile_; }
    // The game has just loaded from or saved to fileName().
    void markUsed() { usedFile_ = fileName_; }
    void forgetUsedFile() { usedFile_.clear(); }

    // Shows the modal dialog. True when the player confirmed a file, which is
    // then in fileName() (with ".txt" added to a name without a suffix); false
    // when the dialog was cancelled or failed.
    bool chooseFileToOpen(QWidget* parent) { return choose(Mode::Open, parent); }
    bool chooseFileToSave(QWidget* parent) { return choose(Mode::Save, parent); }

    // Replaces the real file dialog, for tests.
    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }

private:
    bool choose(Mode mode, QWidget* parent);

    QString fileName_;
    QString usedFile_;
    Chooser chooser_;
    // Only the working folder is taken at start-up; the others are looked
    // up when a dialog first needs them.
    QString startFolder_ = QDir::currentPath();
    std::optional<SaveFolders> folders_;
};

}  // namespace vusk
