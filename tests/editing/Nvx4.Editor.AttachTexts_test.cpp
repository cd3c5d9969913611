// The texts and glyphs the keys hang on the score and the steppers of PgUp
// and PgDn, driven through the editor's key handler with scripted pickers,
// read back from the document text and undone.

#include "Nvx4.Editor.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace {

// An editor with a view; keys go in through FormKeyDown.
struct TTextsScope : TEditorScope {
    explicit TTextsScope(const QString& AText = TNvx4ABCBuffer::CreateEmptyDoc()) : TEditorScope(AText)
    {
        Ed.SetView(&View);
    }
    // Detaches the view before the members go. View belongs to this scope and Ed to its base, so
    // View is destroyed first; without this call the editor would be left holding a pointer to a
    // dead view.
    ~TTextsScope() { Ed.SetView(nullptr); }
    void Press(uint16_t AKey, TShiftState AShift = 0) { Ed.FormKeyDown(AKey, AShift); }
    // Sends each character's code as a virtual key code, without Shift. The two codes agree for
    // digits, which is what the tests type: '1' is 0x31 in both. A lower-case letter would arrive
    // as another key, since 'a' is 0x61, the code of VK_NUMPAD1.
    void Type(const char* AKeys)
    {
        for (const char* c = AKeys; *c; ++c)
            Press(static_cast<uint16_t>(*c));
    }
    // The attachments item of the mark at the attach index.
    TrecNvx4SectionItem_Attachments Mark(int32_t AAttach)
    {
        // If the index names no attachments item, the record stays as constructed, so a missing
        // mark shows up in the caller's checks and not as a null dereference.
        TrecNvx4SectionItem_Attachments record;
        if (const TrecNvx4AttachmentsItem* item = Model().Attachments_GetItemPtr_FromAttachIndex(AAttach))
            item->CopyTo(record);
        return record;
    }
    QString BarNumber(int32_t AAttach)
    {
        QString text;
        int32_t frame = 0;
        // The return value is dropped: callers compare the text, which starts out empty and holds
        // only what this call wrote.
        Model().Attach_IsAttachText_BarNumber(AAttach, text, frame);
        return text;
    }
    // Extend mode with the mark (attach index) or basic symbol highlighted.
    void HighlightAttach(int32_t AAttach)
    {
        // F1 is sent only while extend mode is off, so highlighting several things in one test
        // does not press it again.
        if (!Ed.EditMode_IsExtend())
            Press(VK_F1);
        Ed.SetHighlight(TrecNvx4Highlight::CreateAttach(AAttach));
    }
    void HighlightBasic(int32_t ABasic)
    {
        if (!Ed.EditMode_IsExtend())
            Press(VK_F1);
        Ed.SetHighlight(TrecNvx4Highlight::CreateBasic(ABasic));
    }

    TTestEditorView View;
};

QString Doc(const char* AVoice, const char* AAttachments = nullptr)
{
    return AAttachments ? ScoreDoc({".Voice", AVoice, ".Attachments", AAttachments}) : VoiceDoc(AVoice);
}

} // namespace

// The caret measure is the fourth, written with two digits as 04. The stepping keys go 04, 03, 02
// and back to 03, each as an undo step of its own, so three undos return to 04 and leave the mark
// in place.
TEST(EditorAttachTextsTest, ABarNumberTypedInTheFourthMeasureIsSteppedAndUndone)
{
    TTextsScope s;
    for (const char* measure : {"1111", "2222", "3333", "4444"}) {
        s.Type(measure);
        s.Press(VK_OEM_1); // a barline
    }
    // The last barline leaves the caret behind the fourth measure. One step left brings it back,
    // so the command takes 4 as the number.
    s.Press(VK_LEFT);
    ASSERT_EQ(s.Voice(), QStringLiteral("1111 | 2222 | 3333 | 4444 | $"));
    s.Press('B', ssShift | ssCtrl);
    ASSERT_EQ(s.BarNumber(0), "04");
    s.HighlightAttach(0);
    // PgUp steps to the previous number, PgDn to the next.
    s.Press(VK_PRIOR);
    s.Press(VK_PRIOR);
    EXPECT_EQ(s.BarNumber(0), "02");
    // Stepping rewrites the mark's text but has to keep it highlighted, because the next PgUp or
    // PgDn acts on the highlight.
    EXPECT_EQ(s.Model().Highlight_GetAttachIndex(), 0);
    s.Press(VK_NEXT);
    EXPECT_EQ(s.BarNumber(0), "03");
    s.Press('Z', ssCtrl);
    s.Press('Z', ssCtrl);
    s.Press('Z', ssCtrl);
    EXPECT_EQ(s.BarNumber(0), "04");
    // With a selection the caret guard speaks and nothing is added.
    s.Press(VK_F1);
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 2));
    const QString text = s.Text();
    // Emptied so that the count below covers this one key press.
    s.Dialogs.Calls.clear();
    s.Press('B', ssShift | ssCtrl);
    EXPECT_EQ(s.Text(), text);
    EXPECT_EQ(s.Dialogs.Calls.size(), 1);
}

