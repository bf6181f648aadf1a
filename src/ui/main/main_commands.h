#pragma once
#include <QKeySequence>
#include <QList>
#include <QString>

// The commands of the main window and of the customer desk, and where they appear. Windows build
// their buttons and menu entries from these tables; the object names of the buttons derive from
// the command ids ("tb_", "pg_", "mn_", "desk_" followed by the id).

struct MainCommand {
    enum Guard { NoCheck, FunctionCheck, SuperUserCheck };
    QString id;
    QString caption;
    Guard guard = NoCheck;
    QString function; // the function name passed to the guarded-open check
};

const QList<MainCommand>& mainCommands();
const MainCommand* findMainCommand(const QString& id);

// A command at one place, with the caption it has there.
struct CommandPlace {
    QString id;
    QString caption;
};

// The toolbar, left to right.
const QList<CommandPlace>& toolbarPlaces();

// The picture buttons of one button page (pages 3, 4 and 5), left and right column top to bottom.
struct ButtonPage {
    int page; // 2, 3 or 4 (0-based page of the main area)
    QList<CommandPlace> left;
    QList<CommandPlace> right;
};
const QList<ButtonPage>& buttonPages();

// The main menu: drop-down menus in order, then the entries of the menu bar that act directly.
struct MenuPlaces {
    QString id;
    QString title;
    QChar mnemonic; // Alt+letter opens the menu
    QList<CommandPlace> entries;
};
const QList<MenuPlaces>& menus();
const QList<CommandPlace>& menuBarEntries();

// The key of a main-window command wherever it sits (menus show it, buttons' hints name it); none
// for most: the keys of the list windows (Ctrl+N, Ctrl+P…) belong to the window that has the focus.
QKeySequence commandKey(const QString& id);

// The buttons of the customer desk that work on the chosen customer (double-clicks on the grids of
// the three editable tabs run the tab's "修改").
struct DeskCommand {
    QString id;
    QString caption;
    int tab; // -1: the search line
    QString function;
    bool needsActiveCustomer; // refuse a settled customer as well as none
};
const QList<DeskCommand>& deskCommands();
const DeskCommand* findDeskCommand(const QString& id);
