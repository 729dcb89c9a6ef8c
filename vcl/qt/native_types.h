#pragma once
// What the component layer's shared headers call the toolkit's own objects,
// on the Qt back end: a control is a QWidget, a form's window a QMainWindow,
// a menu bar a QMenuBar, a drop-down menu a QMenu and a menu row a QAction.
// The build puts this folder on the include path of the Qt back end.

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

using NativeControl = QWidget;
using NativeWindow = QMainWindow;
using NativeMenuBar = QMenuBar;
using NativeMenu = QMenu;
using NativeMenuItem = QAction;