// The key decides the page the picker opens at: Ctrl+F gives 5, Ctrl+W gives 3 and Ctrl+D gives 6.
// What is picked hangs on the caret symbol in standard mode and on the highlighted symbol in
// extend mode.
TEST(EditorAttachTextsTest, PickedTextsGoOnTheCaretOrTheHighlightFromTheirPage)
{
    TTextsScope s(Doc("1 2 3 |"));
    s.PutCaret(1, true);
    s.Dialogs.AttachTextAnswer = QStringLiteral("Allegro");
    s.Press('F', ssCtrl);
    EXPECT_EQ(s.Dialogs.LastAttachTextPage, 5);
    const TrecNvx4SectionItem_Attachments text = s.Mark(0);
    EXPECT_EQ(text.Text.GetABCText(), "Allegro");
    EXPECT_NEAR(text.Header.OffsetCoef.Y, -2.0f, 1e-4f);
    EXPECT_EQ(s.Model().Attach_GetBasicIndex(0), 1);
    EXPECT_TRUE(s.Model().Highlight_IsEmpty());
    // Cancel changes nothing.
    const QString before = s.Text();
    // Ctrl+W uses up this single refusal, so the later Ctrl+D is accepted.
    s.Dialogs.Answers = {false};
    s.Press('W', ssCtrl);
    EXPECT_EQ(s.Dialogs.LastAttachTextPage, 3);
    EXPECT_EQ(s.Text(), before);
    // In extend mode the new text is highlighted.
    s.HighlightBasic(2);
    s.Press('D', ssCtrl);
    EXPECT_EQ(s.Dialogs.LastAttachTextPage, 6);
    EXPECT_EQ(s.Model().Attach_GetBasicIndex(1), 2);
    EXPECT_EQ(s.Model().Highlight_GetAttachIndex(), 1);
}

// Both key presses act on the same caret note. The first mark stands at Y -1.5; the second makes
// room by moving to X 0.4 and Y -2.0, half a unit higher, since a more negative Y lies further up.
TEST(EditorAttachTextsTest, ASecondPlayMarkStacksAboveTheFirst)
{
    TTextsScope s(Doc("1 2 |"));
    s.PutCaret(0, true);
    s.Dialogs.PlayMarkAnswer = QStringLiteral("{cpo:PT=120}");
    s.Press('T', ssShift | ssCtrl);
    s.Press('T', ssShift | ssCtrl);
    TrecComplexPlay play;
    ASSERT_TRUE(s.Model().Attach_IsAttachText_ComplexPlay(1, play));
    EXPECT_NEAR(s.Mark(0).Header.OffsetCoef.Y, -1.5f, 1e-4f);
    EXPECT_NEAR(s.Mark(1).Header.OffsetCoef.X, 0.4f, 1e-4f);
    EXPECT_NEAR(s.Mark(1).Header.OffsetCoef.Y, -2.0f, 1e-4f);
}

