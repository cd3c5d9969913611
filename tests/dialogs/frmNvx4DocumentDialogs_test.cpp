// The page set-up, statistics, note-font and text-font dialogs driven as a
// user drives them.

#include "DialogTestSupport.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.PureNoteStyle.h"
#include "Nvx4.Buffer.SimpleBuffer.Records.h"
#include "TempProgramFolder.h"
#include "frmNvx4DocInfo.h"
#include "frmNvx4EditTextFonts.h"

#include <QFontDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

using DocumentDialogsTest = TDialogTest;

// The name is a QString because many control names are put together at run time. The Latin-1 bytes
// are a temporary that lives until the end of the full expression, long enough for the lookup.
QString EditText(QDialog& AWindow, const QString& AName) { return Child<QLineEdit>(AWindow, AName.toLatin1().constData())->text(); }

// Presses the real arrow button, so the control applies its own step and limits and the tests see
// the text a user would see.
void ClickUpDown(QDialog& AWindow, const QString& AName, bool bUp)
{
    auto* upDown = Child<TQkUpDown>(AWindow, AName.toLatin1().constData());
    (bUp ? upDown->GetUpButton() : upDown->GetDownButton())->click();
}

// Uses one margin for the four sides, which is enough where a test only needs a paper of a given
// size.
TrecNvx4DocOptionsParam_Paper Paper(float AWidth, float AHeight, float AMargin = 20)
{
    TrecNvx4DocOptionsParam_Paper paper;
    paper.Initialize(AWidth, AHeight, AMargin, AMargin, AMargin, AMargin);
    return paper;
}

// Compares field by field so that a failure names the wrong one. Exact equality is intended: these
// sizes are whole numbers, which a float holds exactly and which survive the trip through the text
// fields.
void ExpectSamePaper(const TrecNvx4DocOptionsParam_Paper& A, const TrecNvx4DocOptionsParam_Paper& B)
{
    EXPECT_EQ(A.Width, B.Width);
    EXPECT_EQ(A.Height, B.Height);
    EXPECT_EQ(A.MarginLeft, B.MarginLeft);
    EXPECT_EQ(A.MarginRight, B.MarginRight);
    EXPECT_EQ(A.MarginTop, B.MarginTop);
    EXPECT_EQ(A.MarginBottom, B.MarginBottom);
}

// ---------------------------------------------------------------------------
// Page set-up

TEST_F(DocumentDialogsTest, PageSetupOpensOnTheClassifiedPaperAndGivesItBackUnchanged)
{
    // The record holds only a width and a height, so the dialog has to work out the paper item and
    // orientation from them: 297 x 210 is item 0 turned to landscape, while 300 x 400 fits no
    // standard size and falls to item 3.
    const struct {
        float Width, Height;
        int Paper;
        int Orientation;  // -1: the group keeps its state
        const char* ShownWidth;
        const char* ShownHeight;
    } cases[] = {
        {297, 210, 0, 1, "297", "210"},  // A4 landscape
        {210, 297, 0, 0, "210", "297"},
        {176, 250, 1, 0, "176", "250"},
        {420, 297, 2, 1, "420", "297"},
        {300, 400, 3, -1, "300", "400"},  // custom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ShownWidth + std::string("x") + c.ShownHeight);
        TNvx4FormEditOptions_SetupPaper info;
        // A margin of 15 differs from the usual 20, so the 15 expected in the field must have come
        // from this record.
        info.Value = Paper(c.Width, c.Height, 15);
        Runner.Then(QStringLiteral("TNvx4FormEditOptions_SetupPaper"), [&c](QDialog& d) {
            EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgPaper")->GetItemIndex(), c.Paper);
            if (c.Orientation >= 0) {
                EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgOrientation")->GetItemIndex(), c.Orientation);
            }
            EXPECT_EQ(EditText(d, "ledPaperWidth"), QString::fromLatin1(c.ShownWidth));
            EXPECT_EQ(EditText(d, "ledPaperHeight"), QString::fromLatin1(c.ShownHeight));
            EXPECT_EQ(EditText(d, "ledMarginTop"), QStringLiteral("15"));
            // The size is typed only for a custom paper, the orientation chosen only for a standard one.
            EXPECT_EQ(Child<QGroupBox>(d, "gbPaperSize")->isEnabled(), c.Paper == 3);
            EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgOrientation")->isEnabled(), c.Paper != 3);
        });
        // Accepting without an edit writes the fields back into the record, so this copy shows
        // whether reading the texts changed a value.
        const TNvx4FormEditOptions_SetupPaper before = info;
        EXPECT_TRUE(GetDialogProvider().ShowFormSetupPaper(info));
        ExpectSamePaper(info.Value, before.Value);
    }
}

