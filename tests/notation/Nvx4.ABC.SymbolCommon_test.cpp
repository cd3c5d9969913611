/*
 * Checks the small readers and writers that symbols share, then the dispatcher that picks the
 * reader for a basic symbol. Locations, verse prefixes, points, rotations and transforms are read
 * from tables or written and read back, and a failed read is expected to give an end of -1.
 * Positions and verse numbers in the text count from 1 and are stored from 0. The token list of
 * the symbol header is tested on its own for growth, copies and moves. The last test follows
 * records from reading to release, with and without a pool.
 */
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "NotationTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ABCHorzLocationTest, ReadTable)
{
    // The numbers in the text count from 1 and the fields from 0, hence "@3L" gives 2, "@2.50"
    // gives 1.5, and a position of 0 does not read. For a barline Field2 is 1 with L and 0 with r.
    // In a relative location the fields are plain counts of "|" and "/" in whatever order they
    // stand, so "/|/" gives 1 and 2.
    struct Case {
        QString Text;
        bool bOk;
        TNvx4ABCHorzLocationType Type;
        int32_t F1, F2;
        float Pos;
    } cases[] = {
        {"@3L", true, hltAbsLocate_Barline, 2, 1, 0},      {"@3r", true, hltAbsLocate_Barline, 2, 0, 0},
        {"@3", false, hltNone, 0, 0, 0},                   {"@0L", false, hltNone, 0, 0, 0},
        {"@3x", false, hltNone, 0, 0, 0},                  {"@2.50", true, hltAbsLocate_MeasurePos, 0, 0, 1.5f},
        {"@0.5", false, hltNone, 0, 0, 0},                 {"@2,1", true, hltAbsLocate_BarlineAndNote, 1, 0, 0},
        {"@2,0", false, hltNone, 0, 0, 0},                 {"@@5", true, hltAbsLocate_BasicIndex, 4, 0, 0},
        {"@@0", false, hltNone, 0, 0, 0},                  {"||/", true, hltRelLocate_BarlineAndNote, 2, 1, 0},
        {"/|/", true, hltRelLocate_BarlineAndNote, 1, 2, 0}, {"x", false, hltNone, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TrecNvx4HorzLocation loc;
        int32_t end = -1;
        ASSERT_EQ(ABC_Parse_HorzLocation(c.Text, Whole(c.Text), loc, end), c.bOk);
        EXPECT_EQ(loc.aType, c.Type);
        if (!c.bOk) {
            EXPECT_EQ(end, -1);
            continue;
        }
        EXPECT_EQ(end, c.Text.size() - 1);
        EXPECT_EQ(loc.Field1, c.F1);
        EXPECT_EQ(loc.Field2, c.F2);
        EXPECT_FLOAT_EQ(loc.MeasurePos, c.Pos);
    }
}

TEST(ABCHorzLocationTest, WriteAndReadBack)
{
    std::vector<TrecNvx4HorzLocation> locations(6);
    locations[0].InitializeToAbsLocate_Barline(4, true);
    locations[1].InitializeToAbsLocate_Barline(0, false);
    locations[2].InitializeToAbsLocate_MeasurePos(2.25f);
    locations[3].InitializeToAbsLocate_BarlineAndNote(0, 7);
    locations[4].InitializeToAbsLocate_BasicIndex(11);
    locations[5].InitializeToRelLocate_BarlineAndNote(1, 3);
    for (const auto& loc : locations) {
        const QString text = loc.ToABCText();
        TrecNvx4HorzLocation back;
        int32_t end = -1;
        ASSERT_TRUE(ABC_Parse_HorzLocation(text, Whole(text), back, end)) << text.toStdString();
        EXPECT_EQ(back, loc) << text.toStdString();
    }
    // A skip of notes is a relative location without barlines and writes one "/" a note. The
    // adjustment adds to that count, 3 + 2 = 5, puts the result in the second object, and refuses
    // an absolute location.
    TrecNvx4HorzLocation rel;
    rel.InitializeToSkipNoteCount(3);
    EXPECT_EQ(rel.ToABCText(), "///");
    TrecNvx4HorzLocation adjusted;
    EXPECT_TRUE(rel.AdjustForRelBarlineNote(2, adjusted));
    EXPECT_EQ(adjusted.GetRelLocate_BarlineAndNote_NotesCount(), 5);
    EXPECT_FALSE(locations[0].AdjustForRelBarlineNote(2, adjusted));
}

TEST(ABCVersePrefixTest, ReadTable)
{
    // The number after the dash is a count and not a last verse: "w2-3:" starts at verse 2, stored
    // as 1, and covers three verses. Without a number the first verse is meant. The colon is
    // required, and a flag in brackets is accepted only when a location follows it, so "W1(True):"
    // fails.
    struct Case {
        QString Text;
        bool bOk;
        int32_t Number, Count;
        bool bShow;
    } cases[] = {
        {"W:", true, 0, 1, false},           {"W1:", true, 0, 1, false},         {"w2-3:", true, 1, 3, false},
        {"W1-0:", false, 0, 1, false},       {"W0:", false, 0, 1, false},        {"W1@1,1:", true, 0, 1, false},
        {"W1(True)@1,1:", true, 0, 1, true}, {"W1(x)@1,1:", false, 0, 1, false}, {"W1(True):", false, 0, 1, false},
        {"W", false, 0, 1, false},           {"V:", false, 0, 1, false},         {"W1@1,1", false, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TrecNvx4LyricVersePrefix_WithParseInfo prefix;
        int32_t end = -1;
        ASSERT_EQ(ABC_Parse_LyricVersePrefix(c.Text, Whole(c.Text), prefix, end), c.bOk);
        EXPECT_EQ(prefix.IsValid(), c.bOk);
        if (!c.bOk)
            continue;
        EXPECT_EQ(end, c.Text.size() - 1);
        EXPECT_EQ(prefix.Header.aType, pitLocationPrefix);
        EXPECT_EQ(prefix.Header.ABCTextRange, Whole(c.Text));
        EXPECT_EQ(prefix.Value.VertInfo.VerseNumber, c.Number);
        EXPECT_EQ(prefix.Value.VertInfo.VerseCount, c.Count);
        EXPECT_EQ(prefix.Value.VertInfo.bShowVerseNumber, c.bShow);
    }
}

TEST(ABCVersePrefixTest, FullPrefixReadsBackWhatIsWritten)
{
    TrecNvx4LyricVersePrefix value;
    value.SetToDefault();
    // Stored verse 2 is written as 3, the vertical location 1.5 as 2.5 and, below, barline 3 as 4;
    // the count of 3 is written as it is.
    value.VertInfo.Initialize(2, 3, true, true, 1.5f);
    value.HorzLocation.InitializeToAbsLocate_Barline(3, true);
    value.ExtraInfo.bOcupy = false;
    value.ExtraInfo.FontUsage = fuLyricExtra2;
    value.ExtraInfo.Scale = 0.75f;
    value.ExtraInfo.Color = 0xFF112233u;
    value.ExtraInfo.bAutoColor = false;
    const QString text = value.ToABCText(true);
    EXPECT_EQ(text, "W3-3(True,True,2.5)@4L(False,LyricExtra2,0.75,$FF112233,False):");
    TrecNvx4LyricVersePrefix_WithParseInfo back;
    int32_t end = -1;
    ASSERT_TRUE(ABC_Parse_LyricVersePrefix(text, Whole(text), back, end));
    EXPECT_EQ(back.Value, value);

    // With true a default extra part is left out, with false it is written in full. The location
    // "@1,1" is written either way, although the reader accepts "W1:" too.
    TrecNvx4LyricVersePrefix simple;
    simple.SetToDefault();
    EXPECT_EQ(simple.ToABCText(true), "W1@1,1:");
    EXPECT_EQ(simple.ToABCText(false), "W1@1,1(True,Lyric,1.00,$FF000000,True):");
}

TEST(ABCVersePrefixTest, VertInfoRules)
{
    // Two verses make the prefix compound. The range is a start and a length, so 0 and 2 mean
    // verses 0 and 1. With verse 1 placed at 3 the two differ, and both go up by one in the text:
    // "W2" and "4.0".
    TrecNvx4LyricVersePrefix_VertInfo v;
    v.SetToDefault();
    EXPECT_FALSE(v.IsCompound());
    v.Initialize(0, 2, false, false, 0);
    EXPECT_TRUE(v.IsCompound());
    EXPECT_EQ(v.GetVerseNumberRange(), TQkRange::Create(0, 2));
    v.Initialize(1, 1, false, true, 3);
    EXPECT_FLOAT_EQ(v.GetRealVertLocation(), 3);
    EXPECT_TRUE(v.RealVertLocationNotSameWithVerseNumber());
    EXPECT_EQ(v.ToABCText(), "W2(False,True,4.0)");
}

TEST(ABCSymbolHeaderTest, TokensAndHeader)
{
    // Two number tokens are added so that the search shows which it takes: the first, at 3.
    // Looking for a type that is not in the list also resets the range, which still held that
    // first result.
    TrecNvx4ABCParseInfo_SymbolHeader header;
    EXPECT_FALSE(header.IsValid());
    TokenItems_Add(header.TokenItems, ttNumber, TQkRange::Create(3, 2));
    TokenItems_Add(header.TokenItems, ttBool, TQkRange::Create(6, 4));
    TokenItems_Add(header.TokenItems, ttNumber, TQkRange::Create(11, 1));
    TQkRange r;
    EXPECT_TRUE(TokenItems_GetRange(header.TokenItems, ttNumber, r));
    EXPECT_EQ(r, TQkRange::Create(3, 2));
    EXPECT_FALSE(TokenItems_GetRange(header.TokenItems, ttRotate, r));
    EXPECT_EQ(r, TQkRange::Invalid());
    header.InitializeToLyrics(TQkRange::Create(0, 3));
    EXPECT_TRUE(header.IsValid());
    EXPECT_TRUE(header.TokenItems.empty());
    header.SetToInvalid();
    EXPECT_EQ(header.ABCTextRange, TQkRange::Invalid());
}

// The token list keeps two inline and grows beyond; copies and moves own
// their items; items of the list itself survive its growing.
TEST(ABCSymbolHeaderTest, TokenListGrowsCopiesAndMoves)
{
    auto token = [](int i) { return TrecNvx4ABCTokenInfoItem{TNvx4ABCTokenType(i % ttReserved), TQkRange::Create(i, 1)}; };
    TNvx4ABCTokenInfoItems list;
    EXPECT_TRUE(list.isEmpty());
    // All items are checked after every push, because the change from the two inline places to a
    // block, and later growth, can move the ones already there.
    for (int i = 0; i < 9; ++i) {
        list.push_back(token(i));
        ASSERT_EQ(list.size(), i + 1);
        for (int k = 0; k <= i; ++k)
            EXPECT_EQ(list[k], token(k));
    }
    TNvx4ABCTokenInfoItems copy = list;
    EXPECT_EQ(copy, list);
    TokenItems_AddItems(list, list); // the list doubles itself while it grows
    ASSERT_EQ(list.size(), 18);
    for (int k = 0; k < 18; ++k)
        EXPECT_EQ(list[k], token(k % 9));
    TNvx4ABCTokenInfoItems moved = std::move(list);
    EXPECT_EQ(moved.size(), 18);
    EXPECT_TRUE(list.isEmpty()); // NOLINT(bugprone-use-after-move): a moved-from list is empty
    // The starts run 0 to 8 twice, so the odd ones 1, 3, 5 and 7 make 8 removals from 18. The rest
    // keep their order, which puts token 2 at index 1.
    EXPECT_EQ(moved.removeIf([](const TrecNvx4ABCTokenInfoItem& t) { return t.ABCTextRange.StartIndex % 2 == 1; }), 8);
    ASSERT_EQ(moved.size(), 10);
    EXPECT_EQ(moved[1], token(2));
    copy = TNvx4ABCTokenInfoItems{token(1)};
    EXPECT_EQ(copy.size(), 1);
    copy = moved;
    EXPECT_EQ(copy, moved);
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_NE(copy, moved);
}

TEST(ABCFieldReadersTest, PointF)
{
    struct Case {
        QString Text;
        bool bOk;
        TGPPointF Point;
    } cases[] = {
        {"(1.50,-2.00)", true, {1.5f, -2}}, {"(3,4)x", true, {3, 4}},  {"(1,2", false, {}},
        {"(1, 2)", false, {}},              {"1,2)", false, {}},       {"(1;2)", false, {}},
        {"(,2)", false, {}},                {"(1,)", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        // The point starts at 9, 9 so that a failed read is seen to set it back to 0, 0.
        TGPPointF p{9, 9};
        int32_t end = -1;
        ASSERT_EQ(ABC_Parse_PointF(c.Text, Whole(c.Text), p, end), c.bOk);
        EXPECT_EQ(p, c.Point);
        EXPECT_EQ(end, c.bOk ? c.Text.indexOf(u')') : -1);
    }
    for (TGPPointF p : {TGPPointF(0, 0), TGPPointF(-12.25f, 3.5f), TGPPointF(100, -0.75f)}) {
        const QString text = PointF_ToABCText(p);
        TGPPointF back;
        int32_t end = -1;
        ASSERT_TRUE(ABC_Parse_PointF(text, Whole(text), back, end)) << text.toStdString();
        EXPECT_EQ(back, p);
    }
}

TEST(ABCFieldReadersTest, Rotate)
{
    // One record serves all the reads. After -30.5 each bad text has to bring it back to the
    // default, so nothing of an earlier success may remain. 90 has a type of its own; an angle
    // such as -30.5 is rtAny and keeps its number in Angle.
    TrecNvx4Rotate r;
    int32_t end = -1;
    ASSERT_TRUE(ABC_Parse_Rotate("rotate90,x", Whole("rotate90,x"), r, end));
    EXPECT_EQ(r.aType, rt90);
    EXPECT_EQ(end, 7);
    ASSERT_TRUE(ABC_Parse_Rotate("Rotate-30.5", Whole("Rotate-30.5"), r, end));
    EXPECT_EQ(r.aType, rtAny);
    EXPECT_FLOAT_EQ(r.Angle, -30.5f);
    for (const char* bad : {"Rotate", "Rotat90", "Rotate x", "R90"}) {
        EXPECT_FALSE(ABC_Parse_Rotate(bad, Whole(bad), r, end)) << bad;
        EXPECT_TRUE(r.IsDefault());
        EXPECT_EQ(end, -1);
    }
    for (float angle : {0.0f, 90.0f, 180.0f, 270.0f, 45.0f, -15.0f}) {
        TrecNvx4Rotate value;
        value.FromAngle(angle);
        const QString text = value.ToABCText();
        TrecNvx4Rotate back;
        ASSERT_TRUE(ABC_Parse_Rotate(text, Whole(text), back, end)) << text.toStdString();
        EXPECT_EQ(back.aType, value.aType);
        EXPECT_FLOAT_EQ(back.ToAngle(), value.ToAngle());
    }
}

TEST(ABCFieldReadersTest, SymbolTransform)
{
    TrecNvx4SymbolTransform2 t;
    TNvx4ABCTokenInfoItems tokens;
    int32_t end = -1;
    // The fields go by place: two scales, mirror, italic, rotation. Those left off at the end take
    // their defaults. The blank after the comma is skipped and is not part of the token, so "2"
    // has its token at 6.
    const QString partial = "{1.5, 2}";
    ASSERT_TRUE(ABC_Parse_SymbolTransform(partial, Whole(partial), t, tokens, end));
    EXPECT_EQ(end, 7);
    EXPECT_FLOAT_EQ(t.Sx, 1.5f);
    EXPECT_FLOAT_EQ(t.Sy, 2);
    EXPECT_FALSE(t.bMirror);
    EXPECT_FALSE(t.bItalic);
    EXPECT_TRUE(t.Rotate.IsDefault());
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0], (TrecNvx4ABCTokenInfoItem{ttNumber, TQkRange::Create(1, 3)}));
    EXPECT_EQ(tokens[1], (TrecNvx4ABCTokenInfoItem{ttNumber, TQkRange::Create(6, 1)}));

    // An unreadable field keeps its default; the later ones are still read.
    const QString mixed = "{x, 0.5, maybe, true, Rotate180} tail";
    tokens.clear();
    ASSERT_TRUE(ABC_Parse_SymbolTransform(mixed, Whole(mixed), t, tokens, end));
    EXPECT_EQ(end, mixed.indexOf(u'}'));
    EXPECT_FLOAT_EQ(t.Sx, 1);
    EXPECT_FLOAT_EQ(t.Sy, 0.5f);
    EXPECT_FALSE(t.bMirror);
    EXPECT_TRUE(t.bItalic);
    EXPECT_EQ(t.Rotate.aType, rt180);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[2].aType, ttRotate);
    EXPECT_EQ(tokens[2].ABCTextRange, TQkRange::Create(mixed.indexOf("Rotate"), 9));

    tokens.clear();
    ASSERT_TRUE(ABC_Parse_SymbolTransform("{}", Whole("{}"), t, tokens, end));
    EXPECT_TRUE(t.IsDefault());
    EXPECT_TRUE(tokens.empty());
    for (const char* bad : {"{1.5", "1.5}", "(1.5)"}) {
        // The 7 is there to be overwritten: a refused text must still set Sx to its default.
        t.Sx = 7;
        EXPECT_FALSE(ABC_Parse_SymbolTransform(bad, Whole(bad), t, tokens, end)) << bad;
        EXPECT_FLOAT_EQ(t.Sx, 1);
        EXPECT_EQ(end, -1);
        EXPECT_TRUE(tokens.empty());
    }
}

