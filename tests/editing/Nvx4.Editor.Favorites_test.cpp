// The two palettes of favourites: their files, their readers' limits, the
// capture from a document and from the highlight through the real keys.

#include "EditorTestSupport.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Editor.Favorites.h"
#include "Nvx4.ExtendSymbols.h"
#include "TempProgramFolder.h"

#include <QFile>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Returns an empty list when the file can't be opened, so a missing file shows up as a failed
// comparison in the caller. The checks inside are EXPECT, since the fatal ASSERT forms can't be
// used in a function that returns a value.
QStringList FileLines(const QString& APath)
{
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // UTF-16 LE with its byte-order mark, CR LF after every line.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE", 2)));
    QString text = QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    EXPECT_TRUE(text.endsWith(QLatin1String("\r\n")));
    // The last CR LF has to go before the split, or the list would end with an extra empty string:
    // "a", CR LF, "b", CR LF gives two entries, not three.
    text.chop(2);
    return text.split(QLatin1String("\r\n"));
}

// A file written as UTF-16 LE with a byte-order mark.
QByteArray Utf16File(const QStringList& ALines)
{
    // The encoder puts the byte-order mark in front of the first text it encodes, so a new encoder
    // is made for each file. Ending the last line with CR LF as well gives the same layout that
    // FileLines expects.
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encoder.encode(ALines.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
}

class FavoritesFileTest : public ::testing::Test {
protected:
    // Declared before Favorites, so it is constructed first and still exists when the palettes are
    // destroyed. GoogleTest builds a new fixture for each test, so one test's palettes don't carry
    // over into the next.
    TTempProgramFolder Folder;
    TNvx4Favorites Favorites;
};

} // namespace

TEST_F(FavoritesFileTest, ClearedPalettesSaveTheirFixedLines)
{
    Favorites.FavoriteDrumPitch_Clear();
    ASSERT_TRUE(Favorites.FavoriteDrumPitch_SaveToFile());
    QStringList expected{QStringLiteral("True, True, , -1"), QStringLiteral("True, False, ｘ, -1"),
                         QStringLiteral("True, True, F523, -1")};
    // The first three slots have fixed contents even in a cleared palette; the rest are padded
    // with the line of an empty slot up to FavoriteItemCount.
    while (expected.size() < FavoriteItemCount)
        expected << QStringLiteral("False, False, , -1");
    EXPECT_EQ(FileLines(Folder.FilePath(QLatin1String(FavoriteDrumPitchesFileName))), expected);

    Favorites.FavoriteKey_Clear();
    ASSERT_TRUE(Favorites.FavoriteKey_SaveToFile());
    QStringList keys;
    // The string gives the slot order: ten digits, then the three letter rows of the keyboard, 10
    // + 10 + 9 + 7 = 36 keys. Q is therefore slot 10 and M slot 35, the indices used in later
    // tests. An empty slot still writes its key and the "=".
    for (QChar key : QStringLiteral("1234567890QWERTYUIOPASDFGHJKLZXCVBNM"))
        keys << QString(key) + u'=';
    EXPECT_EQ(FileLines(Folder.FilePath(QLatin1String(FavoriteKeysFileName))), keys);
}

TEST_F(FavoritesFileTest, SavedPalettesReadBackAsTheyWere)
{
    Favorites.FavoriteKey_InitForDemo();
    Favorites.FavoriteDrumPitch_InitForDemo();
    ASSERT_TRUE(Favorites.FavoriteKey_SaveToFile());
    ASSERT_TRUE(Favorites.FavoriteDrumPitch_SaveToFile());
    // The comparison uses a second object, so the contents have to arrive through its own Init
    // calls and not from the palettes that were saved.
    TNvx4Favorites loaded;
    loaded.FavoriteKey_Init(true);
    loaded.FavoriteDrumPitch_Init(true);
    for (int32_t i = 0; i < FavoriteItemCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded.FavoriteKey_GetABCTextFromItemIndex(i), Favorites.FavoriteKey_GetABCTextFromItemIndex(i));
        EXPECT_EQ(loaded.FavoriteDrumPitch_GetItem(i).ToText(), Favorites.FavoriteDrumPitch_GetItem(i).ToText());
    }
    // These two literal checks pin real contents. Without them, two palettes that were empty in
    // the same way would pass the loop above. The hint counts slots from one, so index 10 reads
    // #11.
    EXPECT_EQ(loaded.FavoriteKey_GetABCTextFromItemIndex(0), QStringLiteral("Extend@7,2(0.00,-2.50) = {\\xF30A}"));
    EXPECT_EQ(loaded.FavoriteDrumPitch_GetHint(10), QStringLiteral("#11: 内部锣鼓经, Unicode=F148, "));
}

