#pragma once
// The folder picker ("选择文件夹"): a file dialog that shows folders only,
// starting in the given folder. Qt's own dialog (not the platform's) on a
// display without a window system, as the tests run.

#include <QString>

// On OK AFolder is the chosen folder and the answer true; Cancel keeps it.
bool SelectFolder(QString& AFolder);