TEST(ABCFieldReadersTest, TransformTextReadsBack)
{
    std::vector<TrecNvx4SymbolTransform2> values(5);
    values[0].SetToDefault();
    values[1].Initialize_Scale(1.5f);
    values[2].Initialize(0.75f, 2.25f, true, false, rtNone, 0);
    values[3].Initialize(1, 1, false, true, rt270, 0);
    values[4].Initialize(1.25f, 0.5f, true, true, rtAny, 30);
    for (const auto& v : values) {
        const QString text = v.ToABCText(true);
        SCOPED_TRACE(text.toStdString());
        TrecNvx4SymbolTransform2 back;
        TNvx4ABCTokenInfoItems tokens;
        int32_t end = -1;
        ASSERT_TRUE(ABC_Parse_SymbolTransform(text, Whole(text), back, tokens, end));
        EXPECT_EQ(end, text.size() - 1);
        EXPECT_FLOAT_EQ(back.Sx, v.Sx);
        EXPECT_FLOAT_EQ(back.Sy, v.Sy);
        EXPECT_EQ(back.bMirror, v.bMirror);
        EXPECT_EQ(back.bItalic, v.bItalic);
        EXPECT_EQ(back.Rotate.aType, v.Rotate.aType);
        EXPECT_FLOAT_EQ(back.Rotate.ToAngle(), v.Rotate.ToAngle());
    }
}