TEST_F(FavoritesFileTest, KeyLinesNamingNoSlotAreIgnored)
{
    // Of the six lines, the lower-case "a" and the two-character "EE" name no slot, "W" has no
    // "=", and "R=" carries no text. The first Q line does fill slot 10, but the last one replaces
    // it, so a single slot ends up filled.
    ASSERT_TRUE(Folder.WriteFile(QLatin1String(FavoriteKeysFileName),
                                 Utf16File({QStringLiteral("a=Often@2,1(0.00,-1.70) = DunYin, {}, [], $FF000000, True"),
                                            QStringLiteral("Q=a=b"), QStringLiteral("W"), QStringLiteral("EE=x"),
                                            QStringLiteral("R="), QStringLiteral("Q=c=d")})));
    Favorites.FavoriteKey_LoadFromFile();
    // A later line for the same key wins; everything after the first "=" is the text.
    EXPECT_EQ(Favorites.FavoriteKey_GetABCTextFromItemIndex(10), QStringLiteral("c=d"));
    int32_t filled = 0;
    for (int32_t i = 0; i < FavoriteItemCount; ++i)
        filled += Favorites.FavoriteKey_ItemIsEmpty(i) ? 0 : 1;
    EXPECT_EQ(filled, 1);
    // The text is kept although it reads as no symbol: it has no name.
    EXPECT_EQ(Favorites.FavoriteKey_GetSymbolNameFromItemIndex(10), QString());
}

// A row has four fields: two flags, the characters or code, and a number. The flags accept "TRUE"
// and "0" but not "yes". The number runs from -1 or 0 to 127 in the accepted lines and is shown
// plus one, so 127 reads 128 and 0 reads 1. Ten characters are cut to eight, and a line with three
// fields is refused.
TEST_F(FavoritesFileTest, DrumLinesOutsideTheirRangesLeaveTheirSlotEmpty)
{
    struct TRow {
        const char16_t* Line;
        bool bValid;
        const char16_t* Hint;
    };
    const TRow rows[] = {
        {u"True, True, 10000, -1", false, u"(空)"},
        {u"True, False, c, 127", true, u"外部锣鼓经, c, 音色号：128"},
        {u"True, False, c, 128", false, u"(空)"},
        {u"True, True, F5CG, -1", false, u"(空)"},
        {u"yes, False, c, 1", false, u"(空)"},
        {u"TRUE, 0, abcdefghij, 0", true, u"外部锣鼓经, abcdefgh, 音色号：1"},
        {u"True, False, c", false, u"(空)"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.Line).toStdString());
        // A new item for each row keeps a refused line from showing what an earlier row left
        // behind.
        TrecFavoriteDrumPitchItem item;
        EXPECT_EQ(item.FromText(QString::fromUtf16(row.Line)), row.bValid);
        // The return value and the item's own state must agree: a refused line returns false and
        // leaves an invalid item whose hint says it is empty.
        EXPECT_EQ(item.IsInvalid(), !row.bValid);
        EXPECT_EQ(item.GetHint(), QString::fromUtf16(row.Hint));
    }
    Favorites.FavoriteDrumPitch_Clear();
    EXPECT_EQ(Favorites.FavoriteDrumPitch_GetHint(0), QStringLiteral("#01: 节奏音符X"));
}

