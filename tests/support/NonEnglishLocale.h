#pragma once
// Switches both the Qt default locale and the C locale to German (decimal
// comma) for one scope, so a test can show that notation text keeps ".".
// The C locale only changes where de_DE is installed.

#include <QLocale>

#include <clocale>
#include <string>

class TNonEnglishLocale {
public:
    TNonEnglishLocale()
    {
        const char* c = std::setlocale(LC_ALL, nullptr);
        FSavedC = c ? c : "C";
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            std::setlocale(LC_ALL, "de_DE");
    }
    ~TNonEnglishLocale()
    {
        std::setlocale(LC_ALL, FSavedC.c_str());
        QLocale::setDefault(FSavedQt);
    }
    TNonEnglishLocale(const TNonEnglishLocale&) = delete;
    TNonEnglishLocale& operator=(const TNonEnglishLocale&) = delete;

private:
    QLocale FSavedQt;
    std::string FSavedC;
};