TEST(ABCBasicSymbolTest, MeterIsReadAndUnknownTextIsNot)
{
    // The end starts at 5, so the -1 checked below must come from the reader. The options belong
    // to the symbol: the end is the closing brace at 11, the range has 12 characters, and "x" is
    // left.
    int32_t end = 5;
    PNvx4ABCParseInfo_BasicSymbol record = ABC_ParseBasicSymbol("3/4{C:1.200}x", Whole("3/4{C:1.200}x"), end);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Header.aType, pitMeter);
    EXPECT_EQ(end, 11);
    EXPECT_EQ(record->Header.ABCTextRange, TQkRange::Create(0, 12));

    // Blanks in front are not skipped, so the range must begin at the symbol itself, and options
    // without a symbol before them are nothing.
    for (const char* none : {"qyz", "//3/4", " 4/4", "", "中", "-", "8", "{C:1}"}) {
        end = 5;
        EXPECT_FALSE(ABC_ParseBasicSymbol(QString::fromUtf8(none), Whole(QString::fromUtf8(none)), end)) << none;
        EXPECT_EQ(end, -1);
    }
}

// Each first character is offered to the kinds that can begin with it, in
// the order of the table: a meter before a note.
TEST(ABCBasicSymbolTest, KindsAreTriedByTheirFirstCharacter)
{
    // When one kind does not read the text, another that can begin with the same character gets
    // its turn. "3" is no meter and becomes a note; "(5" is a note, while a lone "(" ends up as an
    // accompaniment marker; and "[" begins both the chord "[135]" and the barline "[|]".
    const struct {
        const char* Text;
        TNvx4ABCParseInfoType Type;
        int32_t End;
    } cases[] = {{"3/4", pitMeter, 2},    {"-1/4", pitInvalid, -1}, {"3", pitNote, 0},      {"#4_", pitNote, 2},
                 {"b7,", pitNote, 2},     {"x中", pitNote, 1},      {"X{ab}", pitNote, 4}, {"[135]-", pitNote, 5},
                 {"(5", pitNote, 1},      {"{12}3", pitNote, 4},    {"0_", pitNote, 1},    {"12/8", pitMeter, 3},
                 {"|:", pitBarline, 1},   {"[|]", pitBarline, 2},   {":|", pitBarline, 1}, {"(", pitAccompMarker, 0},
                 {")", pitAccompMarker, 0}, {"$", pitReturn, 0},    {"中", pitInvalid, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromUtf8(c.Text);
        int32_t end = 5;
        PNvx4ABCParseInfo_BasicSymbol record = ABC_ParseBasicSymbol(text, Whole(text), end);
        EXPECT_EQ(record ? record->Header.aType : pitInvalid, c.Type);
        EXPECT_EQ(end, c.End);
    }
}

// A record read while a pool is current holds heap memory only for what the
// pool does not keep; stored in the voice section and freed with it, it is
// destroyed when it holds some and else left to its pool. A wrong answer
// leaks or frees twice (the sanitizer build reports both).
TEST(ABCBasicSymbolTest, RecordsKnowWhetherTheyHoldHeapMemory)
{
    const struct {
        const char* Text;
        bool bInPool;
        bool bOutside;
    } cases[] = {
        {"1", false, false},           {"#4_", false, false},
        {"2_)", false, true},          // three tokens: the pool's room, else the heap's
        {"(1_", false, true},          // one arc start is kept inline
        {"((1_", true, true},          // two take a block
        {"{DunYin}3_", false, true},   // one articulation is kept inline
        {"{DunYin,BoYin}3", true, true}, // two take a block
        {"[135]", true, true},         // a chord's pitches
        {"X", false, false},           // the cross notehead is not allocated
        {"x中", true, true},           // a drum character is
        {"|", false, false},           {"|[1.", true, true}, // the volta text
        {"3/4", true, true},           // a kind that does not answer is taken to hold some
    };
    // Declared outside the loop and before the records, so the pool outlives those read in it.
    TNvx4ParseRecordPool pool;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromUtf8(c.Text);
        int32_t end = -1;
        PNvx4ABCParseInfo_BasicSymbol outside = ABC_ParseBasicSymbol(text, Whole(text), end);
        ASSERT_TRUE(outside);
        EXPECT_EQ(outside->HoldsHeapMemory(), c.bOutside);
        // The pool is current until the end of the loop body; the record above was read without
        // it. Locals are destroyed in reverse order, so the voice and the record go before the
        // scope does.
        const TNvx4ParseRecordPool::TScope scope(pool);
        PNvx4ABCParseInfo_BasicSymbol inPool = ABC_ParseBasicSymbol(text, Whole(text), end);
        ASSERT_TRUE(inPool);
        EXPECT_EQ(inPool->HoldsHeapMemory(), c.bInPool);
        TrecNvx4ABCParseInfo_Section_Voice voice;
        // The voice takes over the record here, so it is Clear that releases it and not the end of
        // the loop body.
        voice.AddItem(std::move(inPool));
        ASSERT_EQ(voice.GetCount(), 1);
        voice.Clear();
        EXPECT_TRUE(voice.BufferIsEmpty());
    }
}

} // namespace