TEST_F(FavoritesFileTest, AFailedSaveLeavesThePreviousFileWhole)
{
    Favorites.FavoriteKey_InitForDemo();
    ASSERT_TRUE(Favorites.FavoriteKey_SaveToFile());
    const QString path = Folder.FilePath(QLatin1String(FavoriteKeysFileName));
    const QStringList before = FileLines(path);
    Favorites.FavoriteKey_Clear();
    // In UTF-16 this text alone takes 8000 bytes, far beyond the 100-byte limit set below, so the
    // save can't finish. It also differs from the demo contents on disk, which lets the end of the
    // test tell memory and file apart.
    Favorites.FavoriteKey_SetABCText(0, QString(4000, u'x'));
    {
        // A full disk, as a file-size limit makes it.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        // The soft limit alone is lowered. The hard limit keeps its old value, because a process
        // without privileges could not raise it again afterwards.
        limit.rlim_cur = 100;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        EXPECT_FALSE(Favorites.FavoriteKey_SaveToFile());
        // The limit applies to the whole process, so it is put back before anything else has to
        // write a file.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(FileLines(path), before);
    // The palette in memory stays as it was.
    EXPECT_EQ(Favorites.FavoriteKey_GetABCTextFromItemIndex(0).size(), 4000);
}

TEST_F(FavoritesFileTest, AMissingOrOversizedFileClearsThePalette)
{
    // The demo contents go in first so that the load starts from a filled palette. No file has
    // been saved in this test, which makes this the missing-file case.
    Favorites.FavoriteDrumPitch_InitForDemo();
    Favorites.FavoriteDrumPitch_LoadFromFile();
    EXPECT_EQ(Favorites.FavoriteDrumPitch_GetItem(3).GetHint(), QStringLiteral("(空)"));
    ASSERT_TRUE(Folder.WriteFile(QLatin1String(FavoriteDrumPitchesFileName),
                                 QByteArray(FavoritesFileMaxBytes + 1, 'a')));
    // Filled again because the load above cleared the palette; otherwise the oversized file would
    // be tested against slots that are already empty.
    Favorites.FavoriteDrumPitch_InitForDemo();
    Favorites.FavoriteDrumPitch_LoadFromFile();
    EXPECT_EQ(Favorites.FavoriteDrumPitch_GetItem(3).GetHint(), QStringLiteral("(空)"));
    // Clearing brings the fixed slots back rather than emptying them, so slot 0 keeps its hint
    // while slot 3, the first one after them, is empty.
    EXPECT_EQ(Favorites.FavoriteDrumPitch_GetItem(0).GetHint(), QStringLiteral("节奏音符X"));
}

// ---------------------------------------------------------------------------
// Capture from the document

TEST(FavoritesCaptureTest, OftenUsedMarksComeOnceAndBeforeTheExtendSymbols)
{
    const char* dunYin1 = "Often@1,1(0.00,-1.70) = DunYin, {}, [], $FF000000, True";
    // The marks are deliberately out of order: an Extend, two DunYin marks on different notes,
    // another Extend and a Text. The capture should give DunYin once with the text of its first
    // occurrence, then both Extends in document order.
    TEditorScope s(ScoreDoc({".Voice", "1 2 3 4 |", ".Attachments", "Extend@1,1(0.00,-2.50) = {\\xF30A}", dunYin1,
                             "Often@1,3(0.00,-1.70) = DunYin, {}, [], $FF000000, True",
                             "Extend@1,4(0.00,-2.50) = {\\xF30B}", "Text@1,2(0.00,-2.00) = AttachText1, A, {}, [], $FF000000, True, False"}));
    TNvx4Favorites& favorites = s.Ed.GetFavorites();
    favorites.FavoriteKey_LoadFromCurrDoc(s.Model());
    EXPECT_EQ(favorites.FavoriteKey_GetABCTextFromItemIndex(0), QString::fromUtf8(dunYin1));
    EXPECT_EQ(favorites.FavoriteKey_GetABCTextFromItemIndex(1), QStringLiteral("Extend@1,1(0.00,-2.50) = {\\xF30A}"));
    EXPECT_EQ(favorites.FavoriteKey_GetABCTextFromItemIndex(2), QStringLiteral("Extend@1,4(0.00,-2.50) = {\\xF30B}"));
    // Three filled slots from five attachments: the empty fourth shows that both the repeated
    // DunYin and the Text mark were left out.
    EXPECT_TRUE(favorites.FavoriteKey_ItemIsEmpty(3));
    EXPECT_EQ(favorites.FavoriteKey_GetKeyNameFromItemIndex(2), QStringLiteral("3"));
    EXPECT_FALSE(favorites.FavoriteKey_GetSymbolNameFromItemIndex(0).isEmpty());
}

TEST(FavoritesCaptureTest, FortyDrumCharactersFillTheSlotsAfterTheFixedThree)
{
    QString voice;
    for (int32_t i = 0; i < 40; ++i) {
        TrecNvx4Pitch pitch;
        // Consecutive code points make 40 different characters, so none can be dropped as a repeat
        // and the character in a slot tells its position in the voice.
        pitch.Initialize_ToDrumPitch(QString(QChar(char16_t(0x4E00 + i))), false);
        voice += pitch.ToABCText() + u' ';
    }
    // The temporary byte array lives until the end of this full expression, so the pointer stays
    // valid while ScoreDoc builds the document.
    TEditorScope s(ScoreDoc({".Voice", voice.toUtf8().constData()}));
    TNvx4Favorites& favorites = s.Ed.GetFavorites();
    favorites.FavoriteKey_InitForDemo();
    favorites.FavoriteDrumPitch_LoadFromCurrDoc(s.Model());
    EXPECT_EQ(favorites.FavoriteDrumPitch_GetItem(0).GetHint(), QStringLiteral("节奏音符X"));
    // Slots 3 to 35 leave room for 33 characters: slot 3 takes offset 0 and slot 35 offset 32. The
    // last seven of the 40 find no slot.
    EXPECT_EQ(favorites.FavoriteDrumPitch_GetItem(3).DrumPitch.GetChars(), QString(QChar(0x4E00)));
    EXPECT_EQ(favorites.FavoriteDrumPitch_GetItem(35).DrumPitch.GetChars(), QString(QChar(0x4E00 + 32)));
    EXPECT_EQ(favorites.FavoriteDrumPitch_IndexOf(favorites.FavoriteDrumPitch_GetItem(20).DrumPitch), 20);
    // The keys are another palette.
    EXPECT_EQ(favorites.FavoriteKey_GetABCTextFromItemIndex(0), QStringLiteral("Extend@7,2(0.00,-2.50) = {\\xF30A}"));
}

TEST(FavoritesCaptureTest, TheKeysCaptureTheHighlightedMark)
{
    const char* mark = "Extend@1,2(0.00,-2.50) = {\\xF30B}";
    TEditorScope s(ScoreDoc({".Voice", "1 2 3 4 |", ".Attachments", mark}));
    TNvx4Favorites& favorites = s.Ed.GetFavorites();
    favorites.FavoriteKey_Clear();
    int32_t changes = 0;
    // Set after the clear above, so the count covers the captures alone.
    favorites.OnKeysChanged = [&changes] { ++changes; };
    // FormKeyDown takes the key by reference and sets it to 0 once it is handled, so each press
    // needs a variable of its own.
    uint16_t ctrlR = 'R';
    // Standard mode: Ctrl+R is not the capture.
    s.Ed.Operation_FavoriteKey_AddItem_FromHighlight();
    EXPECT_TRUE(favorites.FavoriteKey_ItemIsEmpty(0));
    s.Ed.Operation_SetEditMode(emExtend);
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateAttach(s.Model().Attach_GetLastAttachments()));
    // Two ways to capture: Ctrl+R puts the mark into slot 0 of the cleared palette, while Shift
    // with a slot's key addresses that slot directly, here M for slot 35. Both need the extend
    // mode and the highlight set up above.
    s.Ed.FormKeyDown(ctrlR, ssCtrl);
    EXPECT_EQ(favorites.FavoriteKey_GetABCTextFromItemIndex(0), QString::fromUtf8(mark));
    uint16_t keyM = 'M';
    s.Ed.FormKeyDown(keyM, ssShift);
    EXPECT_EQ(favorites.FavoriteKey_GetABCTextFromItemIndex(35), QString::fromUtf8(mark));
    // One notification for each successful capture; the attempt in standard mode adds none.
    EXPECT_EQ(changes, 2);
    // Sameness goes by the symbol code and ignores the position and offset: F30B on another note
    // still matches, F30C does not.
    EXPECT_TRUE(TNvx4Favorites::_FavoriteKey_SymbolIsSame(favorites.FavoriteKey_GetABCTextFromItemIndex(0),
                                                          QStringLiteral("Extend@3,1(1.00,2.00) = {\\xF30B}")));
    EXPECT_FALSE(TNvx4Favorites::_FavoriteKey_SymbolIsSame(favorites.FavoriteKey_GetABCTextFromItemIndex(0),
                                                           QStringLiteral("Extend@3,1(1.00,2.00) = {\\xF30C}")));
}

