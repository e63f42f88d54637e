#pragma once

#include <QObject>
#include <QString>

#include "core/control_model.h"

class QWidget;

namespace qs {

// The Qt object of one control kind, with its form defaults (caption, items, tick, text) but
// not yet placed: widgets are created inside `parent`, the objects that show nothing (timer,
// balloon tip, file dialog) become children of `window`. objectName is the control name.
//
//   Label             QLabel                TransparentLabel  QLabel, no background
//   Edit              SingleLineEdit        Edit, multi_line  QPlainTextEdit
//   Combo             QComboBox             CheckBox          QCheckBox
//   Radio             QRadioButton          Button            QPushButton
//   ListView          ListView (a QTreeView), two columns, whole rows selected (see ScriptListBinder)
//   PictureBox        QLabel with a pixmap  DrawingBoard      Canvas
//   GroupBox          QGroupBox             TabControl        QTabWidget, one page per item
//   Shape             QFrame, a box         Browser           OfflineTextBrowser, rich text
//   BalloonTip        BalloonTip            FileDialog        FileDialogRecord
//   Timer             QTimer (period set by the binder from the text)
QObject* CreateControl(const ControlSpec& spec, QWidget* parent, QWidget* window);

// The objectName of page `page` (from 0) of tab control `tab`: "选择夹1_页0".
QString TabPageName(const QString& tab, int page);

// Column titles of a list view, kept on the view until a ScriptList is bound to it.
inline constexpr char kColumnTitlesProperty[] = "qingsuoColumnTitles";

}  // namespace qs
