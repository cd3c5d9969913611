// The format builders of the title block: the credits the four-row builder
// composes, the format lists and the four-row dialog.

#include "frmNvx4EditTitleBlock_GetABCText.h"

#include "DialogTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>

namespace {

using FormatBuilderTest = TDialogTest;

// Fills the rows from index 0 and leaves the remaining ones as constructed, which the cases use as
// blank rows. Nothing checks the index, so a list must not hold more texts than there are rows.
TNvx4WordsByRows Rows(std::initializer_list<const char16_t*> ATexts)
{
    TNvx4WordsByRows rows;
    int i = 0;
    for (const char16_t* text : ATexts)
        rows[i++] = QString::fromUtf16(text);
    return rows;
}

TEST(WordsByBuilderTest, StandardFormat)
{
    struct TCase {
        TNvx4WordsByRows Persons;
        TNvx4WordsByRows Roles;
        const char16_t* Expected;
    };
    // A single row gives the plain form, name, two blanks, role, unless its name holds an ASCII
    // comma, which calls for the braced form with a blank second column. A full-width comma keeps
    // the plain form but becomes an ASCII comma once several rows are braced. Braces typed in a
    // name are dropped, as {甲} shows, and a person without a role yields nothing.
    const TCase cases[] = {
        {Rows({u"张三"}), Rows({u"词", u"曲"}), u"张三  词"},
        {Rows({u"张三,店小二"}), Rows({u"作词", u"曲"}), u"{{张三,店小二}作词,{　}　}"},
        {Rows({u"张三，店小二"}), Rows({u"词"}), u"张三，店小二  词"},
        {Rows({u"张三，店小二", u"王五"}), Rows({u"词", u"曲"}), u"{{张三,店小二}词,{王五}曲}"},
        // Rows must follow one another from row 1.
        {Rows({u"张三", u"", u"王五"}), Rows({u"词", u"曲", u"唱"}), u"张三  词"},
        {Rows({u"张三", u"店小二", u"", u"王五"}), Rows({u"词", u"曲", u"", u"谱"}), u"{{张三}词,{店小二}曲}"},
        {Rows({u"甲", u"乙", u"丙", u"丁"}), Rows({u"词", u"曲", u"唱", u"谱"}), u"{{甲}词,{乙}曲,{丙}唱,{丁}谱}"},
        {Rows({u"{甲}", u"乙", u"丙"}), Rows({u"词", u"曲", u"唱"}), u"{{甲}词,{乙}曲,{丙}唱}"},
        {Rows({u"张三"}), Rows({u""}), u""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(WordsByAndMusicBy_BuildStandard(c.Persons, c.Roles), QString::fromUtf16(c.Expected))
            << QString::fromUtf16(c.Expected).toStdString();
}

TEST(WordsByBuilderTest, OtherFormat)
{
    struct TCase {
        TNvx4WordsByRows Lines;
        int Align;
        const char16_t* Expected;
    };
    // Align 0 joins the lines with \n, 1 does the same inside braces, and 2 builds a braced list
    // separated by commas with an empty second column. One line with Align 2 stays plain, and
    // braces typed in a line are dropped before the builder adds its own.
    const TCase cases[] = {
        {Rows({u"甲", u"", u"丙"}), 0, u"甲"},
        {Rows({u"甲", u"乙"}), 0, u"甲\\n乙"},
        {Rows({u"甲", u"乙", u"丙"}), 1, u"{甲\\n乙\\n丙}"},
        {Rows({u"甲", u"乙", u"", u"丁"}), 1, u"{甲}"},
        {Rows({u"{甲}", u"乙", u"丙", u"丁"}), 2, u"{{甲,乙,丙,丁}　,{}　}"},
        {Rows({u"甲"}), 2, u"甲"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(WordsByAndMusicBy_BuildOther(c.Lines, c.Align), QString::fromUtf16(c.Expected))
            << QString::fromUtf16(c.Expected).toStdString();
}

// The edit opens with a model text, not with the {1=D} passed in. Choosing a format replaces the
// edit's text, but typing afterwards wins, and it is the edit's text that is returned.
TEST_F(FormatBuilderTest, AFormatListPutsItsModelTextIntoTheEdit)
{
    EXPECT_EQ(TitleTextFormats_KeyAndMeters().size(), 12u);
    EXPECT_EQ(TitleTextFormats_WordsByAndMusicBy().size(), 15u);
    EXPECT_EQ(TitleTextFormats_Expression().size(), 8u);
    TrecNvx4FormInfo_GetABCTextOfKeyAndMeters info;
    info.ABCText = QStringLiteral("{1=D}");
    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock_KeyAndMeters_GetABCText"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("编辑调号拍号"));
        auto* edit = Child<QLineEdit>(d, "ledABCText");
        EXPECT_EQ(edit->text(), QStringLiteral("{1=bE,2/4}"));
        EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
        Child<TQkRadioGroup>(d, "rdgFormat")->GetButton(8)->click();
        EXPECT_EQ(edit->text(), QStringLiteral("{1=E} ({F}) {2/4,3/4,4/4}"));
        TypeInto(edit, QStringLiteral("{1=A}"));
    });
    ASSERT_TRUE(ShowFormEditTitleBlock_KeyAndMeters_GetABCText(info));
    EXPECT_EQ(info.ABCText, QStringLiteral("{1=A}"));

    TrecNvx4FormInfo_GetABCTextOfWordsByAndMusicBy credits;
    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock_WordsByAndMusicBy_GetABCText"), [](QDialog& d) {
        auto* edit = Child<QLineEdit>(d, "ledABCText");
        Child<TQkRadioGroup>(d, "rdgFormat")->GetButton(5)->click();
        edit->setFocus();
        // F1 inserts a full-width blank at the cursor, so the cursor is moved to the front to make
        // the place of insertion certain. The window is then left with Esc, and the record must
        // stay empty.
        edit->setCursorPosition(0);
        QTest::keyClick(edit, Qt::Key_F1);
        EXPECT_EQ(edit->text(), QStringLiteral("　{{张三,店小二}词曲,{}　}"));
    }, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditTitleBlock_WordsByAndMusicBy_GetABCText(credits));
    EXPECT_TRUE(credits.ABCText.isEmpty());
}

// Takes the menu's name as well, because the four-row dialog has one sample menu for each of its
// two formats. A caption that is not found fails the test without ending the dialog's step.
void TriggerSample(QDialog& AWindow, const char* AMenu, const QString& ACaption)
{
    for (QAction* item : Child<QMenu>(AWindow, AMenu)->actions())
        if (item->text() == ACaption) {
            item->trigger();
            return;
        }
    ADD_FAILURE() << "no sample " << ACaption.toStdString();
}

// One long session in which the result line is rebuilt after each change. The order matters, as
// the copy buttons take whatever the other format holds at that moment.
TEST_F(FormatBuilderTest, TheFourRowBuilderComposesTheCredits)
{
    TrecNvx4FormInfo_GetABCTextOfWordsByAndMusicBy_New info;
    info.ABCText = QStringLiteral("{甲,乙}");
    Runner.Then(QStringLiteral("TNvx5FormEditTitleBlock_WordsByAndMusicBy_GetABCText_New"), [](QDialog& d) {
        auto* abc = Child<QLineEdit>(d, "ledABCText");
        // The text passed in is shown as it is until a field changes; the first typed name then
        // replaces it with a composed credit, using the preset role 词.
        EXPECT_EQ(abc->text(), QStringLiteral("{甲,乙}"));
        EXPECT_TRUE(Child<QGroupBox>(d, "gbStandard")->isEnabled());
        EXPECT_FALSE(Child<QGroupBox>(d, "gbOther")->isEnabled());
        EXPECT_EQ(Child<QComboBox>(d, "cbbRole2")->currentText(), QStringLiteral("曲"));
        TypeInto(Child<QLineEdit>(d, "edtPerson1"), QStringLiteral("张三"));
        EXPECT_EQ(abc->text(), QStringLiteral("张三  词"));
        TriggerSample(d, "PopupMenu_SampleStandard", QStringLiteral("张三 作词 店小二 作曲 王二麻子 译配"));
        EXPECT_EQ(abc->text(), QStringLiteral("{{张三}作词,{店小二}作曲,{王二麻子}记谱}"));
        Child<QRadioButton>(d, "rbOther")->click();
        EXPECT_FALSE(Child<QGroupBox>(d, "gbStandard")->isEnabled());
        // Switching formats rebuilds from the other group at once, and its lines are still blank,
        // so the result is blank too.
        EXPECT_TRUE(abc->text().isEmpty());
        QTest::mouseClick(ButtonByCaption(d, QStringLiteral("从“标准格式”复制")), Qt::LeftButton);
        // Copying to the other format joins name and role into one line without a blank, so 张三 and
        // 作词 become 张三作词. The lines are parted by \n until another alignment is chosen.
        EXPECT_EQ(abc->text(), QStringLiteral("张三作词\\n店小二作曲\\n王二麻子记谱"));
        Child<QComboBox>(d, "cbbAlign")->setCurrentIndex(2);
        EXPECT_EQ(abc->text(), QStringLiteral("{{张三作词,店小二作曲,王二麻子记谱}　,{}　}"));
        TriggerSample(d, "PopupMenu_SampleOther", QStringLiteral("张三 作词 店小二 作曲"));
        // The sample changes the lines but keeps the alignment chosen before, hence the list form
        // with the empty second column.
        EXPECT_EQ(abc->text(), QStringLiteral("{{张　三 作词,店小二 作曲}　,{}　}"));
        Child<QRadioButton>(d, "rbStandard")->click();
        QTest::mouseClick(ButtonByCaption(d, QStringLiteral("从“其他格式”复制")), Qt::LeftButton);
        // Copying back does not split a line into name and role: the whole line lands in the
        // person field.
        EXPECT_EQ(Child<QLineEdit>(d, "edtPerson1")->text(), QStringLiteral("张　三 作词"));
        EXPECT_TRUE(abc->text().isEmpty());  // the roles were cleared
        // With a role in row 1 alone the builder has one complete row, so it returns to the plain
        // form, with two blanks before 词曲.
        Child<QComboBox>(d, "cbbRole1")->setEditText(QStringLiteral("词曲"));
    });
    ASSERT_TRUE(ShowFormEditTitleBlock_WordsByAndMusicBy_GetABCText_New(info));
    EXPECT_EQ(info.ABCText, QStringLiteral("张　三 作词  词曲"));
}

} // namespace