TEST_F(DocumentDialogsTest, PageSetupTakesAStandardSizeAndRefusesAMarginOfNothing)
{
    TNvx4FormEditOptions_SetupPaper info;
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_SetupPaper"), [](QDialog& d) {
        Child<TQkRadioGroup>(d, "rdgPaper")->GetButton(2)->click();        // A3
        Child<TQkRadioGroup>(d, "rdgOrientation")->GetButton(1)->click();  // landscape
        EXPECT_EQ(EditText(d, "ledPaperWidth"), QStringLiteral("420"));
        EXPECT_EQ(EditText(d, "ledPaperHeight"), QStringLiteral("297"));
        TypeInto(Child<QLineEdit>(d, "ledMarginLeft"), QStringLiteral("1"));
        // The first click goes from 1 to 0 and the second must not go below it. Zero can be shown
        // in the field but is refused on OK, which sets up the message box scripted next.
        ClickUpDown(d, QStringLiteral("UpDownMarginLeft"), false);
        ClickUpDown(d, QStringLiteral("UpDownMarginLeft"), false);  // stays at 0
        EXPECT_EQ(EditText(d, "ledMarginLeft"), QStringLiteral("0"));
        // Only digits are taken.
        TypeInto(Child<QLineEdit>(d, "ledMarginTop"), QStringLiteral("1x2"));
        EXPECT_EQ(EditText(d, "ledMarginTop"), QStringLiteral("12"));
    });
    // The refusal needs two more steps in the script: one closes the message box, the other meets
    // the same editor again, still open with its edits.
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    // Raises the left margin from 0 to 1, which makes the second OK valid.
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_SetupPaper"),
                [](QDialog& d) { ClickUpDown(d, QStringLiteral("UpDownMarginLeft"), true); });
    EXPECT_TRUE(GetDialogProvider().ShowFormSetupPaper(info));
    // Entry 0 is the editor and entry 1 the message box that it opened.
    EXPECT_TRUE(Runner.Log.at(1).endsWith(QStringLiteral("| 存在非法数值！")));
    // The margins go in as left, right, top, bottom: 1 from the arrow click, 12 from the typed
    // text, and the two untouched ones at 20.
    ExpectSamePaper(info.Value, [] {
        TrecNvx4DocOptionsParam_Paper paper;
        paper.Initialize(420, 297, 1, 20, 12, 20);
        return paper;
    }());

    // Esc and the close box after edits leave the record as it was.
    for (const TModalEnd end : {TModalEnd::Esc, TModalEnd::CloseBox}) {
        const TNvx4FormEditOptions_SetupPaper before = info;
        Runner.Then(QStringLiteral("TNvx4FormEditOptions_SetupPaper"), [](QDialog& d) {
            // The defaults show 210 while the record holds 420, so a cancelled dialog that wrote
            // its fields back would be caught below.
            Child<QPushButton>(d, "btnDefault")->click();
            EXPECT_EQ(EditText(d, "ledPaperWidth"), QStringLiteral("210"));
        }, end);
        EXPECT_FALSE(GetDialogProvider().ShowFormSetupPaper(info));
        ExpectSamePaper(info.Value, before.Value);
    }
}

// ---------------------------------------------------------------------------
// Statistics

TEST_F(DocumentDialogsTest, StatisticsShowEveryCounterAndAnswerTrueOnlyForEnter)
{
    // Three different values in counters that lie far apart in the listing, so a line that reads
    // the wrong counter shows up.
    TNvx4DocInfo info;
    info.PageCount = 3;
    info.AttachmentsSymbolCount_Brace = 7;
    info.PageSymbolCount_TitleBlock = 2;
    const QStringList lines = DocInfo_GetLines(info);
    // Asserted rather than expected, because the fixed index 27 below would be out of range in a
    // shorter list. A counter added to the listing changes this number and may shift that index.
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines.first(), QStringLiteral("总页数：3"));
    EXPECT_EQ(lines.at(27), QStringLiteral("            连谱号：  7"));
    EXPECT_EQ(lines.last(), QStringLiteral("        特殊标题：2"));

    // The window changes nothing, so its answer only tells how it was closed.
    const struct {
        TModalEnd End;
        bool bAnswer;
    } ends[] = {{TModalEnd::Enter, true}, {TModalEnd::CloseBox, false}, {TModalEnd::Esc, false}};
    for (const auto& end : ends) {
        Runner.Then(QStringLiteral("TNvx4FormDocInfo"), [&lines](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("文档统计"));
            EXPECT_EQ(Child<QPlainTextEdit>(d, "memDocInfo")->toPlainText(), lines.join(u'\n'));
            EXPECT_TRUE(Child<QPlainTextEdit>(d, "memDocInfo")->isReadOnly());
        }, end.End);
        EXPECT_EQ(GetDialogProvider().ShowFormDocInfo(info), end.bAnswer);
    }
}

