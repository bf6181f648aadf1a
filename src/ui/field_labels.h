#pragma once
class QMenu;
class QWidget;

// Screen-reader names for the fields of a window, taken from the layouts: a caption label ("姓名：")
// placed just before a field in a grid row, a box or a form row becomes that field's buddy, and the
// field is named by the caption without its colon and blanks. A label before a value label becomes
// its buddy (the value keeps its text as its name). Buttons without a real text ("…") are named by
// their hint; a read-only text without a caption by its window's title. Names and buddies set by
// hand are kept, and a buddy set by hand is named by its label. Safe to call more than once: a name
// given from a caption follows the caption when it changed.
void nameFieldsByLabels(QWidget* root);

// Puts the focus on the first field the operator types in when the window would otherwise start on
// nothing or on a read-only field; a focus the window chose itself on an editable field is kept.
void focusFirstField(QWidget* window);

// True for the widgets an operator types or chooses a value in.
bool isInputField(const QWidget* w);

// Makes a widget's right-click menu reachable without a mouse: the widget takes the focus (the menu
// key then asks for its menu), the menu is named after the widget, and a widget without a richer
// interface of its own (not a list) offers assistive tools the "ShowMenu" action, which pops the
// menu up at the widget. The widget itself still decides when the menu is shown.
void exposeContextMenu(QWidget* widget, QMenu* menu);
