// The program options: a private copy, read back field for field; Cancel
// in every form leaves the global record and the file alone; OK replaces
// the record and saves the file at once; the conversions of the tabs.

#include "DialogTestSupport.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Basic.RawImage.h"
#include "TempProgramFolder.h"
#include "frmNvx4EditApplicationOptions.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Gives each test a temporary program folder and default options, because the dialog under test
// works on one global record and one file. A test prepares that record, queues in Runner what is
// to happen inside the dialog, and only then calls ShowFormEditApplicationOptions, since the modal
// call returns only after the dialog has closed. Its result tells whether the dialog was
// confirmed; the effects are read from GetApplicationOptions() and from the saved file. Controls
// are found by object name, so the page that is opened seldom matters.
class ApplicationOptionsTest : public TDialogTest {
protected:
    ApplicationOptionsTest()
    {
        // The default folders exist, so that an unchanged OK keeps them.
        WorkingFolders_Create();
        // The record is global and outlives a test, so without this reset a test would start from
        // what the one before it left behind.
        GetApplicationOptions().SetToDefault();
    }
    // The whole record as bytes: one comparison covers every field, including those that no
    // control edits.
    static QByteArray Image(const TrecNvx4ApplicationOptions& AOptions) { return RawImage_FromRecord(AOptions); }
    // A file that is absent or cannot be opened gives an empty array, so a comparison with a
    // record's image fails when nothing was saved.
    QByteArray FileBytes() const
    {
        QFile file(FFolder.FilePath(QString::fromLatin1(ApplicationOptionsFileName)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // As a member it is built before the constructor's body runs, so the working folders are
    // created with the temporary folder already in place.
    TTempProgramFolder FFolder;
};

const QString FormName = QStringLiteral("TNvx4FormEditApplicationOptions");

// Options that differ from the defaults on every tab, with values the
// controls show exactly.
TrecNvx4ApplicationOptions ChangedOptions()
{
    TrecNvx4ApplicationOptions o;
    // Toggled instead of set, so that it differs from the default whichever value that is.
    o.General.bHideAuxInfoWhenStartup = !o.General.bHideAuxInfoWhenStartup;
    o.General.ViewScaleLevelWhenStartup = vslPercent500;
    o.ImeModeWhenStartup.Value = 6;
    o.General.RightDotPos = rdptFixed;
    o.Page.Color.NonHighlightedMode_SetColor_BackGnd(0xFF123456u); // a colour of no list item
    o.Page.Color.NonHighlightedMode_SetColor_Lyrics(0xFF008080u);
    o.Page.Color.HighlightedMode_SetGroupIndex(2);
    o.Page.Color.HighlightedMode_SetBackGndIsGradientFill(!o.Page.Color.HighlightedMode_GetBackGndIsGradientFill());
    o.Page.HeadAndFoot.bEnable = true;
    o.Page.HeadAndFoot.SetText(QStringLiteral("第{PageNumber}页"));
    o.Page.WaterMark.SetText(QStringLiteral("水印"));
    // Red with an alpha of 0x40, about a quarter of full opacity, so that losing the alpha would
    // show.
    o.Page.WaterMark.Color = 0x40FF0000u;
    o.Page.SignMarker.DrawPos = ssdpLefTop;
    o.Page.SignMarker.Scale = 0.75f;
    o.Page.BkImage.BkGndImageDrawPos.AType = bbdtAny;
    o.Page.BkImage.BkGndImageDrawPos.AnyPos_Pos = TGPPointF(12, -3);
    // The two scales differ, so that mixing up X and Y would show.
    o.Page.BkImage.BkGndImageDrawPos.AnyPos_Scale = TGPPointF(0.5f, 2.25f);
    o.Page.BkImage.bUseTransparency = true;
    // The spin box holds whole steps of 1/255, so only such a value comes back exactly: 51 is
    // shown and 51 / 255 is stored again. A value like 0.5 would be shown as 128 and come back
    // changed.
    o.Page.BkImage.Transparency = 51 / 255.0f;
    o.Page.BkImage.TransparentColor = 0x00FF00; // VCL blue
    // Already in the form the memo is stored in, without blank lines and with CR LF after each
    // name, so the way through the memo changes nothing.
    o.System.PartNameList = QStringLiteral("男高\r\n男低\r\n");
    o.System.DefaultBraceStyle = absHuaKuoHao2;
    o.FileLocationInfo.bExportFileUseSamePathWithNvxabc = true;
    o.Play.bUseDirectMusic = false;
    o.General.KeyDefine.bToggleDVGroupIsTAB = true;
    o.General.ScaleForKeyAndMeter = 1.25f;
    o.General.ScaleForTempo = 0.5f;
    o.General.GapForTitleBlock = 4.5f;
    o.bUseGDIWhenCreateTextPath = true;
    return o;
}

TEST_F(ApplicationOptionsTest, AnUnchangedOKGivesTheRecordBackFieldForFieldAndSavesIt)
{
    // The second round starts with the file the first one saved, so it also shows that an existing
    // file is replaced.
    for (const bool bChanged : {false, true}) {
        SCOPED_TRACE(bChanged);
        const TrecNvx4ApplicationOptions options = bChanged ? ChangedOptions() : TrecNvx4ApplicationOptions();
        GetApplicationOptions() = options;
        // No action is given, so the dialog is confirmed as it opened.
        Runner.Then(FormName, nullptr);
        EXPECT_TRUE(ShowFormEditApplicationOptions(0));
        EXPECT_EQ(Image(GetApplicationOptions()), Image(options));
        EXPECT_EQ(FileBytes(), Image(options));
    }
}

TEST_F(ApplicationOptionsTest, CancelEscAndTheCloseBoxLeaveTheRecordAndTheFileUntouched)
{
    // Not the defaults, so that "恢复缺省" in the edits below has something to change.
    GetApplicationOptions() = ChangedOptions();
    // The file has to exist with known content, otherwise a save made in spite of Cancel could not
    // be told from an older state.
    ASSERT_TRUE(GetApplicationOptions().SaveToFile());
    const QByteArray file = FileBytes();
    const QByteArray before = Image(GetApplicationOptions());
    // Edits of different kinds: a reset of the options, a choice in a list, a reset of the colours
    // and typed text. None may reach the global record before OK.
    const auto edit = [](QDialog& d) {
        ButtonByCaption(d, QStringLiteral("恢复缺省"))->click();
        Child<QComboBox>(d, "cbbColorGroup")->setCurrentIndex(3);
        ButtonByCaption(d, QStringLiteral("恢复到默认颜色"))->click();
        TypeKeys(Child<QPlainTextEdit>(d, "memPartNameList"), QStringLiteral("abc"));
    };
    // The three endings are queued in advance and each call in the loop uses up one: Esc on page
    // 0, the close box on page 1, "取消" on page 2.
    Runner.Then(FormName, edit, TModalEnd::Esc);
    Runner.Then(FormName, edit, TModalEnd::CloseBox);
    Runner.ThenButton(FormName, edit, QStringLiteral("取消"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(ShowFormEditApplicationOptions(i));
        EXPECT_EQ(Image(GetApplicationOptions()), before);
        EXPECT_EQ(FileBytes(), file);
    }
}

TEST_F(ApplicationOptionsTest, PartNamesAreStoredWithoutBlankLinesAndEnterStaysInTheMemo)
{
    Runner.Then(FormName, [](QDialog& d) {
        // The argument of the call below is the index of the page that is opened.
        EXPECT_EQ(Child<QTabWidget>(d, "PageControl")->currentIndex(), 4);
        auto* memo = Child<QPlainTextEdit>(d, "memPartNameList");
        memo->clear();
        memo->setFocus();
        TypeKeys(memo, QStringLiteral("男高"));
        // Return has to make a new line here. If it reached the dialog's default button, the
        // dialog would close before the second name was typed.
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClick(memo, Qt::Key_Return);
        TypeKeys(memo, QStringLiteral("  "));
        QTest::keyClick(memo, Qt::Key_Return);
        TypeKeys(memo, QStringLiteral("男低"));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("男高\n\n  \n男低"));
        // The focus leaves the memo before the dialog is confirmed, because Enter belongs to the
        // memo while it has the focus.
        d.findChild<QTabWidget*>()->setFocus();
    });
    EXPECT_TRUE(ShowFormEditApplicationOptions(4));
    EXPECT_EQ(GetApplicationOptions().System.PartNameList, QStringLiteral("男高\r\n男低\r\n"));
    EXPECT_EQ(FileBytes().size(), TrecNvx4ApplicationOptions::ImageSize);
    // A fresh record read from the file shows that the names were saved and not only put into the
    // global record.
    TrecNvx4ApplicationOptions loaded;
    loaded.LoadFromFile();
    EXPECT_EQ(loaded.System.GetPartNameStrings(), (QStringList{QStringLiteral("男高"), QStringLiteral("男低")}));
}

TEST_F(ApplicationOptionsTest, PartNameListsAreCutAtFiveThousandCharacters)
{
    // Lines that are empty or hold only blanks are dropped, and each kept line ends in CR LF;
    // blanks around a name stay, as in " x ". The cut comes last: 6000 characters plus a line end
    // become exactly 5000 characters without one. The length counts UTF-16 units, so 4999 letters
    // plus a surrogate pair make 5001, and a cut at 5000 would split the pair; the whole pair goes
    // and 4999 remain.
    const struct {
        QString Memo;
        QString Stored;
    } cases[] = {
        {QStringLiteral("A\n\n \t\nB\n"), QStringLiteral("A\r\nB\r\n")},
        {QStringLiteral(" x \r\n\r\ny"), QStringLiteral(" x \r\ny\r\n")},
        {QString(6000, u'声'), QString(5000, u'声')},
        // Never half a character outside the basic plane.
        {QString(4999, u'a') + QStringLiteral("𝄞"), QString(4999, u'a')},
    };
    for (const auto& row : cases)
        EXPECT_EQ(PartNameList_FromMemoText(row.Memo), row.Stored) << row.Memo.left(20).toStdString();
}

TEST_F(ApplicationOptionsTest, MissingFoldersBecomeTheUserDocumentFolderAndTheTitleGapStopsAtTen)
{
    // Just below the upper end: of the two clicks up, one reaches 10.0 and the other must change
    // nothing.
    GetApplicationOptions().General.GapForTitleBlock = 9.5f;
    Runner.Then(FormName, [](QDialog& d) {
        // The folder does not exist, so OK stores the user's document folder in its place.
        TypeInto(Child<QLineEdit>(d, "ledPath_Pdf"), QStringLiteral("/no/such/folder"));
        auto* up = Child<TQkUpDown>(d, "UpDownGapForTitleBlock");
        up->GetUpButton()->click();
        up->GetUpButton()->click();
        EXPECT_EQ(Child<QLabel>(d, "lblGapForTitleBlock")->text(), QStringLiteral("10.0"));
    });
    EXPECT_TRUE(ShowFormEditApplicationOptions(5));
    EXPECT_EQ(GetApplicationOptions().FileLocationInfo.Path_Pdf, UserDocFolder());
    EXPECT_FLOAT_EQ(GetApplicationOptions().General.GapForTitleBlock, 10.0f);

    Runner.Then(FormName, [](QDialog& d) {
        // With the loop this makes 26 clicks down from 10.0, which must end at 0.0 and not go
        // below it.
        Child<TQkUpDown>(d, "UpDownGapForTitleBlock")->GetDownButton()->click();
        for (int i = 0; i < 25; ++i)
            Child<TQkUpDown>(d, "UpDownGapForTitleBlock")->GetDownButton()->click();
        EXPECT_EQ(Child<QLabel>(d, "lblGapForTitleBlock")->text(), QStringLiteral("0.0"));
    }, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditApplicationOptions(7));
}

TEST_F(ApplicationOptionsTest, TheSchemeMenuFillsTheColourBoxesAndTheTransparencySpinShowsTheStoredValue)
{
    // The stored fraction is shown in steps of 1/255 and rounded: 0.5 * 255 = 127.5 gives 128. A
    // value outside 0 to 1 is shown as 255 on either side, so -0.1 does not become 0.
    const struct {
        float Stored;
        int Shown;
    } transparencies[] = {{1.5f, 255}, {-0.1f, 255}, {0.0f, 0}, {0.5f, 128}, {1.0f, 255}};
    for (const auto& row : transparencies) {
        SCOPED_TRACE(row.Stored);
        GetApplicationOptions().Page.BkImage.Transparency = row.Stored;
        Runner.Then(FormName, [&](QDialog& d) {
            EXPECT_EQ(Child<QSpinBox>(d, "speTransparency")->value(), row.Shown);
        }, TModalEnd::Esc);
        EXPECT_FALSE(ShowFormEditApplicationOptions(3));
    }
    Runner.Then(FormName, [](QDialog& d) {
        auto* scheme = ButtonByCaption(d, QStringLiteral("方案"));
        // A failed ASSERT inside a lambda leaves only the lambda; the test itself goes on.
        ASSERT_NE(scheme, nullptr);
        // The cast relies on the scheme button being a QPushButton with its menu attached.
        QMenu* menu = static_cast<QPushButton*>(scheme)->menu();
        ASSERT_EQ(menu->actions().size(), 8);
        EXPECT_EQ(menu->actions().at(6)->text(), QStringLiteral("方案7"));
        menu->actions().at(6)->trigger();
    });
    EXPECT_TRUE(ShowFormEditApplicationOptions(1));
    const TrecNvx4ApplicationOptions_Page_Color& color = GetApplicationOptions().Page.Color;
    EXPECT_EQ(color.NonHighlightedMode_GetColor_BackGnd(), MakeGPColor(0xFF, 166, 202, 240));
    EXPECT_EQ(color.NonHighlightedMode_GetColor_ForeGnd(), MakeGPColor(0xFF, 0, 0, 128));
    EXPECT_EQ(color.NonHighlightedMode_GetColor_TitleSongName(), MakeGPColor(0xFF, 0, 0, 255));
    EXPECT_EQ(color.NonHighlightedMode_GetColor_Lyrics(), MakeGPColor(0xFF, 128, 0, 128));
    // The spin's whole value is what is stored.
    EXPECT_FLOAT_EQ(GetApplicationOptions().Page.BkImage.Transparency, 1.0f);
}

TEST_F(ApplicationOptionsTest, TheColouredModeGroupIsAppliedToTheCopyAtOnceAndTheSchemeDialogEditsIt)
{
    GetApplicationOptions().Page.Color.HighlightedMode_ColorGroupIndex = 7; // out of range: shown as the first
    // Taken before the dialog opens, to show at the end that editing group 1 left group 0 alone.
    const TGPColor firstGroupMelody = GetApplicationOptions().Page.Color.HighlightedMode_ColorGroups[0].Colors[setMelody];
    // The action needs this because it queues a further step itself. That must happen before the
    // click on "修改", which returns only when the inner dialog has closed.
    Runner.Then(FormName, [this](QDialog& d) {
        auto* box = Child<QComboBox>(d, "cbbColorGroup");
        EXPECT_EQ(box->currentText(), QStringLiteral("碧海蓝天"));
        box->setCurrentIndex(1);
        // "修改" works on the group shown; its OK replaces the copy's colours.
        Runner.Then(QStringLiteral("TNvx4FormSetColorForHighlightedMode"), [](QDialog& s) {
            TypeInto(Child<QLineEdit>(s, "edtHex2"), QStringLiteral("123456"));
            // Return in the edit takes over the hex digits; the focus then moves away before the
            // inner dialog is confirmed.
            QTest::keyClick(Child<QLineEdit>(s, "edtHex2"), Qt::Key_Return);
            s.setFocus();
        });
        ButtonByCaption(d, QStringLiteral("修改"))->click();
        // The inner dialog edits the colours of the chosen group but must not change the choice.
        EXPECT_EQ(box->currentIndex(), 1);
    });
    EXPECT_TRUE(ShowFormEditApplicationOptions(1));
    const TrecNvx4ApplicationOptions_Page_Color& color = GetApplicationOptions().Page.Color;
    EXPECT_EQ(color.HighlightedMode_GetGourpIndex(), 1);
    // The six digits typed into edtHex2 arrive as the melody colour of group 1, with full alpha in
    // front.
    EXPECT_EQ(color.HighlightedMode_GetColor(setMelody), 0xFF123456u);
    EXPECT_EQ(color.HighlightedMode_ColorGroups[0].Colors[setMelody], firstGroupMelody);
}

TEST_F(ApplicationOptionsTest, TheDisabledRowsKeepTheirStoredValues)
{
    // The values set here belong to disabled controls. OK must hand them back as they were,
    // although the user cannot reach them.
    GetApplicationOptions().ImeModeWhenStartup.Value = 5;
    GetApplicationOptions().General.bInclucdeBkgndWhenExportEmf = true;
    GetApplicationOptions().OperationHintShowModeArray[1] = ohosmNever;
    Runner.Then(FormName, [](QDialog& d) {
        auto* ime = Child<QComboBox>(d, "cbbImeModeWhenStartup");
        EXPECT_FALSE(ime->isEnabled());
        EXPECT_EQ(ime->currentText(), QStringLiteral("Open"));
        EXPECT_FALSE(Child<QCheckBox>(d, "cbInclucdeBkgndWhenExportEmf")->isEnabled());
        EXPECT_TRUE(Child<QCheckBox>(d, "cbInclucdeBkgndWhenExportEmf")->isChecked());
        EXPECT_FALSE(Child<QComboBox>(d, "cbbOperationHint")->isEnabled());
        EXPECT_FALSE(Child<QGroupBox>(d, "gbWaterMark")->isEnabled());
    });
    EXPECT_TRUE(ShowFormEditApplicationOptions(0));
    EXPECT_EQ(GetApplicationOptions().ImeModeWhenStartup.Value, 5);
    EXPECT_TRUE(GetApplicationOptions().General.bInclucdeBkgndWhenExportEmf);
    EXPECT_EQ(GetApplicationOptions().OperationHintShowModeArray[1], ohosmNever);
}

TEST_F(ApplicationOptionsTest, ThePictureDialogStartsInThePicturesFolderOrTheImageFolder)
{
    const QString picture = FFolder.FilePath(QStringLiteral("pics/bg.png"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(picture).path()));
    ASSERT_TRUE(FFolder.WriteFile(QStringLiteral("pics/bg.png"), QByteArray("x")));
    // The fallback folder has to exist, as the second button is expected to start there.
    ASSERT_TRUE(QDir().mkpath(GetProgramFolder() + QStringLiteral("image")));
    GetApplicationOptions().Page.BkImage.BkGndImageFile = picture;
    // This file does not exist, so its folder cannot be used and the image folder takes its place.
    GetApplicationOptions().Page.SignMarker.SetImageFile(QStringLiteral("/no/such.png"));
    QStringList folders;
    Runner.Then(FormName, [&](QDialog& d) {
        for (const char* button : {"btnBkGndImageFile", "btnSignMarkerImage"}) {
            // Queued before the click, which opens the file dialog and waits for it. The
            // references to locals hold because everything ends before the test does.
            Runner.Then(QStringLiteral("OpenFileDialog"), [&](QDialog& AFileDialog) {
                EXPECT_EQ(AFileDialog.windowTitle(), QStringLiteral("打开图片文件"));
                folders << static_cast<QFileDialog&>(AFileDialog).directory().absolutePath();
            }, TModalEnd::Esc);
            Child<QPushButton>(d, button)->click();
        }
    }, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditApplicationOptions(3));
    // In the order of the buttons: first the folder of the existing picture, then the image folder
    // below the program folder.
    EXPECT_EQ(folders, (QStringList{QFileInfo(picture).absolutePath(), QDir(GetProgramFolder() + QStringLiteral("image")).absolutePath()}));
}

} // namespace