// ---------------------------------------------------------------------------
// Note fonts

TEST_F(DocumentDialogsTest, NoteFontsStepWithinTheirRangesAndEveryPreviewPutsTheDigitBack)
{
    // Taken before any dialog opens. The comparison after the second one shows whether drawing a
    // preview left the edited digit in the document's own options.
    const TrecNvx4DocOptionsParam_Digit documentDigit = GetDocOptions().Param_MainDigit;
    TrecNvx4FormInfo_EditNoteFonts info;
    // 4.5 and 0.75 are exact in binary and fit the two decimals of the fields, so an unchanged OK
    // can be checked with plain equality.
    info.Value.Face = dfFace1;
    info.Value.Height = 4.5f;
    info.Value.WHRatio = 0.75f;
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_NoteFonts"), [](QDialog& d) {
        EXPECT_EQ(Child<QComboBox>(d, "cbbDigitFace")->currentText(), QStringLiteral("典雅"));
        EXPECT_EQ(EditText(d, "ledDigitSize"), QStringLiteral("4.50"));
        EXPECT_FALSE(InkBounds(PreviewOf(d, "imgPreview1")).isEmpty());
        EXPECT_FALSE(InkBounds(PreviewOf(d, "imgPreview2")).isEmpty());
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormEditOptions_NoteFonts(info));
    EXPECT_EQ(info.Value.Face, dfFace1);
    EXPECT_EQ(info.Value.Height, 4.5f);
    EXPECT_EQ(info.Value.WHRatio, 0.75f);

    Runner.Then(QStringLiteral("TNvx4FormEditOptions_NoteFonts"), [](QDialog& d) {
        // Starts just under the upper limit: the first click reaches 12.00 and the second must
        // stay there.
        TypeInto(Child<QLineEdit>(d, "ledDigitSize"), QStringLiteral("11.98"));
        ClickUpDown(d, QStringLiteral("UpDownDigitSize"), true);
        ClickUpDown(d, QStringLiteral("UpDownDigitSize"), true);
        EXPECT_EQ(EditText(d, "ledDigitSize"), QStringLiteral("12.00"));
        // The same at the lower end: one click down from 0.52 must show 0.50.
        TypeInto(Child<QLineEdit>(d, "ledDigitWHRatio"), QStringLiteral("0.52"));
        ClickUpDown(d, QStringLiteral("UpDownDigitWHRatio"), false);
        EXPECT_EQ(EditText(d, "ledDigitWHRatio"), QStringLiteral("0.50"));
        // The combo index equals the number of the face, so item 3 comes back as dfFace3.
        Child<QComboBox>(d, "cbbDigitFace")->setCurrentIndex(3);
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormEditOptions_NoteFonts(info));
    EXPECT_EQ(info.Value.Face, dfFace3);
    EXPECT_EQ(info.Value.Height, 12.0f);
    EXPECT_EQ(info.Value.WHRatio, 0.5f);
    EXPECT_EQ(GetDocOptions().Param_MainDigit.Face, documentDigit.Face);
    EXPECT_EQ(GetDocOptions().Param_MainDigit.Height, documentDigit.Height);
    EXPECT_EQ(GetDocOptions().Param_MainDigit.WHRatio, documentDigit.WHRatio);

    // A size that is no number is refused; Esc then leaves the record.
    const TrecNvx4FormInfo_EditNoteFonts before = info;
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_NoteFonts"),
                [](QDialog& d) { TypeInto(Child<QLineEdit>(d, "ledDigitSize"), QStringLiteral("abc")); });
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    // After the refusal the editor is still open and needs a step of its own, or the dialog would
    // never end.
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_NoteFonts"), nullptr, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormEditOptions_NoteFonts(info));
    // The message box is expected as the last entry although a step for the editor follows it, so
    // this relies on the log not repeating a window that was already open.
    EXPECT_TRUE(Runner.Log.last().endsWith(QStringLiteral("| 存在非法数值！")));
    EXPECT_EQ(info.Value.Height, before.Value.Height);
    EXPECT_EQ(info.Value.Face, before.Value.Face);
}

