// The keyboard as piano, driven by real key events sent to an edit box:
// which key plays which note, what reaches the owner and what reaches the
// edit box, held keys, and two owners enabling and disabling in turn.
#include "MyUtils.LumetoKey.h"

#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Logs print one entry a line in test failures.
inline void PrintTo(const QStringList& AList, std::ostream* AStream)
{
    *AStream << "\n  " << AList.join(QStringLiteral("\n  ")).toStdString();
}

namespace {

// An enabled keyboard writing down what it reports.
struct TRecordingPiano {
    TLumetoKey Keys;
    // One string per callback, in order of arrival, so comparing the whole list also shows that
    // nothing extra was reported.
    QStringList Log;

    // The callbacks capture this, so a piano must stay at its address while Keys can still call
    // back; the tests keep it on the stack or behind a unique_ptr. AName prefixes the entries to
    // tell two owners apart.
    explicit TRecordingPiano(const QString& AName = QString())
    {
        Keys.SetOnSoundKeyDown([this, AName](int32_t ANote, uint16_t AKey, bool bLeft, int32_t AIndex, int32_t) {
            Log << QStringLiteral("%1down %2 key %3 %4 #%5").arg(AName).arg(ANote).arg(AKey).arg(QChar(bLeft ? u'L' : u'R')).arg(AIndex);
        });
        Keys.SetOnSoundKeyUp([this, AName](int32_t ANote, uint16_t, bool, int32_t, int32_t ANewNote) {
            Log << QStringLiteral("%1up %2 new %3").arg(AName).arg(ANote).arg(ANewNote);
        });
        Keys.SetOnOtherKey([this, AName](uint16_t AKey) { Log << QStringLiteral("%1other %2").arg(AName).arg(AKey); });
        // The key state is static and shared by all pianos, so it is cleared before enabling; a
        // key left down earlier would otherwise count as held and not sound.
        TLumetoKey::KeyStatus_Clear_All();
        Keys.SetEnabled(true);
    }
};

// The keypad modifier decides which key is meant: Up with it is 104 and plays 72, just as keypad 8
// does, while Up without it is 128 and plays 53. Likewise keypad Enter is 124 and plays a note,
// but Return is 125 and goes to the other-key callback.
TEST(LumetoKeyTest, KeysPlayTheirTableNotesAndOtherKeysComeWithTheKeyboardsCodes)
{
    QLineEdit edit;
    edit.show();
    TRecordingPiano piano;
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Logged;
    } cases[] = {
        {Qt::Key_8, Qt::KeypadModifier, "down 72 key 104 R #14"},     // Num Lock on
        {Qt::Key_Up, Qt::KeypadModifier, "down 72 key 104 R #14"},    // Num Lock off
        {Qt::Key_Up, Qt::NoModifier, "down 53 key 128 R #3"},         // the separate arrow
        {Qt::Key_Left, Qt::NoModifier, "down 48 key 130 R #0"},
        {Qt::Key_Clear, Qt::KeypadModifier, "down 67 key 101 R #11"}, // keypad 5, Num Lock off
        {Qt::Key_Enter, Qt::KeypadModifier, "down 59 key 124 R #6"},
        {Qt::Key_NumLock, Qt::NoModifier, "down 77 key 144 R #17"},
        {Qt::Key_Return, Qt::NoModifier, "other 125"},
        {Qt::Key_Space, Qt::NoModifier, "other 127"},
        {Qt::Key_Tab, Qt::NoModifier, "other 126"},
        {Qt::Key_Escape, Qt::NoModifier, "other 27"},
        {Qt::Key_F12, Qt::NoModifier, "other 123"},
        {Qt::Key_Z, Qt::NoModifier, "down 36 key 90 L #0"},
        {Qt::Key_BracketLeft, Qt::NoModifier, "down 78 key 219 L #31"},
        {Qt::Key_BracketRight, Qt::NoModifier, "down 80 key 221 L #32"},
        {Qt::Key_Equal, Qt::NoModifier, "down 91 key 187 L #44"},
        {Qt::Key_1, Qt::NoModifier, "down 72 key 49 L #33"},
    };
    for (const auto& c : cases) {
        piano.Log.clear();
        QTest::keyPress(&edit, c.Key, c.Modifiers);
        // Ends the test on an empty log, because first() must not be called on an empty list.
        ASSERT_FALSE(piano.Log.isEmpty()) << c.Logged;
        EXPECT_EQ(piano.Log.first(), QString::fromLatin1(c.Logged));
        // The first two cases share key 104, and a key still held does not sound again, so the
        // second would log nothing without this release.
        QTest::keyRelease(&edit, c.Key, c.Modifiers);
    }
    EXPECT_TRUE(edit.text().isEmpty());
}