TEST(EditorAttachTextsTest, ZitherChoicesTwoToFivePutAGlyphInPlaceOfTheNote)
{
    TTextsScope s(Doc("1 2 |"));
    s.HighlightBasic(0);
    s.Dialogs.GuZhengAnswer = 3;
    s.Press('H', ssCtrl | ssAlt);
    // The note is hidden, not deleted, so symbol 0 still exists for the glyph to hang on.
    EXPECT_EQ(s.Model().Basic_GetSymbol(0)->GetHideLevel(), shlDurationExclude);
    char16_t glyph = 0;
    const TrecNvx4SectionItem_Attachments mark = s.Mark(0);
    ASSERT_TRUE(mark.Extend.IsSingleChar(glyph));
    EXPECT_EQ(glyph, 0xF20D);
    EXPECT_NEAR(mark.Header.OffsetCoef.X, 0, 1e-4f);
    EXPECT_NEAR(mark.Header.OffsetCoef.Y, -1.0f, 1e-4f);
    // The highlight passes from the note to the glyph, which lets the next PgUp step the glyph.
    EXPECT_EQ(s.Model().Highlight_GetAttachIndex(), 0);
    // PgUp on the highlighted glyph steps it back through the core font.
    s.Press(VK_PRIOR);
    ASSERT_TRUE(s.Mark(0).Extend.IsSingleChar(glyph));
    EXPECT_LT(glyph, 0xF20D);
    // Choices 0 and 1 name no glyph: nothing changes.
    s.HighlightBasic(2);
    const QString text = s.Text();
    s.Dialogs.GuZhengAnswer = 0;
    s.Press('H', ssCtrl | ssAlt);
    EXPECT_EQ(s.Text(), text);
}

TEST(EditorAttachTextsTest, AnArpeggioGoesOnAHighlightedNoteOnly)
{
    TTextsScope s(Doc("1 2 |"));
    // Index 2 is the barline, as the two notes are 0 and 1.
    s.HighlightBasic(2);
    const QString text = s.Text();
    s.Press('P', ssCtrl);
    EXPECT_EQ(s.Text(), text);
    s.HighlightBasic(1);
    s.Press('P', ssCtrl);
    EXPECT_EQ(s.Model().Attach_GetBasicIndex(0), 1);
    EXPECT_EQ(s.Model().Highlight_GetAttachIndex(), 0);
}

TEST(EditorAttachTextsTest, PartNamesToggleThroughTheListOfTheOptions)
{
    // The default list: 女高, 女低, 男高, 男低.
    struct TCase {
        const char* Name;
        const char* Current;
        uint16_t Key;
        const char* Expected;
    };
    // The four names form a ring with positions 0 to 3. PgDn from 1 gives 2, and PgUp from 0 wraps
    // to 3. A name outside the list behaves as position -1: one forward is 0, one back is -2,
    // which wraps to 2 and not to the last name.
    const TCase cases[] = {
        {"next", "女低", VK_NEXT, "男高"},
        {"previous wraps", "女高", VK_PRIOR, "男低"},
        {"not in the list, forwards", "独唱", VK_NEXT, "女高"},
        {"not in the list, backwards", "独唱", VK_PRIOR, "男高"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx4SectionItem_Attachments item;
        item.InitializeToText(QString::fromUtf8(c.Current), fuPartName, -3, 0, 1, 1, {});
        item.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(0);
        // The item is written by its own ToABCText and parsed again with the document, on a line
        // of its own after the section heading. The check that follows makes sure it is read back
        // as a part name before any key is pressed.
        TTextsScope s(ScoreDoc({".Voice", "1 2 |", ".Attachments"}) + u'\r' + item.ToABCText());
        QString name;
        ASSERT_TRUE(s.Model().Attach_IsAttachText_PartName(0, name));
        s.HighlightAttach(0);
        s.Press(c.Key);
        ASSERT_TRUE(s.Model().Attach_IsAttachText_PartName(0, name));
        EXPECT_EQ(name, QString::fromUtf8(c.Expected));
    }
}

TEST(EditorAttachTextsTest, ALongRestAndAChordTypeKeepToStandardMode)
{
    // Barlines count as symbols, so index 2 is the first note of the second measure, which is
    // measure index 1 below.
    TTextsScope s(Doc("1 | 2 3 |"));
    s.PutCaret(2, true);
    ASSERT_TRUE(s.Ed.Operation_AddLongRest_CaretOrSelection());
    int32_t rests = 0;
    EXPECT_TRUE(s.Model().Measure_IsLongRest(1, rests));
    EXPECT_EQ(rests, 4);
    s.Press(VK_F1);
    s.Dialogs.Calls.clear();
    EXPECT_FALSE(s.Ed.Operation_ChangeShouFengQinChordType_Caret(QChar(u'大')));
    EXPECT_EQ(s.Dialogs.Calls, QStringList{QStringLiteral("Message: 必须在标准模式下操作.")});
    EXPECT_FALSE(s.Ed.Operation_TaoDi_Delete_FromSelection());
    // Each refused operation logs one message, so the second one brings the count from 1 to 2.
    EXPECT_EQ(s.Dialogs.Calls.size(), 2);
}
