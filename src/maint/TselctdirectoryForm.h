#pragma once
#include <QString>

class QWidget;

// "硬盘备份路径选择": the platform's folder dialog, starting at the given folder (the program's
// backup folder when it exists, else the desktop).
class TselctdirectoryForm {
public:
    // The full path of the chosen folder; empty when the operator cancelled.
    static QString choose(QWidget* parent, const QString& start);
};
