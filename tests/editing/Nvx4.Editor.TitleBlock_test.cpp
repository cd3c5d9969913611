// The title-block operation: F11 opens the editor on the song's title
// block, and its answer becomes one edit of the title section (and of the
// title fonts when their sizes were stepped).

#include "Nvx4.Editor.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The section carries both a title and a key with meter, so a test can change one and see that the
// other is kept.
QString TitledDoc()
{
    return ScoreDoc({".Title", "Title = 老歌", "KeyAndMeters = {1=C,2/4}", "", ".Voice", "1 2 3 4 $"});
}

// The lines of the title section, its name line included.
QStringList TitleSection(const QString& AText)
{
    QStringList lines;
    // A line starting with a dot opens a section, and the flag holds until the next such line:
    // ".Title" turns it on and is collected itself, ".Voice" turns it off. Blank lines are
    // dropped, so the spacing between sections does not affect a comparison.
    bool bIn = false;
    for (const QString& line : AText.split(u'\r')) {
        if (line.startsWith(u'.'))
            bIn = line == QStringLiteral(".Title");
        if (bIn && !line.isEmpty())
            lines << line;
    }
    return lines;
}

void PressF11(TEditorScope& AScope)
{
    // Function key codes run in sequence, so VK_F1 + 10 is F11.
    uint16_t key = VK_F1 + 10;
    AScope.Ed.FormKeyDown(key, 0);
}

TEST(EditorTitleBlockTest, F11EditsTheTitleBlockAsOneUndoStep)
{
    TEditorScope s(TitledDoc());
    const QString before = s.Text();
    const int32_t undoCount = s.Ed.GetUndoRedoBuffer()->GetCount();

    // Cancel changes nothing.
    s.Dialogs.Answers = {false};
    PressF11(s);
    EXPECT_EQ(s.Dialogs.Calls, QStringList{QStringLiteral("Dialog EditTitleBlock")});
    EXPECT_EQ(s.Dialogs.LastEditTitleBlock.EditType, setChange);
    EXPECT_EQ(s.Dialogs.LastEditTitleBlock.Value.ABCTextArray[tbitTitle], QStringLiteral("老歌"));
    // The key names no item to start on, which is passed as -1; the next test passes tbitTitle
    // instead.
    EXPECT_EQ(s.Dialogs.LastEditTitleBlockInitItem, -1);
    EXPECT_EQ(s.Text(), before);
    EXPECT_EQ(s.Ed.GetUndoRedoBuffer()->GetCount(), undoCount);

    // The answer starts from what the dialog was shown, so the title and the positions go back
    // unchanged and only the key and meter differ.
    TrecNvx4FormInfo_EditTitleBlock answer = s.Dialogs.LastEditTitleBlock;
    answer.Value.ABCTextArray[tbitKeyAndMeters] = QStringLiteral("{1=D,3/4}");
    s.Dialogs.EditTitleBlockAnswer = answer;
    PressF11(s);
    EXPECT_TRUE(TitleSection(s.Text()).contains(QStringLiteral("KeyAndMeters = {1=D,3/4}")));
    TrecNvx4Meter meter;
    int32_t key = 0;
    float tempo = 0;
    // The model is asked as well as the text, which shows that the new line was compiled and not
    // merely written.
    s.Model().GetMelodyInfo_FromTitleBlock(meter, key, tempo);
    EXPECT_EQ(key, 2);
    EXPECT_EQ(meter, TrecNvx4Meter::Create(3, 4));
    // No size was stepped, so the edit must not write a fonts section.
    EXPECT_FALSE(s.Text().contains(QStringLiteral(".Fonts")));
    // The cancelled round added no step and the accepted one added a single step, so the count is
    // one above the start.
    EXPECT_EQ(s.Ed.GetUndoRedoBuffer()->GetCount(), undoCount + 1);
    s.Ed.Operation_Undo();
    EXPECT_EQ(s.Text(), before);
}

TEST(EditorTitleBlockTest, RemovingLeavesTheSectionNameAlone)
{
    TEditorScope s(TitledDoc());
    TrecNvx4FormInfo_EditTitleBlock answer;
    answer.EditType = setRemove;
    answer.Value.ABCTextArray[tbitTitle] = QStringLiteral("老歌");
    s.Dialogs.EditTitleBlockAnswer = answer;
    ASSERT_TRUE(s.Ed.Operation_EditTitleBlock(tbitTitle));
    EXPECT_EQ(s.Dialogs.LastEditTitleBlockInitItem, tbitTitle);
    // The title and the key line are both gone, though the answer names only the title: a removal
    // empties the section and keeps its name line.
    EXPECT_EQ(TitleSection(s.Text()), QStringList{QStringLiteral(".Title")});
    EXPECT_TRUE(s.Model().IsEmpty_Title());
    EXPECT_EQ(s.Voice(), QStringLiteral("1 2 3 4 $"));
}

TEST(EditorTitleBlockTest, ANewTitleBlockWithSteppedSizesWritesOneFontsSection)
{
    TEditorScope s;
    ASSERT_TRUE(s.Model().IsEmpty_Title());
    // This is a copy, not a reference, because the edit compiles a new model and the old buffer
    // goes with the old one.
    const TrecNvx4SectionTitleBuffer document = s.Model().GetABCBuffer().Section_Title.Buffer;
    TrecNvx4FormInfo_EditTitleBlock answer;
    answer.EditType = setAdd;
    answer.Value.ABCTextArray[tbitTitle] = QStringLiteral("新歌");
    s.Dialogs.EditTitleBlockAnswer = answer;
    s.Dialogs.EditTitleBlockFontSizeAdjusted = true;
    ASSERT_TRUE(s.Ed.Operation_EditTitleBlock(-1));
    // The editor itself chose an add, since the document has no title block yet; the dialog opens
    // with the document's own line positions.
    EXPECT_EQ(s.Dialogs.LastEditTitleBlock.EditType, setAdd);
    EXPECT_EQ(s.Dialogs.LastEditTitleBlock.Value.LinePosArray, document.LinePosArray);
    EXPECT_FALSE(s.Model().IsEmpty_Title());
    EXPECT_EQ(s.Model().GetTitleText(false, false), QStringLiteral("新歌"));
    // All the stepped sizes must share one section: its name appears once and it holds 7 entries.
    EXPECT_EQ(s.Text().count(QStringLiteral(".Fonts")), 1);
    EXPECT_EQ(s.Model().GetABCBuffer().Section_Fonts.GetCount(), 7);
}

} // namespace
