#pragma once
// TNvx4FormStartWork ("开始工作"): the window a session starts from. It
// lists the recent documents (a link each, or the greyed path of a file that
// is gone) and the practice and demo songs, offers "新建文档" and "打开文档",
// shows a random tip cut from the operating guide and the user's
// achievements from the usage record. A link closes it with that choice;
// "关闭", Enter and Esc close it choosing nothing. It stays on top and is
// brought to the front every 3000 ms. GUI thread only.

#include "Nvx4.DialogProvider.h"
#include "Nvx4.OperatingInstruction.h"

#include <QDialog>
#include <QPixmap>
#include <QStringList>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QTimer;

class TNvx4FormStartWork : public QDialog {
    Q_OBJECT

public:
    // The row height of the list panel and the picture size of the achievements.
    static constexpr int32_t RowHeight = 23;
    static constexpr QSize PictureSize{105, 62};

    // AFilesList: the recent documents; ATipLines: the guide's lines the
    // tips are cut from (a random one shown).
    TNvx4FormStartWork(const QStringList& AFilesList, const QStringList& ATipLines, QWidget* AParent = nullptr);

    TNvx4FormInfo_StartWork_ReturnValue GetReturnValue() const { return FReturnValue; }
    QWidget* GetRecentFilesPanel() const { return PnlRecentFiles; }
    // The tips cut from the guide; tip k in the memo (nothing outside).
    const std::vector<TrecNvx4RangeOfTips>& GetTipRanges() const { return FTipItemRangeArray; }
    void ShowTip(int32_t AIndex);
    QString GetTipText() const;
    QLabel* GetLabel(const QString& AName) const;
    QTimer* GetTimer() const { return Timer1; }

    // The achievements of the usage record at ANow.
    void ShowAchievements(const QDateTime& ANow);
    // A picture: the caption small and grey at the top left, the value large,
    // blue and centred.
    static QPixmap DrawAchievementPicture(const QString& ACaption, const QString& AValue);

    // Esc: nothing chosen, closed as by "关闭".
    void reject() override;

private:
    void CreateHMI();
    void FillRecentFilesPanel(const QStringList& AFilesList);
    // The "#nn" label and the link (or greyed text) of one row at AY.
    void AddRow(int32_t AY, int32_t ANumber, const QString& AText, const QString& AHint, bool bExists,
                TNvx4FormInfo_StartWork_ReturnValueType AType, int32_t ATag);
    void Choose(TNvx4FormInfo_StartWork_ReturnValueType AType, int32_t AData);

    TNvx4FormInfo_StartWork_ReturnValue FReturnValue;
    QStringList FTipStrings;
    std::vector<TrecNvx4RangeOfTips> FTipItemRangeArray;
    QWidget* PnlRecentFiles = nullptr;
    QLabel* lblRecentFiles = nullptr;
    QPlainTextEdit* memTips = nullptr;
    QTimer* Timer1 = nullptr;
};

// The start window over the recent documents of AInfo, run modally; true
// (the choice in AInfo) when it was closed.
bool ShowFormStartWork(TrecNvx4FormInfo_StartWork& AInfo);