TEST(LumetoKeyTest, AHeldKeyPlaysOnceAndItsReleaseNamesTheLowestKeyStillDown)
{
    QLineEdit edit;
    edit.show();
    TRecordingPiano piano;
    QTest::keyPress(&edit, Qt::Key_Z);
    // A second press with neither a release before it nor the auto-repeat flag, so the held state
    // itself must keep it silent.
    QTest::keyEvent(QTest::Press, &edit, Qt::Key_Z, Qt::NoModifier, -1);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"), true);
    QCoreApplication::sendEvent(&edit, &repeat);
    // A release flagged as auto-repeat must leave Z down, which the search below confirms by
    // finding Z's position, 0.
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"), true);
    QCoreApplication::sendEvent(&edit, &repeatUp);
    EXPECT_EQ(piano.Log, QStringList{QStringLiteral("down 36 key 90 L #0")});
    EXPECT_EQ(TLumetoKey::KeyStatus_FindKeyDown_LeftKB(), 0);

    QTest::keyPress(&edit, Qt::Key_X);
    QTest::keyRelease(&edit, Qt::Key_X);
    // X was released with Z held and still reported new -1; from here on the same situation with C
    // names 36, the note of the held Z.
    piano.Keys.SetForSpeaker(true);
    QTest::keyPress(&edit, Qt::Key_C);
    QTest::keyRelease(&edit, Qt::Key_C);
    QTest::keyRelease(&edit, Qt::Key_Z);
    EXPECT_EQ(piano.Log.mid(1), (QStringList{QStringLiteral("down 38 key 88 L #1"), QStringLiteral("up 38 new -1"),
                                             QStringLiteral("down 40 key 67 L #2"), QStringLiteral("up 40 new 36"),
                                             QStringLiteral("up 36 new -1")}));
    EXPECT_EQ(TLumetoKey::KeyStatus_FindKeyDown_LeftKB(), -1);
}

TEST(LumetoKeyTest, TheLastEnabledOwnerHearsTheKeysAndTheEditBoxOnlyOnceAllAreOff)
{
    QLineEdit edit;
    edit.show();
    auto first = std::make_unique<TRecordingPiano>(QStringLiteral("A "));
    TRecordingPiano second(QStringLiteral("B "));
    // B was enabled last, so it hears Q. W is played with B off and is missing from B's log; E
    // reaches B again after A is gone.
    QTest::keyClick(&edit, Qt::Key_Q);
    second.Keys.SetEnabled(false);
    QTest::keyClick(&edit, Qt::Key_W);
    second.Keys.SetEnabled(true);
    first.reset();  // destroyed while enabled, not on top
    QTest::keyClick(&edit, Qt::Key_E);
    EXPECT_EQ(second.Log, (QStringList{QStringLiteral("B down 60 key 81 L #21"), QStringLiteral("B up 60 new -1"),
                                       QStringLiteral("B down 64 key 69 L #23"), QStringLiteral("B up 64 new -1")}));
    EXPECT_TRUE(edit.text().isEmpty());
    second.Keys.SetEnabled(false);
    QTest::keyClick(&edit, Qt::Key_R);
    EXPECT_EQ(edit.text(), QStringLiteral("r"));
    EXPECT_EQ(second.Log.size(), 4);
}

TEST(LumetoKeyTest, TablePositionsAndNotesAnswerMinusOneOutsideTheTables)
{
    EXPECT_EQ(TLumetoKey::FindKey_LeftKB('A'), 10);
    EXPECT_EQ(TLumetoKey::FindKey_LeftKB(LumetoKey_Up), -1);
    EXPECT_EQ(TLumetoKey::FindKey_RightKB(VK_SUBTRACT), 20);
    EXPECT_EQ(TLumetoKey::GetNoteIndexFromKeyIndex_LeftKB(44), 91);
    // Position 44 is the last of the left-hand table, so 45 is the first one outside.
    EXPECT_EQ(TLumetoKey::GetNoteIndexFromKeyIndex_LeftKB(45), -1);
    // A failed search returns -1, and passing that on as a position gives -1 again.
    EXPECT_EQ(TLumetoKey::GetNoteIndexFromKeyIndex_RightKB(-1), -1);
}

} // namespace