// ---------------------------------------------------------------------------
// Text fonts

class TextFontsTest : public TDialogTest {
protected:
    // The display unit is a global option. It is saved here and set to millimetres, so that the
    // sizes the tests expect don't depend on what ran before.
    TextFontsTest() : FSavedUnit(GetApplicationOptions().General.bFontSizeUnitIsPoint_WhenDisplay)
    {
        GetApplicationOptions().General.bFontSizeUnitIsPoint_WhenDisplay = false;
    }
    // Puts the option back even when a test has failed, so later tests don't inherit the point
    // display.
    ~TextFontsTest() override { GetApplicationOptions().General.bFontSizeUnitIsPoint_WhenDisplay = FSavedUnit; }

    // The controls of a row are named by a prefix plus this keyword, such as ledSize_ or btnFont_.
    // A changed keyword therefore renames the controls the tests look up.
    static QString Key(TNvx4FontUsage AUsage) { return ABC_FontUsageKeywords().value(AUsage); }

    // Declared before FSavedUnit, so it is built before the option is read and destroyed after the
    // destructor body has restored it. It has to last the whole test, because switching the unit
    // writes the options file while the dialog is open.
    TTempProgramFolder Folder;

private:
    bool FSavedUnit;
};

TEST_F(TextFontsTest, EveryUsageButTheMusicFontHasItsRowOnItsTab)
{
    int rows = 0;
    for (const TrecNvx4TextFontsPage& page : TextFonts_Pages())
        rows += static_cast<int>(page.Usages.size());
    // A usage added to the enum but given no place on a page makes the sum fall short. The one
    // subtracted is the music font, which has no row.
    EXPECT_EQ(rows, FontUsageCount - 1);

    TrecNvx4FormInfo_EditTextFonts info;
    info.Value = GMusicFont()->GetFontInfos();
    // Pages count from 0, so this opens the sixth tab and shows that the request overrides the
    // first one.
    info.InitPageIndex = 5;
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_TextFonts"), [](QDialog& d) {
        EXPECT_EQ(Child<QTabWidget>(d, "pcFontPages")->currentIndex(), 5);
        EXPECT_EQ(Child<QLabel>(d, ("lblName_" + Key(fuLyricPrefix)).toLatin1().constData())->text(), QStringLiteral("歌词前缀："));
        // The default font can't be chosen here. The watermark button is checked beside it to show
        // that this holds for that row and not for the whole dialog.
        EXPECT_FALSE(Child<QPushButton>(d, ("btnFont_" + Key(fuDefault)).toLatin1().constData())->isEnabled());
        EXPECT_TRUE(Child<QPushButton>(d, ("btnFont_" + Key(fuWaterMark)).toLatin1().constData())->isEnabled());
        EXPECT_FALSE(InkBounds(PreviewOf(d, ("imgPreview_" + Key(fuTitle)).toLatin1().constData())).isEmpty());
    });
    const TrecNvx4FormInfo_EditTextFonts before = info;
    EXPECT_TRUE(GetDialogProvider().ShowFormEditOptions_TextFonts(info));
    // Runs over the full enum, so the music font is compared too: without a row to edit it, its
    // entry must pass through the dialog untouched.
    for (int usage = 0; usage < FontUsageCount; ++usage)
        EXPECT_EQ(info.Value.Value[usage], before.Value.Value[usage]) << usage;
}