// ---------------------------------------------------------------------------
// Extend symbol groups

TEST(ExtendSymbolGroupsTest, TwelveGroupsWithTheirCountsCaptionsAndHints)
{
    // The groups are static and shared by the whole process, so they are emptied before they are
    // filled and again at the end of the test.
    TNvx4ExtendSymbols::ClearAll();
    TNvx4ExtendSymbols::ExtendSymbolGroupInit_General1();
    TNvx4ExtendSymbols::ExtendSymbolGroupInit_General2();
    TNvx4ExtendSymbols::ExtendSymbolGroupInit_General3();
    TNvx4ExtendSymbols::ExtendSymbolGroupInit_Note1();
    TNvx4ExtendSymbols::ExtendSymbolGroupInit_Note2();
    TNvx4ExtendSymbols::ExtendSymbolGroupInit_Number();
    TNvx4ExtendSymbols::ExtendSymbolGroupInit_ASCII();
    TNvx4ExtendSymbols::ExtendSymbolGroupInit_Figure();
    TNvx4ExtendSymbols::ExtendSymbolGroupInit_FolkSong1();
    TNvx4ExtendSymbols::ExtendSymbolGroupInit_FolkSong2();
    TNvx4ExtendSymbols::ExtendSymbolGroupInit_Staff();
    TNvx4ExtendSymbols::ExtendSymbolGroupInit_Other();
    const int32_t counts[ExtendSymbolGroupCount] = {59, 54, 53, 97, 35, 56, 92, 43, 100, 88, 220, 58};
    for (int32_t g = 0; g < ExtendSymbolGroupCount; ++g)
        EXPECT_EQ(TNvx4ExtendSymbols::GetItems(g).size(), size_t(counts[g])) << g;
    EXPECT_EQ(TNvx4ExtendSymbols::GetCaption(esgiGeneral1), QStringLiteral("通用1"));
    EXPECT_EQ(TNvx4ExtendSymbols::GetCaption(esgiOther), QStringLiteral("其他"));
    // The hint gives the code in hexadecimal and decimal: F600 is 15 * 4096 + 6 * 256 = 62976.
    EXPECT_EQ(TNvx4ExtendSymbols::GetItems(esgiStaff).front().Hint, QStringLiteral(" Unicode = xF600(62976)"));
    // The run F240-F241 lies between F13F-F147 and F148-F14E, F250-F253 comes last.
    const TNvx4ExtendSymbolGroupItems& note1 = TNvx4ExtendSymbols::GetItems(esgiNote1);
    // F13F-F147 are nine symbols ending at index 83, F240 and F241 take 84 and 85, and F148-F14E
    // take 86 to 92. The four from F250 on fill 93 to 96, which gives the 97 of the count table.
    EXPECT_EQ(note1[83].Unicode, 0xF147);
    EXPECT_EQ(note1[84].Unicode, 0xF240);
    EXPECT_EQ(note1[86].Unicode, 0xF148);
    EXPECT_EQ(note1.back().Unicode, 0xF253);
    EXPECT_EQ(TNvx4ExtendSymbols::GetItems(esgiFolkSong1)[0].Hint, QStringLiteral(" Unicode = xF300(62208)"));
    TNvx4ExtendSymbols::ClearAll();
}
