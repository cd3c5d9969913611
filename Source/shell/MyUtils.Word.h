#pragma once
// TQkMyUtilsWord: the word processor's automation object, as the Word
// export asks for it. This system has no such automation interface (no
// COM, no "Word.Application"), so creating it always fails with a text of
// ours, and the export points the user to the clipboard copy instead.

#include <QString>
#include <QVariant>

class TQkMyUtilsWord {
public:
    // The automation object; empty with AExceptionMsg set on failure.
    static QVariant CreateWordApplication(bool bVisible, QString& AExceptionMsg);
    // true when the object exists (created invisible).
    static bool OpenApplication(bool bVisible, QString& AExceptionMsg);
    // The application's build text ("" without one); bIsDocx when its major
    // version is above 11.
    static QString GetVersion(bool& bIsDocx);
};