TEST_F(TextFontsTest, TheUnitSwitchIsSavedAtOnceWhileCancelKeepsTheFonts)
{
    TrecNvx4FormInfo_EditTextFonts info;
    info.Value = GMusicFont()->GetFontInfos();
    // 3 mm is 3 * 72 / 25.4 = 8.504 points, so after the switch to points the field must read
    // 8.50.
    info.Value.Value[fuLyric].Size = 3.0f;
    const TrecNvx4FormInfo_EditTextFonts before = info;
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_TextFonts"), [](QDialog& d) {
        const QString size = "ledSize_" + Key(fuLyric);
        EXPECT_EQ(EditText(d, size), QStringLiteral("3.00"));
        Child<TQkRadioGroup>(d, "rdgFontSizeUnit")->GetButton(1)->click();
        EXPECT_EQ(EditText(d, size), QStringLiteral("8.50"));
        // From 8.50 the half-point step gives 9.00.
        ClickUpDown(d, "UpDown_" + Key(fuLyric), true);  // half a point
        EXPECT_EQ(EditText(d, size), QStringLiteral("9.00"));
        TypeInto(Child<QLineEdit>(d, size.toLatin1().constData()), QStringLiteral("0"));
        // Neither the step to 9.00 nor the typed 0 may reach this label, which still shows the
        // 8.50 the row opened with.
        EXPECT_TRUE(Child<QLabel>(d, ("lblValue_" + Key(fuLyric)).toLatin1().constData())->text().contains(QStringLiteral("8.50")));
    }, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormEditOptions_TextFonts(info));
    for (int usage = 0; usage < FontUsageCount; ++usage)
        EXPECT_EQ(info.Value.Value[usage], before.Value.Value[usage]) << usage;
    // Loads a fresh object from the file, because the global options in memory would show the
    // switch even if nothing had been written. The unit is kept although the dialog ended with
    // Esc.
    TrecNvx4ApplicationOptions saved;
    saved.LoadFromFile();
    EXPECT_TRUE(saved.General.bFontSizeUnitIsPoint_WhenDisplay);

    // OK takes a typed size in the display unit.
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_TextFonts"), [](QDialog& d) {
        // The unit is still points from the first dialog, so 18 is read as points and stored as 18
        // * 25.4 / 72 = 6.35 mm.
        TypeInto(Child<QLineEdit>(d, ("ledSize_" + Key(fuTitle)).toLatin1().constData()), QStringLiteral("18"));
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormEditOptions_TextFonts(info));
    EXPECT_NEAR(info.Value.Value[fuTitle].Size, 18 * 25.4f / 72, 1e-4);
}

TEST_F(TextFontsTest, TheChooseButtonTakesTheFamilyOfTheFontDialogAndItsEscapeNothing)
{
    TrecNvx4FormInfo_EditTextFonts info;
    info.Value = GMusicFont()->GetFontInfos();
    const QString button = "btnFont_" + Key(fuLyric);
    const QString label = "lblValue_" + Key(fuLyric);
    // Holds its own copy of the button name, since the runner calls it in two separate steps of
    // the chain below.
    const auto choose = [button](QDialog& d) { Child<QPushButton>(d, button.toLatin1().constData())->click(); };
    // Accepts the font dialog itself, because its step is scripted with TModalEnd::None and would
    // not close it. The cast relies on the step name matching only a QFontDialog.
    const auto pickSerif = [](QDialog& d) {
        static_cast<QFontDialog&>(d).setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 12));
        d.accept();
    };
    const QString before = info.Value.Value[fuLyric].FamilyName;
    // Two rounds in one editor window. The first opens the font dialog and rejects it, and the
    // label must still show the old family; the second accepts a new font and then presses OK.
    // TModalEnd::None keeps the editor open between the steps, and their order must match the
    // order in which the windows take over.
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_TextFonts"), choose, TModalEnd::None)
        .Then(QStringLiteral("FontDialog"), [](QDialog& d) { d.reject(); }, TModalEnd::None)
        .Then(QStringLiteral("TNvx4FormEditOptions_TextFonts"), [label, before](QDialog& d) {
            EXPECT_TRUE(Child<QLabel>(d, label.toLatin1().constData())->text().contains(before));
        }, TModalEnd::None)
        .Then(QStringLiteral("TNvx4FormEditOptions_TextFonts"), choose, TModalEnd::None)
        .Then(QStringLiteral("FontDialog"), pickSerif, TModalEnd::None)
        .ThenButton(QStringLiteral("TNvx4FormEditOptions_TextFonts"), [label](QDialog& d) {
            EXPECT_TRUE(Child<QLabel>(d, label.toLatin1().constData())->text().contains(QStringLiteral("DejaVu Serif")));
        }, QStringLiteral("确定"));
    EXPECT_TRUE(GetDialogProvider().ShowFormEditOptions_TextFonts(info));
    EXPECT_EQ(info.Value.Value[fuLyric].FamilyName, QStringLiteral("DejaVu Serif"));
    // The dialog was given 12 points while the record stores millimetres (about 4.233), so the
    // conversion back is compared with a tolerance.
    EXPECT_NEAR(info.Value.Value[fuLyric].GetSizeOfPoint(), 12, 0.01);
}

} // namespace
